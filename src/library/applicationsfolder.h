#pragma once

#include <QString>

#include <functional>

class QSettings;

// The offer to move a downloaded AppImage into ~/Applications, where desktop integration tools and
// the user expect installed AppImages to live, and to restart from there. It is made at most once
// per run and never again once the user ticks "Don’t ask again"; in every other case (not an
// AppImage, already in ~/Applications) it does nothing.
class ApplicationsFolder {
public:
    struct Answer {
        bool move = false;         // "Move to Applications" rather than "Not Now"
        bool dontAskAgain = false; // the suppression checkbox was ticked
    };

    struct Environment {
        QString home;     // the user's home folder
        QString appImage; // the running AppImage's file (APPIMAGE); empty when not run as one
        QSettings *settings = nullptr;
        // The offer: "Move Inkwarden to your Applications folder?".
        std::function<Answer()> ask;
        // "Inkwarden couldn’t move itself."
        std::function<void()> showFailure;
        std::function<bool(const QString &path)> moveToTrash;
        // Starts the program at the path, without a shell; true once it has started.
        std::function<bool(const QString &program)> launch;
        // Runs before the new copy starts, so it opens everything the running copy had saved.
        std::function<void()> beforeRelaunch;
        // Asks the application to quit through its normal path.
        std::function<void()> quit;
    };

    // The setting that stops every later offer; only ever written as true.
    static constexpr const char *declinedKey = "applicationsFolder.declined";

    enum class Outcome {
        alreadyOffered,
        notAnAppImage,
        installed,
        declined,
        notNow,
        failed,
        launchFailed,
        relaunched,
    };

    // The process's own environment: HOME, APPIMAGE, the trash, detached launch. The alerts, the
    // save before relaunch and quitting are the application's to fill in.
    static Environment systemEnvironment(QSettings *settings);

    explicit ApplicationsFolder(Environment environment);

    // Only the first call goes beyond the guard.
    Outcome offerMoveIfNeeded();

    const Environment &environment() const { return m_environment; }

private:
    bool copyIntoPlace(const QString &source, const QString &destination);

    Environment m_environment;
    bool m_offered = false;
};

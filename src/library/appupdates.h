#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

// One update offered by the update feed.
struct UpdateItem {
    QString version;  // the display version
    QUrl releasePage; // where the user reads about it and gets it
    friend bool operator==(const UpdateItem &, const UpdateItem &) = default;
};

// What an update backend asks of the program, and what it tells it about an update session.
class UpdateDelegate {
public:
    virtual ~UpdateDelegate() = default;
    // Whether the program can announce an update found by a scheduled check in its own way.
    virtual bool supportsGentleScheduledUpdateReminders() const = 0;
    // Whether the backend's own interface should show an update that a scheduled check found.
    virtual bool shouldHandleShowingScheduledUpdate(const UpdateItem &update, bool immediateFocus) const = 0;
    // The backend is about to show an update: itself (`handleShowingUpdate`) or through the program.
    virtual void willHandleShowingUpdate(bool handleShowingUpdate, const UpdateItem &update) = 0;
    // The user has given the update their attention.
    virtual void didReceiveUserAttention(const UpdateItem &update) = 0;
    // The backend is ending its update session.
    virtual void willFinishUpdateSession() = 0;
};

// The updater: finds updates and shows them in its own way. Calls the delegate on the main thread.
class UpdateBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void setDelegate(UpdateDelegate *delegate) { m_delegate = delegate; }
    UpdateDelegate *delegate() const { return m_delegate; }

    // Whether a user-initiated check may start now.
    virtual bool canCheckForUpdates() const = 0;
    virtual void startUpdater() = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void checkForUpdatesInBackground() = 0;
    // A user-initiated check; what it shows from then on is the backend's own.
    virtual void checkForUpdates() = 0;

Q_SIGNALS:
    void canCheckForUpdatesChanged(bool canCheck);

private:
    UpdateDelegate *m_delegate = nullptr;
};

// The application's one updater object. It starts the backend, publishes whether the user may
// check now (for "Check for Updates…"), and takes over announcing an update that a scheduled check
// found, so the update card can offer it gently instead of the backend's own window.
class AppUpdates : public QObject, public UpdateDelegate {
    Q_OBJECT
public:
    struct Available {
        QString version;
        friend bool operator==(const Available &, const Available &) = default;
    };

    // Takes the backend, starts it, and checks in the background when it checks automatically.
    explicit AppUpdates(std::unique_ptr<UpdateBackend> backend, QObject *parent = nullptr);
    ~AppUpdates() override;

    bool canCheck() const { return m_canCheck; }
    const std::optional<Available> &available() const { return m_available; }
    UpdateBackend *controller() const { return m_controller.get(); }

    // A user-initiated check, from the menu and from the card's "Update Now".
    void check();

    bool supportsGentleScheduledUpdateReminders() const override;
    bool shouldHandleShowingScheduledUpdate(const UpdateItem &update, bool immediateFocus) const override;
    void willHandleShowingUpdate(bool handleShowingUpdate, const UpdateItem &update) override;
    void didReceiveUserAttention(const UpdateItem &update) override;
    void willFinishUpdateSession() override;

Q_SIGNALS:
    void canCheckChanged(bool canCheck);
    void availableChanged();

private:
    void setCanCheck(bool canCheck);
    void setAvailable(std::optional<Available> available);

    bool m_canCheck = false;
    std::optional<Available> m_available;
    std::unique_ptr<UpdateBackend> m_controller;
};

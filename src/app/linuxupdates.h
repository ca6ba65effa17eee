#pragma once

#include "library/appupdates.h"

#include <QPointer>
#include <QUrl>
#include <QVersionNumber>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QSettings;

// Updates on Linux, notify only: reads a small JSON feed, {"version": "1.2", "url": "https://…"},
// from the address in the application settings, and points the user at the release page. It never
// downloads or runs anything: the user installs the new version as they installed this one.
class LinuxUpdateBackend : public UpdateBackend {
    Q_OBJECT
public:
    struct Hooks {
        // Opens a web page in the user's browser.
        std::function<void(const QUrl &)> openUrl;
        // Tells the user the outcome of a check they asked for.
        std::function<void(const QString &title, const QString &text)> notice;
    };

    // The feed address setting; none configured means updates cannot be checked.
    static constexpr const char *feedKey = "updates.feed";
    static QUrl configuredFeed(const QSettings &settings);

    // The update a feed document offers: a readable version and, when it is a secure web address,
    // its release page. Nothing for anything else.
    static std::optional<UpdateItem> parseFeed(const QByteArray &document);

    LinuxUpdateBackend(const QUrl &feed, const QVersionNumber &currentVersion, Hooks hooks,
                       QObject *parent = nullptr);
    ~LinuxUpdateBackend() override;

    bool canCheckForUpdates() const override;
    void startUpdater() override;
    bool automaticallyChecksForUpdates() const override;
    void checkForUpdatesInBackground() override;
    void checkForUpdates() override;

private:
    enum class Kind { scheduled, user };
    void fetch(Kind kind);
    void fetched(Kind kind);
    void setBusy(bool busy);
    void showUpdate(const UpdateItem &update);

    QUrl m_feed;
    QVersionNumber m_current;
    Hooks m_hooks;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    bool m_started = false;
    bool m_busy = false;
    // An update announced by a scheduled check, until the user attends to it.
    std::optional<UpdateItem> m_pending;
};

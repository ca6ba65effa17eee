/*
 * Fetches a small JSON feed over the network and reports a newer version through a delegate, the
 * browser or a notice. Both kinds of check need startUpdater to have run, a valid feed and no
 * check in progress; they then go through fetch, and the reply's finished signal leads to fetched,
 * which parses the feed and compares versions. An update announced gently by a scheduled check is
 * remembered in m_pending, so a later user check can still show it when the feed cannot be read.
 */
#include "app/linuxupdates.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>

namespace {

// A feed is a few hundred bytes; anything much larger is not a feed.
constexpr qint64 feedLimit = 64 * 1024;
constexpr int timeoutMs = 15000;

} // namespace

QUrl LinuxUpdateBackend::configuredFeed(const QSettings &settings)
{
    const QUrl url(settings.value(QLatin1String(feedKey)).toString().trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")
                           && scheme != QLatin1String("file")))
        return {};
    return url;
}

std::optional<UpdateItem> LinuxUpdateBackend::parseFeed(const QByteArray &document)
{
    const QJsonDocument json = QJsonDocument::fromJson(document);
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.object();
    const QString version = object.value(QLatin1String("version")).toString().trimmed();
    // Parsing takes the leading numbers and ignores a suffix: "1.2-beta" passes as 1.2 and keeps
    // its full text for display, while "beta" is rejected.
    if (QVersionNumber::fromString(version).isNull())
        return std::nullopt;
    UpdateItem item{version, {}};
    // The page comes from the network: only a secure web page is ever handed to the browser.
    const QUrl page(object.value(QLatin1String("url")).toString(), QUrl::StrictMode);
    if (page.isValid() && page.scheme() == QLatin1String("https") && !page.host().isEmpty())
        item.releasePage = page;
    return item;
}

LinuxUpdateBackend::LinuxUpdateBackend(const QUrl &feed, const QVersionNumber &currentVersion,
                                       Hooks hooks, QObject *parent)
    : UpdateBackend(parent)
    , m_feed(feed)
    , m_current(currentVersion)
    , m_hooks(std::move(hooks))
{
}

LinuxUpdateBackend::~LinuxUpdateBackend()
{
    // A check still running ends without telling anyone: the program is going away.
    if (m_reply) {
        // abort() emits finished at once, so disconnecting first keeps fetched from running on an
        // object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

bool LinuxUpdateBackend::canCheckForUpdates() const
{
    return m_started && m_feed.isValid() && !m_busy;
}

void LinuxUpdateBackend::startUpdater()
{
    if (m_started)
        return;
    // Comparing the state before and after means that starting without a valid feed emits nothing,
    // as checking stays impossible.
    const bool before = canCheckForUpdates();
    m_started = true;
    if (canCheckForUpdates() != before)
        Q_EMIT canCheckForUpdatesChanged(canCheckForUpdates());
}

bool LinuxUpdateBackend::automaticallyChecksForUpdates() const
{
    return m_feed.isValid();
}

void LinuxUpdateBackend::checkForUpdatesInBackground()
{
    if (canCheckForUpdates())
        fetch(Kind::scheduled);
}

void LinuxUpdateBackend::checkForUpdates()
{
    if (canCheckForUpdates())
        fetch(Kind::user);
}

void LinuxUpdateBackend::setBusy(bool busy)
{
    const bool before = canCheckForUpdates();
    m_busy = busy;
    if (canCheckForUpdates() != before)
        Q_EMIT canCheckForUpdatesChanged(canCheckForUpdates());
}

void LinuxUpdateBackend::fetch(Kind kind)
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(m_feed);
    // A stalled transfer is aborted after 15 seconds and still ends in finished, which clears the
    // busy state.
    request.setTransferTimeout(timeoutMs);
    // Redirects are followed except from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // Set before the request starts, so the public checks refuse a second one that would replace
    // m_reply.
    setBusy(true);
    m_reply = m_network->get(request);
    // An abort here also ends in finished, with an error, so an oversized feed counts as a failed
    // check. Exactly 65536 bytes still pass.
    connect(m_reply, &QNetworkReply::downloadProgress, m_reply, [reply = m_reply](qint64 received, qint64) {
        if (received > feedLimit)
            reply->abort();
    });
    connect(m_reply, &QNetworkReply::finished, this, [this, kind] { fetched(kind); });
}

void LinuxUpdateBackend::fetched(Kind kind)
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    std::optional<UpdateItem> found;
    bool failed = true;
    if (reply) {
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError) {
            found = parseFeed(reply->read(feedLimit));
            failed = !found;
        }
    }
    // m_reply is already cleared, so a slot that starts a new check on this signal does not get
    // its reply overwritten here.
    setBusy(false);
    // Versions compare number by number, so 1.10 is newer than 1.9; an equal version is not newer.
    bool newer = found && QVersionNumber::fromString(found->version) > m_current;
    // The user asked about an update already announced: the feed being unreachable now does not
    // make it go away.
    if (kind == Kind::user && failed && m_pending) {
        found = m_pending;
        newer = true;
    }
    UpdateDelegate *delegate = this->delegate();

    if (kind == Kind::scheduled) {
        // A scheduled check stays quiet unless it found something.
        if (!newer)
            return;
        const bool gentle = delegate && delegate->supportsGentleScheduledUpdateReminders()
            && !delegate->shouldHandleShowingScheduledUpdate(*found, false);
        if (gentle) {
            // The session stays open on this path: willFinishUpdateSession comes only when a later
            // check shows an update or a user check ends.
            m_pending = *found;
            delegate->willHandleShowingUpdate(false, *found);
            return;
        }
        if (delegate)
            delegate->willHandleShowingUpdate(true, *found);
        showUpdate(*found);
        if (delegate)
            delegate->willFinishUpdateSession();
        return;
    }

    if (newer) {
        if (delegate) {
            delegate->willHandleShowingUpdate(true, *found);
            delegate->didReceiveUserAttention(*found);
        }
        showUpdate(*found);
    } else if (failed) {
        if (m_hooks.notice)
            m_hooks.notice(tr("Inkwarden couldn’t check for updates."),
                           tr("The update feed could not be read. Try again later."));
    } else if (m_hooks.notice) {
        m_hooks.notice(tr("You’re up to date."),
                       tr("Inkwarden %1 is the newest version available.").arg(m_current.toString()));
    }
    // Every user check that completes forgets the announced update, whatever its outcome.
    m_pending.reset();
    if (delegate)
        delegate->willFinishUpdateSession();
}

void LinuxUpdateBackend::showUpdate(const UpdateItem &update)
{
    if (!update.releasePage.isEmpty() && m_hooks.openUrl) {
        m_hooks.openUrl(update.releasePage);
        return;
    }
    if (m_hooks.notice)
        m_hooks.notice(tr("Update available"), tr("Inkwarden %1 is available.").arg(update.version));
}

/*
 * Runs the update checker against small JSON feeds written to a temporary folder, so no network is
 * involved. make() builds an AppUpdates over a LinuxUpdateBackend whose hooks only record what
 * would be opened or announced, and the tests read those records to see what a check did. Building
 * an updater over a feed already starts a quiet check, so a test that wants the user's own check
 * calls settle() first and check() afterwards.
 */
#include "app/linuxupdates.h"
#include "library/appupdates.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestLinuxUpdates : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QList<QUrl> m_opened;
    // Titles only; the notice hook drops the message text.
    QStringList m_notices;

    // Returns an invalid URL when the file cannot be opened. Otherwise the QFile closes, and so
    // flushes, on leaving this function, before the caller can hand the URL to a backend.
    QUrl writeFeed(const QByteArray &document)
    {
        // Static, so each call gets a new name (feed1.json, then feed2.json) and no feed
        // overwrites an earlier one in the shared folder.
        static int counter = 0;
        const QString path = m_dir.filePath(QStringLiteral("feed%1.json").arg(++counter));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(document);
        return QUrl::fromLocalFile(path);
    }

    // The running version is fixed at 1.0.0: a feed with 2.1 is newer, one with 0.9 older. The
    // hooks capture this object, so the updater must not outlive it.
    std::unique_ptr<AppUpdates> make(const QUrl &feed)
    {
        LinuxUpdateBackend::Hooks hooks;
        hooks.openUrl = [this](const QUrl &url) { m_opened << url; };
        hooks.notice = [this](const QString &title, const QString &) { m_notices << title; };
        return std::make_unique<AppUpdates>(
            std::make_unique<LinuxUpdateBackend>(feed, QVersionNumber(1, 0, 0), hooks));
    }

    // Waits until the backend can check again, that is until the running check is over.
    static void settle(AppUpdates &updates) { QTRY_VERIFY(updates.canCheck()); }

private Q_SLOTS:
    // Runs before each test and each data row, so counts of records start from zero.
    void init()
    {
        m_opened.clear();
        m_notices.clear();
    }

    void feedAddressFromSettings_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("valid");
        QTest::newRow("missing") << QVariant() << false;
        QTest::newRow("empty") << QVariant("") << false;
        QTest::newRow("https") << QVariant("https://example.org/inkwarden/feed.json") << true;
        QTest::newRow("file") << QVariant("file:///srv/feed.json") << true;
        QTest::newRow("other scheme") << QVariant("ftp://example.org/feed.json") << false;
        QTest::newRow("not an address") << QVariant("not a url at all %%") << false;
    }
    void feedAddressFromSettings()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, valid);
        QSettings settings(m_dir.filePath("settings.ini"), QSettings::IniFormat);
        // All rows share one settings file; clearing it keeps an earlier row's address from
        // reaching a row that stores none.
        settings.clear();
        // The "missing" row carries an invalid QVariant and so leaves the key out altogether.
        if (value.isValid())
            settings.setValue(LinuxUpdateBackend::feedKey, value);
        QCOMPARE(LinuxUpdateBackend::configuredFeed(settings).isValid(), valid);
    }

    void parsesFeeds()
    {
        auto item = LinuxUpdateBackend::parseFeed("{\"version\":\"2.1\",\"url\":\"https://example.org/2.1\"}");
        QVERIFY(item);
        QCOMPARE(item->version, "2.1");
        QCOMPARE(item->releasePage, QUrl("https://example.org/2.1"));
        // A page that is not a secure web address is never opened.
        item = LinuxUpdateBackend::parseFeed("{\"version\":\"2.1\",\"url\":\"file:///bin/sh\"}");
        QVERIFY(item);
        // The item itself survives with its version; only the link is dropped.
        QVERIFY(item->releasePage.isEmpty());
        // No item at all comes from a version without a number, from JSON that is not an object,
        // or from text that is not JSON.
        QVERIFY(!LinuxUpdateBackend::parseFeed("{\"version\":\"soon\"}"));
        QVERIFY(!LinuxUpdateBackend::parseFeed("[\"2.1\"]"));
        QVERIFY(!LinuxUpdateBackend::parseFeed("<rss/>"));
    }

    void withoutAFeedNothingCanBeChecked()
    {
        auto updates = make(QUrl());
        QVERIFY(!updates->canCheck());
        updates->check();
        QCOMPARE(updates->available(), std::nullopt);
        QVERIFY(m_opened.isEmpty());
        QVERIFY(m_notices.isEmpty());
    }

    void scheduledCheckAnnouncesANewerVersionOnTheCard()
    {
        auto updates = make(writeFeed("{\"version\":\"2.1\",\"url\":\"https://example.org/2.1\"}"));
        QVERIFY(!updates->canCheck()); // the launch-time check is running
        // The comparison is retried while the event loop runs, which lets the check begun by
        // make() deliver its result.
        QTRY_COMPARE(updates->available(), AppUpdates::Available{"2.1"});
        settle(*updates);
        QVERIFY(m_opened.isEmpty());
        QVERIFY(m_notices.isEmpty());

        // "Update Now": the user's check opens the release page and ends the session.
        updates->check();
        QTRY_COMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first(), QUrl("https://example.org/2.1"));
        // Following the update takes the announcement back, so the card does not keep offering
        // 2.1.
        QCOMPARE(updates->available(), std::nullopt);
        settle(*updates);
    }

    void scheduledCheckStaysQuiet_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("same version") << QByteArray("{\"version\":\"1.0.0\",\"url\":\"https://example.org\"}");
        QTest::newRow("older version") << QByteArray("{\"version\":\"0.9\",\"url\":\"https://example.org\"}");
        QTest::newRow("unreadable feed") << QByteArray("garbage");
    }
    void scheduledCheckStaysQuiet()
    {
        QFETCH(QByteArray, document);
        auto updates = make(writeFeed(document));
        // There is no result to wait for here, so the end of the check is the moment to look.
        settle(*updates);
        QCOMPARE(updates->available(), std::nullopt);
        QVERIFY(m_notices.isEmpty());
        QVERIFY(m_opened.isEmpty());
    }

    // Quitting while the launch-time check runs must not reach the half-destroyed updater.
    void destroyedWhileChecking()
    {
        auto updates = make(writeFeed("{\"version\":\"2.1\",\"url\":\"https://example.org/2.1\"}"));
        QVERIFY(!updates->canCheck());
        // Destroys the updater before the event loop has run; the wait that follows gives a late
        // result the chance to arrive.
        updates.reset();
        QTest::qWait(20);
        QVERIFY(m_opened.isEmpty());
    }

    void userCheckTellsTheOutcome()
    {
        auto updates = make(writeFeed("{\"version\":\"1.0.0\",\"url\":\"https://example.org\"}"));
        // Lets the quiet check finish first, so that the notice below comes from the user's check.
        settle(*updates);
        updates->check();
        QTRY_COMPARE(m_notices, QStringList{"You’re up to date."});
        settle(*updates);

        auto broken = make(QUrl::fromLocalFile(m_dir.filePath("missing.json")));
        settle(*broken);
        broken->check();
        // Two, because the notice from the first updater is still in the list; the failed
        // launch-time check of this one added none.
        QTRY_COMPARE(m_notices.size(), 2);
        QCOMPARE(m_notices.last(), "Inkwarden couldn’t check for updates.");
        QVERIFY(m_opened.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLinuxUpdates)
#include "tst_linuxupdates.moc"

// SIGTERM and SIGINT: caught without doing anything in the handler, and in the application itself
// a clean quit; at its start the application sweeps what killed runs left behind.
#include "library/library.h"
#include "library/quitsignals.h"
#include "model/draft.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/time.h>

using namespace Qt::StringLiterals;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Sets a file's or a folder's modification time two minutes back.
void age(const QString &path)
{
    timeval times[2];
    gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= 120;
    times[1] = times[0];
    QVERIFY(::utimes(QFile::encodeName(path).constData(), times) == 0);
}

} // namespace

class TestQuitSignals : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signalsArriveInTheEventLoop()
    {
        struct sigaction before {};
        ::sigaction(SIGTERM, nullptr, &before);
        QList<int> received;
        {
            QuitSignals watcher([&](int signal) { received.append(signal); });
            QVERIFY(watcher.isActive());
            QVERIFY(::raise(SIGTERM) == 0);
            QVERIFY(::raise(SIGINT) == 0);
            // Nothing runs inside the handler: the calls come from the event loop.
            QVERIFY(received.isEmpty());
            QTRY_COMPARE(received, (QList<int>{SIGTERM, SIGINT}));
        }
        // The earlier handlers are back.
        struct sigaction after {};
        ::sigaction(SIGTERM, nullptr, &after);
        QCOMPARE(reinterpret_cast<void *>(after.sa_handler), reinterpret_cast<void *>(before.sa_handler));
    }

    void theApplicationQuitsCleanly_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    // Started over what a killed run left (a half-written copy of the library, a recording
    // folder), the application removes both; asked to end by a signal, it quits as from its menu.
    void theApplicationQuitsCleanly()
    {
        QFETCH(int, signal);
        QTemporaryDir root;
        const QString home = root.filePath(u"home"_s);
        const QString data = home + u"/.local/share"_s;
        const QString temporary = root.filePath(u"tmp"_s);
        QVERIFY(QDir().mkpath(temporary));
        const QString archive = data + u"/Inkwarden/Library.json"_s;
        Draft draft = Draft::sample();
        draft.title = u"Killed Mid-Save"_s;
        writeFile(archive, Json::encode(Library::Archive{{draft}, draft.id}));
        const QString halfSaved = archive + u".Xk3v9Q"_s;
        writeFile(halfSaved, "a whole copy of the library");
        age(halfSaved);
        const QString recordings = temporary + u"/Inkwarden-Memos-Zq81Lm"_s;
        writeFile(recordings + u"/Inkwarden-Memo-1.m4a"_s, "half a recording");
        writeFile(recordings + u"/.in-use"_s, QByteArray());

        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, home);
        environment.insert(u"XDG_DATA_HOME"_s, data);
        environment.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
        environment.insert(u"XDG_CACHE_HOME"_s, home + u"/.cache"_s);
        environment.insert(u"TMPDIR"_s, temporary);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start(QStringLiteral(INKWARDEN_APP), QStringList());
        QVERIFY(app.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(halfSaved) && !QFileInfo::exists(recordings), 30000);
        QCOMPARE(app.state(), QProcess::Running);

        QVERIFY(::kill(pid_t(app.processId()), signal) == 0);
        QVERIFY(app.waitForFinished(30000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(Json::decode<Library::Archive>(file.readAll()).drafts.first().title, u"Killed Mid-Save"_s);
        QCOMPARE(QDir(temporary).entryList({u"Inkwarden-Memos-*"_s}, QDir::AllEntries | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestQuitSignals)
#include "tst_quitsignals.moc"

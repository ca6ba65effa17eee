// One running copy per library: a second start hands over to the first and ends; a copy that holds
// the library without answering is reported; nothing left at a lock's name ever blocks a start, and
// a runtime folder that cannot be written still leaves one copy on the library.
#include "app/runningcopy.h"
#include "library/library.h"
#include "model/draft.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A lock on the file held by this process, as a running copy holds it.
struct HeldLock {
    int fd = -1;
    explicit HeldLock(const QString &path)
    {
        fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~HeldLock()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Whether the process has put in its own handler for the signal (it is ready to quit cleanly).
bool catches(qint64 pid, int signal)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

// A home of its own with a library holding one project; the application started over it as a user
// starts it (optionally through a wrapper command).
struct Home {
    QTemporaryDir root;
    QString data;
    QString archive;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    // `runtime` is the runtime folder the application is given.
    explicit Home(const QString &runtime)
    {
        const QString home = root.filePath(u"home"_s);
        data = home + u"/.local/share"_s;
        archive = data + u"/Inkwarden/Library.json"_s;
        Draft draft = Draft::sample();
        draft.title = u"First Copy's Project"_s;
        QDir().mkpath(data + u"/Inkwarden"_s);
        QFile file(archive);
        if (file.open(QIODevice::WriteOnly))
            file.write(Json::encode(Library::Archive{{draft}, draft.id}));
        environment.insert(u"HOME"_s, home);
        environment.insert(u"XDG_DATA_HOME"_s, data);
        environment.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
        environment.insert(u"XDG_CACHE_HOME"_s, home + u"/.cache"_s);
        environment.insert(u"XDG_RUNTIME_DIR"_s, runtime);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    }

    QString libraryFolder() const { return data + u"/Inkwarden"_s; }

    bool start(QProcess &app, const QStringList &wrapper = {}) const
    {
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (wrapper.isEmpty())
            app.start(QStringLiteral(INKWARDEN_APP), QStringList());
        else
            app.start(wrapper.first(), wrapper.mid(1) + QStringList{QStringLiteral(INKWARDEN_APP)});
        return app.waitForStarted(10000);
    }

    QString title() const
    {
        QFile file(archive);
        return file.open(QIODevice::ReadOnly) ? Json::decode<Library::Archive>(file.readAll()).drafts.first().title
                                              : QString();
    }
};

} // namespace

class TestRunningCopy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    void aSecondStartHandsOverToTheFirst()
    {
        RunningCopy first(m_library.path());
        QCOMPARE(first.claim(), RunningCopy::Claim::first);
        QVERIFY(first.holdsLock());
        QVERIFY(first.holdsFolderLock());
        QSignalSpy asked(&first, &RunningCopy::activationRequested);

        // The second start waits for an answer, so it runs beside this thread's event loop.
        std::optional<RunningCopy::Claim> second;
        QThread *starting = QThread::create([&] { second = RunningCopy(m_library.path()).claim(); });
        starting->start();
        QTRY_VERIFY_WITH_TIMEOUT(starting->isFinished(), 10000);
        delete starting;
        QCOMPARE(second, RunningCopy::Claim::handedOver);
        QCOMPARE(asked.count(), 1);

        // Another library is another copy's.
        QTemporaryDir other;
        QCOMPARE(RunningCopy(other.path()).claim(), RunningCopy::Claim::first);
    }

    void aCopyThatHoldsTheLibraryWithoutAnsweringIsReported_data()
    {
        QTest::addColumn<bool>("inRuntimeFolder");
        QTest::newRow("the lock in the runtime folder") << true;
        QTest::newRow("the lock beside the archive") << false;
    }
    void aCopyThatHoldsTheLibraryWithoutAnsweringIsReported()
    {
        QFETCH(bool, inRuntimeFolder);
        // A living process (this one) holds a lock and listens to nobody.
        const RunningCopy names(m_library.path());
        const HeldLock held(inRuntimeFolder ? names.lockPath() : names.folderLockPath());
        QVERIFY(held.fd >= 0);
        QCOMPARE(RunningCopy(m_library.path()).claim(300), RunningCopy::Claim::unreachable);
    }

    // The application as a user starts it: a second start beside a running one ends at once and
    // opens nothing; after the first is killed, the next start opens.
    void theApplicationRunsOncePerLibrary()
    {
        Home home(m_runtime.path());
        const QString server = RunningCopy(home.libraryFolder()).serverPath();

        QProcess first;
        QVERIFY(home.start(first));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(server), 30000);
        QProcess second;
        QVERIFY(home.start(second));
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        QVERIFY(::kill(pid_t(first.processId()), SIGKILL) == 0);
        QVERIFY(first.waitForFinished(10000));
        QProcess next;
        QVERIFY(home.start(next));
        // The kernel let go of the killed copy's lock; a further start then hands over to this one.
        const QString lock = RunningCopy(home.libraryFolder()).lockPath();
        const auto holder = [&] {
            QFile file(lock);
            return file.open(QIODevice::ReadOnly) ? file.readLine().trimmed().toLongLong() : -1;
        };
        QTRY_COMPARE_WITH_TIMEOUT(holder(), next.processId(), 30000);
        QProcess another;
        QVERIFY(home.start(another));
        QVERIFY(another.waitForFinished(30000));
        QCOMPARE(another.exitCode(), 0);
        QCOMPARE(next.state(), QProcess::Running);
        QVERIFY(::kill(pid_t(next.processId()), SIGTERM) == 0);
        QVERIFY(next.waitForFinished(30000));
        QCOMPARE(next.exitCode(), 0);
        QCOMPARE(home.title(), u"First Copy's Project"_s);
    }

    // Whatever was left at the lock's name in the runtime folder (a kill between making the lock and
    // writing it, a link, a folder, a pipe), and at the one beside the archive too, the application
    // starts at once, touches nothing a link leads to, and is still the only copy on its library.
    void nothingLeftAtTheLocksNameStopsAStart_data()
    {
        QTest::addColumn<QString>("leftover");
        QTest::addColumn<bool>("bothNames");
        QTest::newRow("empty file") << u"empty"_s << false;
        QTest::newRow("junk") << u"junk"_s << false;
        QTest::newRow("another process's number") << u"pid"_s << false;
        QTest::newRow("dangling link") << u"dangling"_s << false;
        QTest::newRow("link to another file") << u"link"_s << false;
        QTest::newRow("folder") << u"folder"_s << false;
        QTest::newRow("pipe") << u"pipe"_s << false;
        QTest::newRow("dangling links at both names") << u"dangling"_s << true;
        QTest::newRow("folders at both names") << u"folder"_s << true;
    }
    void nothingLeftAtTheLocksNameStopsAStart()
    {
        QFETCH(QString, leftover);
        QFETCH(bool, bothNames);
        Home home(m_runtime.path());
        const RunningCopy names(home.libraryFolder());
        if (bothNames) {
            if (leftover == u"folder"_s)
                QVERIFY(QDir().mkpath(names.folderLockPath()));
            else
                QVERIFY(QFile::link(home.root.filePath(u"nothing-here"_s), names.folderLockPath()));
        }
        const QString lock = names.lockPath();
        const QString elsewhere = home.root.filePath(u"precious.txt"_s);
        {
            QFile file(elsewhere);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep me");
        }
        const auto write = [&](const QByteArray &bytes) {
            QFile file(lock);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        if (leftover == u"empty"_s)
            write(QByteArray());
        else if (leftover == u"junk"_s)
            write("\x7f\x45\x4c\x46 not a lock at all");
        else if (leftover == u"pid"_s)
            write("1\n");
        else if (leftover == u"dangling"_s)
            QVERIFY(QFile::link(home.root.filePath(u"nothing-here"_s), lock));
        else if (leftover == u"link"_s)
            QVERIFY(QFile::link(elsewhere, lock));
        else if (leftover == u"folder"_s)
            QVERIFY(QDir().mkpath(lock));
        else if (leftover == u"pipe"_s)
            QVERIFY(::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0);

        QProcess first;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(home.start(first));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(names.serverPath()), 30000);
        QCOMPARE(first.state(), QProcess::Running);
        // A refusal waited for ten seconds before; the window was up well before that.
        QVERIFY2(clock.elapsed() < 9000, qPrintable(QString::number(clock.elapsed())));

        QProcess second;
        QVERIFY(home.start(second));
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        QVERIFY(::kill(pid_t(first.processId()), SIGTERM) == 0);
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitCode(), 0);

        QFile kept(elsewhere);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep me"));
        QCOMPARE(home.title(), u"First Copy's Project"_s);
    }

    // A runtime folder that cannot be written (here mounted read-only for each start): no lock and no
    // meeting point can be made there, yet the second start opens nothing and says so, while the
    // first goes on with the library.
    void aReadOnlyRuntimeFolderStillKeepsOneCopy()
    {
        const QString unshare = QStandardPaths::findExecutable(u"unshare"_s);
        if (unshare.isEmpty())
            QSKIP("unshare is not installed");
        QTemporaryDir ownRuntime;
        const QString runtime = ownRuntime.path();
        Home home(runtime);
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString readOnly = u"mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && shift && exec \"$@\""_s;
        const QStringList wrapper{unshare, u"--user"_s, u"--map-root-user"_s, u"--mount"_s, u"sh"_s, u"-c"_s, readOnly,
                                  u"sh"_s, runtime};
        {
            QProcess probe;
            probe.start(wrapper.first(), wrapper.mid(1) + QStringList{u"touch"_s, runtime + u"/probe"_s});
            probe.waitForFinished(10000);
            if (probe.exitStatus() != QProcess::NormalExit || QFileInfo::exists(runtime + u"/probe"_s)
                || !probe.readAllStandardError().contains("Read-only"))
                QSKIP("this system cannot mount a folder read-only for one process");
        }

        QProcess first;
        QVERIFY(home.start(first, wrapper));
        const QString folderLock = RunningCopy(home.libraryFolder()).folderLockPath();
        const auto locked = [&] {
            const int fd = ::open(QFile::encodeName(folderLock).constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return false;
            const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            ::close(fd);
            return held;
        };
        QTRY_VERIFY_WITH_TIMEOUT(locked() && catches(first.processId(), SIGTERM), 30000);
        QVERIFY(QDir(runtime).isEmpty());

        // The second start finds the library held and ends in its message, which a SIGTERM closes
        // (a copy that had opened the library would quit from it with 0).
        QProcess second;
        QVERIFY(home.start(second, wrapper));
        QTRY_VERIFY_WITH_TIMEOUT(catches(second.processId(), SIGTERM), 30000);
        QVERIFY(!second.waitForFinished(1500));
        QVERIFY(::kill(pid_t(second.processId()), SIGTERM) == 0);
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);

        QCOMPARE(first.state(), QProcess::Running);
        QVERIFY(::kill(pid_t(first.processId()), SIGTERM) == 0);
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(home.title(), u"First Copy's Project"_s);
    }

private:
    QTemporaryDir m_runtime;
    QTemporaryDir m_library;
};

QTEST_GUILESS_MAIN(TestRunningCopy)
#include "tst_runningcopy.moc"

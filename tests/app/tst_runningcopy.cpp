// One running copy per library: a second start hands over to the first and ends; a copy that holds
// the library without answering is reported; a lock left by a killed copy never blocks a start.
#include "app/runningcopy.h"
#include "library/library.h"
#include "model/draft.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

using namespace Qt::StringLiterals;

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

    void aCopyThatHoldsTheLibraryWithoutAnsweringIsReported()
    {
        // A living process (this one) holds the lock and listens to nobody.
        QLockFile held(RunningCopy(m_library.path()).lockPath());
        QVERIFY(held.tryLock(0));
        QCOMPARE(RunningCopy(m_library.path()).claim(300), RunningCopy::Claim::unreachable);
    }

    // The application as a user starts it: a second start beside a running one ends at once and
    // opens nothing; after the first is killed, the next start opens.
    void theApplicationRunsOncePerLibrary()
    {
        QTemporaryDir root;
        const QString home = root.filePath(u"home"_s);
        const QString data = home + u"/.local/share"_s;
        const QString archive = data + u"/Inkwarden/Library.json"_s;
        Draft draft = Draft::sample();
        draft.title = u"First Copy's Project"_s;
        QVERIFY(QDir().mkpath(data + u"/Inkwarden"_s));
        {
            QFile file(archive);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(Json::encode(Library::Archive{{draft}, draft.id}));
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, home);
        environment.insert(u"XDG_DATA_HOME"_s, data);
        environment.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
        environment.insert(u"XDG_CACHE_HOME"_s, home + u"/.cache"_s);
        environment.insert(u"XDG_RUNTIME_DIR"_s, m_runtime.path());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        const auto start = [&](QProcess &app) {
            app.setProcessEnvironment(environment);
            app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            app.start(QStringLiteral(INKWARDEN_APP), QStringList());
            return app.waitForStarted(10000);
        };
        const QString server = RunningCopy(data + u"/Inkwarden"_s).serverPath();

        QProcess first;
        QVERIFY(start(first));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(server), 30000);
        QProcess second;
        QVERIFY(start(second));
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        QVERIFY(::kill(pid_t(first.processId()), SIGKILL) == 0);
        QVERIFY(first.waitForFinished(10000));
        QProcess next;
        QVERIFY(start(next));
        // It takes over the lock the killed copy left; a further start then hands over to it.
        const QString lock = RunningCopy(data + u"/Inkwarden"_s).lockPath();
        const auto holder = [&] {
            QFile file(lock);
            return file.open(QIODevice::ReadOnly) ? file.readLine().trimmed().toLongLong() : -1;
        };
        QTRY_COMPARE_WITH_TIMEOUT(holder(), next.processId(), 30000);
        QProcess another;
        QVERIFY(start(another));
        QVERIFY(another.waitForFinished(30000));
        QCOMPARE(another.exitCode(), 0);
        QCOMPARE(next.state(), QProcess::Running);
        QVERIFY(::kill(pid_t(next.processId()), SIGTERM) == 0);
        QVERIFY(next.waitForFinished(30000));
        QCOMPARE(next.exitCode(), 0);
        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(Json::decode<Library::Archive>(file.readAll()).drafts.first().title, u"First Copy's Project"_s);
    }

private:
    QTemporaryDir m_runtime;
    QTemporaryDir m_library;
};

QTEST_GUILESS_MAIN(TestRunningCopy)
#include "tst_runningcopy.moc"

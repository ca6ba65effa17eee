// SIGTERM and SIGINT: caught without doing anything in the handler, and in the application itself
// a clean quit; at its start the application sweeps what killed runs left behind.
#include "library/library.h"
#include "library/quitsignals.h"
#include "model/draft.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/time.h>

using namespace Qt::StringLiterals;

namespace {

// Replaces any earlier content. A failed QVERIFY returns from this helper only: the test is marked
// as failed, but its function carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // Opening a file for writing creates the file but not the folders above it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Sets a file's or a folder's modification time two minutes back.
void age(const QString &path)
{
    // utimes() takes the access time first and the modification time second; both are set to now
    // less 120 seconds.
    timeval times[2];
    gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= 120;
    times[1] = times[0];
    QVERIFY(::utimes(QFile::encodeName(path).constData(), times) == 0);
}

} // namespace

// The tests widen step by step: first QuitSignals inside this process, then the whole application
// without a display, and last the application on a virtual display with typed input.
class TestQuitSignals : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signalsArriveInTheEventLoop()
    {
        // A sigaction() call with no new action only reads the current one, kept here to compare
        // with the state after the watcher is gone.
        struct sigaction before {};
        ::sigaction(SIGTERM, nullptr, &before);
        QList<int> received;
        {
            // The inner scope matters: leaving it destroys the watcher, which puts the earlier
            // handlers back.
            QuitSignals watcher([&](int signal) { received.append(signal); });
            // Must hold before the first raise(), since an uncaught SIGTERM would end the test
            // process itself.
            QVERIFY(watcher.isActive());
            QVERIFY(::raise(SIGTERM) == 0);
            QVERIFY(::raise(SIGINT) == 0);
            QVERIFY(::raise(SIGHUP) == 0);
            // Nothing runs inside the handler: the calls come from the event loop.
            QVERIFY(received.isEmpty());
            // raise() returns only after the handler has run, so the empty list above shows that
            // the handler made no call. Once the event loop runs, the signals arrive in the order
            // they were raised.
            QTRY_COMPARE(received, (QList<int>{SIGTERM, SIGINT, SIGHUP}));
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
        QTest::newRow("SIGHUP") << int(SIGHUP);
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
        // The application is given this folder as TMPDIR, so it has to exist before the start.
        QVERIFY(QDir().mkpath(temporary));
        const QString archive = data + u"/Inkwarden/Library.json"_s;
        Draft draft = Draft::sample();
        // A title of its own lets the last checks recognise this very project in the archive.
        draft.title = u"Killed Mid-Save"_s;
        writeFile(archive, Json::encode(Library::Archive{{draft}, draft.id}));
        const QString halfSaved = archive + u".Xk3v9Q"_s;
        writeFile(halfSaved, "a whole copy of the library");
        // Makes the copy look two minutes old instead of just written.
        age(halfSaved);
        const QString recordings = temporary + u"/Inkwarden-Memos-Zq81Lm"_s;
        writeFile(recordings + u"/Inkwarden-Memo-1.m4a"_s, "half a recording");
        // This file is closed again at once, so no process holds it, and the folder is expected to
        // go despite its presence.
        writeFile(recordings + u"/.in-use"_s, QByteArray());

        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Home, data, settings, cache and temporary files all point below the test's own root, so
        // the run neither reads nor changes the library of whoever runs the tests.
        environment.insert(u"HOME"_s, home);
        environment.insert(u"XDG_DATA_HOME"_s, data);
        environment.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
        environment.insert(u"XDG_CACHE_HOME"_s, home + u"/.cache"_s);
        environment.insert(u"TMPDIR"_s, temporary);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        app.setProcessEnvironment(environment);
        // Passes the application's error output on to the test's own, where it helps to explain a
        // failure.
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start(QStringLiteral(INKWARDEN_APP), QStringList());
        QVERIFY(app.waitForStarted(10000));
        // Waits for the sweep before sending the signal. Both leftovers must be gone while the
        // application goes on running, so the sweep cannot be mistaken for something done on
        // quitting.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(halfSaved) && !QFileInfo::exists(recordings), 30000);
        QCOMPARE(app.state(), QProcess::Running);

        QVERIFY(::kill(pid_t(app.processId()), signal) == 0);
        QVERIFY(app.waitForFinished(30000));
        // A process killed by the signal would be reported as CrashExit; a normal exit with 0
        // shows that the signal was caught and turned into a quit.
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(Json::decode<Library::Archive>(file.readAll()).drafts.first().title, u"Killed Mid-Save"_s);
        // Covers more than the planted folder: a recording folder the application made during this
        // run must be gone as well.
        QCOMPARE(QDir(temporary).entryList({u"Inkwarden-Memos-*"_s}, QDir::AllEntries | QDir::Hidden), QStringList());
    }

    // The terminal the application was started from is closed while the writer types: the words
    // typed a moment before, not yet saved, are in the library afterwards, and it ends with 0. On a
    // real display (a virtual one), typed with real keys.
    void aClosedTerminalWhileTypingSavesTheNewestState()
    {
        const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
        const QString xdotool = QStandardPaths::findExecutable(u"xdotool"_s);
        if (xvfb.isEmpty() || xdotool.isEmpty())
            QSKIP("Xvfb and xdotool are needed to type into the window");
        QProcess display;
        // With -displayfd 1, Xvfb picks a free display number and writes it to its standard
        // output, so runs side by side do not collide.
        display.start(xvfb, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1440x900x24"_s, u"-nolisten"_s, u"tcp"_s});
        QVERIFY(display.waitForStarted(10000));
        QByteArray number;
        // The condition is evaluated repeatedly and appends whatever has arrived, as the number
        // may come in pieces: "9" and then "9\n" give the display name ":99".
        QTRY_VERIFY_WITH_TIMEOUT((number += display.readAllStandardOutput()).contains('\n'), 20000);
        const QString name = u":"_s + QString::fromLatin1(number.trimmed());
        // Stops the display on every way out, including the early return of a failed QVERIFY. The
        // application's QProcess is declared later and is therefore destroyed first, while its
        // display is still there.
        const auto stopDisplay = qScopeGuard([&] {
            display.terminate();
            display.waitForFinished(10000);
        });

        QTemporaryDir root;
        const QString home = root.filePath(u"home"_s);
        const QString data = home + u"/.local/share"_s;
        const QString runtime = root.filePath(u"runtime"_s);
        QVERIFY(QDir().mkpath(runtime));
        // A runtime folder is expected to be open to its owner alone.
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, home);
        environment.insert(u"XDG_DATA_HOME"_s, data);
        environment.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
        environment.insert(u"XDG_CACHE_HOME"_s, home + u"/.cache"_s);
        environment.insert(u"XDG_RUNTIME_DIR"_s, runtime);
        environment.insert(u"DISPLAY"_s, name);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        // Gives the tool's trimmed output, or nothing if it failed to start, timed out, crashed or
        // returned an error. Success without output still counts as a value, which is why callers
        // test has_value().
        const auto run = [&](const QStringList &arguments) {
            QProcess tool;
            tool.setProcessEnvironment(environment);
            tool.start(xdotool, arguments);
            if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
                return std::optional<QByteArray>();
            return std::optional<QByteArray>(tool.readAllStandardOutput().trimmed());
        };
        // The window of that title, once shown, given the keyboard (there is no window manager).
        const auto focus = [&](const QString &title) {
            // The title is a pattern, so callers anchor it: "^Inkwarden$" does not match a longer
            // title. The search waits for a visible window and may list several, one per line; the
            // first is used.
            const std::optional<QByteArray> window =
                run({u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, title});
            if (!window || window->isEmpty())
                return false;
            const QString id = QString::fromLatin1(window->split('\n').first());
            return run({u"windowfocus"_s, u"--sync"_s, id}).has_value();
        };

        QProcess app;
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start(QStringLiteral(INKWARDEN_APP), QStringList());
        QVERIFY(app.waitForStarted(10000));
        QVERIFY(focus(u"^Inkwarden$"_s));
        QVERIFY(run({u"key"_s, u"ctrl+n"_s}).has_value());
        // Ctrl+N opens a second window, which needs the keyboard before the title can be typed
        // into it.
        QVERIFY(focus(u"^New Screenplay$"_s));
        QVERIFY(run({u"type"_s, u"--delay"_s, u"20"_s, u"Hang Up"_s}).has_value());
        QVERIFY(run({u"key"_s, u"Return"_s}).has_value());
        // Adding the project saves at once; the words typed next wait for the next save.
        const QString archive = data + u"/Inkwarden/Library.json"_s;
        // A missing or undecodable archive counts as an empty one, so polling carries on until a
        // complete archive can be read.
        const auto written = [&] {
            QFile file(archive);
            if (!file.open(QIODevice::ReadOnly))
                return Library::Archive{};
            try {
                return Json::decode<Library::Archive>(file.readAll());
            } catch (const Json::Error &) {
                return Library::Archive{};
            }
        };
        // No archive was put in place for this run, so one of the two projects is the
        // application's own; the new one comes last.
        QTRY_VERIFY_WITH_TIMEOUT(written().drafts.size() == 2, 30000);
        // The keyboard goes back to the main window explicitly, or the words might not reach the
        // script.
        QVERIFY(focus(u"^Inkwarden$"_s));
        QVERIFY(run({u"type"_s, u"--delay"_s, u"10"_s, u"Typed as the terminal closed"_s}).has_value());
        // Gives the last key events time to reach the application, which the signal could
        // otherwise overtake.
        QTest::qWait(100);
        // SIGHUP is what a process receives when its terminal closes.
        QVERIFY(::kill(pid_t(app.processId()), SIGHUP) == 0);
        QVERIFY(app.waitForFinished(30000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        // Read once, without retrying: the process has ended, so the save must already be
        // complete.
        const Library::Archive after = written();
        QCOMPARE(after.drafts.size(), 2);
        QCOMPARE(after.drafts.last().title, u"Hang Up"_s);
        QCOMPARE(after.drafts.last().source, u"Typed as the terminal closed"_s);
    }
};

// No GUI is needed in the test process, as the windows belong to the application it starts.
QTEST_GUILESS_MAIN(TestQuitSignals)
#include "tst_quitsignals.moc"

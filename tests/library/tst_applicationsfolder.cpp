/*
 * Runs the offer to move a downloaded AppImage into the Applications folder, from the question to
 * the relaunch, without a dialog, a real trash or a second process. Each case builds an
 * Environment whose callbacks write a word to m_log and answer from the m_ fields, then calls
 * offerMoveIfNeeded and compares the outcome, the log and the files left on disk. The log gives
 * the order of the steps, which the outcome alone would not show. init() resets the shared fields
 * and puts a fresh AppImage into Downloads before each case. The last case uses the system
 * environment instead, with the environment variables pointed at the temporary home.
 */
#include "library/applicationsfolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Every case runs against a temporary home folder; nothing outside it is touched.
class TestApplicationsFolder : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QSettings> m_settings;
    QStringList m_log; // what the offer did, in order
    // Handed out when the question is asked, not when the environment is built, so a case may set
    // it at any point before the offer.
    ApplicationsFolder::Answer m_answer;
    bool m_trashWorks = true;
    bool m_launchWorks = true;

    QString home(const QString &relative = QString()) const
    {
        return relative.isEmpty() ? m_home->path() : m_home->filePath(relative);
    }

    // Creates the parent folders first. The result is false when the file cannot be opened or is
    // written short, so callers wrap the call in QVERIFY.
    static bool write(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    // A missing file reads as empty, so comparing with some content also proves that the file is
    // there.
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The callbacks hold this test object and the settings pointer, both of which must outlive the
    // ApplicationsFolder built from the result. An empty appImage stands for a program not started
    // from an AppImage.
    ApplicationsFolder::Environment environment(const QString &appImage)
    {
        ApplicationsFolder::Environment env;
        env.home = home();
        env.appImage = appImage;
        env.settings = m_settings.get();
        env.ask = [this] {
            m_log << "ask";
            return m_answer;
        };
        env.showFailure = [this] { m_log << "failure"; };
        env.moveToTrash = [this](const QString &path) {
            // Paths are logged relative to the home folder, because its temporary name changes
            // from run to run. The attempt is logged even when the trash then refuses.
            m_log << "trash " + QDir(home()).relativeFilePath(path);
            if (!m_trashWorks)
                return false;
            const QString trashed = home("Trash/") + QFileInfo(path).fileName();
            QDir().mkpath(home("Trash"));
            // QFile::rename does not overwrite. When the old copy and the download share a name,
            // the second one could not be trashed unless the first were removed here.
            QFile::remove(trashed);
            return QFile::rename(path, trashed);
        };
        env.launch = [this](const QString &program) {
            m_log << "launch " + QDir(home()).relativeFilePath(program);
            return m_launchWorks;
        };
        env.beforeRelaunch = [this] { m_log << "save"; };
        env.quit = [this] { m_log << "quit"; };
        return env;
    }

    QStringList leftovers() const
    {
        // Hidden files are listed too, so a temporary copy with a leading dot would show up.
        return QDir(home("Applications")).entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot);
    }

private Q_SLOTS:
    // Qt Test calls this before every test function. Without the resets, an answer or a refusal
    // set by one case would carry over into the next.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_settings = std::make_unique<QSettings>(home("settings.ini"), QSettings::IniFormat);
        m_log.clear();
        m_answer = {};
        m_trashWorks = true;
        m_launchWorks = true;
        // The content tells the copies apart later: "new build" is the download, while cases that
        // need an installed copy write other text.
        QVERIFY(write(home("Downloads/Inkwarden.AppImage"), "new build"));
    }

    void nothingToOffer()
    {
        ApplicationsFolder notAppImage(environment(QString()));
        QCOMPARE(notAppImage.offerMoveIfNeeded(), ApplicationsFolder::Outcome::notAnAppImage);
        // A path that names no file counts the same as no path at all.
        ApplicationsFolder missing(environment(home("Downloads/Gone.AppImage")));
        QCOMPARE(missing.offerMoveIfNeeded(), ApplicationsFolder::Outcome::notAnAppImage);
        // The empty log shows that the user was not even asked.
        QVERIFY(m_log.isEmpty());
    }

    void installedCopiesAreLeftAlone()
    {
        QVERIFY(write(home("Applications/Inkwarden.AppImage"), "installed"));
        ApplicationsFolder direct(environment(home("Applications/Inkwarden.AppImage")));
        QCOMPARE(direct.offerMoveIfNeeded(), ApplicationsFolder::Outcome::installed);
        // A link that resolves into the folder counts as installed too.
        QVERIFY(QFile::link(home("Applications/Inkwarden.AppImage"), home("Desktop.AppImage")));
        ApplicationsFolder linked(environment(home("Desktop.AppImage")));
        QCOMPARE(linked.offerMoveIfNeeded(), ApplicationsFolder::Outcome::installed);
        QVERIFY(m_log.isEmpty());
    }

    // The folder test ends with a slash: a sibling folder whose name only starts the same is not it.
    void similarlyNamedFolderIsNotTheApplicationsFolder()
    {
        QVERIFY(write(home("ApplicationsOld/Inkwarden.AppImage"), "old"));
        ApplicationsFolder folder(environment(home("ApplicationsOld/Inkwarden.AppImage")));
        QCOMPARE(folder.offerMoveIfNeeded(), ApplicationsFolder::Outcome::notNow);
        // Being asked is the proof: an installed copy would have ended before the question. The
        // default answer then makes the outcome notNow.
        QCOMPARE(m_log, QStringList{"ask"});
    }

    // Each ApplicationsFolder stands for one run of the program, and the settings they share carry
    // the choice from one run to the next.
    void notNowAsksAgainNextRunUnlessSuppressed()
    {
        ApplicationsFolder first(environment(home("Downloads/Inkwarden.AppImage")));
        QCOMPARE(first.offerMoveIfNeeded(), ApplicationsFolder::Outcome::notNow);
        // Within one run the question comes once, whatever the answer was; the log stays at a
        // single "ask".
        QCOMPARE(first.offerMoveIfNeeded(), ApplicationsFolder::Outcome::alreadyOffered);
        QCOMPARE(m_log, QStringList{"ask"});
        QVERIFY(!m_settings->contains("applicationsFolder.declined"));

        // Declining with the box ticked is still notNow in this run; only the next run finds the
        // stored choice and reports declined.
        m_answer.dontAskAgain = true;
        ApplicationsFolder second(environment(home("Downloads/Inkwarden.AppImage")));
        QCOMPARE(second.offerMoveIfNeeded(), ApplicationsFolder::Outcome::notNow);
        QCOMPARE(m_settings->value("applicationsFolder.declined"), QVariant(true));

        ApplicationsFolder third(environment(home("Downloads/Inkwarden.AppImage")));
        QCOMPARE(third.offerMoveIfNeeded(), ApplicationsFolder::Outcome::declined);
        QCOMPARE(m_log, QStringList({"ask", "ask"}));
        QVERIFY(QFile::exists(home("Downloads/Inkwarden.AppImage")));
    }

    void moveReplacesAnOlderCopyAndRelaunches()
    {
        QVERIFY(write(home("Applications/Inkwarden.AppImage"), "old build"));
        // Both fields are set: move, and don't ask again.
        m_answer = {true, true};
        ApplicationsFolder folder(environment(home("Downloads/Inkwarden.AppImage")));
        QCOMPARE(folder.offerMoveIfNeeded(), ApplicationsFolder::Outcome::relaunched);
        // The old copy goes to the trash before the download does, the work is saved before the
        // new program starts, and quitting comes last, once the launch has succeeded.
        QCOMPARE(m_log, QStringList({"ask", "trash Applications/Inkwarden.AppImage",
                                     "trash Downloads/Inkwarden.AppImage", "save",
                                     "launch Applications/Inkwarden.AppImage", "quit"}));
        QCOMPARE(read(home("Applications/Inkwarden.AppImage")), "new build");
        // The file was written by QFile without the execute permission, so the move has to grant
        // it or the relaunch could not start it.
        QVERIFY(QFileInfo(home("Applications/Inkwarden.AppImage")).isExecutable());
        QCOMPARE(read(home("Trash/Inkwarden.AppImage")), "new build"); // the downloaded copy, last in
        QVERIFY(!QFile::exists(home("Downloads/Inkwarden.AppImage")));
        QCOMPARE(leftovers(), QStringList{"Inkwarden.AppImage"});
        // Ticking the box while moving still stores the choice.
        QCOMPARE(m_settings->value("applicationsFolder.declined"), QVariant(true));
    }

    // init() makes no Applications folder, so the move starts without one.
    void moveCreatesTheApplicationsFolder()
    {
        m_answer.move = true;
        ApplicationsFolder folder(environment(home("Downloads/Inkwarden.AppImage")));
        QCOMPARE(folder.offerMoveIfNeeded(), ApplicationsFolder::Outcome::relaunched);
        QCOMPARE(read(home("Applications/Inkwarden.AppImage")), "new build");
        QVERIFY(!m_settings->contains("applicationsFolder.declined"));
    }

    void refusedCopyKeepsEverythingAndStaysOpen()
    {
        // A plain file at the folder's path makes creating the folder fail, even for root, whom
        // permissions would not stop.
        QVERIFY(write(home("Applications"), "a file where the folder should be"));
        m_answer.move = true;
        ApplicationsFolder folder(environment(home("Downloads/Inkwarden.AppImage")));
        QCOMPARE(folder.offerMoveIfNeeded(), ApplicationsFolder::Outcome::failed);
        QCOMPARE(m_log, QStringList({"ask", "failure"}));
        QCOMPARE(read(home("Downloads/Inkwarden.AppImage")), "new build");
        // A failed move uses up the offer for this run just as an answer does.
        QCOMPARE(folder.offerMoveIfNeeded(), ApplicationsFolder::Outcome::alreadyOffered);
    }

    void trashRefusingTheOldCopyKeepsIt()
    {
        QVERIFY(write(home("Applications/Inkwarden.AppImage"), "old build"));
        m_answer.move = true;
        m_trashWorks = false;
        ApplicationsFolder folder(environment(home("Downloads/Inkwarden.AppImage")));
        QCOMPARE(folder.offerMoveIfNeeded(), ApplicationsFolder::Outcome::failed);
        // The refusal ends the move at once: the download is not trashed, and nothing is saved or
        // launched.
        QCOMPARE(m_log, QStringList({"ask", "trash Applications/Inkwarden.AppImage", "failure"}));
        QCOMPARE(read(home("Applications/Inkwarden.AppImage")), "old build");
        QCOMPARE(read(home("Downloads/Inkwarden.AppImage")), "new build");
        QCOMPARE(leftovers(), QStringList{"Inkwarden.AppImage"}); // no half-written copy left
    }

    void failedLaunchDoesNotQuit()
    {
        m_answer.move = true;
        m_launchWorks = false;
        ApplicationsFolder folder(environment(home("Downloads/Inkwarden.AppImage")));
        QCOMPARE(folder.offerMoveIfNeeded(), ApplicationsFolder::Outcome::launchFailed);
        // Quitting after a failed launch would leave the user with no running program. The new
        // copy stays installed all the same.
        QVERIFY(!m_log.contains("quit"));
        QCOMPARE(read(home("Applications/Inkwarden.AppImage")), "new build");
    }

    // The real environment's trash is the freedesktop trash of the (here temporary) home folder.
    void systemTrashUsesTheHomeFolder()
    {
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", home().toLocal8Bit());
        qputenv("XDG_DATA_HOME", home(".local/share").toLocal8Bit());
        qputenv("APPIMAGE", home("Downloads/Inkwarden.AppImage").toLocal8Bit());
        // The variables are restored right after this call and before the checks, since a failing
        // QCOMPARE returns from the function and would leave them changed for later code.
        ApplicationsFolder::Environment env = ApplicationsFolder::systemEnvironment(m_settings.get());
        qputenv("HOME", oldHome);
        // qgetenv returns a null array for a variable that was not set, as opposed to one set to
        // nothing, so an unset one is removed again rather than left empty.
        if (oldData.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldData);
        qunsetenv("APPIMAGE");
        QCOMPARE(env.home, home());
        QCOMPARE(env.appImage, home("Downloads/Inkwarden.AppImage"));

        // Set once more for the trashing itself, which looks for the trash folder when it is
        // called.
        qputenv("XDG_DATA_HOME", home(".local/share").toLocal8Bit());
        // A trash path built without its root would be taken relative to the current folder; with
        // that set to the home folder, the stray file would turn up as files/Inkwarden.AppImage,
        // which is checked below.
        QVERIFY(QDir::setCurrent(home()));
        const bool trashed = env.moveToTrash(home("Downloads/Inkwarden.AppImage"));
        if (oldData.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldData);
        QVERIFY(!QFile::exists(home("files/Inkwarden.AppImage")));
        // Whether trashing works depends on the file system, so a refusal skips the remaining
        // checks instead of failing them.
        if (!trashed)
            QSKIP("this file system offers no trash");
        QVERIFY(!QFile::exists(home("Downloads/Inkwarden.AppImage")));
        QCOMPARE(read(home(".local/share/Trash/files/Inkwarden.AppImage")), "new build");
    }
};

QTEST_GUILESS_MAIN(TestApplicationsFolder)
#include "tst_applicationsfolder.moc"

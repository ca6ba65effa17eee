#include "helpers_library.h"

#include "library/archivefile.h"
#include "library/library.h"
#include "model/screenplay.h"
#include "planning/projectplanning.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <cstdio>

using namespace LibraryTest;

namespace {

QString archiveIn(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("Library.json"));
}

void retitle(Library &library, const QString &title)
{
    library.update([&](Draft &draft) { draft.title = title; });
}

QByteArray archiveJson(const QList<Draft> &drafts, const QString &selected)
{
    QByteArray json = "{\"drafts\":" + Json::encode(drafts) + ",\"selected\":\"" + selected.toUtf8() + "\"}";
    return json;
}

// Three projects, the last long, so that the first are in the store well before a reading ends.
QList<Draft> twoShortThenLong()
{
    return {bigDraft(QStringLiteral("One"), 3), bigDraft(QStringLiteral("Two"), 3), bigDraft(QStringLiteral("Long"), 30000)};
}

// Runs the loop until a reading in the background has handed over its first project, or ended.
void awaitFirstProject(const Library &library)
{
    while (library.drafts().isEmpty() && library.reading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

} // namespace

class TestLibrary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstLaunchStartsWithTheSampleAndWritesNothing()
    {
        QTemporaryDir dir;
        Library library(dir.path());
        QCOMPARE(library.drafts().size(), 1);
        QCOMPARE(library.draft().id, Draft::sample().id);
        QCOMPARE(library.selected(), Draft::sample().id);
        QVERIFY(library.saved());
        QCOMPARE(library.error(), std::nullopt);
        QVERIFY(library.draft().planning.has_value());
        QCOMPARE(library.archivePath(), archiveIn(dir.path()));

        library.select(library.selected());
        QTest::qWait(Library::saveDelayMs + 100);
        QVERIFY(!QFile::exists(library.archivePath()));
    }

    // The start reads the library on a thread of its own; the store made
    // from that reading is the one the folder gives, unreadable archives included.
    void aReadingOnAnotherThreadMakesTheSameStore_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::newRow("readable archive") << true;
        QTest::newRow("unreadable archive") << false;
    }

    void aReadingOnAnotherThreadMakesTheSameStore()
    {
        QFETCH(bool, readable);
        QTemporaryDir dir;
        QList<Draft> drafts{bigDraft(QStringLiteral("One"), 3), bigDraft(QStringLiteral("Two"), 2)};
        const QByteArray json = archiveJson(drafts, Json::uuidText(drafts.last().id));
        writeFile(archiveIn(dir.path()), readable ? json : json.left(json.size() / 2));
        std::optional<Library::Reading> reading;
        QThread *thread = QThread::create([&] { reading = Library::read(dir.path()); });
        thread->start();
        QVERIFY(thread->wait(20000));
        delete thread;
        Library library(std::move(*reading));
        QCOMPARE(library.archivePath(), archiveIn(dir.path()));
        QCOMPARE(library.saved(), readable);
        if (readable) {
            QCOMPARE(library.error(), std::nullopt);
            QCOMPARE(library.selected(), drafts.last().id);
            QCOMPARE(library.drafts().size(), 2);
            QVERIFY(library.draft().planning.has_value());
        } else {
            QVERIFY(library.error()->startsWith(QLatin1String("The library could not be opened.")));
            QCOMPARE(library.draft().id, Draft::sample().id);
        }
        retitle(library, QStringLiteral("Saved from the store"));
        QTRY_VERIFY_WITH_TIMEOUT(library.saved(), 5000);
        QCOMPARE(readArchive(archiveIn(dir.path())).drafts.last().title, QStringLiteral("Saved from the store"));
    }

    // The start reads the archive a project at a time, each joining the store as it is read.
    // Whatever the file holds, the store at the end is the one a whole reading gives: the projects
    // and the open one of a sound file, read in another arrangement or with the liberties of
    // earlier files too; the sample project, the message and the file kept aside for one that is
    // not, however late in the file the fault lies.
    void aReadingInPiecesMakesTheSameStoreAsAWholeRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        QList<Draft> drafts{bigDraft(QStringLiteral("One"), 3), bigDraft(QStringLiteral("Two"), 2),
                            bigDraft(QStringLiteral("Three"), 2)};
        for (Draft &draft : drafts)
            preparePlanning(draft);
        const QByteArray one = Json::encode(drafts.at(0));
        const QByteArray two = Json::encode(drafts.at(1));
        const QByteArray three = Json::encode(drafts.at(2));
        const QByteArray selected = "\"selected\":\"" + Json::uuidText(drafts.at(1).id).toUtf8() + "\"";
        const QByteArray list = "[" + one + "," + two + "," + three + "]";
        QByteArray broken = three;
        broken.replace("\"goal\":", "\"goalx\":");
        QByteArray liberties = two;
        liberties.replace("\"title\":\"Two\"", "\"title\":\"T\two\",\"count\":123456789012345678901234567890");

        QTest::newRow("as the store writes it") << "{\"drafts\":" + list + "," + selected + "}" << true;
        QTest::newRow("spaced out") << " {\n \"drafts\" : [ " + one + " ,\n" + two + "\t,\r\n" + three + " ] ,\n " + selected + " }\n" << true;
        QTest::newRow("keys in another order") << "{" + selected + ",\"drafts\":" + list + "}" << true;
        QTest::newRow("open project unknown") << "{\"drafts\":" + list + ",\"selected\":\"" + Json::uuidText(QUuid::createUuid()).toUtf8() + "\"}" << true;
        QTest::newRow("liberties of earlier files") << "{\"drafts\":[" + one + "," + liberties + "," + three + "]," + selected + "}" << true;
        QTest::newRow("the last project lacks a key") << "{\"drafts\":[" + one + "," + two + "," + broken + "]," + selected + "}" << false;
        QTest::newRow("not UTF-8 in the last project") << "{\"drafts\":[" + one + "," + two + "," + three.left(20) + "\xFF" + three.mid(20) + "]," + selected + "}" << false;
        QTest::newRow("open project missing") << "{\"drafts\":" + list + "}" << false;
        QTest::newRow("trailing bytes") << "{\"drafts\":" + list + "," + selected + "} x" << false;
        QTest::newRow("a trailing comma") << "{\"drafts\":[" + one + "," + two + ",]," + selected + "}" << false;
        QTest::newRow("cut short") << ("{\"drafts\":" + list + "," + selected + "}").left(one.size() + two.size() / 2) << false;
        QTest::newRow("no projects") << "{\"drafts\":[ ]," + selected + "}" << false;
    }

    void aReadingInPiecesMakesTheSameStoreAsAWholeRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        QTemporaryDir wholeDir;
        QTemporaryDir piecesDir;
        writeFile(archiveIn(wholeDir.path()), bytes);
        writeFile(archiveIn(piecesDir.path()), bytes);
        Library whole(wholeDir.path());
        // The decoder of the whole document, as the store used it before, says what the file holds.
        std::optional<Library::Archive> reference = Json::tryDecode<Library::Archive>(bytes);
        QCOMPARE(reference && !reference->drafts.isEmpty(), readable);

        Library pieces(Library::InBackground{}, piecesDir.path());
        QTRY_VERIFY_WITH_TIMEOUT(!pieces.reading(), 20000);
        QCOMPARE(pieces.error().has_value(), whole.error().has_value());
        QCOMPARE(pieces.error().has_value(), !readable);
        QCOMPARE(pieces.saved(), whole.saved());
        QCOMPARE(pieces.selected(), whole.selected());
        QCOMPARE(pieces.drafts().size(), whole.drafts().size());
        if (readable) {
            QCOMPARE(encoded(pieces.drafts()), encoded(whole.drafts()));
            for (Draft &draft : reference->drafts)
                preparePlanning(draft);
            QCOMPARE(encoded(pieces.drafts()), encoded(reference->drafts));
            const bool known = std::any_of(reference->drafts.cbegin(), reference->drafts.cend(),
                                           [&](const Draft &d) { return d.id == reference->selected; });
            QCOMPARE(pieces.selected(), known ? reference->selected : reference->drafts.first().id);
        } else {
            QCOMPARE(pieces.draft().id, Draft::sample().id);
            QCOMPARE(pieces.error(), QStringLiteral("The library could not be opened. Its file has been preserved at ")
                                         + piecesDir.filePath(QStringLiteral("Library (unreadable).json")) + ".");
            QCOMPARE(readFile(piecesDir.filePath(QStringLiteral("Library (unreadable).json"))), bytes);
        }
        // Reading writes nothing.
        QCOMPARE(readFile(archiveIn(piecesDir.path())), bytes);

        // Each project is handed on as soon as it is read: a fault in the last comes after the others.
        QStringList handed;
        const Library::Reading reading = Library::read(piecesDir.path(), [&](Draft &&draft) { handed.append(draft.title); });
        if (QByteArray(QTest::currentDataTag()) == "the last project lacks a key")
            QCOMPARE(handed, QStringList({QStringLiteral("One"), QStringLiteral("Two")}));
    }

    // A project of the library can be opened and edited as soon as it is read. No save writes the
    // archive before the rest is read, so nothing unread is lost; the edit is written once it is,
    // or at once by the final save of a quit, which reads the rest first.
    void aProjectOpenedWhileTheRestIsReadIsSavedWithEveryProject_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("saved as usual") << false;
        QTest::newRow("quit while reading") << true;
    }

    void aProjectOpenedWhileTheRestIsReadIsSavedWithEveryProject()
    {
        QFETCH(bool, quit);
        QTemporaryDir dir;
        const QList<Draft> drafts = twoShortThenLong();
        const QByteArray bytes = archiveJson(drafts, Json::uuidText(drafts.at(2).id));
        writeFile(archiveIn(dir.path()), bytes);

        Library library(Library::InBackground{}, dir.path());
        awaitFirstProject(library);
        QVERIFY(library.reading());
        QCOMPARE(library.drafts().first().title, QStringLiteral("One"));
        library.select(drafts.at(0).id);
        retitle(library, QStringLiteral("Edited while reading"));
        library.save();
        QVERIFY(!library.saved());
        if (quit) {
            QCOMPARE(library.flush(), std::nullopt);
            QVERIFY(!library.reading());
        } else {
            QVERIFY(library.reading());
            QTest::qWait(Library::saveDelayMs + 100);
            QCOMPARE(readFile(archiveIn(dir.path())), bytes);
            QTRY_VERIFY_WITH_TIMEOUT(!library.reading(), 20000);
            QTRY_VERIFY_WITH_TIMEOUT(library.saved(), 20000);
        }
        QVERIFY(library.saved());
        // The user's choice stands over the archive's.
        QCOMPARE(library.selected(), drafts.at(0).id);
        const Library::Archive written = readArchive(archiveIn(dir.path()));
        QCOMPARE(written.drafts.size(), 3);
        QCOMPARE(written.drafts.at(0).title, QStringLiteral("Edited while reading"));
        QCOMPARE(written.drafts.at(1).title, QStringLiteral("Two"));
        QCOMPARE(written.drafts.at(2).source, drafts.at(2).source);
        QCOMPARE(written.selected, drafts.at(0).id);
    }

    void editsWhileReadingOutliveAFileThatFailsAtItsEnd()
    {
        QTemporaryDir dir;
        const QList<Draft> drafts = twoShortThenLong();
        // Whole projects, then bytes no archive ends with: the fault is found only after the last.
        const QByteArray bytes = archiveJson(drafts, Json::uuidText(drafts.at(2).id)) + "]";
        writeFile(archiveIn(dir.path()), bytes);

        Library library(Library::InBackground{}, dir.path());
        awaitFirstProject(library);
        QVERIFY(library.reading());
        library.select(drafts.at(0).id);
        retitle(library, QStringLiteral("Edited while reading"));
        QTRY_VERIFY_WITH_TIMEOUT(!library.reading(), 20000);

        // The file goes aside and the store starts anew as a failed reading does, but what the user
        // wrote meanwhile stays, open where it was; the projects only read go with the file.
        QVERIFY(library.error() && library.error()->startsWith(QStringLiteral("The library could not be opened.")));
        QStringList titles;
        for (const Draft &draft : library.drafts())
            titles.append(draft.title);
        QCOMPARE(titles.size(), 2);
        QVERIFY(titles.contains(QStringLiteral("Edited while reading")));
        QVERIFY(!titles.contains(QStringLiteral("Two")));
        QCOMPARE(library.selected(), drafts.at(0).id);
        QCOMPARE(library.draft().title, QStringLiteral("Edited while reading"));
        QCOMPARE(library.flush(), std::nullopt);
        const Library::Archive written = readArchive(archiveIn(dir.path()));
        QCOMPARE(written.drafts.size(), 2);
        const QStringList kept = QDir(dir.path()).entryList(QDir::Files);
        QVERIFY2(std::any_of(kept.cbegin(), kept.cend(),
                             [&](const QString &name) { return name != QStringLiteral("Library.json") && readFile(dir.filePath(name)) == bytes; }),
                 qPrintable(kept.join(u", ")));
    }

    void defaultFolderIsInkwardenUnderTheDataLocation()
    {
        QVERIFY(Library::defaultFolder().endsWith(QLatin1String("/Inkwarden")));
        QVERIFY(Library::defaultFolder().startsWith(
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
    }

    void aBurstOfEditsYieldsOneWriteAfterTheLast()
    {
        QTemporaryDir dir;
        Library library(dir.path());
        QSignalSpy writes(&library, &Library::archiveWritten);
        QElapsedTimer sinceLast;
        qint64 longestGap = 0;
        for (int i = 0; i < 10; ++i) {
            if (i > 0)
                longestGap = std::max(longestGap, sinceLast.elapsed());
            sinceLast.start();
            retitle(library, QStringLiteral("Take %1").arg(i));
            QVERIFY(!library.saved());
            QTest::qWait(100);
        }
        longestGap = std::max(longestGap, sinceLast.elapsed());
        // On a badly overloaded machine a 0.1 s pause can outlast the delay; then a write is due.
        if (longestGap < Library::saveDelayMs - 20)
            QCOMPARE(writes.count(), 0);
        const qsizetype before = writes.count();
        sinceLast.start();
        retitle(library, QStringLiteral("Final take"));
        QTRY_COMPARE_WITH_TIMEOUT(writes.count(), before + 1, 5000);
        const qint64 waited = sinceLast.elapsed();
        QVERIFY2(waited >= Library::saveDelayMs - 5, qPrintable(QString::number(waited)));
        QVERIFY2(waited < Library::saveDelayMs + 2000, qPrintable(QString::number(waited)));
        QCOMPARE(writes.last().first().toBool(), true);
        QVERIFY(library.saved());
        QTest::qWait(Library::saveDelayMs + 100);
        QCOMPARE(writes.count(), before + 1);
        QCOMPARE(readArchive(library.archivePath()).drafts.first().title, QStringLiteral("Final take"));
    }

    void theWrittenFileDecodesToWhatWasInMemory()
    {
        QTemporaryDir dir;
        Library library(dir.path());
        Draft second = bigDraft(QString::fromUtf8("Caf\u00E9 \U0001F3AC"), 3);
        second.contact = QStringLiteral("wren@example.com");
        second.characterBible = QList<CharacterBibleEntry>{CharacterBibleEntry{}};
        second.characterBible->first().name = QStringLiteral("WREN");
        library.add(second);
        library.select(Draft::sample().id);
        QTRY_VERIFY(library.saved());

        const Library::Archive archive = readArchive(library.archivePath());
        QCOMPARE(archive.selected, library.selected());
        QCOMPARE(encoded(archive.drafts), encoded(library.drafts()));

        // The same document opens again as it was left.
        Library reopened(dir.path());
        QCOMPARE(reopened.error(), std::nullopt);
        QVERIFY(reopened.saved());
        QCOMPARE(reopened.selected(), library.selected());
        QCOMPARE(encoded(reopened.drafts()), encoded(library.drafts()));
    }

    void onlyAChangeThatChangedTheProjectSignals_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("byID");
        QTest::addColumn<bool>("changes");
        QTest::newRow("a new title") << QStringLiteral("retitle") << false << true;
        QTest::newRow("a new title, by id") << QStringLiteral("retitle") << true << true;
        QTest::newRow("a script edit") << QStringLiteral("type") << false << true;
        QTest::newRow("the same title again") << QStringLiteral("same title") << false << false;
        QTest::newRow("the same script in a new string") << QStringLiteral("same script") << false << false;
        QTest::newRow("a change undone before it returns") << QStringLiteral("undone") << false << false;
        QTest::newRow("the plan rebuilt as it was, by id") << QStringLiteral("same plan") << true << false;
    }

    void onlyAChangeThatChangedTheProjectSignals()
    {
        QFETCH(QString, change);
        QFETCH(bool, byID);
        QFETCH(bool, changes);
        QTemporaryDir dir;
        Library library(dir.path());
        // Unsaved already: the saved flag has nothing left to report.
        retitle(library, QStringLiteral("Typed first"));
        QSignalSpy changed(&library, &Library::changed);
        QSignalSpy writes(&library, &Library::archiveWritten);
        const Draft before = library.draft();
        const auto edit = [&change](Draft &draft) {
            if (change == QLatin1String("retitle"))
                draft.title = QStringLiteral("Retitled");
            else if (change == QLatin1String("type"))
                draft.source += QStringLiteral("\nMore.");
            else if (change == QLatin1String("same title"))
                draft.title = QString(draft.title.constData(), draft.title.size());
            else if (change == QLatin1String("same script"))
                draft.source = QString(draft.source.constData(), draft.source.size());
            else if (change == QLatin1String("undone")) {
                const QString notes = draft.notes;
                draft.notes = QStringLiteral("Scratch");
                draft.notes = notes;
            } else if (change == QLatin1String("same plan"))
                draft.planning = Planning(*draft.planning);
        };
        if (byID)
            QVERIFY(library.update(library.selected(), edit));
        else
            library.update(edit);
        QCOMPARE(library.draft() == before, !changes);
        QCOMPARE(changed.count(), changes ? 1 : 0);
        // Either way the change is saved once, after the last change of the burst.
        QVERIFY(!library.saved());
        QTRY_COMPARE_WITH_TIMEOUT(writes.count(), 1, 3000);
        QVERIFY(library.saved());
        QCOMPARE(changed.count(), changes ? 2 : 1);  // the saved flag turning true
    }

    void aChangeToASavedStoreSignalsTheUnsavedFlag()
    {
        QTemporaryDir dir;
        Library library(dir.path());
        QVERIFY(library.saved());
        QSignalSpy changed(&library, &Library::changed);
        library.update([](Draft &draft) { draft.title = QString(draft.title); });
        QVERIFY(!library.saved());
        QCOMPARE(changed.count(), 1);
    }

    // Saves asked for while one is written wait in one place: the disk is never more than one
    // save behind, and the one that waits carries the newest state.
    void savesAskedForDuringAWriteMergeIntoOne()
    {
        QTemporaryDir dir;
        Library library(dir.path());
        for (int i = 0; i < 4; ++i)
            library.add(bigDraft(QStringLiteral("Bulk"), 40));
        QTRY_VERIFY_WITH_TIMEOUT(library.saved(), 10000);
        QSignalSpy writes(&library, &Library::archiveWritten);
        for (int i = 1; i <= 10; ++i) {
            retitle(library, QStringLiteral("Take %1").arg(i));
            library.save();
        }
        QTRY_VERIFY_WITH_TIMEOUT(library.saved(), 10000);
        QTest::qWait(100);
        QVERIFY2(writes.count() <= 2, qPrintable(QString::number(writes.count())));
        QCOMPARE(readArchive(library.archivePath()).drafts.last().title, QStringLiteral("Take 10"));
    }

    // Quitting drops the saves that wait and stops a write of an older state: the newest state is
    // written once, and no earlier save finishes after it.
    void quitWritesOnlyTheNewestState()
    {
        QTemporaryDir dir;
        Library library(dir.path());
        for (int i = 0; i < 4; ++i)
            library.add(bigDraft(QStringLiteral("Bulk"), 40));
        QTRY_VERIFY_WITH_TIMEOUT(library.saved(), 10000);
        QSignalSpy writes(&library, &Library::archiveWritten);
        for (int i = 1; i <= 5; ++i) {
            retitle(library, QStringLiteral("Take %1").arg(i));
            library.save();
        }
        retitle(library, QStringLiteral("Typed just before quitting"));
        QCOMPARE(library.flush(), std::nullopt);
        QVERIFY(library.saved());
        QCOMPARE(readArchive(library.archivePath()).drafts.last().title, QStringLiteral("Typed just before quitting"));
        QTest::qWait(200);
        // At most the write that had already finished when quitting began.
        QVERIFY2(writes.count() <= 1, qPrintable(QString::number(writes.count())));
        QCOMPARE(readArchive(library.archivePath()).drafts.last().title, QStringLiteral("Typed just before quitting"));
        QVERIFY(library.saved());
    }

    // The final save of a quit that keeps the window alive: the store answers later, once the
    // newest state is on the disk, a change made meanwhile included; with nothing to write, at once.
    void theFinalSaveWithoutBlockingAnswersOnceTheNewestStateIsWritten()
    {
        QTemporaryDir dir;
        Library library(dir.path());
        for (int i = 0; i < 4; ++i)
            library.add(bigDraft(QStringLiteral("Bulk"), 40));
        QTRY_VERIFY_WITH_TIMEOUT(library.saved(), 10000);
        for (int i = 1; i <= 3; ++i) {
            retitle(library, QStringLiteral("Take %1").arg(i));
            library.save();
        }
        retitle(library, QStringLiteral("Typed just before quitting"));
        std::optional<std::optional<QString>> answer;
        library.flushThen([&](const std::optional<QString> &failure) { answer = failure; });
        QVERIFY(!answer);
        retitle(library, QStringLiteral("Typed while the last save was written"));
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 10000);
        QCOMPARE(*answer, std::nullopt);
        QVERIFY(library.saved());
        QCOMPARE(readArchive(library.archivePath()).drafts.last().title,
                 QStringLiteral("Typed while the last save was written"));

        answer.reset();
        library.flushThen([&](const std::optional<QString> &failure) { answer = failure; });
        QVERIFY(answer.has_value());
        QCOMPARE(*answer, std::nullopt);
    }

    // Two stores on one library, as two copies of the application beside each other would be: a
    // save never replaces an archive that the other wrote since this one read it. Its own state goes
    // to a copy beside the archive, and every later save of it there; the message names that copy.
    void aSaveNeverReplacesAnArchiveAnotherWrote_data()
    {
        QTest::addColumn<bool>("archiveAtStart");
        QTest::newRow("both read the archive") << true;
        QTest::newRow("neither found one") << false;
    }
    void aSaveNeverReplacesAnArchiveAnotherWrote()
    {
        QFETCH(bool, archiveAtStart);
        QTemporaryDir dir;
        Draft shared = Draft::sample();
        shared.title = QStringLiteral("Shared");
        if (archiveAtStart)
            writeFile(archiveIn(dir.path()), Json::encode(Library::Archive{{shared}, shared.id}));
        Library a(dir.path());
        Library b(dir.path());
        const auto type = [](Library &library, const QString &words) {
            library.update([&](Draft &draft) { draft.source += words; });
            QTRY_VERIFY_WITH_TIMEOUT(library.saved(), 5000);
        };
        type(a, QStringLiteral(" alpha1"));
        type(a, QStringLiteral(" alpha2"));
        QVERIFY(!b.error());
        type(b, QStringLiteral(" beta"));

        const QString copy = QDir(dir.path()).filePath(QStringLiteral("Library (conflicting copy).json"));
        const QString ours = readArchive(archiveIn(dir.path())).drafts.first().source;
        QVERIFY(ours.endsWith(QStringLiteral(" alpha1 alpha2")));
        QVERIFY(readArchive(copy).drafts.first().source.endsWith(QStringLiteral(" beta")));
        QVERIFY(!readArchive(copy).drafts.first().source.contains(QStringLiteral("alpha")));
        QTRY_VERIFY(b.error().has_value());
        QVERIFY2(b.error()->contains(QDir::toNativeSeparators(copy)), qPrintable(*b.error()));
        QVERIFY(!a.error());

        // Each goes on where it writes now; the final saves too.
        type(b, QStringLiteral(" beta2"));
        type(a, QStringLiteral(" alpha3"));
        b.update([](Draft &draft) { draft.source += QStringLiteral(" beta3"); });
        QCOMPARE(b.flush(), std::nullopt);
        a.update([](Draft &draft) { draft.source += QStringLiteral(" alpha4"); });
        QCOMPARE(a.flush(), std::nullopt);
        QVERIFY(readArchive(archiveIn(dir.path())).drafts.first().source.endsWith(QStringLiteral(" alpha3 alpha4")));
        QVERIFY(readArchive(copy).drafts.first().source.endsWith(QStringLiteral(" beta beta2 beta3")));
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.json")}, QDir::Files),
                 (QStringList{QStringLiteral("Library (conflicting copy).json"), QStringLiteral("Library.json")}));
    }

    // Changed by hand, or removed, between two saves of this store: a file another wrote is never
    // saved over, while a removed one is written again, as nothing of anyone's is lost by that.
    void anArchiveChangedOrRemovedBetweenSaves()
    {
        QTemporaryDir dir;
        Library library(dir.path());
        retitle(library, QStringLiteral("First"));
        QTRY_VERIFY_WITH_TIMEOUT(library.saved(), 5000);
        QVERIFY(QFile::remove(library.archivePath()));
        retitle(library, QStringLiteral("Second"));
        QTRY_VERIFY_WITH_TIMEOUT(library.saved(), 5000);
        QCOMPARE(readArchive(library.archivePath()).drafts.first().title, QStringLiteral("Second"));
        QVERIFY(!library.error());

        QByteArray edited = readFile(library.archivePath());
        edited.replace("\"Second\"", "\"Edited by hand\"");
        writeFile(library.archivePath(), edited);
        retitle(library, QStringLiteral("Third"));
        QTRY_VERIFY_WITH_TIMEOUT(library.saved(), 5000);
        QCOMPARE(readArchive(library.archivePath()).drafts.first().title, QStringLiteral("Edited by hand"));
        const QString copy = QDir(dir.path()).filePath(QStringLiteral("Library (conflicting copy).json"));
        QCOMPARE(readArchive(copy).drafts.first().title, QStringLiteral("Third"));
        QVERIFY(library.error());
    }

    void onlyTheNewestSaveSetsTheSavedFlag()
    {
        QTemporaryDir dir;
        Library library(dir.path());
        QSignalSpy writes(&library, &Library::archiveWritten);
        library.save();
        retitle(library, QStringLiteral("Typed while saving"));
        QTRY_COMPARE(writes.count(), 1);
        // The first write finished after a newer change: it does not count as saved.
        QVERIFY(!library.saved());
        QTRY_COMPARE_WITH_TIMEOUT(writes.count(), 2, 3000);
        QVERIFY(library.saved());
        QCOMPARE(readArchive(library.archivePath()).drafts.first().title, QStringLiteral("Typed while saving"));
    }

    void aFailingWriteSetsTheErrorAndLosesNothing()
    {
        QTemporaryDir dir;
        // A file where the folder should be: the folder cannot be created, not even by root.
        const QString blocker = dir.filePath(QStringLiteral("blocker"));
        writeFile(blocker, "not a folder");
        const QString folder = blocker + QStringLiteral("/Inkwarden");
        Library library(folder);
        QSignalSpy writes(&library, &Library::archiveWritten);
        retitle(library, QStringLiteral("Kept in memory"));
        QTRY_COMPARE_WITH_TIMEOUT(writes.count(), 1, 3000);
        QCOMPARE(writes.first().first().toBool(), false);
        QVERIFY(library.error().has_value());
        QVERIFY2(library.error()->contains(QLatin1String("could not be created")), qPrintable(*library.error()));
        QVERIFY(!library.saved());
        QCOMPARE(library.draft().title, QStringLiteral("Kept in memory"));

        // Once the folder can be made, the next change saves everything; the message stays until dismissed.
        QVERIFY(QFile::remove(blocker));
        retitle(library, QStringLiteral("Saved at last"));
        QTRY_COMPARE_WITH_TIMEOUT(writes.count(), 2, 3000);
        QVERIFY(library.saved());
        QVERIFY(library.error().has_value());
        QCOMPARE(readArchive(archiveIn(folder)).drafts.first().title, QStringLiteral("Saved at last"));
    }

    void theFinalSaveLogsAFailure()
    {
        QTemporaryDir dir;
        const QString blocker = dir.filePath(QStringLiteral("blocker"));
        writeFile(blocker, "not a folder");
        Library library(blocker + QStringLiteral("/Inkwarden"));
        retitle(library, QStringLiteral("Unsaved"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^Inkwarden could not finish autosaving: The folder .* could not be created\\.$")));
        library.flush();
        QVERIFY(!library.saved());
    }

    void unreadableArchive_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("invalid JSON") << QByteArray("{\"drafts\": [");
        QTest::newRow("empty project list") << QByteArray("{\"drafts\":[],\"selected\":\"") + Json::uuidText(QUuid::createUuid()).toUtf8() + "\"}";
        QTest::newRow("missing selected key") << QByteArray("{\"drafts\":") + Json::encode(QList<Draft>{Draft::sample()}) + "}";
        QTest::newRow("a project lacks a required key") << archiveJson({Draft::sample()}, Json::uuidText(Draft::sample().id))
                                                               .replace("\"goal\":", "\"goalx\":");
        QTest::newRow("not text at all") << QByteArray("\xFF\xFE\x00\x01garbage", 11);
        QTest::newRow("empty file") << QByteArray();
    }

    void unreadableArchive()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = archiveIn(dir.path());
        writeFile(path, bytes);
        // An earlier run's preserved copy is never replaced.
        const QString earlier = dir.filePath(QStringLiteral("Library (unreadable).json"));
        writeFile(earlier, "an earlier copy");

        Library library(dir.path());
        const QString preserved = dir.filePath(QStringLiteral("Library (unreadable 2).json"));
        QCOMPARE(library.error(),
                 QStringLiteral("The library could not be opened. Its file has been preserved at ") + preserved + ".");
        QCOMPARE(readFile(preserved), bytes);
        QCOMPARE(readFile(earlier), QByteArray("an earlier copy"));
        QCOMPARE(library.drafts().size(), 1);
        QCOMPARE(library.draft().id, Draft::sample().id);
        QVERIFY(!library.saved());

        // This run's work is saved as usual; the unreadable bytes stay where the message says.
        retitle(library, QStringLiteral("New work"));
        QTRY_VERIFY_WITH_TIMEOUT(library.saved(), 3000);
        QCOMPARE(readArchive(path).drafts.first().title, QStringLiteral("New work"));
        QCOMPARE(readFile(preserved), bytes);
        Library next(dir.path());
        QCOMPARE(next.error(), std::nullopt);
        QCOMPARE(next.draft().title, QStringLiteral("New work"));
    }

    // A save killed between writing its temporary file and renaming it leaves a whole copy of the
    // library beside it. Once the archive reads, such copies go: only the store's own, only in its
    // folder, and none another running copy of the application may be writing.
    void staleTemporaryFilesOfTheArchiveGoOnceItReads()
    {
        QTemporaryDir dir;
        const QString path = archiveIn(dir.path());
        writeFile(path, archiveJson({Draft::sample()}, Json::uuidText(Draft::sample().id)));
        const QDateTime old = QDateTime::currentDateTime().addSecs(-120);
        const auto plant = [&](const QString &name, const QDateTime &modified) {
            const QString file = dir.filePath(name);
            QDir().mkpath(QFileInfo(file).absolutePath());
            writeFile(file, "a copy of the library");
            QFile handle(file);
            QVERIFY(handle.open(QIODevice::ReadWrite));
            QVERIFY(handle.setFileTime(modified, QFileDevice::FileModificationTime));
        };
        plant(QStringLiteral("Library.json.AbC123"), old);
        plant(QStringLiteral("Library.json.zz9ZZ9"), old);
        plant(QStringLiteral("Library.json.Fresh1"), QDateTime::currentDateTime());  // being written now
        plant(QStringLiteral("Library.json.bak"), old);
        plant(QStringLiteral("Library.json.AbC1234"), old);
        plant(QStringLiteral("Notes.json.AbC123"), old);
        plant(QStringLiteral("Library (unreadable).json"), old);
        plant(QStringLiteral("inner/Library.json.AbC123"), old);
        const QString elsewhere = dir.filePath(QStringLiteral("inner/kept"));
        writeFile(elsewhere, "not the store's");
        QVERIFY(QFile::link(elsewhere, dir.filePath(QStringLiteral("Library.json.Link01"))));

        // The name Qt gives the file a save renames into place (QSaveFile links its data under the
        // archive's name and six letters, then renames) is one that is swept.
        QTemporaryFile namedAsASave(path);
        QVERIFY(namedAsASave.open());
        namedAsASave.setAutoRemove(false);
        const QString qtName = QFileInfo(namedAsASave.fileName()).fileName();
        QVERIFY2(qtName.startsWith(QLatin1String("Library.json.")), qPrintable(qtName));
        namedAsASave.close();
        plant(qtName, old);

        Library library(dir.path());
        QCOMPARE(library.error(), std::nullopt);
        QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
        left.sort();
        QCOMPARE(left, (QStringList{QStringLiteral("Library (unreadable).json"), QStringLiteral("Library.json"),
                                    QStringLiteral("Library.json.AbC1234"), QStringLiteral("Library.json.Fresh1"),
                                    QStringLiteral("Library.json.Link01"), QStringLiteral("Library.json.bak"),
                                    QStringLiteral("Notes.json.AbC123"), QStringLiteral("inner")}));
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("inner/Library.json.AbC123"))));
        QCOMPARE(readFile(elsewhere), QByteArray("not the store's"));
        QVERIFY(!QFileInfo::exists(dir.filePath(qtName)));
    }

    // When the archive itself does not read, a temporary copy beside it may hold the newest work:
    // it stays.
    void temporaryFilesStayWhenTheArchiveDoesNotRead()
    {
        QTemporaryDir dir;
        writeFile(archiveIn(dir.path()), "{\"drafts\": [");
        const QString copy = dir.filePath(QStringLiteral("Library.json.AbC123"));
        writeFile(copy, "a copy of the library");
        QFile handle(copy);
        QVERIFY(handle.open(QIODevice::ReadWrite));
        QVERIFY(handle.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
        handle.close();
        Library library(dir.path());
        QVERIFY(library.error());
        QVERIFY(QFileInfo::exists(copy));
    }

    void anArchiveThatCannotBeCopiedIsNeverWritten()
    {
        QTemporaryDir dir;
        // A folder in the archive's place can be neither read nor copied.
        const QString path = archiveIn(dir.path());
        QVERIFY(QDir().mkpath(path));
        writeFile(path + QStringLiteral("/inside"), "keep me");

        Library library(dir.path());
        QCOMPARE(library.error(),
                 QStringLiteral("The library could not be opened. Its file has been preserved at ") + path + ".");
        QSignalSpy writes(&library, &Library::archiveWritten);
        retitle(library, QStringLiteral("Memory only"));
        library.save();
        library.flush();
        QTest::qWait(Library::saveDelayMs + 100);
        QCOMPARE(writes.count(), 0);
        QVERIFY(!library.saved());
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(readFile(path + QStringLiteral("/inside")), QByteArray("keep me"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Library.json"});
    }

    void draftAndUpdateAddressTheSameProject()
    {
        QTemporaryDir dir;
        Draft first = bigDraft(QStringLiteral("First"), 1);
        Draft second = bigDraft(QStringLiteral("Second"), 1);
        // The stored selection names no project: the first one opens, and changes go to it.
        writeFile(archiveIn(dir.path()), archiveJson({first, second}, Json::uuidText(QUuid::createUuid())));
        Library library(dir.path());
        QCOMPARE(library.error(), std::nullopt);
        QCOMPARE(library.selected(), first.id);
        QCOMPARE(library.draft().id, first.id);
        retitle(library, QStringLiteral("First, edited"));
        QCOMPARE(library.drafts().at(0).title, QStringLiteral("First, edited"));
        QCOMPARE(library.drafts().at(1).title, QStringLiteral("Second"));
        QCOMPARE(library.draft().title, QStringLiteral("First, edited"));
    }

    void selectAndAdd()
    {
        QTemporaryDir dir;
        Library library(dir.path());
        QSignalSpy writes(&library, &Library::archiveWritten);

        library.select(QUuid::createUuid());
        library.select(library.selected());
        QTest::qWait(50);
        QCOMPARE(writes.count(), 0);

        // A project whose id is taken comes in under a new one; the existing project is untouched.
        Draft copy = Draft::sample();
        copy.title = QStringLiteral("Copy");
        library.add(copy);
        QCOMPARE(library.drafts().size(), 2);
        QVERIFY(library.selected() != Draft::sample().id);
        QCOMPARE(library.draft().title, QStringLiteral("Copy"));
        QCOMPARE(library.drafts().first().title, Draft::sample().title);
        QTRY_COMPARE(writes.count(), 1);
        QCOMPARE(readArchive(library.archivePath()).selected, library.selected());

        library.select(Draft::sample().id);
        QCOMPARE(library.draft().id, Draft::sample().id);
        QTRY_COMPARE(writes.count(), 2);
        QVERIFY(library.saved());
        QCOMPARE(readArchive(library.archivePath()).selected, Draft::sample().id);
    }

    void editScriptCountsAsAChangeAndCachesTheAnalysis()
    {
        QTemporaryDir dir;
        Library library(dir.path());
        const QString text = library.draft().source + QStringLiteral("\n\nEXT. NEW ROAD - DAY\n\nWren drives.\n");
        const qsizetype scenesBefore = library.analysis().scenes.size();
        library.editScript(text, Screenplay::lines(text));
        QCOMPARE(library.draft().source, text);
        QCOMPARE(library.analysis().source, text);
        QCOMPARE(library.analysis().scenes.size(), scenesBefore + 1);
        QCOMPARE(library.draft().planning->sceneIDs.size(), scenesBefore + 1);
        QTRY_VERIFY_WITH_TIMEOUT(library.saved(), 3000);

        // The unchanged text is still a change: a save follows.
        QSignalSpy writes(&library, &Library::archiveWritten);
        library.editScript(text, Screenplay::lines(text));
        QVERIFY(!library.saved());
        QTRY_COMPARE_WITH_TIMEOUT(writes.count(), 1, 3000);
        QVERIFY(library.saved());
    }

    // After a change made elsewhere the analysis is built from the one before, from the lines a view
    // read (only when they are of the open script), or afresh for another project: always as a
    // whole reading of the new text gives it.
    void analysisAfterAChangeElsewhereIsAWholeReading_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::newRow("read again by the store") << QStringLiteral("none");
        QTest::newRow("lines shared by a view") << QStringLiteral("shared");
        QTest::newRow("lines of another text ignored") << QStringLiteral("other");
    }
    void analysisAfterAChangeElsewhereIsAWholeReading()
    {
        QFETCH(QString, lines);
        QTemporaryDir dir;
        Library library(dir.path());
        QString text;
        for (int scene = 1; scene <= 30; ++scene)
            text += QStringLiteral("INT. ROOM %1 - DAY\n\nMARGARET\nHello there.\n\nTOM\nHi.\n\n").arg(scene);
        const auto check = [&](const QString &next) {
            library.update([&](Draft &draft) { draft.source = next; });
            if (lines == QStringLiteral("shared"))
                library.shareLines(next, Screenplay::lines(next));
            else if (lines == QStringLiteral("other"))
                library.shareLines(next + QStringLiteral("X"), Screenplay::lines(next + QStringLiteral("X")));
            const ScriptAnalysis analysis = library.analysis();
            const ScriptAnalysis fresh(next);
            QCOMPARE(analysis.source, next);
            QCOMPARE(analysis.scenes, fresh.scenes);
            QCOMPARE(analysis.words, fresh.words);
            QCOMPARE(analysis.characters, fresh.characters);
            QCOMPARE(analysis.characterStats, fresh.characterStats);
            QCOMPARE(analysis.pages, fresh.pages);
            QCOMPARE(analysis.eighths, fresh.eighths);
        };
        check(text);
        QString renamed = text;
        check(renamed.replace(QStringLiteral("MARGARET"), QStringLiteral("MAGGIE")));
        check(QString(renamed).insert(renamed.indexOf(QStringLiteral("INT. ROOM 12")), QStringLiteral("EXT. YARD - NIGHT\n\nRain.\n\n")));
        check(QStringLiteral("Only a line.\n"));
        library.add(Draft::sample());
        check(text);
    }

    void matchesFollowTheOpenScript()
    {
        QTemporaryDir dir;
        Library library(dir.path());
        library.update([](Draft &draft) { draft.source = QString::fromUtf8("INT. CAF\u00C9 - DAY\n\nWren orders a caf\u00E9.\n"); });
        QCOMPARE(library.matches(QStringLiteral("cafe")).size(), 2);
        QCOMPARE(library.matches(QString()).size(), 0);
        library.update([](Draft &draft) { draft.source = QStringLiteral("No coffee here.\n"); });
        QCOMPARE(library.matches(QStringLiteral("cafe")).size(), 0);
    }

    void importOfEachKind_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("scriptPart");

        const QByteArray fdx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FinalDraft DocumentType=\"Script\" "
                               "Version=\"1\"><Content><Paragraph Type=\"Scene Heading\"><Text>INT. MOTEL - NIGHT</Text>"
                               "</Paragraph><Paragraph Type=\"Action\"><Text>Wren sleeps.</Text></Paragraph></Content>"
                               "</FinalDraft>";
        QTest::newRow("fdx") << "Night Drive.fdx" << fdx << "Night Drive" << "INT. MOTEL - NIGHT";
        QTest::newRow("FDX in capitals") << "Loud.FDX" << fdx << "Loud" << "INT. MOTEL - NIGHT";
        QTest::newRow("fountain with header") << "ignored.fountain"
                                              << QByteArray("Title: Salt Flats\nAuthor: Wren\n\nEXT. SALT FLATS - DAY\n")
                                              << "Salt Flats" << "EXT. SALT FLATS - DAY";
        QTest::newRow("txt in UTF-8") << QString::fromUtf8("Caf\u00E9.txt") << QString::fromUtf8("INT. CAF\u00C9 - DAY\r\n").toUtf8()
                                      << QString::fromUtf8("Caf\u00E9") << QString::fromUtf8("INT. CAF\u00C9 - DAY\n");
        const QString utf16Text = QString::fromUtf8("INT. CAF\u00C9 - DAY\n");
        QByteArray little("\xFF\xFE");
        QByteArray big("\xFE\xFF");
        for (QChar c : utf16Text) {
            little += char(c.unicode() & 0xFF);
            little += char(c.unicode() >> 8);
            big += char(c.unicode() >> 8);
            big += char(c.unicode() & 0xFF);
        }
        QTest::newRow("txt in UTF-16 LE with BOM") << "Little.txt" << little << "Little" << utf16Text;
        QTest::newRow("txt in UTF-16 BE with BOM") << "Big.txt" << big << "Big" << utf16Text;
        Draft project = bigDraft(QStringLiteral("Kept Title"), 1);
        QTest::newRow("inkwarden project") << "file name.inkwarden" << Json::encode(project) << "Kept Title"
                                           << "INT. ROOM 1 - DAY";
        QByteArray withExtraKey = Json::encode(project);
        withExtraKey.insert(1, "\"futureKey\":[1,2],");
        QTest::newRow("project with an unknown key") << "extra.inkwarden" << withExtraKey << "Kept Title"
                                                     << "INT. ROOM 1 - DAY";
    }

    void importOfEachKind()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        QFETCH(QString, scriptPart);
        QTemporaryDir dir;
        QTemporaryDir files;
        const QString path = files.filePath(fileName);
        writeFile(path, bytes);
        Library library(dir.path());
        auto chooser = std::make_shared<FakeChooser>();
        chooser->answer = path;
        library.setFileChooser(chooser);

        QVERIFY(library.importDraft());
        QCOMPARE(chooser->lastTitle, QStringLiteral("Import Screenplay"));
        QCOMPARE(chooser->lastExtensions, (QStringList{"fdx", "fountain", "txt", "inkwarden"}));
        QCOMPARE(library.error(), std::nullopt);
        QCOMPARE(library.drafts().size(), 2);
        const Draft imported = library.draft();
        QCOMPARE(imported.id, library.drafts().last().id);
        QVERIFY(imported.id != Draft::sample().id);
        QCOMPARE(imported.title, title);
        QVERIFY2(imported.source.contains(scriptPart), qPrintable(imported.source));
        QVERIFY(imported.planning.has_value());
        QCOMPARE(imported.importedFDX.has_value(), fileName.endsWith(QLatin1String("fdx"), Qt::CaseInsensitive));

        // A second import of the same file is a second project with its own id.
        QVERIFY(library.importDraft());
        QCOMPARE(library.drafts().size(), 3);
        QVERIFY(library.draft().id != imported.id);
        QTRY_VERIFY_WITH_TIMEOUT(library.saved(), 3000);
        QCOMPARE(readArchive(library.archivePath()).drafts.size(), 3);
    }

    void importFailures_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("Latin-1 text without a byte-order mark")
            << "latin.txt" << QByteArray("INT. CAF\xC9 - DAY\n") << "neither UTF-8 nor UTF-16";
        QTest::newRow("lone high byte in a fountain file") << "bad.fountain" << QByteArray("EXT. ROAD\n\x80\n") << "neither UTF-8";
        QTest::newRow("project lacking a required key")
            << "broken.inkwarden" << Json::encode(bigDraft(QStringLiteral("X"), 1)).replace("\"title\":", "\"titlex\":")
            << "title";
        QTest::newRow("project that is not JSON") << "broken.inkwarden" << QByteArray("{not json") << "broken.inkwarden";
        QTest::newRow("malformed FDX") << "broken.fdx" << QByteArray("<FinalDraft><Content>") << "broken.fdx";
        QTest::newRow("XML that is not FDX") << "other.fdx" << QByteArray("<?xml version=\"1.0\"?><html/>") << "other.fdx";
    }

    void importFailures()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QTemporaryDir files;
        const QString path = files.filePath(fileName);
        writeFile(path, bytes);
        Library library(dir.path());
        auto chooser = std::make_shared<FakeChooser>();
        chooser->answer = path;
        library.setFileChooser(chooser);
        QSignalSpy writes(&library, &Library::archiveWritten);

        QVERIFY(!library.importDraft());
        QVERIFY(library.error().has_value());
        QVERIFY2(library.error()->contains(message), qPrintable(*library.error()));
        QCOMPARE(library.drafts().size(), 1);
        QCOMPARE(library.selected(), Draft::sample().id);
        QTest::qWait(50);
        QCOMPARE(writes.count(), 0);
    }

    void importCancelledOrMissing()
    {
        QTemporaryDir dir;
        Library library(dir.path());
        QVERIFY(!library.importDraft());  // no chooser at all
        auto chooser = std::make_shared<FakeChooser>();
        library.setFileChooser(chooser);
        QVERIFY(!library.importDraft());
        QCOMPARE(chooser->asked, 1);
        QCOMPARE(library.error(), std::nullopt);

        chooser->answer = dir.filePath(QStringLiteral("gone.fdx"));
        QVERIFY(!library.importDraft());
        QVERIFY(library.error().has_value());
        QVERIFY2(library.error()->contains(QLatin1String("gone.fdx")), qPrintable(*library.error()));
        QCOMPARE(library.drafts().size(), 1);
    }

    void exitFlushesAPendingSave_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("written");
        QTest::newRow("edit just before quitting") << "edit" << true;
        QTest::newRow("nothing unsaved") << "idle" << false;
        QTest::newRow("archive folder removed while nothing was edited") << "removed" << true;
    }

    void exitFlushesAPendingSave()
    {
        QFETCH(QString, mode);
        QFETCH(bool, written);
        QTemporaryDir dir;
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--quit-child"), dir.path(), mode});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QFile::exists(archiveIn(dir.path())), written);
        if (written)
            QCOMPARE(readArchive(archiveIn(dir.path())).drafts.first().title, QStringLiteral("Edited just before quitting"));
    }

    // A process killed at any moment of a save leaves the old archive or the new one, whole.
    void killedMidSaveLeavesACompleteArchive()
    {
        QTemporaryDir dir;
        const QString path = archiveIn(dir.path());
        int killedAfterWrites = 0;
        for (int round = 0; round < 40; ++round) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-child"), dir.path()});
            QVERIFY(child.waitForStarted());
            // Odd rounds let the child reach its stream of generations first, however slow the
            // machine; even rounds may also cut into loading and the first saves.
            QByteArray output;
            if (round % 2 == 1) {
                while (!output.contains("written ") && child.waitForReadyRead(20000))
                    output += child.readAllStandardOutput();
                QVERIFY2(output.contains("written "), "the child never finished a write");
            }
            QThread::msleep(QRandomGenerator::global()->bounded(round % 2 == 1 ? 200 : 400));
            child.kill();
            QVERIFY(child.waitForFinished(10000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            output += child.readAllStandardOutput();

            // The last generation the child saw written must be on disk, or a newer one.
            qint64 lastWritten = -1;
            for (const QByteArray &line : output.split('\n')) {
                if (line.startsWith("written "))
                    lastWritten = line.mid(8).toLongLong();
            }
            if (!QFile::exists(path)) {
                QCOMPARE(lastWritten, -1);
                continue;
            }
            Library::Archive archive;
            try {
                archive = readArchive(path);
            } catch (const Json::Error &error) {
                QFAIL(qPrintable(QStringLiteral("round %1: archive unreadable: %2").arg(round).arg(error.message())));
            }
            QVERIFY(!archive.drafts.isEmpty());
            const Draft *selected = nullptr;
            for (const Draft &draft : archive.drafts) {
                if (draft.id == archive.selected)
                    selected = &draft;
            }
            QVERIFY(selected);
            const qint64 onDisk = selected->title.startsWith(QLatin1String("Generation "))
                ? selected->title.mid(11).toLongLong()
                : 0;
            QVERIFY2(onDisk >= lastWritten, qPrintable(QStringLiteral("round %1: %2 on disk, %3 written")
                                                           .arg(round).arg(onDisk).arg(lastWritten)));
            if (lastWritten > 0)
                ++killedAfterWrites;
        }
        // The save thread never rests in the child, so a kill after its first write lands inside a save.
        QVERIFY2(killedAfterWrites >= 20, qPrintable(QString::number(killedAfterWrites)));
    }

    // The same for the write itself, without the encoding around it: the file is whole every time.
    void killedMidWriteLeavesAWholeFile()
    {
        QTemporaryDir dir;
        const QString path = archiveIn(dir.path());
        for (int round = 0; round < 40; ++round) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--write-child"), path});
            QVERIFY(child.waitForStarted());
            QThread::msleep(10 + QRandomGenerator::global()->bounded(120));
            child.kill();
            QVERIFY(child.waitForFinished(10000));
            qint64 lastWritten = -1;
            for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
                if (line.startsWith("written "))
                    lastWritten = line.mid(8).toLongLong();
            }
            if (!QFile::exists(path))
                continue;
            const QByteArray bytes = readFile(path);
            const qsizetype newline = bytes.indexOf('\n');
            QVERIFY(newline > 0);
            const qint64 onDisk = bytes.left(newline).toLongLong();
            QCOMPARE(bytes, writeChildContent(onDisk));
            QVERIFY(onDisk >= lastWritten);
        }
    }

public:
    // What the write child writes for one generation: about 8 MB that end in a known way.
    static QByteArray writeChildContent(qint64 generation)
    {
        QByteArray bytes = QByteArray::number(generation) + '\n';
        bytes += QByteArray(8 * 1024 * 1024, char('a' + generation % 26));
        bytes += "\nend " + QByteArray::number(generation) + '\n';
        return bytes;
    }
};

namespace {

// The child that the exit test quits: a change, then the normal way out of the event loop.
int runQuitChild(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    Library library(QString::fromLocal8Bit(argv[2]));
    if (qstrcmp(argv[3], "edit") == 0)
        retitle(library, QStringLiteral("Edited just before quitting"));
    if (qstrcmp(argv[3], "removed") == 0) {
        retitle(library, QStringLiteral("Edited just before quitting"));
        library.save();
        while (!library.saved())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!QDir(QFileInfo(library.archivePath()).absolutePath()).removeRecursively())
            return 4;
    }
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return application.exec();
}

// The child that the crash test kills: it keeps the save thread busy with a large archive, one
// generation after another, and reports each generation that has reached the disk.
int runSaveChild(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    Library library(QString::fromLocal8Bit(argv[2]));
    if (library.error())
        return 2;
    QList<qint64> inFlight;
    qint64 generation = 0;
    if (library.draft().title.startsWith(QLatin1String("Generation ")))
        generation = library.draft().title.mid(11).toLongLong();
    const auto next = [&] {
        ++generation;
        retitle(library, QStringLiteral("Generation %1").arg(generation));
        library.save();
        inFlight.append(generation);
    };
    QObject::connect(&library, &Library::archiveWritten, [&](bool succeeded) {
        const qint64 done = inFlight.isEmpty() ? 0 : inFlight.takeFirst();
        if (!succeeded)
            QCoreApplication::exit(3);
        if (done > 0) {
            std::printf("written %lld\n", static_cast<long long>(done));
            std::fflush(stdout);
        }
        next();
    });
    while (library.drafts().size() < 16) {
        library.add(bigDraft(QStringLiteral("Bulk"), 60));
        inFlight.append(0);
    }
    next();
    return application.exec();
}

// The child that writes one whole file after another, as fast as it can.
int runWriteChild(const char *path)
{
    qint64 previous = 0;
    const QByteArray existing = readFile(QString::fromLocal8Bit(path));
    if (!existing.isEmpty())
        previous = existing.left(existing.indexOf('\n')).toLongLong();
    for (qint64 generation = previous + 1;; ++generation) {
        if (ArchiveFile::writeAtomically(QString::fromLocal8Bit(path), TestLibrary::writeChildContent(generation)))
            return 3;
        std::printf("written %lld\n", static_cast<long long>(generation));
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--write-child") == 0)
        return runWriteChild(argv[2]);
    if (argc >= 4 && qstrcmp(argv[1], "--quit-child") == 0)
        return runQuitChild(argc, argv);
    if (argc >= 3 && qstrcmp(argv[1], "--save-child") == 0)
        return runSaveChild(argc, argv);
    QCoreApplication application(argc, argv);
    TestLibrary test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_library.moc"

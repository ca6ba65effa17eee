// The save thread's writer: unchanged projects copied from the archive before, and every way that
// file can no longer be trusted or read, each ending in the bytes a whole encode gives.
#include "helpers_library.h"

#include "library/archivefile.h"
#include "library/archivewriter.h"
#include "library/library.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>

using namespace LibraryTest;
using namespace Qt::StringLiterals;

namespace {

// Three small projects, each with an id and a title of its own.
QList<Draft> projects()
{
    QList<Draft> drafts;
    for (int i = 1; i <= 3; ++i) {
        Draft draft = Draft::sample();
        draft.id = QUuid::createUuid();
        draft.title = u"Project %1"_s.arg(i);
        drafts.append(draft);
    }
    return drafts;
}

ArchiveWriter::Request request(qint64 number, const QList<Draft> &drafts, const QList<quint64> &revisions)
{
    return {number, drafts, revisions, drafts.first().id};
}

// The archive of these projects as one encode of the whole gives it.
QByteArray whole(const QList<Draft> &drafts)
{
    return Json::encode(Library::Archive{drafts, drafts.first().id});
}

// The projects with the last one retitled. Its revision is left as it was, so a writer that copies
// it keeps its old title, and one that encodes it writes the new one: the probe of which it did.
QList<Draft> lastRetitledUntold(QList<Draft> drafts)
{
    drafts.last().title = u"Retitled without a new revision"_s;
    return drafts;
}

} // namespace

class TestArchiveWriter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unchangedProjectsAreCopiedFromTheArchiveBefore()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Library.json"_s);
        ArchiveWriter writer(path, {});
        const QList<Draft> drafts = projects();
        QCOMPARE(writer.writeNow(request(1, drafts, {1, 2, 3})), std::nullopt);
        QCOMPARE(readFile(path), whole(drafts));

        // The second project changed and says so; the third keeps its revision and so its bytes.
        QList<Draft> next = lastRetitledUntold(drafts);
        next[1].title = u"Changed"_s;
        QCOMPARE(writer.writeNow(request(2, next, {1, 4, 3})), std::nullopt);
        QList<Draft> expected = drafts;
        expected[1].title = u"Changed"_s;
        QCOMPARE(readFile(path), whole(expected));

        // Copied from a copy, with a project added: still the same bytes.
        expected.append(projects().first());
        QCOMPARE(writer.writeNow(request(3, expected, {1, 4, 3, 5})), std::nullopt);
        QCOMPARE(readFile(path), whole(expected));
    }

    void anArchiveTouchedByOthersIsNeitherCopiedFromNorWrittenOver_data()
    {
        QTest::addColumn<QString>("touch");
        QTest::newRow("replaced by the same bytes") << u"replaced"_s;
        QTest::newRow("removed") << u"removed"_s;
        QTest::newRow("rewritten in place") << u"rewritten"_s;
        QTest::newRow("cut short") << u"truncated"_s;
    }

    void anArchiveTouchedByOthersIsNeitherCopiedFromNorWrittenOver()
    {
        QFETCH(QString, touch);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Library.json"_s);
        ArchiveWriter writer(path, {});
        const QList<Draft> drafts = projects();
        QCOMPARE(writer.writeNow(request(1, drafts, {1, 2, 3})), std::nullopt);
        const QByteArray written = readFile(path);
        // On systems whose file times step coarsely, a change right after the write could share its time.
        QTest::qWait(20);
        if (touch == u"replaced"_s) {
            writeFile(dir.filePath(u"other.json"_s), written);
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(dir.filePath(u"other.json"_s), path));
        } else if (touch == u"removed"_s) {
            QVERIFY(QFile::remove(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            if (touch == u"rewritten"_s)
                QCOMPARE(file.write(QByteArray(written.size(), ' ')), written.size());
            else
                QVERIFY(file.resize(written.size() / 2));
        }

        const QByteArray theirs = readFile(path);

        // Every project is encoded again, the untold change included. A file someone else wrote
        // is never written over: the store's state goes to a copy beside it; a removed one is
        // written again.
        const QList<Draft> next = lastRetitledUntold(drafts);
        QCOMPARE(writer.writeNow(request(2, next, {1, 2, 3})), std::nullopt);
        if (touch == u"removed"_s) {
            QCOMPARE(readFile(path), whole(next));
        } else {
            QCOMPARE(readFile(path), theirs);
            QCOMPARE(readFile(dir.filePath(u"Library (conflicting copy).json"_s)), whole(next));
        }
    }

    void aCopyFromASourceThatCannotBeReadLeavesTheNewFileAsItWas_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("a range of a readable file") << true << qint64(3) << qint64(4) << QByteArray("kept 3456 and more");
        QTest::newRow("a file that cannot be read") << false << qint64(3) << qint64(4) << QByteArray("kept  and more");
        // Copied in part before the end was reached: the part goes again.
        QTest::newRow("a range past the file's end") << true << qint64(5) << qint64(3 << 20)
                                                     << QByteArray("kept  and more");
    }

    void aCopyFromASourceThatCannotBeReadLeavesTheNewFileAsItWas()
    {
        QFETCH(bool, readable);
        QFETCH(qint64, offset);
        QFETCH(qint64, length);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString before = dir.filePath(u"Before.json"_s);
        QByteArray content = "0123456789";
        content += QByteArray(2 << 20, 'x');
        writeFile(before, content);
        // A descriptor open for writing only: it names the very file, and every read of it fails.
        ArchiveFile::Source source = readable
            ? ArchiveFile::Source::open(before)
            : ArchiveFile::Source::adopt(::open(QFile::encodeName(before).constData(), O_WRONLY | O_CLOEXEC), before);
        QVERIFY(source.isOpen());
        QVERIFY(source.isCurrent());

        const QString target = dir.filePath(u"Library.json"_s);
        ArchiveFile::Replacement file(target, {});
        QCOMPARE(file.open(), std::nullopt);
        QCOMPARE(file.append("kept "), std::nullopt);
        const ArchiveFile::Replacement::Copy copy = file.appendCopy(source, offset, length);
        QCOMPARE(copy.failure, std::nullopt);
        QCOMPARE(copy.sourceFailed, expected == "kept  and more");
        QCOMPARE(file.append(" and more"), std::nullopt);
        QCOMPARE(file.commit(), std::nullopt);
        QCOMPARE(readFile(target), expected);
        // What was committed is held for the next write to copy from.
        const ArchiveFile::Source written = file.takeWritten();
        QVERIFY(written.isCurrent());
        QVERIFY(written.holds(0, expected));
    }

    void aSourceThatCannotBeReadIsEncodedInstead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Library.json"_s);
        const QList<Draft> drafts = projects();
        QList<ArchiveWriter::Piece> pieces;
        {
            ArchiveFile::Replacement file(path, {});
            QCOMPARE(file.open(), std::nullopt);
            QCOMPARE(ArchiveWriter::compose(file, request(1, drafts, {1, 2, 3}), {}, {}, pieces), std::nullopt);
            QCOMPARE(file.commit(), std::nullopt);
        }
        // Open for writing only: the very file, and every read of it fails.
        const ArchiveFile::Source unreadable =
            ArchiveFile::Source::adopt(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC), path);
        QVERIFY(unreadable.isCurrent());

        const QList<Draft> next = lastRetitledUntold(drafts);
        ArchiveFile::Replacement file(path, {});
        QCOMPARE(file.open(), std::nullopt);
        QList<ArchiveWriter::Piece> written;
        QCOMPARE(ArchiveWriter::compose(file, request(2, next, {1, 2, 3}), unreadable, pieces, written), std::nullopt);
        QCOMPARE(file.commit(), std::nullopt);
        QCOMPARE(readFile(path), whole(next));
        QCOMPARE(written.size(), 3);
        QCOMPARE(written.first().offset, qint64(11));
    }

    void theArchiveAsReadIsCopiedFromWhereItHoldsWhatASaveWrites_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("copied");
        QTest::newRow("as a save writes it") << u"same"_s << true;
        QTest::newRow("a project written otherwise before it") << u"first differs"_s << false;
        QTest::newRow("written with other spacing") << u"spaced"_s << false;
        QTest::newRow("no file") << u"none"_s << false;
    }

    void theArchiveAsReadIsCopiedFromWhereItHoldsWhatASaveWrites()
    {
        QFETCH(QString, file);
        QFETCH(bool, copied);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Library.json"_s);
        const QList<Draft> drafts = projects();
        if (file == u"same"_s) {
            writeFile(path, whole(drafts));
        } else if (file == u"first differs"_s) {
            // As a project prepared after reading differs from its bytes in the file.
            QList<Draft> older = drafts;
            older.first().notes = u"Before it was prepared"_s;
            writeFile(path, whole(older));
        } else if (file == u"spaced"_s) {
            writeFile(path, whole(drafts).replace("{\"drafts\":[", "{\"drafts\": ["));
        }

        ArchiveWriter writer(path, {});
        writer.prepare(request(0, drafts, {0, 0, 0}));
        // The final save of the very next request lets the look-ahead finish before it writes.
        QList<Draft> next = lastRetitledUntold(drafts);
        next[1].title = u"Changed"_s;
        QCOMPARE(writer.writeNow(request(1, next, {0, 1, 0})), std::nullopt);
        QList<Draft> expected = copied ? drafts : next;
        expected[1].title = u"Changed"_s;
        QCOMPARE(readFile(path), whole(expected));
    }
};

QTEST_GUILESS_MAIN(TestArchiveWriter)
#include "tst_archivewriter.moc"

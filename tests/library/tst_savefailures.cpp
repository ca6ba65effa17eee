#include "helpers_library.h"
#include "helpers_smalldisk.h"

#include "library/library.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

using namespace LibraryTest;

namespace {

QString archiveIn(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("Library.json"));
}

QByteArray smallArchive()
{
    return readFile(QStringLiteral(INKWARDEN_TEST_FIXTURES "/hostile/small-archive.json"));
}

} // namespace

// A save that cannot finish must leave the earlier archive as it was, keep the store unsaved and
// say why; it must never pass for a success.
class TestSaveFailures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fullDiskKeepsTheEarlierArchive()
    {
        const QByteArray earlier = smallArchive();
        QVERIFY(!earlier.isEmpty());
        QVERIFY(earlier.size() <= 16 * 1024); // small enough to sit in a write buffer whole
        SmallDisk disk(64);
        if (!disk.mounted())
            QSKIP("No small file system can be mounted here (needs root).");
        writeFile(archiveIn(disk.path()), earlier);
        disk.fill();

        Library library(disk.path());
        QVERIFY(!library.error());
        QSignalSpy writes(&library, &Library::archiveWritten);
        library.update([](Draft &draft) { draft.title = QStringLiteral("Rewritten on a full disk"); });
        QTRY_COMPARE_WITH_TIMEOUT(writes.count(), 1, 5000);
        QCOMPARE(writes.first().first().toBool(), false);
        QVERIFY(!library.saved());
        QVERIFY(library.error().has_value());
        QVERIFY2(library.error()->contains(QLatin1String("No space left on device")), qPrintable(*library.error()));
        QCOMPARE(readFile(archiveIn(disk.path())), earlier);
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files, QDir::Name), QStringList({QStringLiteral("Library.json"),
                                                                         QStringLiteral("filler")}));

        // The final save fails the same way and says so to its caller.
        const std::optional<QString> final = library.flush();
        QVERIFY(final.has_value());
        QVERIFY2(final->contains(QLatin1String("No space left on device")), qPrintable(*final));
        QVERIFY(!library.saved());
        QCOMPARE(readFile(archiveIn(disk.path())), earlier);

        // With room again, the next save writes everything.
        disk.release();
        QVERIFY(!library.flush());
        QVERIFY(library.saved());
        QCOMPARE(readArchive(archiveIn(disk.path())).drafts.first().title, QStringLiteral("Rewritten on a full disk"));
    }

    void finalSaveReportsItsFailure()
    {
        QTemporaryDir dir;
        const QString blocker = dir.filePath(QStringLiteral("blocker"));
        writeFile(blocker, "not a folder");
        Library library(blocker + QStringLiteral("/Inkwarden"));
        QVERIFY(!library.flush()); // nothing unsaved: nothing to fail
        library.update([](Draft &draft) { draft.title = QStringLiteral("Unsaved"); });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Inkwarden could not finish autosaving: ")));
        const std::optional<QString> failure = library.flush();
        QVERIFY(failure.has_value());
        QVERIFY2(failure->contains(QLatin1String("could not be created")), qPrintable(*failure));
        QCOMPARE(library.error(), failure);
        QVERIFY(!library.saved());
    }
};

QTEST_GUILESS_MAIN(TestSaveFailures)
#include "tst_savefailures.moc"

/*
 * Runs exports against a small mounted disk that is filled on purpose, and checks what is left on
 * it afterwards. Each test mounts its own SmallDisk, skips itself when mounting is not possible,
 * sets up the state to protect, fills the disk and then exports. The package test calls DayPrep
 * directly and compares full snapshots of the folder, while the other two go through Library with
 * a chooser that answers from preset fields. The fill has to come after the setup, which needs
 * room of its own.
 */
#include "exchange/dayprep.h"
#include "helpers_project.h"
#include "library/helpers_smalldisk.h"
#include "library/library.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Stands in for the user's answers to the panels. An unset folder reads as a cancelled panel, but
// file is a plain string, so the save panel gets an answer even when nothing was assigned.
class FolderChooser : public SaveChooser {
public:
    QString file;
    std::optional<QString> folder;
    std::optional<QString> chooseSaveFile(const SavePanel &) override { return file; }
    std::optional<QString> chooseFolder(const FolderPanel &) override { return folder; }
    void reveal(const QString &) override {}
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that can't be opened gives the same empty result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file under the folder with its bytes.
QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative to the folder, so two snapshots are equal when the same names hold the
        // same bytes.
        files.insert(QDir(folder).relativeFilePath(path), readAll(path));
    }
    return files;
}

} // namespace

// Exports onto a disk that fills up: the earlier file or package stays whole, and the message
// says why.
class TestFullDiskExports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        // Set before any test exports, so data paths looked up from this variable land in the
        // temporary folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
    }

    void dayPrepKeepsTheEarlierPackage()
    {
        // 128 times the 64 the other tests ask for, since a whole package must fit here before the
        // disk is filled.
        SmallDisk disk(8 * 1024);
        if (!disk.mounted())
            QSKIP("No small file system can be mounted here (needs root).");
        const ProductionFixture f = productionFixture();
        const PackageFolder::Result first = DayPrep::writePackage(f.draft, f.day, disk.path());
        QVERIFY2(!first.error, qPrintable(first.error.value_or(QString())));
        const QMap<QString, QByteArray> earlier = contents(*first.path);
        QVERIFY(earlier.size() >= 8);

        disk.fill();
        ShootDay changed = f.day;
        // The second package is asked for with different notes, so it is not simply a repeat of
        // the first.
        changed.notes = QStringLiteral("Rain cover in the barn.");
        const PackageFolder::Result second = DayPrep::writePackage(f.draft, changed, disk.path());
        QVERIFY(!second.path);
        QVERIFY(second.error);
        QVERIFY2(second.error->contains(QLatin1String("No space left on device")), qPrintable(*second.error));
        QCOMPARE(contents(*first.path), earlier);
        // Nothing half-built is left beside it.
        QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
                 (QStringList{QStringLiteral("Wren - Day 1 - Day Prep"), QStringLiteral("filler")}));
    }

    void exportKeepsTheEarlierFile()
    {
        SmallDisk disk(64);
        if (!disk.mounted())
            QSKIP("No small file system can be mounted here (needs root).");
        QTemporaryDir home;
        Library library(home.path());
        library.add(productionFixture().draft);
        auto chooser = std::make_shared<FolderChooser>();
        chooser->file = disk.filePath(QStringLiteral("Wren.fountain"));
        library.setSaveChooser(chooser);
        const QByteArray earlier = "Title: Wren\n\nINT. KITCHEN - DAY\n";
        {
            // The inner scope closes the file, which flushes its buffer to the disk while there is
            // still room.
            QFile file(chooser->file);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(earlier), earlier.size());
        }
        disk.fill();
        library.exportAs(ExportFormat::fountain);
        QVERIFY(exportFinished(library));
        QVERIFY(library.error());
        QVERIFY2(library.error()->contains(QLatin1String("No space left on device")), qPrintable(*library.error()));
        QCOMPARE(readAll(chooser->file), earlier);
    }

    // Cast sides that cannot be written take away the folder the export made for them.
    void batchCastSidesLeaveNothingBehind()
    {
        SmallDisk disk(64);
        if (!disk.mounted())
            QSKIP("No small file system can be mounted here (needs root).");
        QTemporaryDir home;
        Library library(home.path());
        const ProductionFixture f = productionFixture();
        library.add(f.draft);
        auto chooser = std::make_shared<FolderChooser>();
        chooser->folder = disk.path();
        library.setSaveChooser(chooser);
        disk.fill();
        library.exportBatchCastSides(f.day);
        QVERIFY(exportFinished(library));
        QVERIFY(library.error());
        QVERIFY2(library.error()->contains(QLatin1String("No space left on device")), qPrintable(*library.error()));
        // The filler as sole entry, hidden ones counted, shows that no output folder or partial
        // file stayed behind.
        QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("filler")});
    }

private:
    QTemporaryDir m_data;
};

QTEST_MAIN(TestFullDiskExports)
#include "tst_fulldiskexports.moc"

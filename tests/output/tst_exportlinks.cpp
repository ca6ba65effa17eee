// Exports never write through a link that someone put where they write: a link at an export's
// name is replaced by the exported file, and whatever it led to stays as it was.
#include "helpers_project.h"
#include "library/library.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Answers the panels at once, without a window. The test keeps a pointer to the chooser it hands
// to the library, so a path set later is what the next export is given.
class FakeSaveChooser : public SaveChooser {
public:
    std::optional<QString> file;
    std::optional<QString> folder;
    std::optional<QString> chooseSaveFile(const SavePanel &) override { return file; }
    std::optional<QString> chooseFolder(const FolderPanel &) override { return folder; }
    void reveal(const QString &) override {}
};

// Opening follows links, so this shows the content but not whether the path is a link;
// regularFile() tells that.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as failure, so a test does not start from a half-written file.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file under the folder, relative to it.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    // System adds links whose target does not exist, which Files alone leaves out. Links to
    // folders are not descended into.
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// The link has to be ruled out separately, because isFile() and size() look at a link's target and
// would accept a link to a good file.
bool regularFile(const QString &path)
{
    const QFileInfo info(path);
    return !info.isSymLink() && info.isFile() && info.size() > 0;
}

using Export = std::function<void(Library &, const ProductionFixture &)>;

} // namespace

// Lets the test table store an Export in a column and fetch it again. It has to stand outside the
// namespace, where the macro can specialise Qt's template.
Q_DECLARE_METATYPE(Export)

class TestExportLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Replaced packages go to a trash of this test's own.
        QVERIFY(m_data.isValid());
        // Set before init() makes the first library, so that no export sees the user's data
        // folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
    }

    // Runs before each slot and before each row of a table, so every export starts with a new
    // library and chooser, over the same home folder.
    void init()
    {
        m_library = std::make_unique<Library>(m_home.path());
        m_chooser = std::make_shared<FakeSaveChooser>();
        m_library->setSaveChooser(m_chooser);
        m_fixture = productionFixture();
        // Gives the "Original Imported FDX" row an original to write.
        m_fixture.draft.importedFDX = FDX::Original{"<FinalDraft>kept</FinalDraft>", QString(), QString(), QString()};
        m_library->add(m_fixture.draft);
    }

    // The last row's library saves as it goes; it is gone before the next one reads the archive.
    void cleanup() { m_library.reset(); }

    // One row for each way of writing a single file. The formats come from allExportFormats(), so
    // a new one is covered without a change here.
    void aFileExportReplacesALinkAtTheChosenName_data()
    {
        QTest::addColumn<Export>("run");
        // The format is captured by value, because the function is called long after the loop
        // variable is gone.
        const auto format = [](ExportFormat f) { return Export([f](Library &l, const ProductionFixture &) { l.exportAs(f); }); };
        for (ExportFormat f : allExportFormats())
            QTest::newRow(qPrintable(rawValue(f))) << format(f);
        // The flag picks the document: false is the packet, true in the next row the sides.
        QTest::newRow("daily packet") << Export([](Library &l, const ProductionFixture &f) { l.exportShootDay(f.day, false); });
        QTest::newRow("script sides") << Export([](Library &l, const ProductionFixture &f) { l.exportShootDay(f.day, true); });
        QTest::newRow("tagged items CSV") << Export([](Library &l, const ProductionFixture &) { l.exportTaggedItems(std::nullopt, false); });
        QTest::newRow("tagged items PDF") << Export([](Library &l, const ProductionFixture &) { l.exportTaggedItems(std::nullopt, true); });
        QTest::newRow("cast sides") << Export([](Library &l, const ProductionFixture &f) { l.exportCastSides(QStringLiteral("WREN"), f.day); });
        QTest::newRow("coverage CSV") << Export([](Library &l, const ProductionFixture &f) { l.exportCoverageCSV(f.day); });
    }
    void aFileExportReplacesALinkAtTheChosenName()
    {
        QFETCH(Export, run);
        QTemporaryDir out;
        // The link's target lives in a folder of its own, so the export's folder can be checked
        // for leftovers.
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("notes.txt"));
        QVERIFY(writeAll(victim, "not yours"));
        // The name has no extension, and the listing at the end shows that none is added.
        m_chooser->file = out.filePath(QStringLiteral("export"));
        QVERIFY(QFile::link(victim, *m_chooser->file));

        run(*m_library, m_fixture);
        // Results are looked at only once the export has ended, as it may still be writing when
        // the call returns.
        QVERIFY(exportFinished(*m_library));
        QVERIFY2(!m_library->error(), qPrintable(m_library->error().value_or(QString())));
        // Writing through the link would have changed this content.
        QCOMPARE(readAll(victim), QByteArray("not yours"));
        QVERIFY(regularFile(*m_chooser->file));
        // Nothing but the export is left in the folder.
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("export")});
    }

    // A first export shows which names are used; links are then put at those names and the export
    // is repeated.
    void batchCastSidesReplaceLinksAtTheirNames()
    {
        QTemporaryDir out;
        QTemporaryDir elsewhere;
        m_chooser->folder = out.path();
        m_library->exportBatchCastSides(m_fixture.day);
        QVERIFY(exportFinished(*m_library));
        const QDir folder(out.filePath(QStringLiteral("Wren - Day 1 - Cast Sides")));
        // The third cast member, DRIVER, has no cue and so no sides.
        QCOMPARE(filesUnder(folder.path()), (QStringList{QStringLiteral("ODA.pdf"), QStringLiteral("WREN.pdf")}));

        // One link to a file elsewhere, one to a file that does not exist yet.
        const QString victim = elsewhere.filePath(QStringLiteral("contract.pdf"));
        // Writing through a link to a missing file would create that file, so this one must still
        // be missing afterwards.
        const QString ghost = elsewhere.filePath(QStringLiteral("ghost.pdf"));
        QVERIFY(writeAll(victim, "signed"));
        QVERIFY(QFile::remove(folder.filePath(QStringLiteral("WREN.pdf"))));
        QVERIFY(QFile::remove(folder.filePath(QStringLiteral("ODA.pdf"))));
        QVERIFY(QFile::link(victim, folder.filePath(QStringLiteral("WREN.pdf"))));
        QVERIFY(QFile::link(ghost, folder.filePath(QStringLiteral("ODA.pdf"))));

        m_library->setError(std::nullopt);
        m_library->exportBatchCastSides(m_fixture.day);
        QVERIFY(exportFinished(*m_library));
        QCOMPARE(readAll(victim), QByteArray("signed"));
        QVERIFY(!QFileInfo::exists(ghost));
        for (const QString &name : {QStringLiteral("WREN.pdf"), QStringLiteral("ODA.pdf")}) {
            QVERIFY2(regularFile(folder.filePath(name)), qPrintable(name));
            // The header shows that a real PDF took the link's place, not just some bytes.
            QVERIFY(readAll(folder.filePath(name)).startsWith("%PDF"));
        }
        // The same two names again: no numbered copy beside the link and no working file.
        QCOMPARE(filesUnder(folder.path()), (QStringList{QStringLiteral("ODA.pdf"), QStringLiteral("WREN.pdf")}));
    }

    // Exports the package four times: into an empty folder, over links at its files, over a link
    // to a folder at its own name, and over a link to nothing. The names of the first run are what
    // the others must give.
    void dayPrepReplacesLinksAtEveryName()
    {
        QTemporaryDir out;
        QTemporaryDir elsewhere;
        m_chooser->folder = out.path();
        m_library->exportDayPrep(m_fixture.day);
        QVERIFY(exportFinished(*m_library));
        QVERIFY(!m_library->error());
        const QString package = out.filePath(QStringLiteral("Wren - Day 1 - Day Prep"));
        const QStringList names = filesUnder(package);
        // Makes sure that the list reaches into the subfolder, so that the links below are planted
        // there too.
        QVERIFY(names.contains(QStringLiteral("03-Cast-Sides/WREN.pdf")));
        QVERIFY(names.contains(QStringLiteral("06-Department-Pulls.csv")));

        // Every file of the package becomes a link to a file of the same name elsewhere.
        for (const QString &name : names) {
            // Slashes become underscores, so "03-Cast-Sides/WREN.pdf" gets the target
            // "03-Cast-Sides_WREN.pdf" and no subfolder is needed.
            const QString victim = elsewhere.filePath(QString(name).replace(QLatin1Char('/'), QLatin1Char('_')));
            QVERIFY(writeAll(victim, "not yours"));
            // A link cannot be made at a name that is taken, so the file goes first.
            QVERIFY(QFile::remove(QDir(package).filePath(name)));
            QVERIFY(QFile::link(victim, QDir(package).filePath(name)));
        }
        m_library->exportDayPrep(m_fixture.day);
        QVERIFY(exportFinished(*m_library));
        QVERIFY2(!m_library->error(), qPrintable(m_library->error().value_or(QString())));
        QCOMPARE(filesUnder(package), names);
        for (const QString &name : names)
            QVERIFY2(regularFile(QDir(package).filePath(name)), qPrintable(name));

        // And the package's own name as a link to a folder elsewhere.
        QVERIFY(QDir(package).removeRecursively());
        QVERIFY(QFile::link(elsewhere.path(), package));
        m_library->exportDayPrep(m_fixture.day);
        QVERIFY(exportFinished(*m_library));
        QVERIFY2(!m_library->error(), qPrintable(m_library->error().value_or(QString())));
        // A real folder has to stand here now. With the link kept, the package would have been
        // written into the other folder.
        QVERIFY(!QFileInfo(package).isSymLink());
        QCOMPARE(filesUnder(package), names);

        // And as a link to nothing yet.
        QVERIFY(QDir(package).removeRecursively());
        // "later" does not exist; following the link would create it, which the count at the end
        // would show.
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("later")), package));
        m_library->exportDayPrep(m_fixture.day);
        QVERIFY(exportFinished(*m_library));
        QVERIFY2(!m_library->error(), qPrintable(m_library->error().value_or(QString())));
        QVERIFY(!QFileInfo(package).isSymLink());
        QCOMPARE(filesUnder(package), names);

        // One check after all the runs is enough, since the targets are written once and a change
        // by any run would remain.
        for (const QString &victim : QDir(elsewhere.path()).entryList(QDir::Files))
            QCOMPARE(readAll(elsewhere.filePath(victim)), QByteArray("not yours"));
        // As many entries as files in the package: nothing was added through the folder link, and
        // "later" was not created.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), names.size());
    }

private:
    QTemporaryDir m_data;
    QTemporaryDir m_home;
    // Declared after the home folder, so it is destroyed before the folder it saves into is
    // removed.
    std::unique_ptr<Library> m_library;
    std::shared_ptr<FakeSaveChooser> m_chooser;
    ProductionFixture m_fixture;
};

// The PDF exports need a GUI application object for their fonts.
QTEST_MAIN(TestExportLinks)
#include "tst_exportlinks.moc"

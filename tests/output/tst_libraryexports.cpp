/*
 * Drives the exports of Library from the outside and checks the panels it asks for, the files it
 * writes and the error text it keeps. A fresh library, output folder and fake chooser are made for
 * each test; the test presets the chooser's answer, starts an export, waits with exportFinished
 * and only then looks at results. The chooser records each panel and each revealed path, so
 * default names and titles can be checked without a window. Several tests run more than one export
 * on the same library, so the recorded lists and the error carry over from one step to the next.
 */
#include "exchange/pdfdocument.h"
#include "helpers_pdf.h"
#include "helpers_project.h"
#include "library/library.h"
#include "model/json.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Answers the store's save and folder panels in place of the user.
class FakeSaveChooser : public SaveChooser {
public:
    // Left unset, this makes the save panel return nothing, which is how a test plays a user who
    // cancels.
    std::optional<QString> file;
    std::optional<QString> folder;
    // Panels are recorded before the answer is given, so a cancelled panel is still found here.
    QList<SavePanel> savePanels;
    QList<FolderPanel> folderPanels;
    QStringList revealed;

    std::optional<QString> chooseSaveFile(const SavePanel &panel) override
    {
        savePanels.append(panel);
        return file;
    }
    std::optional<QString> chooseFolder(const FolderPanel &panel) override
    {
        folderPanels.append(panel);
        return folder;
    }
    void reveal(const QString &path) override { revealed.append(path); }
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestLibraryExports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Test mode points the standard locations at test folders instead of the user's own. It
        // does not create them, hence the mkpath that follows.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
    }

    void init()
    {
        // Assigning new folders deletes those of the previous test, whose library cleanup has
        // already released.
        m_home = std::make_unique<QTemporaryDir>();
        m_out = std::make_unique<QTemporaryDir>();
        m_library = std::make_unique<Library>(m_home->path());
        m_chooser = std::make_shared<FakeSaveChooser>();
        // The chooser is shared with the library, so answers the test sets on m_chooser later are
        // seen by the next export.
        m_library->setSaveChooser(m_chooser);
        m_fixture = productionFixture();
    }
    void cleanup()
    {
        // The library goes first, while the chooser and both folders still exist.
        m_library.reset();
        m_chooser.reset();
    }

    void offeredFormats()
    {
        m_library->add(m_fixture.draft);
        QCOMPARE(m_library->exportFormats().size(), 6);
        // The original file can be offered once the draft holds an imported one, so a plain draft
        // has six formats and this one is missing.
        QVERIFY(!m_library->exportFormats().contains(ExportFormat::originalFDX));
        // The draft is changed in place through update, and the list asked for next already
        // contains the added format.
        m_library->update([](Draft &draft) { draft.importedFDX = FDX::Original{"<FinalDraft/>", draft.source, draft.title, draft.author}; });
        QCOMPARE(m_library->exportFormats(), allExportFormats());
    }

    void screenplayPdf()
    {
        m_library->add(m_fixture.draft);
        const QString path = m_out->filePath(QStringLiteral("Wren.pdf"));
        m_chooser->file = path;
        m_library->exportAs(ExportFormat::pdf);
        QVERIFY(exportFinished(*m_library));
        QCOMPARE(m_chooser->savePanels.size(), 1);
        const SaveChooser::SavePanel &panel = m_chooser->savePanels.first();
        QCOMPARE(panel.title, QStringLiteral("Export PDF"));
        QCOMPARE(panel.defaultName, QStringLiteral("Wren.pdf"));
        QCOMPARE(panel.extension, QStringLiteral("pdf"));
        QVERIFY(!m_library->error());
        QVERIFY(readAll(path).startsWith("%PDF"));
        // Reading the title back needs the probe; without it the test rests on the file header
        // alone.
        if (PdfProbe::available())
            QCOMPARE(PdfProbe::info(readAll(path), QStringLiteral("Title")), QStringLiteral("Wren"));
    }

    void cancelledPanelWritesNothing()
    {
        m_library->add(m_fixture.draft);
        // No answer was set on the chooser, so the panel is shown and then cancelled. That must
        // count neither as an error nor as a reason to write.
        m_library->exportAs(ExportFormat::breakdownCSV);
        QVERIFY(exportFinished(*m_library));
        QCOMPARE(m_chooser->savePanels.first().defaultName, QStringLiteral("Wren - Breakdown.csv"));
        QVERIFY(!m_library->error());
        QVERIFY(QDir(m_out->path()).isEmpty());
    }

    void failedWriteBecomesTheErrorText()
    {
        m_library->add(m_fixture.draft);
        // The parent folders don't exist and the export doesn't make them, so opening the file
        // fails with the system's "No such file or directory".
        m_chooser->file = m_out->filePath(QStringLiteral("missing/folder/Wren.fountain"));
        m_library->exportAs(ExportFormat::fountain);
        QVERIFY(exportFinished(*m_library));
        // The message names the file and the system's reason.
        QCOMPARE(m_library->error(), std::optional<QString>(QStringLiteral("The file \u201cWren.fountain\u201d couldn\u2019t be saved: No such file or directory.")));
    }

    void keptFdxFile()
    {
        Draft draft = m_fixture.draft;
        // The text stored with the imported file differs from the draft's source, so the kept
        // bytes no longer match the screenplay. The default name then says "Edited".
        draft.importedFDX = FDX::Original{"<FinalDraft>kept</FinalDraft>", QStringLiteral("other text"), draft.title, draft.author};
        m_library->add(draft);
        m_chooser->file = m_out->filePath(QStringLiteral("a.fdx"));
        m_library->exportAs(ExportFormat::fdx);
        QVERIFY(exportFinished(*m_library));
        QCOMPARE(m_chooser->savePanels.last().defaultName, QStringLiteral("Wren - Edited.fdx"));
        QVERIFY(m_chooser->savePanels.last().message.startsWith(QStringLiteral("Exports the current screenplay text")));
        QVERIFY(readAll(*m_chooser->file) != "<FinalDraft>kept</FinalDraft>");

        // Both exports answer with the same path, so this one replaces a.fdx. The first result
        // therefore has to be checked before this call.
        m_library->exportAs(ExportFormat::originalFDX);
        QVERIFY(exportFinished(*m_library));
        QCOMPARE(m_chooser->savePanels.last().defaultName, QStringLiteral("Wren - Original.fdx"));
        // The original comes back byte for byte, not rebuilt from the draft.
        QCOMPARE(readAll(*m_chooser->file), QByteArray("<FinalDraft>kept</FinalDraft>"));
    }

    void projectFileCarriesItsImages()
    {
        // The store starts with the built-in sample, whose shots name shipped pictures.
        m_chooser->file = m_out->filePath(QStringLiteral("sample.inkwarden"));
        // No draft is added here, as the test needs the pictures of the project the library starts
        // with.
        m_library->exportAs(ExportFormat::inkwarden);
        QVERIFY(exportFinished(*m_library));
        QVERIFY(!m_library->error());
        const Draft exported = Json::decode<Draft>(readAll(*m_chooser->file));
        QVERIFY(exported.planning && !exported.planning->shots.isEmpty());
        bool anyImage = false;
        for (const Shot &shot : exported.planning->shots) {
            if (shot.image) {
                anyImage = true;
                // A shot that carries its image in the file must not also name a sample picture.
                QVERIFY(!shot.sampleImage);
            }
        }
        // Without this the loop would pass even if no shot had an image at all.
        QVERIFY(anyImage);
        // The store's own project still refers to its sample pictures.
        bool stillNamed = false;
        // Held in a local so that the loop walks one draft, taken after the export. If the export
        // had changed the library's project instead of a copy, the sample names would be gone from
        // it.
        const Draft kept = m_library->draft();
        for (const Shot &shot : kept.planning->shots)
            stillNamed = stillNamed || shot.sampleImage.has_value();
        QVERIFY(stillNamed);
    }

    void unsafeTitlesMakeSafeDefaultNames()
    {
        Draft draft = m_fixture.draft;
        // A title with path parts must not steer the suggested name to another folder. Here
        // "../A/B" becomes "-A-B": each slash turns into a hyphen and the leading dots are
        // dropped.
        draft.title = QStringLiteral("../A/B");
        m_library->add(draft);
        m_library->exportAs(ExportFormat::storyboardPDF);
        QVERIFY(exportFinished(*m_library));
        QCOMPARE(m_chooser->savePanels.last().defaultName, QStringLiteral("-A-B - Storyboard.pdf"));
        // With true the shoot day export gives script sides; with false, as in the next test, it
        // gives the daily packet.
        m_library->exportShootDay(m_fixture.day, true);
        QVERIFY(exportFinished(*m_library));
        QCOMPARE(m_chooser->savePanels.last().title, QStringLiteral("Export Script Sides"));
        QCOMPARE(m_chooser->savePanels.last().defaultName, QStringLiteral("-A-B - Day 1 - Script Sides.pdf"));
    }

    void shootDayTaggedItemsCoverageAndCastSides()
    {
        m_library->add(m_fixture.draft);
        // One answer serves every export in this test, so each overwrites the last and its content
        // must be read before the next starts. The name has no extension, and the format still
        // follows from the call.
        m_chooser->file = m_out->filePath(QStringLiteral("x"));
        m_library->exportShootDay(m_fixture.day, false);
        QVERIFY(exportFinished(*m_library));
        QCOMPARE(m_chooser->savePanels.last().title, QStringLiteral("Export Daily Production Packet"));
        QCOMPARE(m_chooser->savePanels.last().defaultName, QStringLiteral("Wren - Day 1 - Daily Packet.pdf"));
        QVERIFY(readAll(*m_chooser->file).startsWith("%PDF"));

        // No department means all of them, and the flag picks the format: false writes CSV, true
        // writes PDF.
        m_library->exportTaggedItems(std::nullopt, false);
        QVERIFY(exportFinished(*m_library));
        QCOMPARE(m_chooser->savePanels.last().defaultName, QStringLiteral("Wren - All Departments.csv"));
        QVERIFY(readAll(*m_chooser->file).contains("\"Knife\""));
        m_library->exportTaggedItems(BreakdownDepartment::wardrobe, true);
        QVERIFY(exportFinished(*m_library));
        QCOMPARE(m_chooser->savePanels.last().defaultName, QStringLiteral("Wren - Wardrobe & Makeup.pdf"));
        QVERIFY(readAll(*m_chooser->file).startsWith("%PDF"));

        m_library->exportCoverageCSV(m_fixture.day);
        QVERIFY(exportFinished(*m_library));
        QCOMPARE(m_chooser->savePanels.last().title, QStringLiteral("Export Coverage CSV"));
        QCOMPARE(m_chooser->savePanels.last().defaultName, QStringLiteral("Wren - Day 1 - Coverage.csv"));

        // The name is trimmed and put in capitals, so "  wren " appears as "WREN" in the file
        // name. With no day given, the day part is left out.
        m_library->exportCastSides(QStringLiteral("  wren "), std::nullopt);
        QVERIFY(exportFinished(*m_library));
        QCOMPARE(m_chooser->savePanels.last().defaultName, QStringLiteral("Wren - WREN - Cast Sides.pdf"));
        QVERIFY(readAll(*m_chooser->file).startsWith("%PDF"));
        // A name of blanks is dropped before the panel opens, so the count of panels must not move
        // and no error may appear.
        const qsizetype asked = m_chooser->savePanels.size();
        m_library->exportCastSides(QStringLiteral("   "), std::nullopt);
        QVERIFY(exportFinished(*m_library));
        QCOMPARE(m_chooser->savePanels.size(), asked);
        QVERIFY(!m_library->error());

        // Sides of a character without a line fail with the write error.
        m_library->exportCastSides(QStringLiteral("Nobody"), m_fixture.day);
        QVERIFY(exportFinished(*m_library));
        QCOMPARE(m_chooser->savePanels.last().defaultName, QStringLiteral("Wren - NOBODY - Day 1 - Cast Sides.pdf"));
        QCOMPARE(m_library->error(), std::optional<QString>(Pdf::writeFailure()));
    }

    void dayPrepPackage()
    {
        m_library->add(m_fixture.draft);
        // The package test sets a folder, not a file: the package gets its own subfolder there,
        // named from the title and day.
        m_chooser->folder = m_out->path();
        m_library->exportDayPrep(m_fixture.day);
        QVERIFY(exportFinished(*m_library));
        QVERIFY(!m_library->error());
        QCOMPARE(m_chooser->folderPanels.first().title, QStringLiteral("Choose Folder for Day Prep Package"));
        QCOMPARE(m_chooser->folderPanels.first().prompt, QStringLiteral("Export Day Prep"));
        const QString package = QDir(m_out->path()).filePath(QStringLiteral("Wren - Day 1 - Day Prep"));
        // The package folder itself is revealed, not the folder that was chosen.
        QCOMPARE(m_chooser->revealed, QStringList{package});
        QVERIFY(QFileInfo::exists(package + QStringLiteral("/00-Call-Sheet-Summary.txt")));
    }

    void batchCastSides()
    {
        m_library->add(m_fixture.draft);
        // A day without cast is refused before the user is asked for a folder, so no folder panel
        // may be recorded.
        ShootDay empty;
        m_library->exportBatchCastSides(empty);
        QVERIFY(exportFinished(*m_library));
        QCOMPARE(m_library->error(), std::optional<QString>(QStringLiteral("No cast on this shoot day to export.")));
        QVERIFY(m_chooser->folderPanels.isEmpty());
        // Clears the first error, so that the one checked at the end belongs to the second export.
        m_library->setError(std::nullopt);

        m_chooser->folder = m_out->path();
        m_library->exportBatchCastSides(m_fixture.day);
        QVERIFY(exportFinished(*m_library));
        QCOMPARE(m_chooser->folderPanels.first().title, QStringLiteral("Choose Folder for Cast Sides"));
        const QString folder = QDir(m_out->path()).filePath(QStringLiteral("Wren - Day 1 - Cast Sides"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{QStringLiteral("ODA.pdf"), QStringLiteral("WREN.pdf")}));
        // The folder is revealed even though an error is set as well: the sides that could be made
        // are kept and shown, and the name left out is reported.
        QCOMPARE(m_chooser->revealed, QStringList{folder});
        // The breakdown-only name is reported, not skipped silently.
        QVERIFY(m_library->error());
        QVERIFY(m_library->error()->contains(QStringLiteral("DRIVER")));
    }

    // A link planted under the output folder's name must not lead the sides out of the chosen folder.
    void batchCastSidesNeverFollowALink()
    {
        m_library->add(m_fixture.draft);
        QTemporaryDir elsewhere;
        // The link takes exactly the name the export will want, "Wren - Day 1 - Cast Sides", and
        // points to a folder outside the chosen one.
        QVERIFY(QFile::link(elsewhere.path(), m_out->filePath(QStringLiteral("Wren - Day 1 - Cast Sides"))));
        m_chooser->folder = m_out->path();
        m_library->exportBatchCastSides(m_fixture.day);
        QVERIFY(exportFinished(*m_library));
        QVERIFY(m_library->error());
        QVERIFY2(m_library->error()->contains(QLatin1String("in the way")), qPrintable(*m_library->error()));
        // The error alone would not prove that nothing was written through the link, so its target
        // is checked too.
        QVERIFY(QDir(elsewhere.path()).isEmpty());
        QVERIFY(m_chooser->revealed.isEmpty());
    }

    // A sides file that cannot take its place (a folder holds its name) ends the batch with a
    // message naming what was written; the folder in its way, and anything in it, stays.
    void batchCastSidesThatFailSayWhatTheyWrote()
    {
        m_library->add(m_fixture.draft);
        const QString folder = QDir(m_out->path()).filePath(QStringLiteral("Wren - Day 1 - Cast Sides"));
        // Makes the output folder and, inside it, a folder called WREN.pdf where a sides file
        // should go. The export writes into the existing output folder, so the obstacle is still
        // there when WREN's turn comes.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/WREN.pdf")));
        QFile inside(folder + QStringLiteral("/WREN.pdf/kept.txt"));
        QVERIFY(inside.open(QIODevice::WriteOnly));
        inside.write("kept");
        // Closed before the export so that "kept" is on disk and can be compared afterwards.
        inside.close();
        m_chooser->folder = m_out->path();
        m_library->exportBatchCastSides(m_fixture.day);
        QVERIFY(exportFinished(*m_library));
        QVERIFY(m_library->error());
        QVERIFY2(m_library->error()->startsWith(QStringLiteral("The file \u201cWREN.pdf\u201d couldn\u2019t be saved:")),
                 qPrintable(*m_library->error()));
        // ODA.pdf is written before WREN.pdf fails, and the message ends by listing it.
        QVERIFY2(m_library->error()->endsWith(QStringLiteral("Only these cast sides were written: ODA.pdf.")),
                 qPrintable(*m_library->error()));
        // Hidden entries are included so that a leftover temporary file would show up.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
                 (QStringList{QStringLiteral("ODA.pdf"), QStringLiteral("WREN.pdf")}));
        QVERIFY(readAll(folder + QStringLiteral("/ODA.pdf")).startsWith("%PDF"));
        QCOMPARE(readAll(folder + QStringLiteral("/WREN.pdf/kept.txt")), QByteArray("kept"));
        // One file was written, so the folder is revealed despite the error; in the link test
        // nothing was written and nothing is revealed.
        QCOMPARE(m_chooser->revealed, QStringList{folder});
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QTemporaryDir> m_out;
    // Declared after the two folders, so it is destroyed before them when the test object goes.
    std::unique_ptr<Library> m_library;
    std::shared_ptr<FakeSaveChooser> m_chooser;
    ProductionFixture m_fixture;
};

QTEST_MAIN(TestLibraryExports)
#include "tst_libraryexports.moc"

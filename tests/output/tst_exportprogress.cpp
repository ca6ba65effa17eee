// Exports started from the window's Export menu run beside the window: the same PDF as the
// writer's, a sheet with Cancel while a long one runs, and failures in the window's alert.
#include "exchange/scriptpdf.h"
#include "helpers_pdf.h"
#include "helpers_project.h"
#include "library/library.h"
#include "planning/projectplanning.h"
#include "studio/exportprogresssheet.h"
#include "studio/studio.h"
#include "studio/studiocommands.h"
#include "studio/studiotoolbar.h"

#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Answers the save and folder panels with paths set by the test.
class PathChooser : public SaveChooser {
public:
    QString file;
    QString folder;
    std::optional<QString> chooseSaveFile(const SavePanel &) override { return file; }
    std::optional<QString> chooseFolder(const FolderPanel &) override
    {
        return folder.isEmpty() ? std::nullopt : std::optional<QString>(folder);
    }
    void reveal(const QString &) override {}
};

// Twelve speakers in every one of many scenes, all scheduled on one day: every sides file and
// every document of the day runs to hundreds of pages.
const QStringList twelve{u"ABE"_s, u"BEA"_s, u"CAL"_s, u"DOT"_s, u"ELI"_s, u"FAY"_s,
                         u"GUS"_s, u"HAL"_s, u"IDA"_s, u"JON"_s, u"KAY"_s, u"LEO"_s};

Draft crowdedDay(ShootDay &day)
{
    Draft draft;
    draft.title = u"Crowd"_s;
    for (int scene = 1; scene <= 240; ++scene) {
        draft.source += u"INT. HALL %1 - NIGHT\n\nThey all talk at once.\n\n"_s.arg(scene);
        for (const QString &name : twelve)
            draft.source += name + u"\nWe stay until it stops, whatever the others say tonight.\n\n"_s;
    }
    preparePlanning(draft);
    day.name = u"Day 1"_s;
    day.sceneIDs = draft.planning->sceneIDs;
    draft.planning->shootDays = QList<ShootDay>{day};
    return draft;
}

// Every file under the folder, hidden ones included, with its bytes.
QMap<QString, QByteArray> tree(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(QDir(folder).relativeFilePath(path), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return files;
}

void plant(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

using ExportStart = std::function<void(Library &, const ShootDay &)>;

// A script of about `pages` pages: scenes of a heading, an action line and a speech.
QString longScript(int pages)
{
    QString text;
    for (int scene = 1; scene <= pages * 7; ++scene)
        text += u"INT. HALL %1 - NIGHT\n\nRain on the glass.\n\nWREN\nWe stay until it stops.\n\n"_s.arg(scene);
    return text;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything in the folder, hidden files included.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The project window over its own store, with the save panel answered by the test.
struct Window {
    QTemporaryDir folder;
    QTemporaryDir out;
    QSettings settings{folder.filePath(u"settings.ini"_s), QSettings::IniFormat};
    Library library{folder.filePath(u"Inkwarden"_s)};
    std::shared_ptr<PathChooser> chooser = std::make_shared<PathChooser>();
    bool showsLibrary = false;
    std::unique_ptr<Studio> studio;

    explicit Window(const Draft &draft)
    {
        library.add(draft);
        library.setSaveChooser(chooser);
        studio = std::make_unique<Studio>(
            library, Binding<StudioAppearance>{[] { return StudioAppearance::light; }, [](StudioAppearance) {}},
            Binding<bool>{[this] { return showsLibrary; }, [this](bool shows) { showsLibrary = shows; }}, &settings);
        studio->resize(1200, 800);
        studio->show();
    }

    // Opens the toolbar's Export menu with a click and clicks the format's item in it.
    bool exportWithTheToolbar(const QString &format)
    {
        QToolButton *button = nullptr;
        for (QToolButton *candidate : studio->toolbar()->findChildren<QToolButton *>()) {
            if (candidate->text() == u"Export"_s)
                button = candidate;
        }
        if (!button)
            return false;
        bool clicked = false;
        QMenu *menu = studio->toolbar()->exportMenu();
        QTimer::singleShot(50, menu, [menu, format, &clicked] {
            for (QAction *action : menu->actions()) {
                if (action->text() == format) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    clicked = true;
                    return;
                }
            }
            menu->close();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        return clicked;
    }
};

} // namespace

class TestExportProgress : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pdfFromTheExportMenuIsTheWritersPdf()
    {
        const ProductionFixture fixture = productionFixture();
        Window window(fixture.draft);
        const QString path = window.out.filePath(u"Wren.pdf"_s);
        window.chooser->file = path;
        QVERIFY(window.exportWithTheToolbar(u"PDF"_s));
        QVERIFY(exportFinished(window.library));
        QVERIFY(!window.library.error());
        const QByteArray exported = readAll(path);
        QVERIFY(exported.startsWith("%PDF"));
        QCOMPARE(entries(window.out.path()), QStringList{u"Wren.pdf"_s});
        if (!PdfProbe::available())
            QSKIP("poppler-utils are not installed");
        const auto written = ScriptPDF::make(window.library.draft());
        QVERIFY(written);
        QCOMPARE(PdfProbe::info(exported, u"Pages"_s), PdfProbe::info(*written, u"Pages"_s));
        QCOMPARE(PdfProbe::text(exported), PdfProbe::text(*written));
    }

    void cancelLeavesNothingAndKeepsTheEarlierFile_data()
    {
        QTest::addColumn<QByteArray>("earlier");
        QTest::newRow("no file there") << QByteArray();
        QTest::newRow("an earlier export there") << QByteArray("%PDF-1.4 the earlier export");
    }
    void cancelLeavesNothingAndKeepsTheEarlierFile()
    {
        QFETCH(QByteArray, earlier);
        Draft draft;
        draft.title = u"Long Night"_s;
        draft.source = longScript(4000);  // long enough that Cancel always comes before the last page
        Window window(draft);
        const QString path = window.out.filePath(u"Long Night.pdf"_s);
        if (!earlier.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }
        window.chooser->file = path;
        QVERIFY(window.exportWithTheToolbar(u"PDF"_s));
        // The menu's click has returned while the pages are still being painted.
        QVERIFY(window.library.exporting());

        QTRY_VERIFY(window.studio->commands()->exportSheet() && window.studio->commands()->exportSheet()->isVisible());
        ExportProgressSheet *sheet = window.studio->commands()->exportSheet();
        QCOMPARE(sheet->heading()->text(), u"Exporting \u201cLong Night.pdf\u201d\u2026"_s);
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        QVERIFY(exportFinished(window.library));
        QTRY_VERIFY(!window.studio->commands()->exportSheet());
        QVERIFY(!window.library.error());
        QVERIFY(!window.studio->commands()->errorAlert());
        if (earlier.isEmpty()) {
            QCOMPARE(entries(window.out.path()), QStringList());
        } else {
            QCOMPARE(entries(window.out.path()), QStringList{u"Long Night.pdf"_s});
            QCOMPARE(readAll(path), earlier);
        }
    }

    // Each export of a day into a folder, cancelled with the sheet's button once it has made its
    // first file: what was in the chosen folder before, an earlier export of the same names
    // included, is there byte for byte, and nothing else is.
    void aCancelledExportLeavesEveryEarlierFile_data()
    {
        QTest::addColumn<ExportStart>("start");
        QTest::addColumn<QStringList>("earlier");  // paths under the chosen folder

        QStringList sides;
        for (const QString &name : twelve)
            sides.append(u"Crowd - Day 1 - Cast Sides/"_s + name + u".pdf"_s);
        QTest::newRow("batch cast sides over an earlier batch")
            << ExportStart([](Library &library, const ShootDay &day) { library.exportBatchCastSides(day); })
            << (sides + QStringList{u"Crowd - Day 1 - Cast Sides/Notes for the cast.txt"_s});
        QTest::newRow("day prep over an earlier package")
            << ExportStart([](Library &library, const ShootDay &day) { library.exportDayPrep(day); })
            << QStringList{u"Crowd - Day 1 - Day Prep/01-Daily-Packet.pdf"_s,
                           u"Crowd - Day 1 - Day Prep/03-Cast-Sides/ABE.pdf"_s,
                           u"Crowd - Day 1 - Day Prep/00-Call-Sheet-Summary.txt"_s};
        QTest::newRow("batch cast sides into a new folder")
            << ExportStart([](Library &library, const ShootDay &day) { library.exportBatchCastSides(day); })
            << QStringList{u"Elsewhere/Unrelated.pdf"_s};
        QTest::newRow("day prep into a new folder")
            << ExportStart([](Library &library, const ShootDay &day) { library.exportDayPrep(day); })
            << QStringList{u"Elsewhere/Unrelated.pdf"_s};
    }
    void aCancelledExportLeavesEveryEarlierFile()
    {
        QFETCH(ExportStart, start);
        QFETCH(QStringList, earlier);
        ShootDay day;
        Window window(crowdedDay(day));
        const QString out = window.out.path();
        for (const QString &path : earlier)
            plant(QDir(out).filePath(path), "%PDF-1.4 the earlier version of " + path.toUtf8());
        const QMap<QString, QByteArray> before = tree(out);
        window.chooser->folder = out;

        start(window.library, day);
        QVERIFY(window.library.exporting());
        QTRY_VERIFY(window.studio->commands()->exportSheet() && window.studio->commands()->exportSheet()->isVisible());
        // Its first file is made: under a name of its own, and never in place of an earlier one.
        QTRY_VERIFY_WITH_TIMEOUT(tree(out) != before, 30000);
        QVERIFY2(window.library.exporting(), "the export ended before it could be cancelled");
        QTest::mouseClick(window.studio->commands()->exportSheet()->cancelButton(), Qt::LeftButton);
        QVERIFY(exportFinished(window.library));
        QVERIFY(!window.library.error());
        QCOMPARE(tree(out), before);
        // No folder of its own is left behind either, hidden or not.
        QStringList tops;
        for (const QString &path : earlier) {
            const QString top = path.section(u'/', 0, 0);
            if (!tops.contains(top))
                tops.append(top);
        }
        tops.sort();
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name), tops);
    }

    void failureShowsItsMessageInTheWindow()
    {
        const ProductionFixture fixture = productionFixture();
        Window window(fixture.draft);
        window.chooser->file = window.out.filePath(u"missing/Wren.pdf"_s);
        QVERIFY(window.exportWithTheToolbar(u"PDF"_s));
        QVERIFY(exportFinished(window.library));
        QTRY_VERIFY(window.studio->commands()->errorAlert());
        QCOMPARE(window.studio->commands()->errorAlert()->text(),
                 u"The file \u201cWren.pdf\u201d couldn\u2019t be saved: No such file or directory."_s);
        QCOMPARE(entries(window.out.path()), QStringList());
    }
};

QTEST_MAIN(TestExportProgress)
#include "tst_exportprogress.moc"

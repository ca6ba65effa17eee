// Exports started from the window's Export menu run beside the window: the same PDF as the
// writer's, a sheet with Cancel while a long one runs, and failures in the window's alert.
#include "exchange/scriptpdf.h"
#include "helpers_pdf.h"
#include "helpers_project.h"
#include "library/library.h"
#include "studio/exportprogresssheet.h"
#include "studio/studio.h"
#include "studio/studiocommands.h"
#include "studio/studiotoolbar.h"

#include <QDir>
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

// Answers the save panel with a path set by the test.
class PathChooser : public SaveChooser {
public:
    QString file;
    std::optional<QString> chooseSaveFile(const SavePanel &) override { return file; }
    std::optional<QString> chooseFolder(const FolderPanel &) override { return std::nullopt; }
    void reveal(const QString &) override {}
};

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

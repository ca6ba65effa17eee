// The project window's views as a user sees them: colours after an appearance switch, figures
// while writing, card layout, keyboard focus after sheets and project switches.
#include "helpers_studio.h"

#include "app/bookshelfview.h"
#include "app/inkwardenapp.h"
#include "library/action.h"
#include "library/library.h"
#include "library/palette.h"
#include "library/studiostate.h"
#include "production/productionview.h"
#include "production/scenebreakdownview.h"
#include "production/taggeditemsview.h"
#include "studio/editor/scripteditor.h"
#include "studio/inspectorpanel.h"
#include "studio/projectdetailssheet.h"
#include "studio/sceneboard.h"
#include "studio/sidebar.h"
#include "studio/studio.h"
#include "studio/studiocommands.h"
#include "studio/studiotoolbar.h"

#include "library/applicationsfolder.h"
#include "library/helpers_fakeupdates.h"

#include <QtTest>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

namespace {

// The colour of a widget's ink: the drawn pixel farthest from the most common one (the ground).
QColor inkOf(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb ground = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (!counts.contains(ground) || it.value() > counts.value(ground))
            ground = it.key();
    const auto distance = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    };
    QRgb ink = ground;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (distance(it.key(), ground) > distance(ink, ground))
            ink = it.key();
    return QColor(ink);
}

int difference(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// True when `seen` is the named colour of `scheme` rather than of the other one.
bool drawnIn(const QColor &seen, Palette::Color name, ColorScheme scheme)
{
    const ColorScheme other = scheme == ColorScheme::light ? ColorScheme::dark : ColorScheme::light;
    return difference(seen, Palette::color(name, scheme)) < 40
        && difference(seen, Palette::color(name, scheme)) < difference(seen, Palette::color(name, other));
}

void useScheme(ColorScheme scheme)
{
    QApplication::setPalette(Palette::widgetPalette(scheme));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The window over a store in a temporary folder, with the bookshelf flag held here.
struct Window {
    StudioFixture fixture;
    bool showsLibrary = false;
    std::unique_ptr<Studio> studio;

    explicit Window(const QString &source = StudioTest::script(3))
    {
        fixture.open(source);
        studio = std::make_unique<Studio>(
            *fixture.library, Binding<StudioAppearance>{[] { return StudioAppearance::dark; }, [](StudioAppearance) {}},
            Binding<bool>{[this] { return showsLibrary; }, [this](bool shows) { showsLibrary = shows; }},
            fixture.settings.get());
        studio->resize(1300, 860);
        studio->show();
        settle();
    }
    StudioState &state() { return studio->state(); }
    InspectorPanel *inspector() { return studio->inspectorPanel(); }
    void settle()
    {
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }
};

// The colour an icon draws its symbol in now: its most opaque pixel.
QColor iconInk(const QIcon &icon)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, image.rect());
    painter.end();
    QColor ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!ink.isValid() || image.pixelColor(x, y).alpha() > ink.alpha())
                ink = image.pixelColor(x, y);
    ink.setAlpha(255);
    return ink;
}

Label *labelIn(QWidget *parent, const QString &text)
{
    for (Label *label : parent->findChildren<Label *>())
        if (label->text() == text)
            return label;
    return nullptr;
}

} // namespace

class TestWindowViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { useScheme(ColorScheme::dark); }
    void cleanupTestCase() { useScheme(ColorScheme::dark); }

    // Light after Dark left the element names white on light grey, and Dark after Light dark on dark.
    void inspectorFollowsAnAppearanceSwitch()
    {
        Window window(u"INT. DOCK - DAY\n\nTOMAS\nWe leave tonight.\n"_s);
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark, ColorScheme::light}) {
            useScheme(scheme);
            window.settle();
            Label *name = labelIn(window.inspector()->elementButtons().at(1), u"Action"_s);
            QVERIFY(name);
            QVERIFY2(drawnIn(inkOf(name), Palette::Color::text, scheme), qPrintable(inkOf(name).name()));
            Label *cast = labelIn(window.inspector()->castFindButtons().front(), u"TOMAS"_s);
            QVERIFY(cast);
            QVERIFY2(drawnIn(inkOf(cast), Palette::Color::text, scheme), qPrintable(inkOf(cast).name()));
        }
    }

    // Toolbar and History symbols are drawn in the text colour of the appearance in force.
    void symbolsFollowAnAppearanceSwitch()
    {
        Window window;
        window.state().setInspector(Inspector::history);
        window.studio->render();
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            useScheme(scheme);
            QCOMPARE(iconInk(window.studio->toolbar()->findItem()->icon()).rgb(),
                     Palette::color(Palette::Color::text, scheme).rgb());
            QCOMPARE(iconInk(window.inspector()->saveSnapshotButton()->icon()).rgb(),
                     Palette::color(Palette::Color::text, scheme).rgb());
        }
    }

    // An icon handed out in one appearance draws in the one in force when it is painted: the
    // Production header's Export Breakdown symbol once kept the colour it was made in.
    void iconsTakeTheirColourWhenPainted()
    {
        Window window(u"INT. DOCK - DAY\n\nTOMAS\nWe leave tonight.\n"_s);
        window.state().switchWorkspace(Workspace::production);
        window.settle();
        ProductionView *production = window.studio->productionView();
        QVERIFY(production);
        auto *form = dynamic_cast<SceneBreakdownView *>(production->tabView(ProductionReport::scenes));
        QVERIFY(form);
        window.state().setProductionTab(ProductionReport::items);
        window.settle();
        auto *items = dynamic_cast<TaggedItemsView *>(production->tabView(ProductionReport::items));
        QVERIFY(items);
        // The breakdown form's two buttons and the department export once showed no symbol at all.
        QCOMPARE(items->exportMenu()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        const QList<std::pair<QIcon, Palette::Color>> icons{
            {production->exportButton()->icon(), Palette::Color::text},
            {form->openScriptButton()->icon(), Palette::Color::text},
            {form->openStoryboardButton()->icon(), Palette::Color::text},
            {items->exportMenu()->icon(), Palette::Color::text},
            {window.inspector()->castBibleButtons().front()->icon(), Palette::Color::muted}};
        for (const auto &[icon, color] : icons)
            QVERIFY(!icon.isNull());
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            useScheme(scheme);
            for (const auto &[icon, color] : icons)
                QVERIFY2(drawnIn(iconInk(icon), color, scheme), qPrintable(iconInk(icon).name()));
        }
    }

    // The caret's element gets a 10 % accent fill and an accent symbol.
    void caretElementIsMarked()
    {
        Window window(u"INT. DOCK - DAY\n\nTOMAS\nWe leave tonight.\n"_s);
        for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
            useScheme(scheme);
            window.state().editorSelected(TextRange{0, 0}, Element::dialogue);
            window.studio->render();
            window.settle();
            QAbstractButton *dialogue = window.inspector()->elementButtons().at(int(allElements().indexOf(Element::dialogue)));
            QAbstractButton *action = window.inspector()->elementButtons().at(1);
            const QImage marked = dialogue->grab().toImage();
            const QImage plain = action->grab().toImage();
            const QPoint inside(marked.width() - 3, 2);
            // The same spot of an unmarked button shows the ground the fill lies on.
            const QColor ground = plain.pixelColor(inside);
            const QColor accent = Palette::color(Palette::Color::accent, scheme);
            const QColor expected = QColor::fromRgbF(ground.redF() * 0.9 + accent.redF() * 0.1,
                                                     ground.greenF() * 0.9 + accent.greenF() * 0.1,
                                                     ground.blueF() * 0.9 + accent.blueF() * 0.1);
            QVERIFY(difference(ground, expected) > 6);
            QVERIFY2(difference(marked.pixelColor(inside), expected) <= 6,
                     qPrintable(marked.pixelColor(inside).name() + u" "_s + expected.name()));
            auto *symbol = dialogue->findChild<Symbol *>();
            QVERIFY(symbol);
            const QColor muted = Palette::color(Palette::Color::muted, scheme);
            QVERIFY2(difference(inkOf(symbol), accent) < difference(inkOf(symbol), muted), qPrintable(inkOf(symbol).name()));
        }
    }

    // Words typed for a character count at once; the figures once stayed at "0 w · 1 sc".
    void castFiguresFollowTheWriting()
    {
        Window window(u"INT. DOCK - DAY\n\nTOMAS\nWe leave tonight.\n"_s);
        window.studio->render();
        QCOMPARE(window.inspector()->castFigures(), QStringList{u"3 w \u00b7 1 sc"_s});
        QAbstractButton *row = window.inspector()->castFindButtons().front();
        window.fixture.setScript(u"INT. DOCK - DAY\n\nTOMAS\nWe leave tonight before the tide turns.\n"_s);
        window.studio->render();
        QCOMPARE(window.inspector()->castFigures(), QStringList{u"7 w \u00b7 1 sc"_s});
        QCOMPARE(window.inspector()->castFindButtons().front(), row); // updated in place, not rebuilt
    }

    // A 195-point card keeps two heading lines and three text lines.
    void cardShowsTwoHeadingAndThreeTextLines()
    {
        const QString source = u"INT. THE LONG DISUSED LIGHTHOUSE KEEPER'S COTTAGE ON THE NORTHERN CLIFFS - NIGHT\n\n"
                               "Rain hammers the shutters while the old keeper counts the ships that never came back, "
                               "one name at a time, and the fire dies slowly in the grate beside him as the wind "
                               "keeps on howling through every crack of the walls.\n"_s;
        Window window(source);
        window.state().switchWorkspace(Workspace::board);
        window.studio->render();
        window.settle();
        SceneCard *card = window.studio->sceneBoard()->cards().front();
        QCOMPARE(card->height(), 195);
        const Label *heading = card->headingLabel();
        const Label *text = card->textLabel();
        QVERIFY(heading->height() >= 2 * heading->fontMetrics().lineSpacing());
        QVERIFY(text->height() >= 3 * text->fontMetrics().lineSpacing());
        QVERIFY(card->openButton()->geometry().top() >= text->geometry().bottom());
        QVERIFY(card->openButton()->geometry().bottom() <= card->height() - 8);
    }

    // The empty scene list's message keeps its 17-point padding.
    void emptySceneListIsPadded()
    {
        Window window(u""_s);
        window.studio->render();
        window.settle();
        Label *empty = labelIn(window.studio->sidebar(), u"Add a scene heading to begin."_s);
        QVERIFY(empty && empty->isVisible());
        const QRect place(empty->mapTo(window.studio->sidebar(), QPoint(0, 0)), empty->size());
        const QRect space = empty->parentWidget()->rect();
        QVERIFY2(place.left() >= 17 && space.height() >= empty->height() + 34, qPrintable(QString::number(place.left())));
    }

    // The restore question fits on its alert.
    void restoreAlertIsWideEnough()
    {
        Window window;
        post(Action::snapshot);
        window.state().setRestore(window.fixture.library->draft().snapshots.front());
        window.settle();
        QMessageBox *alert = window.studio->commands()->restoreAlert();
        QVERIFY(alert);
        QTRY_VERIFY(alert->isVisible());
        QVERIFY(alert->width() >= StudioCommands::restoreAlertWidth);
        alert->button(QMessageBox::Cancel)->click();
    }

    // After the New Screenplay sheet, typing goes into the new project's script, not to the
    // button that opened the sheet.
    void newProjectTakesTheKeyboardToTheScript()
    {
        Window window;
        window.studio->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.studio.get()));
        auto *newScript = window.studio->sidebar()->findChild<QPushButton *>(u"newScript"_s);
        QVERIFY(newScript);
        newScript->setFocus();
        newScript->click();
        window.settle();
        ProjectDetailsSheet *sheet = window.studio->commands()->projectSheet();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isVisible());
        sheet->accept();
        window.settle();
        // The window manager gives the window back its activation once the sheet has gone.
        window.studio->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.studio.get()));
        QTRY_VERIFY(window.studio->editor() && window.studio->editor()->hasFocus());
        QCOMPARE(window.fixture.library->drafts().size(), 2);
    }

    // Switching projects from the sidebar also leaves the focus in the script.
    void projectSwitchTakesTheKeyboardToTheScript()
    {
        Window window;
        const QUuid first = window.fixture.library->draft().id;
        window.fixture.open(StudioTest::script(2), u"Second"_s);
        window.settle();
        window.studio->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.studio.get()));
        window.studio->sidebar()->findChild<QPushButton *>(u"newScript"_s)->setFocus();
        window.fixture.library->select(first);
        window.settle();
        QTRY_VERIFY(window.studio->editor() && window.studio->editor()->hasFocus());
    }

    // Dark's search text once stayed black on the dark field. The count, the format segments and
    // the Import symbol follow too, with nothing rebuilt.
    void bookshelfFollowsTheAppearance()
    {
        QTemporaryDir folder;
        QSettings settings(folder.filePath(u"settings.ini"_s), QSettings::IniFormat);
        InkwardenApp::Options options;
        options.settings = &settings;
        options.updates = std::make_unique<FakeUpdateBackend>();
        options.relocation = ApplicationsFolder::Environment{};
        InkwardenApp app(std::move(options));
        app.show();
        auto *search = app.bookshelf()->findChild<QLineEdit *>(u"bookshelfSearch"_s);
        QVERIFY(search);
        search->setText(u"WWWW"_s);
        BookshelfView *shelf = app.bookshelf();
        const QIcon import = shelf->importButton()->icon();
        const QList<QPushButton *> segments = shelf->findChildren<QPushButton *>(u"segment"_s);
        QCOMPARE(segments.size(), 3);
        for (StudioAppearance appearance : {StudioAppearance::light, StudioAppearance::dark}) {
            app.setAppearance(appearance);
            QCoreApplication::processEvents();
            const ColorScheme scheme = appearance == StudioAppearance::light ? ColorScheme::light : ColorScheme::dark;
            QVERIFY2(drawnIn(inkOf(search), Palette::Color::text, scheme), qPrintable(inkOf(search).name()));
            QVERIFY2(drawnIn(inkOf(shelf->countLabel()), Palette::Color::muted, scheme),
                     qPrintable(inkOf(shelf->countLabel()).name()));
            QVERIFY2(drawnIn(iconInk(import), Palette::Color::text, scheme), qPrintable(iconInk(import).name()));
            for (QPushButton *segment : segments) {
                // Inside the outline, clear of the text: the chosen segment stands on a card.
                const QColor fill = segment->grab().toImage().pixelColor(3, 3);
                QVERIFY2(drawnIn(fill, segment->isChecked() ? Palette::Color::card : Palette::Color::top, scheme),
                         qPrintable(fill.name()));
                QVERIFY2(drawnIn(inkOf(segment), segment->isChecked() ? Palette::Color::text : Palette::Color::muted,
                                 scheme),
                         qPrintable(inkOf(segment).name()));
            }
        }
    }
};

QTEST_MAIN(TestWindowViews)
#include "tst_windowviews.moc"

// The Production workspace in the offscreen window: header, tab picker, filter reset, tag removal.
#include "helpers_production.h"

#include "library/production.h"
#include "library/voicememos.h"
#include "memos/voicememospanel.h"
#include "model/bibles.h"
#include "planning/breakdowntagging.h"
#include "planning/breakdowntagrows.h"
#include "planning/projectplanning.h"
#include "planning/shootschedule.h"
#include "production/biblecard.h"
#include "production/biblecardlist.h"
#include "production/breakdowntaglist.h"
#include "production/characterbiblesheet.h"
#include "production/charactercastpanel.h"
#include "production/productionsheets.h"
#include "production/continuitypanel.h"
#include "production/productionview.h"
#include "production/scenebreakdownview.h"
#include "production/taggeditemslist.h"
#include "production/taggeditemsview.h"
#include "production/tagoccurrencerow.h"
#include "schedule/dayoutofdaysview.h"
#include "schedule/shootscheduleview.h"
#include "studio/sidebar.h"
#include "widgets/cardframe.h"
#include "widgets/growingtextedit.h"
#include "widgets/scenechips.h"
#include "widgets/studiowidgets.h"
#include "widgets/unavailableview.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

// Presses the alert's "Remove Tag" as the user does; false when there is no such alert.
bool pressRemoveTag(QMessageBox *alert)
{
    if (!alert)
        return false;
    for (QAbstractButton *button : alert->buttons()) {
        if (button->text() == u"Remove Tag"_s) {
            button->click();
            return true;
        }
    }
    return false;
}

const QString script = u"INT. KITCHEN - DAY\n\nANNA lifts the red mug.\n\nANNA\nMorning.\n\n"
                       u"EXT. GARDEN - NIGHT\n\nThe red mug lies in the grass.\n"_s;

// Tags the first "red mug" of the script as a prop.
void tagMug(Library &library)
{
    library.update([](Draft &draft) {
        const qsizetype at = draft.source.indexOf(u"red mug"_s);
        QVERIFY(tag(draft, TextRange{at, 7}, u"Red Mug"_s, BreakdownDepartment::props));
    });
}

} // namespace

class TestProductionView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void headerShowsTheProjectsFigures();
    void pickerFollowsAndSetsTheWindowsTab();
    void theTabRowIsOneTabStopOnTheTabShown();
    void filterShowsOnThreeTabsAndEmptiesOnEveryTabChange();
    void leavingTheWorkspaceStartsTheViewStateAfresh();
    void memosStartAfreshOnEveryEntry_data();
    void memosStartAfreshOnEveryEntry();
    void scheduleAndCoverageActionsSwitchTabs();
    void shootDaysTabHostsTheScheduleAndItsActions();
    void removingATagAsksFirst();
    void removalWithoutACatalogChangesNothing();
    void breakdownFormFollowsTheSelectedScene();
    void typingInABreakdownFieldKeepsFocusAndCaret();
    void breakdownWithoutScenesSaysSo();
    void storyBeatHintOnScreenIsTheShownScenesOwn();
    void aLongStoryBeatHintStaysOnItsOneLine_data();
    void aLongStoryBeatHintStaysOnItsOneLine();
    void showInScriptFindsTheTaggedText();
    void taggedItemsFilterByDepartmentAndText();
    void taggedItemsRelinkAndRemove();
    void aNewTaggedItemsFilterShowsItsResultsFromTheTop();
    void aClickedTabGivesItsContentTheKeyboard_data();
    void aClickedTabGivesItsContentTheKeyboard();
    void twentyThousandTagsOpenWithRowsMadeOnlyForWhatIsInView();
    void aLongCastMakesCardsOnlyForWhatIsInView();
    void bothExportsWriteTheirFiles();
    void continuityOpensTheSceneAWarningNames();
    void sceneChipsShowTheCardBehindThem();
    void everyChipOfALeadIsShownClickableAndReachedByKeys();
    void aLeadsChipRowShowsItsBarAndMovesARowANotch();
};

void TestProductionView::headerShowsTheProjectsFigures()
{
    ProductionWindow window(script);
    ProductionView &view = window.view();
    QCOMPARE(view.statisticsLine(),
             Production::statisticsLine(window.library->draft(), window.library->analysis()));
    QVERIFY(view.statisticsLine().startsWith(u"The Long Night  \u00B7  2 scenes  \u00B7  "_s));

    window.library->update([](Draft &draft) { draft.title = u"Short Night"_s; });
    window.settle();
    QVERIFY(view.statisticsLine().startsWith(u"Short Night  \u00B7  "_s));
}

void TestProductionView::pickerFollowsAndSetsTheWindowsTab()
{
    ProductionWindow window(script);
    ProductionView &view = window.view();
    QVERIFY(view.tabButton(ProductionReport::scenes)->isChecked());
    QStringList labels;
    for (ProductionReport tab : allProductionReports())
        labels << view.tabButton(tab)->text();
    QCOMPARE(labels, (QStringList{u"Breakdown"_s, u"Cast"_s, u"Locations"_s, u"Tagged Items"_s, u"Stripboard"_s,
                                  u"DOOD"_s, u"Shoot Days"_s, u"Coverage"_s, u"Continuity"_s, u"Memos"_s}));

    view.tabButton(ProductionReport::continuity)->click();
    window.settle();
    QCOMPARE(window.state().productionTab(), ProductionReport::continuity);
    QVERIFY(view.tabView(ProductionReport::continuity)->isVisible());

    window.state().setProductionTab(ProductionReport::dood);
    window.settle();
    QVERIFY(view.tabButton(ProductionReport::dood)->isChecked());
    auto *dood = dynamic_cast<DayOutOfDaysView *>(view.tabView(ProductionReport::dood));
    QVERIFY(dood && dood->isVisible());
    QCOMPARE(dood->emptyTitle(), u"No shoot days yet"_s);
}

// Mend: the tab row was one Tab stop that always landed on "Memos" once the keyboard had been there
// (as Shift+Tab from the tab's content brings it), whatever tab was shown. The stop is on the tab
// shown; Left and Right show the tab beside, the keyboard staying on the row.
void TestProductionView::theTabRowIsOneTabStopOnTheTabShown()
{
    ProductionWindow window(u"INT. KITCHEN - DAY\n\nANNA lifts the red mug.\n\nANNA\nTea.\n"_s);
    window.studio->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.studio.get()));
    ProductionView &view = window.view();
    const auto focused = [] { return QApplication::focusWidget(); };
    // Onto the row from behind, once on each of two tabs: the stop is the tab shown.
    for (const ProductionReport tab : {ProductionReport::memos, ProductionReport::cast}) {
        window.state().setProductionTab(tab);
        window.settle();
        view.exportButton()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), view.tabButton(tab));
        // The row is one stop: Tab leaves it, Shift+Tab comes back to the same tab.
        QTest::keyClick(focused(), Qt::Key_Tab);
        QVERIFY(qobject_cast<QAbstractButton *>(focused()) == nullptr
                || !view.findChild<QWidget *>(u"productionPicker"_s)->isAncestorOf(focused()));
        QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), view.tabButton(tab));
    }
    // The arrows show the tab beside and keep the keyboard on the row.
    QTest::keyClick(focused(), Qt::Key_Right);
    window.settle();
    QCOMPARE(window.state().productionTab(), ProductionReport::locations);
    QCOMPARE(focused(), view.tabButton(ProductionReport::locations));
    QTest::keyClick(focused(), Qt::Key_Left);
    QTest::keyClick(focused(), Qt::Key_Left);
    window.settle();
    QCOMPARE(window.state().productionTab(), ProductionReport::scenes);
    QCOMPARE(focused(), view.tabButton(ProductionReport::scenes));
    QTest::keyClick(focused(), Qt::Key_Left);
    window.settle();
    QCOMPARE(window.state().productionTab(), ProductionReport::scenes);
}

void TestProductionView::filterShowsOnThreeTabsAndEmptiesOnEveryTabChange()
{
    ProductionWindow window(script);
    ProductionView &view = window.view();
    const auto tabsPlace = [&] { return view.tabButton(ProductionReport::cast)->mapTo(&view, QPoint()); };
    const QPoint place = tabsPlace();
    for (ProductionReport tab : allProductionReports()) {
        window.state().setProductionTab(tab);
        window.settle();
        QCOMPARE(view.showsFilter(), Production::hasFilter(tab));
        if (view.showsFilter())
            QCOMPARE(view.filterField()->placeholderText(), Production::filterPlaceholder(tab));
        // The tab row stays put whether the filter shows or not.
        QCOMPARE(tabsPlace(), place);
    }

    window.state().setProductionTab(ProductionReport::items);
    window.settle();
    view.setDepartment(BreakdownDepartment::wardrobe);
    window.state().setProductionTab(ProductionReport::cast);
    window.settle();
    QTest::keyClicks(view.filterField(), u"ann"_s);
    QCOMPARE(view.query(), u"ann"_s);

    view.tabButton(ProductionReport::locations)->click();
    window.settle();
    QCOMPARE(view.query(), QString());
    QCOMPARE(view.filterField()->text(), QString());
    QCOMPARE(view.filterField()->placeholderText(), u"Filter locations"_s);

    QTest::keyClicks(view.filterField(), u"kit"_s);
    view.openSchedule(std::nullopt);  // a tab change through an action empties it too
    window.state().setProductionTab(ProductionReport::items);
    window.settle();
    QCOMPARE(view.query(), QString());
    QVERIFY(view.department() == BreakdownDepartment::wardrobe);
}

void TestProductionView::leavingTheWorkspaceStartsTheViewStateAfresh()
{
    ProductionWindow window(script);
    ProductionView &view = window.view();
    window.state().setProductionTab(ProductionReport::items);
    window.settle();
    QTest::keyClicks(view.filterField(), u"mug"_s);
    view.setDepartment(BreakdownDepartment::props);

    window.state().switchWorkspace(Workspace::board);
    window.settle();
    window.state().switchWorkspace(Workspace::production);
    window.settle();
    QCOMPARE(window.state().productionTab(), ProductionReport::items);  // the window keeps the tab
    QCOMPARE(view.query(), QString());
    QCOMPARE(view.filterField()->text(), QString());
    QVERIFY(!view.department());
}

void TestProductionView::memosStartAfreshOnEveryEntry_data()
{
    QTest::addColumn<bool>("byWorkspace");
    QTest::newRow("by the Memos tab") << false;
    QTest::newRow("by the Production workspace") << true;
}

// A target picked by hand, a title and a note typed, a deletion asked for: none of them is there
// when the user comes back to the memos, so the next memo is filed where the window says.
void TestProductionView::memosStartAfreshOnEveryEntry()
{
    QFETCH(bool, byWorkspace);
    ProductionWindow window(script);
    window.state().setSelectedScene(2);
    window.state().setProductionTab(ProductionReport::memos);
    window.settle();
    const VoiceMemos::Attachment sceneTwo = VoiceMemos::forSelectedScene(window.library->draft(), 2);
    QCOMPARE(sceneTwo.kind, VoiceMemos::Attachment::Kind::scene);
    const auto panel = [&] { return dynamic_cast<VoiceMemosPanel *>(window.view().tabView(ProductionReport::memos)); };
    QVERIFY(panel() && panel()->isVisible());
    QVERIFY(panel()->attachment() == sceneTwo);

    panel()->chooseAttachment(VoiceMemos::Attachment::project());
    QTest::keyClicks(panel()->titleField(), u"Blocking"_s);
    QTest::keyClicks(panel()->noteField(), u"Move the car"_s);
    panel()->requestDelete(QUuid::createUuid());
    QVERIFY(panel()->deleteConfirmation());
    window.settle();
    // Staying on the tab keeps all of it.
    QVERIFY(panel()->attachment() == VoiceMemos::Attachment::project());
    QCOMPARE(panel()->titleField()->text(), u"Blocking"_s);

    if (byWorkspace) {
        window.state().switchWorkspace(Workspace::script);
        window.settle();
        window.state().switchWorkspace(Workspace::production);
    } else {
        window.state().setProductionTab(ProductionReport::cast);
        window.settle();
        window.state().setProductionTab(ProductionReport::memos);
    }
    window.settle();
    window.settle();
    QVERIFY(panel() && panel()->isVisible());
    QVERIFY(panel()->attachment() == sceneTwo);
    QCOMPARE(panel()->titleField()->text(), QString());
    QCOMPARE(panel()->noteField()->toPlainText(), QString());
    QVERIFY(!panel()->deleteConfirmation());
    const QList<QMessageBox *> alerts = window.studio->findChildren<QMessageBox *>();
    QVERIFY(std::none_of(alerts.cbegin(), alerts.cend(), [](QMessageBox *alert) { return alert->isVisible(); }));
}

void TestProductionView::scheduleAndCoverageActionsSwitchTabs()
{
    ProductionWindow window(script);
    ProductionView &view = window.view();
    const QUuid day = QUuid::createUuid();
    window.state().setScheduleDay(QUuid::createUuid());
    view.openSchedule(std::nullopt);
    QCOMPARE(window.state().productionTab(), ProductionReport::schedule);
    QVERIFY(!window.state().scheduleDay());
    view.openSchedule(day);
    QVERIFY(window.state().scheduleDay() == day);

    view.openCoverage(day);
    QCOMPARE(window.state().productionTab(), ProductionReport::coverage);
    QVERIFY(window.state().coverageDay() == day);
    window.settle();
    QVERIFY(view.tabButton(ProductionReport::coverage)->isChecked());
}

void TestProductionView::shootDaysTabHostsTheScheduleAndItsActions()
{
    ProductionWindow window(script);
    ProductionView &view = window.view();
    ShootDay day = ShootSchedule::newDay(window.library->draft());
    day.name = u"Day One"_s;
    window.library->update([&](Draft &draft) { ShootSchedule::saveDay(draft, day); });

    view.tabButton(ProductionReport::schedule)->click();
    window.settle();
    auto *schedule = dynamic_cast<ShootScheduleView *>(view.tabView(ProductionReport::schedule));
    QVERIFY(schedule && schedule->isVisible());
    QVERIFY(schedule->coverageButton()->isVisible());

    schedule->coverageButton()->click();  // the tab's action reaches the window
    window.settle();
    QCOMPARE(window.state().productionTab(), ProductionReport::coverage);
    QVERIFY(window.state().coverageDay() == day.id);
}

void TestProductionView::removingATagAsksFirst()
{
    ProductionWindow window(script);
    ProductionView &view = window.view();
    tagMug(*window.library);
    const BreakdownTagRow row = breakdownTagRows(window.library->draft()).constFirst();

    view.requestRemoval(row);
    QMessageBox *alert = view.removalAlert();
    QVERIFY(alert && alert->isVisible());
    QCOMPARE(alert->text(), u"Remove this tag?"_s);
    QCOMPARE(alert->informativeText(), u"This removes the link to \u201CRed Mug\u201D at this occurrence."_s);
    alert->button(QMessageBox::Cancel)->click();
    QApplication::processEvents();
    QVERIFY(!view.pendingRemoval());
    QCOMPARE(breakdownTagRows(window.library->draft()).size(), 1);

    view.requestRemoval(row);
    alert = view.removalAlert();
    QAbstractButton *remove = nullptr;
    for (QAbstractButton *button : alert->buttons()) {
        if (button->text() == u"Remove Tag"_s)
            remove = button;
    }
    QVERIFY(remove);
    remove->click();
    QApplication::processEvents();
    QVERIFY(!view.pendingRemoval());
    QVERIFY(!view.removalAlert());
    QVERIFY(breakdownTagRows(window.library->draft()).isEmpty());
}

void TestProductionView::removalWithoutACatalogChangesNothing()
{
    ProductionWindow window(script);
    ProductionView &view = window.view();
    tagMug(*window.library);
    const BreakdownTagRow row = breakdownTagRows(window.library->draft()).constFirst();
    window.library->update([](Draft &draft) { draft.planning->tagCatalog.reset(); });

    view.requestRemoval(row);
    QVERIFY(pressRemoveTag(view.removalAlert()));
    QApplication::processEvents();
    QVERIFY(!view.pendingRemoval());
    QVERIFY(!view.removalAlert());
    QVERIFY(!window.library->draft().planning->tagCatalog);
}

void TestProductionView::breakdownFormFollowsTheSelectedScene()
{
    ProductionWindow window(script);
    tagMug(*window.library);
    window.settle();
    auto *form = dynamic_cast<SceneBreakdownView *>(window.view().tabView(ProductionReport::scenes));
    QVERIFY(form && form->isVisible());
    QCOMPARE(form->headingText(), u"Kitchen"_s);
    QCOMPARE(form->castLine(), u"ANNA"_s);
    QCOMPARE(form->tagRows().size(), 1);
    QCOMPARE(form->tagRows().constFirst()->title(), u"Red Mug \u00B7 Props"_s);
    QCOMPARE(form->tagRows().constFirst()->actionButton()->text(), u"Show in Script"_s);

    window.state().setSelectedScene(2);
    window.settle();
    QCOMPARE(form->headingText(), u"Garden"_s);
    QCOMPARE(form->castLine(), QString());
    QVERIFY(form->tagRows().isEmpty());
    QCOMPARE(form->field(SceneBreakdown::Field::storyBeat)->placeholderText(), u"The red mug lies in the grass."_s);

    window.state().setSelectedScene(9);  // beyond the last scene: the first
    window.settle();
    QCOMPARE(form->headingText(), u"Kitchen"_s);

    form->openScriptButton()->click();
    window.settle();
    QCOMPARE(window.state().workspace(), Workspace::script);
    QCOMPARE(window.state().selectedScene(), 1);
}

// What the window shows of a widget now: the painted pixels, not a fresh rendering of it.
static QImage onScreen(QWidget *widget)
{
    QWidget *window = widget->window();
    const QPoint at = widget->mapTo(window, QPoint(0, 0));
    return window->screen()->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height()).toImage();
}

// Mend: a first action line longer than the Story Beat field showed, as its hint, the tops of its
// second line's letters under the first line. The hint is cut to the field's one line after a
// whole word, ending in an ellipsis, and nothing is drawn below that line.
void TestProductionView::aLongStoryBeatHintStaysOnItsOneLine_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

void TestProductionView::aLongStoryBeatHintStaysOnItsOneLine()
{
    QFETCH(bool, dark);
    const QString summary = u"Wren crosses the room slowly while the radio plays an old song about leaving town, and she "
                            u"counts the keys on the hook by the door one by one before she turns to look at Marlow."_s;
    ProductionWindow window(u"INT. KITCHEN - DAY\n\n%1\n"_s.arg(summary));
    window.studio->setPalette(Palette::widgetPalette(dark ? ColorScheme::dark : ColorScheme::light));
    window.settle();
    auto *form = dynamic_cast<SceneBreakdownView *>(window.view().tabView(ProductionReport::scenes));
    QVERIFY(form);
    GrowingTextEdit *beat = form->field(SceneBreakdown::Field::storyBeat);
    QCOMPARE(beat->placeholder(), summary);
    QVERIFY(beat->placeholderText().endsWith(QChar(0x2026)));
    QVERIFY(summary.startsWith(beat->placeholderText().chopped(1) + u' '));

    const QImage image = onScreen(beat->viewport());
    const int line = QFontMetrics(beat->font()).lineSpacing();
    QVERIFY(image.height() > line);
    const QColor ground = image.pixelColor(image.width() - 2, image.height() - 1);
    int drawn = 0;
    for (int y = line; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue()) > 40)
                ++drawn;
        }
    }
    QCOMPARE(drawn, 0);
}

// Qt repaints a changed placeholder only when it appears or goes: choosing scenes one after
// another kept the hint of the scene shown before on screen.
void TestProductionView::storyBeatHintOnScreenIsTheShownScenesOwn()
{
    ProductionWindow window(u"INT. KITCHEN - DAY\n\nANNA lifts the red mug.\n\n"
                            u"EXT. GARDEN - NIGHT\n\nWind bends the tall grass.\n\n"
                            u"INT. CAR - DAY\n\nRain hammers the roof.\n"_s);
    auto *form = dynamic_cast<SceneBreakdownView *>(window.view().tabView(ProductionReport::scenes));
    QVERIFY(form);
    QWidget *beat = form->field(SceneBreakdown::Field::storyBeat)->viewport();
    QHash<int, QImage> shown;
    for (int scene : {1, 2, 1, 3, 1, 3, 2}) {
        window.state().setSelectedScene(scene);
        window.settle();
        window.settle();
        const QString summary = window.library->analysis().scenes.at(scene - 1).summary;
        QCOMPARE(form->field(SceneBreakdown::Field::storyBeat)->placeholderText(), summary);
        const QImage image = onScreen(beat);
        QVERIFY(!image.isNull());
        for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
            if (it.key() == scene)
                QVERIFY2(image == it.value(), qPrintable(u"scene %1 drawn differently"_s.arg(scene)));
            else
                QVERIFY2(image != it.value(), qPrintable(u"scene %1 shows the hint of scene %2"_s.arg(scene).arg(it.key())));
        }
        shown.insert(scene, image);
    }
}

// With its range known, a tag is shown as found in the script; a tag without a range opens its
// scene; a tag whose scene is gone does nothing.
void TestProductionView::showInScriptFindsTheTaggedText()
{
    ProductionWindow window(script);
    tagMug(*window.library);
    window.library->update([](Draft &draft) {
        const qsizetype at = draft.source.indexOf(u"grass"_s);
        QVERIFY(tag(draft, TextRange{at, 5}, u"Grass"_s, BreakdownDepartment::props));
    });
    window.settle();
    const QList<ScriptScene> scenes = window.library->analysis().scenes;
    const QList<BreakdownTagRow> rows = breakdownTagRows(window.library->draft());
    const auto named = std::find_if(rows.cbegin(), rows.cend(),
                                    [](const BreakdownTagRow &row) { return row.item.name == u"Grass"_s; });
    QVERIFY(named != rows.cend());
    const BreakdownTagRow grass = *named;

    window.view().openTag(grass);
    QCOMPARE(window.state().workspace(), Workspace::script);
    QCOMPARE(window.state().selectedScene(), 2);
    QVERIFY(window.state().request());
    QCOMPARE(window.state().request()->command.kind, EditorCommand::Kind::find);
    const TextRange found = window.state().request()->command.range;
    QCOMPARE(window.library->draft().source.mid(found.location, found.length), u"grass"_s);

    // Needs review: no range, so the scene opens at its start.
    BreakdownTagRow unplaced = grass;
    unplaced.tag.range.reset();
    window.state().switchWorkspace(Workspace::production);
    window.view().openTag(unplaced);
    QCOMPARE(window.state().workspace(), Workspace::script);
    QCOMPARE(window.state().request()->command.kind, EditorCommand::Kind::jump);
    QCOMPARE(window.state().request()->command.range.location, scenes.at(1).range.location);

    // The scene is gone: the window stays where it is, with no request.
    BreakdownTagRow orphan = grass;
    orphan.scene.reset();
    window.state().switchWorkspace(Workspace::production);
    window.settle();
    QVERIFY(!window.state().request());
    window.view().openTag(orphan);
    QCOMPARE(window.state().workspace(), Workspace::production);
    QVERIFY(!window.state().request());
}

void TestProductionView::typingInABreakdownFieldKeepsFocusAndCaret()
{
    ProductionWindow window(script);
    auto *form = dynamic_cast<SceneBreakdownView *>(window.view().tabView(ProductionReport::scenes));
    GrowingTextEdit *props = form->field(SceneBreakdown::Field::props);
    props->setFocus();
    QTest::keyClicks(props, u"knife"_s);
    window.settle();
    QTest::keyClick(props, Qt::Key_Left);
    QTest::keyClicks(props, u" "_s);
    window.settle();
    QTest::keyClicks(props, u"x"_s);
    window.settle();
    const QUuid id = window.library->draft().planning->sceneIDs.constFirst();
    QCOMPARE(window.library->draft().planning->breakdowns.value(id).props, u"knif xe"_s);
    QCOMPARE(props->text(), u"knif xe"_s);
    QVERIFY(props->hasFocus());
    QCOMPARE(props->textCursor().position(), 6);

    // The cast typed in shows with the speaking cast at once.
    QTest::keyClicks(form->field(SceneBreakdown::Field::cast), u"nurse, guard"_s);
    window.settle();
    QCOMPARE(form->castLine(), u"ANNA, GUARD, NURSE"_s);
}

void TestProductionView::breakdownWithoutScenesSaysSo()
{
    ProductionWindow window(u"Just a line of action.\n"_s);
    auto *form = dynamic_cast<SceneBreakdownView *>(window.view().tabView(ProductionReport::scenes));
    QVERIFY(form->emptyState()->isVisible());
    QCOMPARE(form->emptyState()->title(), u"No scenes to break down"_s);
    QVERIFY(window.view().statisticsLine().endsWith(u"0 scenes  \u00B7  0 eighths  \u00B7  0 pages  \u00B7  0 cast"_s));
}

void TestProductionView::taggedItemsFilterByDepartmentAndText()
{
    ProductionWindow window(script);
    tagMug(*window.library);
    window.state().setProductionTab(ProductionReport::items);
    window.settle();
    auto *items = dynamic_cast<TaggedItemsView *>(window.view().tabView(ProductionReport::items));
    QVERIFY(items && items->isVisible());
    QCOMPARE(items->cardTexts(), (QStringList{u"Red Mug: 01 \u00B7 INT. KITCHEN - DAY"_s}));
    QVERIFY(items->exportMenu()->isEnabled());

    QTest::keyClicks(window.view().filterField(), u"garden"_s);
    window.settle();
    QVERIFY(items->emptyState()->isVisible());
    QCOMPARE(items->emptyState()->title(), u"No matching tags"_s);
    QVERIFY(items->exportMenu()->isEnabled());  // the department still has rows

    window.view().setQuery(QString());
    items->departmentPicker()->setCurrentIndex(items->departmentPicker()->findText(u"Sound"_s));
    Q_EMIT items->departmentPicker()->activated(items->departmentPicker()->currentIndex());
    window.settle();
    QVERIFY(window.view().department() == BreakdownDepartment::sound);
    QCOMPARE(items->emptyState()->title(), u"No matching tags"_s);
    QVERIFY(!items->exportMenu()->isEnabled());

    window.library->update([](Draft &draft) { draft.planning->tagCatalog.reset(); });
    window.settle();
    QCOMPARE(items->emptyState()->title(), u"No tagged items yet"_s);
}

void TestProductionView::taggedItemsRelinkAndRemove()
{
    ProductionWindow window(script);
    tagMug(*window.library);
    window.state().setProductionTab(ProductionReport::items);
    window.settle();
    auto *items = dynamic_cast<TaggedItemsView *>(window.view().tabView(ProductionReport::items));

    // An edit through the tagged text loses the tag's range: the row asks for review.
    window.library->update([](Draft &draft) {
        replaceScript(draft, QString(draft.source).replace(u"red mug"_s, u"blue cup"_s));
    });
    window.settle();
    TagOccurrenceRow *row = items->rows().constFirst();
    QVERIFY(row->showsNeedsReview());
    QCOMPARE(row->actionButton()->text(), u"Relink"_s);
    row->actionButton()->click();
    window.settle();
    QCOMPARE(window.state().workspace(), Workspace::script);
    QVERIFY(window.state().relinking());

    // The next tagging of script text gives the tag its new place.
    const qsizetype at = window.library->draft().source.indexOf(u"blue cup"_s);
    window.state().beginTag(TextRange{at, 8});
    QVERIFY(!window.state().relinking());
    window.state().switchWorkspace(Workspace::production);
    window.settle();
    row = items->rows().constFirst();
    QVERIFY(!row->showsNeedsReview());
    QCOMPARE(row->excerpt(), u"\u201Cblue cup\u201D"_s);

    row->menu()->actions().constFirst()->trigger();
    QVERIFY(pressRemoveTag(window.view().removalAlert()));
    window.settle();
    QCOMPARE(items->emptyState()->title(), u"No tagged items yet"_s);
}

// Mend: a new filter kept the list's old offset, so it showed the last rows of its results.
void TestProductionView::aNewTaggedItemsFilterShowsItsResultsFromTheTop()
{
    ProductionWindow window(script);
    // Eighty tags of each of two items, enough for several screens.
    window.library->update([](Draft &draft) {
        if (!draft.planning)
            preparePlanning(draft);
        BreakdownCatalog catalog;
        catalog.items = {BreakdownItem{QUuid::createUuid(), u"Red Mug"_s, BreakdownDepartment::props},
                         BreakdownItem{QUuid::createUuid(), u"Grass"_s, BreakdownDepartment::wardrobe}};
        for (int n = 0; n < 160; ++n) {
            BreakdownTag tag;
            tag.itemID = catalog.items.at(n % 2).id;
            tag.sceneID = draft.planning->sceneIDs.at(n % 2);
            tag.excerpt = catalog.items.at(n % 2).name;
            tag.range = TextRange{n, 3};
            catalog.tags.append(tag);
        }
        draft.planning->tagCatalog = catalog;
    });
    window.state().setProductionTab(ProductionReport::items);
    window.settle();
    auto *items = dynamic_cast<TaggedItemsView *>(window.view().tabView(ProductionReport::items));
    QVERIFY(items && items->isVisible());
    QScrollBar *bar = items->scrollArea()->verticalScrollBar();
    const auto firstShown = [&] {
        const QList<QWidget *> shown = items->list()->shownWidgets();
        const auto *header = shown.isEmpty() ? nullptr : dynamic_cast<TaggedItemHeader *>(shown.constFirst());
        return header ? header->name() : QString();
    };
    const auto scrollDown = [&] {
        bar->setValue(bar->maximum());
        QVERIFY(bar->value() > 0);
    };

    // Each new text, and the department, start the list at the item heading.
    scrollDown();
    QTest::keyClicks(window.view().filterField(), u"mug"_s);
    window.settle();
    QCOMPARE(items->cardTexts().size(), 1);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(firstShown(), u"Red Mug"_s);
    scrollDown();
    QTest::keyClick(window.view().filterField(), Qt::Key_Backspace);
    QTest::keyClick(window.view().filterField(), Qt::Key_Backspace);
    window.settle();
    QCOMPARE(items->cardTexts().size(), 2);  // "Wardrobe & Makeup" holds an "m" too
    QCOMPARE(bar->value(), 0);
    QCOMPARE(firstShown(), u"Grass"_s);
    scrollDown();
    items->departmentPicker()->setCurrentIndex(items->departmentPicker()->findText(u"Wardrobe & Makeup"_s));
    Q_EMIT items->departmentPicker()->activated(items->departmentPicker()->currentIndex());
    window.settle();
    QCOMPARE(bar->value(), 0);
    QCOMPARE(firstShown(), u"Grass"_s);

    // A change to the tags themselves keeps the place.
    window.view().setDepartment(std::nullopt);
    window.settle();
    scrollDown();
    const int kept = bar->value();
    window.library->update([](Draft &draft) { draft.planning->tagCatalog->tags.removeLast(); });
    window.settle();
    QVERIFY(bar->value() > 0);
    QVERIFY(std::abs(bar->value() - kept) < 200);
}

// Mend: 20,000 tags took a minute to open the workspace, which made a widget for every tag row.
void TestProductionView::twentyThousandTagsOpenWithRowsMadeOnlyForWhatIsInView()
{
    const std::optional<Draft> draft = hostileProject(u"tags-20k-3.6MB.inkwarden.gz"_s);
    QVERIFY(draft);
    ProductionWindow window(*draft);
    window.state().setSelectedScene(1);
    window.settle();
    // (The rows have no meta-object of their own, so they are told apart by their type.)
    const auto made = [&] {
        const QList<QWidget *> widgets = window.view().findChildren<QWidget *>();
        return std::count_if(widgets.cbegin(), widgets.cend(),
                             [](QWidget *widget) { return dynamic_cast<TagOccurrenceRow *>(widget); });
    };

    // The breakdown form of the first scene lists its 10,000 tags.
    auto *form = dynamic_cast<SceneBreakdownView *>(window.view().tabView(ProductionReport::scenes));
    QVERIFY(form && form->isVisible());
    QCOMPARE(form->tagList()->tagRows().size(), 10000);
    QVERIFY(!form->tagRows().isEmpty());
    QVERIFY2(made() < 60, qPrintable(QString::number(made())));
    QScrollBar *formBar = form->scrollArea()->verticalScrollBar();
    formBar->setValue(formBar->maximum());
    QCOMPARE(form->tagRows().constLast()->row().id(), form->tagList()->tagRows().constLast().id());
    QCOMPARE(form->tagRows().constLast()->title(), form->tagList()->tagRows().constLast().item.name + u" \u00B7 Props"_s);
    QVERIFY(form->field(SceneBreakdown::Field::notes)->isVisible());  // the notes still follow the tags
    QVERIFY2(made() < 60, qPrintable(QString::number(made())));

    // The report: a card for each of the four items, the rows of the last at the end.
    window.state().setProductionTab(ProductionReport::items);
    window.settle();
    auto *items = dynamic_cast<TaggedItemsView *>(window.view().tabView(ProductionReport::items));
    QCOMPARE(items->cardTexts().size(), 4);
    QVERIFY(!items->rows().isEmpty());
    QScrollBar *bar = items->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    const BreakdownTagRow &last = items->list()->cards().constLast().rows.constLast();
    QCOMPARE(items->rows().constLast()->row().id(), last.id());
    QCOMPARE(items->rows().constLast()->title(), last.sceneLabel());
    QVERIFY2(made() < 120, qPrintable(QString::number(made())));
}

// Mend: the Cast tab made a card, its buttons and a chip for every scene of every character, and
// destroyed them all whenever the cards changed; 2,000 scenes took over half a second.
void TestProductionView::aLongCastMakesCardsOnlyForWhatIsInView()
{
    // Speaker n talks in scenes n and n + 1 of 301.
    QString source;
    for (int scene = 1; scene <= 301; ++scene) {
        source += u"INT. ROOM %1 - DAY\n\nA lamp.\n\n"_s.arg(scene);
        if (scene > 1)
            source += u"SPEAKER %1\nAgain.\n\n"_s.arg(scene - 1, 3, 10, QLatin1Char('0'));
        if (scene <= 300)
            source += u"SPEAKER %1\nFirst.\n\n"_s.arg(scene, 3, 10, QLatin1Char('0'));
    }
    ProductionWindow window(source);
    window.library->update([](Draft &draft) {
        CharacterBibleEntry entry;
        entry.name = u"SPEAKER 300"_s;
        entry.role = u"The last to speak"_s;
        upsertCharacterBible(draft, entry);
    });
    window.state().setProductionTab(ProductionReport::cast);
    window.settle();
    auto *panel = dynamic_cast<CharacterCastPanel *>(window.view().tabView(ProductionReport::cast));
    QVERIFY(panel && panel->isVisible());
    QCOMPARE(panel->cardTexts().size(), 300);
    // (The cards have no meta-object of their own, so they are told apart by their type.)
    const auto made = [&] {
        const QList<QWidget *> widgets = panel->findChildren<QWidget *>();
        return std::count_if(widgets.cbegin(), widgets.cend(),
                             [](QWidget *widget) { return dynamic_cast<BibleCard *>(widget); });
    };
    QVERIFY2(made() < 20, qPrintable(QString::number(made())));

    // Scrolled to the end, the cards in view show their own texts and chips, the last with its summary.
    QScrollBar *bar = panel->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QVERIFY2(made() < 20, qPrintable(QString::number(made())));
    const QList<QWidget *> shown = panel->list()->shownWidgets();
    QVERIFY(!shown.isEmpty());
    auto *last = static_cast<BibleCard *>(shown.constLast());
    QCOMPARE(last->objectName(), u"SPEAKER 300"_s);
    QStringList labels;
    for (auto *label : last->findChildren<QLabel *>()) {
        if (label->isVisibleTo(last))
            labels << label->text();
    }
    QCOMPARE(labels.constLast(), u"The last to speak"_s);
    SceneChips *row = nullptr;
    for (QWidget *widget : last->findChildren<QWidget *>()) {
        if (auto *found = dynamic_cast<SceneChips *>(widget))
            row = found;
    }
    QVERIFY(row);
    QCOMPARE(row->chipTexts(), (QStringList{u"300"_s, u"301"_s}));
    // A card above, with no summary, is as tall as its own texts.
    auto *before = static_cast<BibleCard *>(shown.at(shown.size() - 2));
    QCOMPARE(before->objectName(), u"SPEAKER 299"_s);
    QCOMPARE(before->height(), LazyColumn::measuredHeight(before, before->width()));
    QCOMPARE(last->height(), LazyColumn::measuredHeight(last, last->width()));

    // A card's buttons act on the card they show, wherever it stands.
    panel->bibleButton(u"SPEAKER 001"_s)->click();
    window.settle();
    CharacterBibleSheet *sheet = window.studio->productionSheets()->characterSheet();
    QVERIFY(sheet && sheet->isVisible());
    QCOMPARE(sheet->title(), u"SPEAKER 001"_s);
    QCOMPARE(bar->value(), BibleCardList::margin);  // the card was brought into view
    QVERIFY2(made() < 20, qPrintable(QString::number(made())));
}

void TestProductionView::bothExportsWriteTheirFiles()
{
    ProductionWindow window(script);
    window.library->update([](Draft &draft) {
        const qsizetype at = draft.source.indexOf(u"red mug"_s);
        QVERIFY(tag(draft, TextRange{at, 7}, u"=HYPERLINK(1)"_s, BreakdownDepartment::props));
    });
    window.settle();

    window.exportTo(u"breakdown.csv"_s);
    window.view().exportButton()->click();
    QCOMPARE(window.saves->panels.constLast().defaultName, u"The Long Night - Breakdown.csv"_s);
    QVERIFY(window.written(u"breakdown.csv"_s).contains(u"KITCHEN"_s));

    window.state().setProductionTab(ProductionReport::items);
    window.settle();
    auto *items = dynamic_cast<TaggedItemsView *>(window.view().tabView(ProductionReport::items));
    window.exportTo(u"props.csv"_s);
    window.view().setDepartment(BreakdownDepartment::props);
    window.view().setQuery(u"nothing matches"_s);  // the filter text plays no part in the export
    items->exportMenu()->menu()->actions().at(1)->trigger();
    QCOMPARE(window.saves->panels.constLast().defaultName, u"The Long Night - Props.csv"_s);
    const QString csv = window.written(u"props.csv"_s);
    QVERIFY2(csv.contains(u"\"'=HYPERLINK(1)\""_s), qPrintable(csv));  // guarded against formulas
    QVERIFY(!window.library->error());

    window.exportTo(u"props.pdf"_s);
    items->exportMenu()->menu()->actions().at(0)->trigger();
    QVERIFY(window.written(u"props.pdf"_s).startsWith(u"%PDF"_s));
}

void TestProductionView::continuityOpensTheSceneAWarningNames()
{
    ProductionWindow window(script);
    window.state().setProductionTab(ProductionReport::continuity);
    window.settle();
    auto *panel = dynamic_cast<ContinuityPanel *>(window.view().tabView(ProductionReport::continuity));
    QVERIFY(panel && panel->isVisible());
    QCOMPARE(panel->headerLine(), u"No flags right now."_s);
    QVERIFY(panel->emptyState()->isVisible());
    QCOMPARE(panel->emptyState()->title(), u"Looking clean"_s);

    // A tag in the second scene loses its text: one warning, about that scene.
    window.library->update([](Draft &draft) {
        const qsizetype at = draft.source.indexOf(u"red mug"_s, draft.source.indexOf(u"GARDEN"_s));
        QVERIFY(tag(draft, TextRange{at, 7}, u"Red Mug"_s, BreakdownDepartment::props));
    });
    window.library->update([](Draft &draft) {
        replaceScript(draft, QString(draft.source).replace(u"The red mug lies"_s, u"A cup lies"_s));
    });
    window.settle();
    QCOMPARE(panel->headerLine(), u"1 items to review across tags, schedule, and coverage."_s);
    QCOMPARE(panel->rowTexts(), (QStringList{u"WARNING Tag needs review"_s}));
    QPushButton *open = panel->openButton(0);
    QVERIFY(open);
    open->click();
    window.settle();
    QCOMPARE(window.state().workspace(), Workspace::script);
    QCOMPARE(window.state().selectedScene(), 2);
}

// Beside its chips, a card's strip of scene chips shows the card's own colour, in both appearances.
void TestProductionView::sceneChipsShowTheCardBehindThem()
{
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        CardFrame card(Palette::Color::card, 8);
        card.setPalette(Palette::widgetPalette(scheme));
        auto *layout = new QVBoxLayout(&card);
        ScriptScene scene;
        scene.number = 2;
        scene.title = QStringLiteral("INT. HALL - DAY");
        auto *chips = new SceneChips({scene}, [](const ScriptScene &) {}, &card);
        layout->addWidget(chips);
        card.resize(400, 60);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        const QImage image = card.grab().toImage();
        const QPoint beside = chips->mapTo(&card, QPoint(chips->width() - 5, chips->height() / 2));
        QCOMPARE(image.pixelColor(beside), Palette::of(Palette::Color::card, card.palette()));
    }
}

// Mend: a lead's row of 1,920 chips moved about a chip and a half a sideways notch (1,300 notches
// to the last chip) and showed no scroll bar. A bar under the chips shows where the row stands and
// moves it, and a notch moves about a row's width of chips.
void TestProductionView::aLeadsChipRowShowsItsBarAndMovesARowANotch()
{
    QString source;
    for (int scene = 1; scene <= 1920; ++scene)
        source += u"INT. ROOM %1 - DAY\n\nALICE\nHello.\n\n"_s.arg(scene);
    ProductionWindow window(source);
    window.studio->window()->resize(1100, 700);
    window.state().setProductionTab(ProductionReport::cast);
    window.settle();
    auto *panel = dynamic_cast<CharacterCastPanel *>(window.view().tabView(ProductionReport::cast));
    QVERIFY(panel);
    auto *row = panel->sidesButton(u"ALICE"_s)->parentWidget()->findChild<SceneChips *>();
    QVERIFY(row && row->isVisible());
    QScrollBar *bar = row->scrollBar();
    QVERIFY(bar && bar->isVisible());
    QVERIFY(row->rect().contains(bar->geometry()));
    QVERIFY(bar->geometry().top() > row->chipRect(0).bottom());
    // The card is measured with the bar: nothing in it is squeezed.
    QCOMPARE(row->height(), row->heightForWidth(row->width()));
    QWidget *card = row->parentWidget();
    QVERIFY(row->geometry().bottom() < card->height() - BibleCard::padding + 1);
    for (auto *label : card->findChildren<StudioWidgets::Label *>()) {
        if (label->isVisible())
            QVERIFY(label->height() >= QFontMetrics(label->font()).height());
    }
    // Painted under the chips, on the card.
    const QImage painted = row->grab().toImage();
    QVERIFY(painted.pixelColor(bar->geometry().center()) != painted.pixelColor(row->chipRect(0).right() + 3, 2));

    const auto turn = [&](QWidget *over, QPoint angle) {
        const QPoint at(over->width() / 2, over->height() / 2);
        QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(over, &wheel);
    };
    // An upright notch over the bar is the list's, not the row's.
    turn(bar, QPoint(0, -120));
    QCOMPARE(row->scrollOffset(), 0);
    // Sideways, a notch moves about a row's width, over the chips or the bar alike.
    int notches = 0;
    while (notches < 2000 && row->chipRect(1919).right() >= row->width()) {
        turn(notches % 2 ? static_cast<QWidget *>(bar) : row, QPoint(-120, 0));
        ++notches;
    }
    QVERIFY(row->rect().contains(row->chipRect(1919)));
    const int rowWidths = (row->chipRect(1919).right() + row->scrollOffset()) / row->width();
    QVERIFY2(notches <= rowWidths * 11 / 10 + 2, qPrintable(u"%1 notches for %2 row widths"_s.arg(notches).arg(rowWidths)));
    QCOMPARE(bar->value(), row->scrollOffset());
    // The bar moves the row: a click before its handle goes back a row's width.
    const int before = row->scrollOffset();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 4, bar->height() / 2));
    QTRY_VERIFY(row->scrollOffset() < before);
    QCOMPARE(row->scrollOffset(), bar->value());
}

// Mend: a lead's card held a button per scene, so entering Cast at 2,000 scenes took a third of a
// second; one row now paints them, and every chip must still open its scene by mouse and by keys.
void TestProductionView::everyChipOfALeadIsShownClickableAndReachedByKeys()
{
    QString source;
    for (int scene = 1; scene <= 120; ++scene)
        source += u"INT. ROOM %1 - DAY\n\nA lamp.\n\nALICE\nHello.\n\n"_s.arg(scene);
    ProductionWindow window(source);
    window.studio->window()->resize(900, 700);
    window.state().setProductionTab(ProductionReport::cast);
    window.settle();
    auto *panel = dynamic_cast<CharacterCastPanel *>(window.view().tabView(ProductionReport::cast));
    QVERIFY(panel);
    QPushButton *sides = panel->sidesButton(u"ALICE"_s);
    QVERIFY(sides);
    auto *row = sides->parentWidget()->findChild<SceneChips *>();
    QVERIFY(row && row->isVisible());
    QStringList numbers;
    for (int scene = 1; scene <= 120; ++scene)
        numbers << QString::asprintf("%02d", scene);
    QCOMPARE(row->chipTexts(), numbers);
    for (int chip = 1; chip < 120; ++chip)
        QCOMPARE(row->chipRect(chip).left(), row->chipRect(chip - 1).right() + 1 + 6);

    // Painted: the first chip in the rail's colour, the scene's title as its tip and its name.
    const QImage painted = row->grab().toImage();
    const QRect first = row->chipRect(0);
    QCOMPARE(painted.pixelColor(first.center().x(), first.top() + 3), Palette::of(Palette::Color::rail, row->palette()));
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(row);
    QVERIFY(access);
    QCOMPARE(access->childCount(), 120);
    QCOMPARE(access->child(119)->text(QAccessible::Name), u"Scene 120"_s);
    QCOMPARE(access->child(119)->text(QAccessible::Description), u"INT. ROOM 120 - DAY"_s);

    // The last chip, brought into view by a sideways wheel, opens its scene on a click.
    for (int turn = 0; turn < 400 && row->chipRect(119).right() >= row->width(); ++turn) {
        const QPoint at(row->width() / 2, row->height() / 2);
        QWheelEvent wheel(at, row->mapToGlobal(at), QPoint(), QPoint(-120, 0), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(row, &wheel);
    }
    QVERIFY(row->rect().contains(row->chipRect(119)));
    QTest::mouseClick(row, Qt::LeftButton, {}, row->chipRect(119).center());
    QCOMPARE(window.state().workspace(), Workspace::script);
    QCOMPARE(window.state().selectedScene(), 120);

    // By keys: Tab from Sides reaches the first chip with its focus mark, Tab and the arrows step,
    // Return opens the chip in focus.
    window.state().switchWorkspace(Workspace::production);
    window.settle();
    sides = panel->sidesButton(u"ALICE"_s);
    row = sides->parentWidget()->findChild<SceneChips *>();
    sides->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(sides, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), row);
    QCOMPARE(row->currentChip(), 0);
    const QRect focused = row->chipRect(0);
    const QColor ring = row->grab().toImage().pixelColor(focused.left() + 1, focused.center().y());
    QCOMPARE(ring, Palette::of(Palette::Color::accent, row->palette()));
    QTest::keyClick(row, Qt::Key_Tab);
    QTest::keyClick(row, Qt::Key_Right);
    QTest::keyClick(row, Qt::Key_Right);
    QTest::keyClick(row, Qt::Key_Left);
    QCOMPARE(row->currentChip(), 2);
    QCOMPARE(QApplication::focusWidget(), row);
    QTest::keyClick(row, Qt::Key_Backtab);
    QTest::keyClick(row, Qt::Key_Backtab);
    QTest::keyClick(row, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), sides);  // Shift+Tab leaves past the first chip
    QTest::keyClick(sides, Qt::Key_Tab);
    QTest::keyClick(row, Qt::Key_Tab);
    QTest::keyClick(row, Qt::Key_Return);
    QCOMPARE(window.state().workspace(), Workspace::script);
    QCOMPARE(window.state().selectedScene(), 2);
}

void TestProductionView::aClickedTabGivesItsContentTheKeyboard_data()
{
    QTest::addColumn<ProductionReport>("tab");
    QTest::newRow("Cast") << ProductionReport::cast;
    QTest::newRow("Tagged Items") << ProductionReport::items;
    QTest::newRow("Stripboard") << ProductionReport::stripboard;
}

// Mend: the segments take no focus from a click, so Tab went on from wherever the keyboard was.
void TestProductionView::aClickedTabGivesItsContentTheKeyboard()
{
    QFETCH(ProductionReport, tab);
    ProductionWindow window(script);
    window.studio->activateWindow();
    window.studio->sidebar()->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(window.view().tabButton(tab), Qt::LeftButton);
    window.settle();
    QWidget *content = window.view().tabView(tab);
    QVERIFY(content);
    QTRY_VERIFY(content->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == content);
}

QTEST_MAIN(TestProductionView)
#include "tst_productionview.moc"

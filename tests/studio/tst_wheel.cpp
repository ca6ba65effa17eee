// The mouse wheel over a picker, spin box, slider or calendar the user has not focused scrolls what
// holds it and changes nothing, in every workspace, Production tab and sheet of the window.
#include "helpers_studio.h"

#include "library/library.h"
#include "library/studiostate.h"
#include "model/json.h"
#include "planning/breakdowntagging.h"
#include "planning/projectplanning.h"
#include "production/coveragelist.h"
#include "production/coverageview.h"
#include "production/breakdowntagsheet.h"
#include "production/productionsheets.h"
#include "production/productionview.h"
#include "schedule/shootdatecalendar.h"
#include "schedule/shootdaysheet.h"
#include "schedule/shootscheduleview.h"
#include "schedule/striplist.h"
#include "storyboard/storyboardview.h"
#include "studio/studio.h"
#include "studio/studiocommands.h"
#include "widgets/applicationstyle.h"
#include "widgets/focusmark.h"
#include "widgets/wheelguard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QAbstractItemView>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Twelve scenes with cast and a tagged prop, sixty shots on the first three, two shoot days and a
// snapshot: every workspace, tab and sheet has something to show.
Draft busyProject()
{
    Draft draft;
    draft.title = u"Wheel"_s;
    QStringList scenes;
    for (int i = 1; i <= 12; ++i)
        scenes << u"INT. ROOM %1 - DAY\n\nANNA lifts the red mug in room %1.\n\nANNA\nLine %1.\n\nBEN\nReply %1.\n"_s.arg(i);
    draft.source = scenes.join(u'\n');
    preparePlanning(draft);
    Planning &planning = *draft.planning;
    for (int i = 0; i < 60; ++i) {
        Shot shot;
        shot.sceneID = planning.sceneIDs.at(i % 3);
        shot.title = u"Shot %1"_s.arg(i + 1);
        shot.status = i % 5 == 0 ? ShotStatus::ready : ShotStatus::planned;
        planning.shots.append(shot);
    }
    ShootDay first;
    first.name = u"Day 1"_s;
    first.date = Date{1000};
    first.sceneIDs = {planning.sceneIDs.at(0), planning.sceneIDs.at(1), planning.sceneIDs.at(2)};
    ShootDay second;
    second.name = u"Day 2"_s;
    second.date = Date{90000};
    second.sceneIDs = {planning.sceneIDs.at(3), planning.sceneIDs.at(4)};
    planning.shootDays = QList<ShootDay>{first, second};
    const qsizetype mug = draft.source.indexOf(u"red mug"_s);
    tag(draft, TextRange{mug, 7}, u"Red Mug"_s, BreakdownDepartment::props);
    takeSnapshot(draft, u"First"_s);
    return draft;
}

struct Window {
    StudioFixture fixture;
    bool showsLibrary = false;
    std::unique_ptr<Studio> studio;

    Window()
    {
        fixture.library->add(busyProject());
        studio = std::make_unique<Studio>(
            *fixture.library, Binding<StudioAppearance>{},
            Binding<bool>{[this] { return showsLibrary; }, [this](bool shows) { showsLibrary = shows; }},
            fixture.settings.get());
        studio->resize(1420, 900);
        studio->show();
        settle();
    }
    ~Window()
    {
        studio.reset();
    }
    StudioState &state() { return studio->state(); }
    Library &library() { return *fixture.library; }
    void settle()
    {
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        studio->render();
        QCoreApplication::processEvents();
    }
    QUuid firstDay() { return library().draft().planning->shootDays->front().id; }
    ProductionView &production(ProductionReport tab)
    {
        state().switchWorkspace(Workspace::production);
        state().setProductionTab(tab);
        settle();
        return *studio->productionView();
    }
    ShootScheduleView &schedule()
    {
        state().setScheduleDay(firstDay());
        return *dynamic_cast<ShootScheduleView *>(production(ProductionReport::schedule).tabView(ProductionReport::schedule));
    }
    StoryboardView &storyboard()
    {
        state().switchWorkspace(Workspace::storyboard);
        settle();
        return *studio->storyboard();
    }
};

// Everything the store holds and the view state the pickers could change, as one value.
QByteArray fingerprint(Window &window)
{
    StudioState &state = window.state();
    QByteArray print = Json::encode(window.library().draft());
    const auto id = [](const std::optional<QUuid> &day) { return day ? day->toByteArray() : QByteArray("-"); };
    print += ' ' + QByteArray::number(int(state.workspace())) + ' ' + QByteArray::number(int(state.productionTab()))
        + ' ' + QByteArray::number(state.selectedScene()) + ' ' + id(state.coverageDay()) + ' '
        + id(state.scheduleDay()) + ' ' + QByteArray::number(int(state.storyboardScope().kind)) + ' '
        + state.storyboardScope().sceneID.toByteArray();
    return print;
}

// What the control shows now.
QString valueOf(QWidget *control)
{
    if (auto *picker = qobject_cast<QComboBox *>(control))
        return QString::number(picker->currentIndex()) + u' ' + picker->currentText();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(control))
        return spin->text();
    if (auto *slider = qobject_cast<QAbstractSlider *>(control))
        return QString::number(slider->value());
    if (auto *calendar = qobject_cast<QCalendarWidget *>(control))
        return calendar->selectedDate().toString(Qt::ISODate) + u' ' + QString::number(calendar->monthShown());
    return QString();
}

// The wheel turned by whole notches (negative: towards the user, down the page) with the pointer
// over the middle of the control, delivered to the part of it under the pointer.
void turnWheel(QWidget *control, int notches)
{
    const QPoint centre = control->rect().center();
    QWidget *target = control->childAt(centre);
    if (!target)
        target = control;
    const QPointF at = target->mapFrom(control, QPointF(centre));
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// The innermost area around the control that can scroll up and down.
QScrollBar *scrollingHolder(QWidget *control)
{
    for (QWidget *holder = control->parentWidget(); holder && !holder->isWindow(); holder = holder->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(holder);
            area && area->verticalScrollBar()->maximum() > area->verticalScrollBar()->minimum())
            return area->verticalScrollBar();
    }
    return nullptr;
}

QList<QPointer<QWidget>> visibleControls(QWidget *root)
{
    QList<QPointer<QWidget>> controls;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (widget->isVisible() && WheelGuard::guardedControl(widget) == widget)
            controls.append(widget);
    }
    return controls;
}

// Where the wheel is tried: the window (or sheet) to search, once the place is shown.
struct Place {
    const char *name;
    int least;  // controls that must be found there
    std::function<QWidget *(Window &)> show;
};

const QList<Place> &places()
{
    static const QList<Place> all{
        {"Script", 0, [](Window &w) { w.state().switchWorkspace(Workspace::script); w.settle(); return w.studio.get(); }},
        {"Scene Board", 0, [](Window &w) { w.state().switchWorkspace(Workspace::board); w.settle(); return w.studio.get(); }},
        {"Storyboard frames", 1, [](Window &w) { w.storyboard(); return w.studio.get(); }},
        {"Storyboard shot list", 1,
         [](Window &w) {
             w.storyboard().setDisplay(StoryboardDisplay::list);
             w.settle();
             return w.studio.get();
         }},
        {"Breakdown", 0, [](Window &w) { w.production(ProductionReport::scenes); return w.studio.get(); }},
        {"Cast", 0, [](Window &w) { w.production(ProductionReport::cast); return w.studio.get(); }},
        {"Locations", 0, [](Window &w) { w.production(ProductionReport::locations); return w.studio.get(); }},
        {"Tagged Items", 1, [](Window &w) { w.production(ProductionReport::items); return w.studio.get(); }},
        {"Stripboard and its dock", 3, [](Window &w) { w.production(ProductionReport::stripboard); return w.studio.get(); }},
        {"DOOD", 0, [](Window &w) { w.production(ProductionReport::dood); return w.studio.get(); }},
        {"Shoot Days", 2, [](Window &w) { w.schedule(); w.settle(); return w.studio.get(); }},
        {"Coverage", 10,
         [](Window &w) {
             w.state().setCoverageDay(w.firstDay());
             w.production(ProductionReport::coverage);
             return w.studio.get();
         }},
        {"Continuity", 0, [](Window &w) { w.production(ProductionReport::continuity); return w.studio.get(); }},
        {"Memos", 0, [](Window &w) { w.production(ProductionReport::memos); return w.studio.get(); }},
        {"Shot sheet", 4,
         [](Window &w) -> QWidget * {
             StoryboardView &board = w.storyboard();
             board.editShot(w.library().draft().planning->shots.front());
             w.settle();
             return board.shotSheet();
         }},
        {"Quick add: pasted list", 1,
         [](Window &w) -> QWidget * {
             StoryboardView &board = w.storyboard();
             board.openQuickAdd(QuickAddMode::paste);
             w.settle();
             return board.quickShotsSheet();
         }},
        {"Quick add: coverage template", 2,
         [](Window &w) -> QWidget * {
             StoryboardView &board = w.storyboard();
             board.openQuickAdd(QuickAddMode::coverageTemplate);
             w.settle();
             return board.quickShotsSheet();
         }},
        {"Day sheet: schedule", 1,
         [](Window &w) -> QWidget * {
             ShootScheduleView &schedule = w.schedule();
             schedule.editDay(ShootDaySheet::Section::schedule);
             w.settle();
             return schedule.sheet();
         }},
        {"Day sheet: logistics", 0,
         [](Window &w) -> QWidget * {
             ShootScheduleView &schedule = w.schedule();
             schedule.editDay(ShootDaySheet::Section::logistics);
             w.settle();
             return schedule.sheet();
         }},
        {"Rewrite sheet: rename", 1,
         [](Window &w) -> QWidget * {
             w.state().setRewriteMode(RewriteMode::rename);
             w.settle();
             return w.studio->commands()->rewriteView();
         }},
        {"Rewrite sheet: replace", 0,
         [](Window &w) -> QWidget * {
             w.state().setRewriteMode(RewriteMode::replace);
             w.settle();
             return w.studio->commands()->rewriteView();
         }},
        {"Tag sheet", 1,
         [](Window &w) -> QWidget * {
             w.state().switchWorkspace(Workspace::script);
             const qsizetype at = w.library().draft().source.indexOf(u"mug"_s);
             w.state().beginTag(TextRange{at, 3});
             w.settle();
             return w.studio->productionSheets()->tagSheet();
         }},
        {"Project details", 1,
         [](Window &w) -> QWidget * {
             w.state().setProjectEdit(ProjectEdit{w.library().draft()});
             w.settle();
             return w.studio->commands()->projectSheet();
         }},
        {"Compare revisions", 2,
         [](Window &w) -> QWidget * {
             w.state().setComparison(ComparisonRequest{QUuid::createUuid(), std::nullopt});
             w.settle();
             return w.studio->commands()->comparisonSheet();
         }},
    };
    return all;
}

} // namespace

class TestWheel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void unfocusedControlsNeverTakeTheWheel_data();
    void unfocusedControlsNeverTakeTheWheel();
    void coverageStatusesStayWhileTheListScrolls();
    void aControlGivenTheFocusTakesTheWheel();
    void theControlFocusedAsASheetOpensKeepsTheWheel_data();
    void theControlFocusedAsASheetOpensKeepsTheWheel();
    void pickersTakeTheFocusByTabOnly();
    void aClickOnADayGivesTheCalendarItsArrowsNotTheWheel();
    void tabWalksEveryControlOfTheShownTab_data();
    void tabWalksEveryControlOfTheShownTab();
};

void TestWheel::initTestCase()
{
    // As the application does: the style brings the rule to every window.
    QApplication::setStyle(new ApplicationStyle);
}

void TestWheel::unfocusedControlsNeverTakeTheWheel_data()
{
    QTest::addColumn<int>("place");
    for (qsizetype i = 0; i < places().size(); ++i)
        QTest::newRow(places().at(i).name) << int(i);
}

void TestWheel::unfocusedControlsNeverTakeTheWheel()
{
    QFETCH(int, place);
    Window window;
    QWidget *root = places().at(place).show(window);
    QVERIFY(root && root->isVisible());
    const QList<QPointer<QWidget>> controls = visibleControls(root);
    QVERIFY2(controls.size() >= places().at(place).least, qPrintable(QString::number(controls.size())));

    for (const QPointer<QWidget> &control : controls) {
        if (!control || !control->isVisible())
            continue; // a row the scrolling put away
        const QString name = QString::fromLatin1(control->metaObject()->className()) + u' '
            + control->accessibleName() + u' ' + control->objectName();
        // A real wheel gives the focus to a wheel-focus widget under it before anyone sees it.
        QList<QWidget *> parts = control->findChildren<QWidget *>();
        parts.append(control);
        for (QWidget *part : std::as_const(parts))
            QVERIFY2((part->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus, qPrintable(name));
        if (QWidget *focus = QApplication::focusWidget(); focus && (focus == control || control->isAncestorOf(focus)))
            focus->clearFocus();

        QScrollBar *scroll = scrollingHolder(control);
        const int offset = scroll ? scroll->value() : 0;
        const QByteArray before = fingerprint(window);
        const QString value = valueOf(control);
        for (int notches : {-3, 3, 1, -1}) {
            if (!control)
                break;
            const int at = scroll ? scroll->value() : 0;
            turnWheel(control, notches);
            QCoreApplication::processEvents();
            QVERIFY2(fingerprint(window) == before, qPrintable(name));
            // A list that scrolled may show another record in the same control.
            if (!scroll && control)
                QVERIFY2(valueOf(control) == value, qPrintable(name));
            if (scroll && notches < 0 && at < scroll->maximum())
                QVERIFY2(scroll->value() > at, qPrintable(name + u" did not scroll its list"_s));
            if (scroll && notches > 0 && at > scroll->minimum())
                QVERIFY2(scroll->value() < at, qPrintable(name + u" did not scroll its list"_s));
        }
        if (scroll)
            scroll->setValue(offset);
        QCoreApplication::processEvents();
        if (control)
            QCOMPARE(valueOf(control), value);
    }
    window.settle();
}

// The reported case: three notches over the Status column of a long coverage list moved shot after
// shot to another status as it slid under the pointer.
void TestWheel::coverageStatusesStayWhileTheListScrolls()
{
    Window window;
    window.state().setCoverageDay(window.firstDay());
    auto *coverage = dynamic_cast<CoverageView *>(window.production(ProductionReport::coverage).tabView(ProductionReport::coverage));
    QVERIFY(coverage);
    const QByteArray before = fingerprint(window);
    QScrollBar *scroll = coverage->scrollArea()->verticalScrollBar();
    QVERIFY(scroll->maximum() > 0);
    for (int notch = 0; notch < 12; ++notch) {
        // Whichever status picker is under the pointer now, as the rows slide by.
        QComboBox *status = nullptr;
        for (QComboBox *picker : coverage->findChildren<QComboBox *>()) {
            if (picker->isVisible() && picker != coverage->dayPicker() && picker != coverage->filterPicker()) {
                status = picker;
                break;
            }
        }
        QVERIFY(status);
        const int at = scroll->value();
        turnWheel(status, -1);
        QCoreApplication::processEvents();
        QVERIFY(scroll->value() > at || at == scroll->maximum());
        QVERIFY(fingerprint(window) == before);
    }
    QVERIFY(scroll->value() > 0);
}

// The rule keeps the wheel from controls the user did not choose; one the user gave the keyboard
// to takes it as before, and a scroll bar always does.
void TestWheel::aControlGivenTheFocusTakesTheWheel()
{
    QScrollArea area;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    auto *picker = new QComboBox(content);
    picker->addItems({u"Planned"_s, u"Ready"_s, u"Filmed"_s});
    auto *slider = new QSlider(Qt::Horizontal, content);
    slider->setRange(0, 10);
    column->addWidget(picker);
    column->addWidget(slider);
    column->addSpacing(2000);
    area.setWidget(content);
    area.resize(300, 200);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));

    // The window may give its first control the focus as it opens: that is not the user's choice.
    picker->setFocus(Qt::ActiveWindowFocusReason);
    turnWheel(picker, -1);
    QCOMPARE(picker->currentIndex(), 0);
    QVERIFY(area.verticalScrollBar()->value() > 0);
    area.verticalScrollBar()->setValue(0);

    // Nor is the focus Qt hands on with the Tab reason by itself, with no Tab pressed (the control
    // that held it hidden or disabled).
    picker->clearFocus();
    picker->setFocus(Qt::TabFocusReason);
    QVERIFY(picker->hasFocus());
    turnWheel(picker, -1);
    QCOMPARE(picker->currentIndex(), 0);
    area.verticalScrollBar()->setValue(0);

    // The user's own Tab is.
    picker->clearFocus();
    area.setFocus(Qt::OtherFocusReason);
    for (int step = 0; step < 4 && !picker->hasFocus(); ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(picker->hasFocus());
    turnWheel(picker, -1);
    QCOMPARE(picker->currentIndex(), 1);
    QCOMPARE(area.verticalScrollBar()->value(), 0);

    turnWheel(slider, 1);
    QCOMPARE(slider->value(), 0);
    QTest::keyClick(picker, Qt::Key_Tab);
    QVERIFY(slider->hasFocus());
    turnWheel(slider, 1);
    QVERIFY(slider->value() > 0);

    // Focus the program moves there is not the user's either.
    picker->setFocus(Qt::OtherFocusReason);
    turnWheel(picker, 1);
    QCOMPARE(picker->currentIndex(), 1);

    turnWheel(area.verticalScrollBar(), -1);
    QVERIFY(area.verticalScrollBar()->value() > 0);
}

void TestWheel::theControlFocusedAsASheetOpensKeepsTheWheel_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<bool>("focusedControl");  // a picker, spin box or calendar has the focus at opening
    for (qsizetype i = 0; i < places().size(); ++i) {
        const QByteArray name(places().at(i).name);
        if (name.contains("sheet") || name.startsWith("Quick add") || name == "Project details"
            || name == "Compare revisions")
            QTest::newRow(places().at(i).name) << int(i) << (name == "Quick add: coverage template");
    }
}

// Mend: the template picker of "Use a Coverage Template…" had the keyboard from the moment the
// sheet opened, showed no mark of it, and the wheel over it changed the template.
void TestWheel::theControlFocusedAsASheetOpensKeepsTheWheel()
{
    QFETCH(int, place);
    QFETCH(bool, focusedControl);
    Window window;
    QWidget *sheet = places().at(place).show(window);
    QVERIFY(sheet && sheet->isVisible() && sheet->isWindow());
    QApplication::setActiveWindow(sheet);
    QVERIFY(QTest::qWaitForWindowActive(sheet));
    window.settle();
    QWidget *control = WheelGuard::guardedControl(QApplication::focusWidget());
    if (focusedControl)
        QVERIFY(control);
    if (!control)
        return;
    const QString name = QString::fromLatin1(control->metaObject()->className()) + u' ' + control->accessibleName();

    const QByteArray before = fingerprint(window);
    const QString value = valueOf(control);
    for (int notches : {-1, -3, 3, 1}) {
        turnWheel(control, notches);
        QCoreApplication::processEvents();
        QVERIFY2(valueOf(control) == value, qPrintable(name));
        QVERIFY2(fingerprint(window) == before, qPrintable(name));
    }

    // The focus it holds shows.
    const QImage focused = control->grab().toImage();
    QWidget *holder = QApplication::focusWidget();
    holder->clearFocus();
    QCoreApplication::processEvents();
    const QImage unfocused = control->grab().toImage();
    QVERIFY2(focused != unfocused, qPrintable(name + u" shows no focus"_s));
}

// A click that chose an item leaves the keyboard where it was, as a button's click does, so the
// picker it chose in does not take the next turn of the wheel; Tab still reaches it.
void TestWheel::pickersTakeTheFocusByTabOnly()
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *picker = new QComboBox(&window);
    picker->addItems({u"Planned"_s, u"Ready"_s});
    auto *editable = new QComboBox(&window);
    editable->setEditable(true);
    auto *spin = new QSpinBox(&window);
    auto *calendar = new QCalendarWidget(&window);
    for (QWidget *widget : {static_cast<QWidget *>(picker), static_cast<QWidget *>(editable),
                            static_cast<QWidget *>(spin), static_cast<QWidget *>(calendar)})
        column->addWidget(widget);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(picker->focusPolicy(), Qt::TabFocus);
    // A calendar's arrows go on from the day clicked; it still never takes the focus from the wheel.
    QCOMPARE(calendar->focusProxy()->focusPolicy(), Qt::StrongFocus);
    // Typing needs a click to reach the text.
    QCOMPARE(editable->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(spin->focusPolicy(), Qt::StrongFocus);
}

// Mend: a click on a day of the shoot day sheet's calendar sent the keyboard to the form around
// it, so the arrows did nothing; neither the calendar nor the default Save Day showed the focus.
void TestWheel::aClickOnADayGivesTheCalendarItsArrowsNotTheWheel()
{
    Window window;
    ShootScheduleView &schedule = window.schedule();
    schedule.editDay(ShootDaySheet::Section::schedule);
    window.settle();
    ShootDaySheet *sheet = schedule.sheet();
    QVERIFY(sheet);
    QApplication::setActiveWindow(sheet);
    QVERIFY(QTest::qWaitForWindowActive(sheet));
    ShootDateCalendar *calendar = sheet->calendar();
    auto *days = calendar->findChild<QAbstractItemView *>();
    QVERIFY(days);
    QVERIFY(!FocusMark::shown(days));

    // The day beside the one shown, clicked.
    const QModelIndex shown = days->currentIndex();
    const QModelIndex beside = shown.sibling(shown.row(), shown.column() < 6 ? shown.column() + 1 : shown.column() - 1);
    const QDate before = calendar->selectedDate();
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(beside).center());
    const QDate clicked = calendar->selectedDate();
    QCOMPARE(std::abs(before.daysTo(clicked)), 1);
    QCOMPARE(sheet->day().date.toDateTime().toLocalTime().date(), clicked);
    QCOMPARE(QApplication::focusWidget(), days);
    QVERIFY(FocusMark::shown(days));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(calendar->selectedDate(), clicked.addDays(7));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(calendar->selectedDate(), clicked.addDays(6));
    QCOMPARE(sheet->day().date.toDateTime().toLocalTime().date(), clicked.addDays(6));

    // The wheel never picks a day, focused or not.
    for (int notches : {-1, 2}) {
        turnWheel(calendar, notches);
        QCOMPARE(calendar->selectedDate(), clicked.addDays(6));
        QCOMPARE(sheet->day().date.toDateTime().toLocalTime().date(), clicked.addDays(6));
    }

    // The default button looks otherwise when it holds the focus.
    QPushButton *save = sheet->saveButton();
    save->setFocus(Qt::TabFocusReason);
    QVERIFY(!FocusMark::shown(days));
    const QImage focused = save->grab().toImage();
    calendar->setFocus(Qt::OtherFocusReason);
    QVERIFY(!save->hasFocus());
    QVERIFY(focused != save->grab().toImage());
}

void TestWheel::tabWalksEveryControlOfTheShownTab_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("start");     // the header's button Tab starts from
    QTest::addColumn<QStringList>("reached");  // what Tab must come to, as place names
    const auto index = [](const char *name) {
        for (qsizetype i = 0; i < places().size(); ++i) {
            if (QByteArray(places().at(i).name) == name)
                return int(i);
        }
        return -1;
    };
    QTest::newRow("Cast") << index("Cast") << u"Export Breakdown"_s << QStringList{u"Bible"_s, u"Sides"_s};
    QTest::newRow("Tagged Items") << index("Tagged Items") << u"Export Breakdown"_s
                                  << QStringList{u"Department"_s, u"Export Department List"_s, u"Show in Script"_s,
                                                 u"Tag actions for Red Mug"_s};
    QTest::newRow("Stripboard") << index("Stripboard and its dock") << u"Export Breakdown"_s
                                << QStringList{u"Filter"_s, u"Sort"_s, u"strip 1"_s, u"strip 1 +"_s, u"strip 2"_s,
                                               u"Open"_s, u"Budget"_s, u"New Day"_s};
    QTest::newRow("Storyboard") << index("Storyboard frames") << u"Export PDF"_s
                                << QStringList{u"Edit Shot 1"_s, u"Shot actions for Shot 1"_s, u"Shot 1"_s,
                                               u"Edit Shot 4"_s};
}

namespace {

// What holds the keyboard, as the user would name it.
QString placeOfFocus()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return u"none"_s;
    if (focus->objectName() == u"stripList"_s) {
        auto *list = static_cast<StripList *>(focus);
        if (list->focusedStrip() < 0)
            return u"strip list"_s;
        return u"strip %1%2"_s.arg(list->focusedStrip() + 1).arg(list->focusesPlus() ? u" +"_s : QString());
    }
    if (focus->accessibleDescription().startsWith(u"Edit "_s))
        return focus->accessibleDescription();
    if (auto *button = qobject_cast<QAbstractButton *>(focus); button && !button->text().isEmpty())
        return button->text();
    if (!focus->accessibleName().isEmpty())
        return focus->accessibleName();
    return QString::fromLatin1(focus->metaObject()->className()) + u' ' + focus->objectName();
}

} // namespace

// Mend: Tab from the Production header never entered the content of Cast, Tagged Items or the
// Stripboard, and in the Storyboard it went from the grid to the toolbar, past every frame card.
void TestWheel::tabWalksEveryControlOfTheShownTab()
{
    QFETCH(int, place);
    QFETCH(QString, start);
    QFETCH(QStringList, reached);
    Window window;
    QWidget *root = places().at(place).show(window);
    window.studio->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.studio.get()));
    window.settle();
    QWidget *view = window.state().workspace() == Workspace::storyboard ? static_cast<QWidget *>(window.studio->storyboard())
                                                                        : window.studio->productionView();
    QVERIFY(root && view);
    QPushButton *first = nullptr;
    for (QPushButton *button : view->findChildren<QPushButton *>()) {
        if (button->text() == start && button->isVisible())
            first = button;
    }
    QVERIFY(first);
    first->setFocus(Qt::TabFocusReason);

    QStringList forth{placeOfFocus()};
    for (int step = 0; step < 200; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        window.settle();
        QWidget *focus = QApplication::focusWidget();
        if (!focus || !view->isAncestorOf(focus))
            break;
        forth << placeOfFocus();
    }
    for (const QString &name : reached)
        QVERIFY2(forth.contains(name), qPrintable(name + u" not in: "_s + forth.join(u", "_s)));
    // In reading order: what is named comes in the order named.
    qsizetype at = -1;
    for (const QString &name : reached) {
        const qsizetype found = forth.indexOf(name);
        QVERIFY2(found > at, qPrintable(name + u" out of order: "_s + forth.join(u", "_s)));
        at = found;
    }

    // Backtab walks the same places back, from the last one (reached again from the top).
    for (QAbstractScrollArea *area : view->findChildren<QAbstractScrollArea *>())
        area->verticalScrollBar()->setValue(0);
    window.settle();
    first->setFocus(Qt::TabFocusReason);
    for (qsizetype step = 1; step < forth.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        window.settle();
    }
    QStringList back{placeOfFocus()};
    while (back.size() < forth.size() && view->isAncestorOf(QApplication::focusWidget())) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        window.settle();
        back.prepend(placeOfFocus());
    }
    QCOMPARE(back, forth);
}

QTEST_MAIN(TestWheel)
#include "tst_wheel.moc"

// The Production workspace driven in the whole project window as the user drives it, offscreen,
// each step up to the window's render and paint: entering the workspace, choosing the Tagged Items
// tab, typing a letter in its filter, scrolling its list a page, dragging its scroll bar to the
// middle; opening the Cast tab; opening the shoot day sheet of a day holding every scene. The
// plans: 2,000 or 20,000 tags (the argument) on four items over three scenes, shaped like the
// 20,000-tag project of the test fixtures; scripts of 200 or 2,000 scenes with a cast of 200, or
// with four leads who speak in most scenes.
#include "library/studiostate.h"
#include "library/workspace.h"
#include "model/analysis.h"
#include "planning/projectplanning.h"
#include "planning/shootschedule.h"
#include "production/productionview.h"
#include "production/taggeditemsview.h"
#include "schedule/shootdaysheet.h"
#include "schedule/shootscheduleview.h"
#include "widgets/applicationstyle.h"

#include "dice.h"
#include "fullwindow.h"
#include "productionplans.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Four props tagged over and over: half the tags in the first scene, a quarter in each of two others.
Draft tagPlan(int tags)
{
    Draft draft;
    draft.title = u"The Quiet Distance"_s;
    draft.source = u"EXT. SALT FLATS - DAWN\n\nA road cuts across the flats. A station wagon waits, its radio on.\n\n"
                   u"INT. STATION WAGON - CONTINUOUS\n\nWREN holds a folded map and the brass keys.\n\n"
                   u"EXT. SERVICE ROAD - MORNING\n\nWren shuts the car door.\n\n"
                   u"INT. ROADSIDE MOTEL - NIGHT\n\nA lamp burns in an empty lobby.\n"_s;
    preparePlanning(draft);
    tagRepeatedly(draft, tags);
    return draft;
}

ProductionView &production(FullWindow &window)
{
    return *window.studio->productionView();
}

// The window in the Production workspace on the tab, as a click on the tab's button leaves it.
void chooseTab(FullWindow &window, ProductionReport tab)
{
    window.studio->state().switchWorkspace(Workspace::production);
    FullWindow::settle();
    production(window).tabButton(tab)->click();
    FullWindow::settle();
}

TaggedItemsView &taggedItems(FullWindow &window)
{
    return *static_cast<TaggedItemsView *>(production(window).tabView(ProductionReport::items));
}

// Entering the workspace from the script, on the tab it was left on (the Breakdown of the first
// scene, which holds half the tags).
void BM_EnterProduction(benchmark::State &state)
{
    FullWindow window(tagPlan(int(state.range(0))));
    window.studio->state().setSelectedScene(1);
    for (auto _ : state) {
        state.PauseTiming();
        window.studio->state().switchWorkspace(Workspace::script);
        FullWindow::settle();
        state.ResumeTiming();
        window.studio->state().switchWorkspace(Workspace::production);
        FullWindow::settle();
    }
}
BENCHMARK(BM_EnterProduction)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Choosing a tab in a window that has not shown it yet, from the scenes tab.
void chooseFirstTime(benchmark::State &state, const Draft &draft, ProductionReport tab)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<FullWindow>(draft);
        window->studio->state().setSelectedScene(1);
        chooseTab(*window, ProductionReport::scenes);
        state.ResumeTiming();
        production(*window).tabButton(tab)->click();
        FullWindow::settle();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

// Choosing a tab again after another one.
void chooseAgain(benchmark::State &state, const Draft &draft, ProductionReport tab, ProductionReport other)
{
    FullWindow window(draft);
    window.studio->state().setSelectedScene(1);
    chooseTab(window, tab);
    for (auto _ : state) {
        state.PauseTiming();
        production(window).tabButton(other)->click();
        FullWindow::settle();
        state.ResumeTiming();
        production(window).tabButton(tab)->click();
        FullWindow::settle();
    }
}

// Choosing Tagged Items in a window that has not shown it yet.
void BM_ChooseTaggedItems(benchmark::State &state)
{
    chooseFirstTime(state, tagPlan(int(state.range(0))), ProductionReport::items);
}
BENCHMARK(BM_ChooseTaggedItems)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Choosing it again after another tab.
void BM_ChooseTaggedItemsAgain(benchmark::State &state)
{
    chooseAgain(state, tagPlan(int(state.range(0))), ProductionReport::items, ProductionReport::scenes);
}
BENCHMARK(BM_ChooseTaggedItemsAgain)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A letter typed in the filter ("r": radio and brass keys stay), then Backspace; one key each.
void BM_TypeTaggedItemsFilter(benchmark::State &state)
{
    FullWindow window(tagPlan(int(state.range(0))));
    chooseTab(window, ProductionReport::items);
    QLineEdit *filter = production(window).filterField();
    filter->setFocus();
    bool letter = true;
    for (auto _ : state) {
        if (letter)
            FullWindow::key(filter, Qt::Key_R, u"r"_s);
        else
            FullWindow::key(filter, Qt::Key_Backspace, QString());
        FullWindow::settle();
        letter = !letter;
    }
}
BENCHMARK(BM_TypeTaggedItemsFilter)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A page further down the list (back to the top at the end), as Page Down on the scroll bar.
void BM_ScrollTaggedItemsPage(benchmark::State &state)
{
    FullWindow window(tagPlan(int(state.range(0))));
    chooseTab(window, ProductionReport::items);
    QScrollBar *bar = taggedItems(window).scrollArea()->verticalScrollBar();
    for (auto _ : state) {
        if (bar->value() + bar->pageStep() > bar->maximum())
            bar->setValue(0);
        else
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        FullWindow::settle();
    }
}
BENCHMARK(BM_ScrollTaggedItemsPage)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The scroll bar dragged from the top to the middle of the list, or back.
void BM_DragTaggedItemsToMiddle(benchmark::State &state)
{
    FullWindow window(tagPlan(int(state.range(0))));
    chooseTab(window, ProductionReport::items);
    QScrollBar *bar = taggedItems(window).scrollArea()->verticalScrollBar();
    for (auto _ : state) {
        bar->setSliderDown(true);
        bar->setSliderPosition(bar->value() == 0 ? bar->maximum() / 2 : 0);
        bar->setSliderDown(false);
        FullWindow::settle();
    }
}
BENCHMARK(BM_DragTaggedItemsToMiddle)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Choosing the Cast tab of a script of 200 or 2,000 scenes (the argument) for the first time.
void BM_ChooseCast(benchmark::State &state)
{
    chooseFirstTime(state, scriptPlan(int(state.range(0))), ProductionReport::cast);
}
BENCHMARK(BM_ChooseCast)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// Choosing it again after another tab: the cards are made afresh from the store.
void BM_ChooseCastAgain(benchmark::State &state)
{
    chooseAgain(state, scriptPlan(int(state.range(0))), ProductionReport::cast, ProductionReport::locations);
}
BENCHMARK(BM_ChooseCastAgain)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// Choosing the Cast tab for the first time when four leads speak in most of 200 or 2,000 scenes
// (the argument): four cards of a chip for nearly every scene.
void BM_ChooseCastOfLeads(benchmark::State &state)
{
    chooseFirstTime(state, leadsPlan(int(state.range(0))), ProductionReport::cast);
}
BENCHMARK(BM_ChooseCastOfLeads)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// Choosing it again after another tab.
void BM_ChooseCastOfLeadsAgain(benchmark::State &state)
{
    chooseAgain(state, leadsPlan(int(state.range(0))), ProductionReport::cast, ProductionReport::locations);
}
BENCHMARK(BM_ChooseCastOfLeadsAgain)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The shoot day sheet opened by Edit Call Times on a day holding every scene of a script of 200 or
// 2,000 scenes (the argument) with a cast of 200, up to its paint; it is cancelled untimed.
void BM_OpenFullShootDaySheet(benchmark::State &state)
{
    FullWindow window(scriptPlan(int(state.range(0)), int(state.range(0))));
    chooseTab(window, ProductionReport::schedule);
    auto &schedule = *static_cast<ShootScheduleView *>(production(window).tabView(ProductionReport::schedule));
    for (auto _ : state) {
        schedule.editCallTimesButton()->click();
        FullWindow::settle();
        state.PauseTiming();
        if (!schedule.sheet()) {
            state.SkipWithError("no sheet");
            break;
        }
        schedule.sheet()->cancelButton()->click();
        FullWindow::settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFullShootDaySheet)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    // The application's own style, as the window uses it.
    QApplication::setStyle(new ApplicationStyle);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

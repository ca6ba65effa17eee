// The stripboard of a feature: 200 scenes (about 150 pages), a third with breakdown cast, on 15
// shoot days holding four in five of them; and the same ten times over, 2,000 scenes on 150 days.
// The arguments are the scenes and the days. What one render of the Stripboard tab derives (its
// strips in location order, the day cards with their budgets and the band legend), the same after
// one reschedule, and the day-out-of-days grid; then the tab itself, offscreen: a render after a
// reschedule with its repaint, and a scroll step. Each must stay well inside one frame (8 ms at
// the larger size) and grow no faster than scenes plus days.

#include "library/library.h"
#include "library/studiostate.h"
#include "model/analysis.h"
#include "planning/dayoutofdays.h"
#include "planning/projectplanning.h"
#include "planning/shootscene.h"
#include "planning/stripboard.h"
#include "schedule/stripboardview.h"
#include "schedule/striplist.h"

#include <benchmark/benchmark.h>

#include "dice.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace {

const QStringList cast{"WREN", "HARLAN", "DELGADO", "MAE", "OKAFOR", "JUNO", "PIKE", "SOL", "TAVI", "QUINN"};
const QStringList places{"MOTEL", "DINER", "DESERT HIGHWAY", "KITCHEN", "PIER", "ATTIC", "GARAGE", "CHAPEL"};
const QStringList settings{"INT.", "EXT.", "INT./EXT."};
const QStringList times{"DAY", "NIGHT", "DUSK"};

QString makeScript(int sceneCount)
{
    Dice dice(2026);
    QString script;
    for (int s = 0; s < sceneCount; ++s) {
        script += QStringLiteral("%1 %2 - ROOM %3 - %4\n\n")
                      .arg(settings.at(dice.roll(uint32_t(settings.size()))),
                           places.at(dice.roll(uint32_t(places.size()))), QString::number(s % 17),
                           times.at(dice.roll(uint32_t(times.size()))));
        script += QStringLiteral("Dust drifts through the light as the door swings open.\n\n");
        const int beats = 1 + int(dice.roll(5));
        for (int b = 0; b < beats; ++b) {
            script += cast.at(dice.roll(uint32_t(cast.size()))) + QStringLiteral("\nWe should go before the rain.\n\n");
            script += QStringLiteral("A long look. Somewhere a radio plays an old song about leaving.\n\n");
        }
    }
    script.chop(2);
    return script;
}

struct Fixture {
    Draft draft;
    ScriptAnalysis analysis;

    Fixture(int sceneCount, int dayCount)
    {
        draft.title = QStringLiteral("Benchmark");
        draft.source = makeScript(sceneCount);
        analysis = ScriptAnalysis(draft.source);
        preparePlanning(draft);
        Planning &planning = *draft.planning;
        for (qsizetype k = 0; k < planning.sceneIDs.size(); k += 3)
            planning.breakdowns[planning.sceneIDs.at(k)].cast = QStringLiteral("Extra %1, Driver").arg(k % 7);
        for (int d = 0; d < dayCount; ++d)
            Stripboard::createDay(draft);
        // Four scenes in five spread over the days, a little out of order.
        QList<ShootDay> &days = *planning.shootDays;
        for (qsizetype k = 0; k < sceneCount * 4 / 5; ++k)
            days[(k * 7) % dayCount].sceneIDs.append(planning.sceneIDs.at(k));
    }
};

struct Rows {
    QList<ScriptScene> shown;
    QList<Stripboard::Strip> strips;
    QList<Stripboard::DayCard> cards;
    QList<Stripboard::LegendRow> legend;
};

Rows build(const Draft &draft, const ScriptAnalysis &analysis)
{
    const Planning planning = draft.planning.value_or(Planning());
    const QList<ScriptScene> shown = Stripboard::visible(analysis.scenes, std::nullopt, Stripboard::Sort::location);
    return Rows{shown, Stripboard::strips(planning, shown), Stripboard::dayCards(planning, analysis.scenes),
                Stripboard::legend(analysis.scenes)};
}

// After a change of the schedule alone: the tab keeps the strips' order and the legend, which come
// from the script.
Rows rebuild(const Draft &draft, const ScriptAnalysis &analysis, const Rows &before)
{
    const Planning planning = draft.planning.value_or(Planning());
    return Rows{before.shown, Stripboard::strips(planning, before.shown), Stripboard::dayCards(planning, analysis.scenes),
                before.legend};
}

void BM_Stripboard_BuildRows(benchmark::State &state)
{
    const Fixture fixture(int(state.range(0)), int(state.range(1)));
    state.counters["scenes"] = double(fixture.analysis.scenes.size());
    state.counters["days"] = double(fixture.draft.planning->shootDays->size());
    for (auto _ : state) {
        Rows rows = build(fixture.draft, fixture.analysis);
        benchmark::DoNotOptimize(rows.strips.constData());
    }
}

// One "+" (or drop) and the render that follows: the project is copied as the store hands it
// out, the scene moves to another day, and the rows that depend on the schedule are derived again.
void BM_Stripboard_Reschedule(benchmark::State &state)
{
    Fixture fixture(int(state.range(0)), int(state.range(1)));
    const QList<ShootDay> days = sortedShootDays(*fixture.draft.planning);
    const qsizetype sceneCount = fixture.draft.planning->sceneIDs.size();
    Rows rows = build(fixture.draft, fixture.analysis);
    int turn = 0;
    for (auto _ : state) {
        Draft copy = fixture.draft;
        const QUuid scene = copy.planning->sceneIDs.at(turn % sceneCount);
        Stripboard::assign(copy, scene, days.at(turn % days.size()).id);
        fixture.draft = copy;
        rows = rebuild(fixture.draft, fixture.analysis, rows);
        benchmark::DoNotOptimize(rows.cards.constData());
        ++turn;
    }
}

void BM_DayOutOfDays_Matrix(benchmark::State &state)
{
    const Fixture fixture(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        const QList<DayOutOfDays::Row> rows
            = DayOutOfDays::matrix(fixture.draft, fixture.analysis.scenes, fixture.analysis.characterStats);
        benchmark::DoNotOptimize(rows.constData());
    }
}

// The Stripboard tab over a store holding the fixture's project, shown offscreen.
struct Tab {
    QTemporaryDir folder;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<Library> library;
    std::unique_ptr<StudioState> state;
    std::unique_ptr<StripboardView> view;

    Tab(int sceneCount, int dayCount)
    {
        settings = std::make_unique<QSettings>(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        library = std::make_unique<Library>(folder.filePath(QStringLiteral("Inkwarden")));
        library->add(Fixture(sceneCount, dayCount).draft);
        state = std::make_unique<StudioState>(*library, settings.get());
        view = std::make_unique<StripboardView>(*state, StripboardView::Actions{});
        view->resize(1300, 800);
        view->show();
        view->render();
        QApplication::processEvents();
    }
};

// Paints the strip list as the screen would, into an image, so the offscreen platform's own
// flushing of the whole window is left out.
void paintStrips(const Tab &tab, QImage &image)
{
    QWidget *viewport = tab.view->stripList()->viewport();
    viewport->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
}

// One "+": the store's update and the tab's render with the strips painted (the save waits its turn).
void BM_StripboardTab_RescheduleAndRepaint(benchmark::State &state)
{
    Tab tab(int(state.range(0)), int(state.range(1)));
    QImage image(tab.view->stripList()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    const Draft draft = tab.library->draft();
    const QList<ShootDay> days = sortedShootDays(*draft.planning);
    int turn = 0;
    for (auto _ : state) {
        const QUuid scene = draft.planning->sceneIDs.at(turn % draft.planning->sceneIDs.size());
        const QUuid day = days.at(turn % days.size()).id;
        tab.library->update([&](Draft &edited) { Stripboard::assign(edited, scene, day); });
        tab.view->render();
        paintStrips(tab, image);
        ++turn;
    }
}

// Scrolling the strip list by a page: only the strips in view are painted.
void BM_StripboardTab_ScrollPage(benchmark::State &state)
{
    Tab tab(int(state.range(0)), int(state.range(1)));
    QImage image(tab.view->stripList()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar *bar = tab.view->stripList()->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
        paintStrips(tab, image);
    }
}

} // namespace

#define SIZES ->Args({200, 15})->Args({2000, 150})->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_Stripboard_BuildRows) SIZES;
BENCHMARK(BM_Stripboard_Reschedule) SIZES;
BENCHMARK(BM_DayOutOfDays_Matrix) SIZES;
BENCHMARK(BM_StripboardTab_RescheduleAndRepaint) SIZES;
BENCHMARK(BM_StripboardTab_ScrollPage) SIZES;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

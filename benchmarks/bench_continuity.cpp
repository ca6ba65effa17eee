// Continuity warnings of a feature-length project, as the production workspace recomputes them on
// every change: a script of about 150 pages (200 scenes) on 15 shoot days scheduling every scene,
// two shots a scene (some unassigned), one or two breakdown tags a scene (some lost) and
// breakdowns for half the scenes; then the same ten times over (2,000 scenes on 150 days). The
// arguments are the scenes and the days. Each must stay well inside one frame (8 ms at the larger
// size) and grow no faster than scenes plus days. The shoot scenes of one day and the day prep
// package's sheets are measured beside it.

#include "exchange/dayprep.h"
#include "exchange/planningexport.h"
#include "model/analysis.h"
#include "planning/shootscene.h"
#include "planning/continuity.h"
#include "planning/projectplanning.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace {

const QStringList places{u"KITCHEN"_qs, u"STREET"_qs, u"MOTEL ROOM"_qs, u"DINER"_qs, u"PIER"_qs, u"ATTIC"_qs};
const QStringList names{u"WREN"_qs, u"HARLAN"_qs, u"MAE"_qs, u"JUNO"_qs};
const QStringList props{u"lantern"_qs, u"spoon"_qs, u"kite"_qs, u"map"_qs, u"radio"_qs, u"keys"_qs};

// Scenes of about three quarters of a page: a heading, an action paragraph naming a prop, and
// eight exchanges of dialogue and action. Deterministic, so every run reads the same project.
QString makeScript(int sceneCount)
{
    QString script;
    for (int s = 0; s < sceneCount; ++s) {
        script += QStringLiteral("%1 %2 - %3\n\n")
                      .arg(s % 4 == 3 ? u"EXT."_qs : u"INT."_qs, places.at((s * 7) % places.size()),
                           s % 3 ? u"DAY"_qs : u"NIGHT"_qs);
        script += QStringLiteral("The %1 sits where the light falls, and nobody looks at it for a long moment.\n\n")
                      .arg(props.at(s % props.size()));
        for (int b = 0; b < 6; ++b) {
            script += names.at((s + b) % names.size())
                + u"\nYou said you would be here before the rain, and the rain came early tonight.\n\n"_qs;
            if (b < 5)
                script += u"A door opens somewhere down the hall. The radio hums under the floorboards.\n\n"_qs;
        }
    }
    script.chop(2);
    return script;
}

Draft makeProject(int sceneCount, int dayCount)
{
    Draft draft;
    draft.title = u"Benchmark"_qs;
    draft.source = makeScript(sceneCount);
    preparePlanning(draft);
    Planning &planning = *draft.planning;
    const QList<ScriptScene> scenes = scriptScenes(draft);

    BreakdownCatalog catalog;
    for (const QString &name : props) {
        BreakdownItem item;
        item.name = name;
        catalog.items.append(item);
    }
    for (qsizetype k = 0; k < scenes.size(); ++k) {
        const QUuid id = planning.sceneIDs.at(k);
        for (int n = 0; n < 2; ++n) {
            Shot shot;
            shot.sceneID = k % 25 == 0 && n == 1 ? QUuid::createUuid() : id;  // some left behind
            shot.title = QStringLiteral("Shot %1").arg(n + 1);
            planning.shots.append(shot);
        }
        for (int t = 0; t < (k % 2 ? 1 : 2); ++t) {
            BreakdownTag tag;
            tag.itemID = catalog.items.at((k + t) % props.size()).id;
            tag.sceneID = id;
            tag.excerpt = props.at(k % props.size());
            if (k % 10 != 0)
                tag.range = TextRange{4 + t, tag.excerpt.size()};
            catalog.tags.append(tag);
        }
        if (k % 2) {
            Breakdown breakdown;
            breakdown.storyBeat = u"Something turns."_qs;
            breakdown.props = props.at(k % props.size());
            planning.breakdowns.insert(id, breakdown);
        }
    }
    planning.tagCatalog = catalog;

    QList<ShootDay> days;
    for (int d = 0; d < dayCount; ++d) {
        ShootDay day = ShootDay::next(days);
        day.eighthsBudget = 36;
        days.append(day);
    }
    for (qsizetype k = 0; k < planning.sceneIDs.size(); ++k)
        days[(k * 13) % days.size()].sceneIDs.append(planning.sceneIDs.at(k));
    planning.shootDays = days;
    return draft;
}

void BM_ContinuityWarnings(benchmark::State &state)
{
    const Draft draft = makeProject(int(state.range(0)), int(state.range(1)));
    qsizetype count = 0;
    for (auto _ : state) {
        const QList<ContinuityWarning> warnings = Continuity::warnings(draft);
        count = warnings.size();
        benchmark::DoNotOptimize(warnings);
    }
    const ScriptAnalysis analysis(draft.source);
    state.counters["pages"] = analysis.pages;
    state.counters["scenes"] = double(analysis.scenes.size());
    state.counters["warnings"] = double(count);
}

// The caller already holds the parsed scenes (the store's cached analysis).
void BM_ContinuityWarningsGivenScenes(benchmark::State &state)
{
    const Draft draft = makeProject(int(state.range(0)), int(state.range(1)));
    const QList<ScriptScene> scenes = scriptScenes(draft);
    for (auto _ : state)
        benchmark::DoNotOptimize(Continuity::warnings(draft, scenes));
}

void BM_ShootScenesOfOneDay(benchmark::State &state)
{
    const Draft draft = makeProject(int(state.range(0)), int(state.range(1)));
    const ShootDay day = draft.planning->shootDays->at(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(shootScenes(draft, day));
}

// The Shoot Days tab's case: the store's parsed script is at hand.
void BM_ShootScenesOfOneDayGivenScenes(benchmark::State &state)
{
    const Draft draft = makeProject(int(state.range(0)), int(state.range(1)));
    const ShootDay day = draft.planning->shootDays->at(0);
    const QList<ScriptScene> scenes = scriptScenes(draft);
    for (auto _ : state)
        benchmark::DoNotOptimize(shootScenes(draft, day, scenes));
}

// The day prep package's text: its call sheet summary and its four CSV sheets.
void BM_DayPrep_Sheets(benchmark::State &state)
{
    const Draft draft = makeProject(int(state.range(0)), int(state.range(1)));
    const ShootDay day = draft.planning->shootDays->at(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DayPrep::summary(draft, day));
        benchmark::DoNotOptimize(DayPrep::dayBreakdownCSV(draft, day));
        benchmark::DoNotOptimize(DayPrep::dayShotListCSV(draft, day));
        benchmark::DoNotOptimize(DayPrep::dayPullSheetCSV(draft, day));
        benchmark::DoNotOptimize(PlanningExport::coverageCSV(draft, day));
    }
}

// The whole package written to a folder: the packet, the sides, each cast member's sides, the sheets.
void BM_DayPrep_Package(benchmark::State &state)
{
    const Draft draft = makeProject(int(state.range(0)), int(state.range(1)));
    const ShootDay day = draft.planning->shootDays->at(0);
    QTemporaryDir folder;
    for (auto _ : state) {
        const std::optional<QString> failure = DayPrep::write(draft, day, folder.filePath(u"Package"_qs));
        if (failure)
            state.SkipWithError(failure->toUtf8().constData());
    }
}

#define SIZES ->Args({200, 15})->Args({2000, 150})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ContinuityWarnings) SIZES;
BENCHMARK(BM_ContinuityWarningsGivenScenes) SIZES;
BENCHMARK(BM_ShootScenesOfOneDay) SIZES;
BENCHMARK(BM_ShootScenesOfOneDayGivenScenes) SIZES;
BENCHMARK(BM_DayPrep_Sheets) SIZES;
BENCHMARK(BM_DayPrep_Package) SIZES;

} // namespace

int main(int argc, char **argv)
{
    // The package's PDFs need fonts, and so a GUI application; nothing is shown.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

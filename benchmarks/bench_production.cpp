// The Production workspace offscreen: typing into a field of the scene breakdown form of a 150-page
// project (the key, the store update and the one window render that follows), and opening and
// scrolling the long lists of a large plan: Coverage with up to 100,000 shots, the Breakdown and
// Tagged Items tabs with up to 20,000 tags, Shoot Days with up to 2,000 scenes.
#include "library/coverage.h"
#include "library/library.h"
#include "library/studiostate.h"
#include "library/workspace.h"
#include "planning/breakdowntagging.h"
#include "planning/projectplanning.h"
#include "planning/shootschedule.h"
#include "production/productionview.h"
#include "production/scenebreakdownview.h"
#include "studio/studio.h"
#include "widgets/growingtextedit.h"

#include "dice.h"
#include "productionplans.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QStringList props{u"lantern"_s, u"kettle"_s, u"ledger"_s, u"revolver"_s, u"umbrella"_s, u"radio"_s};

// About 150 pages: scenes of action naming props and exchanges of dialogue, with a plan, breakdown
// entries and every prop tagged, as a project in production would have.
Draft project()
{
    Dice dice(20);
    QString source;
    for (int scene = 1; scene <= 265; ++scene) {
        source += u"%1. %2 %3 - %4\n\n"_s.arg(dice.roll(2) ? u"INT"_s : u"EXT"_s)
                      .arg(u"LOCATION"_s)
                      .arg(dice.roll(30))
                      .arg(dice.roll(2) ? u"DAY"_s : u"NIGHT"_s);
        source += u"Rain on the glass. The %1 sits by the %2 while MARGARET waits.\n\n"_s
                      .arg(props.at(dice.roll(6)), props.at(dice.roll(6)));
        for (int exchange = 0; exchange < 4; ++exchange) {
            source += u"MARGARET\nYou said you would be home by six. It is nearly nine.\n\n"_s;
            source += u"THOMAS\nThe roads were flooded past the bridge, and I had to go round.\n\n"_s;
        }
    }
    Draft draft;
    draft.title = u"Long Night"_s;
    draft.source = source;
    preparePlanning(draft);
    const QList<ScriptScene> scenes = ScriptAnalysis(source).scenes;
    for (const QString &prop : props) {
        qsizetype at = source.indexOf(prop);
        for (int n = 0; at >= 0 && n < 40; ++n, at = source.indexOf(prop, at + 1))
            tag(draft, TextRange{at, prop.size()}, prop, BreakdownDepartment::props, std::nullopt, scenes);
    }
    for (const QUuid &id : draft.planning->sceneIDs)
        draft.planning->breakdowns[id].notes = u"Night exterior needs a rain tower."_s;
    return draft;
}

struct Window {
    QTemporaryDir folder;
    QSettings settings{folder.filePath(u"settings.ini"_s), QSettings::IniFormat};
    Library library{folder.filePath(u"Inkwarden"_s)};
    bool showsLibrary = false;
    std::unique_ptr<Studio> studio;
    GrowingTextEdit *field = nullptr;

    Window()
    {
        library.add(project());
        studio = std::make_unique<Studio>(library, Binding<StudioAppearance>{},
                                          Binding<bool>{[this] { return showsLibrary; },
                                                        [this](bool shows) { showsLibrary = shows; }},
                                          &settings);
        studio->resize(1440, 900);
        studio->show();
        studio->state().switchWorkspace(Workspace::production);
        studio->state().setSelectedScene(80);
        QApplication::processEvents();
        auto *form = static_cast<SceneBreakdownView *>(studio->productionView()->tabView(ProductionReport::scenes));
        field = form->field(SceneBreakdown::Field::props);
        field->setFocus();
        QApplication::processEvents();
    }

    void key(int key, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(field, &release);
        // The turn of the event loop that renders the window once.
        QApplication::processEvents();
    }
};

// A letter, then Backspace, so the field stays the same size.
void BM_TypeIntoBreakdownField(benchmark::State &state)
{
    Window window;
    bool letter = true;
    for (auto _ : state) {
        if (letter)
            window.key(Qt::Key_K, u"k"_s);
        else
            window.key(Qt::Key_Backspace, QString());
        letter = !letter;
    }
    state.counters["pages"] = window.library.analysis().pages;
    state.counters["tags"] = double(window.library.draft().planning->tagCatalog->tags.size());
}
BENCHMARK(BM_TypeIntoBreakdownField)->Unit(benchmark::kMillisecond);

// A project shaped like a production's large plan: four scenes, the shots spread over them in turn,
// every status, one shot in five with a take and one in ten with notes.
Draft shotPlan(int shots)
{
    Draft draft;
    draft.title = u"The Quiet Distance"_s;
    draft.source = u"EXT. SALT FLATS - DAWN\n\nA road cuts across the flats.\n\n"
                   u"INT. STATION WAGON - CONTINUOUS\n\nWREN holds a folded map.\n\n"
                   u"EXT. SERVICE ROAD - MORNING\n\nWren shuts the car door.\n\n"
                   u"INT. ROADSIDE MOTEL - NIGHT\n\nA lamp burns in an empty lobby.\n"_s;
    preparePlanning(draft);
    Dice dice(31);
    const QStringList titles{u"The road at first light"_s, u"A place with no name"_s, u"Static"_s,
                             u"The empty lobby"_s, QString()};
    draft.planning->shots.reserve(shots);
    for (int i = 0; i < shots; ++i) {
        Shot shot;
        shot.sceneID = draft.planning->sceneIDs.at(i % 4);
        shot.title = titles.at(dice.roll(5));
        shot.status = allShotStatuses().at(int(dice.roll(5)));
        if (i % 5 == 0)
            shot.preferredTake = u"A%1"_s.arg(dice.roll(9) + 1);
        if (i % 10 == 0)
            shot.coverageNotes = u"Soft focus on the second take; the boom dips into frame at the end."_s;
        draft.planning->shots.append(shot);
    }
    return draft;
}

// Four items tagged over and over: half the tags in the first scene, a quarter in each of two others.
Draft tagPlan(int tags)
{
    Draft draft = shotPlan(4);
    tagRepeatedly(draft, tags);
    return draft;
}

// The resident memory of the process, in megabytes.
double residentMegabytes()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * 4096 / (1024 * 1024) : 0;
}

struct Store {
    QTemporaryDir folder;
    QSettings settings{folder.filePath(u"settings.ini"_s), QSettings::IniFormat};
    Library library{folder.filePath(u"Inkwarden"_s)};
    StudioState state{library, &settings};

    explicit Store(const Draft &draft) { library.add(draft); }
};

// The workspace as the window shows it on one tab: made, rendered and painted once.
void openTab(benchmark::State &state, const Draft &draft, ProductionReport tab)
{
    Store store(draft);
    store.state.setProductionTab(tab);
    store.state.setSelectedScene(1);
    const double before = residentMegabytes();
    double grown = 0;
    for (auto _ : state) {
        ProductionView view(store.state);
        view.resize(1440, 830);
        view.show();
        view.render();
        view.repaint();
        grown = std::max(grown, residentMegabytes() - before);
    }
    state.counters["rows"] = state.range(0);
    state.counters["grownMB"] = grown;
}

// The tab's rules alone: the groups of the whole plan, their counts and the outstanding shots.
void BM_CoverageGroups(benchmark::State &state)
{
    const Draft draft = shotPlan(int(state.range(0)));
    for (auto _ : state) {
        const QList<Coverage::Group> groups = Coverage::groups(draft, std::nullopt);
        benchmark::DoNotOptimize(Coverage::summary(groups));
        benchmark::DoNotOptimize(Coverage::visible(groups, CoverageFilter::outstanding, QString()));
    }
    state.counters["rows"] = state.range(0);
}

void BM_OpenCoverage(benchmark::State &state)
{
    openTab(state, shotPlan(int(state.range(0))), ProductionReport::coverage);
}

void BM_OpenTaggedItems(benchmark::State &state)
{
    openTab(state, tagPlan(int(state.range(0))), ProductionReport::items);
}

void BM_OpenBreakdown(benchmark::State &state)
{
    openTab(state, tagPlan(int(state.range(0))), ProductionReport::scenes);
}

// The scroll area of a tab's list: the one whose content is taller than it.
QScrollArea *longestScroll(QWidget *tab)
{
    QScrollArea *found = nullptr;
    for (QScrollArea *scroll : tab->findChildren<QScrollArea *>()) {
        if (scroll->isVisible() && (!found || scroll->verticalScrollBar()->maximum() > found->verticalScrollBar()->maximum()))
            found = scroll;
    }
    return found;
}

// One screen further down the list (back to the top at the end), painted.
void scrollTab(benchmark::State &state, const Draft &draft, ProductionReport tab)
{
    Store store(draft);
    store.state.setProductionTab(tab);
    store.state.setSelectedScene(1);
    ProductionView view(store.state);
    view.resize(1440, 830);
    view.show();
    view.render();
    QApplication::processEvents();
    QScrollArea *scroll = longestScroll(view.tabView(tab));
    if (!scroll) {
        state.SkipWithError("no scrolling list");
        return;
    }
    QScrollBar *bar = scroll->verticalScrollBar();
    const int step = scroll->viewport()->height();
    for (auto _ : state) {
        bar->setValue(bar->value() + step > bar->maximum() ? 0 : bar->value() + step);
        view.repaint();
    }
    state.counters["rows"] = state.range(0);
}

void BM_ScrollCoverage(benchmark::State &state)
{
    scrollTab(state, shotPlan(int(state.range(0))), ProductionReport::coverage);
}

void BM_ScrollTaggedItems(benchmark::State &state)
{
    scrollTab(state, tagPlan(int(state.range(0))), ProductionReport::items);
}

// range(0): scenes.
void BM_OpenCast(benchmark::State &state)
{
    openTab(state, scriptPlan(int(state.range(0))), ProductionReport::cast);
}

void BM_OpenLocations(benchmark::State &state)
{
    openTab(state, scriptPlan(int(state.range(0))), ProductionReport::locations);
}

void BM_OpenShootDays(benchmark::State &state)
{
    openTab(state, scriptPlan(int(state.range(0))), ProductionReport::schedule);
}

// The day's own list long instead: every scene of the script on the one day.
void BM_OpenFullShootDay(benchmark::State &state)
{
    openTab(state, scriptPlan(int(state.range(0)), int(state.range(0))), ProductionReport::schedule);
}

// A screen further down the available scenes.
void BM_ScrollShootDays(benchmark::State &state)
{
    scrollTab(state, scriptPlan(int(state.range(0))), ProductionReport::schedule);
}

// A screen further down the day's own long list.
void BM_ScrollFullShootDay(benchmark::State &state)
{
    scrollTab(state, scriptPlan(int(state.range(0)), int(state.range(0))), ProductionReport::schedule);
}

void BM_OpenContinuity(benchmark::State &state)
{
    openTab(state, tagPlan(int(state.range(0))), ProductionReport::continuity);
}

} // namespace

BENCHMARK(BM_OpenCast)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLocations)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenShootDays)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFullShootDay)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollShootDays)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollFullShootDay)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenContinuity)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoverageGroups)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCoverage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBreakdown)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTaggedItems)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollCoverage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollTaggedItems)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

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

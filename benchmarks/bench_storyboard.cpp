// The Storyboard workspace on a plan of 400 shots over 80 scenes, 100 of them with a picture:
// building the visible rows, opening the workspace, scrolling it, and decoding one thumbnail; and
// opening and scrolling a large plan of up to 100,000 shots without pictures, as frames and as a list.
#include "dice.h"

#include "library/library.h"
#include "library/storyboard.h"
#include "library/studiostate.h"
#include "planning/projectplanning.h"
#include "planning/storyboardimage.h"
#include "storyboard/framepictures.h"
#include "storyboard/shotgrid.h"
#include "storyboard/storyboardview.h"

#include <QApplication>
#include <QImageWriter>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The counts must fit together: 400 / 100 gives a picture to one shot in four. A pictureCount
// above shotCount would make that step zero, and the remainder taken with it in project() would
// divide by zero.
constexpr int sceneCount = 80;
constexpr int shotCount = 400;
constexpr int pictureCount = 100;

// A stored frame as the editor makes it: a busy 1440 x 810 picture reduced to JPEG.
QByteArray picture(Dice &dice, const QTemporaryDir &dir, int n)
{
    // The size is that of a full frame, so the encoding and the later decode work on realistic
    // amounts of data.
    QImage image(1440, 810, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int i = 0; i < 60; ++i)
        painter.fillRect(int(dice.roll(1400)), int(dice.roll(780)), 40 + int(dice.roll(300)), 30 + int(dice.roll(200)),
                         QColor::fromRgb(dice.roll(0xFFFFFF)));
    // Painting has to be finished before the image is written out.
    painter.end();
    const QString path = dir.filePath(QStringLiteral("frame%1.png").arg(n));
    // The picture goes through a file because StoryboardImage::read takes a path; n keeps the
    // names in the shared folder apart.
    QImageWriter(path, "png").write(image);
    return StoryboardImage::read(path);
}

// The plan is built on the first call and kept in a static; callers get their own Draft by value,
// so changing one leaves the kept plan alone. The fixed seed makes the same rolls on each run.
Draft project()
{
    static const Draft built = [] {
        Draft draft;
        draft.title = QStringLiteral("Four Hundred Shots");
        // One arg() call fills both %1 markers, so n = 7 gives house number 7 and room 7.
        for (int n = 1; n <= sceneCount; ++n)
            draft.source += QStringLiteral("INT. HOUSE NUMBER %1 - DAY\n\nSomeone waits in room %1.\n\n").arg(n);
        // This must come before the loop below, which dereferences planning and picks from
        // sceneIDs with rolls up to 79.
        preparePlanning(draft);
        Dice dice(23);
        QTemporaryDir dir;
        // Twelve distinct pictures shared out over a hundred shots, as a team reuses references.
        QList<QByteArray> pictures;
        for (int i = 0; i < 12; ++i)
            pictures.append(picture(dice, dir, i));
        for (int i = 0; i < shotCount; ++i) {
            // The rolls are drawn in a fixed order from one Dice, so adding or moving one changes
            // the shots that follow.
            Shot shot;
            shot.title = QStringLiteral("Shot %1").arg(i + 1);
            shot.sceneID = draft.planning->sceneIDs.at(int(dice.roll(sceneCount)));
            shot.status = allShotStatuses().at(int(dice.roll(5)));
            shot.framing = allFramings().at(int(dice.roll(8)));
            shot.lens = QStringLiteral("35 mm");
            shot.seconds = int(dice.roll(30));
            if (dice.roll(2) == 0)
                shot.action = QStringLiteral("The camera drifts across the room while the kettle sings.");
            // With a step of 4, shots 0, 4, 8 up to 396 pass this test, which makes 100.
            if (i % (shotCount / pictureCount) == 0)
                shot.image = pictures.at(i % pictures.size());
            draft.planning->shots.append(shot);
        }
        return draft;
    }();
    return built;
}

void BM_VisibleRows(benchmark::State &state)
{
    const Draft draft = project();
    const QList<ScriptScene> scenes = scriptScenes(draft);
    StoryboardScope scope;
    // Arguments 0 and 2 keep the default scope; only argument 2 sets a status below.
    if (state.range(0) == 1)
        scope = StoryboardScope::scene(draft.planning->sceneIDs.at(7));
    const std::optional<ShotStatus> status = state.range(0) == 2 ? std::optional(ShotStatus::ready) : std::nullopt;
    for (auto _ : state)
        benchmark::DoNotOptimize(Storyboard::rows(draft, scenes, scope, status));
}
// 0: all scenes, 1: one scene, 2: one status.
BENCHMARK(BM_VisibleRows)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Members are destroyed in reverse order: the state goes before the library it refers to, and the
// folder goes last.
struct Window {
    QTemporaryDir folder;
    std::unique_ptr<Library> library;
    std::unique_ptr<StudioState> state;

    Window()
    {
        library = std::make_unique<Library>(folder.filePath(QStringLiteral("Inkwarden")));
        library->add(project());
        state = std::make_unique<StudioState>(*library);
    }
};

// The library is set up once outside the loop, while both building and destroying the view are
// timed.
void BM_OpenWorkspace(benchmark::State &state)
{
    Window window;
    for (auto _ : state) {
        StoryboardView view(*window.state);
        view.resize(1180, 860);
        view.show();
        view.render();
        view.grid()->placeVisible();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenWorkspace)->Unit(benchmark::kMillisecond);

void BM_ScrollOneScreen(benchmark::State &state)
{
    Window window;
    StoryboardView view(*window.state);
    view.resize(1180, 860);
    view.show();
    view.render();
    // Pending events are handled first, so the scroll bar and viewport are read after the window
    // has settled.
    QApplication::processEvents();
    QScrollBar *bar = view.contentScroll()->verticalScrollBar();
    const int step = view.contentScroll()->viewport()->height();
    for (auto _ : state) {
        // With a step of 800 and a maximum of 2000 the values run 0, 800, 1600 and back to 0,
        // since 2400 is past the end.
        bar->setValue(bar->value() + step >= bar->maximum() ? 0 : bar->value() + step);
        // repaint() paints at once, where update() would only queue the work and leave it outside
        // the timing.
        view.contentScroll()->viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollOneScreen)->Unit(benchmark::kMillisecond);

// Four scenes and the shots spread over them, as a large imported plan has them.
Draft largePlan(int shots)
{
    Draft draft;
    draft.title = QStringLiteral("The Quiet Distance");
    draft.source = QStringLiteral("EXT. SALT FLATS - DAWN\n\nA road.\n\nINT. STATION WAGON - CONTINUOUS\n\nA map.\n\n"
                                  "EXT. SERVICE ROAD - MORNING\n\nA door.\n\nINT. ROADSIDE MOTEL - NIGHT\n\nA lamp.\n");
    preparePlanning(draft);
    Dice dice(37);
    draft.planning->shots.reserve(shots);
    for (int i = 0; i < shots; ++i) {
        Shot shot;
        shot.title = QStringLiteral("The road at first light");
        // Shots go round the four headings in turn, so shot 5 is in the second scene; the source
        // must keep at least four.
        shot.sceneID = draft.planning->sceneIDs.at(i % 4);
        shot.status = allShotStatuses().at(int(dice.roll(5)));
        shot.lens = QStringLiteral("24 mm");
        shot.seconds = 8;
        shot.action = QStringLiteral("Hold the empty horizon. Let the wagon read on the second beat.");
        draft.planning->shots.append(shot);
    }
    return draft;
}

struct LargeWindow {
    QTemporaryDir folder;
    // Declaration order matters: the library needs the folder's path and the state needs the
    // library. Unlike in Window, the plan is added once the state exists.
    Library library{folder.filePath(QStringLiteral("Inkwarden"))};
    StudioState state{library};

    explicit LargeWindow(int shots) { library.add(largePlan(shots)); }
};

// range(0): shots; range(1): 0 frames, 1 list.
void BM_OpenLargePlan(benchmark::State &state)
{
    LargeWindow window(int(state.range(0)));
    for (auto _ : state) {
        StoryboardView view(window.state);
        // The display is chosen before the first render, so that render already uses it.
        if (state.range(1) == 1)
            view.setDisplay(StoryboardDisplay::list);
        view.resize(1180, 860);
        view.show();
        view.render();
        view.repaint();
    }
}
BENCHMARK(BM_OpenLargePlan)->Args({10000, 0})->Args({100000, 0})->Args({10000, 1})->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

// One screen further down the whole plan, back to the top at the end, painted.
void BM_ScrollLargePlan(benchmark::State &state)
{
    LargeWindow window(int(state.range(0)));
    StoryboardView view(window.state);
    if (state.range(1) == 1)
        view.setDisplay(StoryboardDisplay::list);
    view.resize(1180, 860);
    view.show();
    view.render();
    QApplication::processEvents();
    QScrollBar *bar = view.contentScroll()->verticalScrollBar();
    const int step = view.contentScroll()->viewport()->height();
    for (auto _ : state) {
        // Landing exactly on the maximum is allowed here: with a step of 800 and a maximum of 1600
        // the bottom is shown before the return to 0.
        bar->setValue(bar->value() + step > bar->maximum() ? 0 : bar->value() + step);
        view.repaint();
    }
}
BENCHMARK(BM_ScrollLargePlan)->Args({10000, 0})->Args({100000, 0})->Args({10000, 1})->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_DecodeThumbnail(benchmark::State &state)
{
    // Shot 0 always gets a picture, so the dereference holds. The bytes are kept in a local
    // because the Draft is a temporary.
    const QByteArray data = *project().planning->shots.first().image;
    for (auto _ : state)
        benchmark::DoNotOptimize(StoryboardImage::decode(data, FramePictures::thumbnailSide));
}
BENCHMARK(BM_DecodeThumbnail)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The platform is read when QApplication is constructed, so it is set first; a platform
    // already chosen in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    // The widgets need a living QApplication, so it spans the whole run. It also takes Qt's own
    // options out of argv before the benchmark library parses the rest.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

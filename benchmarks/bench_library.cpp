// Saving the library: what the main thread pays per save (capturing the archive), what the first
// change after a save pays (the list stops sharing with the captured copy), and what the save
// thread pays (encoding and the atomic write); and what comparing a project around a change costs.
#include "library/library.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int projectCount = 50;
// The scene below measures about 0.92 pages, so this many scenes make 120 pages a project.
constexpr int scenesPerProject = 131;

Draft project(int index)
{
    Draft draft;
    draft.title = QStringLiteral("Project %1").arg(index);
    draft.author = QStringLiteral("A. Writer");
    QString source;
    // Heading, action and six exchanges a scene.
    for (int scene = 1; scene <= scenesPerProject; ++scene) {
        source += QStringLiteral("INT. ROOM %1 - DAY\n\n").arg(scene);
        source += QStringLiteral("Wren crosses to the window and looks out at the salt flats, where the light is going.\n\n");
        for (int exchange = 0; exchange < 6; ++exchange) {
            source += QStringLiteral("WREN\nWe should have left an hour ago, before the road washed out.\n\n");
            source += QStringLiteral("MARLOW\n(quietly)\nThen we leave now. Bring the map and the keys.\n\n");
        }
    }
    draft.source = source;
    return draft;
}

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<Library> library;

    Fixture()
    {
        Library::Archive archive;
        for (int i = 0; i < projectCount; ++i)
            archive.drafts.append(project(i));
        archive.selected = archive.drafts.first().id;
        Library::write(archive, dir.filePath(QStringLiteral("Library.json")));
        library = std::make_unique<Library>(dir.path());
    }

    void waitForWrite()
    {
        QEventLoop loop;
        QObject::connect(library.get(), &Library::archiveWritten, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_SaveCaptureOnMainThread(benchmark::State &state)
{
    Fixture &f = fixture();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.library->update([&](Draft &draft) { draft.notes = QString::number(++n); });
        state.ResumeTiming();
        f.library->save();
        state.PauseTiming();
        f.waitForWrite();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveCaptureOnMainThread)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_FirstChangeAfterSave(benchmark::State &state)
{
    Fixture &f = fixture();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.library->save();
        state.ResumeTiming();
        f.library->update([&](Draft &draft) { draft.notes = QString::number(++n); });
        state.PauseTiming();
        f.waitForWrite();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstChangeAfterSave)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_EncodeAndWriteOnSaveThread(benchmark::State &state)
{
    Fixture &f = fixture();
    const Library::Archive archive{f.library->drafts(), f.library->selected()};
    const QString path = f.dir.filePath(QStringLiteral("Bench.json"));
    for (auto _ : state) {
        const std::optional<QString> failure = Library::write(archive, path);
        if (failure)
            state.SkipWithError(qPrintable(*failure));
    }
    state.counters["archiveMB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["pagesEach"] = ScriptAnalysis(archive.drafts.first().source).pages;
}
BENCHMARK(BM_EncodeAndWriteOnSaveThread)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadArchive(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        Library loaded(f.dir.path());
        benchmark::DoNotOptimize(loaded.drafts().size());
    }
}
BENCHMARK(BM_LoadArchive)->Unit(benchmark::kMillisecond)->Iterations(3);

// A change to the last shot of a storyboard whose shots all hold a picture: the store compares the
// project before and after, and every earlier shot's picture is read once in that comparison.
// Argument: shots in tens (30 shots of 300 KB at 1, 300 at 10).
void BM_ChangeOfTheLastShotOfALargeStoryboard(benchmark::State &state)
{
    QTemporaryDir dir;
    Library library(dir.path());
    Draft draft = project(0);
    Planning planning;
    QRandomGenerator random(7);
    for (int i = 0; i < 30 * int(state.range(0)); ++i) {
        Shot shot;
        shot.title = QStringLiteral("Shot %1").arg(i);
        QByteArray picture(300 * 1024, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(picture.data()), picture.size() / 4);
        shot.image = picture;
        planning.shots.append(shot);
    }
    draft.planning = planning;
    library.add(draft);
    int n = 0;
    for (auto _ : state) {
        library.update([&](Draft &edited) { edited.planning->shots.last().title = QString::number(++n); });
    }
    state.counters["shots"] = double(30 * state.range(0));
}
BENCHMARK(BM_ChangeOfTheLastShotOfALargeStoryboard)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

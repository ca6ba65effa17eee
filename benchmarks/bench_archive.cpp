// The library after a year of use: reading, saving and quitting with archives of three sizes, built
// here on first use and kept under the temporary folder (INKWARDEN_BENCH_LIBRARIES to choose another):
//   L1: 5 projects of 150 pages, 20 snapshots each, 10 shots with pictures (about 21 MB);
//   L2: 20 projects (4 of 1,500 pages), 20 snapshots each, 300 shots with pictures, 100 memos (about 466 MB);
//   L3: twice L2.
// The argument of each benchmark is the size (1, 2, 3). Peak memory is the process's own, so run
// one size of BM_ReadLibrary per process to read it: bench_archive --benchmark_filter='ReadLibrary/2'.
// The window's benchmarks draw offscreen, the application wired as main() wires it.
#include "app/bookshelfview.h"
#include "app/inkwardenapp.h"
#include "library/appupdates.h"
#include "library/library.h"
#include "library/studiostate.h"
#include "planning/projectplanning.h"
#include "studio/studio.h"
#include "widgets/applicationstyle.h"

#include "fullwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

struct Size {
    int projects;
    int longProjects;  // of 1,500 pages; the others have 150
    int shots;         // each with a picture
    int memos;
};

Size sizeOf(int level)
{
    switch (level) {
    case 1: return {5, 0, 10, 0};
    case 2: return {20, 4, 300, 100};
    default: return {40, 8, 600, 200};
    }
}

// About a page: a heading, action and a few exchanges, varied by the scene's number.
QString script(int pages, int variant)
{
    QString source;
    source.reserve(pages * 1000);
    for (int scene = 1; scene <= pages; ++scene) {
        source += QStringLiteral("INT. ROOM %1 - DAY\n\n").arg(scene);
        source += QStringLiteral("Wren crosses to the window and looks out at the salt flats, where the light is going (%1).\n\n")
                      .arg(variant);
        for (int exchange = 0; exchange < 6; ++exchange) {
            source += QStringLiteral("WREN\nWe should have left an hour ago, before the road washed out.\n\n");
            source += QStringLiteral("MARLOW\n(quietly)\nThen we leave now. Bring the map and the keys.\n\n");
        }
    }
    return source;
}

QByteArray noise(QRandomGenerator &random, int bytes)
{
    QByteArray data(bytes, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32 *>(data.data()), bytes / 4);
    return data;
}

Library::Archive build(int level)
{
    const Size size = sizeOf(level);
    QRandomGenerator random{quint32(level)};
    Library::Archive archive;
    for (int p = 0; p < size.projects; ++p) {
        const int pages = p < size.longProjects ? 1500 : 150;
        Draft draft;
        draft.title = QStringLiteral("Project %1").arg(p + 1);
        draft.author = QStringLiteral("A. Writer");
        draft.source = script(pages, 0);
        for (int s = 1; s <= 20; ++s) {
            draft.snapshots.append(Snapshot{});
            Snapshot &snapshot = draft.snapshots.last();
            snapshot.source = script(pages, s);
            snapshot.date = Date{800000000.0 + s * 3600.0};
        }
        preparePlanning(draft);
        archive.drafts.append(draft);
    }
    for (int i = 0; i < size.shots; ++i) {
        Draft &draft = archive.drafts[i % archive.drafts.size()];
        Shot shot;
        shot.title = QStringLiteral("Shot %1").arg(i + 1);
        shot.sceneID = draft.planning->sceneIDs.value(i % draft.planning->sceneIDs.size());
        shot.image = noise(random, level == 1 ? 380 * 1024 : 400 * 1024);
        draft.planning->shots.append(shot);
    }
    for (int i = 0; i < size.memos; ++i) {
        Draft &draft = archive.drafts[i % archive.drafts.size()];
        VoiceMemo memo;
        memo.title = QStringLiteral("Memo %1").arg(i + 1);
        memo.audio = noise(random, 870 * 1024);
        memo.duration = 54;
        if (!draft.voiceMemos)
            draft.voiceMemos = QList<VoiceMemo>();
        draft.voiceMemos->append(memo);
    }
    archive.selected = archive.drafts.first().id;
    return archive;
}

// The folder holding the library of that size, built the first time.
QString folderOf(int level)
{
    const QString base = qEnvironmentVariableIsSet("INKWARDEN_BENCH_LIBRARIES")
        ? qEnvironmentVariable("INKWARDEN_BENCH_LIBRARIES")
        : QDir::tempPath() + QStringLiteral("/inkwarden-bench-libraries");
    const QString folder = base + QStringLiteral("/L%1").arg(level);
    const QString path = folder + QStringLiteral("/Library.json");
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "Building the L%d library in %s\n", level, qPrintable(folder));
        if (const auto failure = Library::write(build(level), path))
            qFatal("%s", qPrintable(*failure));
    }
    return folder;
}

// A copy of the library of that size in a folder of its own, so that saves leave the built one as it is.
struct Copy {
    QString folder;
    explicit Copy(int level)
        : folder(QDir::tempPath() + QStringLiteral("/inkwarden-bench-copy-%1").arg(QCoreApplication::applicationPid()))
    {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QFile::copy(folderOf(level) + QStringLiteral("/Library.json"), folder + QStringLiteral("/Library.json"));
    }
    ~Copy() { QDir(folder).removeRecursively(); }
};

double megabytes(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// One size of this process's status ("VmHWM:", "VmRSS:"), in megabytes.
double statusMegabytes(QByteArrayView key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// The highest resident size of this process so far, in megabytes.
double peakMegabytes() { return statusMegabytes("VmHWM:"); }

// The resident size now, in megabytes.
double residentMegabytes() { return statusMegabytes("VmRSS:"); }

// Lowers the highest resident size to the size now, so that the peak of what follows can be read
// on its own.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Runs the event loop for `ms`, asleep between events, or until `library` writes its archive.
// processEvents given a time limit never sleeps: the waiting main thread would take a whole core
// from the save thread it waits for.
void runEvents(int ms, const Library *library = nullptr)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    if (library)
        QObject::connect(library, &Library::archiveWritten, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits until the store reports its newest save done; the milliseconds waited.
qint64 waitUntilSaved(Library &library, qint64 limitMs = 120000)
{
    QElapsedTimer timer;
    timer.start();
    while (!library.saved() && timer.elapsed() < limitMs)
        runEvents(50, &library);
    return timer.elapsed();
}

void type(Library &library, int key)
{
    library.update([&](Draft &draft) { draft.source += QString(QChar(u'a' + key % 26)); });
}

// A first keystroke and its save, untimed: what is measured after it is the pace of a library in
// use, not the few seconds after start while the save thread looks at the archive as read.
void settle(Library &library)
{
    type(library, 0);
    waitUntilSaved(library);
}

// From the constructor's start to a store whose projects can all be used.
void BM_ReadLibrary(benchmark::State &state)
{
    const int level = int(state.range(0));
    const QString folder = folderOf(level);
    const qint64 archive = QFileInfo(folder + QStringLiteral("/Library.json")).size();
    for (auto _ : state) {
        Library library(folder);
        benchmark::DoNotOptimize(library.drafts().size());
        if (library.error())
            state.SkipWithError(qPrintable(*library.error()));
    }
    state.counters["archiveMB"] = megabytes(archive);
    state.counters["peakMB"] = peakMegabytes();
    state.counters["peakPerArchive"] = peakMegabytes() / megabytes(archive);
}
BENCHMARK(BM_ReadLibrary)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

// Reading the archive alone, from the file to every project ready for use, without a store that
// saves it; its peak memory is reading's own.
void BM_ReadArchive(benchmark::State &state)
{
    const int level = int(state.range(0));
    const QString folder = folderOf(level);
    const qint64 archive = QFileInfo(folder + QStringLiteral("/Library.json")).size();
    for (auto _ : state) {
        const Library::Reading reading = Library::read(folder);
        benchmark::DoNotOptimize(reading.drafts.size());
        if (reading.error)
            state.SkipWithError(qPrintable(*reading.error));
    }
    state.counters["archiveMB"] = megabytes(archive);
    state.counters["peakMB"] = peakMegabytes();
    state.counters["peakPerArchive"] = peakMegabytes() / megabytes(archive);
}
BENCHMARK(BM_ReadArchive)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

// The start as the window sees it: from the store's creation until its first project can be
// opened, and until the last is in.
void BM_OpenLibrary(benchmark::State &state)
{
    const int level = int(state.range(0));
    const QString folder = folderOf(level);
    const qint64 archive = QFileInfo(folder + QStringLiteral("/Library.json")).size();
    qint64 first = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        Library library(Library::InBackground{}, folder);
        while (library.drafts().isEmpty() && library.reading())
            runEvents(2);
        first = timer.elapsed();
        while (library.reading())
            runEvents(2);
        if (library.error())
            state.SkipWithError(qPrintable(*library.error()));
    }
    state.counters["firstProjectMs"] = double(first);
    state.counters["archiveMB"] = megabytes(archive);
    state.counters["peakMB"] = peakMegabytes();
    state.counters["peakPerArchive"] = peakMegabytes() / megabytes(archive);
}
BENCHMARK(BM_OpenLibrary)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The JSON decoding alone, from the file's bytes to the records.
void BM_DecodeArchive(benchmark::State &state)
{
    QFile file(folderOf(int(state.range(0))) + QStringLiteral("/Library.json"));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    for (auto _ : state) {
        const Library::Archive archive = Json::decode<Library::Archive>(bytes);
        benchmark::DoNotOptimize(archive.drafts.size());
    }
    state.counters["MBps"] = benchmark::Counter(double(bytes.size()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DecodeArchive)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(2);

// Encoding the project open at L2 alone (the first of its four of 1,500 pages: its script, 20
// snapshots, 15 shots with pictures and 5 memos with recordings, about 45 MB), as each save does.
void BM_EncodeLongProject(benchmark::State &state)
{
    const Size size = sizeOf(2);
    QRandomGenerator random{2};
    Draft draft;
    {
        draft.title = QStringLiteral("Project 1");
        draft.author = QStringLiteral("A. Writer");
        draft.source = script(1500, 0);
        for (int s = 1; s <= 20; ++s) {
            draft.snapshots.append(Snapshot{});
            draft.snapshots.last().source = script(1500, s);
            draft.snapshots.last().date = Date{800000000.0 + s * 3600.0};
        }
        preparePlanning(draft);
        for (int i = 0; i < size.shots; i += size.projects) {
            Shot shot;
            shot.title = QStringLiteral("Shot %1").arg(i + 1);
            shot.sceneID = draft.planning->sceneIDs.value(i % draft.planning->sceneIDs.size());
            shot.image = noise(random, 400 * 1024);
            draft.planning->shots.append(shot);
        }
        draft.voiceMemos = QList<VoiceMemo>();
        for (int i = 0; i < size.memos; i += size.projects) {
            VoiceMemo memo;
            memo.title = QStringLiteral("Memo %1").arg(i + 1);
            memo.audio = noise(random, 870 * 1024);
            memo.duration = 54;
            draft.voiceMemos->append(memo);
        }
    }
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray encoded = Json::encode(draft);
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded.constData());
    }
    state.counters["MB"] = double(bytes) / 1e6;
    state.counters["MBps"] = benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_EncodeLongProject)->Unit(benchmark::kMillisecond)->Repetitions(3)->Iterations(3);

// One keystroke, then nothing: from the keystroke until its save is on the disk (the pause before
// the save included).
void BM_LastKeystrokeToDisk(benchmark::State &state)
{
    Copy copy(int(state.range(0)));
    Library library(copy.folder);
    // The same right after start, while the save thread may still be looking at the archive as read.
    QElapsedTimer first;
    first.start();
    settle(library);
    state.counters["firstAfterStartMs"] = double(first.elapsed());
    int key = 0;
    for (auto _ : state) {
        type(library, ++key);
        waitUntilSaved(library);
    }
}
BENCHMARK(BM_LastKeystrokeToDisk)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Ten bursts of typing 0.6 s apart (a key every 50 ms for 0.3 s each): from the last key of the
// last burst until it is on the disk, and how many writes it took.
void BM_BurstsOfTyping(benchmark::State &state)
{
    Copy copy(int(state.range(0)));
    Library library(copy.folder);
    settle(library);
    int writes = 0;
    QObject::connect(&library, &Library::archiveWritten, [&] { ++writes; });
    int key = 0;
    qint64 behind = 0;
    for (auto _ : state) {
        state.PauseTiming();
        writes = 0;
        for (int burst = 0; burst < 10; ++burst) {
            for (int k = 0; k < 6; ++k) {
                type(library, ++key);
                QElapsedTimer pause;
                pause.start();
                while (pause.elapsed() < 50)
                    runEvents(int(50 - pause.elapsed()));
            }
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < (burst == 9 ? 0 : 300))
                runEvents(int(300 - pause.elapsed()));
        }
        state.ResumeTiming();
        behind = waitUntilSaved(library);
    }
    state.counters["lastBurstToDiskMs"] = double(behind);
    state.counters["writes"] = writes;
}
BENCHMARK(BM_BurstsOfTyping)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Quit right after a keystroke: the final save the quit waits for.
void BM_QuitAfterKeystroke(benchmark::State &state)
{
    Copy copy(int(state.range(0)));
    Library library(copy.folder);
    settle(library);
    int key = 0;
    for (auto _ : state) {
        state.PauseTiming();
        waitUntilSaved(library);
        type(library, ++key);
        state.ResumeTiming();
        if (const auto failure = library.flush())
            state.SkipWithError(qPrintable(*failure));
    }
}
BENCHMARK(BM_QuitAfterKeystroke)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Quit after opening five projects one after another: the final save writes their choice.
void BM_QuitAfterOpeningFiveProjects(benchmark::State &state)
{
    Copy copy(int(state.range(0)));
    Library library(copy.folder);
    settle(library);
    for (auto _ : state) {
        state.PauseTiming();
        waitUntilSaved(library);
        state.ResumeTiming();
        for (int i = 1; i <= 5; ++i)
            library.select(library.drafts().at(i % library.drafts().size()).id);
        if (const auto failure = library.flush())
            state.SkipWithError(qPrintable(*failure));
        state.PauseTiming();
        library.select(library.drafts().first().id);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QuitAfterOpeningFiveProjects)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// Memory at each stage of a library in use: its peak while read, while the first keystroke is
// saved (the save thread's look at the archive as read included), while a project is opened and
// saved, and what stays resident afterwards; each also per megabyte of archive. Run one size per
// process: bench_archive --benchmark_filter='PeakMemory/2'.
void BM_PeakMemory(benchmark::State &state)
{
    Copy copy(int(state.range(0)));
    const double archive = megabytes(QFileInfo(copy.folder + QStringLiteral("/Library.json")).size());
    for (auto _ : state) {
        Library library(copy.folder);
        state.counters["readMB"] = peakMegabytes();
        resetPeak();
        type(library, 1);
        waitUntilSaved(library);
        state.counters["saveMB"] = peakMegabytes();
        resetPeak();
        library.select(library.drafts().at(1).id);
        type(library, 2);
        waitUntilSaved(library);
        state.counters["openMB"] = peakMegabytes();
        state.counters["residentMB"] = residentMegabytes();
        state.counters["savePerArchive"] = state.counters["saveMB"] / archive;
        state.counters["openPerArchive"] = state.counters["openMB"] / archive;
    }
    state.counters["archiveMB"] = archive;
}
BENCHMARK(BM_PeakMemory)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The application as main() wires it, over the library in the folder: the store reads it on a
// thread of its own while the window shows the bookshelf.
struct AppWindow {
    QTemporaryDir settingsFolder;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<Library> library;
    std::unique_ptr<InkwardenApp> app;
    Studio *studio = nullptr;

    explicit AppWindow(const QString &folder)
    {
        settings = std::make_unique<QSettings>(settingsFolder.filePath(QStringLiteral("settings.ini")),
                                               QSettings::IniFormat);
        library = std::make_unique<Library>(Library::InBackground{}, folder);
        app = windowOver(*library, settings.get(), studio);
    }

    // Reads on until the last project is in the store and on the shelf.
    void awaitEveryProject()
    {
        while (library->reading())
            runEvents(2);
        QApplication::processEvents();
    }

    // Opens the project as a click on its cover does, and lets the window show it.
    void open(const QUuid &id, int settleMs)
    {
        studio->state().openProject(id);
        app->setShowsLibrary(false);
        runEvents(settleMs);
        // Back to the bookshelf for the next, as the user goes.
        app->setShowsLibrary(true);
        QApplication::processEvents();
    }
};

// From the start until the bookshelf holds every project: the window first (its first paint), then
// the last project on the shelf. The window's own work on each project read counts, as the user
// waits for it.
void BM_ShelfHoldsEveryProject(benchmark::State &state)
{
    const int level = int(state.range(0));
    const QString folder = folderOf(level);
    const qint64 archive = QFileInfo(folder + QStringLiteral("/Library.json")).size();
    qint64 window = 0;
    qint64 every = 0;
    int shelved = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        AppWindow app(folder);
        QApplication::processEvents();
        window = timer.elapsed();
        app.awaitEveryProject();
        every = timer.elapsed();
        shelved = int(app.library->drafts().size());
        if (app.library->error())
            state.SkipWithError(qPrintable(*app.library->error()));
    }
    state.counters["windowMs"] = double(window);
    state.counters["everyProjectMs"] = double(every);
    state.counters["projects"] = shelved;
    state.counters["archiveMB"] = megabytes(archive);
}
BENCHMARK(BM_ShelfHoldsEveryProject)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Five projects opened one after another from the bookshelf, each shown for two seconds: the
// memory then resident (per megabyte of archive), and how many writes of the archive the openings
// caused within ten seconds of the first; then a keystroke and its save. Run one size per process:
// bench_archive --benchmark_filter='OpenFiveProjects/2'.
void BM_OpenFiveProjects(benchmark::State &state)
{
    Copy copy(int(state.range(0)));
    const double archive = megabytes(QFileInfo(copy.folder + QStringLiteral("/Library.json")).size());
    for (auto _ : state) {
        AppWindow app(copy.folder);
        app.awaitEveryProject();
        // The save thread's look at the archive as read ends before the openings are counted.
        runEvents(3000);
        int writes = 0;
        QObject::connect(app.library.get(), &Library::archiveWritten, [&] { ++writes; });
        QElapsedTimer timer;
        timer.start();
        for (int i = 1; i <= 5; ++i)
            app.open(app.library->drafts().at(i).id, 2000);
        while (timer.elapsed() < 10000)
            runEvents(int(10000 - timer.elapsed()));
        state.counters["openingWrites"] = writes;
        state.counters["residentMB"] = residentMegabytes();
        state.counters["residentPerArchive"] = residentMegabytes() / archive;
        state.counters["peakPerArchive"] = peakMegabytes() / archive;
        writes = 0;
        app.library->update([](Draft &draft) { draft.notes += QStringLiteral("a"); });
        waitUntilSaved(*app.library);
        state.counters["keystrokeWrites"] = writes;
        const Library::Reading reading = Library::read(copy.folder);
        const bool kept = reading.selected == app.library->selected();
        state.counters["openOneSaved"] = kept ? 1 : 0;
    }
    state.counters["archiveMB"] = archive;
}
BENCHMARK(BM_OpenFiveProjects)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setStyle(new ApplicationStyle);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

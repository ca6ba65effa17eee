// One typed character in the whole project window, offscreen: the editor's own work plus what the
// store and every view (sidebar, inspector, status bar, toolbar, commands, bookshelf) add to it,
// up to the window's one render of that turn of the event loop.
#include "app/bookshelfview.h"
#include "exchange/exchange.h"
#include "library/library.h"
#include "library/studiostate.h"
#include "model/analysis.h"
#include "planning/projectplanning.h"
#include "studio/editor/scriptdocumentlayout.h"
#include "studio/editor/scripteditor.h"
#include "studio/editor/scriptediting.h"
#include "revisions/rewrite.h"
#include "studio/sidebar.h"
#include "studio/studio.h"
#include "studio/studiocommands.h"
#include "widgets/symbols.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "exchange/packagefolder.h"
#include "exchange/scriptpdf.h"
#include "fullwindow.h"
#include "productionplans.h"
#include "realscript.h"

#include <algorithm>
#include <memory>

namespace {

QString script(int pages)
{
    QString text;
    for (int scene = 1;; ++scene) {
        text += QStringLiteral("INT. HOUSE NUMBER %1 - DAY\n\n").arg(scene);
        text += QStringLiteral("Rain hammers the windows. MARGARET, sixty, sorts letters at the kitchen table "
                               "while the kettle begins to sing behind her.\n\n");
        for (int exchange = 0; exchange < 4; ++exchange) {
            text += QStringLiteral("MARGARET\n(without looking up)\nYou said you would be home by six. "
                                   "It is nearly nine and the soup has gone cold twice.\n\n");
            text += QStringLiteral("THOMAS (O.S.)\nThe roads were flooded past the bridge, and I had to go "
                                   "round by the mill.\n\n");
        }
        text += QStringLiteral("She folds the last letter and puts it in her pocket.\n\nCUT TO:\n\n");
        if (scene % 10 == 0 && ScriptAnalysis(text).pages >= pages)
            return text;
    }
}

Draft longScript(const QString &source)
{
    Draft draft;
    draft.title = QStringLiteral("Long Script");
    draft.source = source;
    return draft;
}

// Waits, turning the event loop as the user's idle window does, until the editor has styled and
// laid out the opened script in its idle slices: for the benchmarks that time a steady state, once
// the window has had the time for that, and say so. Nothing is laid out ahead of the loop.
bool idleWorkPending(FullWindow &window)
{
    ScriptEditor *editor = window.studio->editor();
    if (!editor)
        return false;
    const auto *layout = qobject_cast<ScriptDocumentLayout *>(editor->textView()->document()->documentLayout());
    const QList<QTimer *> timers = editor->findChildren<QTimer *>();
    return !layout->isComplete() || std::any_of(timers.cbegin(), timers.cend(), [](const QTimer *timer) {
        return timer->isActive() && timer->interval() == 0;
    });
}

void finishIdleWork(FullWindow &window)
{
    QElapsedTimer clock;
    clock.start();
    while (idleWorkPending(window) && clock.elapsed() < 60000)
        QApplication::processEvents();
    FullWindow::settle();
}

// The project shown again from another one, as the user opens it, up to the paint that shows its
// script (a long one is put in the editor from a worker thread): a new editor, nothing laid out or
// styled yet beyond the page shown.
void reopen(FullWindow &window, const QUuid &project)
{
    const QUuid other = window.library->drafts().first().id;
    window.library->select(other);
    FullWindow::settle();
    window.library->select(project);
    FullWindow::settle();
    while (window.studio->editor() && window.studio->editor()->isPreparing()) {
        QThread::msleep(1);
        QApplication::processEvents();
    }
    FullWindow::settle();
}

// A step timed in a freshly opened window: the project is opened afresh (untimed, and `prepare`
// run after it) every `perOpening` steps; "first ms" is the mean of the first step after each
// opening, "steady ms" the mean of the others (with `settled`, after the idle styling and layout
// were waited for: said by the benchmark), "slowest ms" the slowest of all. Each step is timed with
// the turns of the loop that carry it to the screen.
template <class Prepare, class Step>
void afterOpenings(benchmark::State &state, FullWindow &window, int perOpening, Prepare prepare, Step step,
                   bool settled = false)
{
    const QUuid project = window.library->draft().id;
    int done = perOpening;
    double first = 0;
    double steady = 0;
    double slowest = 0;
    int openings = 0;
    int steps = 0;
    for (auto _ : state) {
        if (done == perOpening) {
            state.PauseTiming();
            reopen(window, project);
            prepare();
            FullWindow::settle();
            done = 0;
            ++openings;
            state.ResumeTiming();
        } else if (settled) {
            state.PauseTiming();
            finishIdleWork(window);
            state.ResumeTiming();
        }
        QElapsedTimer clock;
        clock.start();
        step(done);
        FullWindow::settle();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        slowest = std::max(slowest, ms);
        if (done == 0) {
            first += ms;
        } else {
            steady += ms;
            ++steps;
        }
        ++done;
    }
    state.counters["first ms"] = openings ? first / openings : 0;
    state.counters["steady ms"] = steps ? steady / steps : 0;
    state.counters["slowest ms"] = slowest;
}

void key(FullWindow &window, int key, const QString &text)
{
    FullWindow::key(window.studio->editor()->textView(), key, text);
}

// A letter, then Backspace, in a line of action in the middle of a script of 150 or 1,500 pages
// (the argument), each followed by the event-loop turns that carry the change to the views. The
// steady state: timed once the window has styled and laid out the script while idle (the keys
// right after opening are BM_TypeRightAfterOpening's and BM_KeyInPlannedWindow's).
void BM_TypeCharacterInWindow(benchmark::State &state)
{
    FullWindow window(longScript(script(int(state.range(0)))));
    finishIdleWork(window);
    ScriptEditor *editor = window.studio->editor();
    const QList<ScriptLine> &lines = editor->parsed();
    qsizetype index = lines.size() / 2 + 2;
    while (lines[index].raw.isEmpty())
        ++index;
    QTextCursor cursor = editor->textView()->textCursor();
    cursor.setPosition(int(lines[index].range.location + 10));
    editor->textView()->setTextCursor(cursor);
    bool letter = true;
    for (auto _ : state) {
        if (letter)
            key(window, Qt::Key_X, QStringLiteral("x"));
        else
            key(window, Qt::Key_Backspace, QString());
        letter = !letter;
        FullWindow::settle();
    }
}
BENCHMARK(BM_TypeCharacterInWindow)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);

// What typing after openings measured: the slowest key, the first key after each opening summed,
// the openings, and the keys that met the layout still under way.
struct KeyTimes {
    double slowest = 0;
    double firstKeys = 0;
    int openings = 0;
    int meetingLayout = 0;
};

// Types x and Backspace in turn, the script opened afresh by `open` every 60 keys (untimed); each
// key is timed with one turn of the loop before it and the turns `carry` runs after it.
template <class Open, class Carry>
KeyTimes typeAfterOpenings(benchmark::State &state, FullWindow &window, Open open, Carry carry)
{
    constexpr int keysPerOpening = 60;
    int typed = keysPerOpening;
    KeyTimes times;
    for (auto _ : state) {
        if (typed == keysPerOpening) {
            state.PauseTiming();
            open();
            typed = 0;
            ++times.openings;
            state.ResumeTiming();
        }
        QElapsedTimer clock;
        clock.start();
        QApplication::processEvents();
        if (typed % 2 == 0)
            key(window, Qt::Key_X, QStringLiteral("x"));
        else
            key(window, Qt::Key_Backspace, QString());
        carry();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        times.slowest = std::max(times.slowest, ms);
        if (typed == 0)
            times.firstKeys += ms;
        const auto *layout = qobject_cast<ScriptDocumentLayout *>(
            window.studio->editor()->textView()->document()->documentLayout());
        times.meetingLayout += layout->isComplete() ? 0 : 1;
        ++typed;
    }
    return times;
}

// Keys typed in the window from the first one after a 1,500-page script (the argument is pages)
// opens, while the editor still lays the script out in idle slices. A key arriving in a busy loop
// first waits for the slice under way; so each timed key is one turn of the loop (its idle slice,
// if any), the key, and the posted work that carries it to the screen: the window's render and the
// repaint. The layout is started afresh every 60 keys so that every key meets it running.
void BM_TypeRightAfterOpening(benchmark::State &state)
{
    FullWindow window(longScript(script(int(state.range(0)))));
    const QUuid script = window.library->draft().id;
    const QUuid other = window.library->drafts().first().id;
    const auto open = [&] {
        window.library->select(other);
        FullWindow::settle();
        window.library->select(script);
        FullWindow::settle();
        // The caret in the first line of action, on the page shown.
        ScriptEditor *editor = window.studio->editor();
        QTextCursor cursor = editor->textView()->textCursor();
        cursor.setPosition(int(editor->parsed().at(2).range.location + 10));
        editor->textView()->setTextCursor(cursor);
        FullWindow::settle();
    };
    const KeyTimes times = typeAfterOpenings(state, window, open, [] { QApplication::sendPostedEvents(); });
    state.counters["slowest ms"] = times.slowest;
    state.counters["keys meeting the layout"] =
        benchmark::Counter(times.meetingLayout, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TypeRightAfterOpening)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);

// The pointer moved over the page of a 150- or 1,500-page script with no button held, as it is
// whenever the user reaches for something.
void BM_PointerOverTheScript(benchmark::State &state)
{
    FullWindow window(longScript(script(int(state.range(0)))));
    QWidget *viewport = window.studio->editor()->textView()->viewport();
    int step = 0;
    for (auto _ : state) {
        const QPointF at(100 + step % 200, 100 + step % 97);
        ++step;
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
}
BENCHMARK(BM_PointerOverTheScript)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);

// The turns of the event loop that open a project, up to the paint of its script in the editor
// (a long one is put there from a worker thread); between turns the main thread waits, free. Adds
// the turns' time to the main thread's busy time and keeps the longest turn, in milliseconds.
struct Opening {
    double busy = 0;
    double longest = 0;
    int iterations = 0;

    void open(FullWindow &window, const QUuid &id)
    {
        const auto turn = [this] {
            QElapsedTimer clock;
            clock.start();
            QApplication::processEvents();
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            busy += ms;
            longest = std::max(longest, ms);
        };
        window.library->select(id);
        for (int settle = 0; settle < 4; ++settle)
            turn();
        while (window.studio->editor() && window.studio->editor()->isPreparing()) {
            QThread::msleep(1);
            turn();
        }
        for (int paint = 0; paint < 2; ++paint)
            turn();
        ++iterations;
    }

    void report(benchmark::State &state) const
    {
        state.counters["main thread ms"] = iterations ? busy / iterations : 0;
        state.counters["longest turn ms"] = longest;
    }
};

// Times opening the window's script from the first project, again and again, with the main
// thread's share and its longest turn as counters.
void timeOpening(benchmark::State &state, FullWindow &window)
{
    const QUuid script = window.library->draft().id;
    const QUuid other = window.library->drafts().first().id;
    Opening opening;
    for (auto _ : state) {
        state.PauseTiming();
        window.library->select(other);
        FullWindow::settle();
        state.ResumeTiming();
        opening.open(window, script);
    }
    opening.report(state);
}

// Opening a script of 150 or 1,500 pages (the argument) from another project, up to the window's
// paint of it: the editor, the sidebar's scene list and every other view.
void BM_OpenProjectWindow(benchmark::State &state)
{
    FullWindow window(longScript(script(int(state.range(0)))));
    timeOpening(state, window);
    state.counters["scenes"] = window.studio->sidebar()->countText().toDouble();
}
BENCHMARK(BM_OpenProjectWindow)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);

// A planned project as a year of use leaves it: a real script of 150 or 1,500 pages (the
// argument), its scenes planned, one shoot day and 2,000 breakdown tags.
Draft plannedProject(int pages)
{
    Draft draft = longScript(realScript(pages));
    draft.title = QStringLiteral("Planned Script");
    preparePlanning(draft);
    ShootDay day = ShootSchedule::newDay(draft);
    day.name = QStringLiteral("Day 1");
    day.sceneIDs = draft.planning->sceneIDs.mid(0, 20);
    ShootSchedule::saveDay(draft, day);
    tagRepeatedly(draft, 2000);
    return draft;
}

// Opening the planned project of 150 or 1,500 pages from another project, up to the window's
// paint of it; the counters give the main thread's share and its longest turn.
void BM_OpenPlannedProjectWindow(benchmark::State &state)
{
    FullWindow window(plannedProject(int(state.range(0))));
    timeOpening(state, window);
}
BENCHMARK(BM_OpenPlannedProjectWindow)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);

// The heavily planned project of 1,500 pages: a real script whose scenes carry 20,000 breakdown
// tags on words of their action and dialogue and 2,000 shots between them, two shoot days.
Draft heavilyPlannedProject(int pages)
{
    Draft draft = longScript(realScript(pages));
    draft.title = QStringLiteral("Heavily Planned Script");
    preparePlanning(draft);
    Planning &planning = *draft.planning;
    const QList<ScriptScene> scenes = scriptScenes(draft);
    BreakdownCatalog catalog;
    for (const char *name : {"lantern", "radio", "map", "brass keys"})
        catalog.items.append(BreakdownItem{QUuid::createUuid(), QString::fromLatin1(name), BreakdownDepartment::props});
    const qsizetype n = scenes.size();
    // The words below the headings, 20,000 of them spread evenly over the script.
    struct Word {
        qsizetype scene;
        qsizetype at;  // from the scene's start
        qsizetype length;
    };
    QList<Word> words;
    for (qsizetype k = 0; k < n; ++k) {
        const TextRange range = scenes.at(k).range;
        const QStringView text = QStringView(draft.source).sliced(range.location, range.length);
        for (qsizetype at = text.indexOf(u'\n'); at >= 0 && at < text.size();) {
            qsizetype end = at;
            while (end < text.size() && text.at(end).isLetter())
                ++end;
            if (end - at > 2)
                words.append({k, at, end - at});
            at = end + 1;
        }
    }
    const qsizetype step = std::max<qsizetype>(1, words.size() / 20000);
    for (qsizetype w = 0, t = 0; w < words.size() && t < 20000; w += step, ++t) {
        const Word &word = words.at(w);
        BreakdownTag tag;
        tag.itemID = catalog.items.at(t % catalog.items.size()).id;
        tag.sceneID = planning.sceneIDs.at(word.scene);
        tag.range = TextRange{word.at, word.length};
        tag.excerpt = draft.source.mid(scenes.at(word.scene).range.location + word.at, word.length);
        catalog.tags.append(tag);
    }
    for (qsizetype k = 0; k < n; ++k) {
        const qsizetype shots = (2000 * (k + 1)) / n - (2000 * k) / n;
        for (qsizetype s = 0; s < shots; ++s) {
            Shot shot;
            shot.sceneID = planning.sceneIDs.at(k);
            shot.title = QStringLiteral("Shot %1").arg(s + 1);
            planning.shots.append(shot);
        }
    }
    planning.tagCatalog = catalog;
    for (int d = 0; d < 2; ++d) {
        ShootDay day = ShootSchedule::newDay(draft);
        day.name = QStringLiteral("Day %1").arg(d + 1);
        day.sceneIDs = draft.planning->sceneIDs.mid(d * (n / 2), n / 2);
        ShootSchedule::saveDay(draft, day);
    }
    return draft;
}

// Where keys go in the heavily planned script: in a line of dialogue, at the end of a heading (its
// anchor changes with each key), or at a heading's start (a letter there unmakes the heading, so
// the scene leaves with its tags and shots, and Backspace brings it back).
enum class KeyPlace { dialogue, headingEnd, headingStart };

// Keys in the window over the heavily planned 1,500-page project (the argument is pages), as the
// user meets them: the project opened afresh from another one every 60 keys, nothing laid out or
// styled ahead, each key timed with the turns that carry it to the screen (its idle slice if any,
// the key, the window's render and paint). "first key ms" is the first key after each opening,
// "slowest ms" the slowest of all; the time is the mean over every key. With `settled`, the
// editor's styling and layout in idle slices are finished after each opening before the keys are
// timed: the steady state, once the window has had the time to lay the script out.
void keysInPlannedWindow(benchmark::State &state, KeyPlace place, bool settled = false)
{
    FullWindow window(heavilyPlannedProject(int(state.range(0))));
    const QUuid planned = window.library->draft().id;
    const QUuid other = window.library->drafts().first().id;
    state.counters["tags"] = double(window.library->draft().planning->tagCatalog->tags.size());
    state.counters["shots"] = double(window.library->draft().planning->shots.size());
    const auto open = [&] {
        window.library->select(other);
        FullWindow::settle();
        window.library->select(planned);
        FullWindow::settle();
        ScriptEditor *editor = window.studio->editor();
        const QList<ScriptScene> scenes = window.library->analysis().scenes;
        const ScriptScene &middle = scenes.at(scenes.size() / 2);
        qsizetype at = middle.range.location;
        if (place == KeyPlace::headingEnd) {
            at += middle.title.size();
        } else if (place == KeyPlace::dialogue) {
            const QList<ScriptLine> &lines = editor->parsed();
            qsizetype index = ScriptEditing::lineAt(lines, at) - lines.constData();
            while (index < lines.size() && lines.at(index).element != Element::dialogue)
                ++index;
            at = lines.at(index).range.location + 5;
        }
        QTextCursor cursor = editor->textView()->textCursor();
        cursor.setPosition(int(at));
        editor->textView()->setTextCursor(cursor);
        editor->textView()->setFocus();
        FullWindow::settle();
        if (settled)
            finishIdleWork(window);
    };
    // The posted work only: further turns of the loop would add idle slices that come after the
    // key has reached the screen.
    const KeyTimes times = typeAfterOpenings(state, window, open, [] { QApplication::sendPostedEvents(); });
    state.counters["slowest ms"] = times.slowest;
    state.counters["first key ms"] = times.openings > 0 ? times.firstKeys / times.openings : 0;
}
void BM_KeyInPlannedWindow_Dialogue(benchmark::State &state) { keysInPlannedWindow(state, KeyPlace::dialogue); }
void BM_KeyInPlannedWindow_HeadingEnd(benchmark::State &state) { keysInPlannedWindow(state, KeyPlace::headingEnd); }
void BM_KeyInPlannedWindow_HeadingStart(benchmark::State &state) { keysInPlannedWindow(state, KeyPlace::headingStart); }
void BM_KeyInPlannedWindow_Dialogue_Settled(benchmark::State &state)
{
    keysInPlannedWindow(state, KeyPlace::dialogue, true);
}
void BM_KeyInPlannedWindow_HeadingStart_Settled(benchmark::State &state)
{
    keysInPlannedWindow(state, KeyPlace::headingStart, true);
}
BENCHMARK(BM_KeyInPlannedWindow_Dialogue)->Arg(1500)->Unit(benchmark::kMillisecond)->Iterations(240);
BENCHMARK(BM_KeyInPlannedWindow_HeadingEnd)->Arg(1500)->Unit(benchmark::kMillisecond)->Iterations(240);
BENCHMARK(BM_KeyInPlannedWindow_HeadingStart)->Arg(1500)->Unit(benchmark::kMillisecond)->Iterations(240);
BENCHMARK(BM_KeyInPlannedWindow_Dialogue_Settled)->Arg(1500)->Unit(benchmark::kMillisecond)->Iterations(240);
BENCHMARK(BM_KeyInPlannedWindow_HeadingStart_Settled)->Arg(1500)->Unit(benchmark::kMillisecond)->Iterations(240);

// Answers the export panel with a file in a temporary folder.
class BenchSaveChooser : public SaveChooser {
public:
    QString file;
    std::optional<QString> chooseSaveFile(const SavePanel &) override { return file; }
    std::optional<QString> chooseFolder(const FolderPanel &) override { return std::nullopt; }
    void reveal(const QString &) override {}
};

// The screenplay PDF of a real script of 150 or 1,500 pages as the store exported it on the main
// thread before exports had a worker: the writer and the atomic write, all in the caller's turn.
void BM_ExportPdfOnTheMainThread(benchmark::State &state)
{
    const Draft draft = longScript(realScript(int(state.range(0))));
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("Long Script.pdf"));
    for (auto _ : state) {
        const auto bytes = ScriptPDF::make(draft);
        if (!bytes || PackageFolder::writeFile(path, *bytes))
            state.SkipWithError("the export failed");
    }
}
BENCHMARK(BM_ExportPdfOnTheMainThread)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);

// The same export from the window's store, written on its worker: timed is the whole export up
// to its outcome back on the main thread; the counters give the export call's own time and the
// longest turn of the main thread's loop meanwhile (the sheet, its page counts, the repaints).
void BM_ExportPdfFromTheWindow(benchmark::State &state)
{
    FullWindow window(longScript(realScript(int(state.range(0)))));
    auto chooser = std::make_shared<BenchSaveChooser>();
    QTemporaryDir out;
    chooser->file = out.filePath(QStringLiteral("Long Script.pdf"));
    window.library->setSaveChooser(chooser);
    // The steady state: the window has styled and laid out the opened script while idle, so the
    // turns timed are the export's.
    finishIdleWork(window);
    double call = 0;
    double longestTurn = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        window.library->exportAs(ExportFormat::pdf);
        call = std::max(call, double(clock.nsecsElapsed()) / 1e6);
        while (window.library->exporting()) {
            QElapsedTimer turn;
            turn.start();
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            longestTurn = std::max(longestTurn, double(turn.nsecsElapsed()) / 1e6);
        }
        FullWindow::settle();
    }
    state.counters["call ms"] = call;
    state.counters["longest turn ms"] = longestTurn;
}
BENCHMARK(BM_ExportPdfFromTheWindow)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond)->UseRealTime();

// A bookmark toggled from the sidebar's scene list of a 150- or 1,500-page script, up to the paint
// that shows it: the list's rows are made again. The steady state: timed once the window has styled
// and laid out the script while idle, work that otherwise ran in the same turns.
void BM_ToggleBookmarkInSidebar(benchmark::State &state)
{
    FullWindow window(longScript(script(int(state.range(0)))));
    finishIdleWork(window);
    Sidebar *sidebar = window.studio->sidebar();
    for (auto _ : state) {
        sidebar->row(2)->bookmarkButton()->click();
        FullWindow::settle();
    }
}
BENCHMARK(BM_ToggleBookmarkInSidebar)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);

// The store telling of a change that leaves the open project as it was, as each batch of projects
// read from the library does while the writer works in one already read, up to the paint. The
// steady state: timed once the window has styled and laid out the script while idle.
void BM_StoreChangedElsewhere(benchmark::State &state)
{
    FullWindow window(longScript(script(int(state.range(0)))));
    finishIdleWork(window);
    for (auto _ : state) {
        Q_EMIT window.library->changed();
        FullWindow::settle();
    }
}
BENCHMARK(BM_StoreChangedElsewhere)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);

// The sidebar's "+" (Add Scene) in a script of 150 or 1,500 pages (the argument), up to the paint
// that shows the new heading with the caret on it: the store's text changes under the editor. The
// project is opened afresh every 10 clicks: "first ms" is the click right after opening, before the
// editor has styled or laid out the script; "steady ms" the clicks after it.
void BM_AddSceneInWindow(benchmark::State &state)
{
    FullWindow window(longScript(script(int(state.range(0)))));
    afterOpenings(state, window, 10, [] {}, [&](int) {
        window.studio->sidebar()->addSceneButton()->click();
    });
}
BENCHMARK(BM_AddSceneInWindow)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond)->Iterations(40);

// One word in the middle of a script of 150 or 1,500 pages (the argument) replaced through the
// store, as Replace Selected or a restored snapshot does, up to the paint that shows it; first
// after opening and steady, as BM_AddSceneInWindow.
void BM_ReplaceWordThroughStoreInWindow(benchmark::State &state)
{
    FullWindow window(longScript(script(int(state.range(0)))));
    const qsizetype at = window.library->draft().source.indexOf(QStringLiteral("kettle"),
                                                                window.library->draft().source.size() / 2);
    bool kettle = true;
    afterOpenings(state, window, 10, [] {}, [&](int) {
        const QString word = kettle ? QStringLiteral("teapot") : QStringLiteral("kettle");
        kettle = !kettle;
        window.library->update([&](Draft &draft) {
            QString text = draft.source;
            replaceScript(draft, text.replace(at, 6, word));
        });
    });
}
BENCHMARK(BM_ReplaceWordThroughStoreInWindow)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond)->Iterations(40);

// The script of `pages` pages with a few edits far apart: a scene added a quarter in, a line of
// dialogue reworded halfway, a scene taken out three quarters in and a cue changed near the end.
QString nearbyVersion(const QString &text)
{
    QString edited = text;
    const auto sceneAt = [&edited](double part) {
        return edited.indexOf(QStringLiteral("INT. HOUSE NUMBER"), qsizetype(double(edited.size()) * part));
    };
    const qsizetype cue = edited.lastIndexOf(QStringLiteral("THOMAS (O.S.)"), edited.size() - 2000);
    edited.replace(cue, 13, QStringLiteral("THOMAS (V.O.)"));
    const qsizetype removedFrom = sceneAt(0.75);
    edited.remove(removedFrom, sceneAt(0.76) - removedFrom);
    const qsizetype line = edited.indexOf(QStringLiteral("the soup has gone cold twice"), edited.size() / 2);
    edited.replace(line, 28, QStringLiteral("the soup went cold an hour ago"));
    edited.insert(sceneAt(0.25), QStringLiteral("EXT. GARDEN - NIGHT\n\nThe gate bangs in the wind.\n\n"));
    return edited;
}

// Rename Character of the lead (MARGARET, four cues a scene, back and forth with MAGGIE) in a script
// of 150 or 1,500 pages (the argument), as the sheet's button does it, up to the paint that shows it;
// first after opening and steady, as BM_AddSceneInWindow.
void BM_RenameLeadInWindow(benchmark::State &state)
{
    FullWindow window(longScript(script(int(state.range(0)))));
    bool margaret = true;
    afterOpenings(state, window, 10, [] {}, [&](int) {
        const QString from = margaret ? QStringLiteral("MARGARET") : QStringLiteral("MAGGIE");
        const QString to = margaret ? QStringLiteral("MAGGIE") : QStringLiteral("MARGARET");
        margaret = !margaret;
        const std::optional<CharacterRenamePlan> plan = characterRename(window.library->draft(), from, to);
        const ScriptAnalysis read = window.library->analysis();
        window.library->update([&](Draft &draft) { Rewrite::renameCharacter(draft, *plan, from, to, &read); });
    });
}
BENCHMARK(BM_RenameLeadInWindow)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond)->Iterations(40);

// Replace Selected with every occurrence of a word ticked (once a scene, "kettle" and "teapot" in
// turn) in a script of 150 or 1,500 pages (the argument), up to the paint that shows it; first after
// opening and steady, as BM_AddSceneInWindow.
void BM_ReplaceAllThroughStoreInWindow(benchmark::State &state)
{
    FullWindow window(longScript(script(int(state.range(0)))));
    bool kettle = true;
    afterOpenings(state, window, 10, [] {}, [&](int) {
        const QString word = kettle ? QStringLiteral("kettle") : QStringLiteral("teapot");
        const QString replacement = kettle ? QStringLiteral("teapot") : QStringLiteral("kettle");
        kettle = !kettle;
        const QList<ScriptReplacement> all =
            Rewrite::replacements(window.library->draft().source, word, replacement, true);
        const ScriptAnalysis read = window.library->analysis();
        window.library->update([&](Draft &draft) { Rewrite::replaceSelected(draft, all, &read); });
    });
}
BENCHMARK(BM_ReplaceAllThroughStoreInWindow)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond)->Iterations(40);

// Restoring a snapshot of a nearby version (a few edits far apart) of a script of 150 or 1,500
// pages (the argument), by the alert's Restore, the two versions in turn, up to the paint that
// shows the restored script from its start; first after opening and steady, as BM_AddSceneInWindow.
void BM_RestoreSnapshotInWindow(benchmark::State &state)
{
    const QString text = script(int(state.range(0)));
    FullWindow window(longScript(text));
    window.library->update([&](Draft &draft) {
        takeSnapshot(draft, QStringLiteral("First"));
        replaceScript(draft, nearbyVersion(text));
        takeSnapshot(draft, QStringLiteral("Second"));
    });
    FullWindow::settle();
    const QList<Snapshot> versions = window.library->draft().snapshots;
    const Snapshot second = versions.at(0).name == QStringLiteral("Second") ? versions.at(0) : versions.at(1);
    const Snapshot first = versions.at(0).name == QStringLiteral("First") ? versions.at(0) : versions.at(1);
    bool toFirst = true;
    afterOpenings(state, window, 10, [] {}, [&](int) {
        // The alert asks first; its Restore is what is timed.
        window.studio->state().setRestore(toFirst ? first : second);
        toFirst = !toFirst;
        window.studio->commands()->confirmRestore();
    });
}
BENCHMARK(BM_RestoreSnapshotInWindow)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond)->Iterations(40);

// The same script with a few edits far apart, read by the importer from its Fountain form and put
// into the open project of 150 or 1,500 pages (the argument) through the store, the two versions in
// turn, up to the paint that shows it. The steady state: timed once the window has styled and laid
// out the script while idle.
void BM_ImportedVersionInWindow(benchmark::State &state)
{
    const QString text = script(int(state.range(0)));
    FullWindow window(longScript(text));
    finishIdleWork(window);
    const QString edited = Exchange::readText(Exchange::writeText(longScript(nearbyVersion(text))),
                                              QStringLiteral("Long Script")).source;
    bool toEdited = true;
    for (auto _ : state) {
        const QString &source = toEdited ? edited : text;
        toEdited = !toEdited;
        window.library->update([&](Draft &draft) { replaceScript(draft, source); });
        FullWindow::settle();
    }
}
BENCHMARK(BM_ImportedVersionInWindow)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);

// Entering the Scene Board of a script of 150 or 1,500 pages (the argument) from the script, up to
// the paint that shows its cards. The steady state: timed once the window has styled and laid out
// the script while idle.
void BM_EnterSceneBoard(benchmark::State &state)
{
    FullWindow window(longScript(script(int(state.range(0)))));
    finishIdleWork(window);
    StudioState &studio = window.studio->state();
    for (auto _ : state) {
        state.PauseTiming();
        studio.switchWorkspace(Workspace::script);
        FullWindow::settle();
        state.ResumeTiming();
        studio.switchWorkspace(Workspace::board);
        FullWindow::settle();
    }
    state.counters["scenes"] = window.studio->sidebar()->countText().toDouble();
}
BENCHMARK(BM_EnterSceneBoard)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);

// Return on a scene of the sidebar's list while the Scene Board of a 150- or 1,500-page script is
// shown, up to the paint that shows the chosen card; two scenes taken in turn. The steady state:
// timed once the window has styled and laid out the script while idle.
void BM_ChooseSceneOnBoard(benchmark::State &state)
{
    FullWindow window(longScript(script(int(state.range(0)))));
    finishIdleWork(window);
    window.studio->state().switchWorkspace(Workspace::board);
    FullWindow::settle();
    Sidebar *sidebar = window.studio->sidebar();
    int scene = 2;
    for (auto _ : state) {
        scene = scene == 2 ? 3 : 2;
        FullWindow::key(sidebar->row(scene)->sceneButton(), Qt::Key_Return, QStringLiteral("\r"));
        FullWindow::settle();
    }
    if (window.studio->state().selectedScene() != scene)
        state.SkipWithError("the scene was not chosen");
}
BENCHMARK(BM_ChooseSceneOnBoard)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);

// What a key can wait behind: one turn of the loop while the editor styles and lays out a freshly
// opened script of 150 or 1,500 pages (the argument) in idle slices, no key typed; the script is
// opened again whenever that work is done. "turns over 4 ms" counts the turns longer than that.
void BM_IdleLayoutTurn(benchmark::State &state)
{
    FullWindow window(longScript(script(int(state.range(0)))));
    const QUuid script = window.library->draft().id;
    double slowest = 0;
    int openings = 0;
    int over = 0;
    for (auto _ : state) {
        if (!idleWorkPending(window)) {
            state.PauseTiming();
            reopen(window, script);
            ++openings;
            state.ResumeTiming();
        }
        QElapsedTimer clock;
        clock.start();
        QApplication::processEvents();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        slowest = std::max(slowest, ms);
        over += ms > 4 ? 1 : 0;
    }
    state.counters["slowest ms"] = slowest;
    state.counters["turns over 4 ms"] = over;
    state.counters["turns per opening"] = openings > 0 ? double(state.iterations()) / openings : 0;
}
BENCHMARK(BM_IdleLayoutTurn)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);

// A scene chosen in the sidebar of a script of 150 or 1,500 pages (the argument), Return on its row,
// up to the paint that shows it in the editor: a scene three quarters down and one a quarter down in
// turn, so the jumps go forward and back. First after opening and steady, as BM_AddSceneInWindow.
void BM_JumpToSceneInWindow(benchmark::State &state)
{
    FullWindow window(longScript(script(int(state.range(0)))));
    const qsizetype scenes = window.library->analysis().scenes.size();
    afterOpenings(state, window, 10, [] {}, [&](int step) {
        const int scene = int(step % 2 == 0 ? scenes * 3 / 4 : scenes / 4);
        SceneRow *row = window.studio->sidebar()->revealRow(scene);
        FullWindow::key(row->sceneButton(), Qt::Key_Return, QStringLiteral("\r"));
    });
    if (window.studio->editor()->selection().location != window.library->analysis().scenes.at(scenes / 4 - 1).range.location
        && window.studio->editor()->selection().location != window.library->analysis().scenes.at(scenes * 3 / 4 - 1).range.location)
        state.SkipWithError("the scene was not reached");
}
BENCHMARK(BM_JumpToSceneInWindow)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond)->Iterations(40);

// A new text size chosen in a script of 150 or 1,500 pages (the argument) with three lines selected
// near its end, Extra Large and Large in turn, up to the paint that shows it. First after opening
// and steady, as BM_AddSceneInWindow.
void BM_TextSizeInWindow(benchmark::State &state)
{
    FullWindow window(longScript(script(int(state.range(0)))));
    const auto select = [&] {
        ScriptEditor *editor = window.studio->editor();
        const QList<ScriptLine> &lines = editor->parsed();
        QTextCursor cursor = editor->textView()->textCursor();
        cursor.setPosition(int(lines.at(lines.size() - 40).range.location));
        cursor.setPosition(int(lines.at(lines.size() - 37).range.location), QTextCursor::KeepAnchor);
        editor->textView()->setTextCursor(cursor);
        editor->textView()->ensureCursorVisible();
    };
    afterOpenings(state, window, 10, select, [&](int step) {
        window.studio->state().setFontSize(step % 2 == 0 ? 18 : 16);
    });
    window.studio->state().setFontSize(13);
    FullWindow::settle();
}
BENCHMARK(BM_TextSizeInWindow)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond)->Iterations(40);

// What the window did on every keystroke before its views followed one render per turn, priced
// part by part: the toolbar re-made its six symbols on each of at least two signals...
void BM_ToolbarSymbolsRemade(benchmark::State &state)
{
    const QStringList names{QStringLiteral("books.vertical"), QStringLiteral("magnifyingglass"), QStringLiteral("mic"),
                            QStringLiteral("sidebar.trailing"), QStringLiteral("slider.horizontal.3"),
                            QStringLiteral("square.and.arrow.up")};
    for (auto _ : state) {
        for (int signal = 0; signal < 2; ++signal)
            for (const QString &name : names)
                benchmark::DoNotOptimize(Symbols::icon(name, Qt::white, 16));
    }
}
BENCHMARK(BM_ToolbarSymbolsRemade)->Unit(benchmark::kMillisecond);

// ...and the hidden bookshelf was filled again with every project's cover.
void BM_HiddenBookshelfRefilled(benchmark::State &state)
{
    FullWindow window(longScript(script(150)));
    for (auto _ : state)
        window.app->bookshelf()->setDrafts(window.library->drafts());
}
BENCHMARK(BM_HiddenBookshelfRefilled)->Unit(benchmark::kMillisecond);

} // namespace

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

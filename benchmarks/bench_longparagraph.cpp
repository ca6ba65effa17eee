// One paragraph of 2 MB (text without line ends, as pasted or imported) in the whole project window,
// offscreen: a key typed in it with spelling checked and not, and spelling turned on over it. Each
// step is timed with the event-loop turns that carry it to the screen; turning spelling on also
// counts the turns it takes to check what is shown and the longest of them.
#include "library/library.h"
#include "library/studiostate.h"
#include "studio/editor/scriptdocumentlayout.h"
#include "studio/editor/scripteditor.h"
#include "studio/editor/scriptspelling.h"
#include "studio/studio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include "fullwindow.h"

#include <algorithm>

namespace {

// Sentences of ordinary words with a misspelling in each, repeated to the size, with no line end.
QString paragraph(qsizetype size)
{
    static const QString sentence = QStringLiteral(
        "Rain hammers the windows while Margaret sorts letters at the kitchen table and the kettle "
        "begins to sing behind her, but she does not look up from teh envelope in her hand. ");
    QString text = QStringLiteral("INT. HOUSE - DAY\n\n");
    while (text.size() < size)
        text += sentence;
    return text;
}

Draft longParagraph()
{
    Draft draft;
    draft.title = QStringLiteral("Long Paragraph");
    draft.source = paragraph(2'000'000);
    return draft;
}

ScriptEditor *editorOf(FullWindow &window)
{
    return window.studio->editor();
}

// The window on the paragraph, its layout done, the caret in the paragraph on the page shown.
void prepare(FullWindow &window)
{
    ScriptEditor *editor = editorOf(window);
    qobject_cast<ScriptDocumentLayout *>(editor->textView()->document()->documentLayout())->layoutAll();
    QTextCursor cursor = editor->textView()->textCursor();
    cursor.setPosition(int(editor->parsed().at(2).range.location + 200));
    editor->textView()->setTextCursor(cursor);
    FullWindow::settle();
}

// Turns of the event loop until the checker has opened (on its worker thread) and spelling has
// checked what it means to check, at most `limit`; answers the longest turn in milliseconds.
double settleSpelling(ScriptEditor *editor, int &turns, int limit = 20000)
{
    double longest = 0;
    turns = 0;
    QElapsedTimer turn;
    const bool wanted = editor->description().spellChecking;
    while (turns < limit && ((wanted && !editor->spellCheckingActive()) || !editor->spelling().isComplete())) {
        turn.start();
        QApplication::processEvents();
        longest = std::max(longest, double(turn.nsecsElapsed()) / 1e6);
        ++turns;
    }
    return longest;
}

// A letter, then Backspace, in the paragraph, with spelling checked (1) or not (0).
void BM_KeyInLongParagraph(benchmark::State &state)
{
    FullWindow window(longParagraph());
    window.studio->state().setSpellChecking(state.range(0) != 0);
    FullWindow::settle();
    prepare(window);
    int turns = 0;
    settleSpelling(editorOf(window), turns);
    bool letter = true;
    for (auto _ : state) {
        if (letter)
            FullWindow::key(editorOf(window)->textView(), Qt::Key_X, QStringLiteral("x"));
        else
            FullWindow::key(editorOf(window)->textView(), Qt::Key_Backspace, QString());
        letter = !letter;
        FullWindow::settle();
    }
    state.counters["checking"] = editorOf(window)->spellCheckingActive() ? 1 : 0;
}
BENCHMARK(BM_KeyInLongParagraph)->Arg(0)->Arg(1)->ArgName("spelling")->Unit(benchmark::kMillisecond)->Iterations(6);

// Spelling turned on through the window's setting, then off again untimed. Timed: the turn of the
// event loop that takes the setting and the turns that check the page shown; counted: the turns and
// the longest of them.
void BM_TurnSpellingOnInLongParagraph(benchmark::State &state)
{
    FullWindow window(longParagraph());
    prepare(window);
    double longest = 0;
    int turns = 0;
    double flagged = 0;
    bool checking = true;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        window.studio->state().setSpellChecking(true);
        FullWindow::settle();
        longest = std::max(longest, double(clock.nsecsElapsed()) / 1e6);
        longest = std::max(longest, settleSpelling(editorOf(window), turns));
        state.PauseTiming();
        checking = checking && editorOf(window)->spellCheckingActive();
        flagged = double(editorOf(window)->spelling().misspellings().size());
        window.studio->state().setSpellChecking(false);
        FullWindow::settle();
        state.ResumeTiming();
    }
    state.counters["turns"] = turns;
    state.counters["longest turn ms"] = longest;
    state.counters["flagged"] = flagged;
    state.counters["checking"] = checking ? 1 : 0;
}
BENCHMARK(BM_TurnSpellingOnInLongParagraph)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    // Opening a dictionary touches Enchant's personal word list: here, not in the user's home.
    QTemporaryDir enchant;
    qputenv("ENCHANT_CONFIG_DIR", QFile::encodeName(enchant.path()));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

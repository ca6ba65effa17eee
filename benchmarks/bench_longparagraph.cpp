// One paragraph of 2 MB (text without line ends, as pasted or imported) in the whole project window,
// offscreen: a key typed in it with spelling checked and not, and spelling turned on over it. Each
// step is timed with the event-loop turns that carry it to the screen; turning spelling on also
// counts the turns it takes to check what is shown and the longest of them. And 5 MB in one
// paragraph, with spaces and without, pasted from the clipboard with Ctrl+V or imported from a
// file into a freshly opened window: the paste or import until the window has drawn it, and the
// next key typed at the paragraph's end.
#include "library/library.h"
#include "library/studiostate.h"
#include "studio/editor/scriptdocumentlayout.h"
#include "studio/editor/scripteditor.h"
#include "studio/editor/scriptspelling.h"
#include "studio/studio.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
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

// 5 MB without a line end: sentences, or the same letters with their spaces taken out.
QString fiveMegabytes(bool spaces)
{
    static const QString sentence = QStringLiteral(
        "Rain hammers the windows while Margaret sorts letters at the kitchen table and the kettle "
        "begins to sing behind her, but she does not look up from the envelope in her hand. ");
    QString words = spaces ? sentence : QString(sentence).remove(QLatin1Char(' '));
    QString text;
    text.reserve(5'000'000 + words.size());
    while (text.size() < 5'000'000)
        text += words;
    return text;
}

Draft shortScript()
{
    Draft draft;
    draft.title = QStringLiteral("Paste Target");
    draft.source = QStringLiteral("INT. HOUSE - DAY\n\nRain.\n\n");
    return draft;
}

// A key at the end of the paragraph now shown, carried to the screen: its time in milliseconds.
double keyAtTheEnd(ScriptEditor *editor)
{
    QTextCursor cursor = editor->textView()->textCursor();
    cursor.movePosition(QTextCursor::End);
    editor->textView()->setTextCursor(cursor);
    FullWindow::settle();
    QElapsedTimer clock;
    clock.start();
    FullWindow::key(editor->textView(), Qt::Key_X, QStringLiteral("x"));
    FullWindow::settle();
    return double(clock.nsecsElapsed()) / 1e6;
}

// Pasted at the end of a short script, with spaces (1) or without (0). Timed: Ctrl+V until the
// window has drawn the result; counted: the next key.
void BM_PasteFiveMegabytes(benchmark::State &state)
{
    const QString text = fiveMegabytes(state.range(0) != 0);
    double key = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FullWindow window(shortScript());
        ScriptEditor *editor = editorOf(window);
        QTextCursor cursor = editor->textView()->textCursor();
        cursor.movePosition(QTextCursor::End);
        editor->textView()->setTextCursor(cursor);
        editor->textView()->setFocus();
        QApplication::clipboard()->setText(text);
        FullWindow::settle();
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(editor->textView(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(editor->textView(), &release);
        FullWindow::settle();
        state.PauseTiming();
        if (window.library->draft().source.size() < text.size())
            state.SkipWithError("the paste did not reach the store");
        key = keyAtTheEnd(editor);
        state.ResumeTiming();
    }
    state.counters["next key ms"] = key;
}
BENCHMARK(BM_PasteFiveMegabytes)->Arg(1)->Arg(0)->ArgName("spaces")->Unit(benchmark::kMillisecond)->Iterations(1);

// Answers the import panel with one file.
class OneFile : public FileChooser {
public:
    explicit OneFile(QString path) : m_path(std::move(path)) {}
    std::optional<QString> chooseFileToOpen(const QString &, const QStringList &) override { return m_path; }

private:
    QString m_path;
};

// Imported from a Fountain file, with spaces (1) or without (0): the import until the window shows
// the new project's script, and the next key.
void BM_ImportFiveMegabytes(benchmark::State &state)
{
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("Long Paragraph.fountain"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArrayLiteral("INT. HOUSE - DAY\n\n") + fiveMegabytes(state.range(0) != 0).toUtf8());
    }
    double key = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FullWindow window(shortScript());
        window.library->setFileChooser(std::make_shared<OneFile>(path));
        state.ResumeTiming();
        window.library->importDraft();
        FullWindow::settle();
        editorOf(window)->finishPreparing();
        FullWindow::settle();
        state.PauseTiming();
        if (editorOf(window)->text().size() < 5'000'000)
            state.SkipWithError("the import is not shown");
        key = keyAtTheEnd(editorOf(window));
        state.ResumeTiming();
    }
    state.counters["next key ms"] = key;
}
BENCHMARK(BM_ImportFiveMegabytes)->Arg(1)->Arg(0)->ArgName("spaces")->Unit(benchmark::kMillisecond)->Iterations(1);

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

// The script editor on a 150-page script, driven offscreen like the real window drives it: loading a
// text, and one typed character (edit, parse, restyle of the touched lines, report to the store,
// which builds the script's analysis from the editor's parse).
#include "model/analysis.h"
#include "studio/editor/scripteditor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>

#include <benchmark/benchmark.h>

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

struct Bench {
    std::unique_ptr<ScriptEditor> editor;
    ScriptAnalysis analysis;

    explicit Bench(const QString &text)
    {
        ScriptEditor::Description description;
        description.source = text;
        description.onEdit = [this](const QString &source, const QList<ScriptLine> &lines) {
            analysis = ScriptAnalysis(source, lines);
        };
        editor = std::make_unique<ScriptEditor>(description);
        editor->resize(720, 900);
        editor->show();
        QApplication::processEvents();
    }

    void key(int key, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(editor->textView(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(editor->textView(), &release);
    }
};

const QString &longScript()
{
    static const QString text = script(150);
    return text;
}

void BM_LoadScript(benchmark::State &state)
{
    Bench bench(QStringLiteral("FADE IN:"));
    ScriptEditor::Description description = bench.editor->description();
    const QString texts[2] = {longScript(), longScript() + QStringLiteral("\nTHE END")};
    int i = 0;
    for (auto _ : state) {
        description.source = texts[i++ % 2];
        bench.editor->setDescription(description);
        // What the writer sees first: the visible page drawn.
        bench.editor->textView()->viewport()->repaint();
    }
    state.counters["pages"] = ScriptAnalysis(longScript()).pages;
    state.counters["lines"] = double(bench.editor->parsed().size());
}
BENCHMARK(BM_LoadScript)->Unit(benchmark::kMillisecond)->Iterations(10);

// One key at a time in the middle of the script: a letter, then Backspace, so the text stays the same size.
// In a line of action, or on a blank line, which the letter turns into action and Backspace back.
void typeInTheMiddle(benchmark::State &state, bool repaint, bool blankLine = false)
{
    Bench bench(longScript());
    const QList<ScriptLine> &lines = bench.editor->parsed();
    qsizetype index = lines.size() / 2 + 2;
    while (lines[index].raw.isEmpty() != blankLine)
        ++index;
    QTextCursor cursor = bench.editor->textView()->textCursor();
    cursor.setPosition(int(lines[index].range.location + (blankLine ? 0 : 10)));
    bench.editor->textView()->setTextCursor(cursor);
    bench.editor->textView()->ensureCursorVisible();
    bool letter = true;
    for (auto _ : state) {
        if (letter)
            bench.key(Qt::Key_X, QStringLiteral("x"));
        else
            bench.key(Qt::Key_Backspace, QString());
        letter = !letter;
        if (repaint)
            bench.editor->textView()->viewport()->repaint();
    }
    state.counters["styled lines"] =
        double(bench.editor->lastStyledLines().second - bench.editor->lastStyledLines().first);
}

void BM_TypeCharacter(benchmark::State &state)
{
    typeInTheMiddle(state, false);
}
BENCHMARK(BM_TypeCharacter)->Unit(benchmark::kMillisecond);

void BM_TypeOnBlankLine(benchmark::State &state)
{
    typeInTheMiddle(state, false, true);
}
BENCHMARK(BM_TypeOnBlankLine)->Unit(benchmark::kMillisecond);

void BM_TypeCharacterAndRepaint(benchmark::State &state)
{
    typeInTheMiddle(state, true);
}
BENCHMARK(BM_TypeCharacterAndRepaint)->Unit(benchmark::kMillisecond);

// The parts of one keystroke that are not the editor's own: the parse and the store's analysis.
void BM_ParseScript(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Screenplay::lines(longScript()));
}
BENCHMARK(BM_ParseScript)->Unit(benchmark::kMillisecond);

void BM_AnalyseScript(benchmark::State &state)
{
    const QList<ScriptLine> lines = Screenplay::lines(longScript());
    for (auto _ : state)
        benchmark::DoNotOptimize(ScriptAnalysis(longScript(), lines));
}
BENCHMARK(BM_AnalyseScript)->Unit(benchmark::kMillisecond);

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

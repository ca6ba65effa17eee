// The script editor on a 150-page script and on one of 1,500 pages (the argument), driven offscreen
// like the real window drives it: loading a text, and one typed character (edit, reading the lines
// around it again, restyle of the touched lines, report to the store, which builds the script's
// analysis from the editor's lines and the analysis before the edit); with spelling checked, the
// same key, and the whole script checked in the idle slices.
#include "library/enchantspellchecker.h"
#include "model/analysis.h"
#include "studio/editor/scriptdocumentlayout.h"
#include "studio/editor/scripteditor.h"
#include "studio/editor/scriptspelling.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

// A name of letters only, different for every number: a word the dictionary has never seen.
QString inventedName(int number)
{
    QString name = QStringLiteral("Vel");
    for (; number > 0; number /= 26)
        name += QChar(u'a' + number % 26);
    return name;
}

QString scene(int number)
{
    QString text = QStringLiteral("INT. HOUSE NUMBER %1 - DAY\n\n").arg(number);
    text += QStringLiteral("Rain hammers the windows. MARGARET, sixty, sorts letters at the kitchen table "
                           "while the kettle begins to sing behind her.\n\n");
    for (int exchange = 0; exchange < 4; ++exchange) {
        text += QStringLiteral("MARGARET\n(without looking up)\nYou said you would be home by six. "
                               "It is nearly nine and the soup has gone cold twice.\n\n");
        text += QStringLiteral("THOMAS (O.S.)\nThe roads were flooded past the bridge, and I had to go "
                               "round by the mill.\n\n");
    }
    // Each scene names someone new, as a script's places and people are words of its own.
    text += QStringLiteral("She folds the last letter from %1 and puts it in her pocket.\n\nCUT TO:\n\n")
                .arg(inventedName(number));
    return text;
}

// Whole scenes, ten at a time, until the script reaches the pages.
QString script(int pages)
{
    QString ten;
    for (int number = 1; number <= 10; ++number)
        ten += scene(number);
    const double pagesPerTen = ScriptAnalysis(ten).pages;
    const int scenes = 10 * int(std::ceil(pages / pagesPerTen));
    QString text;
    for (int number = 1; number <= scenes; ++number)
        text += scene(number);
    return text;
}

const QString &scriptOf(int pages)
{
    static std::map<int, QString> made;
    auto found = made.find(pages);
    if (found == made.end())
        found = made.emplace(pages, script(pages)).first;
    return found->second;
}

struct Bench {
    std::unique_ptr<ScriptEditor> editor;
    ScriptAnalysis analysis;

    explicit Bench(const QString &text, std::shared_ptr<SpellChecker> checker = nullptr)
    {
        ScriptEditor::Description description;
        description.source = text;
        description.spellChecking = checker != nullptr;
        analysis = ScriptAnalysis(text);
        description.onEdit = [this](const QString &source, const QList<ScriptLine> &lines,
                                    const ScriptAnalysis::KnownEdit &edit) {
            analysis = ScriptAnalysis(source, lines, analysis, edit);
        };
        editor = std::make_unique<ScriptEditor>(description);
        if (checker)
            editor->setSpellChecker(std::move(checker));
        editor->resize(720, 900);
        editor->show();
        QApplication::processEvents();
        // Typing is timed once the idle layout and spelling of the whole script are done.
        layout()->layoutAll();
        editor->spelling().checkAll();
    }

    ScriptDocumentLayout *layout() const
    {
        return qobject_cast<ScriptDocumentLayout *>(editor->textView()->document()->documentLayout());
    }

    void key(int key, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(editor->textView(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(editor->textView(), &release);
    }
};

// Loads the script and the same with one more line in turn, so that every load is of a new text.
struct Reloads {
    Bench bench{QStringLiteral("FADE IN:")};
    ScriptEditor::Description description = bench.editor->description();
    QString texts[2];
    int count = 0;

    explicit Reloads(const QString &text) : texts{text, text + QStringLiteral("\nTHE END")} {}

    void next()
    {
        description.source = texts[count++ % 2];
        bench.editor->setDescription(description);
    }
};

void BM_LoadScript(benchmark::State &state)
{
    const QString &text = scriptOf(int(state.range(0)));
    Reloads reloads(text);
    for (auto _ : state) {
        reloads.next();
        // What the writer sees first: the visible page drawn.
        reloads.bench.editor->textView()->viewport()->repaint();
    }
    state.counters["pages"] = ScriptAnalysis(text).pages;
    state.counters["lines"] = double(reloads.bench.editor->parsed().size());
}
BENCHMARK(BM_LoadScript)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond)->Iterations(6);

// What the editor lays out in idle slices after a load: every line of the script.
void BM_LayOutWholeScript(benchmark::State &state)
{
    Reloads reloads(scriptOf(int(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        reloads.next();
        state.ResumeTiming();
        reloads.bench.layout()->layoutAll();
    }
}
BENCHMARK(BM_LayOutWholeScript)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond)->Iterations(6);

// One key at a time in the middle of the script: a letter, then Backspace, so the text stays the same size.
// In a line of action, or on a blank line, which the letter turns into action and Backspace back.
void typeInTheMiddle(benchmark::State &state, bool repaint, bool blankLine = false,
                     std::shared_ptr<SpellChecker> checker = nullptr)
{
    Bench bench(scriptOf(int(state.range(0))), std::move(checker));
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
BENCHMARK(BM_TypeCharacter)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);

void BM_TypeOnBlankLine(benchmark::State &state)
{
    typeInTheMiddle(state, false, true);
}
BENCHMARK(BM_TypeOnBlankLine)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);

void BM_TypeCharacterAndRepaint(benchmark::State &state)
{
    typeInTheMiddle(state, true);
}
BENCHMARK(BM_TypeCharacterAndRepaint)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);

std::shared_ptr<SpellChecker> english()
{
    static std::shared_ptr<SpellChecker> checker = EnchantSpellChecker::open({QStringLiteral("en_US")});
    return checker;
}

// A key and the repaint after it with spelling checked (1) and not (0): the key checks its line.
void BM_TypeCharacterSpelling(benchmark::State &state)
{
    typeInTheMiddle(state, true, false, state.range(1) ? english() : nullptr);
}
BENCHMARK(BM_TypeCharacterSpelling)
    ->ArgsProduct({{150, 1500}, {0, 1}})
    ->ArgNames({"pages", "spelling"})
    ->Unit(benchmark::kMillisecond);

// The whole script checked in the idle slices, as after turning spelling on: with a dictionary
// just opened (cold, 0) or one that has seen the script's words (warm, 1). Counts the slices and
// the longest turn of the event loop among them.
void BM_CheckWholeScript(benchmark::State &state)
{
    const QString &text = scriptOf(int(state.range(0)));
    Bench bench(text);
    std::shared_ptr<SpellChecker> warm = english();
    double slices = 0;
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::shared_ptr<SpellChecker> checker =
            state.range(1) ? warm : std::shared_ptr<SpellChecker>(EnchantSpellChecker::open({QStringLiteral("en_US")}));
        bench.editor->setSpellChecker(nullptr);
        bench.editor->setDescription([&] {
            ScriptEditor::Description description = bench.editor->description();
            description.spellChecking = true;
            return description;
        }());
        QApplication::processEvents();
        state.ResumeTiming();
        bench.editor->setSpellChecker(checker);
        slices = 0;
        QElapsedTimer turn;
        while (!bench.editor->spelling().isComplete()) {
            turn.start();
            QApplication::processEvents();
            longest = std::max(longest, double(turn.nsecsElapsed()) / 1e6);
            ++slices;
        }
    }
    state.counters["slices"] = slices;
    state.counters["longest slice ms"] = longest;
    state.counters["flagged"] = double(bench.editor->spelling().misspellings().size());
}
BENCHMARK(BM_CheckWholeScript)
    ->ArgsProduct({{150, 1500}, {0, 1}})
    ->ArgNames({"pages", "warm"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The editor's own share of a rename made outside it: the lead's cues (four a scene) renamed and
// back in turn, in a script of 150 or 1,500 pages, with spelling checked (1) and not (0), up to the
// repaint of the page shown.
void BM_RenameFromOutside(benchmark::State &state)
{
    const QString &text = scriptOf(int(state.range(0)));
    Bench bench(text, state.range(1) ? english() : nullptr);
    bench.editor->restyle();  // as long after opening, when the idle styling is done
    QString renamed = text;
    renamed.replace(QStringLiteral("\nMARGARET\n"), QStringLiteral("\nMAGGIE\n"));
    ScriptEditor::Description description = bench.editor->description();
    bool toRenamed = true;
    for (auto _ : state) {
        description.source = toRenamed ? renamed : text;
        toRenamed = !toRenamed;
        bench.editor->setDescription(description);
        bench.editor->textView()->viewport()->repaint();
    }
    state.counters["loads"] = bench.editor->loadCount();
}
BENCHMARK(BM_RenameFromOutside)
    ->ArgsProduct({{150, 1500}, {0, 1}})
    ->ArgNames({"pages", "spelling"})
    ->Unit(benchmark::kMillisecond);

// The parts of one keystroke that are not the editor's own: the parse and the store's analysis.
void BM_ParseScript(benchmark::State &state)
{
    const QString &text = scriptOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Screenplay::lines(text));
}
BENCHMARK(BM_ParseScript)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);

void BM_AnalyseScript(benchmark::State &state)
{
    const QString &text = scriptOf(int(state.range(0)));
    const QList<ScriptLine> lines = Screenplay::lines(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(ScriptAnalysis(text, lines));
}
BENCHMARK(BM_AnalyseScript)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    // Opening a dictionary writes Enchant's personal word list: here, not in the user's home.
    QTemporaryDir enchant;
    qputenv("ENCHANT_CONFIG_DIR", QFile::encodeName(enchant.path()));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Reading a feature-length script: classification, the scene build and the whole analysis, on a
// script of about 150 pages and on ones five and ten times longer (the times should grow linearly;
// the step from 5x to 10x shows it without the 150-page script's advantage of fitting in cache).

#include "model/analysis.h"
#include "model/screenplay.h"

#include <benchmark/benchmark.h>

#include "dice.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>

namespace {

const QStringList vocabulary = QString::fromUtf8(
    "the a she he they it light door window car road rain night morning coffee table phone "
    "looks turns walks stops waits runs opens closes grabs drops smiles laughs shakes watches "
    "slowly quietly suddenly finally again still never always almost nearly just only "
    "old new cold dark empty broken bright long short small heavy quiet loud wet "
    "don't can't won't it's I'm you're we'll there's that's what's "
    "motel station wagon desert salt flats highway diner neon sign keys bag map radio "
    "mother father sister brother stranger sheriff clerk driver waitress "
    "Harlan Wren Delgado Okafor — ’cause naïve café 1974 42").split(u' ', Qt::SkipEmptyParts);

const QStringList cast{u"WREN"_qs, u"HARLAN"_qs, u"DELGADO"_qs, u"MAE"_qs, u"OKAFOR"_qs,
                       u"THE CLERK"_qs, u"SHERIFF BOYD"_qs, u"YOUNG WREN"_qs, u"RADIO HOST"_qs, u"JUNO"_qs};
const QStringList places{u"MOTEL ROOM"_qs, u"DESERT HIGHWAY"_qs, u"DINER"_qs, u"GAS STATION"_qs,
                         u"SALT FLATS"_qs, u"STATION WAGON"_qs, u"SHERIFF'S OFFICE"_qs, u"SERVICE ROAD"_qs};
const QStringList settings{u"INT."_qs, u"EXT."_qs, u"INT."_qs, u"EXT."_qs, u"INT./EXT."_qs, u"EST."_qs};
const QStringList times{u"DAY"_qs, u"NIGHT"_qs, u"DUSK"_qs, u"CONTINUOUS"_qs, u"LATER"_qs, u"MORNING"_qs};
const QStringList extensions{u""_qs, u""_qs, u""_qs, u""_qs, u" (V.O.)"_qs, u" (O.S.)"_qs, u" (CONT'D)"_qs};
const QStringList parentheticals{u"(quietly)"_qs, u"(beat)"_qs, u"(into the phone)"_qs, u"(not looking up)"_qs};
const QStringList transitions{u"CUT TO:"_qs, u"SMASH CUT TO:"_qs, u"> FADE OUT."_qs, u"DISSOLVE TO:"_qs};

QString sentence(Dice &dice, int minWords, int maxWords)
{
    const int n = minWords + int(dice.roll(uint32_t(maxWords - minWords + 1)));
    QString text;
    for (int i = 0; i < n; ++i) {
        QString word = vocabulary.at(dice.roll(uint32_t(vocabulary.size())));
        if (i == 0)
            word[0] = word[0].toUpper();
        if (i > 0)
            text += u' ';
        text += word;
    }
    text += (dice.roll(5) == 0) ? u'?' : u'.';
    return text;
}

// A script of the given number of scenes, written the way writers write: headings, action
// paragraphs, dialogue with extensions and parentheticals, the odd note and transition.
QString makeScript(int sceneCount)
{
    Dice dice(1974);
    QString script = u"FADE IN:\n\n"_qs;
    for (int s = 0; s < sceneCount; ++s) {
        script += settings.at(dice.roll(uint32_t(settings.size()))) + u' '
            + places.at(dice.roll(uint32_t(places.size()))) + u" - "_qs + times.at(dice.roll(uint32_t(times.size())))
            + u"\n\n"_qs;
        const int beats = 5 + int(dice.roll(10));
        for (int b = 0; b < beats; ++b) {
            if (dice.roll(3) == 0) {
                QString action;
                const int sentences = 1 + int(dice.roll(4));
                for (int i = 0; i < sentences; ++i)
                    action += (i ? u" "_qs : QString()) + sentence(dice, 4, 14);
                script += action + u"\n\n"_qs;
            } else {
                script += cast.at(dice.roll(uint32_t(cast.size()))) + extensions.at(dice.roll(uint32_t(extensions.size())))
                    + u'\n';
                if (dice.roll(4) == 0)
                    script += parentheticals.at(dice.roll(uint32_t(parentheticals.size()))) + u'\n';
                script += sentence(dice, 3, 22);
                if (dice.roll(3) == 0)
                    script += u' ' + sentence(dice, 2, 10);
                script += u"\n\n";
            }
        }
        if (dice.roll(10) == 0)
            script += u"[[Check the continuity of the keys here.]]\n\n"_qs;
        if (dice.roll(4) == 0)
            script += transitions.at(dice.roll(uint32_t(transitions.size()))) + u"\n\n"_qs;
    }
    return script;
}

// About 150 pages; the factor multiplies the number of scenes.
constexpr int scenesFor150Pages = 190;

const QString &script(int factor)
{
    static std::map<int, QString> scripts;
    auto found = scripts.find(factor);
    if (found == scripts.end())
        found = scripts.emplace(factor, makeScript(factor * scenesFor150Pages)).first;
    return found->second;
}

void report(benchmark::State &state, const QString &text)
{
    const ScriptAnalysis analysis(text);
    state.counters["pages"] = analysis.pages;
    state.counters["scenes"] = double(analysis.scenes.size());
    state.counters["lines"] = double(Screenplay::lines(text).size());
}

void BM_Lines(benchmark::State &state)
{
    const QString &text = script(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Screenplay::lines(text));
    report(state, text);
}

void BM_Scenes(benchmark::State &state)
{
    const QString &text = script(int(state.range(0)));
    const QList<ScriptLine> lines = Screenplay::lines(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(Screenplay::scenes(lines, text.size()));
    report(state, text);
}

// The scenes alone, read without keeping the lines: what the exports and the continuity warnings
// read when the store's parse is not at hand.
void BM_ScenesOfText(benchmark::State &state)
{
    const QString &text = script(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Screenplay::scenes(text));
    report(state, text);
}

// What the store does after every edit: classify the text and analyse it.
void BM_Analysis(benchmark::State &state)
{
    const QString &text = script(int(state.range(0)));
    for (auto _ : state) {
        ScriptAnalysis analysis(text);
        benchmark::DoNotOptimize(analysis);
    }
    report(state, text);
}

// The editor's path: the lines are already classified.
void BM_AnalysisGivenLines(benchmark::State &state)
{
    const QString &text = script(int(state.range(0)));
    const QList<ScriptLine> lines = Screenplay::lines(text);
    for (auto _ : state) {
        ScriptAnalysis analysis(text, lines);
        benchmark::DoNotOptimize(analysis);
    }
    report(state, text);
}

} // namespace

// The bare cost of reading every line's words, for comparison.
void BM_WordsOnly(benchmark::State &state)
{
    const QString &text = script(int(state.range(0)));
    const QList<ScriptLine> lines = Screenplay::lines(text);
    for (auto _ : state) {
        int words = 0;
        for (const ScriptLine &line : lines)
            words += Screenplay::wordCount(line.text);
        benchmark::DoNotOptimize(words);
    }
    report(state, text);
}

BENCHMARK(BM_WordsOnly)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lines)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scenes)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScenesOfText)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Analysis)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalysisGivenLines)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

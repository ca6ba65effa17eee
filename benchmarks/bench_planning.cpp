// The planning work on the road of every keystroke: replacing the script, relinking the stable
// scene ids and repairing tag ranges, on a script of about 150 pages with 200 scenes, 400 shots
// and 300 breakdown tags, after a one-character edit. It must stay well inside one frame (16 ms).

#include "model/analysis.h"
#include "model/screenplay.h"
#include "planning/projectplanning.h"

#include <benchmark/benchmark.h>

#include "dice.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace {

const QStringList words = QStringLiteral(
    "the a she he they it light door window car road rain night morning coffee table phone looks turns "
    "walks stops waits runs opens closes grabs drops smiles watches slowly quietly suddenly finally again "
    "still old new cold dark empty broken bright long small heavy quiet motel wagon desert highway diner "
    "keys bag map radio lantern spoon saddle kite").split(QLatin1Char(' '));
const QStringList props{"lantern", "spoon", "saddle", "kite", "map", "radio", "keys", "bag"};
const QStringList cast{"WREN", "HARLAN", "DELGADO", "MAE", "OKAFOR", "JUNO"};

QString sentence(Dice &dice, int count)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        QString word = words.at(dice.roll(uint32_t(words.size())));
        if (i == 0)
            word[0] = word[0].toUpper();
        text += (i ? QStringLiteral(" ") : QString()) + word;
    }
    return text + QLatin1Char('.');
}

// 200 scenes of about three quarters of a page each: a heading, action and dialogue.
QString makeScript(int sceneCount)
{
    Dice dice(2026);
    QString script;
    for (int s = 0; s < sceneCount; ++s) {
        script += QStringLiteral("%1 PLACE %2 - %3\n\n")
                      .arg(s % 2 ? QStringLiteral("INT.") : QStringLiteral("EXT."))
                      .arg(s + 1)
                      .arg(s % 3 ? QStringLiteral("DAY") : QStringLiteral("NIGHT"));
        script += QStringLiteral("A %1 lies on the table. ").arg(props.at(s % props.size())) + sentence(dice, 14)
            + QStringLiteral("\n\n");
        for (int b = 0; b < 4; ++b) {
            script += cast.at(dice.roll(uint32_t(cast.size()))) + QLatin1Char('\n') + sentence(dice, 12) + QLatin1Char(' ')
                + sentence(dice, 10) + QStringLiteral("\n\n");
            script += sentence(dice, 18) + QLatin1Char(' ') + sentence(dice, 16) + QStringLiteral("\n\n");
        }
    }
    script.chop(2);
    return script;
}

QList<ScriptScene> parse(const QString &text)
{
    return Screenplay::scenes(Screenplay::lines(text), text.size());
}

struct Fixture {
    Draft draft;
    QString original;
    QString edited;
    QList<ScriptScene> originalScenes;
    QList<ScriptScene> editedScenes;
};

// The project with its production data; `edit` makes the one-character change at `position`.
Fixture makeFixture(bool inHeading)
{
    Fixture fixture;
    fixture.original = makeScript(200);
    fixture.draft.title = QStringLiteral("Benchmark");
    fixture.draft.source = fixture.original;
    preparePlanning(fixture.draft);
    Planning &planning = *fixture.draft.planning;
    const QList<ScriptScene> scenes = parse(fixture.original);

    BreakdownCatalog catalog;
    for (const QString &name : props) {
        BreakdownItem item;
        item.name = name;
        catalog.items.append(item);
    }
    for (qsizetype k = 0; k < scenes.size(); ++k) {
        const QUuid id = planning.sceneIDs.at(k);
        for (int n = 0; n < 2; ++n) {
            Shot shot;
            shot.sceneID = id;
            shot.title = QStringLiteral("Shot %1").arg(n + 1);
            planning.shots.append(shot);
        }
        const QString text = fixture.original.mid(scenes.at(k).range.location, scenes.at(k).range.length);
        const QString &prop = props.at(k % props.size());
        // Three tags for every two scenes: the prop in each, a second word in every other one.
        const int tagsHere = k % 2 ? 1 : 2;
        qsizetype from = 0;
        for (int t = 0; t < tagsHere; ++t) {
            const qsizetype at = text.indexOf(t == 0 ? prop : QStringLiteral("the"), from);
            BreakdownTag tag;
            tag.itemID = catalog.items.at(k % props.size()).id;
            tag.sceneID = id;
            tag.excerpt = text.mid(at, t == 0 ? prop.size() : 3);
            tag.range = TextRange{at, tag.excerpt.size()};
            catalog.tags.append(tag);
            from = at + 1;
        }
    }
    planning.tagCatalog = catalog;
    ShootDay day;
    day.name = QStringLiteral("Day 1");
    for (qsizetype k = 90; k < 120; ++k)
        day.sceneIDs.append(planning.sceneIDs.at(k));
    planning.shootDays = QList<ShootDay>{day};

    // One character typed in the middle of scene 100: in its heading, or in its dialogue.
    const TextRange middle = scenes.at(99).range;
    const qsizetype position = inHeading ? middle.location + 5
                                         : fixture.original.indexOf(QLatin1Char('\n'), middle.location + middle.length / 2);
    fixture.edited = fixture.original;
    fixture.edited.insert(position, QLatin1Char('x'));
    fixture.originalScenes = scenes;
    fixture.editedScenes = parse(fixture.edited);
    return fixture;
}

void checkSize(benchmark::State &state, const Fixture &fixture)
{
    const ScriptAnalysis analysis(fixture.original);
    const Planning &planning = *fixture.draft.planning;
    state.counters["pages"] = analysis.pages;
    state.counters["scenes"] = double(planning.sceneIDs.size());
    state.counters["shots"] = double(planning.shots.size());
    state.counters["tags"] = double(planning.tagCatalog->tags.size());
}

// The store's edit path: the editor hands over the parsed scenes of both texts.
void run(benchmark::State &state, bool inHeading, bool parsed)
{
    Fixture fixture = makeFixture(inHeading);
    checkSize(state, fixture);
    bool forward = true;
    for (auto _ : state) {
        // Each iteration types the character or takes it back, so the work stays the same.
        const QString &text = forward ? fixture.edited : fixture.original;
        if (parsed) {
            replaceScript(fixture.draft, text, std::nullopt, true,
                          forward ? fixture.originalScenes : fixture.editedScenes,
                          forward ? fixture.editedScenes : fixture.originalScenes);
        } else {
            replaceScript(fixture.draft, text);
        }
        forward = !forward;
        benchmark::DoNotOptimize(fixture.draft.planning->sceneIDs.constData());
    }
}

void BM_ReplaceScript_TypingInDialogue(benchmark::State &state) { run(state, false, true); }
void BM_ReplaceScript_TypingInHeading(benchmark::State &state) { run(state, true, true); }
// Without the editor's scene lists: both texts are parsed inside.
void BM_ReplaceScript_TypingInDialogue_Parsing(benchmark::State &state) { run(state, false, false); }
void BM_ReplaceScript_TypingInHeading_Parsing(benchmark::State &state) { run(state, true, false); }

} // namespace

BENCHMARK(BM_ReplaceScript_TypingInDialogue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplaceScript_TypingInHeading)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplaceScript_TypingInDialogue_Parsing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplaceScript_TypingInHeading_Parsing)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

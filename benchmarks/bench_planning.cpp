// The store's work on the road of every keystroke: reading the edited lines again, the script's
// analysis, replacing the script, relinking the stable scene ids and repairing tag ranges, after a
// one-character edit in dialogue, in a scene heading or in a scene's first action line. Each runs on
// a script of about 150 pages (200 scenes, 400 shots, 300 breakdown tags) and on one ten times the
// size (1,500 pages, 2,000 scenes): the argument is the number of scenes. The store's side must stay
// within a few milliseconds at both sizes, and grow no faster than the script. The ManyTags keys run
// on the 1,500-page script with 20,000 tags and 2,000 shots, one of them taking a heading out of the
// script and back.

#include "model/analysis.h"
#include "model/screenplay.h"
#include "planning/projectplanning.h"
#include "planning/relink.h"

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

// Scenes of about three quarters of a page each: a heading, action and dialogue.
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

enum class Place { dialogue, heading, firstAction };

struct Fixture {
    Draft draft;
    QString original;
    QString edited;
    qsizetype position = 0;  // where the character is typed
    QList<ScriptScene> originalScenes;
    QList<ScriptScene> editedScenes;
};

// The project with its production data, and the one-character change in the middle scene.
Fixture makeFixture(int sceneCount, Place place)
{
    Fixture fixture;
    fixture.original = makeScript(sceneCount);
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
    for (qsizetype k = sceneCount * 45 / 100; k < sceneCount * 60 / 100; ++k)
        day.sceneIDs.append(planning.sceneIDs.at(k));
    planning.shootDays = QList<ShootDay>{day};

    // One character typed in the middle scene: in its heading, its first action line or its dialogue.
    const TextRange middle = scenes.at(sceneCount / 2 - 1).range;
    switch (place) {
    case Place::heading:
        fixture.position = middle.location + 5;
        break;
    case Place::firstAction:
        fixture.position = fixture.original.indexOf(QLatin1Char('\n'), middle.location) + 4;
        break;
    case Place::dialogue:
        fixture.position = fixture.original.indexOf(QLatin1Char('\n'), middle.location + middle.length / 2);
        break;
    }
    fixture.edited = fixture.original;
    fixture.edited.insert(fixture.position, QLatin1Char('x'));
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

// Planning alone: the editor hands over the parsed scenes of both texts, or none.
void run(benchmark::State &state, Place place, bool parsed)
{
    Fixture fixture = makeFixture(int(state.range(0)), place);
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

// The store's whole side of one keystroke, as the editor and the store share it: the lines around
// the edit read again, the analysis built from the one before, the script replaced with both scene
// lists. `wholeReading`: every line read and the whole script analysed, as before they were shared.
void keystroke(benchmark::State &state, Place place, bool wholeReading)
{
    Fixture fixture = makeFixture(int(state.range(0)), place);
    checkSize(state, fixture);
    QList<ScriptLine> lines = Screenplay::lines(fixture.original);
    ScriptAnalysis analysis(fixture.original, lines);
    bool forward = true;
    for (auto _ : state) {
        const QString &text = forward ? fixture.edited : fixture.original;
        ScriptAnalysis next;
        if (wholeReading) {
            lines = Screenplay::lines(text);
            next = ScriptAnalysis(text, lines);
        } else {
            Screenplay::reparse(lines, text, fixture.position, forward ? 0 : 1, forward ? 1 : 0);
            // The editor reports the edit with the text it made it to.
            const ScriptAnalysis::Edit span{fixture.position, fixture.position + (forward ? 0 : 1),
                                            fixture.position + (forward ? 1 : 0)};
            next = ScriptAnalysis(text, lines, analysis, {analysis.source, span});
        }
        replaceScript(fixture.draft, text, std::nullopt, true, analysis.scenes, next.scenes,
                      wholeReading || !next.edit ? std::nullopt : std::optional<ScriptRuns>(runsOf(*next.edit, true)));
        analysis = std::move(next);
        forward = !forward;
        benchmark::DoNotOptimize(fixture.draft.planning->sceneIDs.constData());
    }
}

// The heavily planned project of 1,500 pages: ten tags in every scene (20,000 at 2,000 scenes) and
// one shot each (2,000).
Fixture makeTaggedFixture(int sceneCount, Place place)
{
    Fixture fixture = makeFixture(sceneCount, place);
    Planning &planning = *fixture.draft.planning;
    planning.shots.clear();
    BreakdownCatalog &catalog = *planning.tagCatalog;
    catalog.tags.clear();
    for (qsizetype k = 0; k < fixture.originalScenes.size(); ++k) {
        const QUuid id = planning.sceneIDs.at(k);
        Shot shot;
        shot.sceneID = id;
        planning.shots.append(shot);
        const TextRange scene = fixture.originalScenes.at(k).range;
        const QString text = fixture.original.mid(scene.location, scene.length);
        // Every fourth word after the heading, ten of them.
        qsizetype at = text.indexOf(QLatin1Char('\n'));
        for (int t = 0; t < 10 && at >= 0; ++t) {
            for (int skip = 0; skip < 4 && at >= 0; ++skip)
                at = text.indexOf(QLatin1Char(' '), at + 1);
            if (at < 0)
                break;
            const qsizetype end = text.indexOf(QLatin1Char(' '), at + 1);
            BreakdownTag tag;
            tag.itemID = catalog.items.at(t % catalog.items.size()).id;
            tag.sceneID = id;
            tag.excerpt = text.mid(at + 1, (end < 0 ? text.size() : end) - at - 1);
            tag.range = TextRange{at + 1, tag.excerpt.size()};
            catalog.tags.append(tag);
        }
    }
    return fixture;
}

// One key of the store's edit on the heavily planned project, back and forth between two texts:
// reading the lines again, the analysis, replacing the script, relinking and the tags.
void taggedKeystroke(benchmark::State &state, Fixture fixture, qsizetype removed, qsizetype added)
{
    state.counters["tags"] = double(fixture.draft.planning->tagCatalog->tags.size());
    state.counters["shots"] = double(fixture.draft.planning->shots.size());
    QList<ScriptLine> lines = Screenplay::lines(fixture.original);
    ScriptAnalysis analysis(fixture.original, lines);
    bool forward = true;
    for (auto _ : state) {
        const QString &text = forward ? fixture.edited : fixture.original;
        const qsizetype gone = forward ? removed : added;
        const qsizetype come = forward ? added : removed;
        Screenplay::reparse(lines, text, fixture.position, gone, come);
        const ScriptAnalysis::Edit span{fixture.position, fixture.position + gone, fixture.position + come};
        ScriptAnalysis next(text, lines, analysis, {analysis.source, span});
        replaceScript(fixture.draft, text, std::nullopt, true, analysis.scenes, next.scenes, runsOf(span, true));
        analysis = std::move(next);
        forward = !forward;
        benchmark::DoNotOptimize(fixture.draft.planning->sceneIDs.constData());
    }
}

// A letter typed in dialogue and taken away.
void BM_Keystroke_ManyTags_InDialogue(benchmark::State &state)
{
    taggedKeystroke(state, makeTaggedFixture(int(state.range(0)), Place::dialogue), 0, 1);
}

// A letter typed in a heading and taken away: the scene's anchor changes with every key.
void BM_Keystroke_ManyTags_InHeading(benchmark::State &state)
{
    taggedKeystroke(state, makeTaggedFixture(int(state.range(0)), Place::heading), 0, 1);
}

// Typing over a heading's first word: "EXT." becomes "E." and back, so the scene leaves the script
// and comes back, its id waiting on the line meanwhile and its ten tags staying on their words.
void BM_Keystroke_ManyTags_HeadingTypedThrough(benchmark::State &state)
{
    Fixture fixture = makeTaggedFixture(int(state.range(0)), Place::heading);
    const TextRange middle = fixture.originalScenes.at(fixture.originalScenes.size() / 2 - 1).range;
    fixture.position = middle.location + 1;
    fixture.edited = fixture.original;
    fixture.edited.remove(fixture.position, 2);
    if (parse(fixture.edited).size() != fixture.originalScenes.size() - 1)
        state.SkipWithError("the heading did not break");
    taggedKeystroke(state, std::move(fixture), 2, 0);
}

void BM_Keystroke_InDialogue(benchmark::State &state) { keystroke(state, Place::dialogue, false); }
void BM_Keystroke_InHeading(benchmark::State &state) { keystroke(state, Place::heading, false); }
void BM_Keystroke_InFirstActionLine(benchmark::State &state) { keystroke(state, Place::firstAction, false); }
void BM_Keystroke_InDialogue_WholeReading(benchmark::State &state) { keystroke(state, Place::dialogue, true); }
void BM_Keystroke_InHeading_WholeReading(benchmark::State &state) { keystroke(state, Place::heading, true); }
void BM_Keystroke_InFirstActionLine_WholeReading(benchmark::State &state)
{
    keystroke(state, Place::firstAction, true);
}

void BM_ReplaceScript_TypingInDialogue(benchmark::State &state) { run(state, Place::dialogue, true); }
void BM_ReplaceScript_TypingInHeading(benchmark::State &state) { run(state, Place::heading, true); }
void BM_ReplaceScript_TypingInFirstActionLine(benchmark::State &state) { run(state, Place::firstAction, true); }
// Without the editor's scene lists: both texts are parsed inside.
void BM_ReplaceScript_TypingInDialogue_Parsing(benchmark::State &state) { run(state, Place::dialogue, false); }
void BM_ReplaceScript_TypingInHeading_Parsing(benchmark::State &state) { run(state, Place::heading, false); }

// A relink that must match every scene: the headings of a whole script changed at once.
void BM_Relink_AllScenesMatched(benchmark::State &state)
{
    Fixture fixture = makeFixture(int(state.range(0)), Place::dialogue);
    const Planning planning = *fixture.draft.planning;
    QList<ScriptScene> renamed = fixture.originalScenes;
    renamed.removeAt(renamed.size() / 2);  // one scene fewer: no pairing by position
    for (ScriptScene &scene : renamed)
        scene.summary += QLatin1Char('!');
    for (auto _ : state) {
        Planning copy = planning;
        relink(copy, renamed, std::nullopt);
        benchmark::DoNotOptimize(copy.sceneIDs.constData());
    }
}

} // namespace

// 200 scenes: about 150 pages; 2,000 scenes: about 1,500 pages.
#define SIZES ->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_Keystroke_InDialogue) SIZES;
BENCHMARK(BM_Keystroke_InHeading) SIZES;
BENCHMARK(BM_Keystroke_InFirstActionLine) SIZES;
BENCHMARK(BM_Keystroke_InDialogue_WholeReading) SIZES;
BENCHMARK(BM_Keystroke_InHeading_WholeReading) SIZES;
BENCHMARK(BM_Keystroke_InFirstActionLine_WholeReading) SIZES;
BENCHMARK(BM_ReplaceScript_TypingInDialogue) SIZES;
BENCHMARK(BM_ReplaceScript_TypingInHeading) SIZES;
BENCHMARK(BM_ReplaceScript_TypingInFirstActionLine) SIZES;
BENCHMARK(BM_ReplaceScript_TypingInDialogue_Parsing) SIZES;
BENCHMARK(BM_ReplaceScript_TypingInHeading_Parsing) SIZES;
BENCHMARK(BM_Relink_AllScenesMatched) SIZES;
BENCHMARK(BM_Keystroke_ManyTags_InDialogue)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Keystroke_ManyTags_InHeading)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Keystroke_ManyTags_HeadingTypedThrough)->Arg(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

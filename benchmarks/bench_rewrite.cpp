// The rewrite tools on a script of about 150 pages (200 scenes, 300 breakdown tags, 20 shoot days):
// listing and replacing every occurrence of a common word (about 2,000 of them) and renaming the
// main character through cues, breakdowns, calls and the bible. Each should stay well under 50 ms.

#include "planning/projectplanning.h"
#include "revisions/characterrename.h"
#include "revisions/replacements.h"
#include "revisions/rewrite.h"

#include <benchmark/benchmark.h>

#include "dice.h"

#include <QString>
#include <QStringList>

namespace {

// "door" is one word in about twenty-four, so 200 scenes hold about 2,000 of it.
const QStringList words = QStringLiteral(
    "door the light window car road rain night coffee table phone looks turns walks stops waits opens "
    "closes old cold dark empty quiet slowly").split(QLatin1Char(' '));
const QStringList cast{"WREN", "HARLAN", "DELGADO", "MAE", "OKAFOR", "JUNO"};
const QStringList props{"lantern", "spoon", "saddle", "kite", "map", "radio", "keys", "bag"};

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

QString makeScript()
{
    Dice dice(2026);
    QString script;
    for (int s = 0; s < 200; ++s) {
        script += QStringLiteral("%1 PLACE %2 - %3\n\n")
                      .arg(s % 2 ? QStringLiteral("INT.") : QStringLiteral("EXT."))
                      .arg(s + 1)
                      .arg(s % 3 ? QStringLiteral("DAY") : QStringLiteral("NIGHT"));
        script += QStringLiteral("A %1 lies on the table. ").arg(props.at(s % props.size())) + sentence(dice, 14)
            + QStringLiteral("\n\n");
        for (int b = 0; b < 4; ++b) {
            // The lead speaks in every other block.
            const QString &speaker = b % 2 ? cast.at(dice.roll(uint32_t(cast.size()))) : cast.first();
            script += speaker + (b == 2 ? QStringLiteral(" (V.O.)") : QString()) + QLatin1Char('\n')
                + sentence(dice, 12) + QLatin1Char(' ') + sentence(dice, 10) + QStringLiteral("\n\n");
            script += sentence(dice, 18) + QLatin1Char(' ') + sentence(dice, 16) + QStringLiteral("\n\n");
        }
    }
    script.chop(2);
    return script;
}

// The project with production data on every scene.
Draft makeProject()
{
    Draft draft;
    draft.title = QStringLiteral("Benchmark");
    draft.source = makeScript();
    preparePlanning(draft);
    Planning &planning = *draft.planning;
    const QList<ScriptScene> scenes = scriptScenes(draft);
    BreakdownCatalog catalog;
    for (const QString &prop : props) {
        BreakdownItem item;
        item.name = prop;
        catalog.items.append(item);
    }
    for (qsizetype k = 0; k < scenes.size(); ++k) {
        const QUuid id = planning.sceneIDs.at(k);
        const QString text = draft.source.mid(scenes.at(k).range.location, scenes.at(k).range.length);
        for (const QString &word : {props.at(k % props.size()), QStringLiteral("table")}) {
            if (catalog.tags.size() >= 300)
                break;
            BreakdownTag tag;
            tag.itemID = catalog.items.at(k % catalog.items.size()).id;
            tag.sceneID = id;
            tag.excerpt = word;
            tag.range = TextRange{text.indexOf(word), word.size()};
            catalog.tags.append(tag);
        }
        Breakdown breakdown;
        breakdown.cast = QStringLiteral("Wren, Mae\nJuno");
        planning.breakdowns.insert(id, breakdown);
    }
    planning.tagCatalog = catalog;
    QList<ShootDay> days;
    for (int d = 0; d < 20; ++d) {
        ShootDay day;
        day.name = QStringLiteral("Day %1").arg(d + 1);
        for (int s = 0; s < 10; ++s)
            day.sceneIDs.append(planning.sceneIDs.at(d * 10 + s));
        day.castCalls = {{QStringLiteral("WREN"), QStringLiteral("7:00")}, {QStringLiteral("MAE"), QStringLiteral("8:00")}};
        days.append(day);
    }
    planning.shootDays = days;
    CharacterBibleEntry wren;
    wren.name = QStringLiteral("WREN");
    wren.role = QStringLiteral("Lead");
    draft.characterBible = QList<CharacterBibleEntry>{wren};
    return draft;
}

const Draft &project()
{
    static const Draft made = makeProject();
    return made;
}

void listEveryOccurrence(benchmark::State &state)
{
    const QString &source = project().source;
    qsizetype hits = 0;
    for (auto _ : state) {
        const QList<ScriptReplacement> listed =
            Rewrite::replacements(source, QStringLiteral("door"), QStringLiteral("gate"), false);
        hits = listed.size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(listEveryOccurrence)->Unit(benchmark::kMillisecond);

// The same with one accented letter in the script, which takes the search off its plain-text path.
void listEveryOccurrenceAccented(benchmark::State &state)
{
    const QString source = project().source + QStringLiteral("Caf\u00E9.\n");
    qsizetype hits = 0;
    for (auto _ : state) {
        const QList<ScriptReplacement> listed =
            Rewrite::replacements(source, QStringLiteral("door"), QStringLiteral("gate"), false);
        hits = listed.size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(listEveryOccurrenceAccented)->Unit(benchmark::kMillisecond);

// What the sheet shows for every row once scrolled through: the scene label and the two lines.
void previewEveryRow(benchmark::State &state)
{
    const QString &source = project().source;
    const QList<ScriptReplacement> listed =
        Rewrite::replacements(source, QStringLiteral("door"), QStringLiteral("gate"), false);
    const Rewrite::SceneLabels labels(scriptScenes(project()));
    for (auto _ : state) {
        for (const ScriptReplacement &replacement : listed) {
            benchmark::DoNotOptimize(labels.at(replacement.range.location));
            benchmark::DoNotOptimize(Screenplay::replacementPreview(replacement, source));
        }
    }
    state.counters["rows"] = double(listed.size());
}
BENCHMARK(previewEveryRow)->Unit(benchmark::kMillisecond);

void replaceEveryOccurrence(benchmark::State &state)
{
    const QList<ScriptReplacement> listed =
        Rewrite::replacements(project().source, QStringLiteral("door"), QStringLiteral("gate"), false);
    for (auto _ : state) {
        state.PauseTiming();
        Draft draft = project();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Rewrite::replaceSelected(draft, listed));
    }
    state.counters["hits"] = double(listed.size());
}
BENCHMARK(replaceEveryOccurrence)->Unit(benchmark::kMillisecond);

void planRenameOfTheLead(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(characterRename(project(), QStringLiteral("WREN"), QStringLiteral("Robin")));
}
BENCHMARK(planRenameOfTheLead)->Unit(benchmark::kMillisecond);

void renameTheLead(benchmark::State &state)
{
    const std::optional<CharacterRenamePlan> plan =
        characterRename(project(), QStringLiteral("WREN"), QStringLiteral("Robin"));
    for (auto _ : state) {
        state.PauseTiming();
        Draft draft = project();
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            Rewrite::renameCharacter(draft, *plan, QStringLiteral("WREN"), QStringLiteral("Robin")));
    }
    state.counters["cues"] = double(plan->cues.size());
}
BENCHMARK(renameTheLead)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

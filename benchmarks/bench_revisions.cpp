// Comparing versions: two 150-page versions of a script that differ in 30 scenes (edited, moved,
// added and removed), and the line marks of one unfolded scene of 2,000 lines rewritten throughout.

#include "planning/projectplanning.h"
#include "revisions/revisioncomparison.h"

#include <benchmark/benchmark.h>

#include "dice.h"

#include <QString>
#include <QStringList>

namespace {

const QStringList words = QStringLiteral(
    "the a she he they it light door window car road rain night morning coffee table phone looks turns walks "
    "stops waits runs opens closes grabs drops smiles watches slowly quietly suddenly again still old cold dark")
                              .split(QLatin1Char(' '));
const QStringList cast{"WREN", "HARLAN", "DELGADO", "MAE"};

QString line(Dice &dice, int count)
{
    QStringList picked;
    for (int i = 0; i < count; ++i)
        picked.append(words.at(dice.roll(uint32_t(words.size()))));
    return picked.join(QLatin1Char(' ')) + QLatin1Char('.');
}

// About three quarters of a page: a heading, action and four exchanges.
QString scene(Dice &dice, int number)
{
    QString text = QStringLiteral("INT. PLACE %1 - DAY\n\n").arg(number) + line(dice, 24) + QStringLiteral("\n\n");
    for (int b = 0; b < 4; ++b)
        text += cast.at(dice.roll(4)) + QLatin1Char('\n') + line(dice, 14) + QStringLiteral("\n\n") + line(dice, 30)
            + QStringLiteral("\n\n");
    return text;
}

// A project of 200 scenes (about 150 pages) with its snapshot, then a revision that rewrites 20
// scenes, moves 4, removes 3 and adds 3.
Draft revisedProject()
{
    Dice dice(19);
    QStringList scenes;
    for (int n = 1; n <= 200; ++n)
        scenes.append(scene(dice, n));
    Draft draft;
    draft.source = scenes.join(QString());
    preparePlanning(draft);
    takeSnapshot(draft, QStringLiteral("First draft"));
    // Scenes are picked by their first number so the 30 changes fall on 30 different scenes.
    const QStringList original = scenes;
    const auto at = [&](int number) { return scenes.indexOf(original.at(number - 1)); };
    for (int k = 0; k < 20; ++k)
        scenes[at(3 + k * 10)] += line(dice, 20) + QStringLiteral("\n\n");
    for (int number : {196, 157, 118, 79})
        scenes.move(at(number), at(number - 70 + 1));
    for (int number : {45, 95, 145})
        scenes.removeAt(at(number));
    for (int k = 0; k < 3; ++k)
        scenes.insert(30 + k * 60, scene(dice, 900 + k));
    replaceScript(draft, scenes.join(QString()));
    return draft;
}

void compareTwoVersions(benchmark::State &state)
{
    const Draft draft = revisedProject();
    const Snapshot snapshot = draft.snapshots.first();
    qsizetype changes = 0;
    for (auto _ : state) {
        const QList<RevisionChange> result = revisionChanges(draft, snapshot, std::nullopt);
        changes = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["changes"] = double(changes);
}
BENCHMARK(compareTwoVersions)->Unit(benchmark::kMillisecond);

// A scene of 2,000 lines of which every line (range 1) or every other line (range 2) was rewritten.
void unfoldRewrittenScene(benchmark::State &state)
{
    Dice dice(24);
    QStringList before;
    QStringList after;
    for (int k = 0; k < 2000; ++k) {
        before.append(line(dice, 10));
        after.append(k % state.range(0) == 0 ? line(dice, 10) : before.last());
    }
    const QString beforeText = before.join(QLatin1Char('\n'));
    const QString afterText = after.join(QLatin1Char('\n'));
    for (auto _ : state)
        benchmark::DoNotOptimize(RevisionComparison::sideBySide(beforeText, afterText));
}
BENCHMARK(unfoldRewrittenScene)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

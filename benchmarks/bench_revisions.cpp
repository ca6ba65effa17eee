// Comparing versions at 150 and 1,500 pages (argument 1 and 10): two versions of a generated script
// of 200 or 2,000 scenes, and of a real script with accented text, about 5% apart (scenes edited,
// moved, removed and added); and the line marks of one unfolded scene of 2,000 or 20,000 lines
// rewritten throughout, beside GNU diff on the same two texts.

#include "planning/projectplanning.h"
#include "revisions/revisioncomparison.h"

#include <benchmark/benchmark.h>

#include "coldcaches.h"
#include "dice.h"
#include "realscript.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <numeric>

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

// The script cut at its scene headings: the text before the first, then one piece per scene.
QStringList scenePieces(const QString &source)
{
    const QList<ScriptScene> scenes = Screenplay::scenes(Screenplay::lines(source), source.size());
    QStringList pieces;
    qsizetype start = 0;
    for (const ScriptScene &scene : scenes) {
        pieces.append(source.mid(start, scene.range.location - start));
        start = scene.range.location;
    }
    pieces.append(source.mid(start));
    return pieces;
}

// The project with its snapshot, then a revision that changes one scene in twenty: of every 200,
// six rewritten, two moved far, one removed and one added.
Draft revisedProject(const QStringList &pieces, Dice &dice)
{
    Draft draft;
    draft.source = pieces.join(QString());
    preparePlanning(draft);
    takeSnapshot(draft, QStringLiteral("First draft"));
    // Scenes are picked by their original place (texts may repeat), so the changes fall on
    // different scenes; an added scene has no original place.
    QStringList texts = pieces;
    QList<qsizetype> order(pieces.size());
    std::iota(order.begin(), order.end(), 0);
    const auto at = [&](qsizetype number) { return order.indexOf(number); };
    const qsizetype blocks = (pieces.size() - 1) / 200;
    for (qsizetype block = 0; block < blocks; ++block) {
        const qsizetype first = 1 + block * 200;
        for (int k = 0; k < 6; ++k)
            texts[first + 7 + k * 31] += line(dice, 20) + QStringLiteral("\n\n");
        for (int number : {190, 120})
            order.move(at(first + number), at(first + number - 100));
        order.removeAt(at(first + 45));
        order.insert(at(first + 150), texts.size());
        texts.append(scene(dice, 9000 + int(block)));
    }
    // Each scene keeps its id, as the editor keeps them through such edits; an added one gets a new id.
    QString revised;
    QList<QUuid> ids;
    for (qsizetype k : std::as_const(order)) {
        revised += texts.at(k);
        if (k > 0)
            ids.append(k < pieces.size() ? draft.planning->sceneIDs.at(k - 1) : QUuid::createUuid());
    }
    replaceScript(draft, revised, ids);
    return draft;
}

const Draft &generatedRevision(int scale)
{
    static std::map<int, Draft> made;
    auto found = made.find(scale);
    if (found == made.end()) {
        Dice dice(19);
        QStringList pieces{QString()};
        for (int n = 1; n <= 200 * scale; ++n)
            pieces.append(scene(dice, n));
        found = made.emplace(scale, revisedProject(pieces, dice)).first;
    }
    return found->second;
}

const Draft &realRevision(int scale)
{
    static std::map<int, Draft> made;
    auto found = made.find(scale);
    if (found == made.end()) {
        Dice dice(23);
        // Whole blocks of 200 scenes, so both sizes change the same share, and ten times as many
        // scenes at ten times the pages.
        static const qsizetype base = (scenePieces(realScript(150)).size() - 1) / 200 * 200;
        const QStringList pieces = scenePieces(realScript(150 * scale)).mid(0, 1 + base * scale);
        found = made.emplace(scale, revisedProject(pieces, dice)).first;
    }
    return found->second;
}

// With a second argument of 1 the caches are emptied before each comparison, as they are when the
// user picks the versions after other work.
void compare(benchmark::State &state, const Draft &draft)
{
    const Snapshot snapshot = draft.snapshots.first();
    qsizetype changes = 0;
    for (auto _ : state) {
        if (state.range(1)) {
            state.PauseTiming();
            evictCaches();
            state.ResumeTiming();
        }
        const QList<RevisionChange> result = revisionChanges(draft, snapshot, std::nullopt);
        changes = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["changes"] = double(changes);
    state.counters["scenes"] = double(draft.planning->sceneIDs.size());
}

void compareTwoVersions(benchmark::State &state)
{
    compare(state, generatedRevision(int(state.range(0))));
}
BENCHMARK(compareTwoVersions)->ArgsProduct({{1, 10}, {0, 1}})->Unit(benchmark::kMillisecond);

void compareTwoVersionsOfRealScript(benchmark::State &state)
{
    compare(state, realRevision(int(state.range(0))));
}
BENCHMARK(compareTwoVersionsOfRealScript)->ArgsProduct({{1, 10}, {0, 1}})->Unit(benchmark::kMillisecond);

// A scene of 2,000 lines (argument 1) or 20,000 (10) of which every line (second argument 1) or
// every other line (2) was rewritten; or (0) shaped as a screenplay, cues and blank lines between
// lines of text, with every text rewritten and the speakers drawn again, so that only blank lines
// and the four names are shared, in another order.
std::pair<QString, QString> rewrittenScene(int scale, int every)
{
    Dice dice(24);
    QStringList before;
    QStringList after;
    for (int k = 0; k < 2000 * scale; ++k) {
        if (every == 0) {
            const bool text = k % 4 == 2;
            const bool cue = k % 4 == 1;
            before.append(text ? line(dice, 10) : cue ? cast.at(dice.roll(4)) : QString());
            after.append(text ? line(dice, 10) : cue ? cast.at(dice.roll(4)) : QString());
            continue;
        }
        before.append(line(dice, 10));
        after.append(k % every == 0 ? line(dice, 10) : before.last());
    }
    return {before.join(QLatin1Char('\n')), after.join(QLatin1Char('\n'))};
}

void unfoldRewrittenScene(benchmark::State &state)
{
    const auto [before, after] = rewrittenScene(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RevisionComparison::sideBySide(before, after));
}
BENCHMARK(unfoldRewrittenScene)->ArgsProduct({{1, 10}, {1, 2, 0}})->Unit(benchmark::kMillisecond);

// GNU diff over the same two texts, as a whole process, for scale.
void gnuDiffOfRewrittenScene(benchmark::State &state)
{
    const QString diff = QStandardPaths::findExecutable(QStringLiteral("diff"));
    if (diff.isEmpty()) {
        state.SkipWithError("no diff on the PATH");
        return;
    }
    const auto [before, after] = rewrittenScene(int(state.range(0)), int(state.range(1)));
    QTemporaryDir folder;
    for (const auto &[name, text] : {std::pair{QStringLiteral("before"), before}, std::pair{QStringLiteral("after"), after}}) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(file.fileName()));
        file.write((text + QLatin1Char('\n')).toUtf8());
    }
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(diff, {folder.filePath(QStringLiteral("before")), folder.filePath(QStringLiteral("after"))});
        process.waitForFinished(-1);
    }
}
BENCHMARK(gnuDiffOfRewrittenScene)->ArgsProduct({{1, 10}, {1, 2, 0}})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

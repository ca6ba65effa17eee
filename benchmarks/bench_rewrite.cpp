// The rewrite tools at 150 and 1,500 pages (argument 1 and 10): a generated script of 200 or 2,000
// scenes with 300 or 3,000 breakdown tags and 20 or 200 shoot days, and a real script with accented
// text repeated to the same length. Listing and replacing every occurrence of a common word,
// planning and applying the rename of the lead, and a key typed in each field of the sheet.

#include "library/library.h"
#include "planning/projectplanning.h"
#include "revisions/characterrename.h"
#include "revisions/replacements.h"
#include "revisions/rewrite.h"
#include "studio/rewriteview.h"

#include <benchmark/benchmark.h>

#include "coldcaches.h"
#include "dice.h"
#include "realscript.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>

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

QString makeScript(int scenes)
{
    Dice dice(2026);
    QString script;
    for (int s = 0; s < scenes; ++s) {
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

// The project with production data on every scene: 1.5 tags and a breakdown a scene, and shoot
// days of ten scenes each calling the lead.
Draft makeProject(const QString &source)
{
    Draft draft;
    draft.title = QStringLiteral("Benchmark");
    draft.source = source;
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
            const qsizetype at = text.indexOf(word);
            if (at < 0 || catalog.tags.size() >= scenes.size() * 3 / 2)
                continue;
            BreakdownTag tag;
            tag.itemID = catalog.items.at(k % catalog.items.size()).id;
            tag.sceneID = id;
            tag.excerpt = word;
            tag.range = TextRange{at, word.size()};
            catalog.tags.append(tag);
        }
        Breakdown breakdown;
        breakdown.cast = QStringLiteral("Wren, Mae\nJuno");
        planning.breakdowns.insert(id, breakdown);
    }
    planning.tagCatalog = catalog;
    QList<ShootDay> days;
    for (qsizetype d = 0; d < scenes.size() / 10; ++d) {
        ShootDay day;
        day.name = QStringLiteral("Day %1").arg(d + 1);
        for (qsizetype s = 0; s < 10; ++s)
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

const Draft &project(int scale)
{
    static std::map<int, Draft> made;
    auto found = made.find(scale);
    if (found == made.end())
        found = made.emplace(scale, makeProject(makeScript(200 * scale))).first;
    return found->second;
}

const Draft &realProject(int scale)
{
    static std::map<int, Draft> made;
    auto found = made.find(scale);
    if (found == made.end())
        found = made.emplace(scale, makeProject(realScript(150 * scale))).first;
    return found->second;
}

void listEveryOccurrence(benchmark::State &state)
{
    const QString &source = project(int(state.range(0))).source;
    qsizetype hits = 0;
    for (auto _ : state) {
        const QList<ScriptReplacement> listed =
            Rewrite::replacements(source, QStringLiteral("door"), QStringLiteral("gate"), false);
        hits = listed.size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(listEveryOccurrence)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The same with one accented letter in the script, which takes the search off its plain-text path.
void listEveryOccurrenceAccented(benchmark::State &state)
{
    const QString source = project(int(state.range(0))).source + QStringLiteral("Caf\u00E9.\n");
    qsizetype hits = 0;
    for (auto _ : state) {
        const QList<ScriptReplacement> listed =
            Rewrite::replacements(source, QStringLiteral("door"), QStringLiteral("gate"), false);
        hits = listed.size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(listEveryOccurrenceAccented)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// What the sheet shows for every row once scrolled through: the scene label and the two lines.
void previewEveryRow(benchmark::State &state)
{
    const Draft &draft = project(int(state.range(0)));
    const QList<ScriptReplacement> listed =
        Rewrite::replacements(draft.source, QStringLiteral("door"), QStringLiteral("gate"), false);
    const Rewrite::SceneLabels labels(scriptScenes(draft));
    for (auto _ : state) {
        for (const ScriptReplacement &replacement : listed) {
            benchmark::DoNotOptimize(labels.at(replacement.range.location));
            benchmark::DoNotOptimize(Screenplay::replacementPreview(replacement, draft.source));
        }
    }
    state.counters["rows"] = double(listed.size());
}
BENCHMARK(previewEveryRow)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Makes the change to a new copy of the project each time; the copy is made and let go of untimed,
// as the store changes its own project in place, and the store's analysis of the script is handed
// on as the sheet does. With a second argument of 1 the caches are emptied first, as they are when
// the user presses the button after other work.
template<typename Change>
void changeEachTime(benchmark::State &state, const Draft &original, Change change)
{
    const ScriptAnalysis read(original.source);
    std::optional<Draft> draft;
    for (auto _ : state) {
        state.PauseTiming();
        draft = original;
        if (state.range(1))
            evictCaches();
        state.ResumeTiming();
        benchmark::DoNotOptimize(change(*draft, read));
    }
}

void replaceEveryOccurrence(benchmark::State &state)
{
    const Draft &original = project(int(state.range(0)));
    const QList<ScriptReplacement> listed =
        Rewrite::replacements(original.source, QStringLiteral("door"), QStringLiteral("gate"), false);
    changeEachTime(state, original,
                   [&](Draft &draft, const ScriptAnalysis &read) { return Rewrite::replaceSelected(draft, listed, &read); });
    state.counters["hits"] = double(listed.size());
}
BENCHMARK(replaceEveryOccurrence)->ArgsProduct({{1, 10}, {0, 1}})->Unit(benchmark::kMillisecond);

void replaceEveryOccurrenceInRealScript(benchmark::State &state)
{
    const Draft &original = realProject(int(state.range(0)));
    const QList<ScriptReplacement> listed =
        Rewrite::replacements(original.source, QStringLiteral("action"), QStringLiteral("motion"), false);
    changeEachTime(state, original,
                   [&](Draft &draft, const ScriptAnalysis &read) { return Rewrite::replaceSelected(draft, listed, &read); });
    state.counters["hits"] = double(listed.size());
}
BENCHMARK(replaceEveryOccurrenceInRealScript)->ArgsProduct({{1, 10}, {0, 1}})->Unit(benchmark::kMillisecond);

void planRenameOfTheLead(benchmark::State &state)
{
    const Draft &draft = project(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(characterRename(draft, QStringLiteral("WREN"), QStringLiteral("Robin")));
}
BENCHMARK(planRenameOfTheLead)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void renameTheLead(benchmark::State &state)
{
    const Draft &original = project(int(state.range(0)));
    const std::optional<CharacterRenamePlan> plan =
        characterRename(original, QStringLiteral("WREN"), QStringLiteral("Robin"));
    changeEachTime(state, original, [&](Draft &draft, const ScriptAnalysis &read) {
        return Rewrite::renameCharacter(draft, *plan, QStringLiteral("WREN"), QStringLiteral("Robin"), &read);
    });
    state.counters["cues"] = double(plan->cues.size());
}
BENCHMARK(renameTheLead)->ArgsProduct({{1, 10}, {0, 1}})->Unit(benchmark::kMillisecond);

// The sheet over a store holding the real script, offscreen and shown.
struct Sheet {
    QTemporaryDir folder;
    std::unique_ptr<Library> library;
    std::unique_ptr<RewriteView> view;

    Sheet(const Draft &draft, RewriteMode mode)
    {
        library = std::make_unique<Library>(folder.filePath(QStringLiteral("Inkwarden")));
        library->add(draft);
        view = std::make_unique<RewriteView>(*library, mode, QString());
        view->show();
        settle();
    }
    static void settle()
    {
        for (int turn = 0; turn < 2; ++turn)
            QApplication::processEvents();
    }
};

// One key typed into a field of the sheet, up to the paint that shows it: argument 2 is the
// key's place in the word (1 for its first letter). The field holds the letters before it.
void typeInField(benchmark::State &state, RewriteMode mode, QLineEdit *(RewriteView::*field)() const,
                 const QString &word, const std::function<void(Sheet &)> &prepare = {})
{
    Sheet sheet(realProject(int(state.range(0))), mode);
    if (prepare)
        prepare(sheet);
    QLineEdit *edit = (sheet.view.get()->*field)();
    const qsizetype key = state.range(1);
    for (auto _ : state) {
        state.PauseTiming();
        edit->setText(word.left(key - 1));
        Sheet::settle();
        state.ResumeTiming();
        edit->insert(word.mid(key - 1, 1));
        Sheet::settle();
    }
    state.counters["rows"] = double(mode == RewriteMode::replace ? sheet.view->listing().size()
                                                                 : (sheet.view->plan() ? sheet.view->plan()->cues.size() : 0));
}

void keyInFindField(benchmark::State &state)
{
    typeInField(state, RewriteMode::replace, &RewriteView::findField, QStringLiteral("action"));
}
BENCHMARK(keyInFindField)->ArgsProduct({{1, 10}, {1, 2, 6}})->Unit(benchmark::kMillisecond);

// The first key typed after the sheet opens on a script it has not searched yet.
void firstKeyInFindField(benchmark::State &state)
{
    const Draft &draft = realProject(int(state.range(0)));
    qsizetype rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto sheet = std::make_unique<Sheet>(draft, RewriteMode::replace);
        // The window has read the script already.
        sheet->library->analysis();
        state.ResumeTiming();
        sheet->view->findField()->insert(QStringLiteral("a"));
        Sheet::settle();
        state.PauseTiming();
        rows = sheet->view->listing().size();
        sheet.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(firstKeyInFindField)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Opening the sheet on the script, up to its first paint.
void openSheet(benchmark::State &state)
{
    const Draft &draft = realProject(int(state.range(0)));
    QTemporaryDir folder;
    Library library(folder.filePath(QStringLiteral("Inkwarden")));
    library.add(draft);
    std::unique_ptr<RewriteView> view;
    for (auto _ : state) {
        state.PauseTiming();
        view.reset();
        // A new text each time, so that nothing read from the last one is kept.
        library.update([](Draft &open) { open.source += QLatin1Char(' '); });
        Sheet::settle();
        state.ResumeTiming();
        view = std::make_unique<RewriteView>(library, RewriteMode::replace, QString());
        view->show();
        Sheet::settle();
    }
}
BENCHMARK(openSheet)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void keyInReplaceField(benchmark::State &state)
{
    typeInField(state, RewriteMode::replace, &RewriteView::replacementField, QStringLiteral("motion"),
                [](Sheet &sheet) { sheet.view->findField()->setText(QStringLiteral("action")); });
}
BENCHMARK(keyInReplaceField)->ArgsProduct({{1, 10}, {1, 6}})->Unit(benchmark::kMillisecond);

// Clear Selection over a one-letter query's list, then one row ticked again, each up to its paint.
void clearSelectionOfEveryOccurrence(benchmark::State &state)
{
    Sheet sheet(realProject(int(state.range(0))), RewriteMode::replace);
    sheet.view->findField()->setText(QStringLiteral("a"));
    Sheet::settle();
    RewritePreviewModel *model = sheet.view->replacePreview();
    for (auto _ : state) {
        sheet.view->clearSelectionButton()->click();
        Sheet::settle();
        model->setData(model->index(0), Qt::Checked, Qt::CheckStateRole);
        Sheet::settle();
        state.PauseTiming();
        sheet.view->selectAllButton()->click();
        Sheet::settle();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(sheet.view->listing().size());
}
BENCHMARK(clearSelectionOfEveryOccurrence)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void keyInNewNameField(benchmark::State &state)
{
    typeInField(state, RewriteMode::rename, &RewriteView::newNameField, QStringLiteral("Villain"), [](Sheet &sheet) {
        QComboBox *picker = sheet.view->characterPicker();
        picker->setCurrentIndex(picker->findData(QStringLiteral("HERO 1")));
        Q_EMIT picker->activated(picker->currentIndex());
    });
}
BENCHMARK(keyInNewNameField)->ArgsProduct({{1, 10}, {1, 7}})->Unit(benchmark::kMillisecond);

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

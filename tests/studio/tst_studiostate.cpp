/*
 * Drives StudioState directly, with no editor or window attached, and reads back the workspace,
 * selection, find position and pending editor request it exposes. A typical test opens a script in
 * a StudioFixture, builds a StudioState over the fixture's library and settings, calls it as the
 * user interface would, and compares the result. Because the state and the test share one Library,
 * a test can change the draft behind the state's back and see how the state reacts. What an editor
 * would have to carry out is judged from request() alone. The StudioFigures tests need no fixture:
 * they check plain number and text formatting.
 */
#include "helpers_studio.h"

#include "library/action.h"
#include "library/studiofigures.h"
#include "library/studiostate.h"
#include "planning/breakdowntagging.h"
#include "planning/breakdowntagrows.h"
#include "planning/projectplanning.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// The project window's view state, checked without any widget.
class TestStudioState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs these slots in the order declared. A slot ending in _data supplies the rows for
    // the test whose name comes before the suffix, so the two must be renamed together.
    void newWindowStartsInTheScript();
    void editorSettingsDefaultAndPersist();
    void titlesNameWorkspacesAndInspectorsExactly();

    void returningToTheScript_data();
    void returningToTheScript();
    void leavingTheScriptDropsTheRequestAndEndsFocusAndRelinking();
    void switchingWithinTheScriptChangesNothing();
    void storyboardKeepsOnlyAScopeOfAPlannedScene_data();
    void storyboardKeepsOnlyAScopeOfAPlannedScene();
    void productionMemosShowOnlyOnTheMemosTab();

    void tagRangesPlaceOnlyValidTags();
    void tagRangesOfAProjectWithoutTags();

    void caretSelectsTheSceneHoldingIt_data();
    void caretSelectsTheSceneHoldingIt();
    void choosingASceneFollowsTheWorkspace();
    void addSceneAppendsAHeading_data();
    void addSceneAppendsAHeading();

    void pageSummary_data();
    void pageSummary();
    void statusCounts();
    void paperWidth_data();
    void paperWidth();
    void sceneRowTexts();

    void findStepsWithWrapAround();
    void findPositionStopsApplyingAfterAChange();
    void findWithoutMatchesDoesNothing();
    void findNextFromAnotherWorkspaceOpensTheFindBar();
    void closingTheFindBarKeepsTheText();
    void findingACharacterAlwaysStartsAtTheFirstAppearance();

    void taggingNeedsOneLineInsideAScene();
    void taggingOpensTheSheetWithItsMatches();
    void relinkingMovesTheTag();

    void commandsReachTheState();
    void projectChangeResetsTheWindow();
    void openingFromTheBookshelfEndsFocusMode();
};

namespace {

// The start of scene n (from 1) of the current script.
qsizetype sceneStart(Library &library, int number)
{
    // Scene numbers count from 1 and the list from 0, hence the subtraction. The analysis is asked
    // for on each call, so the result fits the script as it is now. Keep it in a local when the
    // text is about to change and the old position is still needed.
    return library.analysis().scenes.at(number - 1).range.location;
}

} // namespace

// No script is opened here, so these are the values a window has before anything is loaded. The
// selected scene is already 1 rather than 0, which means it can name a scene that does not exist
// yet.
void TestStudioState::newWindowStartsInTheScript()
{
    StudioFixture fixture;
    StudioState state(*fixture.library, fixture.settings.get());
    QCOMPARE(state.workspace(), Workspace::script);
    QCOMPARE(state.inspector(), Inspector::draft);
    QVERIFY(state.showInspector());
    QVERIFY(!state.focused());
    QVERIFY(!state.showSearch());
    QCOMPARE(state.selectedScene(), 1);
    QCOMPARE(state.scriptSelection(), TextRange{});
    QVERIFY(!state.request());
    QVERIFY(!state.scriptDeparture());
}

void TestStudioState::editorSettingsDefaultAndPersist()
{
    StudioFixture fixture;
    {
        // The inner block ends this state before the second one is built, so the values the second
        // one reports can only have come through the settings.
        StudioState state(*fixture.library, fixture.settings.get());
        QVERIFY(state.hideMarkers());
        QCOMPARE(state.fontSize(), 13.0);
        QVERIFY(!state.spellChecking());
        state.setFontSize(16);
        state.setHideMarkers(false);
        state.setSpellChecking(true);
    }
    // Reading the keys directly pins their spelling. A renamed key would still pass the round trip
    // below, but settings stored under the old name would no longer be found.
    QCOMPARE(fixture.settings->value(QStringLiteral("editor.fontSize")).toDouble(), 16.0);
    QCOMPARE(fixture.settings->value(QStringLiteral("editor.hideMarkers")).toBool(), false);
    QCOMPARE(fixture.settings->value(QStringLiteral("editor.spellChecking")).toBool(), true);
    StudioState again(*fixture.library, fixture.settings.get());
    QCOMPARE(again.fontSize(), 16.0);
    QVERIFY(!again.hideMarkers());
    QVERIFY(again.spellChecking());
}

void TestStudioState::titlesNameWorkspacesAndInspectorsExactly()
{
    // Parsing takes the full title with its exact case. "Board" is refused although the enumerator
    // is called board, because titles and enumerator names are separate things.
    QCOMPARE(parseWorkspace(QStringLiteral("Scene Board")), std::optional<Workspace>(Workspace::board));
    QCOMPARE(parseWorkspace(QStringLiteral("scene board")), std::nullopt);
    QCOMPARE(parseWorkspace(QStringLiteral("Board")), std::nullopt);
    QCOMPARE(parseInspector(QStringLiteral("History")), std::optional<Inspector>(Inspector::history));
    QCOMPARE(parseInspector(QStringLiteral("history")), std::nullopt);
    QStringList titles;
    for (Inspector inspector : allInspectors())
        titles << rawValue(inspector);
    // Both the wording and the order are fixed here, so adding, renaming or moving an entry in
    // either enumeration has to be matched in these lists.
    QCOMPARE(titles, (QStringList{QStringLiteral("Draft"), QStringLiteral("Notes"), QStringLiteral("History")}));
    QStringList labels;
    for (ProductionReport report : allProductionReports())
        labels << rawValue(report);
    QCOMPARE(labels, (QStringList{QStringLiteral("Breakdown"), QStringLiteral("Cast"), QStringLiteral("Locations"),
                                  QStringLiteral("Tagged Items"), QStringLiteral("Stripboard"), QStringLiteral("DOOD"),
                                  QStringLiteral("Shoot Days"), QStringLiteral("Coverage"),
                                  QStringLiteral("Continuity"), QStringLiteral("Memos")}));
    QCOMPARE(parseProductionReport(QStringLiteral("Memos")), std::optional<ProductionReport>(ProductionReport::memos));
    // This is the name of an enumerator, and none of the titles listed above reads like it, so it
    // must not parse.
    QCOMPARE(parseProductionReport(QStringLiteral("scenes")), std::nullopt);
}

void TestStudioState::returningToTheScript_data()
{
    QTest::addColumn<QString>("away");          // what happens while another workspace shows
    QTest::addColumn<int>("expectedScene");     // 0: the selection stays as it was
    QTest::addColumn<bool>("expectStart");      // caret at the start of the script

    QTest::newRow("nothing changed keeps the selection") << "" << 0 << false;
    QTest::newRow("scene chosen elsewhere") << "choose 3" << 3 << false;
    QTest::newRow("text edited, same scene") << "edit" << 2 << false;
    QTest::newRow("same text in another composition") << "recompose" << 0 << false;
    QTest::newRow("selected scene no longer exists") << "shrink" << 0 << true;
    QTest::newRow("after a change of project") << "reset" << 0 << true;
}

void TestStudioState::returningToTheScript()
{
    QFETCH(QString, away);
    QFETCH(int, expectedScene);
    QFETCH(bool, expectStart);

    StudioFixture fixture;
    // The last line spells its accent as a separate combining character, which gives the
    // "recompose" row something to change: five code units become four. It stands after scene 2,
    // so the selection made there keeps its position when the text gets shorter.
    fixture.open(StudioTest::script(4) + QStringLiteral("\n\nCafe\u0301 scene."));
    StudioState state(*fixture.library, fixture.settings.get());
    // The caret somewhere inside scene 2.
    const TextRange selection{sceneStart(*fixture.library, 2) + 5, 3};
    state.editorSelected(selection, Element::scene);
    QCOMPARE(state.selectedScene(), 2);

    state.switchWorkspace(Workspace::board);
    QCOMPARE(state.workspace(), Workspace::board);
    // Leaving the script records the scene that was selected at that moment. On return it is
    // weighed against the scene selected by then, which is how a choice made elsewhere is noticed.
    QCOMPARE(state.scriptDeparture()->scene, 2);
    if (away == QLatin1String("choose 3")) {
        state.setSelectedScene(3);
    } else if (away == QLatin1String("edit")) {
        // The addition goes at the very end, so scene 2 has not moved and the old selection would
        // still fit. The caret goes to the start of the scene all the same, because the text is no
        // longer the one that was left.
        fixture.setScript(fixture.library->draft().source + QStringLiteral("\n\nMore."));
    } else if (away == QLatin1String("recompose")) {
        // The source string differs in its code units but reads the same, and the selection is
        // kept. The comparison therefore has to treat the two compositions as equal; a plain
        // string comparison would move the caret to the start of scene 2.
        fixture.setScript(fixture.library->draft().source.normalized(QString::NormalizationForm_C));
    } else if (away == QLatin1String("shrink")) {
        // The text stays as it is. Selecting scene 9 in a script with far fewer scenes puts the
        // state in the same position as if the selected scene had been removed.
        state.setSelectedScene(9);
    } else if (away == QLatin1String("reset")) {
        state.projectChanged();
        // projectChanged puts the window back in the script, so another workspace has to be shown
        // again. Otherwise the switch below would go from script to script and test nothing.
        state.switchWorkspace(Workspace::production);
        state.setSelectedScene(1);
    }
    state.switchWorkspace(Workspace::script);
    QCOMPARE(state.workspace(), Workspace::script);
    QVERIFY(!state.request()); // no jump is asked for here
    // The rows that expect the start of the script also carry scene 0, which by itself means that
    // the selection is kept, so this flag has to be tested first.
    if (expectStart)
        QCOMPARE(state.scriptSelection(), (TextRange{0, 0}));
    else if (expectedScene == 0)
        QCOMPARE(state.scriptSelection(), selection);
    else
        QCOMPARE(state.scriptSelection(), (TextRange{sceneStart(*fixture.library, expectedScene), 0}));
}

void TestStudioState::leavingTheScriptDropsTheRequestAndEndsFocusAndRelinking()
{
    StudioFixture fixture;
    fixture.open(StudioTest::script(2));
    StudioState state(*fixture.library, fixture.settings.get());
    state.setFocused(true);
    state.requestEditor(EditorCommand::jump({10, 0}));
    // The lambda runs at once: it tags four characters in scene 1 and returns the rows built from
    // the changed draft. relinkTag needs such a row, and the size check makes sure that first()
    // has one to give.
    const QList<BreakdownTagRow> rows = [&] {
        fixture.library->update([&](Draft &draft) {
            tag(draft, {sceneStart(*fixture.library, 1) + 10, 4}, QStringLiteral("Lamp"), BreakdownDepartment::props);
        });
        return breakdownTagRows(fixture.library->draft());
    }();
    QCOMPARE(rows.size(), 1);
    state.relinkTag(rows.first());
    // Confirms that a relink is really pending before the switch, so that its absence afterwards
    // is the work of the switch.
    QVERIFY(state.relinking());

    state.switchWorkspace(Workspace::storyboard);
    QVERIFY(!state.request());
    QVERIFY(!state.focused());
    QVERIFY(!state.relinking());

    // The dropped request is not carried out when the script comes back.
    state.switchWorkspace(Workspace::script);
    QVERIFY(!state.request());
}

void TestStudioState::switchingWithinTheScriptChangesNothing()
{
    StudioFixture fixture;
    fixture.open(StudioTest::script(2));
    StudioState state(*fixture.library, fixture.settings.get());
    state.setFocused(true);
    state.editorSelected({5, 2}, Element::scene);
    state.requestEditor(EditorCommand::focusing());
    // The whole request is kept and not just its command, so the comparison below also covers
    // whatever else a request carries.
    const std::optional<EditorRequest> request = state.request();
    state.switchWorkspace(Workspace::script);
    QVERIFY(state.focused());
    QCOMPARE(state.request(), request);
    QCOMPARE(state.scriptSelection(), (TextRange{5, 2}));
    QVERIFY(!state.scriptDeparture());

    // Between two other workspaces focus mode ends too.
    state.switchWorkspace(Workspace::board);
    // Focus is set directly because Action::focus brings up the script, and then there would be no
    // switch between two other workspaces left to check.
    state.setFocused(true);
    state.switchWorkspace(Workspace::production);
    QVERIFY(!state.focused());
}

void TestStudioState::storyboardKeepsOnlyAScopeOfAPlannedScene_data()
{
    QTest::addColumn<int>("scope"); // 0 all, 1 a planned scene, 2 a scene the plan lacks, 3 unassigned
    QTest::addColumn<bool>("planning");
    QTest::addColumn<int>("expected");
    QTest::newRow("planned scene stays") << 1 << true << 1;
    QTest::newRow("unknown scene resets to all") << 2 << true << 0;
    // The id is the same as in the first row, but with the planning gone there is no list of
    // scenes that could contain it.
    QTest::newRow("no planning resets to all") << 1 << false << 0;
    QTest::newRow("all stays") << 0 << true << 0;
    QTest::newRow("unassigned stays") << 3 << true << 3;
    QTest::newRow("unassigned stays without planning") << 3 << false << 3;
}

void TestStudioState::storyboardKeepsOnlyAScopeOfAPlannedScene()
{
    QFETCH(int, scope);
    QFETCH(bool, planning);
    QFETCH(int, expected);
    StudioFixture fixture;
    fixture.open(StudioTest::script(3));
    // Taken before the planning may be removed below, since planning cannot be read from the draft
    // after that. Index 1 is the second of the three scenes.
    const QUuid planned = fixture.library->draft().planning->sceneIDs.at(1);
    const QUuid unknown = QUuid::createUuid();
    const auto scopeOf = [&](int which) {
        switch (which) {
        case 1: return StoryboardScope::scene(planned);
        case 2: return StoryboardScope::scene(unknown);
        case 3: return StoryboardScope::unassigned();
        default: return StoryboardScope::all();
        }
    };
    if (!planning)
        fixture.library->update([](Draft &draft) { draft.planning.reset(); });
    // Built after the planning was removed, so the state meets the draft in its final form and
    // cannot rely on having seen the scene ids earlier.
    StudioState state(*fixture.library, fixture.settings.get());

    state.setStoryboardScope(scopeOf(scope));
    // Only a switch to the storyboard checks the scope.
    state.switchWorkspace(Workspace::board);
    // The setter accepts any scope, even one for an unknown scene, and a switch to the board
    // leaves it alone. Only the next switch may replace it.
    QCOMPARE(state.storyboardScope(), scopeOf(scope));
    state.switchWorkspace(Workspace::storyboard);
    QCOMPARE(state.storyboardScope(), scopeOf(expected));
    // Guards the comparisons above. If equality looked only at the kind of scope and not at the
    // scene id, they would pass with the wrong scene.
    QVERIFY(!(StoryboardScope::scene(planned) == StoryboardScope::scene(unknown)));
}

// Two conditions have to hold together: the memos tab is chosen and the production workspace
// shows. The tab is remembered while another workspace is up, so testing the tab alone would give
// the wrong answer at the first and last checks.
void TestStudioState::productionMemosShowOnlyOnTheMemosTab()
{
    StudioFixture fixture;
    fixture.open(StudioTest::script(1));
    StudioState state(*fixture.library, fixture.settings.get());
    QCOMPARE(state.productionTab(), ProductionReport::scenes);
    state.setProductionTab(ProductionReport::memos);
    QVERIFY(!state.isShowingProductionMemos());
    state.switchWorkspace(Workspace::production);
    QVERIFY(state.isShowingProductionMemos());
    state.setProductionTab(ProductionReport::continuity);
    QVERIFY(!state.isShowingProductionMemos());
    state.setProductionTab(ProductionReport::memos);
    state.switchWorkspace(Workspace::storyboard);
    QVERIFY(!state.isShowingProductionMemos());
}

void TestStudioState::tagRangesPlaceOnlyValidTags()
{
    StudioFixture fixture;
    fixture.open(StudioTest::script(3));
    StudioState state(*fixture.library, fixture.settings.get());
    Library &library = *fixture.library;
    // Scenes and ids are copied before the draft is changed, so the expected positions rest on the
    // original pairing even after the ids are altered at the end of the test.
    const QList<ScriptScene> scenes = library.analysis().scenes;
    const QList<QUuid> ids = library.draft().planning->sceneIDs;
    QCOMPARE(ids.size(), 3);
    const qsizetype secondLength = scenes.at(1).range.length;

    library.update([&](Draft &draft) {
        BreakdownCatalog catalog;
        BreakdownItem item;
        item.name = QStringLiteral("Lamp");
        catalog.items.append(item);
        // Tags are put into the catalog by hand so that they can carry ranges that do not fit. A
        // tag's range counts from the start of its scene, and the scene is found by looking up the
        // tag's id in sceneIDs, whose order follows the scenes of the script.
        const auto add = [&](const QUuid &scene, std::optional<TextRange> range) {
            BreakdownTag tag;
            tag.itemID = item.id;
            tag.sceneID = scene;
            tag.excerpt = QStringLiteral("x");
            tag.range = range;
            catalog.tags.append(tag);
        };
        add(ids.at(1), TextRange{3, 4});                       // placed
        // The range ends at secondLength - 2 + 3, one past the end of the scene, which is enough
        // to leave the tag out. The tag further down that starts one place earlier ends exactly at
        // secondLength and is kept.
        add(ids.at(1), TextRange{secondLength - 2, 3});        // runs past its scene
        add(ids.at(0), TextRange{2, 0});                       // zero length
        add(ids.at(0), std::nullopt);                          // needs review
        add(QUuid::createUuid(), TextRange{0, 2});             // no such scene
        add(ids.at(2), TextRange{-1, 2});                      // negative location
        add(ids.at(1), TextRange{secondLength - 3, 3});        // ends exactly at the scene's end
        add(ids.at(1), TextRange{3, 4});                       // the same text twice
        draft.planning->tagCatalog = catalog;
    });
    const qsizetype second = scenes.at(1).range.location;
    // Three of the eight tags are left, in catalog order, each moved by the start of its scene:
    // {3, 4} becomes {second + 3, 4}. The repeated tag appears twice, so callers must expect equal
    // ranges in the list.
    QCOMPARE(state.tagRanges(), (QList<TextRange>{{second + 3, 4}, {second + secondLength - 3, 3}, {second + 3, 4}}));

    // An id listed twice pairs with its first scene only.
    library.update([&](Draft &draft) { draft.planning->sceneIDs[2] = ids.at(1); });
    // Scenes 2 and 3 now share an id. If a lookup let the later entry win, this range would move
    // to the third scene.
    QCOMPARE(state.tagRanges().first(), (TextRange{second + 3, 4}));
}

// Covers two ways of having no tags: a planning that was never given any, and a draft with no
// planning at all. Both must give an empty list.
void TestStudioState::tagRangesOfAProjectWithoutTags()
{
    StudioFixture fixture;
    fixture.open(StudioTest::script(2));
    StudioState state(*fixture.library, fixture.settings.get());
    QVERIFY(state.tagRanges().isEmpty());
    fixture.library->update([](Draft &draft) { draft.planning.reset(); });
    QVERIFY(state.tagRanges().isEmpty());
}

void TestStudioState::caretSelectsTheSceneHoldingIt_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("position"); // -n: the start of scene n; otherwise a text position
    QTest::addColumn<int>("scene");

    const QString three = StudioTest::script(3);
    QTest::newRow("inside the third scene") << three << three.indexOf(QStringLiteral("room 3")) << 3;
    QTest::newRow("at a heading's start") << three << -2 << 2;
    // The position equals the length, one past the last character, and still belongs to the last
    // scene. That is where the caret stands after typing at the end.
    QTest::newRow("end of the script") << three << int(three.size()) << 3;
    const QString prelude = QStringLiteral("Title notes.\n\n") + three;
    QTest::newRow("above the first heading") << prelude << 3 << 1;
    // With no scene to hold the caret the selection falls back to 1, as it does above the first
    // heading, rather than to 0 or the previous value.
    QTest::newRow("script without scenes") << QStringLiteral("Just action.") << 4 << 1;
}

void TestStudioState::caretSelectsTheSceneHoldingIt()
{
    QFETCH(QString, source);
    QFETCH(int, position);
    QFETCH(int, scene);
    StudioFixture fixture;
    fixture.open(source);
    StudioState state(*fixture.library, fixture.settings.get());
    // None of the rows has a seventh scene or expects 7, so a caret that failed to update the
    // selection would be caught.
    state.setSelectedScene(7);
    // The start of a scene is known only once the fixture has analysed the source, so the rows
    // give the scene as a negative number and it is turned into a position here.
    const qsizetype at = position < 0 ? sceneStart(*fixture.library, -position) : position;
    state.editorSelected({at, 0}, Element::action);
    QCOMPARE(state.selectedScene(), scene);
    QCOMPARE(state.scriptSelection(), (TextRange{at, 0}));
    QCOMPARE(state.activeElement(), std::optional<Element>(Element::action));
}

// The same call acts differently by workspace: the script asks the editor to jump, the board only
// changes the selection, and the storyboard also narrows its scope. In none of the three cases
// does it change the workspace.
void TestStudioState::choosingASceneFollowsTheWorkspace()
{
    StudioFixture fixture;
    fixture.open(StudioTest::script(3));
    StudioState state(*fixture.library, fixture.settings.get());
    const ScriptScene third = fixture.library->analysis().scenes.at(2);

    state.chooseScene(third);
    QCOMPARE(state.selectedScene(), 3);
    QVERIFY(state.request());
    QCOMPARE(state.request()->command, EditorCommand::jump(third.range));

    state.switchWorkspace(Workspace::board);
    state.chooseScene(fixture.library->analysis().scenes.at(0));
    QCOMPARE(state.selectedScene(), 1);
    QCOMPARE(state.workspace(), Workspace::board);
    // The jump asked for in the script was dropped by the switch to the board, and choosing a
    // scene there asks for no new one.
    QVERIFY(!state.request());
    QCOMPARE(state.storyboardScope(), StoryboardScope::all());

    // The storyboard narrows to a scene that has an id, and ignores one without.
    state.switchWorkspace(Workspace::storyboard);
    state.chooseScene(third);
    QCOMPARE(state.selectedScene(), 3);
    QCOMPARE(state.workspace(), Workspace::storyboard);
    QCOMPARE(state.storyboardScope(), StoryboardScope::scene(fixture.library->draft().planning->sceneIDs.at(2)));
    // Only the number is changed. The scene id is looked up by number, and the plan holds three
    // ids, so scene 4 has none. The selection still moves to 4 while the scope stays on the third
    // scene.
    ScriptScene unplanned = third;
    unplanned.number = 4;
    state.chooseScene(unplanned);
    QCOMPARE(state.selectedScene(), 4);
    QCOMPARE(state.storyboardScope(), StoryboardScope::scene(fixture.library->draft().planning->sceneIDs.at(2)));
}

// Line breaks are stripped from both ends of the source, carriage returns included, and then a
// blank line and "INT. " are added. If nothing remains after stripping, the blank line is left out
// too, so the script does not begin with empty lines.
void TestStudioState::addSceneAppendsAHeading_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    QTest::newRow("action and three line feeds") << QStringLiteral("INT. A - DAY\n\nShe waits.\n\n\n")
                                                 << QStringLiteral("INT. A - DAY\n\nShe waits.\n\nINT. ");
    QTest::newRow("empty script") << QString() << QStringLiteral("INT. ");
    QTest::newRow("line feeds only") << QStringLiteral("\n\n\r\n") << QStringLiteral("INT. ");
    QTest::newRow("leading blank lines go, trailing spaces stay")
        << QStringLiteral("\n\nShe waits.  \n") << QStringLiteral("She waits.  \n\nINT. ");
}

void TestStudioState::addSceneAppendsAHeading()
{
    QFETCH(QString, source);
    QFETCH(QString, expected);
    StudioFixture fixture;
    fixture.open(source);
    StudioState state(*fixture.library, fixture.settings.get());
    // Starting on the board also checks that adding a scene brings the script back, where the
    // heading can be completed.
    state.switchWorkspace(Workspace::board);
    state.addScene();
    QCOMPARE(fixture.library->draft().source, expected);
    QCOMPARE(state.workspace(), Workspace::script);
    QVERIFY(state.request());
    // The caret belongs after the trailing space, ready for the place name. For an empty script
    // that is position 5, the length of "INT. ".
    QCOMPARE(state.request()->command, EditorCommand::jump({expected.size(), 0}));
    // The unfinished heading already counts as a scene, and its title comes without the trailing
    // space.
    QCOMPARE(fixture.library->analysis().scenes.last().title, QStringLiteral("INT."));
}

void TestStudioState::pageSummary_data()
{
    QTest::addColumn<double>("pages");
    QTest::addColumn<int>("eighths");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << 0.0 << 0 << QStringLiteral("0 pages · 0 eighths · ~0 min");
    // 2.25 lies exactly between two values with one decimal and goes to the even one, 2.2.
    QTest::newRow("below ten, one decimal") << 2.25 << 18 << QStringLiteral("2.2 pages · 18 eighths · ~2 min");
    // The number of decimals is chosen from the value before rounding: 9.96 is below ten, so it
    // keeps its decimal and reads 10.0, while an exact ten in the next row reads 10.
    QTest::newRow("rounds up to ten") << 9.96 << 80 << QStringLiteral("10.0 pages · 80 eighths · ~10 min");
    QTest::newRow("exactly ten") << 10.0 << 80 << QStringLiteral("10 pages · 80 eighths · ~10 min");
    // The same 112.5 is rounded in two ways: the page figure goes to the even 112, the minutes go
    // up to 113. Sharing one rounding between them would break this row.
    QTest::newRow("above ten, no decimals") << 112.5 << 900 << QStringLiteral("112 pages · 900 eighths · ~113 min");
    // Anything above zero pages lasts at least a minute, though 0.1 would round to 0. The word
    // "eighths" has no singular form here.
    QTest::newRow("a fraction of a page") << 0.1 << 1 << QStringLiteral("0.1 pages · 1 eighths · ~1 min");
}

void TestStudioState::pageSummary()
{
    QFETCH(double, pages);
    QFETCH(int, eighths);
    QFETCH(QString, expected);
    ScriptAnalysis analysis;
    analysis.pages = pages;
    analysis.eighths = eighths;
    // Pages and eighths are both taken from the analysis as given. Neither is worked out from the
    // other, so a bare analysis with these two fields set is enough.
    QCOMPARE(StudioFigures::pageSummary(analysis), expected);
}

// The counts follow different rules. Words keep the plural even for one and are grouped by the
// locale, while shots and scenes have a singular, and 1200 shots appear without a separator.
void TestStudioState::statusCounts()
{
    QCOMPARE(StudioFigures::wordCount(1, QLocale::c()), QStringLiteral("1 words"));
    QCOMPARE(StudioFigures::wordCount(12345, QLocale(QLocale::English, QLocale::UnitedStates)),
             QStringLiteral("12,345 words"));
    QCOMPARE(StudioFigures::shotCount(0), QStringLiteral("0 shots"));
    QCOMPARE(StudioFigures::shotCount(1), QStringLiteral("1 shot"));
    QCOMPARE(StudioFigures::shotCount(1200), QStringLiteral("1200 shots"));
    QCOMPARE(StudioFigures::sceneCount(0), QStringLiteral("0 scenes"));
    QCOMPARE(StudioFigures::sceneCount(1), QStringLiteral("1 scene"));
    // An empty find text gives no message at all, not "0 found". The current match is an index
    // from 0 and is shown counting from 1, so index 0 of three reads "1 of 3".
    QCOMPARE(StudioFigures::matchCount(QString(), 0, std::nullopt), QString());
    QCOMPARE(StudioFigures::matchCount(QStringLiteral("a"), 3, std::nullopt), QStringLiteral("3 found"));
    QCOMPARE(StudioFigures::matchCount(QStringLiteral("a"), 3, 0), QStringLiteral("1 of 3"));
}

void TestStudioState::paperWidth_data()
{
    QTest::addColumn<double>("column");
    QTest::addColumn<double>("paper");
    // The paper is the column less 58, held between 340 and 718. 776 - 58 gives the upper limit
    // exactly and 398 - 58 the lower one. Below that the paper stops shrinking and may be wider
    // than its column, as with 100.
    QTest::newRow("wide") << 1000.0 << 718.0;
    QTest::newRow("exactly wide enough") << 776.0 << 718.0;
    QTest::newRow("in between") << 400.0 << 342.0;
    QTest::newRow("narrow edge") << 398.0 << 340.0;
    QTest::newRow("very narrow") << 100.0 << 340.0;
}

void TestStudioState::paperWidth()
{
    QFETCH(double, column);
    QFETCH(double, paper);
    QCOMPARE(StudioFigures::paperWidth(column), paper);
    // The text gets 120 less than the paper, so it ranges from 220 on the narrowest paper to 598
    // on the widest.
    QCOMPARE(StudioFigures::textColumnWidth(paper), paper - 120);
}

void TestStudioState::sceneRowTexts()
{
    QCOMPARE(StudioFigures::sceneBadge(7), QStringLiteral("07"));
    // Two digits are a minimum: shorter numbers are padded with a zero, longer ones are shown
    // whole.
    QCOMPARE(StudioFigures::sceneBadge(123), QStringLiteral("123"));
    // Only a space starts a new word, so the part after the hyphen stays in lower case. The double
    // space survives, which splitting and joining the words again could easily lose.
    QCOMPARE(StudioFigures::capitalizedWords(QStringLiteral("OLD MILL-HOUSE  kitchen")),
             QStringLiteral("Old Mill-house  Kitchen"));
    QCOMPARE(StudioFigures::capitalizedWords(QStringLiteral("ÉCOLE ÉTÉ")), QStringLiteral("École Été"));
}

void TestStudioState::findStepsWithWrapAround()
{
    StudioFixture fixture;
    fixture.open(StudioTest::script(3));
    StudioState state(*fixture.library, fixture.settings.get());
    state.setQuery(QStringLiteral("ROOM"));
    const QList<TextRange> matches = fixture.library->matches(QStringLiteral("ROOM"));
    // The search ignores case: the query is in capitals, yet it also finds the lower-case word in
    // the action lines.
    QCOMPARE(matches.size(), 6); // in the heading and the action line of each scene
    QCOMPARE(state.currentMatch(), std::nullopt);

    // With six matches, indexes 0 to 5, the first step forward lands on 0 and the next on 1. Three
    // steps back give 0, then 5 by wrapping round, then 4, and the last step forward returns to 5.
    const QList<int> steps{+1, +1, -1, -1, -1, +1};
    const QList<int> landed{0, 1, 0, 5, 4, 5};
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const std::optional<EditorRequest> before = state.request();
        state.jumpMatch(steps.at(i));
        QCOMPARE(state.currentMatch(), std::optional<int>(landed.at(i)));
        QVERIFY(state.request() && state.request() != before); // a fresh request every step
        QCOMPARE(state.request()->command, EditorCommand::find(matches.at(landed.at(i))));
    }
    // A match remembers the query and the script it was found in. These two decide later whether
    // its index still applies.
    QCOMPARE(state.match()->query, QStringLiteral("ROOM"));
    QCOMPARE(state.match()->source, fixture.library->draft().source);

    // A first step backwards lands on the last match.
    StudioState other(*fixture.library, fixture.settings.get());
    // The find position belongs to each state and not to the library, so this one starts without a
    // match even though the first has been stepping through the same script.
    other.setQuery(QStringLiteral("room"));
    other.jumpMatch(-1);
    QCOMPARE(other.currentMatch(), std::optional<int>(5));
}

void TestStudioState::findPositionStopsApplyingAfterAChange()
{
    StudioFixture fixture;
    fixture.open(StudioTest::script(3));
    StudioState state(*fixture.library, fixture.settings.get());
    state.setQuery(QStringLiteral("room"));
    state.jumpMatch(+1);
    state.jumpMatch(+1);
    QCOMPARE(state.currentMatch(), std::optional<int>(1));

    state.setQuery(QStringLiteral("room "));
    // The remembered match is not erased when the query differs; it merely stops applying. That is
    // why typing the old text again brings back index 1.
    QCOMPARE(state.currentMatch(), std::nullopt);
    state.setQuery(QStringLiteral("room"));
    QCOMPARE(state.currentMatch(), std::optional<int>(1)); // the same text applies again

    // The search finds the same places for either spelling, but the remembered query is compared
    // exactly. A comparison that ignored case would keep index 1 here.
    state.setQuery(QStringLiteral("Room")); // case counts for the remembered position
    QCOMPARE(state.currentMatch(), std::nullopt);
    state.setQuery(QStringLiteral("room"));
    // One space at the end leaves the matches where they were, so it is the changed source alone
    // that ends the position.
    fixture.setScript(fixture.library->draft().source + QStringLiteral(" "));
    QCOMPARE(state.currentMatch(), std::nullopt);
    // An outdated position is treated as none at all: the step lands on 0 instead of going on from
    // 1 to 2.
    state.jumpMatch(+1);
    QCOMPARE(state.currentMatch(), std::optional<int>(0)); // starts again from the first
}

void TestStudioState::findWithoutMatchesDoesNothing()
{
    StudioFixture fixture;
    fixture.open(StudioTest::script(2));
    StudioState state(*fixture.library, fixture.settings.get());
    QSignalSpy changed(&state, &StudioState::changed);
    state.jumpMatch(+1); // empty find text
    state.setQuery(QStringLiteral("zebra"));
    // Emptied after the find text is set, because that may announce a change of its own. The count
    // below then speaks for the last jump alone, while the checks on request and match cover both
    // jumps.
    changed.clear();
    state.jumpMatch(-1);
    QCOMPARE(changed.count(), 0);
    QVERIFY(!state.request());
    QVERIFY(!state.match());
}

void TestStudioState::findNextFromAnotherWorkspaceOpensTheFindBar()
{
    StudioFixture fixture;
    fixture.open(StudioTest::script(2));
    StudioState state(*fixture.library, fixture.settings.get());
    state.setQuery(QStringLiteral("happens"));
    state.switchWorkspace(Workspace::production);
    // From another workspace this single call does four things: it shows the script, opens the
    // find bar, puts the focus in its field and goes to the first match.
    state.advanceSearch(+1);
    QCOMPARE(state.workspace(), Workspace::script);
    QVERIFY(state.showSearch());
    QVERIFY(state.searchField());
    QCOMPARE(state.currentMatch(), std::optional<int>(0));

    // With the bar open in the script it steps at once, the field's focus untouched.
    state.setSearchField(false);
    // Had the call set the field's focus again, the check below would fail. Stepping from the
    // editor must not pull the caret into the find bar.
    state.advanceSearch(+1);
    QCOMPARE(state.currentMatch(), std::optional<int>(1));
    QVERIFY(!state.searchField());
}

void TestStudioState::closingTheFindBarKeepsTheText()
{
    StudioFixture fixture;
    fixture.open(StudioTest::script(2));
    StudioState state(*fixture.library, fixture.settings.get());
    state.perform(Action::find, {});
    state.setQuery(QStringLiteral("room"));
    state.jumpMatch(+1);
    state.closeSearch();
    QVERIFY(!state.showSearch());
    QVERIFY(!state.searchField());
    QCOMPARE(state.query(), QStringLiteral("room"));
    QCOMPARE(state.currentMatch(), std::optional<int>(0));
    // Closing the bar replaces the last find request with one that gives the focus back to the
    // editor. The find text and position stay, so Find Next can go on from there.
    QCOMPARE(state.request()->command, EditorCommand::focusing());
}

void TestStudioState::taggingNeedsOneLineInsideAScene()
{
    StudioFixture fixture;
    // The note above the first heading provides text that belongs to no scene, which the first
    // range below selects.
    const QString source = QStringLiteral("A note.\n\n") + StudioTest::script(2);
    fixture.open(source);
    StudioState state(*fixture.library, fixture.settings.get());
    const QString message = QStringLiteral("Select text on one line inside a scene to tag it.");
    const qsizetype heading = source.indexOf(QStringLiteral("INT. ROOM 1"));
    for (const TextRange &range : {TextRange{0, 4}, TextRange{heading, 20}, TextRange{heading + 17, 2}}) {
        // Cleared for every range, since a message left over from the previous one would make the
        // check pass by itself.
        fixture.library->setError(std::nullopt);
        state.beginTag(range);
        QCOMPARE(fixture.library->error(), std::optional<QString>(message));
        QVERIFY(!state.tagEditor());
    }
}

void TestStudioState::taggingOpensTheSheetWithItsMatches()
{
    StudioFixture fixture;
    const QString source = QStringLiteral("INT. HALL - DAY\n\nA lamp. Another lamp. The LAMP falls.");
    fixture.open(source);
    StudioState state(*fixture.library, fixture.settings.get());
    const TextRange selection{source.indexOf(QStringLiteral("lamp")) - 1, 5}; // " lamp", trimmed
    state.beginTag(selection);
    QVERIFY(state.tagEditor());
    // The sheet keeps the range as it was selected, with the leading space, although the matches
    // are looked up with the trimmed text. The count of three includes the word in capitals.
    QCOMPARE(state.tagEditor()->range, selection);
    QCOMPARE(state.tagEditor()->matches.size(), 3);
    const QUuid first = state.tagEditor()->id;
    // The same range is used again on purpose: only the id tells the second sheet from the first.
    state.beginTag(selection);
    QVERIFY(state.tagEditor()->id != first); // a new sheet each time
}

void TestStudioState::relinkingMovesTheTag()
{
    StudioFixture fixture;
    const QString source = QStringLiteral("INT. HALL - DAY\n\nA lamp by the door.\n\nINT. YARD - DAY\n\nA chair.");
    fixture.open(source);
    Library &library = *fixture.library;
    library.update([&](Draft &draft) {
        tag(draft, {source.indexOf(QStringLiteral("lamp")), 4}, QStringLiteral("Lamp"), BreakdownDepartment::props);
    });
    StudioState state(library, fixture.settings.get());
    // Begins outside the script to show that relinkTag goes there by itself and asks the editor to
    // jump to the tag's present scene.
    state.switchWorkspace(Workspace::production);
    // Copied before the relink, so the old id and scene are still at hand for comparison once the
    // draft has changed.
    const BreakdownTagRow row = breakdownTagRows(library.draft()).first();
    state.relinkTag(row);
    QCOMPARE(state.workspace(), Workspace::script);
    QCOMPARE(state.selectedScene(), 1);
    QCOMPARE(state.request()->command, EditorCommand::jump(row.scene->range));
    QVERIFY(state.relinking());

    // A selection that cannot be tagged keeps the relink pending.
    state.beginTag({0, source.indexOf(QStringLiteral("door"))});
    // The range runs from the heading down into the action line, so it covers more than one line
    // and is refused. The user can then simply select again without starting the relink over.
    QVERIFY(library.error());
    QVERIFY(state.relinking());

    const qsizetype chair = source.indexOf(QStringLiteral("chair"));
    // While a relink is pending, a valid selection moves the waiting tag instead of opening the
    // sheet for a new one, and that ends the relink.
    state.beginTag({chair, 5});
    QVERIFY(!state.relinking());
    QVERIFY(!state.tagEditor());
    const QList<BreakdownTagRow> rows = breakdownTagRows(library.draft());
    QCOMPARE(rows.size(), 1);
    // One row with the same id means that the tag was moved and not deleted and made anew, so
    // anything that refers to it by id still finds it.
    QCOMPARE(rows.first().tag.id, row.tag.id);
    QCOMPARE(rows.first().scene->number, 2);
    QCOMPARE(rows.first().tag.excerpt, QStringLiteral("chair"));
}

void TestStudioState::commandsReachTheState()
{
    StudioFixture fixture;
    fixture.open(StudioTest::script(2));
    StudioState state(*fixture.library, fixture.settings.get());
    state.perform(Action::workspace, QVariant::fromValue(Workspace::storyboard));
    QCOMPARE(state.workspace(), Workspace::storyboard);
    // The variant holds a string here and not a Workspace. The command is ignored, and the
    // storyboard stays instead of some default workspace coming up.
    state.perform(Action::workspace, QVariant::fromValue(rawValue(Workspace::board))); // a title is no workspace
    QCOMPARE(state.workspace(), Workspace::storyboard);
    // Focus mode belongs to the script, so the command also leaves the storyboard for it.
    state.perform(Action::focus, {});
    QCOMPARE(state.workspace(), Workspace::script);
    QVERIFY(state.focused());
    state.perform(Action::element, QVariant::fromValue(Element::transition));
    QCOMPARE(state.request()->command, EditorCommand::applying(Element::transition));
    state.perform(Action::find, {});
    QVERIFY(state.showSearch());
    QVERIFY(state.searchField());
}

void TestStudioState::projectChangeResetsTheWindow()
{
    StudioFixture fixture;
    fixture.open(StudioTest::script(3));
    StudioState state(*fixture.library, fixture.settings.get());
    // Each value set from here on differs from what a new window has, so a field that the reset
    // missed would show up below.
    state.setShowInspector(false);
    state.editorSelected({40, 2}, Element::action);
    state.perform(Action::find, {});
    state.setQuery(QStringLiteral("room"));
    state.jumpMatch(+1);
    state.setBookmarkedScenesOnly(true);
    state.setProductionTab(ProductionReport::memos);
    state.setStoryboardScope(StoryboardScope::unassigned());
    // Leaving the script here creates the departure record that the reset has to drop.
    state.switchWorkspace(Workspace::board);
    // Must come after the switch, because changing the workspace ends focus mode and the last
    // check needs it on.
    state.setFocused(true);

    state.projectChanged();
    QCOMPARE(state.productionTab(), ProductionReport::scenes);
    QCOMPARE(state.storyboardScope(), StoryboardScope::all());
    QCOMPARE(state.workspace(), Workspace::script);
    QCOMPARE(state.selectedScene(), 1);
    QCOMPARE(state.scriptSelection(), TextRange{});
    QVERIFY(!state.activeElement());
    QVERIFY(!state.showSearch());
    QVERIFY(state.query().isEmpty());
    QVERIFY(!state.match());
    QVERIFY(!state.scriptDeparture());
    QVERIFY(!state.bookmarkedScenesOnly());
    QVERIFY(!state.request());
    // Left as they are.
    QVERIFY(!state.showInspector());
    // Focus mode outlasts projectChanged itself. It is openProject that ends it, as the bookshelf
    // test shows.
    QVERIFY(state.focused());
}


// The cast list's Find once stepped on from the remembered match, so a second click went to the
// character's second appearance.
void TestStudioState::findingACharacterAlwaysStartsAtTheFirstAppearance()
{
    StudioFixture fixture;
    fixture.open(u"INT. DOCK - DAY\n\nTOMAS\nGo.\n\nEXT. PIER - NIGHT\n\nTOMAS\nNow.\n\nTOMAS\nQuick.\n"_s);
    StudioState state(*fixture.library, fixture.settings.get());
    const QList<TextRange> matches = fixture.library->matches(u"TOMAS"_s);
    QCOMPARE(matches.size(), 3);
    // The first round starts from another workspace and the later ones from the script, so both
    // ways into findCharacter are covered.
    state.switchWorkspace(Workspace::production);
    for (int click = 0; click < 3; ++click) {
        state.findCharacter(u"TOMAS"_s);
        QCOMPARE(state.workspace(), Workspace::script);
        QVERIFY(state.showSearch());
        QVERIFY(state.searchField());
        QCOMPARE(state.query(), u"TOMAS"_s);
        QVERIFY(!state.match()); // forgotten at once; the jump follows on the next turn
        // Runs the delayed jump. Without a turn of the event loop there would still be no current
        // match at the next line.
        QCoreApplication::processEvents();
        QCOMPARE(state.currentMatch(), std::optional<int>(0));
        QCOMPARE(state.request()->command, EditorCommand::find(matches.front()));
        // Leaves the position on the second match, so the next round has to go back to index 0 and
        // cannot pass by staying put or by stepping on to 2.
        state.jumpMatch(+1); // the user steps on with Find Next before the next click
        QCOMPARE(state.currentMatch(), std::optional<int>(1));
    }
}

void TestStudioState::openingFromTheBookshelfEndsFocusMode()
{
    StudioFixture fixture;
    // The draft is kept for its id. The second project opened becomes the current one, so opening
    // the first again below is a real change of project.
    const Draft first = fixture.open(StudioTest::script(2), u"First"_s);
    fixture.open(StudioTest::script(3), u"Second"_s);
    StudioState state(*fixture.library, fixture.settings.get());
    state.perform(Action::focus, {});
    QVERIFY(state.focused());
    state.requestEditor(EditorCommand::jump(TextRange{4, 0}));

    state.openProject(first.id);
    QVERIFY(!state.focused());
    QVERIFY(!state.request());
    QCOMPARE(fixture.library->selected(), first.id);

    // Opening the project that is already current still ends focus mode.
    state.perform(Action::focus, {});
    // The selected project does not change this time, so ending focus mode must not depend on
    // noticing a different id.
    state.openProject(first.id);
    QVERIFY(!state.focused());
    QCOMPARE(fixture.library->selected(), first.id);
}

// Creates a QCoreApplication without a graphical one, so the tests need no display but still have
// the event loop used above. The include below is required because the Q_OBJECT class is defined
// in this source and not in a header.
QTEST_GUILESS_MAIN(TestStudioState)
#include "tst_studiostate.moc"

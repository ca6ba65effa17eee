/*
 * Checks the rules behind the scene board without creating a widget: which scenes a filter shows,
 * what a card says, and how moving a scene rewrites the draft. Scenes are parsed from the script
 * text, while statuses, story beats and ids live in the draft's planning, and the two are joined
 * by position through `sceneIDs`. A list of scenes therefore describes the script only as it was
 * when parsed, and has to be read again after a move.
 */
#include "model/analysis.h"
#include "planning/projectplanning.h"
#include "studio/sceneboardlogic.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Four scenes, each there for a case: KITCHEN has action and a cue, GARDEN only action, HALL a cue
// with an accent, and ROOF nothing under its heading. The expected numbers below depend on this
// order.
const QString script = u"INT. KITCHEN - NIGHT\n\nMARIA opens the fridge.\n\nMARIA\nHungry.\n\n"
                       "EXT. GARDEN - DAY\n\nRain falls.\n\n"
                       "INT. HALL - DAY\n\nJOSÉ\nHello.\n\n"
                       "EXT. ROOF - NIGHT\n"_s;

// Planning is prepared after the source is set, so that the ids are made for these scenes.
Draft planned(const QString &source = script)
{
    Draft draft;
    draft.title = u"Night Shift"_s;
    draft.source = source;
    preparePlanning(draft);
    return draft;
}

QList<ScriptScene> scenesOf(const Draft &draft)
{
    return ScriptAnalysis(draft.source).scenes;
}

// Reduces scenes to their numbers, which count from 1, so a failed comparison prints something
// short.
QList<int> numbers(const QList<ScriptScene> &scenes)
{
    QList<int> result;
    for (const ScriptScene &scene : scenes)
        result.append(scene.number);
    return result;
}

} // namespace

class TestSceneBoard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filterByQuery_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("empty keeps all") << QString() << QList<int>{1, 2, 3, 4};
        QTest::newRow("heading any case") << u"kitchen"_s << QList<int>{1};
        QTest::newRow("prefix in title") << u"INT."_s << QList<int>{1, 3};
        QTest::newRow("summary") << u"rain"_s << QList<int>{2};
        QTest::newRow("cast without accent") << u"jose"_s << QList<int>{3};
        // A number finds the scene that has it, although "4" occurs nowhere in the script.
        QTest::newRow("scene number") << u"4"_s << QList<int>{4};
        // The query is not turned into an integer: "04" is compared as text and matches nothing,
        // even though the card badge pads its number.
        QTest::newRow("zero padded number is text") << u"04"_s << QList<int>{};
        // The space is searched for as it is, not trimmed. All four scenes remain because each
        // heading contains one.
        QTest::newRow("one space is not empty") << u" "_s << QList<int>{1, 2, 3, 4};
        QTest::newRow("no match") << u"zebra"_s << QList<int>{};
    }
    void filterByQuery()
    {
        QFETCH(QString, query);
        QFETCH(QList<int>, shown);
        const Draft draft = planned();
        // The three filter values are the query, the wanted status and the flag for unmarked
        // scenes only.
        QCOMPARE(numbers(SceneBoard::shownScenes(draft, scenesOf(draft), {query, {}, false})), shown);
    }

    void storyBeatIsSearchedAndShown()
    {
        Draft draft = planned();
        const QList<ScriptScene> scenes = scenesOf(draft);
        // The beat is stored in the planning and leaves the script alone, so the scenes parsed
        // above stay valid.
        draft.planning->breakdowns[draft.planning->sceneIDs.at(3)].storyBeat = u"The reveal"_s;
        QCOMPARE(numbers(SceneBoard::shownScenes(draft, scenes, {u"reveal"_s, {}, false})), QList<int>{4});
        QCOMPARE(SceneBoard::cardText(scenes.at(3), SceneBoard::facts(draft, scenes.at(3))), u"The reveal"_s);
        // Without a beat the card falls back to the scene's action, and `texts()` covers the last
        // step, where there is no action either.
        QCOMPARE(SceneBoard::cardText(scenes.at(1), SceneBoard::facts(draft, scenes.at(1))), u"Rain falls."_s);
    }

    void statusFilters()
    {
        Draft draft = planned();
        const QList<ScriptScene> scenes = scenesOf(draft);
        SceneBoard::markRewrite(draft, draft.planning->sceneIDs.at(1), RewriteStatus::revised);
        SceneBoard::markRewrite(draft, draft.planning->sceneIDs.at(2), RewriteStatus::toRewrite);
        QCOMPARE(numbers(SceneBoard::shownScenes(draft, scenes, {{}, RewriteStatus::revised, false})), QList<int>{2});
        // Scenes 2 and 3 carry a status, which leaves 1 and 4. The extra parentheses keep the
        // comma in the braces from splitting the macro's arguments.
        QCOMPARE(numbers(SceneBoard::shownScenes(draft, scenes, {{}, {}, true})), (QList<int>{1, 4}));
        QCOMPARE(SceneBoard::filterTitle({{}, {}, true}), u"Unmarked"_s);
        QCOMPARE(SceneBoard::filterTitle({{}, RewriteStatus::inProgress, false}), u"In Progress"_s);
        QCOMPARE(SceneBoard::filterTitle({}), u"All Statuses"_s);

        // Choosing "Unmarked" on a card clears the status; the last one cleared leaves an empty map.
        SceneBoard::markRewrite(draft, draft.planning->sceneIDs.at(1), std::nullopt);
        SceneBoard::markRewrite(draft, draft.planning->sceneIDs.at(2), std::nullopt);
        // The map has to remain present but empty; removing the last status must not turn it back
        // into a missing value.
        QVERIFY(draft.planning->rewriteStatuses.has_value());
        QVERIFY(draft.planning->rewriteStatuses->isEmpty());
    }

    void withoutPlanning()
    {
        Draft draft;
        draft.source = script;
        const QList<ScriptScene> scenes = scenesOf(draft);
        const SceneBoard::CardFacts facts = SceneBoard::facts(draft, scenes.at(0));
        QVERIFY(!facts.sceneID);
        // With no planning there are no statuses, so all the scenes count as unmarked and none as
        // revised.
        QCOMPARE(SceneBoard::shownScenes(draft, scenes, {{}, {}, true}).size(), 4);
        QCOMPARE(SceneBoard::shownScenes(draft, scenes, {{}, RewriteStatus::revised, false}).size(), 0);
        SceneBoard::markRewrite(draft, QUuid::createUuid(), RewriteStatus::revised);
        // Marking a scene must not create planning as a side effect.
        QVERIFY(!draft.planning);
    }

    void texts()
    {
        QCOMPARE(SceneBoard::headerLine(0, u"T"_s), u"0 scenes in T"_s);
        QCOMPARE(SceneBoard::headerLine(1, u"T"_s), u"1 scene in T"_s);
        QCOMPARE(SceneBoard::emptyText(0), u"Your scene headings will appear here."_s);
        QCOMPARE(SceneBoard::emptyText(3), u"No scenes match these filters."_s);
        // Badges pad to two digits, so 7 becomes 07, and longer numbers such as 112 are left
        // whole.
        QCOMPARE(SceneBoard::cardBadge(7), u"SCENE 07"_s);
        QCOMPARE(SceneBoard::cardBadge(112), u"SCENE 112"_s);
        QCOMPARE(SceneBoard::shotLabel(1), u"1 shot"_s);
        QCOMPARE(SceneBoard::shotLabel(0), u"0 shots"_s);
        QVERIFY(!SceneBoard::canMoveEarlier(1));
        QVERIFY(SceneBoard::canMoveEarlier(2));
        // Takes the scene number and the number of scenes: 4 of 4 is the last and cannot go later,
        // while 3 of 4 can.
        QVERIFY(!SceneBoard::canMoveLater(4, 4));
        QVERIFY(SceneBoard::canMoveLater(3, 4));
        Draft draft = planned();
        const ScriptScene roof = scenesOf(draft).at(3);
        QCOMPARE(SceneBoard::cardText(roof, SceneBoard::facts(draft, roof)), u"No action yet"_s);
    }

    void moveKeepsIdsWithTheirScenes()
    {
        Draft draft = planned();
        const QList<ScriptScene> scenes = scenesOf(draft);
        const QUuid garden = draft.planning->sceneIDs.at(1);
        const QUuid hall = draft.planning->sceneIDs.at(2);
        draft.planning->breakdowns[garden].storyBeat = u"Storm"_s;
        SceneBoard::markRewrite(draft, garden, RewriteStatus::inProgress);

        // `plannedMove` only works out the move and yields nothing when it is refused; the draft
        // changes in `applyMove`. From and to are scene numbers, so the scene at index 1 goes from
        // 2 to 3.
        const auto move = SceneBoard::plannedMove(draft, scenes.at(1), +1, scenes);
        QVERIFY(move);
        QCOMPARE(move->from, 2);
        QCOMPARE(move->to, 3);
        SceneBoard::applyMove(draft, *move);

        const QList<ScriptScene> after = scenesOf(draft);
        QVERIFY(after.at(2).title.startsWith(u"EXT. GARDEN"_s));
        QCOMPARE(draft.planning->sceneIDs.at(2), garden);
        // GARDEN and HALL swap places and their ids swap with them. If the ids stayed behind, the
        // beat and status stored under GARDEN's id would turn up on HALL.
        QCOMPARE(draft.planning->sceneIDs.at(1), hall);
        const SceneBoard::CardFacts facts = SceneBoard::facts(draft, after.at(2));
        QCOMPARE(facts.storyBeat, u"Storm"_s);
        QCOMPARE(facts.status, RewriteStatus::inProgress);
    }

    void refusedMoves()
    {
        const Draft draft = planned();
        const QList<ScriptScene> scenes = scenesOf(draft);
        QVERIFY(!SceneBoard::plannedMove(draft, scenes.at(0), -1, scenes));
        QVERIFY(!SceneBoard::plannedMove(draft, scenes.at(3), +1, scenes));
        // Scene 4 exists, so 2 + 2 is within range; the step of two is refused all the same.
        QVERIFY(!SceneBoard::plannedMove(draft, scenes.at(1), +2, scenes));
    }

    // A stored plan may hold fewer ids than scenes: the move must still go through.
    void moveWithShortIdList()
    {
        Draft draft = planned();
        const QList<ScriptScene> scenes = scenesOf(draft);
        // Keeps the ids of KITCHEN and GARDEN only, so the scene being moved, HALL, has none.
        draft.planning->sceneIDs.resize(2);
        const auto move = SceneBoard::plannedMove(draft, scenes.at(2), +1, scenes);
        QVERIFY(move);
        SceneBoard::applyMove(draft, *move);
        const QList<ScriptScene> after = scenesOf(draft);
        QVERIFY(after.at(3).title.startsWith(u"INT. HALL"_s));
        // The move also fills the list up: two ids before, four after, one for each scene.
        QCOMPARE(draft.planning->sceneIDs.size(), after.size());
    }
};

// No QApplication is created here, so the code under test has to stay free of widgets.
QTEST_GUILESS_MAIN(TestSceneBoard)
#include "tst_sceneboard.moc"

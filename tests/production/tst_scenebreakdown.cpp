// The scene breakdown form's rules: the scene shown, its parts line, its cast and the stored fields.
#include "helpers_project.h"

#include "library/scenebreakdown.h"
#include "model/analysis.h"
#include "planning/breakdowntagging.h"

#include <QTest>

using namespace Qt::StringLiterals;
using SceneBreakdown::Field;

// Qt Test runs each private slot as a test of its own, apart from the _data slot, which supplies
// the rows for the slot it is named after. Each test builds its own draft or analysis, so they can
// run in any order.
class TestSceneBreakdown : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void chosenSceneFallsBackToTheFirst();
    void partsLine_data();
    void partsLine();
    void typingCreatesTheEntryAndKeepsTheTextAsTyped();
    void writingWithoutAPlanChangesNothing();
    void peopleMergeTheTypedCast();
    void storyBeatOffersTheSummary();
};

void TestSceneBreakdown::chosenSceneFallsBackToTheFirst()
{
    const ScriptAnalysis analysis(ProductionFixtures::rooms({u"A."_s, u"B."_s, u"C."_s, u"D."_s, u"E."_s}));
    QCOMPARE(SceneBreakdown::chosenScene(analysis.scenes, 3)->number, 3);
    // Scenes count from 1, so 9 lies past the five scenes and 0 before them; both give scene 1.
    QCOMPARE(SceneBreakdown::chosenScene(analysis.scenes, 9)->number, 1);
    QCOMPARE(SceneBreakdown::chosenScene(analysis.scenes, 0)->number, 1);
    // With no scenes there is nothing to fall back to, so a caller has to test the result before
    // dereferencing it.
    QVERIFY(!SceneBreakdown::chosenScene({}, 1));
}

void TestSceneBreakdown::partsLine_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("shots");
    QTest::addColumn<QString>("line");
    QTest::newRow("one word, no shots") << u"INT. ROOM - DAY\n\nWait.\n"_s << 0
                                        << u"INT.  \u00B7  DAY  \u00B7  1/8  \u00B7  1 word  \u00B7  0 shots"_s;
    QTest::newRow("one shot") << u"INT. ROOM - DAY\n\nWait here.\n"_s << 1
                              << u"INT.  \u00B7  DAY  \u00B7  1/8  \u00B7  2 words  \u00B7  1 shot"_s;
    // The time goes together with its separator, so no empty gap is left between the dots.
    QTest::newRow("no time drops it") << u"EXT. FIELD\n\nWait here.\n"_s << 2
                                      << u"EXT.  \u00B7  1/8  \u00B7  2 words  \u00B7  2 shots"_s;
}

void TestSceneBreakdown::partsLine()
{
    QFETCH(QString, script);
    QFETCH(int, shots);
    QFETCH(QString, line);
    const ScriptAnalysis analysis(script);
    QCOMPARE(SceneBreakdown::partsLine(analysis.scenes.constFirst(), shots), line);
}

void TestSceneBreakdown::typingCreatesTheEntryAndKeepsTheTextAsTyped()
{
    Draft draft = ProductionFixtures::planned(ProductionFixtures::rooms({u"One."_s}));
    const QUuid id = draft.planning->sceneIDs.constFirst();
    SceneBreakdown::setText(draft, id, Field::props, u"k"_s);
    // Comparing the whole Breakdown also proves that the other five fields stayed empty.
    QCOMPARE(draft.planning->breakdowns.value(id), (Breakdown{QString(), QString(), u"k"_s, {}, {}, {}}));
    SceneBreakdown::setText(draft, id, Field::props, QString());
    QVERIFY(draft.planning->breakdowns.contains(id));  // the entry stays, empty
    SceneBreakdown::setText(draft, id, Field::sound, u"  rain  "_s);
    // The spaces at both ends survive: nothing is trimmed on writing or on reading.
    QCOMPARE(SceneBreakdown::text(draft, id, Field::sound), u"  rain  "_s);
    QCOMPARE(SceneBreakdown::text(draft, QUuid::createUuid(), Field::sound), QString());
}

void TestSceneBreakdown::writingWithoutAPlanChangesNothing()
{
    Draft draft;
    // Only the source is set, so there is no plan to write to, and setText must not make one.
    draft.source = ProductionFixtures::rooms({u"One."_s});
    SceneBreakdown::setText(draft, QUuid::createUuid(), Field::notes, u"x"_s);
    QVERIFY(!draft.planning);
    const ScriptAnalysis analysis(draft.source);
    QVERIFY(!SceneBreakdown::sceneID(draft, analysis.scenes.constFirst()));
}

void TestSceneBreakdown::peopleMergeTheTypedCast()
{
    Draft draft = ProductionFixtures::planned(u"INT. ROOM - DAY\n\nThe door opens.\n"_s);
    // The scene is copied out because the analysis is a temporary that ends with this statement.
    const ScriptScene scene = ScriptAnalysis(draft.source).scenes.constFirst();
    // The script has no speaker cue, so the cast is empty until names are typed.
    QVERIFY(SceneBreakdown::people(draft, scene).isEmpty());
    SceneBreakdown::setText(draft, draft.planning->sceneIDs.constFirst(), Field::cast, u"nurse, guard"_s);
    // The typed text is split at the comma, and the names come back in capitals and alphabetical
    // order.
    QCOMPARE(SceneBreakdown::people(draft, scene), (QStringList{u"GUARD"_s, u"NURSE"_s}));
}

void TestSceneBreakdown::storyBeatOffersTheSummary()
{
    const ScriptAnalysis analysis(u"INT. ROOM - DAY\n\nThe door opens.\n\nINT. HALL - DAY\n"_s);
    QCOMPARE(SceneBreakdown::placeholder(Field::storyBeat, analysis.scenes.at(0)), u"The door opens."_s);
    // The second scene is a bare heading, so it has no summary to offer and the general question
    // stands in.
    QCOMPARE(SceneBreakdown::placeholder(Field::storyBeat, analysis.scenes.at(1)), u"What changes in this scene?"_s);
}

QTEST_GUILESS_MAIN(TestSceneBreakdown)
#include "tst_scenebreakdown.moc"

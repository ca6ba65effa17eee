#include "planning/planning.h"

#include <QtTest>

namespace {

// Ids named by a letter, so that table rows read like the situations they draw.
QUuid idFor(const QString &name)
{
    return QUuid::createUuidV5(QUuid(), name);
}

// "Title|Summary" -> a scene with that heading and first action line.
ScriptScene scene(const QString &description, int number = 0)
{
    const qsizetype bar = description.indexOf(QLatin1Char('|'));
    ScriptScene made;
    made.number = number;
    made.title = description.left(bar);
    made.summary = bar < 0 ? QString() : description.mid(bar + 1);
    return made;
}

QList<ScriptScene> scenesFrom(const QStringList &descriptions)
{
    QList<ScriptScene> scenes;
    for (const QString &description : descriptions)
        scenes.append(scene(description, int(scenes.size() + 1)));
    return scenes;
}

// "A:Title|Summary" -> the id A with that anchor.
std::pair<QUuid, SceneAnchor> anchorFrom(const QString &description)
{
    const qsizetype colon = description.indexOf(QLatin1Char(':'));
    return {idFor(description.left(colon)), SceneAnchor(scene(description.mid(colon + 1)))};
}

// The plan whose current scenes are `linked` and whose anchors also remember `orphans`.
Planning planFrom(const QStringList &linked, const QStringList &orphans)
{
    Planning planning;
    for (const QString &description : linked) {
        const auto [id, anchor] = anchorFrom(description);
        planning.sceneIDs.append(id);
        planning.anchors.insert(id, anchor);
    }
    for (const QString &description : orphans) {
        const auto [id, anchor] = anchorFrom(description);
        planning.anchors.insert(id, anchor);
    }
    return planning;
}

ShootDay dayScheduling(const QStringList &names)
{
    ShootDay day;
    day.name = QStringLiteral("Day 1");
    for (const QString &name : names)
        day.sceneIDs.append(idFor(name));
    return day;
}

} // namespace

class TestRelink : public QObject {
    Q_OBJECT

private slots:
    void relinkPairsScenes_data();
    void relinkPairsScenes();
    void typingChangesNothing();
    void preferredIDsAreTakenAsGiven();
    void changedHeadingsAreNotedOnShootDays();
    void headingNotesNeedADayThatSchedulesTheScene();
};

void TestRelink::relinkPairsScenes_data()
{
    QTest::addColumn<QStringList>("linked");     // stored ids with their anchors, in script order
    QTest::addColumn<QStringList>("orphans");    // anchors of ids whose scenes left the script
    QTest::addColumn<QStringList>("preferred");  // preferred ids ("-" alone: none given)
    QTest::addColumn<QStringList>("scenes");     // the new script's scenes
    QTest::addColumn<QStringList>("expected");   // the ids relinked, "*" for a new one

    const QStringList none{QStringLiteral("-")};
    const QStringList abc{"A:T1|S1", "B:T2|S2", "C:T3|S3"};

    QTest::newRow("worked example") << abc << QStringList{"D:T4|S4"} << none
                                    << QStringList{"T1|S1", "T4|S4", "T2|S5", "T6|S3"}
                                    << QStringList{"A", "D", "B", "*"};
    QTest::newRow("reorder") << abc << QStringList() << none << QStringList{"T3|S3", "T1|S1", "T2|S2"}
                             << QStringList{"C", "A", "B"};
    QTest::newRow("rename a heading, same count: by position")
        << abc << QStringList() << none << QStringList{"T1|S1", "RENAMED|S2", "T3|S3"}
        << QStringList{"A", "B", "C"};
    QTest::newRow("rename heading and first action, same count: by position")
        << abc << QStringList() << none << QStringList{"T1|S1", "X|Y", "T3|S3"} << QStringList{"A", "B", "C"};
    QTest::newRow("first action line edited: by title")
        << QStringList{"A:T1|S1", "B:T2|S2", "C:T3|S3", "D:T4|S4", "E:T5|S5"} << QStringList() << none
        << QStringList{"T1|S1", "T2|S2", "T3|EDITED", "T4|S4", "T5|S5"}
        << QStringList{"A", "B", "C", "D", "E"};
    QTest::newRow("edited first action takes an earlier id of the same title")
        << QStringList{"A:T1|S1", "B:T2|S2", "C:T1|S3"} << QStringList() << none
        << QStringList{"T1|EDITED", "T2|S2", "T1|S1"} << QStringList{"C", "B", "A"};
    QTest::newRow("insert a scene") << abc << QStringList() << none
                                    << QStringList{"T1|S1", "NEW|N", "T2|S2", "T3|S3"}
                                    << QStringList{"A", "*", "B", "C"};
    QTest::newRow("delete a scene") << abc << QStringList() << none << QStringList{"T1|S1", "T3|S3"}
                                    << QStringList{"A", "C"};
    QTest::newRow("split a scene") << abc << QStringList() << none
                                   << QStringList{"T1|S1", "T2|S2", "T2B|LATER", "T3|S3"}
                                   << QStringList{"A", "B", "*", "C"};
    QTest::newRow("merge two scenes") << abc << QStringList() << none << QStringList{"T1|S1", "T2|S2"}
                                      << QStringList{"A", "B"};
    QTest::newRow("undo a deletion: back to the earlier text")
        << QStringList{"A:T1|S1", "C:T3|S3"} << QStringList{"B:T2|S2"} << none
        << QStringList{"T1|S1", "T2|S2", "T3|S3"} << QStringList{"A", "B", "C"};
    QTest::newRow("undo a split: back to the earlier text")
        << QStringList{"A:T1|S1", "B:T2|S2", "X:T2B|LATER", "C:T3|S3"} << QStringList() << none
        << QStringList{"T1|S1", "T2|S2", "T3|S3"} << QStringList{"A", "B", "C"};
    QTest::newRow("orphan by summary alone")
        << QStringList{"A:T1|S1"} << QStringList{"D:OLD|S4"} << none << QStringList{"T1|S1", "NEW|S4"}
        << QStringList{"A", "D"};
    QTest::newRow("two scenes with one summary take no orphan by summary")
        << QStringList{"A:T1|S1"} << QStringList{"D:OLD|S4"} << none
        << QStringList{"T1|S1", "N1|S4", "N2|S4"} << QStringList{"A", "*", "*"};
    QTest::newRow("an empty summary takes no orphan by summary")
        << QStringList{"A:T1|S1"} << QStringList{"D:OLD|"} << none << QStringList{"T1|S1", "NEW|"}
        << QStringList{"A", "*"};
    QTest::newRow("two matching orphans are ambiguous")
        << QStringList{"A:T1|S1"} << QStringList{"D:T4|S4", "E:T4|S4"} << none << QStringList{"T1|S1", "T4|S4"}
        << QStringList{"A", "*"};
    QTest::newRow("same heading and summary twice: list order")
        << QStringList{"A:T1|S1", "B:T1|S1"} << QStringList() << none << QStringList{"T1|S1", "T1|S1", "T2|S2"}
        << QStringList{"A", "B", "*"};
    QTest::newRow("position skips an id already placed")
        << QStringList{"A:T1|S1", "B:T2|S2"} << QStringList() << none << QStringList{"T2|S2", "X|Y"}
        << QStringList{"B", "*"};
    QTest::newRow("fewer preferred ids: matched, stored ids ignored")
        << abc << QStringList() << QStringList{"C", "A"} << QStringList{"T1|S1", "T2X|S2X", "T3|S3"}
        << QStringList{"A", "*", "C"};
    QTest::newRow("fewer preferred ids: stored ids become orphans")
        << abc << QStringList() << QStringList{"C", "A"} << QStringList{"T1|S1", "T2|S2", "T3|S3"}
        << QStringList{"A", "B", "C"};
    QTest::newRow("no scenes left") << abc << QStringList() << none << QStringList() << QStringList();
    QTest::newRow("first scenes of a new plan") << QStringList() << QStringList() << none
                                                << QStringList{"T1|S1", "T2|S2"} << QStringList{"*", "*"};
}

void TestRelink::relinkPairsScenes()
{
    QFETCH(QStringList, linked);
    QFETCH(QStringList, orphans);
    QFETCH(QStringList, preferred);
    QFETCH(QStringList, scenes);
    QFETCH(QStringList, expected);

    Planning planning = planFrom(linked, orphans);
    const auto anchorsBefore = planning.anchors;
    std::optional<QList<QUuid>> preferredIDs;
    if (preferred != QStringList{QStringLiteral("-")}) {
        preferredIDs.emplace();
        for (const QString &name : preferred)
            preferredIDs->append(idFor(name));
    }
    const QList<ScriptScene> parsed = scenesFrom(scenes);
    planning.relink(parsed, preferredIDs);

    QCOMPARE(planning.sceneIDs.size(), expected.size());
    QSet<QUuid> seen;
    for (qsizetype k = 0; k < expected.size(); ++k) {
        const QUuid id = planning.sceneIDs.at(k);
        QVERIFY2(!seen.contains(id), "an id placed twice");
        seen.insert(id);
        if (expected.at(k) == QLatin1String("*"))
            QVERIFY2(!anchorsBefore.contains(id), qPrintable(QStringLiteral("scene %1 kept an id").arg(k + 1)));
        else
            QVERIFY2(id == idFor(expected.at(k)), qPrintable(QStringLiteral("scene %1").arg(k + 1)));
        // Every linked id now remembers its scene.
        QCOMPARE(planning.anchors.value(id).title, parsed.at(k).title);
        QCOMPARE(planning.anchors.value(id).summary, parsed.at(k).summary);
    }
    // Nothing is forgotten: anchors of ids that lost their scene stay.
    for (auto it = anchorsBefore.cbegin(); it != anchorsBefore.cend(); ++it) {
        QVERIFY(planning.anchors.contains(it.key()));
        if (!seen.contains(it.key()))
            QCOMPARE(planning.anchors.value(it.key()).title, it->title);
    }
}

void TestRelink::typingChangesNothing()
{
    Planning planning = planFrom({"A:T1|S1", "B:T2|S2"}, {"D:T4|S4"});
    ShootDay day = dayScheduling({"A", "B"});
    planning.shootDays = QList<ShootDay>{day};
    // Same count, headings and first action lines: ids, anchors and shoot days stay untouched.
    planning.relink(scenesFrom({"T1|S1", "T2|S2"}), std::nullopt);
    QCOMPARE(planning.sceneIDs, QList<QUuid>({idFor("A"), idFor("B")}));
    QCOMPARE(planning.anchors.size(), 3);
    QCOMPARE(planning.shootDays->first().scheduledHeadings, std::nullopt);

    Planning empty;
    empty.relink({}, std::nullopt);
    QVERIFY(empty.sceneIDs.isEmpty());
    QVERIFY(empty.anchors.isEmpty());
}

void TestRelink::preferredIDsAreTakenAsGiven()
{
    Planning planning = planFrom({"A:T1|S1", "B:T2|S2"}, {});
    // A scene move swaps the two ids, whatever the anchors say.
    planning.relink(scenesFrom({"T1|S1", "T2|S2"}), QList<QUuid>{idFor("B"), idFor("A")});
    QCOMPARE(planning.sceneIDs, QList<QUuid>({idFor("B"), idFor("A")}));
    QCOMPARE(planning.anchors.value(idFor("B")).title, QStringLiteral("T1"));
    QCOMPARE(planning.anchors.value(idFor("A")).title, QStringLiteral("T2"));
}

void TestRelink::changedHeadingsAreNotedOnShootDays()
{
    Planning planning = planFrom({"A:INT. KITCHEN - DAY|S1", "B:EXT. ROAD - NIGHT|S2", "C:T3|S3"}, {});
    ShootDay first = dayScheduling({"B", "A"});
    ShootDay second = dayScheduling({"C"});
    ShootDay third = dayScheduling({"B"});
    third.scheduledHeadings = QMap<QUuid, QString>{{idFor("B"), QStringLiteral("EXT. EARLIER - DAY")}};
    planning.shootDays = QList<ShootDay>{first, second, third};

    // Renaming B's heading (same number of scenes: B keeps its id by position).
    planning.relink(scenesFrom({"INT. KITCHEN - DAY|S1", "EXT. BRIDGE - NIGHT|S2", "T3|S3"}), std::nullopt);
    QCOMPARE(planning.sceneIDs.at(1), idFor("B"));
    const QMap<QUuid, QString> noted{{idFor("B"), QStringLiteral("EXT. ROAD - NIGHT")}};
    QCOMPARE(planning.shootDays->at(0).scheduledHeadings, noted);
    QCOMPARE(planning.shootDays->at(1).scheduledHeadings, std::nullopt);
    // A heading recorded earlier is never replaced.
    QCOMPARE(planning.shootDays->at(2).scheduledHeadings->value(idFor("B")), QStringLiteral("EXT. EARLIER - DAY"));

    // A second change keeps the heading the scene was scheduled under.
    planning.relink(scenesFrom({"INT. KITCHEN - DAY|S1", "EXT. TUNNEL - NIGHT|S2", "T3|S3"}), std::nullopt);
    QCOMPARE(planning.shootDays->at(0).scheduledHeadings, noted);

    // A change of letter case alone is no new heading, though the anchor follows it.
    planning.relink(scenesFrom({"int. kitchen - day|S1", "EXT. TUNNEL - NIGHT|S2", "T3|S3"}), std::nullopt);
    QCOMPARE(planning.sceneIDs.at(0), idFor("A"));
    QCOMPARE(planning.anchors.value(idFor("A")).title, QStringLiteral("int. kitchen - day"));
    QCOMPARE(planning.shootDays->at(0).scheduledHeadings, noted);
}

void TestRelink::headingNotesNeedADayThatSchedulesTheScene()
{
    Planning planning = planFrom({"A:T1|S1", "B:T2|S2"}, {});
    planning.shootDays = QList<ShootDay>{};
    planning.relink(scenesFrom({"T1|S1", "CHANGED|S2"}), std::nullopt);
    QVERIFY(planning.shootDays && planning.shootDays->isEmpty());

    Planning without = planFrom({"A:T1|S1", "B:T2|S2"}, {});
    without.relink(scenesFrom({"T1|S1", "CHANGED|S2"}), std::nullopt);
    QVERIFY(!without.shootDays);
}

QTEST_GUILESS_MAIN(TestRelink)
#include "tst_relink.moc"

/*
 * Checks how relink hands the ids of a plan's earlier scenes to the scenes of a newly read script,
 * and how it updates anchors and shoot day notes along the way. Small helpers turn short strings
 * into plans and scenes, so a table row can state the plan before, the new script and the ids
 * expected. The tables share one test body, while random edits are compared with scannedMatches, a
 * slow matching that serves as the reference. The remaining tests build one plan each and call
 * relink on it several times or with given ids, because what an earlier call left behind matters
 * there.
 */
#include "model/planning.h"
#include "planning/relink.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <thread>

namespace {

// Ids named by a letter, so that table rows read like the situations they draw.
QUuid idFor(const QString &name)
{
    // A version 5 id is computed from the name, so the same letter gives the same id in a plan, a
    // shoot day and an expected result, with no table to keep.
    return QUuid::createUuidV5(QUuid(), name);
}

// "Title|Summary" -> a scene with that heading and first action line.
ScriptScene scene(const QString &description, int number = 0)
{
    // Without a bar the index is -1, and left(-1) returns the whole text, so it all becomes the
    // title. "OLD|" and "OLD" both end up with an empty summary.
    const qsizetype bar = description.indexOf(QLatin1Char('|'));
    ScriptScene made;
    made.number = number;
    made.title = description.left(bar);
    made.summary = bar < 0 ? QString() : description.mid(bar + 1);
    return made;
}

QList<ScriptScene> scenesFrom(const QStringList &descriptions)
{
    // Scenes are numbered from 1: the size before each append, plus one.
    QList<ScriptScene> scenes;
    for (const QString &description : descriptions)
        scenes.append(scene(description, int(scenes.size() + 1)));
    return scenes;
}

// "A:Title|Summary" -> the id A with that anchor.
std::pair<QUuid, SceneAnchor> anchorFrom(const QString &description)
{
    // Only the first colon divides, so a heading may hold further colons. "A:T1|S1" gives the id
    // of A and an anchor with title T1 and summary S1.
    const qsizetype colon = description.indexOf(QLatin1Char(':'));
    return {idFor(description.left(colon)), SceneAnchor(scene(description.mid(colon + 1)))};
}

// The plan whose current scenes are `linked` and whose anchors also remember `orphans`.
Planning planFrom(const QStringList &linked, const QStringList &orphans)
{
    Planning planning;
    for (const QString &description : linked) {
        const auto [id, anchor] = anchorFrom(description);
        // The list keeps script order, while the anchors are looked up by id. Matching needs both:
        // the list settles ties, the anchors tell what each scene looked like.
        planning.sceneIDs.append(id);
        planning.anchors.insert(id, anchor);
    }
    for (const QString &description : orphans) {
        const auto [id, anchor] = anchorFrom(description);
        // The id goes into the anchors but not into sceneIDs, and that difference is all that
        // makes it an orphan.
        planning.anchors.insert(id, anchor);
    }
    return planning;
}

// The ids come from idFor, so they agree with those of a plan built from the same letters.
ShootDay dayScheduling(const QStringList &names)
{
    ShootDay day;
    day.name = QStringLiteral("Day 1");
    for (const QString &name : names)
        day.sceneIDs.append(idFor(name));
    return day;
}

// The matching written as plain scans over the previous list and the anchors, the way the rules
// read: slow on long scripts, but plainly right, so the fast matching must agree with it.
QList<std::optional<QUuid>> scannedMatches(const Planning &planning, const QList<ScriptScene> &scenes,
                                           const QList<QUuid> &previous)
{
    const qsizetype n = scenes.size();
    // The entries start out empty, and one still empty at the end stands for a scene that needs a
    // new id.
    QList<std::optional<QUuid>> placed(n);
    QSet<QUuid> used;
    // Both records change together: placed stops a scene from being given a second id, and used
    // stops an id from going to a second scene.
    const auto place = [&](qsizetype k, const QUuid &id) {
        placed[k] = id;
        used.insert(id);
    };
    // The exact round runs over the whole script before the round by title alone. Taken scene by
    // scene instead, an edited scene near the top could claim by title the id that a later scene
    // matches exactly.
    for (const bool withSummary : {true, false}) {
        for (qsizetype k = 0; k < n; ++k) {
            // Ids are tried in the order of the previous list, so the earliest free one wins among
            // equals. The loop ends as soon as the scene is placed.
            for (qsizetype i = 0; !placed.at(k) && i < previous.size(); ++i) {
                const QUuid &id = previous.at(i);
                // An id without an anchor cannot be matched by text, but it can still be taken by
                // position below.
                const auto anchor = planning.anchors.constFind(id);
                if (used.contains(id) || anchor == planning.anchors.cend() || anchor->title != scenes.at(k).title)
                    continue;
                if (!withSummary || anchor->summary == scenes.at(k).summary)
                    place(k, id);
            }
        }
    }
    // Positions mean something only while the count is unchanged. After an insertion or deletion,
    // index k may belong to a different scene, so this step is left out.
    if (previous.size() == n) {
        for (qsizetype k = 0; k < n; ++k) {
            if (!placed.at(k) && !used.contains(previous.at(k)))
                place(k, previous.at(k));
        }
    }
    // Orphans come last, so an id that is still in the previous list goes ahead of one whose scene
    // had left the script.
    for (qsizetype k = 0; k < n; ++k) {
        if (placed.at(k))
            continue;
        // This local hides the helper function of the same name for the rest of the loop body.
        const ScriptScene &scene = scenes.at(k);
        // Looks through all anchors again for each scene, so ids placed a moment ago are left out.
        // Ids of the previous list do not count as orphans, even when no scene took them.
        const auto orphans = [&](bool withTitle) {
            QList<QUuid> found;
            for (auto it = planning.anchors.cbegin(); it != planning.anchors.cend(); ++it) {
                if (it->summary == scene.summary && (!withTitle || it->title == scene.title)
                    && !previous.contains(it.key()) && !used.contains(it.key()))
                    found.append(it.key());
            }
            return found;
        };
        QList<QUuid> found = orphans(true);
        // Counts over the whole script, including scenes already placed and this one itself, so 1
        // means that no other scene has this summary.
        const auto sameSummary = std::count_if(scenes.cbegin(), scenes.cend(),
                                               [&](const ScriptScene &other) { return other.summary == scene.summary; });
        // The title is dropped only when no orphan matched with it. Two orphans matching in full
        // leave the list filled, so they stay ambiguous and are not tried again by summary.
        if (found.isEmpty() && !scene.summary.isEmpty() && sameSummary == 1)
            found = orphans(false);
        // With two or more candidates nothing tells them apart, so none is taken and the scene
        // stays without an id.
        if (found.size() == 1)
            place(k, found.first());
    }
    return placed;
}

} // namespace

class TestRelink : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the slot ending in _data first and then calls the slot of the same name once
    // for each row it added.
    void relinkPairsScenes_data();
    void relinkPairsScenes();
    void repeatedScenesKeepTheirIDs_data();
    void repeatedScenesKeepTheirIDs();
    void matchingAgreesWithPlainScans();
    void typingChangesNothing();
    void aPlanChangedBetweenEditsIsCheckedAgain();
    void preferredIDsAreTakenAsGiven();
    void manyChangedAnchorsKeepTheOthers();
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

    // A lone dash stands for no list at all, which differs from a list that is given but empty.
    const QStringList none{QStringLiteral("-")};
    const QStringList abc{"A:T1|S1", "B:T2|S2", "C:T3|S3"};

    // Four scenes meet three stored ids, so position plays no part. T1|S1 is A in full, T2|S5 is B
    // by title, and T4|S4 is the orphan D. T6|S3 shares its summary with C, but C is in the
    // previous list and so is no orphan, which leaves a new id.
    QTest::newRow("worked example") << abc << QStringList{"D:T4|S4"} << none
                                    << QStringList{"T1|S1", "T4|S4", "T2|S5", "T6|S3"}
                                    << QStringList{"A", "D", "B", "*"};
    QTest::newRow("reorder") << abc << QStringList() << none << QStringList{"T3|S3", "T1|S1", "T2|S2"}
                             << QStringList{"C", "A", "B"};
    // RENAMED matches no title, but three ids meet three scenes, and B at index 1 is still free.
    QTest::newRow("rename a heading, same count: by position")
        << abc << QStringList() << none << QStringList{"T1|S1", "RENAMED|S2", "T3|S3"}
        << QStringList{"A", "B", "C"};
    QTest::newRow("rename heading and first action, same count: by position")
        << abc << QStringList() << none << QStringList{"T1|S1", "X|Y", "T3|S3"} << QStringList{"A", "B", "C"};
    QTest::newRow("first action line edited: by title")
        << QStringList{"A:T1|S1", "B:T2|S2", "C:T3|S3", "D:T4|S4", "E:T5|S5"} << QStringList() << none
        << QStringList{"T1|S1", "T2|S2", "T3|EDITED", "T4|S4", "T5|S5"}
        << QStringList{"A", "B", "C", "D", "E"};
    // The third scene matches A in full and takes it in the first round. Only then does the edited
    // scene look for T1 by title, and C is what is left.
    QTest::newRow("edited first action takes an earlier id of the same title")
        << QStringList{"A:T1|S1", "B:T2|S2", "C:T1|S3"} << QStringList() << none
        << QStringList{"T1|EDITED", "T2|S2", "T1|S1"} << QStringList{"C", "B", "A"};
    // Four scenes against three ids rule out matching by position, so NEW does not take B from the
    // scene behind it.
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
    // B is missing from the previous list but its anchor remains, so the returning scene finds it
    // by title and summary.
    QTest::newRow("undo a deletion: back to the earlier text")
        << QStringList{"A:T1|S1", "C:T3|S3"} << QStringList{"B:T2|S2"} << none
        << QStringList{"T1|S1", "T2|S2", "T3|S3"} << QStringList{"A", "B", "C"};
    QTest::newRow("undo a split: back to the earlier text")
        << QStringList{"A:T1|S1", "B:T2|S2", "X:T2B|LATER", "C:T3|S3"} << QStringList() << none
        << QStringList{"T1|S1", "T2|S2", "T3|S3"} << QStringList{"A", "B", "C"};
    // S4 occurs once in the script and in one orphan, so the summary is enough although OLD became
    // NEW.
    QTest::newRow("orphan by summary alone")
        << QStringList{"A:T1|S1"} << QStringList{"D:OLD|S4"} << none << QStringList{"T1|S1", "NEW|S4"}
        << QStringList{"A", "D"};
    // S4 now counts 2, which rules out the search by summary for both scenes, so the first does
    // not take D merely by coming first.
    QTest::newRow("two scenes with one summary take no orphan by summary")
        << QStringList{"A:T1|S1"} << QStringList{"D:OLD|S4"} << none
        << QStringList{"T1|S1", "N1|S4", "N2|S4"} << QStringList{"A", "*", "*"};
    QTest::newRow("an empty summary takes no orphan by summary")
        << QStringList{"A:T1|S1"} << QStringList{"D:OLD|"} << none << QStringList{"T1|S1", "NEW|"}
        << QStringList{"A", "*"};
    // D and E both match by title and summary, which makes two candidates, so the scene gets a new
    // id.
    QTest::newRow("two matching orphans are ambiguous")
        << QStringList{"A:T1|S1"} << QStringList{"D:T4|S4", "E:T4|S4"} << none << QStringList{"T1|S1", "T4|S4"}
        << QStringList{"A", "*"};
    QTest::newRow("same heading and summary twice: list order")
        << QStringList{"A:T1|S1", "B:T1|S1"} << QStringList() << none << QStringList{"T1|S1", "T1|S1", "T2|S2"}
        << QStringList{"A", "B", "*"};
    // The first scene takes B by its text. The second sits at index 1, where B stood, and gets a
    // new id although A is still free.
    QTest::newRow("position skips an id already placed")
        << QStringList{"A:T1|S1", "B:T2|S2"} << QStringList() << none << QStringList{"T2|S2", "X|Y"}
        << QStringList{"B", "*"};
    // The previous list is now C, A. B drops out of it and becomes an orphan, but its anchor T2|S2
    // shares neither title nor summary with T2X|S2X.
    QTest::newRow("fewer preferred ids: matched, stored ids ignored")
        << abc << QStringList() << QStringList{"C", "A"} << QStringList{"T1|S1", "T2X|S2X", "T3|S3"}
        << QStringList{"A", "*", "C"};
    QTest::newRow("fewer preferred ids: stored ids become orphans")
        << abc << QStringList() << QStringList{"C", "A"} << QStringList{"T1|S1", "T2|S2", "T3|S3"}
        << QStringList{"A", "B", "C"};
    // No id remains, yet the test body still checks that the three anchors survive.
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
    // Taken before the call, since relink writes anchors for new ids too and afterwards old and
    // new could not be told apart.
    const auto anchorsBefore = planning.anchors;
    std::optional<QList<QUuid>> preferredIDs;
    if (preferred != QStringList{QStringLiteral("-")}) {
        // Engages the optional before the loop, so an empty row would still count as a list that
        // was given.
        preferredIDs.emplace();
        for (const QString &name : preferred)
            preferredIDs->append(idFor(name));
    }
    const QList<ScriptScene> parsed = scenesFrom(scenes);
    relink(planning, parsed, preferredIDs);

    // Comes first because the loop below reads sceneIDs at each expected index.
    QCOMPARE(planning.sceneIDs.size(), expected.size());
    QSet<QUuid> seen;
    for (qsizetype k = 0; k < expected.size(); ++k) {
        const QUuid id = planning.sceneIDs.at(k);
        QVERIFY2(!seen.contains(id), "an id placed twice");
        seen.insert(id);
        // An id counts as new only if no anchor knew it before, so an orphan's id would fail here
        // as well.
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
        // Ids still in use may have been given a new title, so only the others are compared with
        // their earlier anchor.
        if (!seen.contains(it.key()))
            QCOMPARE(planning.anchors.value(it.key()).title, it->title);
    }
}

// Scripts whose scenes share headings or first action lines, moved and deleted around each other:
// the ids each edit gives, pinned so that the matching can change its method but never its choices.
void TestRelink::repeatedScenesKeepTheirIDs_data()
{
    // The column names have to match those of relinkPairsScenes_data, because the shared test body
    // fetches them by name.
    QTest::addColumn<QStringList>("linked");
    QTest::addColumn<QStringList>("orphans");
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QStringList>("scenes");
    QTest::addColumn<QStringList>("expected");

    const QStringList none{QStringLiteral("-")};
    // The scenes of hall differ only by summary, while those of twins are equal in full and can be
    // told apart by list order alone.
    const QStringList hall{"A:HALL|S1", "B:HALL|S2", "C:HALL|S3"};
    const QStringList twins{"A:HALL|S", "B:HALL|S", "C:HALL|S"};

    QTest::newRow("one heading three times, moved around")
        << hall << QStringList() << none << QStringList{"HALL|S3", "HALL|S1", "HALL|S2"}
        << QStringList{"C", "A", "B"};
    // The exact round places A and C, so the edited scene finds B as the only HALL id left. The
    // count changed, so position does not help.
    QTest::newRow("one heading three times, one first line edited, a scene added")
        << hall << QStringList() << none << QStringList{"HALL|S1", "HALL|EDITED", "HALL|S3", "YARD|S4"}
        << QStringList{"A", "B", "C", "*"};
    QTest::newRow("one heading three times, two first lines edited, one deleted")
        << hall << QStringList() << none << QStringList{"HALL|X", "HALL|Y"} << QStringList{"A", "B"};
    // HALL|S1 takes A in the exact round although it stands second. X and Y then take B and C by
    // title, in list order.
    QTest::newRow("edited first lines take the ids left over, in list order")
        << hall << QStringList() << none << QStringList{"HALL|X", "HALL|S1", "HALL|Y"}
        << QStringList{"B", "A", "C"};
    // Nothing in the text shows which twin went, so the first two ids are used and C is the one
    // left over.
    QTest::newRow("identical scenes, the first deleted")
        << twins << QStringList() << none << QStringList{"HALL|S", "HALL|S"} << QStringList{"A", "B"};
    QTest::newRow("identical scenes, one more added")
        << twins << QStringList() << none << QStringList{"HALL|S", "HALL|S", "HALL|S", "HALL|S"}
        << QStringList{"A", "B", "C", "*"};
    QTest::newRow("identical scenes with a new scene between them")
        << QStringList{"A:HALL|S", "B:HALL|S"} << QStringList() << none
        << QStringList{"HALL|S", "YARD|T", "HALL|S"} << QStringList{"A", "*", "B"};
    // No title matches, the counts are 3 and 2, and A, B and C are still in the previous list, so
    // their shared summary cannot bring them back as orphans.
    QTest::newRow("one first line under many headings, headings renamed, one scene deleted")
        << QStringList{"A:T1|S", "B:T2|S", "C:T3|S"} << QStringList() << none << QStringList{"X1|S", "X2|S"}
        << QStringList{"*", "*"};
    QTest::newRow("one first line under many headings, a scene moved to the end")
        << QStringList{"A:T1|S", "B:T2|S", "C:T3|S"} << QStringList() << none << QStringList{"T2|S", "T3|S", "T1|S"}
        << QStringList{"B", "C", "A"};
    QTest::newRow("a heading swapped between two scenes of one first line: by title")
        << QStringList{"A:T1|S", "B:T2|S"} << QStringList() << none << QStringList{"T2|S", "T1|S"}
        << QStringList{"B", "A"};
    QTest::newRow("same count, headings and first lines all new: by position")
        << twins << QStringList() << none << QStringList{"P|1", "Q|2", "R|3"} << QStringList{"A", "B", "C"};
    // HALL|S takes B, the first of the two equal anchors. Index 1 then finds B used and gets a new
    // id, while indexes 2 and 3 still find C and D free. A stays without a scene.
    QTest::newRow("same count, one repeated scene matched, the rest by position around it")
        << QStringList{"A:T1|S1", "B:HALL|S", "C:T3|S3", "D:HALL|S"} << QStringList() << none
        << QStringList{"HALL|S", "N1|M1", "N2|M2", "N3|M3"} << QStringList{"B", "*", "C", "D"};
    // S1 and S3 take A and C in the exact round, so HALL|S2 finds no HALL id left to take by title
    // and reaches the orphan B.
    QTest::newRow("a deleted scene comes back between repeated headings")
        << QStringList{"A:HALL|S1", "C:HALL|S3"} << QStringList{"B:HALL|S2"} << none
        << QStringList{"HALL|S1", "HALL|S2", "HALL|S3"} << QStringList{"A", "B", "C"};
    QTest::newRow("a deleted scene with a unique heading comes back, moved")
        << QStringList{"A:T1|S1", "C:T3|S3"} << QStringList{"B:T2|S2"} << none
        << QStringList{"T3|S3", "T2|S2", "T1|S1"} << QStringList{"C", "B", "A"};
    QTest::newRow("a deleted scene comes back under a new heading by its first line")
        << QStringList{"A:T1|S1"} << QStringList{"B:T2|S2"} << none << QStringList{"T1|S1", "NEW|S2", "T9|S9"}
        << QStringList{"A", "B", "*"};
    // The first T4|S4 uses up D. The second finds no orphan left and gets a new id.
    QTest::newRow("one orphan, two identical scenes: the first takes it")
        << QStringList{"A:T1|S1"} << QStringList{"D:T4|S4"} << none << QStringList{"T1|S1", "T4|S4", "T4|S4"}
        << QStringList{"A", "D", "*"};
    QTest::newRow("two identical orphans, two identical scenes: neither is taken")
        << QStringList{"A:T1|S1"} << QStringList{"D:T4|S4", "E:T4|S4"} << none
        << QStringList{"T1|S1", "T4|S4", "T4|S4"} << QStringList{"A", "*", "*"};
    // NEW|S5 has no orphan with its title, so it takes E by its unique summary. T4|S4 takes D in
    // full.
    QTest::newRow("an orphan by title and first line, another by first line alone")
        << QStringList{"A:T1|S1"} << QStringList{"D:T4|S4", "E:OLD|S5"} << none
        << QStringList{"T1|S1", "NEW|S5", "T4|S4"} << QStringList{"A", "E", "D"};
    // The title narrows the two S4 orphans down to E. D stays an orphan, since T6|S6 shares
    // nothing with it.
    QTest::newRow("orphans of one first line under two headings: by title only")
        << QStringList{"A:T1|S1"} << QStringList{"D:T4|S4", "E:T5|S4"} << none
        << QStringList{"T1|S1", "T5|S4", "T6|S6"} << QStringList{"A", "E", "*"};
    QTest::newRow("orphans of one first line, no title matching: ambiguous")
        << QStringList{"A:T1|S1"} << QStringList{"D:T4|S4", "E:T5|S4"} << none << QStringList{"T1|S1", "T6|S4"}
        << QStringList{"A", "*"};
    // T9|S2 carries B's summary, but B is in the previous list, and two ids against three scenes
    // rule out position.
    QTest::newRow("an id of the previous list is never an orphan")
        << QStringList{"A:T1|S1", "B:T2|S2"} << QStringList() << none << QStringList{"T1|S1", "T9|S2", "T8|S8"}
        << QStringList{"A", "*", "*"};
    QTest::newRow("fewer preferred ids among repeated headings: the stored id left out returns as an orphan")
        << hall << QStringList() << QStringList{"C", "A"} << QStringList{"HALL|S1", "HALL|S2", "HALL|S3"}
        << QStringList{"A", "B", "C"};
}

void TestRelink::repeatedScenesKeepTheirIDs()
{
    // Runs the other test's body on the current row of this test, since QFETCH reads the data of
    // the test that is running. A failed check returns only from the inner call, so nothing should
    // follow it here.
    relinkPairsScenes();
}

// Many rounds of random edits on scripts drawn from a handful of headings and first lines, so
// that repeats, moves, deletions and returning scenes all occur.
void TestRelink::matchingAgreesWithPlainScans()
{
    // The fixed seed repeats the same scripts and edits on each run, so a failure can be
    // reproduced.
    QRandomGenerator dice(17);
    // Six titles and six summaries give 36 different scenes, few enough for repeats to be common.
    const auto drawScene = [&] {
        return scene(QStringLiteral("T%1|S%2").arg(dice.bounded(6)).arg(dice.bounded(6)));
    };
    for (int round = 0; round < 300; ++round) {
        Planning planning;
        QList<ScriptScene> scenes;
        // The upper bound is exclusive, so a script starts with 1 to 11 scenes.
        for (int k = int(dice.bounded(1, 12)); k > 0; --k)
            scenes.append(drawScene());
        relink(planning, scenes, std::nullopt);
        // The day schedules the whole first script, so later heading changes leave notes that can
        // be compared between the two plans.
        ShootDay day;
        day.sceneIDs = planning.sceneIDs;
        planning.shootDays = QList<ShootDay>{day};
        // The edits build on each other: each starts from the plan and the scenes the one before
        // left, so orphans gather over a round.
        for (int edit = 0; edit < 6; ++edit) {
            QList<ScriptScene> next = scenes;
            switch (dice.bounded(5)) {
            case 0:  // delete
                if (!next.isEmpty())
                    next.removeAt(dice.bounded(next.size()));
                break;
            case 1:  // insert
                // The extra 1 allows an insertion at the very end and keeps the bound above zero
                // for an empty script.
                next.insert(dice.bounded(next.size() + 1), drawScene());
                break;
            case 2:  // move
                if (next.size() > 1)
                    next.move(dice.bounded(next.size()), dice.bounded(next.size()));
                break;
            case 3:  // rewrite one scene
                if (!next.isEmpty())
                    next[dice.bounded(next.size())] = drawScene();
                break;
            default:  // bring back an earlier scene
                // Inserts a copy of the current first scene, which makes an exact repeat. An empty
                // script has none to copy, so a scene is drawn instead.
                next.insert(dice.bounded(next.size() + 1), scenes.isEmpty() ? drawScene() : scenes.first());
                break;
            }
            // Stays empty in most edits. The size test leaves out lists as long as the script,
            // which relink takes as given without matching: with 5 ids and one scene deleted,
            // mid(1) would hold 4 ids for 4 scenes.
            std::optional<QList<QUuid>> preferred;
            // Fewer preferred ids than scenes: matched like stored ids.
            if (dice.bounded(6) == 0 && planning.sceneIDs.size() > 1 && planning.sceneIDs.size() - 1 != next.size())
                preferred = planning.sceneIDs.mid(1);
            // Worked out before relink runs, because that call changes the ids and anchors the
            // scans read.
            const QList<std::optional<QUuid>> expected =
                scannedMatches(planning, next, preferred ? *preferred : planning.sceneIDs);
            const auto anchorsBefore = planning.anchors;
            // The same relink on another thread, which remembers no earlier link: matched in full.
            Planning whole = planning;
            // Joined at once, so the captured references stay valid and the two calls do not
            // overlap.
            std::thread([&] { relink(whole, next, preferred); }).join();
            relink(planning, next, preferred);
            QCOMPARE(planning.sceneIDs.size(), next.size());
            for (qsizetype k = 0; k < next.size(); ++k) {
                if (expected.at(k))
                    QCOMPARE(planning.sceneIDs.at(k), *expected.at(k));
                else
                    QVERIFY(!anchorsBefore.contains(planning.sceneIDs.at(k)));
                // Limited to matched scenes, because new ids need not be the same in the two
                // plans.
                if (expected.at(k))
                    QCOMPARE(planning.anchors.value(planning.sceneIDs.at(k)), whole.anchors.value(whole.sceneIDs.at(k)));
            }
            // The days can be compared whole, since they schedule only ids of the first script,
            // which both plans share.
            QCOMPARE(planning.shootDays, whole.shootDays);
            scenes = next;
        }
    }
}

void TestRelink::typingChangesNothing()
{
    Planning planning = planFrom({"A:T1|S1", "B:T2|S2"}, {"D:T4|S4"});
    ShootDay day = dayScheduling({"A", "B"});
    planning.shootDays = QList<ShootDay>{day};
    // Same count, headings and first action lines: ids, anchors and shoot days stay untouched.
    relink(planning, scenesFrom({"T1|S1", "T2|S2"}), std::nullopt);
    QCOMPARE(planning.sceneIDs, QList<QUuid>({idFor("A"), idFor("B")}));
    // Two linked anchors and the orphan D: none was added and none dropped.
    QCOMPARE(planning.anchors.size(), 3);
    // The field has to stay unset, which is not the same as holding an empty map.
    QCOMPARE(planning.shootDays->first().scheduledHeadings, std::nullopt);

    Planning empty;
    relink(empty, {}, std::nullopt);
    QVERIFY(empty.sceneIDs.isEmpty());
    QVERIFY(empty.anchors.isEmpty());
}

void TestRelink::aPlanChangedBetweenEditsIsCheckedAgain()
{
    const QList<ScriptScene> scenes = scenesFrom({"T1|S1", "T2|S2", "T3|S3"});
    Planning planning = planFrom({"A:T1|S1", "B:T2|S2", "C:T3|S3"}, {});
    relink(planning, scenes, std::nullopt);
    relink(planning, scenes, std::nullopt);  // found linked, and remembered so
    // Another copy of the plan, its anchors or its ids changed since: the same scenes no longer fit.
    Planning anchorsChanged = planning;
    // Writing through the copy detaches its anchors, so the original plan is unchanged for the
    // cases that follow.
    anchorsChanged.anchors[idFor("B")].title = QStringLiteral("Elsewhere");
    relink(anchorsChanged, scenes, std::nullopt);
    QCOMPARE(anchorsChanged.anchors.value(anchorsChanged.sceneIDs.at(1)).title, QStringLiteral("T2"));

    Planning idsChanged = planning;
    // Z has no anchor, so the third scene cannot find it by text. Whichever id ends up there, its
    // anchor has to read T3.
    idsChanged.sceneIDs[2] = idFor("Z");
    relink(idsChanged, scenes, std::nullopt);
    QCOMPARE(idsChanged.anchors.value(idsChanged.sceneIDs.at(2)).title, QStringLiteral("T3"));

    // The scenes it was linked to, with a heading typed in the middle: relinked.
    relink(planning, scenesFrom({"T1|S1", "T2x|S2", "T3|S3"}), std::nullopt);
    QCOMPARE(planning.anchors.value(planning.sceneIDs.at(1)).title, QStringLiteral("T2x"));
}

void TestRelink::preferredIDsAreTakenAsGiven()
{
    // With as many preferred ids as scenes nothing is matched, and the anchors follow the ids and
    // not the other way round.
    Planning planning = planFrom({"A:T1|S1", "B:T2|S2"}, {});
    // A scene move swaps the two ids, whatever the anchors say.
    relink(planning, scenesFrom({"T1|S1", "T2|S2"}), QList<QUuid>{idFor("B"), idFor("A")});
    QCOMPARE(planning.sceneIDs, QList<QUuid>({idFor("B"), idFor("A")}));
    QCOMPARE(planning.anchors.value(idFor("B")).title, QStringLiteral("T1"));
    QCOMPARE(planning.anchors.value(idFor("A")).title, QStringLiteral("T2"));

    // A repeated id takes the anchor of its last scene, even when its first one reads as before.
    Planning repeated = planFrom({"A:T1|S1", "B:T2|S2"}, {});
    relink(repeated, scenesFrom({"T1|S1", "T9|S9", "T2|S2"}), QList<QUuid>{idFor("A"), idFor("A"), idFor("B")});
    QCOMPARE(repeated.anchors.value(idFor("A")).title, QStringLiteral("T9"));
    QCOMPARE(repeated.anchors.value(idFor("B")).title, QStringLiteral("T2"));
    // The reverse case: the last scene reads just like B's stored anchor, so leaving it out as
    // unchanged must not let T7 from the first scene remain.
    relink(repeated, scenesFrom({"T7|S7", "T2|S2"}), QList<QUuid>{idFor("B"), idFor("B")});
    QCOMPARE(repeated.anchors.value(idFor("B")).title, QStringLiteral("T2"));
}

// When most anchors change they are written into a new map in one pass: the anchors of scenes no
// longer in the script stay, each id gets its last scene's anchor, and unchanged ones are kept.
void TestRelink::manyChangedAnchorsKeepTheOthers()
{
    QStringList linked;
    QList<QUuid> ids;
    for (int k = 0; k < 40; ++k) {
        linked.append(QStringLiteral("S%1:T%1|old").arg(k));
        ids.append(idFor(QStringLiteral("S%1").arg(k)));
    }
    // The plan starts with 41 anchors: forty linked ones and that of GONE.
    Planning planning = planFrom(linked, {"GONE:Elsewhere|long ago"});
    // Every scene but the first gets a new first action line; scene 5 repeats the id of scene 4,
    // and a new id comes last.
    QStringList now;
    // Scene 0 keeps its text, so its anchor is the one linked anchor in use that does not change.
    for (int k = 0; k < 40; ++k)
        now.append(k == 0 ? QStringLiteral("T0|old") : QStringLiteral("T%1|new").arg(k));
    now.append(QStringLiteral("T40|new"));
    QList<QUuid> preferred = ids;
    // S5 drops out of the list while S4 stands at indexes 4 and 5. With S40 added there are 41 ids
    // for 41 scenes, so the list is taken as given.
    preferred[5] = ids.at(4);
    preferred.append(idFor(QStringLiteral("S40")));
    relink(planning, scenesFrom(now), preferred);

    QCOMPARE(planning.sceneIDs, preferred);
    // The 41 anchors from before plus that of S40. S5 and GONE still count although no scene uses
    // them.
    QCOMPARE(planning.anchors.size(), 42);
    QCOMPARE(planning.anchors.value(idFor(QStringLiteral("GONE"))).title, QStringLiteral("Elsewhere"));
    QCOMPARE(planning.anchors.value(ids.at(0)).summary, QStringLiteral("old"));
    // S4 belongs to scenes 4 and 5, and the later one decides, so the title is T5 and not T4.
    QCOMPARE(planning.anchors.value(ids.at(4)).title, QStringLiteral("T5"));
    // Scene 5's own id is no longer used: its anchor stays as it was.
    QCOMPARE(planning.anchors.value(ids.at(5)).summary, QStringLiteral("old"));
    QCOMPARE(planning.anchors.value(ids.at(39)).summary, QStringLiteral("new"));
    QCOMPARE(planning.anchors.value(idFor(QStringLiteral("S40"))).title, QStringLiteral("T40"));
    // Lookups in a QMap rely on sorted keys, so a map filled in the wrong order could hide anchors
    // that are there.
    QVERIFY(std::is_sorted(planning.anchors.keyBegin(), planning.anchors.keyEnd()));
}

void TestRelink::changedHeadingsAreNotedOnShootDays()
{
    Planning planning = planFrom({"A:INT. KITCHEN - DAY|S1", "B:EXT. ROAD - NIGHT|S2", "C:T3|S3"}, {});
    ShootDay first = dayScheduling({"B", "A"});
    ShootDay second = dayScheduling({"C"});
    ShootDay third = dayScheduling({"B"});
    // This day already holds a note for B, unlike the first day, which schedules B without one.
    third.scheduledHeadings = QMap<QUuid, QString>{{idFor("B"), QStringLiteral("EXT. EARLIER - DAY")}};
    planning.shootDays = QList<ShootDay>{first, second, third};

    // Renaming B's heading (same number of scenes: B keeps its id by position).
    relink(planning, scenesFrom({"INT. KITCHEN - DAY|S1", "EXT. BRIDGE - NIGHT|S2", "T3|S3"}), std::nullopt);
    QCOMPARE(planning.sceneIDs.at(1), idFor("B"));
    // The note holds the heading from before the change, which is the one the day was scheduled
    // under. A is on the same day but kept its heading, so it has no entry.
    const QMap<QUuid, QString> noted{{idFor("B"), QStringLiteral("EXT. ROAD - NIGHT")}};
    QCOMPARE(planning.shootDays->at(0).scheduledHeadings, noted);
    QCOMPARE(planning.shootDays->at(1).scheduledHeadings, std::nullopt);
    // A heading recorded earlier is never replaced.
    QCOMPARE(planning.shootDays->at(2).scheduledHeadings->value(idFor("B")), QStringLiteral("EXT. EARLIER - DAY"));

    // A second change keeps the heading the scene was scheduled under.
    relink(planning, scenesFrom({"INT. KITCHEN - DAY|S1", "EXT. TUNNEL - NIGHT|S2", "T3|S3"}), std::nullopt);
    // The anchor read EXT. BRIDGE - NIGHT just before this call, but the note still says EXT. ROAD
    // - NIGHT.
    QCOMPARE(planning.shootDays->at(0).scheduledHeadings, noted);

    // A change of letter case alone is no new heading, though the anchor follows it.
    relink(planning, scenesFrom({"int. kitchen - day|S1", "EXT. TUNNEL - NIGHT|S2", "T3|S3"}), std::nullopt);
    // Titles are compared with letter case, so the scene no longer matches by title and keeps A by
    // position.
    QCOMPARE(planning.sceneIDs.at(0), idFor("A"));
    QCOMPARE(planning.anchors.value(idFor("A")).title, QStringLiteral("int. kitchen - day"));
    QCOMPARE(planning.shootDays->at(0).scheduledHeadings, noted);
}

void TestRelink::headingNotesNeedADayThatSchedulesTheScene()
{
    Planning planning = planFrom({"A:T1|S1", "B:T2|S2"}, {});
    // A list that is set but empty, in contrast to the second plan, where the field is not set at
    // all.
    planning.shootDays = QList<ShootDay>{};
    relink(planning, scenesFrom({"T1|S1", "CHANGED|S2"}), std::nullopt);
    // B keeps its id by position and its heading changes, so there is something to note but no day
    // to carry it. The list has to stay set and empty.
    QVERIFY(planning.shootDays && planning.shootDays->isEmpty());

    Planning without = planFrom({"A:T1|S1", "B:T2|S2"}, {});
    relink(without, scenesFrom({"T1|S1", "CHANGED|S2"}), std::nullopt);
    // Noting a heading must not create a list of shoot days for a plan that has none.
    QVERIFY(!without.shootDays);
}

// These tests also run without a GUI application, since they work only on plan data.
QTEST_GUILESS_MAIN(TestRelink)
#include "tst_relink.moc"

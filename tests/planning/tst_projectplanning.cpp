#include "planning/projectplanning.h"
#include "planning/relink.h"

#include <QRandomGenerator>

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Scene blocks of a small script, by key. Each original scene carries one prop word in its body
// (the word its shots, breakdown and tag are named after).
const QHash<QString, QString> &blocks()
{
    static const QHash<QString, QString> all = {
        {"K", "INT. KITCHEN - DAY\n\nAnn stirs the soup.\n\nA wooden spoon rattles in the pot."},
        {"K~", "INT. KITCHEN - DAY\n\nAnn stirs the thick soup slowly.\n\nA wooden spoon rattles in the pot."},
        {"R", "EXT. ROAD - NIGHT\n\nHeadlights sweep the fog.\n\nA lantern swings from the mirror."},
        {"R+", "EXT. ROAD - NIGHT\n\nHeadlights sweep the fog.\n\nA lantern swings from the mirror.\n\nANN\nKeep "
               "driving."},
        {"R~", "EXT. HIGHWAY - NIGHT\n\nHeadlights sweep the fog.\n\nA lantern swings from the mirror."},
        {"R~~", "EXT. FREEWAY - NIGHT\n\nHeadlights sweep the fog.\n\nA lantern swings from the mirror."},
        {"R1", "EXT. ROAD - NIGHT\n\nHeadlights sweep the fog."},
        {"R2", "EXT. ROAD - LATER\n\nA lantern swings from the mirror."},
        {"KR", "INT. KITCHEN - DAY\n\nAnn stirs the soup.\n\nA wooden spoon rattles in the pot.\n\nHeadlights "
               "sweep the fog.\n\nA lantern swings from the mirror."},
        {"B", "INT. BARN - DAWN\n\nDust hangs in the light.\n\nA saddle lies across the rail."},
        {"S", "EXT. SHORE - DAY\n\nWaves fold over the rocks.\n\nA kite tugs at its string."},
        {"A", "INT. ATTIC - NIGHT\n\nBoxes everywhere.\n\nA trunk creaks open."},
        {"L", "INT. LOFT - DAWN\n\nHay bales. EXT. YARD - DAY\n\nA rope swings."},
    };
    return all;
}

const QHash<QString, QString> &props()
{
    static const QHash<QString, QString> all = {{"K", "spoon"}, {"R", "lantern"}, {"B", "saddle"}, {"S", "kite"}};
    return all;
}

QString script(const QString &keys)
{
    QStringList parts;
    for (const QString &key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        parts << blocks().value(key);
    return parts.join(QStringLiteral("\n\n"));
}

QString sceneText(const Draft &draft, const QUuid &id)
{
    const QList<ScriptScene> scenes = scriptScenes(draft);
    const qsizetype k = draft.planning->sceneIDs.indexOf(id);
    if (k < 0 || k >= scenes.size())
        return QString();
    return draft.source.mid(scenes.at(k).range.location, scenes.at(k).range.length);
}

BreakdownTag tagOn(const Draft &draft, const QUuid &sceneID, const QString &word, const QUuid &itemID)
{
    BreakdownTag tag;
    tag.itemID = itemID;
    tag.sceneID = sceneID;
    tag.excerpt = word;
    tag.range = TextRange{sceneText(draft, sceneID).indexOf(word), word.size()};
    return tag;
}

// The original four scenes with two shots, a breakdown and a tag each, plus a tag on "soup" in
// the kitchen's first action line; one shoot day schedules the road, barn and shore scenes.
Draft plannedProject(QHash<QString, QUuid> &ids)
{
    Draft draft;
    draft.title = QStringLiteral("Fixture");
    draft.source = script(QStringLiteral("K R B S"));
    preparePlanning(draft);
    Planning &planning = *draft.planning;
    const QStringList keys{"K", "R", "B", "S"};
    BreakdownCatalog catalog;
    BreakdownItem item;
    item.name = QStringLiteral("Props");
    catalog.items = {item};
    for (qsizetype k = 0; k < keys.size(); ++k) {
        const QString &key = keys.at(k);
        const QUuid id = planning.sceneIDs.at(k);
        ids.insert(key, id);
        for (int n = 1; n <= 2; ++n) {
            Shot shot;
            shot.sceneID = id;
            shot.title = props().value(key) + QStringLiteral(" %1").arg(n);
            planning.shots.append(shot);
        }
        Breakdown breakdown;
        breakdown.props = props().value(key);
        planning.breakdowns.insert(id, breakdown);
        catalog.tags.append(tagOn(draft, id, props().value(key), item.id));
    }
    catalog.tags.append(tagOn(draft, ids.value("K"), QStringLiteral("soup"), item.id));
    planning.tagCatalog = catalog;
    ShootDay day;
    day.name = QStringLiteral("Day 1");
    day.sceneIDs = {ids.value("S"), ids.value("R"), ids.value("B")};
    planning.shootDays = QList<ShootDay>{day};
    planning.rewriteStatuses = QMap<QUuid, RewriteStatus>{{ids.value("R"), RewriteStatus::inProgress}};
    planning.bookmarkedSceneIDs = QSet<QUuid>{ids.value("B")};
    return draft;
}

} // namespace

class TestProjectPlanning : public QObject {
    Q_OBJECT

private slots:
    void everythingDeletedComesBackWithItsIDs();
    void randomEditsKeepThePlanWhole();
    void anEditAcrossAHeadingIsUndone_data();
    void anEditAcrossAHeadingIsUndone();
    void repeatedSceneTypedThroughKeepsItsOwnID();
    void snapshotRestorePutsBackTagRanges();
    void prepareCreatesAPlanOnce();
    void prepareSeedsTheSampleOnly_data();
    void prepareSeedsTheSampleOnly();
    void editsKeepProductionDataOnItsScene_data();
    void editsKeepProductionDataOnItsScene();
    void replaceWithTheSameText();
    void replaceWithoutAPlanLinksTheOldTextFirst();
    void replaceUsesTheScenesGiven();
    void typedEditsKeepUntouchedTagsOnTheirWords();
    void typedEditsRelinkTheScenesTheyReach_data();
    void typedEditsRelinkTheScenesTheyReach();
    void tagTrackingOnlyWhenAskedAndTagged();
    void deletedSceneShotsComeBack();
    void snapshots();
    void shotLabels();
    void shotCounts();
    void bookmarks();
};

void TestProjectPlanning::prepareCreatesAPlanOnce()
{
    Draft draft;
    draft.title = QStringLiteral("Notes only");
    draft.source = QStringLiteral("Just some action.\n\nNo heading anywhere.");
    preparePlanning(draft);
    QVERIFY(draft.planning);
    QVERIFY(draft.planning->sceneIDs.isEmpty());
    QVERIFY(draft.planning->anchors.isEmpty());
    QVERIFY(draft.planning->shots.isEmpty());

    // An existing plan is never rebuilt, even when it no longer fits the script.
    draft.source = script(QStringLiteral("K R"));
    preparePlanning(draft);
    QVERIFY(draft.planning->sceneIDs.isEmpty());

    Draft fresh;
    fresh.title = QStringLiteral("Two scenes");
    fresh.source = script(QStringLiteral("K R"));
    preparePlanning(fresh);
    QCOMPARE(fresh.planning->sceneIDs.size(), 2);
    QCOMPARE(fresh.planning->anchors.value(fresh.planning->sceneIDs.at(1)).title, QStringLiteral("EXT. ROAD - NIGHT"));
    QVERIFY(fresh.planning->shots.isEmpty());
    QVERIFY(fresh.planning->breakdowns.isEmpty());
}

void TestProjectPlanning::prepareSeedsTheSampleOnly_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("seeded");
    const Draft &sample = Draft::sample();
    QTest::newRow("the sample") << sample.title << sample.source << true;
    QTest::newRow("retitled copy") << sample.title + QStringLiteral(" II") << sample.source << false;
    QTest::newRow("edited script") << sample.title << sample.source + QStringLiteral(" ") << false;
}

void TestProjectPlanning::prepareSeedsTheSampleOnly()
{
    QFETCH(QString, title);
    QFETCH(QString, source);
    QFETCH(bool, seeded);
    Draft draft = Draft::sample();
    draft.title = title;
    draft.source = source;
    preparePlanning(draft);
    const Planning &planning = *draft.planning;
    QCOMPARE(planning.sceneIDs.size(), 4);
    QCOMPARE(planning.anchors.size(), 4);
    if (!seeded) {
        QVERIFY(planning.shots.isEmpty());
        QVERIFY(planning.breakdowns.isEmpty());
        return;
    }
    const QStringList samples{"salt-flats", "station-wagon", "service-road", "motel"};
    const QList<Framing> framings{Framing::establishing, Framing::close, Framing::insert, Framing::wide};
    QCOMPARE(planning.shots.size(), 4);
    for (int k = 0; k < 4; ++k) {
        const Shot &shot = planning.shots.at(k);
        QCOMPARE(shot.sceneID, planning.sceneIDs.at(k));
        QCOMPARE(shot.sampleImage, samples.at(k));
        QCOMPARE(shot.framing, framings.at(k));
        QVERIFY(!shot.image && !shot.preferredTake && !shot.coverageNotes);
        QVERIFY(shot.imageData());
    }
    QCOMPARE(planning.shots.at(0).title, QStringLiteral("The road at first light"));
    QCOMPARE(planning.shots.at(0).status, ShotStatus::ready);
    QCOMPARE(planning.shots.at(1).cameraDetails(),
             QString::fromUtf8("Close-up  \u00B7  Push in  \u00B7  50 mm  \u00B7  6s"));
    QCOMPARE(planning.breakdowns.size(), 4);
    QCOMPARE(planning.breakdowns.value(planning.sceneIDs.at(0)).props, QStringLiteral("Station wagon"));
    // The third scene's cast names the lead so that it merges with her cue.
    const Breakdown third = planning.breakdowns.value(planning.sceneIDs.at(2));
    QCOMPARE(third.castIncluding({QStringLiteral("WREN")}), QStringList{QStringLiteral("WREN")});
    QCOMPARE(planning.breakdowns.value(planning.sceneIDs.at(3)).storyBeat,
             QStringLiteral("The empty lobby seems to answer her."));
}

void TestProjectPlanning::editsKeepProductionDataOnItsScene_data()
{
    QTest::addColumn<QStringList>("edits");      // texts applied in turn, as scene block keys
    QTest::addColumn<QString>("expected");       // the original scene at each position, "*" for new
    QTest::addColumn<QStringList>("lostTags");   // tags whose text the edits touched
    QTest::addColumn<QString>("roadHeading");    // the heading noted for the scheduled road scene

    QTest::newRow("typing dialogue") << QStringList{"K R+ B S"} << "K R B S" << QStringList() << "";
    QTest::newRow("scene inserted first") << QStringList{"A K R B S"} << "* K R B S" << QStringList() << "";
    // A tag whose scene leaves the script keeps its scene but loses its range: it needs review.
    QTest::newRow("scene deleted") << QStringList{"K R S"} << "K R S" << QStringList{"saddle"} << "";
    // Its scene back, it finds its text again.
    QTest::newRow("undo of a deletion") << QStringList{"K R S", "K R B S"} << "K R B S" << QStringList() << "";
    QTest::newRow("scenes reordered") << QStringList{"K S R B"} << "K S R B" << QStringList() << "";
    QTest::newRow("heading renamed") << QStringList{"K R~ B S"} << "K R B S" << QStringList() << "EXT. ROAD - NIGHT";
    QTest::newRow("renamed twice") << QStringList{"K R~ B S", "K R~~ B S"} << "K R B S" << QStringList()
                                   << "EXT. ROAD - NIGHT";
    // Back under the heading it was scheduled with, the day has nothing left to recall.
    QTest::newRow("renamed and back") << QStringList{"K R~ B S", "K R B S"} << "K R B S" << QStringList() << "";
    QTest::newRow("first action edited") << QStringList{"K~ R B S"} << "K R B S" << QStringList{"soup"} << "";
    QTest::newRow("scene split") << QStringList{"K R1 R2 B S"} << "K R * B S" << QStringList{"lantern"} << "";
    QTest::newRow("scenes merged") << QStringList{"KR B S"} << "K B S" << QStringList{"lantern"} << "";
    QTest::newRow("undo of a merge") << QStringList{"KR B S", "K R B S"} << "K R B S" << QStringList() << "";
}

void TestProjectPlanning::editsKeepProductionDataOnItsScene()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, expected);
    QFETCH(QStringList, lostTags);
    QFETCH(QString, roadHeading);

    QHash<QString, QUuid> ids;
    Draft draft = plannedProject(ids);
    const Planning before = *draft.planning;
    for (const QString &edit : edits)
        replaceScript(draft, script(edit));
    const Planning &after = *draft.planning;

    // Every scene keeps its id; a scene no edit can recognise gets a new one.
    const QStringList keys = expected.split(QLatin1Char(' '));
    QCOMPARE(after.sceneIDs.size(), keys.size());
    for (qsizetype k = 0; k < keys.size(); ++k) {
        if (keys.at(k) == QLatin1String("*"))
            QVERIFY(!before.anchors.contains(after.sceneIDs.at(k)));
        else
            QVERIFY2(after.sceneIDs.at(k) == ids.value(keys.at(k)), qPrintable(keys.at(k)));
    }

    // Shots, breakdowns, rewrite states, bookmarks and shoot-day entries are keyed by id and kept;
    // the shots of a scene that left the script are unassigned, not removed.
    for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
        const QList<Shot> shots = after.shotsFor(it.value());
        QCOMPARE(shots.size(), 2);
        QCOMPARE(shots.first().title, props().value(it.key()) + QStringLiteral(" 1"));
        QCOMPARE(after.isUnassigned(shots.first()), !keys.contains(it.key()));
        QCOMPARE(after.breakdowns.value(it.value()).props, props().value(it.key()));
    }
    QCOMPARE(after.shots.size(), before.shots.size());
    QCOMPARE(after.rewriteStatuses, before.rewriteStatuses);
    QCOMPARE(after.bookmarkedSceneIDs, before.bookmarkedSceneIDs);
    QCOMPARE(after.shootDays->first().sceneIDs, before.shootDays->first().sceneIDs);
    const auto headings = after.shootDays->first().scheduledHeadings;
    if (roadHeading.isEmpty())
        QVERIFY(!headings);
    else
        QCOMPARE(headings, (QMap<QUuid, QString>{{ids.value("R"), roadHeading}}));

    // Each tag still points at its word, or has lost its range where the edit touched it.
    QCOMPARE(after.tagCatalog->tags.size(), before.tagCatalog->tags.size());
    for (const BreakdownTag &tag : after.tagCatalog->tags) {
        if (lostTags.contains(tag.excerpt)) {
            QVERIFY2(!tag.range, qPrintable(tag.excerpt));
            continue;
        }
        QVERIFY2(tag.range, qPrintable(tag.excerpt));
        QCOMPARE(sceneText(draft, tag.sceneID).mid(tag.range->location, tag.range->length), tag.excerpt);
    }
}

void TestProjectPlanning::replaceWithTheSameText()
{
    Draft draft;
    draft.title = QStringLiteral("Unplanned");
    draft.source = script(QStringLiteral("K R"));
    replaceScript(draft, draft.source);
    QVERIFY(!draft.planning);

    preparePlanning(draft);
    const QList<QUuid> ids = draft.planning->sceneIDs;
    replaceScript(draft, draft.source);
    QCOMPARE(draft.planning->sceneIDs, ids);
    // Preferred ids make it run on the same text: a scene move swapping two ids.
    replaceScript(draft, draft.source, QList<QUuid>{ids.at(1), ids.at(0)});
    QCOMPARE(draft.planning->sceneIDs, (QList<QUuid>{ids.at(1), ids.at(0)}));
}

void TestProjectPlanning::replaceWithoutAPlanLinksTheOldTextFirst()
{
    // The sample's plan is created against its own text, so its sample shots survive the edit.
    Draft draft = Draft::sample();
    const QString edited = draft.source + QStringLiteral("\n\nShe takes a key.");
    replaceScript(draft, edited);
    QCOMPARE(draft.source, edited);
    QCOMPARE(draft.planning->shots.size(), 4);
    QCOMPARE(draft.planning->shotsFor(draft.planning->sceneIDs.at(3)).size(), 1);
    QCOMPARE(draft.snapshots.size(), 0);
}

void TestProjectPlanning::replaceUsesTheScenesGiven()
{
    QHash<QString, QUuid> ids;
    Draft parsed = plannedProject(ids);
    Draft given = parsed;
    const QString text = script(QStringLiteral("A K~ S R B"));
    const QList<ScriptScene> previous = scriptScenes(given);
    const QList<ScriptScene> updated = Screenplay::scenes(Screenplay::lines(text), text.size());
    replaceScript(parsed, text);
    replaceScript(given, text, std::nullopt, true, previous, updated);
    QCOMPARE(given.planning->sceneIDs.mid(1), parsed.planning->sceneIDs.mid(1));
    for (qsizetype i = 0; i < given.planning->tagCatalog->tags.size(); ++i)
        QCOMPARE(given.planning->tagCatalog->tags.at(i).range, parsed.planning->tagCatalog->tags.at(i).range);
}

// Typing as the editor reports it: every tag whose words the edit left alone stays on them, in the
// scene that holds them now (splits and merges included), and every tag whose words it changed
// needs review.
void TestProjectPlanning::typedEditsKeepUntouchedTagsOnTheirWords()
{
    QHash<QString, QUuid> ids;
    Draft draft = plannedProject(ids);
    // Before each edit every scene is tagged afresh on each of a few words, so that every edit
    // meets tags before it, after it and in its own scene.
    const auto retag = [](Draft &tagged) {
        BreakdownCatalog &catalog = *tagged.planning->tagCatalog;
        catalog.tags.clear();
        tagged.planning->tagMarks.reset();
        const QList<ScriptScene> scenes = scriptScenes(tagged);
        for (qsizetype k = 0; k < scenes.size() && k < tagged.planning->sceneIDs.size(); ++k) {
            const QString text = tagged.source.mid(scenes.at(k).range.location, scenes.at(k).range.length);
            for (const QString &word : {QStringLiteral("the"), QStringLiteral("A"), QStringLiteral("spoon")}) {
                for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
                    BreakdownTag tag;
                    tag.itemID = catalog.items.first().id;
                    tag.sceneID = tagged.planning->sceneIDs.at(k);
                    tag.excerpt = word;
                    tag.range = TextRange{at, word.size()};
                    catalog.tags.append(tag);
                }
            }
        }
    };
    const QStringList insertions{"x", "WORD ", "\n\n", "\n", "INT. BARN - DAY\n\nDust.\n\n", "the "};
    QRandomGenerator dice(23);
    ScriptAnalysis analysis(draft.source);
    for (int step = 0; step < 400; ++step) {
        retag(draft);
        QString text = draft.source;
        const qsizetype at = dice.bounded(text.size() + 1);
        qsizetype removed = 0;
        QString inserted;
        if (dice.bounded(3) == 0) {
            removed = std::min<qsizetype>(text.size() - at, dice.bounded(1, 9));
            text.remove(at, removed);
        } else {
            inserted = insertions.at(dice.bounded(insertions.size()));
            text.insert(at, inserted);
        }
        if (text == draft.source)
            continue;
        const ScriptAnalysis next(text, Screenplay::lines(text), analysis);
        // Where each tag's words stood in the whole text.
        QList<qsizetype> starts;
        for (const BreakdownTag &tag : draft.planning->tagCatalog->tags)
            starts.append(analysis.scenes.at(draft.planning->sceneIDs.indexOf(tag.sceneID)).range.location
                          + tag.range->location);
        const QList<BreakdownTag> tagsBefore = draft.planning->tagCatalog->tags;
        replaceScript(draft, text, std::nullopt, true, analysis.scenes, next.scenes,
                      ScriptRuns{{{at, removed, inserted.size()}}, true});
        const QList<BreakdownTag> &tags = draft.planning->tagCatalog->tags;
        QCOMPARE(tags.size(), tagsBefore.size());
        for (qsizetype i = 0; i < tags.size(); ++i) {
            const qsizetype x = starts.at(i);
            const qsizetype y = x + tagsBefore.at(i).excerpt.size();
            const bool touched = at < y && at + removed > x && removed > 0 ? true : removed == 0 && at > x && at < y;
            const QString where = QStringLiteral("step %1, tag %2").arg(step).arg(i);
            if (touched) {
                QVERIFY2(!tags.at(i).range, qPrintable(where));
                continue;
            }
            const qsizetype now = at + removed <= x ? x + inserted.size() - removed : x;
            const qsizetype k = draft.planning->sceneIDs.indexOf(tags.at(i).sceneID);
            if (next.scenes.isEmpty() || now < next.scenes.first().range.location) {
                // Before the first heading its words stand in no scene.
                QVERIFY2(!tags.at(i).range, qPrintable(where));
                continue;
            }
            QVERIFY2(tags.at(i).range && k >= 0, qPrintable(where));
            QVERIFY2(next.scenes.at(k).range.contains(now), qPrintable(where));
            QCOMPARE(next.scenes.at(k).range.location + tags.at(i).range->location, now);
            QCOMPARE(text.mid(now, tags.at(i).excerpt.size()), tags.at(i).excerpt);
        }
        analysis = next;
    }
}

void TestProjectPlanning::typedEditsRelinkTheScenesTheyReach_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("was");
    QTest::addColumn<QString>("now");
    QTest::addColumn<bool>("keeps");  // the heading the edit reached keeps its id
    // Each row rewrites the one place of the script that reads `was`; the number of scenes stays,
    // so the plan's scenes are checked against those it was linked to.
    const QString plain = QStringLiteral("K R B S");
    QTest::newRow("heading typed in") << plain << "BARN" << "BARNS" << true;
    QTest::newRow("heading's first letter, same length") << plain << "INT. BARN" << "EXT. BARN" << true;
    QTest::newRow("first scene's heading") << plain << "INT. KITCHEN" << "EXT. KITCHEN" << true;
    QTest::newRow("last scene's heading") << plain << "SHORE" << "SHORES" << true;
    QTest::newRow("first action line typed in") << plain << "Dust hangs" << "Dust still hangs" << true;
    QTest::newRow("first action line, same length") << plain << "Dust" << "Rust" << true;
    QTest::newRow("last scene's first action line") << plain << "Waves fold" << "Waves break" << true;
    QTest::newRow("first action line that ends its scene")
        << plain << "Dust hangs in the light.\n\nA saddle lies across the rail." << "Dust." << true;
    QTest::newRow("end of one scene and the next heading")
        << plain << "the pot.\n\nEXT. ROAD" << "the pan.\n\nEXT. STREET" << false;
    QTest::newRow("one scene's first action line and the next heading")
        << plain << "Ann stirs the soup.\n\nA wooden spoon rattles in the pot.\n\nEXT. ROAD"
        << "Ann stirs.\n\nA wooden spoon rattles in the pot.\n\nEXT. STREET" << false;
    QTest::newRow("a heading taken out and another made")
        << plain << "EXT. ROAD - NIGHT\n\nHeadlights sweep the fog.\n\nA lantern swings from the mirror.\n\nINT. BARN"
        << "Headlights sweep the fog.\n\nA lantern swings from the mirror.\n\nINT. BARN - DAWN\n\nINT. LOFT" << false;
    QTest::newRow("a heading made where the edit starts, another taken out")
        << plain << "Dust hangs in the light.\n\nA saddle lies across the rail.\n\nEXT. SHORE - DAY"
        << "INT. LOFT - DAWN\n\nDust hangs in the light.\n\nA saddle lies across the rail.\n\nShore." << false;
    QTest::newRow("a heading taken out, another made where the edit ends")
        << QStringLiteral("K L S") << "INT. LOFT - DAWN\n\nHay bales. " << "Loft.\n\nHay bales.\n" << false;
    QTest::newRow("blank line before a heading") << plain << "mirror.\n\nINT. BARN" << "mirror.\n\n\nINT. BARN" << true;
    QTest::newRow("text that is no anchor") << plain << "rattles" << "rattled" << true;
}

// Typing as the editor reports it: every scene's anchor is its heading and first action line after
// the edit; scenes whose heading the edit did not reach keep their ids, and a heading it reached
// keeps its id while it was edited within its line. The editor's own span and the narrowest one
// around what differs give the same.
void TestProjectPlanning::typedEditsRelinkTheScenesTheyReach()
{
    QFETCH(QString, keys);
    QFETCH(QString, was);
    QFETCH(QString, now);
    QFETCH(bool, keeps);
    Draft planned;
    planned.source = script(keys);
    preparePlanning(planned);
    const qsizetype at = planned.source.indexOf(was);
    QVERIFY(at >= 0 && planned.source.indexOf(was, at + 1) < 0);
    QString text = planned.source;
    text.replace(at, was.size(), now);
    const QList<ScriptScene> previous = scriptScenes(planned);
    const QList<ScriptScene> updated = Screenplay::scenes(Screenplay::lines(text), text.size());
    QCOMPARE(updated.size(), previous.size());
    // The editor's span of the replacement, and the narrowest one around what differs.
    const QList<ScriptAnalysis::Edit> spans{{at, at + was.size(), at + now.size()},
                                            ScriptAnalysis::difference(planned.source, text)};
    std::optional<QList<QUuid>> first;
    for (const ScriptAnalysis::Edit &span : spans) {
        Draft draft = planned;
        replaceScript(draft, text, std::nullopt, true, previous, updated, runsOf(span));
        const Planning &planning = *draft.planning;
        QCOMPARE(planning.sceneIDs.size(), updated.size());
        for (qsizetype k = 0; k < updated.size(); ++k) {
            const SceneAnchor anchor = planning.anchors.value(planning.sceneIDs.at(k));
            QCOMPARE(anchor.title, updated.at(k).title);
            QCOMPARE(anchor.summary, updated.at(k).summary);
            const qsizetype heading = previous.at(k).range.location;
            const bool reached = heading + previous.at(k).title.size() >= at && heading <= at + was.size();
            if (!reached || keeps)
                QCOMPARE(planning.sceneIDs.at(k), planned.planning->sceneIDs.at(k));
        }
        // Fresh ids differ from run to run: only the ids the plan had are compared.
        QList<QUuid> known;
        for (const QUuid &id : planning.sceneIDs)
            known.append(planned.planning->anchors.contains(id) ? id : QUuid());
        if (first)
            QCOMPARE(known, *first);
        first = known;
    }
}

void TestProjectPlanning::tagTrackingOnlyWhenAskedAndTagged()
{
    QHash<QString, QUuid> ids;
    Draft draft = plannedProject(ids);
    const auto rangesBefore = [&] {
        QList<std::optional<TextRange>> ranges;
        for (const BreakdownTag &tag : draft.planning->tagCatalog->tags)
            ranges << tag.range;
        return ranges;
    }();
    replaceScript(draft, script(QStringLiteral("K~ R B S")), std::nullopt, false);
    for (qsizetype i = 0; i < rangesBefore.size(); ++i)
        QCOMPARE(draft.planning->tagCatalog->tags.at(i).range, rangesBefore.at(i));

    // A catalog without tags is left as it is.
    Draft empty = plannedProject(ids);
    empty.planning->tagCatalog->tags.clear();
    replaceScript(empty, script(QStringLiteral("K~ R B S")));
    QVERIFY(empty.planning->tagCatalog);
    QCOMPARE(empty.planning->tagCatalog->items.size(), 1);
}

void TestProjectPlanning::deletedSceneShotsComeBack()
{
    QHash<QString, QUuid> ids;
    Draft draft = plannedProject(ids);
    replaceScript(draft, script(QStringLiteral("K R S")));
    QList<LabelledShot> labelled = draft.planning->shotsWithLabels();
    QCOMPARE(labelled.size(), 8);
    QCOMPARE(labelled.at(6).label, QStringLiteral("U.01"));
    QCOMPARE(labelled.at(6).shot.title, QStringLiteral("saddle 1"));
    QCOMPARE(labelled.at(7).label, QStringLiteral("U.02"));

    // Back with a different number of scenes than just before: the barn's anchor finds it again.
    replaceScript(draft, script(QStringLiteral("A K R B S")));
    QCOMPARE(draft.planning->sceneIDs.at(3), ids.value("B"));
    labelled = draft.planning->shotsWithLabels();
    QCOMPARE(labelled.at(4).label, QStringLiteral("04.01"));
    QCOMPARE(labelled.at(4).shot.title, QStringLiteral("saddle 1"));
    QVERIFY(!draft.planning->isUnassigned(labelled.at(4).shot));
}

void TestProjectPlanning::snapshots()
{
    Draft draft;
    draft.title = QStringLiteral("Snapshots");
    draft.source = script(QStringLiteral("K"));
    takeSnapshot(draft, QStringLiteral("   "));
    QCOMPARE(draft.snapshots.size(), 1);
    QCOMPARE(draft.snapshots.first().name, std::nullopt);
    QCOMPARE(draft.snapshots.first().sceneIDs, std::nullopt);
    QCOMPARE(draft.snapshots.first().source, draft.source);

    preparePlanning(draft);
    draft.source = script(QStringLiteral("K R"));
    takeSnapshot(draft, QStringLiteral("  Table read \n"));
    QCOMPARE(draft.snapshots.size(), 2);
    QCOMPARE(draft.snapshots.first().name, QStringLiteral("Table read"));
    QCOMPARE(draft.snapshots.first().sceneIDs, draft.planning->sceneIDs);
    QCOMPARE(draft.snapshots.last().source, script(QStringLiteral("K")));
    QVERIFY(draft.snapshots.first().date >= draft.snapshots.last().date);

    const QUuid named = draft.snapshots.first().id;
    renameSnapshot(draft, QUuid::createUuid(), QStringLiteral("Nobody"));
    QCOMPARE(draft.snapshots.first().name, QStringLiteral("Table read"));
    QCOMPARE(draft.snapshots.last().name, std::nullopt);
    renameSnapshot(draft, draft.snapshots.last().id, QStringLiteral(" First pass "));
    QCOMPARE(draft.snapshots.last().name, QStringLiteral("First pass"));
    renameSnapshot(draft, named, QString());
    QCOMPARE(draft.snapshots.first().name, std::nullopt);
    QCOMPARE(draft.snapshots.first().source, script(QStringLiteral("K R")));
}

void TestProjectPlanning::shotLabels()
{
    Planning planning;
    for (int k = 0; k < 104; ++k)
        planning.sceneIDs.append(QUuid::createUuid());
    const auto shotIn = [](std::optional<QUuid> scene, const QString &title) {
        Shot shot;
        shot.sceneID = scene;
        shot.title = title;
        return shot;
    };
    planning.shots = {shotIn(planning.sceneIDs.at(103), "last a"), shotIn(QUuid::createUuid(), "gone"),
                      shotIn(planning.sceneIDs.at(0), "first a"), shotIn(std::nullopt, "nowhere"),
                      shotIn(planning.sceneIDs.at(0), "first b"), shotIn(planning.sceneIDs.at(103), "last b"),
                      shotIn(planning.sceneIDs.at(0), "first c")};
    QStringList labels, titles;
    for (const LabelledShot &labelled : planning.shotsWithLabels()) {
        labels << labelled.label;
        titles << labelled.shot.title;
    }
    QCOMPARE(labels, QStringList({"01.01", "01.02", "01.03", "104.01", "104.02", "U.01", "U.02"}));
    QCOMPARE(titles, QStringList({"first a", "first b", "first c", "last a", "last b", "gone", "nowhere"}));
    QCOMPARE(planning.shotsFor(planning.sceneIDs.at(0)).size(), 3);
    QCOMPARE(planning.shotCountFor(planning.sceneIDs.at(0)), 3);
    QCOMPARE(planning.shotCountFor(QUuid::createUuid()), 0);
    QVERIFY(planning.isUnassigned(planning.shots.at(1)));
    QVERIFY(planning.isUnassigned(planning.shots.at(3)));
    QVERIFY(!planning.isUnassigned(planning.shots.at(0)));
}

void TestProjectPlanning::shotCounts()
{
    Planning planning;
    for (ShotStatus status : {ShotStatus::ready, ShotStatus::filmed, ShotStatus::ready, ShotStatus::pickup,
                              ShotStatus::anotherTake, ShotStatus::planned}) {
        Shot shot;
        shot.status = status;
        planning.shots.append(shot);
    }
    QCOMPARE(planning.readyCount(), 2);
    QCOMPARE(planning.filmedCount(), 1);
}

void TestProjectPlanning::bookmarks()
{
    Planning planning;
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    planning.sceneIDs = {first, second};
    QVERIFY(planning.bookmarkedSceneNumbers().isEmpty());

    planning.toggleBookmark(second);
    QCOMPARE(planning.bookmarkedSceneNumbers(), QSet<int>{2});
    planning.toggleBookmark(second);
    QVERIFY(!planning.bookmarkedSceneIDs);

    planning.toggleBookmark(QUuid::createUuid());
    QVERIFY(!planning.bookmarkedSceneIDs);

    planning.toggleBookmark(first);
    planning.bookmarkedSceneIDs->insert(QUuid::createUuid());  // a scene that left the script
    QCOMPARE(planning.bookmarkedSceneNumbers(), QSet<int>{1});
}

QTEST_GUILESS_MAIN(TestProjectPlanning)

// Random edits of every kind the editor and the rewrite tools make (keys, cuts, pastes of what was
// cut, replacements over line ends, Undo of each in turn): after every one the plan stays whole, one
// distinct id per scene with its anchor, marks inside the text and every linked tag on its words.
void TestProjectPlanning::randomEditsKeepThePlanWhole()
{
    QHash<QString, QUuid> ids;
    Draft draft = plannedProject(ids);
    // The kitchen and the road once more, word for word.
    const QString copies = QStringLiteral("\n\n") + script(QStringLiteral("K R"));
    replaceScript(draft, draft.source + copies, std::nullopt, true, std::nullopt, std::nullopt,
                  ScriptRuns{{{draft.source.size(), 0, copies.size()}}, false});
    const Draft start = draft;
    const auto whole = [](const Draft &project, const QString &where) {
        const Planning &planning = *project.planning;
        const QList<ScriptScene> scenes = scriptScenes(project);
        QCOMPARE(planning.sceneIDs.size(), scenes.size());
        QCOMPARE(QSet<QUuid>(planning.sceneIDs.cbegin(), planning.sceneIDs.cend()).size(), planning.sceneIDs.size());
        for (qsizetype k = 0; k < scenes.size(); ++k) {
            QVERIFY2(planning.anchors.contains(planning.sceneIDs.at(k)), qPrintable(where));
            QCOMPARE(planning.anchors.value(planning.sceneIDs.at(k)).title, scenes.at(k).title);
        }
        for (const SceneMark &mark : planning.sceneMarks.value_or(QList<SceneMark>())) {
            QVERIFY2(mark.location >= 0 && mark.location <= project.source.size(), qPrintable(where));
        }
        for (const BreakdownTag &tag : planning.tagCatalog->tags) {
            if (!tag.range)
                continue;
            const qsizetype k = planning.sceneIDs.indexOf(tag.sceneID);
            QVERIFY2(k >= 0, qPrintable(where));
            QCOMPARE(project.source.mid(scenes.at(k).range.location + tag.range->location, tag.range->length), tag.excerpt);
        }
    };
    QRandomGenerator dice(53);
    const QStringList typed{u"x"_s, u"\n"_s, u"INT. "_s, u"EXT. YARD - DAY\n\n"_s, u"."_s, u" "_s};
    for (int round = 0; round < 150; ++round) {
        // A run of edits, each with the one that undoes it.
        QList<std::pair<QString, ScriptRuns>> undos;
        QString clipboard;
        for (int step = 0; step < 12; ++step) {
            const QString before = draft.source;
            const qsizetype n = before.size();
            const qsizetype at = dice.bounded(n + 1);
            const qsizetype length = std::min<qsizetype>(n - at, dice.bounded(0, 60));
            QString put;
            bool keystroke = false;
            switch (dice.bounded(4)) {
            case 0:
                put = typed.at(dice.bounded(typed.size()));
                keystroke = put.size() == 1;
                break;
            case 1:
                clipboard = before.mid(at, length);  // a cut
                break;
            case 2:
                put = clipboard;  // a paste
                break;
            default:
                put = u"\n\nINT. HALL - DAY\n\n"_s.left(dice.bounded(1, 18));
                break;
            }
            if (length == 0 && put.isEmpty())
                continue;
            QString after = before;
            after.replace(at, length, put);
            replaceScript(draft, after, std::nullopt, true, std::nullopt, std::nullopt,
                          ScriptRuns{{{at, length, put.size()}}, keystroke});
            whole(draft, u"round %1, step %2"_s.arg(round).arg(step));
            undos.prepend({before, ScriptRuns{{{at, put.size(), length}}, false}});
        }
        for (const auto &[text, runs] : std::as_const(undos)) {
            replaceScript(draft, text, std::nullopt, true, std::nullopt, std::nullopt, runs);
            whole(draft, u"round %1, undone"_s.arg(round));
        }
        QCOMPARE(draft.source, start.source);
    }
}

// A selection across a heading's first characters replaced (a paste, a drop, a word typed over it),
// then Undo: the text is back and so is every id and tag.
void TestProjectPlanning::anEditAcrossAHeadingIsUndone_data()
{
    QTest::addColumn<QString>("selected");  // the text replaced, found in the script
    QTest::addColumn<QString>("put");
    QTest::newRow("from the line end before it") << u"\nEXT. ROAD - N"_s << u"\n\nINT. "_s;
    QTest::newRow("from the action before it") << u"pot.\n\nEXT"_s << u"x"_s;
    QTest::newRow("its first words by lines") << u"EXT. ROAD"_s << u"INT. HALL - DAY\n\nHi.\n\nEXT. LANE"_s;
    QTest::newRow("through the next heading") << u"the pot.\n\nEXT. ROAD - NIGHT\n\nHead"_s << u"\n\nEXT. "_s;
}

void TestProjectPlanning::anEditAcrossAHeadingIsUndone()
{
    QFETCH(QString, selected);
    QFETCH(QString, put);
    QHash<QString, QUuid> ids;
    Draft draft = plannedProject(ids);
    const Planning before = *draft.planning;
    const QString original = draft.source;
    const qsizetype at = original.indexOf(selected);
    QVERIFY(at > 0);
    QString edited = original;
    edited.replace(at, selected.size(), put);
    replaceScript(draft, edited, std::nullopt, true, std::nullopt, std::nullopt,
                  ScriptRuns{{{at, selected.size(), put.size()}}, false});
    replaceScript(draft, original, std::nullopt, true, std::nullopt, std::nullopt,
                  ScriptRuns{{{at, put.size(), selected.size()}}, false});
    QCOMPARE(draft.planning->sceneIDs, before.sceneIDs);
    QCOMPARE(draft.planning->tagCatalog->tags, before.tagCatalog->tags);
}

// Everything deleted and written back: the text takes every id and tag along and gives them back;
// what it took is remembered for a bounded number of edits only.
void TestProjectPlanning::everythingDeletedComesBackWithItsIDs()
{
    Draft draft;
    draft.title = QStringLiteral("Many");
    for (int n = 1; n <= 70; ++n)
        draft.source += QStringLiteral("INT. ROOM %1 - DAY\n\nMARLOW\nRoom %1.\n\n").arg(n);
    const QString original = draft.source;
    preparePlanning(draft);
    const Planning before = *draft.planning;
    const auto edit = [&draft](const QString &text, const Screenplay::TextSplice &run) {
        replaceScript(draft, text, std::nullopt, true, std::nullopt, std::nullopt, ScriptRuns{{run}, false});
    };
    edit(QString(), {0, original.size(), 0});
    QVERIFY(draft.planning->sceneIDs.isEmpty());
    QCOMPARE(draft.planning->takenTexts->size(), 1);
    QCOMPARE(draft.planning->takenTexts->first().scenes.size(), 70);
    edit(original, {0, 0, original.size()});
    QCOMPARE(draft.planning->sceneIDs, before.sceneIDs);
    QVERIFY(*draft.planning == before);

    // Each scene taken out on its own is remembered, the newest a bounded few.
    for (int n = 0; n < 40; ++n) {
        const qsizetype end = draft.source.indexOf(QStringLiteral("INT. ROOM"), 1);
        edit(draft.source.sliced(end), {0, end, 0});
    }
    QCOMPARE(draft.planning->takenTexts->size(), rememberedTakenTexts);
    QCOMPARE(draft.planning->takenTexts->first().scenes.first().id, before.sceneIDs.at(39));
}

// A scene that repeats another word for word leaves (its heading typed over) and comes back: each
// copy keeps its own id, the one typed over through the mark left on its line.
void TestProjectPlanning::repeatedSceneTypedThroughKeepsItsOwnID()
{
    const QString hall = QStringLiteral("INT. HALL - DAY\n\nMARLOW\nAgain.\n\n");
    Draft draft;
    draft.title = QStringLiteral("Repeats");
    draft.source = QStringLiteral("INT. KITCHEN - DAY\n\nSoup.\n\n") + hall + QStringLiteral("EXT. ROAD - NIGHT\n\nFog.\n\n")
        + hall + QStringLiteral("EXT. SHORE - DAY\n\nWaves.");
    const QString original = draft.source;
    preparePlanning(draft);
    const Planning before = *draft.planning;
    for (const qsizetype at : {original.indexOf(hall), original.lastIndexOf(hall)}) {
        const QUuid leaving = before.sceneIDs.at(at == original.indexOf(hall) ? 1 : 3);
        for (const QString &typed : {QStringLiteral("I"), QStringLiteral("IN")}) {
            QString text = original;
            text.replace(at, 3, typed);
            replaceScript(draft, text, std::nullopt, true, std::nullopt, std::nullopt,
                          runsOf(ScriptAnalysis::difference(draft.source, text), true));
            // Meanwhile the copy that stayed keeps its own id, not the one that left.
            QVERIFY(!draft.planning->sceneIDs.contains(leaving));
        }
        replaceScript(draft, original, std::nullopt, true, std::nullopt, std::nullopt,
                      runsOf(ScriptAnalysis::difference(draft.source, original), true));
        QCOMPARE(draft.planning->sceneIDs, before.sceneIDs);
        QVERIFY(*draft.planning == before);
    }
}

void TestProjectPlanning::snapshotRestorePutsBackTagRanges()
{
    QHash<QString, QUuid> ids;
    Draft draft = plannedProject(ids);
    // A tag on a word its scene holds twice: once its scene left, it cannot tell where it stood.
    BreakdownTag twice = draft.planning->tagCatalog->tags.first();
    twice.id = QUuid::createUuid();
    twice.sceneID = ids.value(QStringLiteral("K"));
    twice.excerpt = QStringLiteral("the");
    twice.range = TextRange{sceneText(draft, twice.sceneID).lastIndexOf(twice.excerpt), 3};
    draft.planning->tagCatalog->tags.append(twice);
    const Planning before = *draft.planning;
    takeSnapshot(draft, QStringLiteral("Before"));
    // The scenes change, then leave the script.
    replaceScript(draft, script(QStringLiteral("K~ R~ B S")));
    replaceScript(draft, script(QStringLiteral("S")));
    const Snapshot snapshot = draft.snapshots.first();
    replaceScript(draft, snapshot.source, snapshot.sceneIDs);
    restoreTagRanges(draft, *snapshot.tagRanges);
    QCOMPARE(draft.planning->sceneIDs, before.sceneIDs);
    for (qsizetype i = 0; i < before.tagCatalog->tags.size(); ++i)
        QCOMPARE(draft.planning->tagCatalog->tags.at(i).range, before.tagCatalog->tags.at(i).range);
}

#include "tst_projectplanning.moc"

// What the voice memos panel lists and writes: targets, titles, counts, timer and the stored memo.
#include "library/voicememos.h"

#include "model/bibles.h"
#include "model/screenplay.h"
#include "planning/projectplanning.h"

#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using VoiceMemos::Attachment;

namespace {

// Four scenes with planning; a fifth planning id with a remembered heading but no scene; two days.
Draft plannedProject()
{
    // The script holds four headings with one action line under each, so scriptScenes finds four
    // scenes, numbered 1 to 4 in this order. The tests below name these headings word for word, so
    // changing one here means changing the expected titles too.
    Draft draft;
    draft.source = u"INT. KITCHEN - DAY\n\nTea.\n\nEXT. GARDEN - NIGHT\n\nStars.\n\n"
                   u"INT. HALL - DAY\n\nSteps.\n\nEXT. ROAD - DAY\n\nDust.\n"_s;
    // This has to come before the lines below: it fills draft.planning, which they dereference,
    // and gives the four scenes their ids at indexes 0 to 3.
    preparePlanning(draft);
    const QUuid gone = QUuid::createUuid();
    // Appended last, the extra id gets index 4, one past the last scene. targetTitles relies on
    // that when it asks for ids[4].
    draft.planning->sceneIDs.append(gone);
    SceneAnchor anchor;
    anchor.title = u"INT. CELLAR - NIGHT"_s;
    draft.planning->anchors.insert(gone, anchor);
    ShootDay late;
    late.name = u"Day 2"_s;
    late.date = Date{800000000};
    ShootDay early;
    early.name = u"Day 1"_s;
    early.date = Date{700000000};
    // The later day is stored first on purpose. days[0] is therefore "Day 2", and a menu that
    // merely copied the stored order would fail recordForMenu, which expects Day 1 before Day 2.
    draft.planning->shootDays = QList<ShootDay>{late, early};
    return draft;
}

// Reads the scenes from the draft's source again on every call. The pairs are a snapshot, so a
// test that changes the planning has to change it before calling this, as recordForMenu does.
QList<VoiceMemos::ScenePair> pairsOf(const Draft &draft)
{
    return VoiceMemos::scenePairs(draft, scriptScenes(draft));
}

} // namespace

// Exercises the functions behind the panel without a window or sound. A slot with a _data partner
// runs once per row of that partner, while the others build their own draft and check it directly.
// Nothing is kept in members, so the tests can run in any order.
class TestVoiceMemos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void countText_data();
    void countText();
    void timerDropsFractions_data();
    void timerDropsFractions();
    void scenesPairUpToTheShorterList();
    void targetTitles();
    void recordForMenu_data();
    void recordForMenu();
    void metaNamesWhereAMemoIsFiled();
    void listFollowsTheTarget();
    void savedMemoKeepsTypedTextAndItsTarget_data();
    void savedMemoKeepsTypedTextAndItsTarget();
    void followingTheHostsTarget_data();
    void followingTheHostsTarget();
    void productionTargetFromSelectedScene();
};

// Only a count of one takes the singular; zero is written as a plural like twelve.
void TestVoiceMemos::countText_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << u"0 memos"_s;
    QTest::newRow("one") << 1 << u"1 memo"_s;
    QTest::newRow("twelve") << 12 << u"12 memos"_s;
}

void TestVoiceMemos::countText()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    QCOMPARE(VoiceMemos::countText(count), text);
}

// The text is whole minutes and two-digit seconds, with the fraction cut off: 65.9 becomes 65,
// which is 1 minute and 5 seconds. There is no hours field, so 3600 seconds read 60:00.
void TestVoiceMemos::timerDropsFractions_data()
{
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << 0.0 << u"0:00"_s;
    QTest::newRow("65.9 s") << 65.9 << u"1:05"_s;
    QTest::newRow("an hour") << 3600.0 << u"60:00"_s;
    QTest::newRow("negative") << -3.0 << u"0:00"_s;
    // NaN has no integer value, and converting it to one is undefined in C++, so the timer has to
    // catch it before splitting the time into minutes and seconds.
    QTest::newRow("not a number") << std::nan("") << u"0:00"_s;
}

void TestVoiceMemos::timerDropsFractions()
{
    QFETCH(double, elapsed);
    QFETCH(QString, text);
    QCOMPARE(VoiceMemos::timerText(elapsed), text);
}

// Ids and scenes are matched by position: the id at index i goes with the i-th scene, and pairing
// stops where the shorter list ends.
void TestVoiceMemos::scenesPairUpToTheShorterList()
{
    const Draft draft = plannedProject();
    const QList<VoiceMemos::ScenePair> pairs = pairsOf(draft);
    QCOMPARE(pairs.size(), 4);  // five ids, four scenes
    QCOMPARE(pairs[1].id, draft.planning->sceneIDs[1]);
    // Scene numbers count from 1 while the lists count from 0, so index 1 holds scene 2.
    QCOMPARE(pairs[1].scene.number, 2);

    Draft unplanned;
    unplanned.source = u"INT. KITCHEN - DAY\n\nTea.\n"_s;
    // The script has a scene here, but no planning means no ids to pair it with, so the result is
    // empty.
    QVERIFY(pairsOf(unplanned).isEmpty());
}

// Walks down the fallbacks of a title. A paired scene shows its number and heading, an id without
// a scene shows the heading remembered in its anchor, and an id known nowhere shows the bare word
// "Scene". A day shows its name, or "Shoot day" when its id is not found.
void TestVoiceMemos::targetTitles()
{
    const Draft draft = plannedProject();
    const auto pairs = pairsOf(draft);
    const QList<QUuid> ids = draft.planning->sceneIDs;
    const QList<ShootDay> days = *draft.planning->shootDays;
    QCOMPARE(VoiceMemos::targetTitle(draft, pairs, Attachment::project()), u"Project · All Memos"_s);
    QCOMPARE(VoiceMemos::targetTitle(draft, pairs, Attachment::scene(ids[1])), u"Scene 2 · EXT. GARDEN - NIGHT"_s);
    QCOMPARE(VoiceMemos::targetTitle(draft, pairs, Attachment::scene(ids[4])), u"INT. CELLAR - NIGHT"_s);
    QCOMPARE(VoiceMemos::targetTitle(draft, pairs, Attachment::scene(QUuid::createUuid())), u"Scene"_s);
    QCOMPARE(VoiceMemos::targetTitle(draft, pairs, Attachment::shootDay(days[0].id)), u"Day 2"_s);
    QCOMPARE(VoiceMemos::targetTitle(draft, pairs, Attachment::shootDay(QUuid::createUuid())), u"Shoot day"_s);
}

void TestVoiceMemos::recordForMenu_data()
{
    QTest::addColumn<bool>("planned");
    QTest::addColumn<QString>("scenes");
    QTest::addColumn<QString>("days");  // names in menu order
    QTest::newRow("scenes of the plan, days in date order")
        << true
        << u"Scene 1 · INT. KITCHEN - DAY | Scene 2 · EXT. GARDEN - NIGHT | Scene 3 · INT. HALL - DAY | "
           u"Scene 4 · EXT. ROAD - DAY"_s
        << u"Day 1 | Day 2"_s;
    QTest::newRow("without planning, neither") << false << QString() << QString();
}

void TestVoiceMemos::recordForMenu()
{
    QFETCH(bool, planned);
    QFETCH(QString, scenes);
    QFETCH(QString, days);
    Draft draft = plannedProject();
    // Dropping the plan leaves the four scenes in the source, so empty menus in this row come from
    // the missing plan and not from a missing script.
    if (!planned)
        draft.planning.reset();
    QStringList sceneTexts;
    const QList<VoiceMemos::ScenePair> pairs = pairsOf(draft);
    const QList<VoiceMemos::MenuItem> sceneItems = VoiceMemos::sceneItems(pairs);
    for (qsizetype i = 0; i < sceneItems.size(); ++i) {
        // The items keep the order of the pairs and carry their ids, which is what ties a chosen
        // menu entry to its scene.
        QCOMPARE(sceneItems.at(i).id, pairs.at(i).id);
        sceneTexts << sceneItems.at(i).text;
    }
    QCOMPARE(sceneTexts.join(u" | "_s), scenes);
    QStringList dayNames;
    for (const VoiceMemos::MenuItem &item : VoiceMemos::dayItems(draft)) {
        // The day is looked up by id because the menu is in date order and the stored list is not.
        // Without planning dayItems must be empty, or this line would dereference a plan that is
        // not there.
        const auto day = std::find_if(draft.planning->shootDays->cbegin(), draft.planning->shootDays->cend(),
                                      [&item](const ShootDay &each) { return each.id == item.id; });
        // The expected text uses the day's own dateLabel, so the check holds whatever way the date
        // is written.
        QCOMPARE(item.text, u"%1 · %2"_s.arg(day->name, day->dateLabel()));
        dayNames << day->name;
    }
    QCOMPARE(dayNames.join(u" | "_s), days);
}

void TestVoiceMemos::metaNamesWhereAMemoIsFiled()
{
    const Draft draft = plannedProject();
    const auto pairs = pairsOf(draft);
    VoiceMemo memo;
    const QString date = DateFormat::abbreviatedDateShortTime(memo.created);
    // A memo filed under neither a scene nor a day shows its date alone.
    QCOMPARE(VoiceMemos::meta(draft, pairs, memo), date);
    memo.sceneID = draft.planning->sceneIDs[0];
    memo.shootDayID = QUuid::createUuid();  // a day deleted since
    QCOMPARE(VoiceMemos::meta(draft, pairs, memo), u"%1  ·  Scene 1 · INT. KITCHEN - DAY  ·  Shoot day"_s.arg(date));
}

// The project target lists every memo, filed or not, while a scene or day target lists its own.
// The memo added last comes first, so adding project, scene, day gives day, scene, project.
void TestVoiceMemos::listFollowsTheTarget()
{
    Draft draft = plannedProject();
    const QUuid scene = draft.planning->sceneIDs[0];
    const QUuid day = draft.planning->shootDays->first().id;
    addVoiceMemo(draft, VoiceMemos::makeMemo("a", 1, u"project"_s, {}, Attachment::project()));
    addVoiceMemo(draft, VoiceMemos::makeMemo("b", 1, u"scene"_s, {}, Attachment::scene(scene)));
    addVoiceMemo(draft, VoiceMemos::makeMemo("c", 1, u"day"_s, {}, Attachment::shootDay(day)));
    auto titles = [&](const Attachment &attachment) {
        QStringList result;
        for (const VoiceMemo &memo : VoiceMemos::memos(draft, attachment))
            result.append(memo.title);
        return result;
    };
    QCOMPARE(titles(Attachment::project()), (QStringList{u"day"_s, u"scene"_s, u"project"_s}));
    QCOMPARE(titles(Attachment::scene(scene)), QStringList{u"scene"_s});
    QCOMPARE(titles(Attachment::shootDay(day)), QStringList{u"day"_s});
    // A scene without memos gives an empty list and does not fall back to the project's.
    QVERIFY(titles(Attachment::scene(QUuid::createUuid())).isEmpty());
}

void TestVoiceMemos::savedMemoKeepsTypedTextAndItsTarget_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("project") << 0;
    QTest::newRow("scene") << 1;
    QTest::newRow("shoot day") << 2;
}

void TestVoiceMemos::savedMemoKeepsTypedTextAndItsTarget()
{
    QFETCH(int, kind);
    const QUuid id = QUuid::createUuid();
    const Attachment attachment = kind == 0 ? Attachment::project()
                                  : kind == 1 ? Attachment::scene(id)
                                              : Attachment::shootDay(id);
    const VoiceMemo memo = VoiceMemos::makeMemo("bytes", 65.9, u"   "_s, u"  "_s, attachment);
    QCOMPARE(memo.title, u"   "_s);  // stored as typed; the card shows the date instead
    QCOMPARE(memo.note, u"  "_s);
    QCOMPARE(memo.audio, QByteArrayLiteral("bytes"));
    // The stored length goes up to 66 seconds and reads 1:06, whereas the running timer cuts the
    // same 65.9 down to 1:05.
    QCOMPARE(memo.durationLabel(), u"1:06"_s);
    // The target decides which id is set: a scene sets the first, a day the second, and the
    // project leaves both empty. An id in the wrong field would file the memo elsewhere.
    QCOMPARE(memo.sceneID, kind == 1 ? std::optional<QUuid>(id) : std::nullopt);
    QCOMPARE(memo.shootDayID, kind == 2 ? std::optional<QUuid>(id) : std::nullopt);
}

void TestVoiceMemos::followingTheHostsTarget_data()
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QUuid user = QUuid::createUuid();
    QTest::addColumn<Attachment>("current");
    QTest::addColumn<Attachment>("previous");
    QTest::addColumn<Attachment>("requested");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<Attachment>("result");
    // The panel moves to the host's new target when it is idle and still on the target the host
    // gave before. If the current target differs from the previous one, the user picked it and it
    // stays.
    QTest::newRow("idle on the old target follows") << Attachment::scene(a) << Attachment::scene(a)
                                                    << Attachment::scene(b) << false << Attachment::scene(b);
    QTest::newRow("the user's own choice stands") << Attachment::scene(user) << Attachment::scene(a)
                                                  << Attachment::scene(b) << false << Attachment::scene(user);
    // Current and previous are equal here, which would normally mean following. Being busy
    // outweighs that, so a memo is filed under the target it was started for.
    QTest::newRow("recording keeps the target") << Attachment::scene(a) << Attachment::scene(a)
                                                << Attachment::project() << true << Attachment::scene(a);
}

void TestVoiceMemos::followingTheHostsTarget()
{
    QFETCH(Attachment, current);
    QFETCH(Attachment, previous);
    QFETCH(Attachment, requested);
    QFETCH(bool, busy);
    QFETCH(Attachment, result);
    QVERIFY(VoiceMemos::followed(current, previous, requested, busy) == result);
}

void TestVoiceMemos::productionTargetFromSelectedScene()
{
    const Draft draft = plannedProject();
    // The selected scene is given by its number counted from 1, so 2 leads to the id at index 1.
    QVERIFY(VoiceMemos::forSelectedScene(draft, 2) == Attachment::scene(draft.planning->sceneIDs[1]));
    QVERIFY(VoiceMemos::forSelectedScene(draft, 0) == Attachment::project());
    // Number 6 lies past both the four scenes and the five ids, so it falls back to the project,
    // as 0 does.
    QVERIFY(VoiceMemos::forSelectedScene(draft, 6) == Attachment::project());
    QVERIFY(VoiceMemos::forSelectedScene(Draft{}, 1) == Attachment::project());
}

QTEST_GUILESS_MAIN(TestVoiceMemos)
#include "tst_voicememos.moc"

// The Shoot Days tab's rules: days, edits of a day, drops, available scenes, groups and the summary.
#include "library/schedulesearch.h"
#include "planning/projectplanning.h"
#include "planning/shootschedule.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace ShootSchedule;

namespace {

// Checks the shoot schedule on drafts held in memory. Tests that need stored days build a fresh
// Project, change it through calls such as place, moveToDay or accept, and read the result back as
// scene numbers. Table rows cannot hold ids that exist only once a Project is built, so they name
// scenes by number and days by key, and Project translates them. In the script TOM speaks in scene
// 1, ANN in scene 2, both in scene 3 and no one in scenes 4 and 5; the cast, search and group
// results below depend on that.
const QString script = u"INT. KITCHEN - DAY\n"
                       "\n"
                       "Steam rises.\n"
                       "\n"
                       "TOM\n"
                       "Smells good.\n"
                       "\n"
                       "EXT. STREET - NIGHT\n"
                       "\n"
                       "ANN\n"
                       "Taxi!\n"
                       "\n"
                       "INT. KITCHEN - NIGHT\n"
                       "\n"
                       "TOM\n"
                       "Late again.\n"
                       "\n"
                       "ANN\n"
                       "Always.\n"
                       "\n"
                       "INT. ATTIC - DAY\n"
                       "\n"
                       "Dust.\n"
                       "\n"
                       "EXT. PIER - DUSK\n"
                       "\n"
                       "Gulls circle over the water.\n"_s;

// Five scenes; Day 1 (May 4) holds scenes 1 and 2, Day 2 (May 5) scene 3. `gone` names no day.
struct Project {
    Draft draft;
    QUuid day1;
    QUuid day2;
    QUuid gone = QUuid::createUuid();

    // Builds the plan first and the days after it, since id() reads the scene ids from
    // draft.planning.
    Project()
    {
        draft.title = u"Fixture"_s;
        draft.source = script;
        // Needs the source set above: the plan's scene ids are paired with the scenes of the
        // script.
        preparePlanning(draft);
        ShootDay one;
        one.name = u"Day 1"_s;
        one.date = Date::fromDateTime(QDateTime(QDate(2026, 5, 4), QTime(0, 0)));
        one.sceneIDs = {id(1), id(2)};
        ShootDay two;
        two.name = u"Day 2"_s;
        two.date = Date::fromDateTime(QDateTime(QDate(2026, 5, 5), QTime(0, 0)));
        two.sceneIDs = {id(3)};
        // The ids are those the two ShootDay values already carry; nothing here assigns one.
        day1 = one.id;
        day2 = two.id;
        // Stored out of date order on purpose.
        draft.planning->shootDays = QList<ShootDay>{two, one};
    }

    // Scene numbers start at 1, so id(0) would read outside the list. The lookup uses the plan's
    // current list: a test that removes or replaces an entry must fetch the old id beforehand.
    QUuid id(int number) const { return draft.planning->sceneIDs.at(number - 1); }
    // A key other than day1 and day2 gives the id of no stored day, which also holds for the key
    // "empty" in the summary table.
    QUuid dayID(const QString &key) const { return key == u"day1"_s ? day1 : key == u"day2"_s ? day2 : gone; }
    // Returns a copy, so changes to it reach the draft only through saveDay. An unknown id gives a
    // default day without scenes.
    ShootDay day(const QUuid &dayID) const
    {
        for (const ShootDay &stored : *draft.planning->shootDays) {
            if (stored.id == dayID)
                return stored;
        }
        return {};
    }
    // A day's scenes by number: "1 2".
    QString order(const QUuid &dayID) const
    {
        QStringList numbers;
        // A scene id that the plan no longer lists shows as 0, because indexOf returns -1 for it.
        for (const QUuid &scene : day(dayID).sceneIDs)
            numbers << QString::number(draft.planning->sceneIDs.indexOf(scene) + 1);
        return numbers.join(u' ');
    }
    // Turns the tables' 0 into "no scene", which place and accept take as the end of the day.
    std::optional<QUuid> scene(int number) const
    {
        return number == 0 ? std::nullopt : std::optional<QUuid>(id(number));
    }
};

// Writes groups as one line, such as "ANN:2,3 | TOM:1,3", so that one comparison covers group
// order, ids and members. A scene without a script scene behind it is written as 0.
QString names(const QList<Group> &groups)
{
    QStringList parts;
    for (const Group &group : groups) {
        QStringList numbers;
        for (const ShootScene &scene : group.scenes)
            numbers << QString::number(scene.scene ? scene.scene->number : 0);
        parts << group.id + u':' + numbers.join(u',');
    }
    return parts.join(u" | "_s);
}

} // namespace

// Several slots share their name with the function they test. Inside the class the plain name
// finds the slot, so those calls need the ShootSchedule:: prefix.
class TestShootSchedule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this once before the tests. The expected texts hold dates such as "May 4, 2026",
    // which would differ under another default locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void groupingsReadOnlyTheirTitles()
    {
        QStringList titles;
        for (Grouping grouping : allGroupings()) {
            titles << rawValue(grouping);
            // Title and value must convert both ways; the checks after the loop show that another
            // letter case or an empty title is refused.
            QCOMPARE(parseGrouping(rawValue(grouping)), grouping);
        }
        QCOMPARE(titles, (QStringList{u"Script Order"_s, u"By Location"_s, u"By Cast"_s}));
        QCOMPARE(parseGrouping(u"by cast"_s), std::nullopt);
        QCOMPARE(parseGrouping(QString()), std::nullopt);
    }

    void shownDay_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none selected: first by date") << QString() << u"Day 1"_s;
        QTest::newRow("selected day") << u"day2"_s << u"Day 2"_s;
        QTest::newRow("selected day no longer exists: first by date") << u"gone"_s << u"Day 1"_s;
    }
    void shownDay()
    {
        QFETCH(QString, selected);
        QFETCH(QString, shown);
        Project p;
        const auto id = selected.isEmpty() ? std::nullopt : std::optional<QUuid>(p.dayID(selected));
        // Day 1 is stored second, so this fails if the fallback takes the first stored day instead
        // of the earliest date.
        QCOMPARE(ShootSchedule::shownDay(p.draft, id)->name, shown);

        Draft bare;
        bare.source = script;
        // Without a plan there is no day to fall back to, whether or not an id was asked for.
        QVERIFY(!ShootSchedule::shownDay(bare, id));
        QCOMPARE(newDay(bare).name, u"Day 1"_s);
        // Two stored days lead to Day 3, as none led to Day 1 above.
        QCOMPARE(newDay(p.draft).name, u"Day 3"_s);
    }

    void savingADay()
    {
        // A new day on a project without a plan creates the plan with that one day.
        Draft bare;
        bare.source = script;
        const ShootDay fresh = newDay(bare);
        saveDay(bare, fresh);
        QVERIFY(bare.planning);
        // Saving the first day also gives the script's five scenes their ids, not just the day its
        // place.
        QCOMPARE(bare.planning->sceneIDs.size(), 5);
        QCOMPARE(bare.planning->shootDays->size(), 1);
        QCOMPARE(ShootSchedule::shownDay(bare, fresh.id)->id, fresh.id);

        // An existing day is replaced whole and keeps its place in the stored list.
        Project p;
        ShootDay edited = p.day(p.day2);
        edited.name = u"Night Shoot"_s;
        // Scene 3 is left out and the new scenes run against script order, so a merge with the
        // stored day or a sort would show up in the checks below.
        edited.sceneIDs = {p.id(5), p.id(4)};
        // A budget of 0 is a value of its own, different from having no budget.
        edited.eighthsBudget = 0;
        saveDay(p.draft, edited);
        QCOMPARE(p.draft.planning->shootDays->size(), 2);
        // Day 2 was stored first and must still be there, equal in its fields to the edited copy.
        QVERIFY(p.draft.planning->shootDays->at(0) == edited);
        QCOMPARE(p.order(p.day2), u"5 4"_s);

        // A day whose id is no longer stored is added as a new day at the end.
        QVERIFY(removeDay(p.draft, p.day1));
        // Stands for a sheet still open on a day that was removed meanwhile: it carries the old
        // id, but the list has no entry to replace.
        ShootDay stale;
        stale.id = p.day1;
        stale.name = u"Day 1"_s;
        saveDay(p.draft, stale);
        // The count went from 2 to 1 with the removal and is back at 2.
        QCOMPARE(p.draft.planning->shootDays->size(), 2);
        QCOMPARE(p.draft.planning->shootDays->last().id, p.day1);
    }

    void removingADay_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<int>("left");
        QTest::newRow("stored day") << u"day1"_s << true << 1;
        QTest::newRow("day no longer exists") << u"gone"_s << false << 2;
    }
    void removingADay()
    {
        QFETCH(QString, day);
        QFETCH(bool, removed);
        QFETCH(int, left);
        Project p;
        // The return value tells whether a day was found, so an unknown id must give false and
        // leave both days stored.
        QCOMPARE(removeDay(p.draft, p.dayID(day)), removed);
        QCOMPARE(p.draft.planning->shootDays->size(), left);
        // The scenes stay in the project.
        QCOMPARE(p.draft.planning->sceneIDs.size(), 5);
        Draft bare;
        // A draft without a plan gives false as well.
        QVERIFY(!removeDay(bare, p.day1));
    }

    void editsOfADay_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("day");
        QTest::addColumn<int>("scene");
        // The scene in front of which the placed scene goes. Only the "place" rows read this
        // column.
        QTest::addColumn<int>("before");  // 0: none
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("order");  // of Day 1 afterwards

        QTest::newRow("place a new scene before a row") << u"place"_s << u"day1"_s << 4 << 2 << true << u"1 4 2"_s;
        QTest::newRow("place a new scene at the end") << u"place"_s << u"day1"_s << 4 << 0 << true << u"1 2 4"_s;
        // Placing a scene that is already on the day moves its row; it is not listed twice.
        QTest::newRow("place a row before the first row") << u"place"_s << u"day1"_s << 2 << 1 << true << u"2 1"_s;
        // Scene 2 is already last, so the order stays the same and the call reports false.
        QTest::newRow("place the last row at the end: unchanged") << u"place"_s << u"day1"_s << 2 << 0 << false
                                                                  << u"1 2"_s;
        QTest::newRow("place a scene on its own row") << u"place"_s << u"day1"_s << 1 << 1 << false << u"1 2"_s;
        // Scene 4 is not on Day 1, so there is no row to insert before and scene 5 goes to the end
        // instead of being refused.
        QTest::newRow("place before a scene not on the day: at the end") << u"place"_s << u"day1"_s << 5 << 4
                                                                         << true << u"1 2 5"_s;
        QTest::newRow("place on a day that no longer exists") << u"place"_s << u"gone"_s << 4 << 0 << false
                                                              << u"1 2"_s;
        QTest::newRow("move earlier") << u"earlier"_s << u"day1"_s << 2 << 0 << true << u"2 1"_s;
        // Moving past either end of the day reports false; the row does not wrap around to the
        // other end.
        QTest::newRow("move earlier on the first row") << u"earlier"_s << u"day1"_s << 1 << 0 << false << u"1 2"_s;
        QTest::newRow("move later on the last row") << u"later"_s << u"day1"_s << 2 << 0 << false << u"1 2"_s;
        QTest::newRow("move on a day that no longer exists") << u"later"_s << u"gone"_s << 1 << 0 << false
                                                             << u"1 2"_s;
        QTest::newRow("unassign") << u"unassign"_s << u"day1"_s << 1 << 0 << true << u"2"_s;
        QTest::newRow("unassign a scene not on the day") << u"unassign"_s << u"day1"_s << 3 << 0 << false
                                                         << u"1 2"_s;
        QTest::newRow("unassign on a day that no longer exists") << u"unassign"_s << u"gone"_s << 1 << 0 << false
                                                                 << u"1 2"_s;
        // The group is passed as 4 1 3 2 5. Scenes 1 and 2 keep their rows, and the rest are
        // appended in the group's order, which gives 4 3 5 and not 3 4 5.
        QTest::newRow("add a group of five, two already there") << u"group"_s << u"day1"_s << 0 << 0 << true
                                                                << u"1 2 4 3 5"_s;
        QTest::newRow("add a group to a day that no longer exists") << u"group"_s << u"gone"_s << 0 << 0 << false
                                                                    << u"1 2"_s;
    }
    void editsOfADay()
    {
        QFETCH(QString, action);
        QFETCH(QString, day);
        QFETCH(int, scene);
        QFETCH(int, before);
        QFETCH(bool, changed);
        QFETCH(QString, order);
        Project p;
        // A copy taken before the edit, so that refused edits can be compared with the plan as it
        // was.
        const Planning planBefore = *p.draft.planning;
        const QUuid dayID = p.dayID(day);
        bool result = false;
        // The action names must match the table exactly; an unknown one runs nothing and leaves
        // the result false.
        if (action == u"place"_s)
            result = place(p.draft, p.id(scene), dayID, p.scene(before));
        else if (action == u"earlier"_s)
            result = moveScene(p.draft, dayID, p.id(scene), -1);
        else if (action == u"later"_s)
            result = moveScene(p.draft, dayID, p.id(scene), +1);
        else if (action == u"unassign"_s)
            result = unassign(p.draft, dayID, p.id(scene));
        else if (action == u"group"_s)
            result = addGroup(p.draft, Group{u"Group"_s, shootScenes(p.draft, QList<QUuid>{p.id(4), p.id(1), p.id(3), p.id(2), p.id(5)})},
                              dayID);
        QCOMPARE(result, changed);
        QCOMPARE(p.order(p.day1), order);
        // Nothing ever leaves another day.
        QCOMPARE(p.order(p.day2), u"3"_s);
        // False has to mean that nothing was written, so the whole list of days is compared and
        // not just the scene order.
        if (!changed)
            QVERIFY(p.draft.planning->shootDays == planBefore.shootDays);

        Draft bare;
        bare.source = script;
        QVERIFY(!place(bare, p.id(1), p.day1, std::nullopt));
        // Unlike saveDay, a refused place does not create a plan.
        QVERIFY(!bare.planning);
    }

    void headingNotes()
    {
        Project p;
        // Sets the note on Day 1, which is stored last. Its text differs from the script's heading
        // "INT. KITCHEN - DAY", and that difference is what makes the row report a revision.
        p.draft.planning->shootDays->last().scheduledHeadings = QMap<QUuid, QString>{{p.id(1), u"INT. HALL - DAY"_s}};
        QVERIFY(shootScenes(p.draft, p.day(p.day1)).at(0).scheduleRevision(p.day(p.day1)));
        QVERIFY(!markHeadingReviewed(p.draft, p.gone, p.id(1)));
        // Scene 2 is on the day but has no note, so there is nothing to review.
        QVERIFY(!markHeadingReviewed(p.draft, p.day1, p.id(2)));
        QVERIFY(markHeadingReviewed(p.draft, p.day1, p.id(1)));
        // The last note reviewed leaves an empty record, not an absent one.
        QVERIFY(p.day(p.day1).scheduledHeadings);
        QVERIFY(p.day(p.day1).scheduledHeadings->isEmpty());
        // The first review took the note away, so a second one changes nothing and reports false.
        QVERIFY(!markHeadingReviewed(p.draft, p.day1, p.id(1)));
    }

    void movingToAnotherDay_data()
    {
        QTest::addColumn<int>("scene");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("day1");
        QTest::addColumn<QString>("day2");
        // Day 1 starts as 3 1 2 in this test and Day 2 as 3; scene 1 leaves the first and joins
        // the end of the second.
        QTest::newRow("to the end of the other day") << 1 << u"day1"_s << u"day2"_s << true << u"3 2"_s << u"3 1"_s;
        // Day 1 already lists scene 3, so it gets no second row. Day 2 loses its only scene, but
        // the call still counts as a change.
        QTest::newRow("to a day that holds it: only leaves this day") << 3 << u"day2"_s << u"day1"_s << true
                                                                      << u"3 1 2"_s << QString();
        QTest::newRow("a scene not on the day") << 4 << u"day1"_s << u"day2"_s << false << u"3 1 2"_s << u"3"_s;
        // The target is missing, so scene 1 must stay where it is. Taking it off Day 1 before
        // checking the target would lose it.
        QTest::newRow("to a day that no longer exists") << 1 << u"day1"_s << u"gone"_s << false << u"3 1 2"_s
                                                        << u"3"_s;
        QTest::newRow("from a day that no longer exists") << 1 << u"gone"_s << u"day2"_s << false << u"3 1 2"_s
                                                          << u"3"_s;
    }
    void movingToAnotherDay()
    {
        QFETCH(int, scene);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, changed);
        QFETCH(QString, day1);
        QFETCH(QString, day2);
        Project p;
        // Puts scene 3 on both days, which the row moving it to a day that already holds it needs.
        p.draft.planning->shootDays->last().sceneIDs.prepend(p.id(3));
        QCOMPARE(moveToDay(p.draft, p.id(scene), p.dayID(from), p.dayID(to)), changed);
        QCOMPARE(p.order(p.day1), day1);
        QCOMPARE(p.order(p.day2), day2);
    }

    void movingCarriesThePendingHeadingNote()
    {
        // By the row's "Move to Day" and by assigning a scene scheduled elsewhere alike.
        for (const bool assigning : {false, true}) {
            Project p;
            p.draft.planning->shootDays->last().scheduledHeadings = QMap<QUuid, QString>{{p.id(1), u"INT. HALL - DAY"_s}};
            // The two calls differ in what they are told: assignScene gets only the target day,
            // while moveToDay is also given the day to leave. Both must end in the same state.
            if (assigning)
                assignScene(*p.draft.planning, p.id(1), p.day2);
            else
                QVERIFY(moveToDay(p.draft, p.id(1), p.day1, p.day2));
            QCOMPARE(p.order(p.day1), u"2"_s);
            QCOMPARE(p.order(p.day2), u"3 1"_s);
            // The note leaves Day 1 with the scene, and its record stays behind empty, not absent.
            QVERIFY(p.day(p.day1).scheduledHeadings->isEmpty());
            QCOMPARE(p.day(p.day2).scheduledHeadings->value(p.id(1)), u"INT. HALL - DAY"_s);
            const ShootScene moved = shootScenes(p.draft, QList<QUuid>{p.id(1)}).at(0);
            // The moved note still differs from the script's heading, so the revision now shows on
            // Day 2.
            QVERIFY(moved.scheduleRevision(p.day(p.day2)));
        }
    }

    void payload_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parses");
        const QString id = u"0F8FAD5B-D9CB-469F-A165-70867728950E"_s;
        QTest::newRow("upper case, as dragged") << id << true;
        QTest::newRow("lower case") << id.toLower() << true;
        // QUuid's own parser accepts braces, so parsePayload has to be stricter than that parser.
        QTest::newRow("braces") << u'{' + id + u'}' << false;
        QTest::newRow("35 characters") << id.chopped(1) << false;
        QTest::newRow("37 characters") << id + u'0' << false;
        // This text and those down to the nil id are all 36 characters long, so a check of the
        // length alone would let them through.
        QTest::newRow("leading space") << u' ' + id.chopped(1) << false;
        QTest::newRow("trailing line end") << id.chopped(1) + u'\n' << false;
        QTest::newRow("not hexadecimal") << u"0F8FAD5B-D9CB-469F-A165-70867728950G"_s << false;
        QTest::newRow("hyphens moved") << u"0F8FAD5BD-9CB-469F-A165-70867728950E"_s << false;
        QTest::newRow("no hyphens, padded") << u"0F8FAD5BD9CB469FA16570867728950E0000"_s << false;
        // Correctly formed, but refused because a nil id names no scene.
        QTest::newRow("nil id") << u"00000000-0000-0000-0000-000000000000"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void payload()
    {
        QFETCH(QString, text);
        QFETCH(bool, parses);
        const std::optional<QUuid> id = parsePayload(text);
        QCOMPARE(id.has_value(), parses);
        // Writing the id again gives upper case, so text dropped in lower case comes back as its
        // upper-case form.
        if (parses)
            QCOMPARE(ShootSchedule::payload(*id), text.toUpper());
    }

    void drops_data()
    {
        // A letter after the number changes the form of the payload: "#4l" is scene 4 in lower
        // case and "#4b" is scene 4 in braces.
        QTest::addColumn<QStringList>("texts");  // "#n": scene n's payload, "#x": an id the plan lacks
        QTest::addColumn<QString>("day");
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("order");
        QTest::newRow("no text") << QStringList() << u"day1"_s << 0 << false << u"1 2"_s;
        QTest::newRow("available scene on a row") << QStringList{u"#4"_s} << u"day1"_s << 2 << true << u"1 4 2"_s;
        QTest::newRow("available scene on the end zone") << QStringList{u"#4"_s} << u"day1"_s << 0 << true
                                                         << u"1 2 4"_s;
        QTest::newRow("row on the row above") << QStringList{u"#2"_s} << u"day1"_s << 1 << true << u"2 1"_s;
        // The end zone is 0 in the "before" column. Dropping row 1 there moves it behind row 2.
        QTest::newRow("row on the end zone") << QStringList{u"#1"_s} << u"day1"_s << 0 << true << u"2 1"_s;
        QTest::newRow("row on its own row") << QStringList{u"#1"_s} << u"day1"_s << 1 << false << u"1 2"_s;
        // Scene 1 already stands right before scene 2, so the drop is reported as not accepted.
        QTest::newRow("row on the row below: nothing changes") << QStringList{u"#1"_s} << u"day1"_s << 2 << false
                                                               << u"1 2"_s;
        QTest::newRow("lower-case payload") << QStringList{u"#4l"_s} << u"day1"_s << 0 << true << u"1 2 4"_s;
        QTest::newRow("only the first text counts") << QStringList{u"#4"_s, u"#5"_s} << u"day1"_s << 0 << true
                                                    << u"1 2 4"_s;
        // A valid second text does not make up for a first one that is no id.
        QTest::newRow("first text not an id") << QStringList{u"scene 4"_s, u"#4"_s} << u"day1"_s << 0 << false
                                              << u"1 2"_s;
        QTest::newRow("id in braces") << QStringList{u"#4b"_s} << u"day1"_s << 0 << false << u"1 2"_s;
        // The payload is well formed, so parsing succeeds; the drop is refused because the id is
        // not among the plan's scenes.
        QTest::newRow("id the plan does not know") << QStringList{u"#x"_s} << u"day1"_s << 0 << false << u"1 2"_s;
        QTest::newRow("day no longer exists") << QStringList{u"#4"_s} << u"gone"_s << 0 << false << u"1 2"_s;
    }
    void drops()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, day);
        QFETCH(int, before);
        QFETCH(bool, accepted);
        QFETCH(QString, order);
        Project p;
        QStringList dropped;
        for (const QString &text : texts) {
            if (!text.startsWith(u'#')) {
                dropped << text;
            } else if (text == u"#x"_s) {
                dropped << ShootSchedule::payload(QUuid::createUuid());
            } else {
                // Reads a single digit, so the table can name scenes 1 to 9 only.
                const QString id = ShootSchedule::payload(p.id(text.mid(1, 1).toInt()));
                dropped << (text.endsWith(u'l') ? id.toLower() : text.endsWith(u'b') ? u'{' + id + u'}' : id);
            }
        }
        QCOMPARE(accept(p.draft, dropped, p.dayID(day), p.scene(before)), accepted);
        QCOMPARE(p.order(p.day1), order);
        QCOMPARE(p.order(p.day2), u"3"_s);
    }

    void dropOfARemovedScene()
    {
        // A scene deleted from the script is refused, and a row of it cannot be dragged elsewhere.
        Project p;
        // Kept before the removal below, after which the plan has four scenes and id(5) would read
        // past its end.
        const QUuid scene5 = p.id(5);
        p.draft.planning->shootDays->last().sceneIDs.append(scene5);
        // Only the plan's list loses the scene; Day 1 still has a row with its id.
        p.draft.planning->sceneIDs.removeLast();
        // Even a move within its own day is refused, and so is the move to Day 2 that follows.
        QVERIFY(!accept(p.draft, {ShootSchedule::payload(scene5)}, p.day1, p.id(1)));
        QVERIFY(!accept(p.draft, {ShootSchedule::payload(scene5)}, p.day2, std::nullopt));
        // The refused drops leave the row in place at the end of Day 1.
        QCOMPARE(p.day(p.day1).sceneIDs.last(), scene5);
    }

    void candidates_data()
    {
        QTest::addColumn<bool>("unscheduledOnly");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("numbers");
        // Scene 3 is missing here because it is on Day 2; the next row turns the limit off and
        // offers it for Day 1 as well.
        QTest::newRow("unscheduled only") << true << u"day1"_s << u"4 5"_s;
        QTest::newRow("every scene not on the day") << false << u"day1"_s << u"3 4 5"_s;
        QTest::newRow("other day") << false << u"day2"_s << u"1 2 4 5"_s;
    }
    void candidates()
    {
        QFETCH(bool, unscheduledOnly);
        QFETCH(QString, day);
        QFETCH(QString, numbers);
        Project p;
        QStringList shown;
        for (const ShootScene &scene : ShootSchedule::candidates(p.draft, p.day(p.dayID(day)), unscheduledOnly))
            shown << QString::number(scene.scene->number);
        QCOMPARE(shown.join(u' '), numbers);
        Draft bare;
        // Without a plan there are no scenes to offer, whatever the day holds.
        QVERIFY(ShootSchedule::candidates(bare, p.day(p.day1), false).isEmpty());
    }

    void groups_data()
    {
        QTest::addColumn<QString>("grouping");
        QTest::addColumn<QString>("groups");
        // The single group has an empty id, so the expected text starts with the colon. The 0 at
        // the end is the scene that left the script.
        QTest::newRow("script order: one group") << u"Script Order"_s << u":1,2,3,4,5,0"_s;
        // Plain order: upper case before lower case; letter case makes separate places.
        QTest::newRow("by location") << u"By Location"_s
                                     << u"KITCHEN:1 | Kitchen:3 | PIER:5 | STREET:2 | Unknown location:0 | attic:4"_s;
        // Scene 3 is listed under both ANN and TOM. "No cast listed" takes its place by its text,
        // between the two names, and also collects the scene that left the script.
        QTest::newRow("by cast, a scene in each of its groups")
            << u"By Cast"_s << u"ANN:2,3 | No cast listed:4,5,0 | TOM:1,3"_s;
    }
    void groups()
    {
        QFETCH(QString, grouping);
        QFETCH(QString, groups);
        Project p;
        QList<QUuid> ids = p.draft.planning->sceneIDs;
        ids.append(QUuid::createUuid());  // a scene that left the script
        // The scenes are a local list, so the headings can be changed below without touching the
        // script.
        QList<ShootScene> scenes = shootScenes(p.draft, ids);
        // Headings as an imported file may spell them; the script model keeps their case.
        scenes[2].scene->title = u"INT. Kitchen - NIGHT"_s;
        scenes[3].scene->title = u"INT. attic - DAY"_s;
        QCOMPARE(names(ShootSchedule::groups(scenes, *parseGrouping(grouping))), groups);
        // No scenes means no groups, even in script order, where one empty group might be
        // expected.
        QVERIFY(ShootSchedule::groups({}, *parseGrouping(grouping)).isEmpty());
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("numbers");
        QTest::newRow("empty keeps all") << QString() << u"1 2 3 4 5"_s;
        QTest::newRow("heading, any case") << u"kitchen"_s << u"1 3"_s;
        QTest::newRow("accents ignored") << u"Kítchen"_s << u"1 3"_s;
        // Matches part of ANN, who speaks in scenes 2 and 3; none of the headings contains these
        // letters.
        QTest::newRow("cast name") << u"an"_s << u"2 3"_s;
        QTest::newRow("scene number") << u"4"_s << u"4"_s;
        // The query is not trimmed: with the space it equals no scene number, and no heading
        // contains it either.
        QTest::newRow("number with a space: not the number") << u" 4"_s << QString();
        // Finds DAY in scenes 1 and 4 and DUSK in scene 5. Trimming the query or treating it as
        // words would change the result.
        QTest::newRow("space is searched as typed") << u" - D"_s << u"1 4 5"_s;
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QString, numbers);
        Project p;
        QStringList shown;
        for (const ShootScene &scene : ScheduleSearch::filter(shootScenes(p.draft, p.draft.planning->sceneIDs), query))
            shown << QString::number(scene.scene->number);
        QCOMPARE(shown.join(u' '), numbers);
    }

    void summaryLine_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("budget");  // -1: none
        QTest::addColumn<bool>("removeScene2");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("over");
        QTest::newRow("no budget") << u"day1"_s << -1 << false
                                   << u"May 4, 2026  ·  2 scenes  ·  2 eighths  ·  no budget  ·  2 to review"_s << false;
        // Two eighths against a budget of 2 is not over; only more than the budget is.
        QTest::newRow("within budget") << u"day1"_s << 2 << false
                                       << u"May 4, 2026  ·  2 scenes  ·  2 eighths  ·  budget 2  ·  2 to review"_s
                                       << false;
        QTest::newRow("over budget") << u"day1"_s << 1 << false
                                     << u"May 4, 2026  ·  2 scenes  ·  2 eighths  ·  OVER 1 budget  ·  2 to review"_s
                                     << true;
        // The day still lists both scenes, but one no longer pairs with the script. It drops out
        // of the scene and eighths figures, which brings the day down to its budget of 1, yet it
        // stays in the number to review.
        QTest::newRow("removed scene: reviewed, not counted")
            << u"day1"_s << 1 << true << u"May 4, 2026  ·  1 scenes  ·  1 eighths  ·  budget 1  ·  2 to review"_s
            << false;
        QTest::newRow("selected day no longer exists: the first day's")
            << u"gone"_s << -1 << false << u"May 4, 2026  ·  2 scenes  ·  2 eighths  ·  no budget  ·  2 to review"_s
            << false;
        // A budget of 0 is written as "budget 0", not as "no budget", and 0 eighths do not exceed
        // it.
        QTest::newRow("zero budget on an empty day")
            << u"empty"_s << 0 << false << u"May 6, 2026  ·  0 scenes  ·  0 eighths  ·  budget 0  ·  0 to review"_s
            << false;
    }
    void summaryLine()
    {
        QFETCH(QString, selected);
        QFETCH(int, budget);
        QFETCH(bool, removeScene2);
        QFETCH(QString, line);
        QFETCH(bool, over);
        Project p;
        // For the key "empty" this gives the id of no day at first; the block below adds that day
        // and puts its id here.
        std::optional<QUuid> selectedID = p.dayID(selected);
        if (selected == u"empty"_s) {
            ShootDay empty;
            empty.name = u"Day 3"_s;
            empty.date = Date::fromDateTime(QDateTime(QDate(2026, 5, 6), QTime(0, 0)));
            p.draft.planning->shootDays->append(empty);
            selectedID = empty.id;
        }
        // Sets the budget on each stored day, since the row with a missing day is summed up on the
        // fallback day. It has to run after the empty day is added.
        for (ShootDay &day : *p.draft.planning->shootDays)
            day.eighthsBudget = budget < 0 ? std::nullopt : std::optional<int>(budget);
        if (removeScene2)
            p.draft.planning->sceneIDs[1] = QUuid::createUuid();  // the street's id no longer pairs
        // Read only after the changes above, so that the day carries the row's budget and its
        // scenes are built from the changed plan.
        const ShootDay day = *ShootSchedule::shownDay(p.draft, selectedID);
        const Summary figures = summary(p.draft, day, shootScenes(p.draft, day));
        QCOMPARE(figures.line(), line);
        QCOMPARE(figures.over, over);
    }

    void rowFigures()
    {
        Project p;
        ShootScene scene = shootScenes(p.draft, QList<QUuid>{p.id(1)}).at(0);
        // A scene without shots gives no text at all, not "0 of 0".
        QCOMPARE(shotsFilmed(scene), std::nullopt);
        // One shot of each status: all three count towards the total, but only the filmed one
        // towards the number filmed, so a pickup does not.
        for (const ShotStatus status : {ShotStatus::filmed, ShotStatus::planned, ShotStatus::pickup}) {
            Shot shot;
            shot.sceneID = p.id(1);
            shot.status = status;
            p.draft.planning->shots.append(shot);
        }
        // Built again, so that the row comes from a plan that holds the three shots.
        scene = shootScenes(p.draft, QList<QUuid>{p.id(1)}).at(0);
        QCOMPARE(shotsFilmed(scene), u"1 of 3 shots filmed"_s);

        QCOMPARE(dayTitle(p.day(p.day2)), u"Day 2 · May 5, 2026"_s);
        QStringList others;
        for (const ShootDay &day : otherDays(p.draft, p.day2))
            others << day.name;
        QCOMPARE(others, QStringList{u"Day 1"_s});
        // An id that matches no day leaves nothing out, so both days are listed.
        QCOMPARE(otherDays(p.draft, p.gone).size(), 2);
        // Sorted by name, not by scene: TOM speaks in scene 1 and ANN in scene 2.
        QCOMPARE(people(p.draft, p.day(p.day1)), (QStringList{u"ANN"_s, u"TOM"_s}));
        ShootDay blank;
        blank.address = u"  \n"_s;
        // Spaces and line ends alone count as no address.
        QCOMPARE(address(blank), QString());
        QVERIFY(hasLiveScenes(shootScenes(p.draft, p.day(p.day1))));
        // A scene id that the plan does not know still yields a row, but not a live one.
        QVERIFY(!hasLiveScenes(shootScenes(p.draft, QList<QUuid>{QUuid::createUuid()})));
    }

    // The day sheet's people come from the scenes the store already parsed, not from a parse of its
    // own: given scenes whose cues differ from the text, those scenes' cast is listed.
    void peopleFromTheGivenScenes()
    {
        Project p;
        QList<ScriptScene> scenes = scriptScenes(p.draft);
        // ZED has no cue in the script, so the name can only come from the list passed in.
        scenes[0].cast = QStringList{u"ZED"_s};
        scenes[1].cast = QStringList{u"ANN"_s, u"BEA"_s};
        // Day 1 holds scenes 1 and 2, so their cast is joined, sorted and listed without TOM, whom
        // a parse of the script would bring back.
        QCOMPARE(people(p.draft, p.day(p.day1), scenes), (QStringList{u"ANN"_s, u"BEA"_s, u"ZED"_s}));
        // With the parsed scenes left unchanged, both forms of people() must agree.
        QCOMPARE(people(p.draft, p.day(p.day1), scriptScenes(p.draft)), people(p.draft, p.day(p.day1)));
    }

    void addressButton_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        const QString add = u"Add the set address and parking details"_s;
        const QString edit = u"Edit set address and parking details"_s;
        QTest::newRow("none") << QString() << u"Add Set Address\u2026"_s << add;
        // Treated like an empty address, so both the text and the tool tip offer to add one.
        QTest::newRow("only spaces and line ends") << u"  \n\t"_s << u"Add Set Address\u2026"_s << add;
        QTest::newRow("an address, trimmed") << u"  12 Mill Lane\n"_s << u"12 Mill Lane"_s << edit;
        // Trimming affects only the ends; the line break between the two lines stays in the
        // button's text.
        QTest::newRow("two lines") << u"12 Mill Lane\nGate B"_s << u"12 Mill Lane\nGate B"_s << edit;
    }

    void addressButton()
    {
        QFETCH(QString, address);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        ShootDay day;
        day.address = address;
        const AddressButton button = ShootSchedule::addressButton(day);
        QCOMPARE(button.text, text);
        QCOMPARE(button.toolTip, toolTip);
    }

    void endZone()
    {
        Project p;
        // An empty list gets the text that explains how to assign scenes; once there are rows, the
        // zone only offers the end of the day.
        QCOMPARE(endZoneText({}), u"Drop scenes here or use + to assign them."_s);
        QCOMPARE(endZoneText(shootScenes(p.draft, p.day(p.day1))), u"Drop here to add to the end"_s);
    }

    void pickedGroupAfterTheGroupsChange_data()
    {
        QTest::addColumn<QStringList>("listed");  // {"-"}: nothing listed yet
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("kept");
        const QStringList none{u"-"_s};
        // YARD is not among the listed groups, yet it is kept, because there is no earlier listing
        // it could have vanished from.
        QTest::newRow("first listing keeps the pick") << none << QStringList{u"KITCHEN"_s} << u"YARD"_s << u"YARD"_s;
        QTest::newRow("same keys keep it") << QStringList{u"YARD"_s} << QStringList{u"YARD"_s} << u"YARD"_s << u"YARD"_s;
        QTest::newRow("new keys that still hold it")
            << QStringList{u"YARD"_s} << QStringList{u"KITCHEN"_s, u"YARD"_s} << u"YARD"_s << u"YARD"_s;
        // The empty string stands for All, so losing the picked group shows all scenes instead of
        // none.
        QTest::newRow("its group gone: back to All")
            << QStringList{u"KITCHEN"_s, u"YARD"_s} << QStringList{u"KITCHEN"_s} << u"YARD"_s << QString();
        QTest::newRow("All stays All") << QStringList{u"YARD"_s} << QStringList{u"KITCHEN"_s} << QString() << QString();
    }

    void pickedGroupAfterTheGroupsChange()
    {
        QFETCH(QStringList, listed);
        QFETCH(QStringList, ids);
        QFETCH(QString, picked);
        QFETCH(QString, kept);
        // No listing yet and a listing without groups are different things, so the marker becomes
        // an empty optional and not an empty list.
        const std::optional<QStringList> before = listed == QStringList{u"-"_s} ? std::nullopt
                                                                                : std::optional<QStringList>(listed);
        QCOMPARE(keptGroup(before, ids, picked), kept);
    }
};

// Starts the tests with a QCoreApplication, so they run without a display. The moc output included
// after it must come below the class, since the class is declared in this source and not in a
// header.
QTEST_GUILESS_MAIN(TestShootSchedule)
#include "tst_shootschedule.moc"

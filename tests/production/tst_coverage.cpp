/*
 * Checks the coverage rules on plain data, with no widgets involved. A fixture plan goes through
 * Coverage::groups(), which turns it into headed groups of labelled shots, and those groups then
 * feed visible() for filtering and summary() for the counts. described() flattens groups into one
 * string each, so a single comparison covers headings, order, labels and shot names. The later
 * tests change the plan itself, by shot id, and read the result back from the draft. Every test
 * that needs a plan builds its own, so none depends on what another left behind.
 */
#include "helpers_coverage.h"
#include "library/coverage.h"
#include "planning/projectplanning.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// filterAndSearch_data() has a column of this enum, and Qt Test can only carry types known to the
// metatype system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(CoverageFilter)

namespace {

using CoverageFixtures::Plan;

// Each group as "heading: label name, label name".
QStringList described(const QList<Coverage::Group> &groups)
{
    QStringList result;
    for (const Coverage::Group &group : groups) {
        QStringList shots;
        for (const PlannedShot &row : group.shots)
            shots.append(row.label + u" "_s + row.shot.name());
        // A group without shots still gives its heading, a colon and a space, which is why the
        // kitchen scene is expected as "1. INT. KITCHEN - DAY: " with the blank at the end.
        result.append(group.heading + u": "_s + shots.join(u", "_s));
    }
    return result;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data is not a test itself: it fills
// the table, and the slot of the same name runs once for each row.
class TestCoverage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void groupsOfThePlanAndOfADay()
    {
        Plan plan;
        // Without a day the groups follow the plan: a scene with no shots keeps its group, and
        // shots that belong to no scene come last with labels of their own, starting at U.01.
        QCOMPARE(described(Coverage::groups(plan.draft, std::nullopt)),
                 (QStringList{u"1. INT. KITCHEN - DAY: "_s, u"2. EXT. GARDEN - DAY: 02.01 Wide master, 02.02 Close on roses"_s,
                              u"3. EXT. ROOF - NIGHT: 03.01 Untitled Shot"_s, u"Unassigned: U.01 Sunset plate"_s}));
        // A day: its scenes in shooting order, nothing unassigned.
        const QList<Coverage::Group> day = Coverage::groups(plan.draft, plan.day);
        // The day shoots scene 3 before scene 2, yet the headings and labels keep their numbers
        // from the plan, so a shot has the same label in both views.
        QCOMPARE(described(day), (QStringList{u"3. EXT. ROOF - NIGHT: 03.01 Untitled Shot"_s,
                                              u"2. EXT. GARDEN - DAY: 02.01 Wide master, 02.02 Close on roses"_s}));
        // The day counts 3 of the plan's 4 shots. The sunset plate is unassigned and is the one
        // pickup, so the pickups fall to 0 here.
        QCOMPARE(Coverage::summary(day).text(), u"1 of 3 filmed  \u00B7  1 need another take  \u00B7  0 pickups"_s);
        QVERIFY(day.first().opensBoard);
        // A day that no longer exists reads as no day.
        QCOMPARE(Coverage::groups(plan.draft, QUuid::createUuid()).size(), 4);
        // The lookup itself reports an unknown day as nothing, which lets callers tell a stale id
        // from a real day.
        QVERIFY(!Coverage::chosenDay(plan.draft, QUuid::createUuid()));
        QCOMPARE(Coverage::chosenDay(plan.draft, plan.day)->name, u"Day 1"_s);
    }

    void aSceneThatLeftTheScriptKeepsItsShotsButNoBoardButton()
    {
        Plan plan;
        // The new script has only the kitchen and the garden. The roof scene is gone from it, but
        // the day still lists that scene's id and its shot still exists.
        replaceScript(plan.draft, u"INT. KITCHEN - DAY\n\nToast.\n\nEXT. GARDEN - DAY\n\nRoses."_s);
        const QList<Coverage::Group> day = Coverage::groups(plan.draft, plan.day);
        // The group stays in its shooting position, first on the day. Its shot can no longer be
        // numbered by scene, so it takes the next unassigned label, U.02, after the sunset plate's
        // U.01.
        QCOMPARE(described(day).first(), u"Removed scene \u00B7 EXT. ROOF - NIGHT: U.02 Untitled Shot"_s);
        QVERIFY(!day.first().opensBoard);
        // Without a day its shot is unassigned now.
        QCOMPARE(described(Coverage::groups(plan.draft, std::nullopt)).last(),
                 u"Unassigned: U.01 Sunset plate, U.02 Untitled Shot"_s);
    }

    void summaries_data()
    {
        // The statuses travel as plain ints and are cast back to ShotStatus in summaries(), so
        // only Qt's own types are needed in this table.
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << QList<int>{} << u"0 of 0 filmed  \u00B7  0 need another take  \u00B7  0 pickups"_s;
        QTest::newRow("planned and ready count in the total only")
            << QList<int>{int(ShotStatus::planned), int(ShotStatus::ready)}
            << u"0 of 2 filmed  \u00B7  0 need another take  \u00B7  0 pickups"_s;
        // Parentheses matter here: they make eight planned shots, where braces would make a list
        // of two numbers. With three filmed and one needing another take the total is 8 + 3 + 1 =
        // 12.
        QList<int> twelve(8, int(ShotStatus::planned));
        twelve << int(ShotStatus::filmed) << int(ShotStatus::filmed) << int(ShotStatus::filmed)
               << int(ShotStatus::anotherTake);
        QTest::newRow("3 of 12") << twelve << u"3 of 12 filmed  \u00B7  1 need another take  \u00B7  0 pickups"_s;
    }
    void summaries()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(QString, text);
        Coverage::Group group;
        // All the rows share one label, so the expected counts come from the statuses and do not
        // need distinct labels.
        for (int status : statuses) {
            Shot shot;
            shot.status = ShotStatus(status);
            group.shots.append(PlannedShot{u"01.01"_s, shot});
        }
        QCOMPARE(Coverage::summary({group}).text(), text);
    }

    void filterAndSearch_data()
    {
        QTest::addColumn<CoverageFilter>("filter");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        // Outstanding means everything not filmed: another take and pickup count too. The garden
        // loses only its filmed shot, while the kitchen, left without shots, disappears along with
        // its heading.
        QTest::newRow("outstanding hides filmed shots and empty scenes")
            << CoverageFilter::outstanding << QString()
            << QStringList{u"2. EXT. GARDEN - DAY: 02.02 Close on roses"_s, u"3. EXT. ROOF - NIGHT: 03.01 Untitled Shot"_s,
                           u"Unassigned: U.01 Sunset plate"_s};
        QTest::newRow("filmed") << CoverageFilter::filmed << QString()
                                << QStringList{u"2. EXT. GARDEN - DAY: 02.01 Wide master"_s};
        QTest::newRow("needs another take") << CoverageFilter::anotherTake << QString()
                                            << QStringList{u"3. EXT. ROOF - NIGHT: 03.01 Untitled Shot"_s};
        QTest::newRow("pickups") << CoverageFilter::pickup << QString()
                                 << QStringList{u"Unassigned: U.01 Sunset plate"_s};
        // Neither garden shot has the word in its name. The match on the heading alone is enough
        // to keep both.
        QTest::newRow("a heading keeps its scene's shots") << CoverageFilter::all << u"garden"_s
            << QStringList{u"2. EXT. GARDEN - DAY: 02.01 Wide master, 02.02 Close on roses"_s};
        // The query is lower case and the label is U.01, so labels are matched without regard to
        // case as well.
        QTest::newRow("labels: u.0 finds the unassigned") << CoverageFilter::all << u"u.0"_s
                                                          << QStringList{u"Unassigned: U.01 Sunset plate"_s};
        QTest::newRow("names, ignoring case and accents") << CoverageFilter::all << u"RÓSES"_s
            << QStringList{u"2. EXT. GARDEN - DAY: 02.02 Close on roses"_s};
        // The shot has no title of its own. The search sees the substitute name that is also
        // displayed.
        QTest::newRow("untitled shots are found by that name") << CoverageFilter::all << u"untitled"_s
            << QStringList{u"3. EXT. ROOF - NIGHT: 03.01 Untitled Shot"_s};
        QTest::newRow("a single space is a query") << CoverageFilter::pickup << u" "_s
                                                   << QStringList{u"Unassigned: U.01 Sunset plate"_s};
        QTest::newRow("nothing matches") << CoverageFilter::all << u"zebra"_s << QStringList{};
    }
    void filterAndSearch()
    {
        QFETCH(CoverageFilter, filter);
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        Plan plan;
        const QList<Coverage::Group> groups = Coverage::groups(plan.draft, std::nullopt);
        // The filter and the query both have to let a shot through, and the numbers below are
        // taken from the unfiltered groups.
        QCOMPARE(described(Coverage::visible(groups, filter, query)), shown);
        // Filtering never changes the summary.
        QCOMPARE(Coverage::summary(groups).text(), u"1 of 4 filmed  \u00B7  1 need another take  \u00B7  1 pickups"_s);
    }

    void filterNames()
    {
        QStringList names;
        for (CoverageFilter filter : allCoverageFilters())
            names.append(rawValue(filter));
        // Both the order and the exact wording are fixed here, the order being the one
        // allCoverageFilters() returns.
        QCOMPARE(names, (QStringList{u"Outstanding"_s, u"All Shots"_s, u"Filmed"_s, u"Needs Another Take"_s, u"Pickups"_s}));
        QCOMPARE(parseCoverageFilter(u"Pickups"_s), CoverageFilter::pickup);
        // Parsing wants the exact raw value: a different case gives no filter instead of a near
        // match.
        QCOMPARE(parseCoverageFilter(u"pickups"_s), std::nullopt);
    }

    void emptyStates()
    {
        QCOMPARE(Coverage::emptyState(Coverage::Summary{}).first, u"No shots to track"_s);
        QCOMPARE(Coverage::emptyState(Coverage::Summary{}).second, u"Add shots in Storyboard to track coverage here."_s);
        // The total decides between the two texts. With 5 shots in existence an empty list can
        // only come from the filter or the search, so the hint about adding shots would be
        // misleading.
        QCOMPARE(Coverage::emptyState(Coverage::Summary{5, 5, 0, 0}).first, u"No matching shots"_s);
        // A project without a plan: no groups and four zeros.
        Draft bare;
        QVERIFY(Coverage::groups(bare, std::nullopt).isEmpty());
    }

    // Mend: a scene id listed twice (in the plan or on a day) is one group, its shots counted once.
    void aRepeatedSceneIDCountsItsShotsOnce()
    {
        Plan plan;
        Planning &planning = *plan.draft.planning;
        // Index 1 is the garden, which has two shots. Counted twice they would make a total of 6
        // instead of 4.
        planning.sceneIDs.append(planning.sceneIDs.at(1));
        const QList<Coverage::Group> all = Coverage::groups(plan.draft, std::nullopt);
        QCOMPARE(all.size(), 4);
        QCOMPARE(Coverage::summary(all).total, 4);
        (*planning.shootDays)[0].sceneIDs.append(planning.sceneIDs.at(2));
        // The day now lists the roof scene twice. Without merging there would be three groups, and
        // the roof shot would count as two needing another take.
        const QList<Coverage::Group> day = Coverage::groups(plan.draft, plan.day);
        QCOMPARE(day.size(), 2);
        QCOMPARE(Coverage::summary(day).text(), u"1 of 3 filmed  \u00B7  1 need another take  \u00B7  0 pickups"_s);
    }

    void statusAndTakeChanges()
    {
        Plan plan;
        // The change is passed as a function and applied to the shot with that id. The result says
        // whether such a shot was found, so an unknown id gives false.
        QVERIFY(Coverage::updateShot(plan.draft, plan.shots.at(3), [](Shot &shot) { shot.status = ShotStatus::filmed; }));
        QCOMPARE(plan.draft.planning->shots.at(3).status, ShotStatus::filmed);
        QVERIFY(!Coverage::updateShot(plan.draft, QUuid::createUuid(), [](Shot &shot) { shot.title = u"x"_s; }));

        // White space is trimmed at the two ends only, so the line break inside the notes
        // survives.
        QVERIFY(Coverage::saveNotes(plan.draft, plan.shots.at(0), u"  A3 "_s, u"\nSoft focus\non the left.\n "_s));
        const Shot &saved = plan.draft.planning->shots.at(0);
        QCOMPARE(saved.preferredTake, u"A3"_s);
        QCOMPARE(saved.coverageNotes, u"Soft focus\non the left."_s);
        QCOMPARE(Coverage::takeLine(saved), u"Preferred take: A3"_s);
        // Saving the notes leaves the rest of the shot, such as its title, as it was.
        QCOMPARE(saved.title, u"Wide master"_s);
        // Blank texts are stored as empty strings, and then show no line.
        QVERIFY(Coverage::saveNotes(plan.draft, plan.shots.at(1), u"   "_s, QString()));
        QCOMPARE(plan.draft.planning->shots.at(1).preferredTake, QString(u""_s));
        // Even a null QString ends up as a stored value, so notes that were saved blank differ
        // from notes never written.
        QVERIFY(plan.draft.planning->shots.at(1).coverageNotes.has_value());
        QVERIFY(!Coverage::takeLine(plan.draft.planning->shots.at(1)));
        QVERIFY(!Coverage::notesLine(plan.draft.planning->shots.at(1)));
        // A shot removed meanwhile: nothing stored, and the caller is told.
        QVERIFY(!Coverage::saveNotes(plan.draft, QUuid::createUuid(), u"A1"_s, u"x"_s));
        QVERIFY(!Coverage::hasShot(plan.draft, QUuid::createUuid()));
        QVERIFY(Coverage::hasShot(plan.draft, plan.shots.at(2)));

        QCOMPARE(Coverage::statusLabel(plan.draft.planning->shots.at(2)), u"Status for Untitled Shot"_s);
        // The title uses the label handed in with the row, 03.02, and does not work out the shot's
        // place in the plan, where it is 02.01.
        QCOMPARE(Coverage::noteTitle(PlannedShot{u"03.02"_s, saved}), u"03.02 \u00B7 Wide master"_s);
    }
};

// A core application without a GUI is enough, since nothing here makes a widget. The moc include
// below is needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestCoverage)
#include "tst_coverage.moc"

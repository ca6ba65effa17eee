// The stripboard's and the schedule dock's rules: strip order and filter, strip texts, the header's
// summary, the target day, the budget cycle, the day cards, new days and drops.
#include "planning/projectplanning.h"
#include "planning/stripboard.h"
#include "planning/strippalette.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace Stripboard;

namespace {

// Builds a scene directly, without the parser. Its band and location are expressed only through
// the title, such as "INT. KITCHEN - DAY"; the defaults mean no length, cast or summary.
ScriptScene scene(int number, const QString &title, int eighths = 0, const QStringList &cast = {},
                  const QString &summary = QString())
{
    ScriptScene made;
    made.number = number;
    made.title = title;
    made.eighths = eighths;
    made.cast = cast;
    made.summary = summary;
    return made;
}

// Turns a list into text such as "2 3 1", so one comparison covers both which scenes are present
// and their order. An empty list gives an empty string.
QString numbers(const QList<ScriptScene> &scenes)
{
    QStringList list;
    for (const ScriptScene &each : scenes)
        list.append(QString::number(each.number));
    return list.join(u' ');
}

// Midnight local time on the given day of one fixed month, so dates in a test differ only by day.
Date may(int day)
{
    return Date::fromDateTime(QDateTime(QDate(2026, 5, day), QTime(0, 0)));
}

// The id is the one ShootDay comes with, so a test that needs it keeps its own copy of the day or
// reads it back from the plan.
ShootDay day(const QString &name, const Date &date, const QList<QUuid> &scenes = {},
             std::optional<int> budget = std::nullopt)
{
    ShootDay made;
    made.name = name;
    made.date = date;
    made.sceneIDs = scenes;
    made.eighthsBudget = budget;
    return made;
}

// A plan of five scene ids for the parsed scenes given; days are added by each test.
struct Plan {
    // Scene n stands at index n - 1, and the plan's scene ids are laid out the same way. The
    // lengths 3, 8, 11, 0 and 29 are what the day card sums are made of.
    QList<ScriptScene> scenes{scene(1, u"INT. KITCHEN - DAY"_s, 3, {u"TOM"_s}, u"Steam rises."_s),
                              scene(2, u"EXT. STREET - NIGHT"_s, 8, {u"ANN"_s}),
                              scene(3, u"INT. KITCHEN - NIGHT"_s, 11),
                              scene(4, u"INT. ATTIC - DAY"_s, 0, {}, u"Dust."_s),
                              scene(5, u"EXT. PIER - DUSK"_s, 29)};
    Draft draft;

    Plan()
    {
        // The draft's plan is optional, so it has to be given a value before ids can be appended
        // through it.
        draft.planning = Planning();
        for (int i = 0; i < 5; ++i)
            draft.planning->sceneIDs.append(QUuid::createUuid());
    }
    // Takes a scene number from 1 to 5 and returns the id at that position; other numbers are out
    // of range.
    QUuid id(int number) const { return draft.planning->sceneIDs.at(number - 1); }
    Planning &planning() { return *draft.planning; }
    // Lists a day's scenes by number, such as "2 3 1". A stored day without scenes gives an empty
    // string and an unknown day "no day", so the two cannot be confused. An id outside the plan
    // would appear as 0, since indexOf gives -1.
    QString order(const QUuid &dayID) const
    {
        for (const ShootDay &stored : draft.planning->shootDays.value_or(QList<ShootDay>())) {
            if (stored.id != dayID)
                continue;
            QStringList list;
            for (const QUuid &id : stored.sceneIDs)
                list.append(QString::number(draft.planning->sceneIDs.indexOf(id) + 1));
            return list.join(u' ');
        }
        return u"no day"_s;
    }
};

} // namespace

// Tests that change a schedule build their own Plan or Draft, so no change carries over into
// another test.
class TestStripboard : public QObject {
    Q_OBJECT

private slots:
    void sortsParseOnlyTheirOwnTitles()
    {
        // Each order's text has to lead back to that same order.
        for (Sort sort : allSorts())
            QCOMPARE(parseSort(rawValue(sort)), sort);
        QCOMPARE(rawValue(Sort::eighths), u"Longest First"_s);
        // Parsing is strict about its text: this all lower-case wording yields no value instead of
        // a default order.
        QCOMPARE(parseSort(u"script order"_s), std::nullopt);
    }

    void visibleStripsFollowTheBandAndTheOrder_data()
    {
        QTest::addColumn<QList<ScriptScene>>("scenes");
        QTest::addColumn<std::optional<StripBand>>("band");
        QTest::addColumn<Sort>("sort");
        QTest::addColumn<QString>("numbers");
        const QList<ScriptScene> lengths{scene(1, u"INT. A - DAY"_s, 2), scene(2, u"INT. B - DAY"_s, 4),
                                         scene(3, u"EXT. C - NIGHT"_s, 4)};
        const QList<ScriptScene> places{scene(1, u"INT. KITCHEN - DAY"_s), scene(2, u"EXT. STREET - NIGHT"_s),
                                        scene(3, u"INT. Kitchen - NIGHT"_s), scene(4, u"INT."_s),
                                        scene(5, u"EXT. attic - DAY"_s), scene(6, u"INT. ZOO - DAY"_s)};
        QTest::newRow("script order keeps the script") << lengths << std::optional<StripBand>() << Sort::script << u"1 2 3"_s;
        // Scenes 2 and 3 tie at 4 eighths and go by number; scene 1 with 2 eighths comes last.
        QTest::newRow("longest first, ties by number") << lengths << std::optional<StripBand>() << Sort::eighths << u"2 3 1"_s;
        // The list starts out as 3, 1, 2, so a stable sort by length alone would give 3 2 1. Only
        // a comparison of numbers puts scene 2 first.
        QTest::newRow("longest first after scene 3 leads")
            << QList<ScriptScene>{scene(3, u"INT. A"_s, 4), scene(1, u"INT. B"_s, 2), scene(2, u"INT. C"_s, 4)}
            << std::optional<StripBand>() << Sort::eighths << u"2 3 1"_s;
        // Scene 4 has no location and leads, followed by attic (5), kitchen (1 and 3), street (2)
        // and zoo (6). Comparing raw characters would put the lower-case "attic" after "ZOO".
        QTest::newRow("by location: none first, letter case together, then number")
            << places << std::optional<StripBand>() << Sort::location << u"4 5 1 3 2 6"_s;
        // One accented letter is a single character in scenes 3 and 4 but a letter plus a
        // combining accent in scene 1. They still count as one place, so after BAR they go by
        // number: 1 3 4.
        QTest::newRow("by location: canonically equal spellings are one place, out of script order")
            << QList<ScriptScene>{scene(3, u"INT. CAF\u00C9 - DAY"_s), scene(1, u"INT. cafe\u0301 - NIGHT"_s),
                                  scene(2, u"INT. BAR - DAY"_s), scene(4, u"INT. Caf\u00E9 - DAY"_s)}
            << std::optional<StripBand>() << Sort::location << u"2 1 3 4"_s;
        // Scene 4 is just "INT." with no time of day, and it is kept among the interior day
        // scenes.
        QTest::newRow("band filter keeps the order") << places << std::optional<StripBand>(StripBand::intDay)
                                                     << Sort::location << u"4 1 6"_s;
        // A band that matches nothing gives an empty list and does not fall back to the whole
        // script.
        QTest::newRow("band without scenes shows none")
            << lengths << std::optional<StripBand>(StripBand::intExt) << Sort::script << QString();
    }

    void visibleStripsFollowTheBandAndTheOrder()
    {
        QFETCH(QList<ScriptScene>, scenes);
        QFETCH(std::optional<StripBand>, band);
        QFETCH(Sort, sort);
        QFETCH(QString, numbers);
        // The fetched column hides the helper of the same name, so the helper is called with its
        // global qualifier.
        QCOMPARE(::numbers(visible(scenes, band, sort)), numbers);
    }

    void headerSummaryCoversTheWholeScript_data()
    {
        QTest::addColumn<double>("pages");
        QTest::addColumn<int>("eighths");
        QTest::addColumn<QString>("line");
        // Zero is written as plain "0", without the decimal that other values under ten get.
        QTest::newRow("no pages") << 0.0 << 0 << u"0 eighths  \u00B7  0 pages  \u00B7  ~0 min"_s;
        // The number of decimals depends on the value before rounding: 9.96 is under ten, so it
        // keeps one decimal and reads 10.0, not 10.
        QTest::newRow("9.96 rounds to 10.0") << 9.96 << 80 << u"80 eighths  \u00B7  10.0 pages  \u00B7  ~10 min"_s;
        // 2.25 lies exactly halfway between 2.2 and 2.3, and the expected text takes the even
        // digit.
        QTest::newRow("under ten keeps a decimal") << 2.25 << 18 << u"18 eighths  \u00B7  2.2 pages  \u00B7  ~2 min"_s;
        QTest::newRow("from ten on whole pages") << 10.4 << 83 << u"83 eighths  \u00B7  10 pages  \u00B7  ~10 min"_s;
    }

    void headerSummaryCoversTheWholeScript()
    {
        QFETCH(double, pages);
        QFETCH(int, eighths);
        QFETCH(QString, line);
        ScriptAnalysis analysis;
        analysis.pages = pages;
        analysis.eighths = eighths;
        QCOMPARE(summaryLine(analysis), line);
    }

    void stripsCarryTheirDayCastAndTexts()
    {
        Plan plan;
        // The breakdown separates names by comma and by line break and mixes letter case. They
        // come out in capitals, and "Tom" merges with the TOM of the parsed scene.
        plan.planning().breakdowns[plan.id(1)].cast = u"mae, Tom\nzed"_s;
        // Scene 2 sits on two days; the strip names the earlier one by date.
        plan.planning().shootDays = QList<ShootDay>{day(u"Day 2"_s, may(5), {plan.id(2)}),
                                                     day(u"Day 1"_s, may(4), {plan.id(3), plan.id(2)})};
        QList<ScriptScene> scenes = plan.scenes;
        scenes.append(scene(123, u"EXT. FAR - DAY"_s, 5));  // beyond the plan's ids
        const QList<Strip> list = strips(plan.planning(), scenes);
        QCOMPARE(list.size(), 6);

        // Numbers below ten are padded to two digits.
        QCOMPARE(list.at(0).number(), u"01"_s);
        QCOMPARE(list.at(0).cast, (QStringList{u"MAE"_s, u"TOM"_s, u"ZED"_s}));
        QCOMPARE(list.at(0).secondaryLine(), u"MAE, TOM, ZED  \u00B7  Steam rises."_s);
        QCOMPARE(list.at(0).dayLabel(), u"Unscheduled"_s);
        QCOMPARE(list.at(0).toolTip(), u"Scene 1: 3/8 \u00B7 INT / DAY\nMAE, TOM, ZED"_s);
        // The drag payload is the scene id in capitals without braces, the form that drop reads
        // back.
        QCOMPARE(list.at(0).payload(), plan.id(1).toString(QUuid::WithoutBraces).toUpper());

        QCOMPARE(list.at(1).dayLabel(), u"Day 1"_s);
        // Day 1 is stored second, so the match has to come from the dates and not from the order
        // in the list.
        QCOMPARE(list.at(1).dayID, plan.planning().shootDays->at(1).id);
        QCOMPARE(list.at(2).dayLabel(), u"Day 1"_s);
        // Scene 3 has neither cast nor summary, so the line is empty and no separator is left
        // over.
        QCOMPARE(list.at(2).secondaryLine(), QString());
        QCOMPARE(list.at(3).secondaryLine(), u"Dust."_s);
        // A length of 0 is shown as a dash, and without cast the tooltip has no second line.
        QCOMPARE(list.at(3).toolTip(), u"Scene 4: \u2014 \u00B7 INT / DAY"_s);

        // The plan holds five ids, so this sixth scene gets a strip with a number and texts but
        // without id, payload or day.
        const Strip &far = list.at(5);
        QCOMPARE(far.number(), u"123"_s);
        QCOMPARE(far.sceneID, std::nullopt);
        QCOMPARE(far.payload(), QString());
        QCOMPARE(far.dayLabel(), u"Unscheduled"_s);
    }

    void aProjectWithoutPlanLeavesEveryStripWithoutIdOrDay()
    {
        const Plan plan;
        // The scenes are there but the plan has no ids for them, so the strips are still made,
        // only without anything to drag or schedule.
        const QList<Strip> list = strips(Planning(), plan.scenes);
        for (const Strip &strip : list) {
            QCOMPARE(strip.sceneID, std::nullopt);
            QCOMPARE(strip.dayLabel(), u"Unscheduled"_s);
            QCOMPARE(strip.payload(), QString());
        }
        Draft none;
        // Editing a draft without a plan reports no change by returning false; it does not create
        // a plan.
        QVERIFY(!assign(none, plan.id(1), QUuid::createUuid()));
        QVERIFY(!unassign(none, plan.id(1)));
        // The payload is well formed, so the refusal is due to the lacking plan and not to the
        // text.
        QVERIFY(!drop(none, {plan.id(1).toString(QUuid::WithoutBraces).toUpper()}, QUuid::createUuid()));
    }

    void targetDayStaysValidAsTheDaysChange_data()
    {
        QTest::addColumn<QString>("target");
        // "-" stands for nothing shown yet, while an empty string stands for a list that was shown
        // without days. In the other columns an empty string means no target or no days.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("kept");
        QTest::newRow("first show picks the first day") << "" << "-" << "a b" << "a";
        QTest::newRow("first show without days") << "" << "-" << "" << "";
        QTest::newRow("a target in the list stays") << "b" << "a b" << "a b c" << "b";
        // The replacement is the first remaining day, not the neighbour: with b gone from "a b c"
        // the target becomes a, not c.
        QTest::newRow("removing the target moves to the first") << "b" << "a b c" << "a c" << "a";
        QTest::newRow("removing the last day leaves none") << "a" << "a" << "" << "";
        QTest::newRow("reordering keeps the target") << "b" << "a b" << "b a" << "b";
        // A list shown as empty has no target, so the first day to arrive becomes the target
        // without being picked.
        QTest::newRow("a new first day gets the empty target") << "" << "" << "a" << "a";
    }

    void targetDayStaysValidAsTheDaysChange()
    {
        QFETCH(QString, target);
        QFETCH(QString, shown);
        QFETCH(QString, days);
        QFETCH(QString, kept);
        // A letter gets its id on first use and keeps it, so "b" is the same day in the target,
        // the shown list and the new list.
        QHash<QString, QUuid> ids;
        const auto idsOf = [&](const QString &letters) {
            QList<QUuid> list;
            for (const QString &letter : letters.split(u' ', Qt::SkipEmptyParts)) {
                if (!ids.contains(letter))
                    ids.insert(letter, QUuid::createUuid());
                list.append(ids.value(letter));
            }
            return list;
        };
        const auto idOf = [&](const QString &letter) {
            // The check for an empty letter comes first, because first() on an empty list is not
            // allowed.
            return letter.isEmpty() ? std::optional<QUuid>() : std::optional<QUuid>(idsOf(letter).first());
        };
        // Keeps a missing list apart from an empty one, a difference that keptTarget receives as
        // part of its input.
        const std::optional<QList<QUuid>> shownIDs
            = shown == u"-"_s ? std::nullopt : std::optional<QList<QUuid>>(idsOf(shown));
        QCOMPARE(keptTarget(idOf(target), shownIDs, idsOf(days)), idOf(kept));
    }

    void aTargetNamingNoStoredDayFallsBackToTheFirstDay()
    {
        const QList<ShootDay> days{day(u"Day 1"_s, may(4)), day(u"Day 2"_s, may(5))};
        const QUuid gone = QUuid::createUuid();
        // An id that matches no stored day is treated like no target at all: the first day is
        // used.
        QCOMPARE(assignTarget(days, gone)->id, days.first().id);
        QCOMPARE(assignTarget(days, days.last().id)->id, days.last().id);
        QCOMPARE(assignTarget(days, std::nullopt)->id, days.first().id);
        // With no days there is nothing to fall back on, and the tooltip below then asks for a day
        // to be created.
        QCOMPARE(assignTarget({}, gone), std::nullopt);
        QCOMPARE(plusToolTip(assignTarget(days, gone)), u"Assign to Day 1"_s);
        QCOMPARE(plusToolTip(assignTarget({}, gone)), u"Create a shoot day first"_s);
    }

    void assigningMovesTheSceneToTheEndOfOneDay()
    {
        Plan plan;
        const ShootDay one = day(u"Day 1"_s, may(4), {plan.id(1), plan.id(2), plan.id(3)});
        const ShootDay two = day(u"Day 2"_s, may(5), {plan.id(1)});
        plan.planning().shootDays = QList<ShootDay>{one, two};

        // The scene is taken off both days before it is added at the end, so "1 2 3" becomes "2 3
        // 1" and Day 2 is left empty.
        QVERIFY(assign(plan.draft, plan.id(1), one.id));
        QCOMPARE(plan.order(one.id), u"2 3 1"_s);
        QCOMPARE(plan.order(two.id), QString());
        QVERIFY2(!assign(plan.draft, plan.id(1), one.id), "already last on the day: nothing changes");
        // An id outside the plan is refused even though the day exists; the next line tests the
        // reverse, a known scene and an unknown day.
        QVERIFY(!assign(plan.draft, QUuid::createUuid(), one.id));
        QVERIFY(!assign(plan.draft, plan.id(4), QUuid::createUuid()));

        // The local copies were not touched by the assignment above, so they restore the starting
        // schedule with scene 1 on both days.
        plan.planning().shootDays = QList<ShootDay>{one, two};
        // Unassigning clears the scene from both days in one call. A second call finds nothing to
        // remove and returns false.
        QVERIFY(unassign(plan.draft, plan.id(1)));
        QCOMPARE(plan.order(one.id), u"2 3"_s);
        QCOMPARE(plan.order(two.id), QString());
        QVERIFY(!unassign(plan.draft, plan.id(1)));
    }

    void budgetCyclesThroughTheStandardValues_data()
    {
        QTest::addColumn<std::optional<int>>("budget");
        QTest::addColumn<std::optional<int>>("next");
        QTest::newRow("none") << std::optional<int>() << std::optional<int>(24);
        QTest::newRow("24") << std::optional<int>(24) << std::optional<int>(32);
        QTest::newRow("32") << std::optional<int>(32) << std::optional<int>(40);
        QTest::newRow("40") << std::optional<int>(40) << std::optional<int>(48);
        QTest::newRow("48 back to none") << std::optional<int>(48) << std::optional<int>();
        // A value outside the cycle, such as 0 or 30, goes to none and not to the next higher
        // step.
        QTest::newRow("0 to none") << std::optional<int>(0) << std::optional<int>();
        QTest::newRow("typed 30 to none") << std::optional<int>(30) << std::optional<int>();
    }

    void budgetCyclesThroughTheStandardValues()
    {
        QFETCH(std::optional<int>, budget);
        QFETCH(std::optional<int>, next);
        QCOMPARE(nextBudget(budget), next);
    }

    void budgetHelpNamesEveryStepOfTheCycle()
    {
        std::optional<int> budget;
        QStringList steps{u"none"_s};
        // Walks the cycle from none until it returns to none, collecting none, 24, 32, 40 and 48.
        // The loop ends only because the step after 48 has no value.
        do {
            budget = nextBudget(budget);
            if (budget)
                steps.append(QString::number(*budget));
        } while (budget);
        QCOMPARE(budgetHelp(), u"Cycle page budget: %1 eighths"_s.arg(steps.join(u" \u2192 "_s)));
        // The expected text above comes from nextBudget itself, so this fixed value is what
        // notices a cycle that ends too early.
        QVERIFY(budgetHelp().contains(u"48"_s));
    }

    void cyclingABudgetStoresItOnTheDay()
    {
        Plan plan;
        const ShootDay one = day(u"Day 1"_s, may(4));
        plan.planning().shootDays = QList<ShootDay>{one};
        for (int expected : {24, 32, 40, 48}) {
            // The current budget is passed in by the caller, and the day is given the step after
            // it: from none to 24, then 32, 40 and 48.
            QVERIFY(cycleBudget(plan.draft, one.id, plan.planning().shootDays->first().eighthsBudget));
            QCOMPARE(plan.planning().shootDays->first().eighthsBudget, expected);
        }
        QVERIFY(cycleBudget(plan.draft, one.id, 48));
        QCOMPARE(plan.planning().shootDays->first().eighthsBudget, std::nullopt);
        // An unknown day changes nothing and returns false, as does a draft without a plan below.
        QVERIFY(!cycleBudget(plan.draft, QUuid::createUuid(), std::nullopt));
        Draft none;
        QVERIFY(!cycleBudget(none, one.id, std::nullopt));
    }

    void dayCardsShowEighthsAgainstTheBudget_data()
    {
        QTest::addColumn<std::optional<int>>("budget");
        QTest::addColumn<QList<int>>("scenes");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("header");
        QTest::addColumn<double>("filled");
        QTest::addColumn<QString>("budgetText");
        QTest::addColumn<bool>("over");
        // Scene eighths: 1 = 3, 2 = 8, 3 = 11, 4 = 0, 5 = 29.
        QTest::newRow("no budget") << std::optional<int>() << QList<int>{1, 2} << u"Day 2 \u00B7 11/8"_s << u"11/8"_s
                                   << 0.0 << QString() << false;
        // 32 - 11 leaves 21 free, and the bar is filled to 11/32.
        QTest::newRow("under budget") << std::optional<int>(32) << QList<int>{1, 2} << u"Day 2 \u00B7 11/32"_s
                                      << u"11/8"_s << 11.0 / 32.0 << u"Budget 32 eighths \u00B7 21 free"_s << false;
        // 3 + 29 meets the budget of 32 exactly; that fills the bar but does not count as over.
        QTest::newRow("at budget") << std::optional<int>(32) << QList<int>{1, 5} << u"Day 2 \u00B7 32/32"_s
                                   << u"32/8"_s << 1.0 << u"Budget 32 eighths \u00B7 0 free"_s << false;
        // 11 + 29 = 40 is 8 above the budget. The bar stops at 1.0 instead of going to 40/32 =
        // 1.25.
        QTest::newRow("over budget") << std::optional<int>(32) << QList<int>{3, 5} << u"Day 2 \u00B7 OVER 40/32"_s
                                     << u"40/8"_s << 1.0 << u"Over budget by 8 eighths"_s << true;
        // Any length exceeds a budget of 0, so the day is over, but there is no share to compute
        // and the bar stays at 0 with no text.
        QTest::newRow("budget 0 with eighths is over, no bar")
            << std::optional<int>(0) << QList<int>{1} << u"Day 2 \u00B7 OVER 3/0"_s << u"3/8"_s << 0.0 << QString()
            << true;
        // Scene 4 has no length, and 0 against 0 is not over.
        QTest::newRow("budget 0 and no eighths") << std::optional<int>(0) << QList<int>{4} << u"Day 2 \u00B7 0/0"_s
                                                 << u"0/8"_s << 0.0 << QString() << false;
    }

    void dayCardsShowEighthsAgainstTheBudget()
    {
        QFETCH(std::optional<int>, budget);
        QFETCH(QList<int>, scenes);
        QFETCH(QString, picker);
        QFETCH(QString, header);
        QFETCH(double, filled);
        QFETCH(QString, budgetText);
        QFETCH(bool, over);
        Plan plan;
        QList<QUuid> ids;
        for (int number : scenes)
            ids.append(plan.id(number));
        ids.append(QUuid::createUuid());  // a scene that left the script adds nothing
        plan.planning().shootDays = QList<ShootDay>{day(u"Day 2"_s, may(5), ids, budget)};
        const QList<DayCard> cards = dayCards(plan.planning(), plan.scenes);
        QCOMPARE(cards.size(), 1);
        const DayCard &card = cards.first();
        QCOMPARE(card.pickerLabel(), picker);
        QCOMPARE(card.eighthsText(), header);
        QCOMPARE(card.filled(), filled);
        QCOMPARE(card.budgetText(), budgetText);
        // A card shows its budget line exactly when there is text for it, so a budget of 0 hides
        // it even when the day is over.
        QCOMPARE(card.showsBudget(), !budgetText.isEmpty());
        QCOMPARE(card.over, over);
    }

    void dayCardsFollowTheSortedDays()
    {
        Plan plan;
        // Days go by date first and then by name with its number read as a number. Both Day 2 and
        // Day 10 fall on the 4th, and plain text order would put Day 10 first.
        plan.planning().shootDays = QList<ShootDay>{day(u"Day 10"_s, may(4)), day(u"Day 3"_s, may(6)),
                                                     day(u"Day 2"_s, may(4))};
        QStringList names;
        for (const DayCard &card : dayCards(plan.planning(), plan.scenes))
            names.append(card.name);
        QCOMPARE(names, (QStringList{u"Day 2"_s, u"Day 10"_s, u"Day 3"_s}));
    }

    void newDaysTakeTheNextNumberAndABudgetOf32()
    {
        Draft fresh;
        fresh.source = u"INT. ROOM - DAY\n\nHi.\n"_s;
        // The draft has only source text, so createDay has to make the plan too, with one scene id
        // for the one heading.
        const QUuid first = createDay(fresh);
        QVERIFY(fresh.planning);
        QCOMPARE(fresh.planning->sceneIDs.size(), 1);
        const ShootDay made = fresh.planning->shootDays->first();
        QCOMPARE(made.id, first);
        QCOMPARE(made.name, u"Day 1"_s);
        QCOMPARE(made.date, Date::startOfToday());
        QCOMPARE(made.eighthsBudget, 32);
        QVERIFY(made.sceneIDs.isEmpty());

        Plan plan;
        // The day with the highest number and latest date is stored first, so looking only at the
        // last entry would give Day 2 on the 5th.
        plan.planning().shootDays = QList<ShootDay>{day(u"Day 3"_s, may(9)), day(u"Day 1"_s, may(4))};
        const QUuid fourth = createDay(plan.draft);
        const ShootDay last = plan.planning().shootDays->last();
        QCOMPARE(last.id, fourth);
        // One more than the highest number in use, not the count of days plus one, which would be
        // a second Day 3.
        QCOMPARE(last.name, u"Day 4"_s);
        // The new day follows the latest stored date: the 9th leads to the 10th.
        QCOMPARE(last.date, *may(9).addingDays(1));
    }

    void dropsAreAcceptedOnlyWhenTheyChangeTheSchedule_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("onto");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("day1");
        QTest::addColumn<QString>("day2");
        // Day 1 holds 1 2, Day 2 holds 3. Texts: "#n" is scene n's payload.
        QTest::newRow("from another day") << QStringList{u"#3"_s} << "day1" << true << "1 2 3" << "";
        QTest::newRow("to the end of its own day") << QStringList{u"#1"_s} << "day1" << true << "2 1" << "3";
        QTest::newRow("already last: nothing changed (mend)") << QStringList{u"#2"_s} << "day1" << false << "1 2" << "3";
        // Only the first item counts: scene 4 lands on Day 2 and scene 5 stays unscheduled.
        QTest::newRow("first of several items") << QStringList{u"#4"_s, u"#5"_s} << "day2" << true << "1 2" << "3 4";
        // Payloads are written in capitals, but a lower-case id is read just the same.
        QTest::newRow("lower-case id") << QStringList{u"#4lower"_s} << "day2" << true << "1 2" << "3 4";
        QTest::newRow("not a UUID") << QStringList{u"scene 4"_s} << "day2" << false << "1 2" << "3";
        // Braces are refused even around an id that belongs to the plan.
        QTest::newRow("braced UUID") << QStringList{u"{#4}"_s} << "day2" << false << "1 2" << "3";
        QTest::newRow("empty text from a strip without id") << QStringList{QString()} << "day2" << false << "1 2" << "3";
        QTest::newRow("no items") << QStringList() << "day2" << false << "1 2" << "3";
        QTest::newRow("no scene of the project") << QStringList{u"#new"_s} << "day2" << false << "1 2" << "3";
        // The scene is known but the day is not, so it stays unscheduled and both days keep their
        // scenes.
        QTest::newRow("a day that is not stored") << QStringList{u"#4"_s} << "gone" << false << "1 2" << "3";
    }

    void dropsAreAcceptedOnlyWhenTheyChangeTheSchedule()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, onto);
        QFETCH(bool, accepted);
        QFETCH(QString, day1);
        QFETCH(QString, day2);
        Plan plan;
        const ShootDay one = day(u"Day 1"_s, may(4), {plan.id(1), plan.id(2)});
        const ShootDay two = day(u"Day 2"_s, may(5), {plan.id(3)});
        plan.planning().shootDays = QList<ShootDay>{one, two};
        for (QString &text : texts) {
            const QString payload = [&] {
                if (text.contains(u"new"_s))
                    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
                const int number = text.mid(text.indexOf(u'#') + 1, 1).toInt();
                const QString id = plan.id(number).toString(QUuid::WithoutBraces);
                return text.contains(u"lower"_s) ? id.toLower() : id.toUpper();
            }();
            if (text.contains(u'#'))
                text = text.startsWith(u'{') ? u'{' + payload + u'}' : payload;
        }
        // "gone" becomes a fresh id that no stored day has.
        const QUuid target = onto == u"day1"_s ? one.id : onto == u"day2"_s ? two.id : QUuid::createUuid();
        QCOMPARE(drop(plan.draft, texts, target), accepted);
        // Both days are compared for refused drops as well, so a refusal must leave the schedule
        // as it was.
        QCOMPARE(plan.order(one.id), day1);
        QCOMPARE(plan.order(two.id), day2);
    }

    void legendCountsTheWholeScriptByBand()
    {
        const Plan plan;
        const QList<LegendRow> rows = legend(plan.scenes);
        // Interior day counts scenes 1 and 4, interior night scene 3, and exterior night scenes 2
        // and 5, so DUSK is counted as night. Bands without scenes get no row.
        QCOMPARE(rows, (QList<LegendRow>{{StripBand::intDay, 2}, {StripBand::intNight, 1}, {StripBand::extNight, 2}}));
        QCOMPARE(legend({scene(1, u"INT. A - DAY"_s)}), (QList<LegendRow>{{StripBand::intDay, 1}}));
    }

    void stripColoursAreOpaqueAndTheSameForEveryAppearance()
    {
        QCOMPARE(StripPalette::fill(StripBand::extDay), QColor::fromRgbF(0.97f, 0.90f, 0.45f));
        QCOMPARE(StripPalette::ink(StripBand::intNight), QColor::fromRgbF(0.10f, 0.18f, 0.32f));
        for (StripBand band : allStripBands()) {
            // A see-through colour would mix with whatever lies behind it and so look different on
            // a light and a dark background.
            QCOMPARE(StripPalette::fill(band).alphaF(), 1.0f);
            QCOMPARE(StripPalette::ink(band).alphaF(), 1.0f);
        }
    }
};

QTEST_GUILESS_MAIN(TestStripboard)
#include "tst_stripboard.moc"

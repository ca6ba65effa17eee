/*
 * Checks the naming, dating, ordering, cast calls and JSON form of shoot days, plus the rewrite
 * statuses. Qt Test calls initTestCase before the other slots, so the time zone and locale set
 * there hold for all of them. A slot ending in _data fills a table, and the slot of the same name
 * then runs once per row, reading its columns through QFETCH. The helpers ahead of the class build
 * ids from small numbers, so a table can spell out scene orders as plain integers.
 */
#include "model/shootday.h"

#include <QtTest>

#include <ctime>

namespace {

// Puts n into the first group as eight hex digits padded with zeros, so id(10) starts with
// 0000000a. Equal numbers give equal ids, which lets separate calls refer to the same scene.
QUuid id(int n)
{
    return QUuid::fromString(QStringLiteral("%1-0000-4000-8000-00000000000b").arg(n, 8, 16, QLatin1Char('0')));
}

// The default time, 9:00 on May 1, 2026, is local time, so the stored instant depends on the zone
// set in initTestCase.
ShootDay dayNamed(const QString &name, const QDateTime &when = QDateTime(QDate(2026, 5, 1), QTime(9, 0)))
{
    ShootDay day;
    day.name = name;
    day.date = Date::fromDateTime(when);
    return day;
}

QList<QUuid> ids(std::initializer_list<int> numbers)
{
    QList<QUuid> list;
    for (int n : numbers)
        list.append(id(n));
    return list;
}

} // namespace

class TestShootDay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // New York rules, spelled out so no time zone database is needed: DST from the second
        // Sunday of March to the first Sunday of November.
        qputenv("TZ", "EST5EDT,M3.2.0,M11.1.0");
        // Makes the C library take up the TZ value just set, before a test converts a date.
        tzset();
        // The month name expected in dateLabel is English, whatever language the machine uses.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // The rows fit one rule: take the larger of the list's size and the highest number found, then
    // add one. Days 1, 2 and 4 give 5. Days 2 and 3 give 4, because the size alone would give 3,
    // which is taken.
    void nextName_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no days") << QStringList() << "Day 1";
        QTest::newRow("gap skipped over") << QStringList{"Day 1", "Day 2", "Day 4"} << "Day 5";
        QTest::newRow("count in use") << QStringList{"Day 2", "Day 3"} << "Day 4";
        QTest::newRow("lower case first word") << QStringList{"day 2"} << "Day 3";
        QTest::newRow("upper case first word") << QStringList{"DAY 2"} << "Day 3";
        QTest::newRow("one word") << QStringList{"Day"} << "Day 2";
        QTest::newRow("suffix letters") << QStringList{"Day 2b"} << "Day 3";
        QTest::newRow("third word ignored") << QStringList{"Day 2 Pickups"} << "Day 3";
        QTest::newRow("white space runs") << QStringList{"  Day\t 2  "} << "Day 3";
        // The name does not begin with "Day", so its 2 is not read. One day in the list gives Day
        // 2, not Day 3.
        QTest::newRow("day not first") << QStringList{"Shoot Day 2"} << "Day 2";
        QTest::newRow("spelled number") << QStringList{"Day Two"} << "Day 2";
        // U+0662 is the Arabic-Indic digit two. It does not count as a number here, so the size of
        // the list decides.
        QTest::newRow("other numerals") << QStringList{QStringLiteral("Day \u0662")} << "Day 2";
        // Twenty nines do not fit in 64 bits, so the number is ignored and the size of the list
        // decides.
        QTest::newRow("beyond range") << QStringList{"Day 99999999999999999999"} << "Day 2";
    }
    void nextName()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, expected);
        QList<ShootDay> days;
        for (const QString &name : names)
            days.append(dayNamed(name));
        const ShootDay next = ShootDay::next(days);
        QCOMPARE(next.name, expected);
        QVERIFY(next.sceneIDs.isEmpty() && next.castCalls.isEmpty() && next.crewCall.isEmpty());
        QVERIFY(!next.eighthsBudget && !next.castUsesCrewCall && !next.scheduledHeadings);
        // The new day needs an id of its own, not one carried over from an existing day.
        for (const ShootDay &day : days)
            QVERIFY(day.id != next.id);
    }

    // With no days there is no latest date to follow, so the result is the start of today in local
    // time.
    void firstDayIsToday()
    {
        const ShootDay day = ShootDay::next({});
        QCOMPARE(day.date.toDateTime(), QDate::currentDate().startOfDay());
    }

    // The column "hours" holds the real time between the two dates, which differs from 24 when the
    // clocks change between them.
    void nextDate_data()
    {
        QTest::addColumn<QDateTime>("latest");
        QTest::addColumn<QDateTime>("expected");
        QTest::addColumn<int>("hours");
        QTest::newRow("evening") << QDateTime(QDate(2026, 5, 1), QTime(21, 45)) << QDateTime(QDate(2026, 5, 2), QTime(21, 45))
                                 << 24;
        // Clocks skip an hour early on March 8, so the same wall time comes 23 hours later. Adding
        // a fixed 24 hours would give 21:30.
        QTest::newRow("spring forward") << QDateTime(QDate(2026, 3, 7), QTime(20, 30))
                                        << QDateTime(QDate(2026, 3, 8), QTime(20, 30)) << 23;
        // Clocks repeat an hour early on November 1, so the same wall time comes 25 hours later.
        QTest::newRow("fall back") << QDateTime(QDate(2026, 10, 31), QTime(20, 30))
                                   << QDateTime(QDate(2026, 11, 1), QTime(20, 30)) << 25;
        QTest::newRow("month end") << QDateTime(QDate(2026, 2, 28), QTime(6, 0)) << QDateTime(QDate(2026, 3, 1), QTime(6, 0))
                                   << 24;
    }
    void nextDate()
    {
        QFETCH(QDateTime, latest);
        QFETCH(QDateTime, expected);
        QFETCH(int, hours);
        // The latest date counts, whatever the order of the days.
        const QList<ShootDay> days{dayNamed("Day 1", latest.addDays(-3)), dayNamed("Day 2", latest),
                                   dayNamed("Day 3", latest.addDays(-1))};
        const ShootDay next = ShootDay::next(days);
        QCOMPARE(next.date.toDateTime(), expected);
        // Element 1 is the day with the latest date. For the spring row the difference must be 23
        // * 3600 = 82800 seconds.
        QCOMPARE(next.date.secondsSinceReferenceDate - days.at(1).date.secondsSinceReferenceDate, hours * 3600.0);
    }

    void nextDateKeepsFraction()
    {
        ShootDay day = dayNamed("Day 1");
        // An eighth of a millisecond, finer than QDateTime can hold.
        day.date.secondsSinceReferenceDate += 0.000125;
        const ShootDay next = ShootDay::next({day});
        // No clock change falls between May 1 and May 2, so one day is 86400 seconds.
        QCOMPARE(next.date.secondsSinceReferenceDate, day.date.secondsSinceReferenceDate + 86400.0);
    }

    void dateLabel()
    {
        ShootDay day;
        // 03:30 UTC on March 8 is still the evening of March 7 in New York.
        day.date = Date::fromDateTime(QDateTime(QDate(2026, 3, 8), QTime(3, 30), Qt::UTC));
        QCOMPARE(day.dateLabel(), QStringLiteral("Mar 7, 2026"));
    }

    // A person's own call comes first, with blanks trimmed. The crew call stands in only when
    // castUsesCrewCall is true; otherwise the answer is empty.
    void castCall()
    {
        ShootDay day;
        day.crewCall = QStringLiteral("  6:00 AM \n");
        // VOICE has an entry made of blanks, which must count the same as having no entry.
        day.castCalls = {{QStringLiteral("WREN"), QStringLiteral(" 7:30 ")}, {QStringLiteral("VOICE"), QStringLiteral("  ")}};
        QCOMPARE(day.castCall(QStringLiteral("WREN")), QStringLiteral("7:30"));
        QCOMPARE(day.castCall(QStringLiteral("VOICE")), QString());
        // Names are matched with case, so "Wren" does not find the call of "WREN".
        QCOMPARE(day.castCall(QStringLiteral("Wren")), QString());
        day.castUsesCrewCall = false;
        QCOMPARE(day.castCall(QStringLiteral("VOICE")), QString());
        day.castUsesCrewCall = true;
        QCOMPARE(day.castCall(QStringLiteral("VOICE")), QStringLiteral("6:00 AM"));
        // A name without an entry falls back to the crew call just as a blank entry does.
        QCOMPARE(day.castCall(QStringLiteral("Wren")), QStringLiteral("6:00 AM"));
        QCOMPARE(day.castCall(QStringLiteral("WREN")), QStringLiteral("7:30"));
    }

    void place_data()
    {
        QTest::addColumn<QList<QUuid>>("start");
        QTest::addColumn<int>("scene");
        QTest::addColumn<int>("before");  // 0: none
        QTest::addColumn<QList<QUuid>>("expected");
        QTest::newRow("before itself") << ids({1, 2}) << 1 << 1 << ids({1, 2});
        // Scene 5 is not on the day, and naming it as its own target must not add it.
        QTest::newRow("before itself, not on day") << ids({1, 2}) << 5 << 5 << ids({1, 2});
        // The scene is taken out first and the target looked up in what remains: without 1 the
        // list is 2, 3, and inserting before 3 gives 2, 1, 3.
        QTest::newRow("move before later") << ids({1, 2, 3}) << 1 << 3 << ids({2, 1, 3});
        QTest::newRow("move before earlier") << ids({1, 2, 3}) << 3 << 1 << ids({3, 1, 2});
        // A target that is not on the day acts like no target: the scene goes to the end.
        QTest::newRow("before absent id") << ids({1, 2, 3}) << 1 << 9 << ids({2, 3, 1});
        QTest::newRow("no target") << ids({1, 2, 3}) << 2 << 0 << ids({1, 3, 2});
        QTest::newRow("new id") << ids({1, 2}) << 4 << 2 << ids({1, 4, 2});
    }
    void place()
    {
        QFETCH(QList<QUuid>, start);
        QFETCH(int, scene);
        QFETCH(int, before);
        QFETCH(QList<QUuid>, expected);
        ShootDay day;
        day.sceneIDs = start;
        day.scheduledHeadings = QMap<QUuid, QString>{{id(1), QStringLiteral("INT. OLD - DAY")}};
        // Zero has to be turned into nullopt here, because id(0) would be an ordinary id that is
        // merely absent from the day.
        day.place(id(scene), before ? std::optional<QUuid>(id(before)) : std::nullopt);
        QCOMPARE(day.sceneIDs, expected);
        // Placing a scene leaves the recorded headings as they were, even when scene 1 itself
        // moves.
        QCOMPARE(day.scheduledHeadings->size(), 1);
    }

    void move_data()
    {
        QTest::addColumn<int>("scene");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QList<QUuid>>("expected");
        // A target position outside the list leaves the order alone; it is not clamped to the
        // nearest end.
        QTest::newRow("first up") << 1 << -1 << ids({1, 2, 3, 4});
        QTest::newRow("last down") << 4 << 1 << ids({1, 2, 3, 4});
        QTest::newRow("down one") << 2 << 1 << ids({1, 3, 2, 4});
        QTest::newRow("up one") << 2 << -1 << ids({2, 1, 3, 4});
        // Scenes 1 and 4 trade places. Shifting would give 2, 3, 4, 1 instead.
        QTest::newRow("swap, not shift") << 1 << 3 << ids({4, 2, 3, 1});
        QTest::newRow("not on day") << 9 << 1 << ids({1, 2, 3, 4});
        // Scene 2 is at index 1, and 1 plus the largest int no longer fits an int. The order must
        // still stay unchanged.
        QTest::newRow("far out") << 2 << std::numeric_limits<int>::max() << ids({1, 2, 3, 4});
    }
    void move()
    {
        QFETCH(int, scene);
        QFETCH(int, offset);
        QFETCH(QList<QUuid>, expected);
        ShootDay day;
        day.sceneIDs = ids({1, 2, 3, 4});
        day.move(id(scene), offset);
        QCOMPARE(day.sceneIDs, expected);
    }

    void unassign()
    {
        ShootDay day;
        // Scene 1 is listed twice, and one call must remove both entries.
        day.sceneIDs = ids({1, 2, 1});
        day.unassign(id(1));
        QCOMPARE(day.sceneIDs, ids({2}));
        // Unassigning must not create a headings map where there was none.
        QVERIFY(!day.scheduledHeadings);

        // Scene 7 is not in sceneIDs, yet its recorded heading must go as well.
        day.scheduledHeadings = QMap<QUuid, QString>{{id(7), QStringLiteral("EXT. ROAD - DAY")}};
        day.unassign(id(7));
        QCOMPARE(day.sceneIDs, ids({2}));
        // An emptied map stays present and is written as an empty map.
        QVERIFY(day.scheduledHeadings && day.scheduledHeadings->isEmpty());
        // This map has UUID keys and is written as an array, unlike castCalls, whose empty form in
        // optionalKeysRoundTrip is {}.
        QVERIFY(Json::encode(day).contains("\"scheduledHeadings\":[]"));
    }

    void rewriteStatus()
    {
        QCOMPARE(allRewriteStatuses(),
                 (QList<RewriteStatus>{RewriteStatus::toRewrite, RewriteStatus::inProgress, RewriteStatus::revised}));
        for (RewriteStatus status : allRewriteStatuses())
            QCOMPARE(parseRewriteStatus(rawValue(status)), status);
        QCOMPARE(rawValue(RewriteStatus::toRewrite), QStringLiteral("To Rewrite"));
        // Parsing is exact about case; an unknown text gives nullopt, not a default status.
        QCOMPARE(parseRewriteStatus(QStringLiteral("in progress")), std::nullopt);
    }

    // Keys missing from the input must stay missing in the output. The comparison is byte for
    // byte, so it also fixes the key order, the upper-case id and the form of 1.5.
    void optionalKeysRoundTrip()
    {
        const QByteArray json = R"({"id":"00000001-0000-4000-8000-00000000000B","name":"Day 1","date":1.5,)"
                                R"("sceneIDs":[],"crewCall":"","address":"","parking":"","notes":"","castCalls":{}})";
        const ShootDay day = Json::decode<ShootDay>(json);
        QVERIFY(!day.eighthsBudget && !day.castUsesCrewCall && !day.scheduledHeadings);
        QCOMPARE(Json::encode(day), json);
    }
};

QTEST_GUILESS_MAIN(TestShootDay)
#include "tst_shootday.moc"

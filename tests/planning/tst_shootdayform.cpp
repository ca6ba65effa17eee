// The shoot day sheet's rules: the budget field, the call placeholder, saving and the start of a day.
#include "planning/shootdayform.h"

#include <QtTest>

#include <ctime>

using namespace Qt::StringLiterals;
using namespace ShootDayForm;

// Runs the shoot day sheet's functions on plain values, without a window. A function ending in
// _data fills a table, and QtTest then calls the slot of the same name once per row. Typed budgets
// are parsed and written back as text, while the call placeholder and the saved day are built from
// a ShootDay set up in the test. The daylight saving test changes the TZ variable of the whole
// process and puts it back at its end, because the other tests read local times too.
class TestShootDayForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void budget_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("budget");  // -1: none
        QTest::newRow("digits") << u"32"_s << qint64(32);
        QTest::newRow("a letter between digits is dropped") << u"3a2"_s << qint64(32);
        QTest::newRow("empty: no budget") << QString() << qint64(-1);
        QTest::newRow("letters only: no budget") << u"ab"_s << qint64(-1);
        QTest::newRow("zero") << u"0"_s << qint64(0);
        QTest::newRow("leading zeros") << u"007"_s << qint64(7);
        // A number character outside 0 to 9 is not dropped like a letter: 3½ gives no budget, not
        // 3.
        QTest::newRow("fraction sign: no budget") << u"½"_s << qint64(-1);
        QTest::newRow("fraction after digits: no budget") << u"3½"_s << qint64(-1);
        QTest::newRow("Arabic-Indic digits: no budget") << u"\u0663\u0662"_s << qint64(-1);
        QTest::newRow("twelve digits") << u"999999999999"_s << Q_INT64_C(999999999999);
        QTest::newRow("the largest integer") << u"9223372036854775807"_s << Q_INT64_C(9223372036854775807);
        // One above the largest qint64 gives no budget; it neither wraps to a negative number nor
        // stops at the limit.
        QTest::newRow("too large for the integer: no budget") << u"9223372036854775808"_s << qint64(-1);
    }
    // The field shows what is stored, so it reads back as the budget's digits or as nothing.
    void budget()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, budget);
        const std::optional<qint64> stored = budget < 0 ? std::nullopt : std::optional<qint64>(budget);
        QCOMPARE(parseBudget(typed), stored);
        // Compared with the number's own digits, not with the typed text: 007 is stored as 7 and
        // shown as 7.
        QCOMPARE(budgetText(parseBudget(typed)), stored ? QString::number(*stored) : QString());
    }

    void castCallPlaceholder_data()
    {
        QTest::addColumn<bool>("usesCrewCall");
        QTest::addColumn<QString>("crewCall");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("follows the crew call") << true << u"07:00"_s << u"Crew call · 07:00"_s;
        // Only an empty crew call counts as missing. A single space is shown as it is, after the
        // space that follows the dot.
        QTest::newRow("a space counts") << true << u" "_s << u"Crew call ·  "_s;
        QTest::newRow("checkbox off") << false << u"07:00"_s << u"Time TBD"_s;
        QTest::newRow("no crew call") << true << QString() << u"Time TBD"_s;
    }
    void castCallPlaceholder()
    {
        QFETCH(bool, usesCrewCall);
        QFETCH(QString, crewCall);
        QFETCH(QString, placeholder);
        ShootDay day;
        day.castUsesCrewCall = usesCrewCall;
        day.crewCall = crewCall;
        QCOMPARE(ShootDayForm::castCallPlaceholder(day), placeholder);
    }

    void saving()
    {
        ShootDay day;
        day.name = u"  \n"_s;
        QVERIFY(!canSave(day));
        day.name = u"  Day 4 "_s;
        QVERIFY(canSave(day));
        // An afternoon time, so that the check below shows finished() moving the date back to
        // midnight.
        day.date = Date::fromDateTime(QDateTime(QDate(2026, 7, 9), QTime(15, 30)));
        const ShootDay saved = finished(day);
        QCOMPARE(saved.name, u"Day 4"_s);
        QCOMPARE(saved.date.toDateTime(), QDateTime(QDate(2026, 7, 9), QTime(0, 0)));
        // The id must survive, because saveDay finds the stored day to replace by it.
        QCOMPARE(saved.id, day.id);
    }

    void startOfDayAcrossDaylightSaving_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QTime>("start");  // local wall-clock time of the day's first moment
        QTest::addColumn<int>("hoursToNextDay");  // from this day's start to the next day's
        QTest::newRow("Berlin, clocks forward at 02:00") << QByteArray("Europe/Berlin") << QDate(2026, 3, 29)
                                                         << QTime(0, 0) << 23;
        QTest::newRow("Berlin, clocks back") << QByteArray("Europe/Berlin") << QDate(2026, 10, 25) << QTime(0, 0)
                                             << 25;
        // Midnight does not exist on this date, so the day starts at 01:00 and is 23 hours long.
        QTest::newRow("São Paulo 2018, midnight skipped") << QByteArray("America/Sao_Paulo") << QDate(2018, 11, 4)
                                                          << QTime(1, 0) << 23;
    }
    void startOfDayAcrossDaylightSaving()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        QFETCH(QTime, start);
        QFETCH(int, hoursToNextDay);
        const QByteArray previous = qgetenv("TZ");
        qputenv("TZ", zone);
        // Makes the C library read the new TZ value; setting the variable alone may leave the old
        // zone in use.
        tzset();
        const Date first = startOfDay(day);
        QCOMPARE(first.toDateTime().date(), day);
        QCOMPARE(first.toDateTime().time(), start);
        // Any moment of the day gives the same start.
        QCOMPARE(startOfDay(Date{first.secondsSinceReferenceDate + 20 * 3600}), first);
        const Date next = startOfDay(day.addDays(1));
        // Counts elapsed hours, not clock hours, so the day with clocks going back gives 25.
        QCOMPARE(qRound((next.secondsSinceReferenceDate - first.secondsSinceReferenceDate) / 3600.0),
                 hoursToNextDay);
        if (previous.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", previous);
        tzset();
    }
};

QTEST_GUILESS_MAIN(TestShootDayForm)
#include "tst_shootdayform.moc"

// A shoot day that holds one very long scene hundreds of thousands of times: every figure summed
// over it counts past the range of a 32-bit integer without wrapping.
#include "exchange/dayprep.h"
#include "library/locationlist.h"
#include "model/analysis.h"
#include "model/json.h"
#include "planning/continuity.h"
#include "planning/shootscene.h"
#include "planning/shootschedule.h"
#include "planning/stripboard.h"

#include <QProcess>
#include <QtTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The project file, stored compressed (it expands to 16 MB).
std::optional<Draft> longDayProject()
{
    QProcess gzip;
    // The options unpack to standard output, so no unpacked copy is written to disk.
    gzip.start(u"gzip"_s, {u"-dc"_s, QStringLiteral(INKWARDEN_TEST_FIXTURES "/hostile/eighths-overflow-16MB.inkwarden.gz")});
    // A gzip that cannot be started, takes longer than 60 seconds or reports failure gives no
    // project. QProcess keeps the output until it is read below.
    if (!gzip.waitForFinished(60000) || gzip.exitCode() != 0)
        return std::nullopt;
    QString error;
    std::optional<Draft> draft = Json::tryDecode<Draft>(gzip.readAllStandardOutput(), &error);
    if (!draft)
        qWarning("%s", qPrintable(error));
    return draft;
}

} // namespace

// The project is loaded once and then just read by the tests. When initTestCase() fails, Qt Test
// runs none of them, so they use the members without checking again.
class TestLongShootDay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_draft = longDayProject();
        QVERIFY(m_draft);
        // A failed check returns from the function, so the plan and its days are known to exist
        // before first() is reached below.
        QVERIFY(m_draft->planning && m_draft->planning->shootDays);
        m_analysis = ScriptAnalysis(m_draft->source);
        QCOMPARE(m_analysis.scenes.size(), 1);
        m_day = m_draft->planning->shootDays->first();
        QCOMPARE(m_day.sceneIDs.size(), 320000);
        // One factor is widened before multiplying; the product of two int values would already
        // wrap. With 320000 entries, the scene needs at least 6711 eighths to pass 2147483647.
        m_eighths = qint64(m_day.sceneIDs.size()) * m_analysis.scenes.first().eighths;
        QVERIFY(m_eighths > std::numeric_limits<int>::max());
        // The script holds the scene once, so its own total stays small; the large figure comes
        // from the day's repeated ids.
        QCOMPARE(m_analysis.eighths, m_analysis.scenes.first().eighths);
    }

    void theDaysCardAndStatusCountEveryEighth()
    {
        QCOMPARE(dayEighths(*m_draft, m_day), m_eighths);
        const DayBudgetStatus status = dayBudgetStatus(*m_draft, m_day);
        QCOMPARE(status.eighths, m_eighths);
        QVERIFY(status.over);

        const QList<Stripboard::DayCard> cards = Stripboard::dayCards(*m_draft->planning, m_analysis.scenes);
        QCOMPARE(cards.size(), 2);
        const Stripboard::DayCard &card = cards.first();
        QCOMPARE(card.eighths, m_eighths);
        QCOMPARE(card.eighthsText(), u"%1/8"_s.arg(m_eighths));
        // The day's budget is 32 eighths, and the excess over it is itself too large for 32 bits.
        QCOMPARE(card.budgetText(), u"Over budget by %1 eighths"_s.arg(m_eighths - 32));
        // The filled share stops at 1.0 however far the day is over its budget.
        QCOMPARE(card.filled(), 1.0);
    }

    void theScheduleContinuityAndDayPrepReportTheWholeSum()
    {
        const QList<ShootScene> scenes = shootScenes(*m_draft, m_day);
        const ShootSchedule::Summary summary = ShootSchedule::summary(*m_draft, m_day, scenes);
        QCOMPARE(summary.eighths, m_eighths);
        QVERIFY2(summary.line().contains(u"%1 eighths"_s.arg(m_eighths)), qPrintable(summary.line()));
        QVERIFY(summary.over);

        const QList<ContinuityWarning> warnings = Continuity::warnings(*m_draft, m_analysis.scenes);
        // Other warnings may stand in the list, so this one is found by its title and not by
        // position.
        const auto overBudget = std::find_if(warnings.cbegin(), warnings.cend(), [](const ContinuityWarning &w) {
            return w.title == u"Day 1 over page budget"_s;
        });
        QVERIFY(overBudget != warnings.cend());
        QVERIFY2(overBudget->detail.startsWith(u"%1 eighths scheduled vs budget of 32"_s.arg(m_eighths)),
                 qPrintable(overBudget->detail));

        const QString prep = DayPrep::summary(*m_draft, m_day);
        // The line breaks on both sides make the whole line match, so extra digits or a sign would
        // fail. A failure prints the first 400 characters, as the text covers a very long day.
        QVERIFY2(prep.contains(u"\nEighths: %1\n"_s.arg(m_eighths)), qPrintable(prep.left(400)));
    }

    void aLocationHoldingTheSceneAsOftenCountsIt()
    {
        // A location holds whole scenes where a day holds ids, so this sum is made by other code
        // and needs its own check.
        const LocationList::Location location{u"LONG HALL"_s, QList<ScriptScene>(320000, m_analysis.scenes.first())};
        QCOMPARE(LocationList::countsLine(location), u"320000 scenes \u00B7 %1 eighths"_s.arg(m_eighths));
    }

private:
    std::optional<Draft> m_draft;
    ScriptAnalysis m_analysis;
    ShootDay m_day;
    // The expected sum, worked out once in initTestCase() and compared with what each part of the
    // program reports.
    qint64 m_eighths = 0;
};

QTEST_GUILESS_MAIN(TestLongShootDay)
#include "tst_longshootday.moc"

// The Production workspace's frame rules: statistics line, page label, filter field, memo scene.
#include "library/continuityreport.h"
#include "library/production.h"
#include "model/analysis.h"

#include <QTest>

#include <clocale>
#include <cmath>

using namespace Qt::StringLiterals;

// Checks the text and lookup rules of the Production workspace as plain function calls, with no
// window. Figures, a page count, a tab or a continuity warning go in, and the returned text or
// scene is compared with a literal. Two of the tests are table-driven: Qt Test first calls the
// slot ending in _data to fill named rows, then runs the slot of the same name once per row, which
// fetches its columns by name.
class TestProduction : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void statisticsLineJoinsTheFiveFigures();
    void pagesLabel_data();
    void pagesLabel();
    void pagesLabelIgnoresTheLocale();
    void onlyThreeTabsFilter();
    void continuityTexts();
    void continuitySceneLookup_data();
    void continuitySceneLookup();
};

void TestProduction::statisticsLineJoinsTheFiveFigures()
{
    Draft draft;
    draft.title = u"Untitled"_s;
    ScriptAnalysis analysis;
    analysis.scenes.resize(1);
    analysis.eighths = 3;
    // Three eighths are 0.375 pages, which the line shows with one decimal as 0.4.
    analysis.pages = 0.375;
    analysis.characterStats.resize(1);
    QCOMPARE(Production::statisticsLine(draft, analysis),
             u"Untitled  \u00B7  1 scenes  \u00B7  3 eighths  \u00B7  0.4 pages  \u00B7  1 cast"_s);

    draft.title = u"No Headings"_s;
    draft.source = u"Just a line of action.\n"_s;
    QCOMPARE(Production::statisticsLine(draft, ScriptAnalysis(draft.source)),
             u"No Headings  \u00B7  0 scenes  \u00B7  0 eighths  \u00B7  0 pages  \u00B7  0 cast"_s);
}

void TestProduction::pagesLabel_data()
{
    QTest::addColumn<double>("pages");
    QTest::addColumn<QString>("label");
    QTest::newRow("exactly zero") << 0.0 << u"0 pages"_s;
    QTest::newRow("almost zero keeps a decimal") << 0.04 << u"0.0 pages"_s;
    QTest::newRow("below ten") << 9.5 << u"9.5 pages"_s;
    QTest::newRow("exactly ten") << 10.0 << u"10 pages"_s;
    // From ten up the decimal is dropped, so 12.6 becomes 13, while 9.5 just below keeps its half.
    QTest::newRow("above ten rounds") << 12.6 << u"13 pages"_s;
    // 0.25 is exact in binary, so this is a true tie and goes to the even digit 2; rounding half
    // up would give 0.3.
    QTest::newRow("tie rounds as printf") << 0.25 << u"0.2 pages"_s;
    QTest::newRow("not a number") << std::nan("") << u"nan pages"_s;
}

void TestProduction::pagesLabel()
{
    QFETCH(double, pages);
    QFETCH(QString, label);
    QCOMPARE(Production::pagesLabel(pages), label);
}

void TestProduction::pagesLabelIgnoresTheLocale()
{
    const char *previous = std::setlocale(LC_NUMERIC, nullptr);
    // The pointer from setlocale may be overwritten by the next call, so the name is copied before
    // the locale changes.
    const QByteArray restore = previous ? QByteArray(previous) : QByteArray("C");
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        QSKIP("The de_DE locale is not installed");
    const QString label = Production::pagesLabel(2.5);
    // The locale is put back before the comparison, because a failing QCOMPARE returns at once and
    // would leave the German decimal comma to later tests.
    std::setlocale(LC_NUMERIC, restore.constData());
    QCOMPARE(label, u"2.5 pages"_s);
}

void TestProduction::onlyThreeTabsFilter()
{
    QStringList placeholders;
    for (ProductionReport tab : allProductionReports()) {
        if (Production::hasFilter(tab))
            placeholders << Production::filterPlaceholder(tab);
    }
    QCOMPARE(placeholders, (QStringList{u"Filter cast"_s, u"Filter locations"_s, u"Filter tagged items"_s}));
}

void TestProduction::continuityTexts()
{
    QCOMPARE(ContinuityReport::headerLine(0), u"No flags right now."_s);
    // The wording stays plural even for a single item.
    QCOMPARE(ContinuityReport::headerLine(1), u"1 items to review across tags, schedule, and coverage."_s);
    QCOMPARE(ContinuityReport::headerLine(3), u"3 items to review across tags, schedule, and coverage."_s);
    QStringList badges;
    for (ContinuityWarning::Severity severity : allContinuityWarningSeverities())
        badges << ContinuityReport::badge(severity);
    QCOMPARE(badges, (QStringList{u"INFO"_s, u"WARNING"_s, u"CRITICAL"_s}));
}

void TestProduction::continuitySceneLookup_data()
{
    QTest::addColumn<int>("number");  // 0: no scene number
    QTest::addColumn<bool>("found");
    QTest::newRow("second of two") << 2 << true;
    QTest::newRow("beyond the last") << 3 << false;
    // Since 0 in this column already means no number, -1 stands for a warning that carries the
    // number 0, which matches no scene because numbering starts at 1.
    QTest::newRow("zero") << -1 << false;
    QTest::newRow("no number") << 0 << false;
}

void TestProduction::continuitySceneLookup()
{
    QFETCH(int, number);
    QFETCH(bool, found);
    const ScriptAnalysis analysis(u"INT. A - DAY\n\nOne.\n\nINT. B - DAY\n\nTwo.\n"_s);
    const ContinuityWarning warning(ContinuityWarning::Severity::info, u"t"_s, u"d"_s,
                                    number == 0 ? std::nullopt : std::optional<int>(number < 0 ? 0 : number));
    const std::optional<ScriptScene> scene = ContinuityReport::scene(warning, analysis.scenes);
    QCOMPARE(scene.has_value(), found);
    if (found)
        QCOMPARE(scene->number, number);
}

// No widget is made here, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestProduction)
#include "tst_production.moc"

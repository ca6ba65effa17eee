// The tagged items report's rules: the text filter, the department filter and the cards.
#include "helpers_project.h"

#include "library/taggeditems.h"
#include "planning/breakdowntagging.h"

#include <QTest>

using namespace Qt::StringLiterals;
using ProductionFixtures::rangeOf;

// Tests that need rows build them afresh through sample(), so no change made to a list in one test
// can reach another. Expected values lean on the order in which sample() returns its rows, so a
// new tag there means updating several tables below.
class TestTaggedItems : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textFilter_data();
    void textFilter();
    void departmentAndCards();
    void emptyStates();
    void report_data();
    void report();

private:
    static QList<BreakdownTagRow> sample();
};

// Props: Knife twice (scenes 1 and 3), Lamp once (scene 2, "THE STUDY"); Wardrobe: Coat in scene 3.
QList<BreakdownTagRow> TestTaggedItems::sample()
{
    // The second heading ends in 03 although that scene is numbered 02. This lets the filter tests
    // tell a match in the heading from a match on the scene number.
    const QString script = u"INT. KITCHEN - DAY\n\nA knife on the board.\n\n"
                           u"INT. THE STUDY 03 - NIGHT\n\nA lamp glows.\n\n"
                           u"EXT. YARD - DAY\n\nHe drops the knife and his coat.\n"_s;
    Draft draft = ProductionFixtures::planned(script);
    // The last argument picks the occurrence, counting from 0: this tag takes the knife on the
    // board, and the one with index 1 further down takes the knife in the yard.
    tag(draft, rangeOf(script, u"knife"_s, 0), u"Knife"_s, BreakdownDepartment::props);
    tag(draft, rangeOf(script, u"lamp"_s), u"Lamp"_s, BreakdownDepartment::props);
    tag(draft, rangeOf(script, u"knife"_s, 1), u"Knife"_s, BreakdownDepartment::props);
    tag(draft, rangeOf(script, u"coat"_s), u"Coat"_s, BreakdownDepartment::wardrobe);
    // The rows do not come back in tagging order. Knife, Lamp, Knife, Coat goes in, and the tests
    // expect coat, knife, knife, lamp.
    return breakdownTagRows(draft);
}

void TestTaggedItems::textFilter_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("excerpts");
    QTest::newRow("empty keeps all") << QString() << QStringList{u"coat"_s, u"knife"_s, u"knife"_s, u"lamp"_s};
    QTest::newRow("item name, any case") << u"KNI"_s << QStringList{u"knife"_s, u"knife"_s};
    QTest::newRow("heading") << u"study"_s << QStringList{u"lamp"_s};
    // The word appears nowhere in the script. The coat row matches through its department's title,
    // Wardrobe & Makeup.
    QTest::newRow("department label") << u"wardrobe"_s << QStringList{u"coat"_s};
    QTest::newRow("a space is not trimmed") << u" "_s << QStringList{u"coat"_s, u"knife"_s, u"knife"_s, u"lamp"_s};
    // The first knife's scene label starts with 01, yet nothing is kept: the filter looks at the
    // heading alone, not at the label with its number.
    QTest::newRow("scene number is not searched") << u"01"_s << QStringList{};
    // The yard scene is number 03, so searching numbers would also keep the coat and the second
    // knife. Only the lamp has 03 in its heading.
    QTest::newRow("digits in a heading are") << u"03"_s << QStringList{u"lamp"_s};
    QTest::newRow("accents count") << u"l\u00E4mp"_s << QStringList{};
}

void TestTaggedItems::textFilter()
{
    QFETCH(QString, query);
    QFETCH(QStringList, excerpts);
    QStringList kept;
    for (const BreakdownTagRow &row : sample()) {
        if (TaggedItems::passes(row, query))
            kept << row.tag.excerpt;
    }
    QCOMPARE(kept, excerpts);
    // The report filters the same way (its cards keep the rows' order here).
    QStringList reported;
    // With no department chosen, the query alone decides. Flattening the cards gives back the row
    // order because both knife rows are neighbours in sample(), so grouping them moves nothing.
    for (const TaggedItems::Card &card : TaggedItems::report(sample(), std::nullopt, query).cards) {
        for (const BreakdownTagRow &row : card.rows)
            reported << row.tag.excerpt;
    }
    QCOMPARE(reported, excerpts);
}

void TestTaggedItems::departmentAndCards()
{
    const QList<BreakdownTagRow> rows = sample();
    const QList<BreakdownTagRow> props = TaggedItems::departmentRows(rows, BreakdownDepartment::props);
    QCOMPARE(props.size(), 3);
    QCOMPARE(TaggedItems::departmentRows(rows, std::nullopt).size(), 4);
    QVERIFY(TaggedItems::departmentRows(rows, BreakdownDepartment::sound).isEmpty());

    // Rows of the same item share one card, so the three props rows become two cards, with Knife
    // holding two rows.
    const QList<TaggedItems::Card> cards = TaggedItems::cards(props);
    QStringList shown;
    for (const TaggedItems::Card &card : cards) {
        QStringList scenes;
        for (const BreakdownTagRow &row : card.rows)
            scenes << row.sceneLabel();
        shown << card.item.name + u": "_s + scenes.join(u", "_s);
    }
    // The extra parentheses keep the commas inside the braces from being read as further arguments
    // of the QCOMPARE macro.
    QCOMPARE(shown, (QStringList{u"Knife: 01 \u00B7 INT. KITCHEN - DAY, 03 \u00B7 EXT. YARD - DAY"_s,
                                 u"Lamp: 02 \u00B7 INT. THE STUDY 03 - NIGHT"_s}));
}

void TestTaggedItems::emptyStates()
{
    // The flag says whether the project has tags at all: false invites the user to tag something,
    // true says that the current filters leave nothing.
    QCOMPARE(TaggedItems::emptyState(false).title, u"No tagged items yet"_s);
    QCOMPARE(TaggedItems::emptyState(false).description, u"Select text in the script and click Tag Selection."_s);
    QCOMPARE(TaggedItems::emptyState(true).title, u"No matching tags"_s);
    QCOMPARE(TaggedItems::departmentTitle(std::nullopt), u"All Departments"_s);
    QCOMPARE(TaggedItems::departmentTitle(BreakdownDepartment::wardrobe), u"Wardrobe & Makeup"_s);
}

void TestTaggedItems::report_data()
{
    QTest::addColumn<bool>("tagged");
    QTest::addColumn<int>("department");  // -1: all departments
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("cards");  // item and its number of rows, in order
    QTest::addColumn<bool>("canExport");
    QTest::addColumn<QString>("empty");
    // The column is a plain int so that -1 can stand beside the real departments; report() turns
    // the number back into an optional.
    const int props = int(BreakdownDepartment::props);
    QTest::newRow("all departments") << true << -1 << QString() << u"Coat 1, Knife 2, Lamp 1"_s << true << QString();
    QTest::newRow("one department") << true << props << QString() << u"Knife 2, Lamp 1"_s << true << QString();
    QTest::newRow("filtered within it") << true << props << u"study"_s << u"Lamp 1"_s << true << QString();
    // Export depends on the department's rows before the text filter. Props has three, so
    // canExport stays true although zebra leaves no card.
    QTest::newRow("filtered to nothing, still exports the department")
        << true << props << u"zebra"_s << QString() << true << u"No matching tags"_s;
    // Tags exist in other departments, so the message is about matching, while export is off
    // because this department has no rows.
    QTest::newRow("a department without tags") << true << int(BreakdownDepartment::sound) << QString() << QString()
                                               << false << u"No matching tags"_s;
    QTest::newRow("no tags at all") << false << -1 << QString() << QString() << false << u"No tagged items yet"_s;
}

void TestTaggedItems::report()
{
    QFETCH(bool, tagged);
    QFETCH(int, department);
    QFETCH(QString, query);
    QFETCH(QString, cards);
    QFETCH(bool, canExport);
    QFETCH(QString, empty);
    const std::optional<BreakdownDepartment> chosen
        = department < 0 ? std::nullopt : std::optional<BreakdownDepartment>(BreakdownDepartment(department));
    const TaggedItems::Report report
        = TaggedItems::report(tagged ? sample() : QList<BreakdownTagRow>(), chosen, query);
    QStringList shown;
    for (const TaggedItems::Card &card : report.cards)
        shown << u"%1 %2"_s.arg(card.item.name).arg(card.rows.size());
    QCOMPARE(shown.join(u", "_s), cards);
    QCOMPARE(report.canExport, canExport);
    // A report that has cards carries no empty state. That is compared as an empty string, so a
    // message appearing beside cards fails the test.
    QCOMPARE(report.empty ? report.empty->title : QString(), empty);
}

QTEST_GUILESS_MAIN(TestTaggedItems)
#include "tst_taggeditems.moc"

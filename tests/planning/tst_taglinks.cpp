/*
 * Checks how updateLinks carries the ranges of breakdown tags across edits to scene texts. The
 * cases build a catalog in memory, pass the texts before and after an edit as maps keyed by scene
 * id, and then compare the ranges left in the catalog. A range counts from the start of its
 * scene's text, and a tag whose place can't be told ends up without one. Some cases make a single
 * edit, while others run one catalog through a series of edits, so that a lost range may be found
 * again through the tag's excerpt.
 */
#include "model/breakdowncatalog.h"
#include "planning/taglinks.h"

#include <QtTest>

using Range = std::optional<TextRange>;
// Makes the optional range a metatype, so that it can be the type of a test table column.
Q_DECLARE_METATYPE(Range)

namespace {

// The item id is random and matches no item in the catalog, so the range cases don't depend on
// items. The word "excerpt" occurs in none of the scene texts used here, so a dropped range can't
// be found again by its text and a lost tag stays visibly lost.
BreakdownTag tagAt(const QUuid &sceneID, Range range)
{
    BreakdownTag tag;
    tag.itemID = QUuid::createUuid();
    tag.sceneID = sceneID;
    tag.excerpt = QStringLiteral("excerpt");
    tag.range = range;
    return tag;
}

// Returns the optional type, not a bare TextRange, because a row's values must have exactly the
// type of their column.
Range at(qsizetype location, qsizetype length)
{
    return TextRange{location, length};
}

} // namespace

class TestTagLinks : public QObject {
    Q_OBJECT

private slots:
    void rangesFollowTheirText_data();
    void rangesFollowTheirText();
    void missingSceneTextDropsRanges();
    void onlyRangesChange();
    void lostRangesAreFoundAgain_data();
    void lostRangesAreFoundAgain();
};

void TestTagLinks::rangesFollowTheirText_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<Range>("range");
    QTest::addColumn<Range>("expected");

    // "red" starts at 4; "big " adds four units in front of it, so the range moves to 8 and keeps
    // its length.
    QTest::newRow("word inserted before the tag") << "The red hat." << "The big red hat." << at(4, 3) << at(8, 3);
    QTest::newRow("tagged word replaced") << "The red hat." << "The blue hat." << at(4, 3) << Range();
    QTest::newRow("tag in the unchanged head") << "The red hat." << "The blue hat." << at(0, 3) << at(0, 3);
    // "blue" is one unit longer than "red", so what follows the change moves by one, from 8 to 9.
    QTest::newRow("tag in the unchanged tail") << "The red hat." << "The blue hat." << at(8, 4) << at(9, 4);
    // The remaining "abc" matches both the head and the tail of the old text, so it can't be told
    // which copy was deleted. This row and the next expect both tags to lose their range rather
    // than guess.
    QTest::newRow("head and tail overlap") << "abcabc" << "abc" << at(0, 3) << Range();
    QTest::newRow("head and tail overlap, tail tag") << "abcabc" << "abc" << at(3, 3) << Range();
    QTest::newRow("text appended after the tag") << "a hat\n" << "a hat\nmore\n" << at(2, 3) << at(2, 3);
    // The range ends at 6 and so includes the line end. In the new text that line end could be the
    // one after "hat" or the one after "more", so the range is dropped; the row above stops at 5
    // and is kept.
    QTest::newRow("tag covering the line end before appended text") << "a hat\n" << "a hat\nmore\n" << at(2, 4)
                                                                    << Range();
    QTest::newRow("text deleted before the tag") << "Big old red hat." << "Big red hat." << at(8, 3) << at(4, 3);
    QTest::newRow("no range stays without one") << "The red hat." << "The big red hat." << Range() << Range();
    QTest::newRow("empty range at a change") << "The red hat." << "The big red hat." << at(0, 0) << Range();
    QTest::newRow("negative location at a change") << "The red hat." << "The big red hat." << at(-1, 3) << Range();
    // The old text has 12 units and this range would end at 15.
    QTest::newRow("range beyond the old text") << "The red hat." << "The big red hat." << at(10, 5) << Range();
    // With identical texts the ranges are left as they are, without a check against the text's
    // length.
    QTest::newRow("unchanged text keeps even a range outside it") << "The red hat." << "The red hat." << at(40, 5)
                                                                  << at(40, 5);
    // Counted in UTF-16 units: an emoji before the tag moves it by two.
    QTest::newRow("surrogate pair inserted before") << QString::fromUtf8("A red hat.")
                                                    << QString::fromUtf8("A \U0001F3A9 red hat.") << at(2, 3)
                                                    << at(5, 3);
}

void TestTagLinks::rangesFollowTheirText()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(Range, range);
    QFETCH(Range, expected);
    const QUuid scene = QUuid::createUuid();
    BreakdownCatalog catalog;
    // One tag in one scene, so the row's outcome depends on the two texts and the range alone.
    catalog.tags = {tagAt(scene, range)};
    updateLinks(catalog, {{scene, before}}, {{scene, after}});
    QCOMPARE(catalog.tags.first().range, expected);
}

void TestTagLinks::missingSceneTextDropsRanges()
{
    const QUuid kept = QUuid::createUuid();
    const QUuid gone = QUuid::createUuid();
    const QUuid fresh = QUuid::createUuid();
    BreakdownCatalog catalog;
    // The scenes differ in which map holds them: one only in the old texts, one in both, one only
    // in the new. The last tag has no range to begin with and must not gain one.
    catalog.tags = {tagAt(gone, at(0, 3)), tagAt(kept, at(4, 3)), tagAt(fresh, at(1, 1)), tagAt(gone, Range())};
    const QString text = QStringLiteral("The red hat.");
    updateLinks(catalog, {{kept, text}, {gone, text}}, {{kept, text}, {fresh, text}});
    QCOMPARE(catalog.tags.at(0).range, Range());
    QCOMPARE(catalog.tags.at(1).range, at(4, 3));
    // (1, 1) lies inside the new text but is still dropped, as there is no earlier text to follow
    // it from.
    QCOMPARE(catalog.tags.at(2).range, Range());
    QCOMPARE(catalog.tags.at(3).range, Range());
}

void TestTagLinks::onlyRangesChange()
{
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    BreakdownCatalog catalog;
    BreakdownItem item;
    item.name = QStringLiteral("Hat");
    catalog.items = {item};
    // The first and third tags share a scene, with one behind the edit and one ahead of it. The
    // second has the same range as the first but belongs to a scene that is edited differently, so
    // mixing up the scenes would show.
    catalog.tags = {tagAt(first, at(4, 3)), tagAt(second, at(4, 3)), tagAt(first, at(0, 3))};
    // A copy taken before the call, since updateLinks changes the catalog in place.
    const BreakdownCatalog before = catalog;
    updateLinks(catalog, {{first, QStringLiteral("The red hat.")}, {second, QStringLiteral("The red hat.")}},
                        {{first, QStringLiteral("The big red hat.")}, {second, QStringLiteral("The blue hat.")}});
    QCOMPARE(catalog.tags.at(0).range, at(8, 3));
    QCOMPARE(catalog.tags.at(1).range, Range());
    QCOMPARE(catalog.tags.at(2).range, at(0, 3));
    QCOMPARE(catalog.items.size(), 1);
    QCOMPARE(catalog.items.first().id, before.items.first().id);
    // The excerpt must survive even for the second tag, which has just lost its range, because it
    // is what a later edit can find the word by.
    for (qsizetype i = 0; i < catalog.tags.size(); ++i) {
        QCOMPARE(catalog.tags.at(i).id, before.tags.at(i).id);
        QCOMPARE(catalog.tags.at(i).itemID, before.tags.at(i).itemID);
        QCOMPARE(catalog.tags.at(i).sceneID, before.tags.at(i).sceneID);
        QCOMPARE(catalog.tags.at(i).excerpt, before.tags.at(i).excerpt);
    }
}

void TestTagLinks::lostRangesAreFoundAgain_data()
{
    // The scene's text after each edit, "-" while the scene is out of the script, and where the tag
    // on "red" (first at 4) stands after it: "4" for (4, 3), "-" for no range.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("places");
    const QString hat = QStringLiteral("The red hat.");
    QTest::newRow("scene leaves and comes back") << QStringList{hat, "-", hat} << QStringList{"4", "-", "4"};
    QTest::newRow("back with more before the word") << QStringList{hat, "-", "The big red hat."}
                                                    << QStringList{"4", "-", "8"};
    // "red" stands at 2 and at 13, neither of them the old place, so no occurrence is chosen.
    QTest::newRow("back with the word twice elsewhere") << QStringList{hat, "-", "A red hat, a red coat."}
                                                        << QStringList{"4", "-", "-"};
    QTest::newRow("back before the word is typed") << QStringList{hat, "-", "The ", "The red", "The red hat."}
                                                   << QStringList{"4", "-", "-", "4", "4"};
    QTest::newRow("word typed over, then typed again") << QStringList{hat, "The blue hat.", hat}
                                                       << QStringList{"4", "-", "4"};
    // The only "red" now stands at 14, yet one occurrence is not enough here. In the row above,
    // the word comes back at 4, where it was typed over.
    QTest::newRow("word typed over stays lost though it stands elsewhere")
        << QStringList{hat, "The blue hat.", "The blue hat, red."} << QStringList{"4", "-", "-"};
}

void TestTagLinks::lostRangesAreFoundAgain()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, places);
    const QUuid scene = QUuid::createUuid();
    BreakdownCatalog catalog;
    BreakdownTag tag = tagAt(scene, at(4, 3));
    // Replaces the filler excerpt with the word really found at (4, 3), as these cases depend on
    // finding it again.
    tag.excerpt = QStringLiteral("red");
    catalog.tags = {tag};
    // "-" gives an empty map, which means that the scene is absent. That differs from a scene that
    // is present with little text, such as "The ".
    const auto texts_ = [&](qsizetype k) {
        return texts.at(k) == QLatin1String("-") ? QHash<QUuid, QString>() : QHash<QUuid, QString>{{scene, texts.at(k)}};
    };
    // The catalog is carried from step to step, so each edit starts from the range that the
    // previous one left. The first entry of places is the starting position and is not compared.
    for (qsizetype k = 1; k < texts.size(); ++k) {
        updateLinks(catalog, texts_(k - 1), texts_(k));
        const Range range = catalog.tags.first().range;
        const Range expected = places.at(k) == QLatin1String("-") ? Range() : at(places.at(k).toInt(), 3);
        // Names the step, since one row covers several edits and the row name alone would not tell
        // which one failed.
        QVERIFY2(range == expected, qPrintable(QStringLiteral("after edit %1").arg(k)));
    }
}

QTEST_GUILESS_MAIN(TestTagLinks)
#include "tst_taglinks.moc"

/*
 * Tests how a selection in a script becomes a breakdown tag: whether it can be tagged, which other
 * places in the scene match it, and what tagging or relinking does to the catalog. Selections and
 * matches are ranges in the whole script, whereas a tag's range counts from the start of its
 * scene. The cases build a draft with planned(), which gives each scene an id, and mostly share
 * one script whose words are picked for their edge cases. Expected ranges are looked up by text
 * and occurrence instead of being written as fixed offsets.
 */
#include "helpers_project.h"
#include "planning/breakdowntagging.h"

#include <QtTest>

using namespace ProductionFixtures;

namespace {

// The tests count occurrences in this text from 0, case-sensitively and inside longer words too.
// "Tom" number 3, for instance, is the one that ends the kitchen scene, after those in "Tom's",
// "Tomato" and "Tom_2". Adding or moving a word can therefore shift what a test row refers to.
const QString script = QStringLiteral(
    "A note before any heading.\n"
    "\n"
    "INT. KITCHEN - DAY\n"
    "\n"
    "TOM enters. Tom's hat. Tomato. Tom_2 pulls a cart.\n"
    "\n"
    " red scarf \n"
    "hat\n"
    "\n"
    "It costs $5, not $50 or $5. A (V.O.) card, not a VaOb card, then (v.o.) again.\n"
    "\n"
    "The CAF\u00C9 sign. Caf\u00E9 au lait. Tom\n"
    "\n"
    "EXT. STREET - NIGHT\n"
    "\n"
    "Tom waits by the car.\n");

struct Expected {
    bool taggable = false;
    QString excerpt;
    int scene = 0;           // index of the scene id
    QString relativeTo;      // the excerpt's start is this text's first occurrence after the scene start
};

} // namespace


class TestBreakdownTagging : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An empty excerpt means that no tag is possible, and the two columns after it are then not
    // read. Otherwise the last column is the start of the trimmed text, counted from its scene's
    // heading.
    void selection_data()
    {
        QTest::addColumn<TextRange>("selection");
        QTest::addColumn<QString>("excerpt");  // empty: cannot be tagged
        QTest::addColumn<int>("sceneIndex");
        QTest::addColumn<qsizetype>("relative");

        const qsizetype kitchen = script.indexOf(u"INT. KITCHEN"_qs);
        const qsizetype street = script.indexOf(u"EXT. STREET"_qs);
        const TextRange scarf = rangeOf(script, u" red scarf \n"_qs);

        QTest::newRow("zero length") << TextRange{kitchen + 5, 0} << QString() << 0 << qsizetype(0);
        QTest::newRow("negative location") << TextRange{-1, 4} << QString() << 0 << qsizetype(0);
        // Starts two units before the end and asks for three, so it runs one unit past the text.
        QTest::newRow("past the end") << TextRange{script.size() - 2, 3} << QString() << 0 << qsizetype(0);
        // The scarf range ends where the "hat" line starts; three units on are the two line ends
        // after that word.
        QTest::newRow("white space only") << TextRange{scarf.end() + 3, 2} << QString() << 0 << qsizetype(0);
        // Runs from "red" through the line end after "hat". Trimming removes the outer line end,
        // but the one between the two lines remains.
        QTest::newRow("line end inside") << TextRange{scarf.location + 1, scarf.length + 3} << QString() << 0
                                         << qsizetype(0);
        // Loses one space in front, and a space and a line end behind. The start therefore moves
        // by one, which is the + 1 in the expected offset.
        QTest::newRow("trimmed, line end after") << scarf << u"red scarf"_qs << 0
                                                 << (scarf.location + 1 - kitchen);
        QTest::newRow("before the first heading") << rangeOf(script, u"note"_qs) << QString() << 0 << qsizetype(0);
        // Takes the last four units of the kitchen scene and the "EXT." of the next heading.
        QTest::newRow("across two scenes") << TextRange{street - 4, 8} << QString() << 0 << qsizetype(0);
        // The heading belongs to its scene and starts it, hence the offset 0.
        QTest::newRow("a heading") << rangeOf(script, u"INT. KITCHEN - DAY"_qs) << u"INT. KITCHEN - DAY"_qs << 0
                                   << qsizetype(0);
        QTest::newRow("second scene") << rangeOf(script, u"waits"_qs) << u"waits"_qs << 1
                                      << (script.indexOf(u"waits"_qs) - street);
        // The script ends with a line end, so its last visible character is two units before the
        // end.
        QTest::newRow("last character") << TextRange{script.size() - 2, 1} << u"."_qs << 1
                                        << (script.size() - 2 - street);
    }
    void selection()
    {
        QFETCH(TextRange, selection);
        QFETCH(QString, excerpt);
        QFETCH(int, sceneIndex);
        QFETCH(qsizetype, relative);
        const Draft draft = planned(script);
        const std::optional<TagSelection> tagged = tagSelection(draft, selection);
        // Compares success itself first, so a selection wrongly accepted fails here, as does one
        // wrongly refused.
        QCOMPARE(tagged.has_value(), !excerpt.isEmpty());
        if (!tagged)
            return;
        QCOMPARE(tagged->excerpt, excerpt);
        QCOMPARE(tagged->sceneID, draft.planning->sceneIDs.at(sceneIndex));
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        // The expected length is that of the trimmed excerpt, not of the selection.
        QCOMPARE(tagged->relativeRange, (TextRange{relative, excerpt.size()}));
        // Given scenes give the same answer as parsing.
        const auto withScenes = tagSelection(draft, selection, scriptScenes(draft));
        QVERIFY(withScenes && withScenes->relativeRange == tagged->relativeRange);
    }

    void nothingWithoutPlanOrId()
    {
        Draft draft;
        draft.source = script;
        QVERIFY(!tagSelection(draft, rangeOf(script, u"hat"_qs)));
        QVERIFY(matchingTagRanges(draft, rangeOf(script, u"hat"_qs)).isEmpty());
        QVERIFY(!tag(draft, rangeOf(script, u"hat"_qs), u"Hat"_qs, BreakdownDepartment::wardrobe));
        // The failed call must not have created a plan along the way.
        QVERIFY(!draft.planning);

        // A plan with fewer ids than scenes: the scene without an id cannot be tagged.
        draft = planned(script);
        // Takes the id of the street scene, the last one; the kitchen scene keeps its own and can
        // still be tagged.
        draft.planning->sceneIDs.removeLast();
        QVERIFY(!tagSelection(draft, rangeOf(script, u"waits"_qs)));
        QVERIFY(tagSelection(draft, rangeOf(script, u"hat"_qs)));
    }

    void matches_data()
    {
        QTest::addColumn<TextRange>("selection");
        QTest::addColumn<QList<TextRange>>("expected");
        // Shorthand for the n-th occurrence in the script, counted from 0.
        const auto r = [](const QString &needle, int n = 0) { return rangeOf(script, needle, n); };

        // "Tom's" counts, as the apostrophe ends the word; "Tomato" and "Tom_2" don't, as a letter
        // or an underscore continues it. The "Tom" in the street scene is left out because it is
        // in another scene.
        QTest::newRow("whole words only, any case, this scene only")
            << r(u"Tom"_qs) << QList<TextRange>{r(u"TOM"_qs), r(u"Tom"_qs), r(u"Tom"_qs, 3)};
        QTest::newRow("selected in upper case") << r(u"TOM"_qs)
                                                << QList<TextRange>{r(u"TOM"_qs), r(u"Tom"_qs), r(u"Tom"_qs, 3)};
        // The first "car" is the start of "cart". The kitchen scene has no "car" standing alone,
        // so the selection is the only result.
        QTest::newRow("part of a word offers the selection") << r(u"car"_qs) << QList<TextRange>{r(u"car"_qs)};
        // Selects the "Tom" in "Tomato". Though the scene has whole words "Tom", they are not
        // offered, because the selection is not a whole word itself.
        QTest::newRow("inside a longer word") << TextRange{r(u"Tomato"_qs).location, 3}
                                              << QList<TextRange>{TextRange{r(u"Tomato"_qs).location, 3}};
        // Read as a pattern, the dots would stand for any character and the parentheses for a
        // group, so "VaOb" would match as well.
        QTest::newRow("pattern characters are literal")
            << r(u"(V.O.)"_qs) << QList<TextRange>{r(u"(V.O.)"_qs), r(u"(v.o.)"_qs)};
        // Occurrence 1 is the start of "$50" and must be skipped, which leaves 0 and 2.
        QTest::newRow("dollar sign is literal") << r(u"$5"_qs) << QList<TextRange>{r(u"$5"_qs), r(u"$5"_qs, 2)};
        QTest::newRow("accented letters fold case")
            << r(u"Caf\u00E9"_qs) << QList<TextRange>{r(u"CAF\u00C9"_qs), r(u"Caf\u00E9"_qs)};
        QTest::newRow("phrase") << r(u"red scarf"_qs) << QList<TextRange>{r(u"red scarf"_qs)};
        QTest::newRow("other scene") << r(u"car"_qs, 1) << QList<TextRange>{r(u"car"_qs, 1)};
        QTest::newRow("not taggable") << r(u"note"_qs) << QList<TextRange>{};
    }
    void matches()
    {
        QFETCH(TextRange, selection);
        QFETCH(QList<TextRange>, expected);
        QCOMPARE(matchingTagRanges(planned(script), selection), expected);
    }

    void matchingStaysInsideTheScene()
    {
        // The scene's text ends right before the next heading's first letter; a word at the very
        // end of a scene still matches as a whole word.
        const QString text = u"INT. A - DAY\n\nhat\nINT. B - DAY\n\nhat"_qs;
        const Draft draft = planned(text);
        // Makes sure that both headings were recognised, as the checks below mean nothing with a
        // single scene.
        QCOMPARE(draft.planning->sceneIDs.size(), 2);
        QCOMPARE(matchingTagRanges(draft, rangeOf(text, u"hat"_qs)), QList<TextRange>{rangeOf(text, u"hat"_qs)});
        // This "hat" is also the end of the whole text, with no line end behind it.
        QCOMPARE(matchingTagRanges(draft, rangeOf(text, u"hat"_qs, 1)),
                 QList<TextRange>{rangeOf(text, u"hat"_qs, 1)});
    }

    void brokenTextOffersTheSelection()
    {
        // A lone surrogate (possible in imported text) cannot be searched: the selection alone is offered.
        const QString text = u"INT. A - DAY\n\nab"_qs + QChar(0xD800) + u" cd ab"_qs + QChar(0xD800) + u"\n"_qs;
        const Draft draft = planned(text);
        // Covers "ab" and the lone surrogate after it. The same three units occur again later in
        // the scene, so a search that worked would return two ranges.
        const TextRange selected{text.indexOf(u"ab"_qs), 3};
        QCOMPARE(matchingTagRanges(draft, selected), QList<TextRange>{selected});
        const TextRange word = rangeOf(text, u"cd"_qs);
        QCOMPARE(matchingTagRanges(draft, word), QList<TextRange>{word});
    }

    void taggingReusesAndCreatesItems()
    {
        Draft draft = planned(script);
        const QList<ScriptScene> scenes = scriptScenes(draft);
        // The empty optional is the id of a tag to relink; without one, a new tag is made.
        QVERIFY(tag(draft, rangeOf(script, u"red scarf"_qs), u"Red scarf"_qs, BreakdownDepartment::props,
                    std::nullopt, scenes));
        QCOMPARE(draft.planning->tagCatalog->items.size(), 1);

        // Same name typed differently, same department: the item is reused and keeps its name.
        QVERIFY(tag(draft, rangeOf(script, u"hat"_qs), u"  red \t  Scarf "_qs, BreakdownDepartment::props));
        QCOMPARE(draft.planning->tagCatalog->items.size(), 1);
        QCOMPARE(draft.planning->tagCatalog->items.at(0).name, u"Red scarf"_qs);
        QCOMPARE(draft.planning->tagCatalog->tags.size(), 2);

        // Another department makes a second item, with the cleaned name.
        QVERIFY(tag(draft, rangeOf(script, u"hat"_qs), u"  red \t  Scarf "_qs, BreakdownDepartment::wardrobe));
        QCOMPARE(draft.planning->tagCatalog->items.size(), 2);
        QCOMPARE(draft.planning->tagCatalog->items.at(1).name, u"red Scarf"_qs);
        QCOMPARE(draft.planning->tagCatalog->items.at(1).department, BreakdownDepartment::wardrobe);

        // Tagging the same text again adds nothing and still succeeds.
        QVERIFY(tag(draft, rangeOf(script, u"hat"_qs), u"RED SCARF"_qs, BreakdownDepartment::wardrobe));
        QCOMPARE(draft.planning->tagCatalog->tags.size(), 3);

        const BreakdownTag &made = draft.planning->tagCatalog->tags.at(0);
        QCOMPARE(made.excerpt, u"red scarf"_qs);
        QCOMPARE(made.sceneID, draft.planning->sceneIDs.at(0));
        // Stored relative to the scene, so the heading's position is subtracted from the position
        // in the script.
        QCOMPARE(made.range->location, script.indexOf(u"red scarf"_qs) - script.indexOf(u"INT. KITCHEN"_qs));

        // Blank names and untaggable selections change nothing.
        const QByteArray before = Json::encode(*draft.planning);
        QVERIFY(!tag(draft, rangeOf(script, u"hat"_qs), u" \n\t"_qs, BreakdownDepartment::props));
        QVERIFY(!tag(draft, rangeOf(script, u"note"_qs), u"Note"_qs, BreakdownDepartment::props));
        QCOMPARE(Json::encode(*draft.planning), before);
    }

    void relinking()
    {
        Draft draft = planned(script);
        QVERIFY(tag(draft, rangeOf(script, u"hat"_qs), u"Hat"_qs, BreakdownDepartment::wardrobe));
        // The second "hat" gets the same name and department, so the two tags share one item. The
        // relinks below depend on that.
        QVERIFY(tag(draft, rangeOf(script, u"hat"_qs, 1), u"Hat"_qs, BreakdownDepartment::wardrobe));
        BreakdownCatalog &catalog = *draft.planning->tagCatalog;
        catalog.tags[0].range.reset();  // lost by an edit
        // A copy, not a reference, because later calls to tag() rewrite this entry and finally
        // remove it, while its old ids are still needed.
        const BreakdownTag lost = catalog.tags.at(0);

        // A relink with a blank name, or of a tag that no longer exists, does nothing.
        const QByteArray before = Json::encode(*draft.planning);
        QVERIFY(!tag(draft, rangeOf(script, u"waits"_qs), u"  "_qs, BreakdownDepartment::wardrobe, lost.id));
        QVERIFY(!tag(draft, rangeOf(script, u"waits"_qs), u"Hat"_qs, BreakdownDepartment::wardrobe,
                     QUuid::createUuid()));
        QCOMPARE(Json::encode(*draft.planning), before);

        // Relinked onto new text in another scene: same id and item; name and department unused.
        QVERIFY(tag(draft, rangeOf(script, u"waits"_qs), u"Anything"_qs, BreakdownDepartment::sound, lost.id));
        const BreakdownTag &relinked = draft.planning->tagCatalog->tags.at(0);
        QCOMPARE(relinked.id, lost.id);
        QCOMPARE(relinked.itemID, lost.itemID);
        QCOMPARE(relinked.excerpt, u"waits"_qs);
        QCOMPARE(relinked.sceneID, draft.planning->sceneIDs.at(1));
        QVERIFY(relinked.range.has_value());
        QCOMPARE(draft.planning->tagCatalog->items.size(), 1);

        // Relinked onto text this item already tags at that range: the relinked tag goes.
        QVERIFY(tag(draft, rangeOf(script, u"hat"_qs, 1), u"Hat"_qs, BreakdownDepartment::wardrobe, lost.id));
        QCOMPARE(draft.planning->tagCatalog->tags.size(), 1);
        QVERIFY(draft.planning->tagCatalog->tags.at(0).id != lost.id);

        // Relinking a tag onto its own range keeps it.
        const QUuid kept = draft.planning->tagCatalog->tags.at(0).id;
        // The tag found at the target range is the one being relinked. If it counted as its own
        // duplicate, it would be removed and the link lost.
        QVERIFY(tag(draft, rangeOf(script, u"hat"_qs, 1), u"Hat"_qs, BreakdownDepartment::wardrobe, kept));
        QCOMPARE(draft.planning->tagCatalog->tags.size(), 1);
        QCOMPARE(draft.planning->tagCatalog->tags.at(0).id, kept);
    }

    void taggingAllMatches()
    {
        Draft draft = planned(script);
        // The scenes are read once and handed to every call in the loop, and the matches are
        // collected before the first tag is made.
        const QList<ScriptScene> scenes = scriptScenes(draft);
        const QList<TextRange> ranges = matchingTagRanges(draft, rangeOf(script, u"Tom"_qs));
        for (const TextRange &range : ranges)
            QVERIFY(tag(draft, range, u"Tom's cap"_qs, BreakdownDepartment::wardrobe, std::nullopt, scenes));
        QCOMPARE(draft.planning->tagCatalog->items.size(), 1);
        QStringList excerpts;
        for (const BreakdownTag &t : draft.planning->tagCatalog->tags)
            excerpts << t.excerpt;
        // One item holds all three tags, and each excerpt keeps the case of its own place in the
        // script rather than that of the selection.
        QCOMPARE(excerpts, (QStringList{u"TOM"_qs, u"Tom"_qs, u"Tom"_qs}));
    }
};

QTEST_GUILESS_MAIN(TestBreakdownTagging)
#include "tst_breakdowntagging.moc"

/*
 * Tests replacing stretches of a screenplay from the bottom up: literal search, the line preview,
 * the plain text result, then a draft whose plan must follow the edit. Most draft tests build a
 * Project, tag words by scene number, and turn words into ranges with at(). applyReplacements then
 * rewrites the source together with the scene ids and tag ranges, which are read back through
 * ids(), scenes() and tagged(). Ranges in one set refer to the source before that set is applied,
 * so they must be taken before the call and looked up again for the next one.
 */
#include "model/screenplay.h"
#include "planning/projectplanning.h"
#include "revisions/replacements.h"
#include "revisions/search.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using Replacements = QList<ScriptReplacement>;
// Typed test columns carry their values by meta type, and QFETCH must name the same type as
// addColumn did; the alias gives the list one name for both.
Q_DECLARE_METATYPE(Replacements)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Counts in UTF-16 units, as QString does, and checks nothing, so the tables can also build empty,
// negative and overlong ranges.
ScriptReplacement replace(qsizetype location, qsizetype length, const QString &text)
{
    return {{location, length}, text};
}

// Four scenes; each body names one prop, the third scene says "red hat" and "old boots".
const QString kScript = u"INT. KITCHEN - DAY\n\nAnn stirs the soup.\n\n"
                        "EXT. ROAD - NIGHT\n\nThe red hat and the old boots.\n\n"
                        "INT. BARN - DAWN\n\nA saddle lies across the rail.\n\n"
                        "EXT. SHORE - DAY\n\nA kite tugs at its string."_s;

// A draft with a prepared plan and a catalog of one item, for the tests that need scene ids and
// tags. Scene positions are worked out from the source at each call while ids are stored in the
// plan, so comparing the two after an edit shows whether the plan kept up.
struct Project {
    Draft draft;
    QUuid item = QUuid::createUuid();

    explicit Project(const QString &source = kScript)
    {
        draft.title = u"Fixture"_s;
        draft.source = source;
        // The source has to be set first: the scene ids made here belong to the scenes of that
        // text, and tag() pairs the two lists by index. It also has to come before the catalog,
        // which lives inside the plan.
        preparePlanning(draft);
        draft.planning->tagCatalog = BreakdownCatalog{};
        BreakdownItem made;
        made.id = item;
        made.name = u"Props"_s;
        draft.planning->tagCatalog->items.append(made);
    }

    QList<ScriptScene> scenes() const { return scriptScenes(draft); }
    QList<QUuid> ids() const { return draft.planning->sceneIDs; }

    // Tags the first occurrence of the word in scene `number`, and gives the tag's id.
    QUuid tag(int number, const QString &word)
    {
        // Scene numbers count from 1 and the lists from 0. The word must occur in that scene: the
        // search starts at the scene's heading but does not stop at its end, so a word found only
        // later would give a range reaching outside the scene.
        const ScriptScene scene = scenes().at(number - 1);
        const qsizetype at = draft.source.indexOf(word, scene.range.location);
        BreakdownTag tag;
        tag.itemID = item;
        tag.sceneID = ids().at(number - 1);
        tag.excerpt = word;
        // Tag ranges count from the start of their scene, not of the script. An edit in an earlier
        // scene therefore leaves them as they are, and only one earlier in the same scene shifts
        // them.
        tag.range = TextRange{at - scene.range.location, word.size()};
        draft.planning->tagCatalog->tags.append(tag);
        return tag.id;
    }

    // Gives no value both for a tag without a range and for an id the catalog does not hold.
    std::optional<TextRange> rangeOf(const QUuid &tagID) const
    {
        for (const BreakdownTag &tag : draft.planning->tagCatalog->tags) {
            if (tag.id == tagID)
                return tag.range;
        }
        return std::nullopt;
    }

    // The text a tag points at now, or "(review)" when it lost its range.
    QString tagged(const QUuid &tagID) const
    {
        // Reads the words back through the tag's current scene and the current source. A range
        // that failed to shift, or a scene id that moved to the wrong scene, shows up as different
        // text rather than as a bare number.
        const std::optional<TextRange> range = rangeOf(tagID);
        if (!range)
            return u"(review)"_s;
        for (const BreakdownTag &tag : draft.planning->tagCatalog->tags) {
            if (tag.id != tagID)
                continue;
            const qsizetype k = ids().indexOf(tag.sceneID);
            if (k < 0)
                return u"(no scene)"_s;
            return draft.source.mid(scenes().at(k).range.location + range->location, range->length);
        }
        return {};
    }

    // Finds the needle in the source as it stands now, matching case. A needle that is not there
    // gives location -1, which makes the set invalid, so a mistyped word fails the test instead of
    // passing unnoticed.
    ScriptReplacement at(const QString &needle, const QString &text, int occurrence = 0) const
    {
        qsizetype found = -1;
        // Starting from -1 makes the first search begin at 0; each later one begins one unit after
        // the previous match.
        for (int i = 0; i <= occurrence; ++i)
            found = draft.source.indexOf(needle, found + 1);
        return replace(found, needle.size(), text);
    }
};

} // namespace

// Qt Test runs each private slot as a test, once for each row of the slot with the same name and
// the suffix _data where there is one.
class TestReplacements : public QObject {
    Q_OBJECT

private slots:
    void searchIsLiteral_data();
    void searchIsLiteral();
    void preview_data();
    void preview();
    void replacedText_data();
    void replacedText();
    void refusedOrUnchangedSetsLeaveTheProjectAlone_data();
    void refusedOrUnchangedSetsLeaveTheProjectAlone();
    void idsFollowTheirScenesAndTagsTheirText();
    void tagEdgesAgainstAReplacement_data();
    void tagEdgesAgainstAReplacement();
    void headingMovedByAReplacementKeepsItsScene_data();
    void headingMovedByAReplacementKeepsItsScene();
    void headingsMadeAndUnmade();
    void analysisOfTheScriptIsUsedOnlyForIt();
    void sceneStartsFollowTheReplacements_data();
    void sceneStartsFollowTheReplacements();
    void projectWithoutPlanGetsOne();
};

// Each query means something else as a regular expression, so the counts tell the two readings
// apart. As a pattern, "[A]" would match three letters of "A [A] [a]" regardless of case; taken
// literally it is found twice, and once when case counts.
void TestReplacements::searchIsLiteral_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caseless");
    QTest::addColumn<int>("literal");
    QTest::newRow("dot star") << u".*"_s << u"a.*b .* abc"_s << 2 << 2;
    QTest::newRow("brackets") << u"[A]"_s << u"A [A] [a]"_s << 2 << 1;
    QTest::newRow("backslash") << u"\\d"_s << u"1 \\d 2"_s << 1 << 1;
    QTest::newRow("plus") << u"a+"_s << u"aaa a+"_s << 1 << 1;
    QTest::newRow("dollar and caret") << u"^$"_s << u"$^ ^$"_s << 1 << 1;
}

void TestReplacements::searchIsLiteral()
{
    QFETCH(QString, query);
    QFETCH(QString, text);
    QFETCH(int, caseless);
    QFETCH(int, literal);
    // The last argument asks for matching case: false here folds it, true below does not.
    QCOMPARE(Screenplay::search(query, text, false).size(), caseless);
    QCOMPARE(Screenplay::search(query, text, true).size(), literal);
}

// A preview shows the whole lines a replacement touches, before and after, without their final
// line end.
void TestReplacements::preview_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ScriptReplacement>("replacement");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    const QString three = u"First line.\nThe red hat.\nLast line"_s;
    // The first line takes units 0 to 10 and its line end is 11, so the second starts at 12 and
    // "red" at 16.
    QTest::newRow("middle line") << three << replace(16, 3, u"blue"_s) << u"The red hat."_s << u"The blue hat."_s;
    QTest::newRow("first line, at the text's start") << three << replace(0, 5, u"Only"_s) << u"First line."_s
                                                     << u"Only line."_s;
    QTest::newRow("last line, at the text's end") << three << replace(30, 4, u"stop"_s) << u"Last line"_s
                                                  << u"Last stop"_s;
    // Units 6 to 15 run from "line." over the line end to the space after "The". Both lines are
    // shown before; afterwards what is left of them, "First " and "red hat.", is joined around the
    // new word.
    QTest::newRow("stretch over two lines") << three << replace(6, 10, u"word"_s)
                                            << u"First line.\nThe red hat."_s << u"First wordred hat."_s;
    // Unit 11 is the line end itself. The line after it is not shown, although the replacement
    // joins the two in the script.
    QTest::newRow("a replaced line end belongs to its own line")
        << three << replace(11, 1, u" "_s) << u"First line."_s << u"First line. "_s;
    QTest::newRow("spaces stay") << u"  JOHN  \nHi"_s << replace(2, 4, u"JON"_s) << u"  JOHN  "_s << u"  JON  "_s;
    QTest::newRow("line emptied") << u"a\nhat\nb"_s << replace(2, 3, QString()) << u"hat"_s << QString();
    // The carriage return counts as part of the line end, so it appears in neither preview.
    QTest::newRow("carriage return line ends") << u"a\r\nhat\r\nb"_s << replace(3, 3, u"cap"_s) << u"hat"_s
                                               << u"cap"_s;
    QTest::newRow("only line") << u"hat"_s << replace(0, 3, u"cap"_s) << u"hat"_s << u"cap"_s;
}

void TestReplacements::preview()
{
    QFETCH(QString, text);
    QFETCH(ScriptReplacement, replacement);
    QFETCH(QString, before);
    QFETCH(QString, after);
    const auto [shownBefore, shownAfter] = Screenplay::replacementPreview(replacement, text);
    QCOMPARE(shownBefore, before);
    QCOMPARE(shownAfter, after);
}

// No value stands for a refused set, which differs from an empty text.
void TestReplacements::replacedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Replacements>("replacements");
    QTest::addColumn<std::optional<QString>>("expected");

    const QString text = u"abcdefgh"_s;
    // The first range covers units 0 to 2 and the second starts at 3. Touching is allowed; sharing
    // a unit is not, as in the overlapping row, where unit 2 is in both.
    QTest::newRow("adjacent") << text << Replacements{replace(0, 3, u"X"_s), replace(3, 2, u"YY"_s)}
                              << std::optional<QString>(u"XYYfgh"_s);
    QTest::newRow("reverse order") << text << Replacements{replace(3, 2, u"YY"_s), replace(0, 3, u"X"_s)}
                                   << std::optional<QString>(u"XYYfgh"_s);
    QTest::newRow("overlapping") << text << Replacements{replace(0, 3, u"X"_s), replace(2, 2, u"Y"_s)}
                                 << std::optional<QString>();
    QTest::newRow("same location twice") << text << Replacements{replace(2, 1, u"X"_s), replace(2, 1, u"Y"_s)}
                                         << std::optional<QString>();
    // A range must hold at least one unit, so there is no pure insertion. The tests further down
    // insert by replacing a word with new text that repeats it.
    QTest::newRow("empty range") << text << Replacements{replace(2, 0, u"X"_s)} << std::optional<QString>();
    QTest::newRow("past the end") << text << Replacements{replace(6, 3, u"X"_s)} << std::optional<QString>();
    QTest::newRow("beyond the end") << text << Replacements{replace(9, 1, u"X"_s)} << std::optional<QString>();
    QTest::newRow("negative location") << text << Replacements{replace(-1, 2, u"X"_s)} << std::optional<QString>();
    // Units 7 and 8 are asked for in a text of 8, whose last unit is 7. The valid replacement is
    // not made on its own: a set applies whole or not at all.
    QTest::newRow("one bad among good ones")
        << text << Replacements{replace(0, 1, u"X"_s), replace(7, 2, u"Y"_s)} << std::optional<QString>();
    // 5 + 3 = 8 equals the text's size, the furthest end a range may have.
    QTest::newRow("up to the very end") << text << Replacements{replace(5, 3, u"!"_s)}
                                        << std::optional<QString>(u"abcde!"_s);
    QTest::newRow("empty set") << text << Replacements{} << std::optional<QString>(text);
    QTest::newRow("deleting") << text << Replacements{replace(1, 2, QString()), replace(4, 4, QString())}
                              << std::optional<QString>(u"ad"_s);
}

void TestReplacements::replacedText()
{
    QFETCH(QString, text);
    QFETCH(Replacements, replacements);
    QFETCH(std::optional<QString>, expected);
    // The leading :: is needed because this slot has the same name as the function it tests and
    // would hide it.
    QCOMPARE(::replacedText(text, replacements), expected);
}

void TestReplacements::refusedOrUnchangedSetsLeaveTheProjectAlone_data()
{
    QTest::addColumn<Replacements>("replacements");
    const qsizetype hat = kScript.indexOf(u"red hat"_s);
    QTest::newRow("empty set") << Replacements{};
    QTest::newRow("overlapping") << Replacements{replace(hat, 3, u"blue"_s), replace(hat + 2, 3, u"x"_s)};
    QTest::newRow("empty range") << Replacements{replace(hat, 0, u"blue"_s)};
    QTest::newRow("past the end") << Replacements{replace(kScript.size() - 2, 3, u"x"_s)};
    QTest::newRow("the same text put back") << Replacements{replace(hat, 3, u"red"_s), replace(0, 3, u"INT"_s)};
    // Dropping the "r" and turning the "e" into "re" spells "red" again. Each replacement changes
    // something, so only comparing the whole result with the source shows that nothing did.
    QTest::newRow("a removal and an insertion that cancel out")
        << Replacements{replace(hat, 1, QString()), replace(hat + 1, 1, u"re"_s)};
}

void TestReplacements::refusedOrUnchangedSetsLeaveTheProjectAlone()
{
    QFETCH(Replacements, replacements);
    Project project;
    project.tag(2, u"red hat"_s);
    // A tag whose text had already drifted shows that the tags were not even looked at.
    project.draft.planning->tagCatalog->tags.last().excerpt = u"stale"_s;
    const Draft before = project.draft;
    // False covers both outcomes, a refused set and one that leaves the text as it was.
    QVERIFY(!applyReplacements(project.draft, replacements));
    QCOMPARE(project.draft.source, before.source);
    QCOMPARE(project.ids(), before.planning->sceneIDs);
    QCOMPARE(project.draft.planning->tagCatalog->tags.first().range,
             before.planning->tagCatalog->tags.first().range);
}

void TestReplacements::idsFollowTheirScenesAndTagsTheirText()
{
    Project project;
    const QList<QUuid> ids = project.ids();
    const QUuid soup = project.tag(1, u"soup"_s);
    const QUuid red = project.tag(2, u"red"_s);
    const QUuid boots = project.tag(2, u"boots"_s);
    const QUuid saddle = project.tag(3, u"saddle"_s);
    const QUuid kite = project.tag(4, u"kite"_s);
    // Kept from before the edit, since the ranges are compared as numbers below.
    const std::optional<TextRange> bootsBefore = project.rangeOf(boots);
    const std::optional<TextRange> saddleBefore = project.rangeOf(saddle);

    // Scene 2 grows by 4 ("hat" becomes "bowler hat") between its two tags.
    QVERIFY(applyReplacements(project.draft, {project.at(u"hat"_s, u"bowler hat"_s)}));
    QCOMPARE(project.ids(), ids);
    // Three units become ten, so everything after "hat" moves by 7: the barn's heading within the
    // script, and the boots tag within its scene.
    QCOMPARE(project.scenes().at(2).range.location, kScript.indexOf(u"INT. BARN"_s) + 7);
    QCOMPARE(project.tagged(soup), u"soup"_s);
    QCOMPARE(project.tagged(red), u"red"_s);
    QCOMPARE(project.rangeOf(boots)->location, bootsBefore->location + 7);
    QCOMPARE(project.tagged(boots), u"boots"_s);
    // The saddle's scene moved as a whole, so its range within the scene must not change.
    QCOMPARE(project.rangeOf(saddle), saddleBefore);
    QCOMPARE(project.tagged(kite), u"kite"_s);

    // Many replacements in many scenes at once, given out of order.
    const Replacements set{project.at(u"kite"_s, u"paper kite"_s), project.at(u"Ann"_s, u"Annabel"_s),
                           project.at(u"saddle"_s, u"worn saddle"_s), project.at(u"The"_s, u"A"_s)};
    // "Ann" to "Annabel" shifts the soup tag by 4 and "The" to "A" shifts the two tags of scene 2
    // by -2, each counted within its own scene only.
    QVERIFY(applyReplacements(project.draft, set));
    QCOMPARE(project.ids(), ids);
    QCOMPARE(project.tagged(soup), u"soup"_s);
    QCOMPARE(project.tagged(red), u"red"_s);
    QCOMPARE(project.tagged(boots), u"boots"_s);
    // The saddle and kite tags lie on replaced text, so they lose their ranges even though the new
    // text still contains the word.
    QCOMPARE(project.tagged(saddle), u"(review)"_s);
    QCOMPARE(project.tagged(kite), u"(review)"_s);
    // The lost tags keep their scene and excerpt, so they can be linked again.
    QCOMPARE(project.draft.planning->tagCatalog->tags.last().sceneID, ids.at(3));
    QCOMPARE(project.draft.planning->tagCatalog->tags.last().excerpt, u"kite"_s);
}

// A tag keeps its range only if it shares no unit with a replaced stretch. Counted from the start
// of the sentence, "red" is 4 to 6 and "hat" 8 to 10: "red " ends just before 8 and spares "hat",
// while "d h" starts at 6 and takes the last letter of "red".
void TestReplacements::tagEdgesAgainstAReplacement_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");

    // The scene says "The red hat and the old boots."
    QTest::newRow("tag begins where the replacement ends") << u"hat"_s << u"red "_s << u"blue "_s << u"hat"_s;
    QTest::newRow("tag ends where the replacement begins") << u"red"_s << u" hat"_s << u" cap"_s << u"red"_s;
    QTest::newRow("one shared code unit") << u"red"_s << u"d h"_s << u"d-h"_s << u"(review)"_s;
    QTest::newRow("tag inside the stretch") << u"red"_s << u"The red hat"_s << u"A red hat"_s << u"(review)"_s;
    QTest::newRow("stretch inside the tag") << u"red hat"_s << u"d h"_s << u"d h"_s << u"(review)"_s;
    // Sixteen units vanish before the tag, so its range has to move back by 16.
    QTest::newRow("shrinking before the tag") << u"boots"_s << u"The red hat and "_s << QString() << u"boots"_s;
}

void TestReplacements::tagEdgesAgainstAReplacement()
{
    QFETCH(QString, word);
    QFETCH(QString, found);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    Project project;
    const QUuid tag = project.tag(2, word);
    // "stretch inside the tag" puts back the same text: pair it with a real change elsewhere.
    Replacements set{project.at(found, replacement)};
    // On its own this set would change nothing and be refused, leaving the tag untouched. With a
    // real change beside it the set is applied, and the tag is lost although its words read the
    // same.
    if (found == replacement)
        set.append(project.at(u"kite"_s, u"kites"_s));
    QVERIFY(applyReplacements(project.draft, set));
    QCOMPARE(project.tagged(tag), expected);
}

// The id must stay with the barn even when its heading's first letter lies inside the replaced
// stretch, so that no old position maps directly onto the new start. In the first row "boots."
// grows to "wellies." and the heading starts two units later.
void TestReplacements::headingMovedByAReplacementKeepsItsScene_data()
{
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("title");

    // Each stretch reaches into the barn's heading or starts right on it.
    QTest::newRow("stretch starts before the heading and holds its first letter")
        << u"boots.\n\nINT"_s << u"wellies.\n\nINT"_s << u"INT. BARN - DAWN"_s;
    QTest::newRow("line break put just before the heading") << u"INT. BARN"_s << u"\nINT. BARN"_s
                                                            << u"INT. BARN - DAWN"_s;
    QTest::newRow("heading rewritten from before its start") << u"\n\nINT. BARN"_s << u"\n\nEXT. BARN"_s
                                                             << u"EXT. BARN - DAWN"_s;
}

void TestReplacements::headingMovedByAReplacementKeepsItsScene()
{
    QFETCH(QString, found);
    QFETCH(QString, replacement);
    QFETCH(QString, title);
    Project project;
    const QList<QUuid> ids = project.ids();
    const QUuid saddle = project.tag(3, u"saddle"_s);
    const QUuid kite = project.tag(4, u"kite"_s);
    ShootDay day;
    day.name = u"Day 1"_s;
    day.sceneIDs = {ids.at(2)};
    project.draft.planning->shootDays = QList<ShootDay>{day};

    QVERIFY(applyReplacements(project.draft, {project.at(found, replacement)}));
    QCOMPARE(project.scenes().size(), 4);
    QCOMPARE(project.scenes().at(2).title, title);
    QCOMPARE(project.ids(), ids);
    QCOMPARE(project.tagged(saddle), u"saddle"_s);
    QCOMPARE(project.tagged(kite), u"kite"_s);
    // The plan's record of the scene has to take the new title as well. A missing record would
    // give a default one, whose title does not match either.
    QCOMPARE(project.draft.planning->anchors.value(ids.at(2)).title, title);
}

// The three edits build on each other in one project, so each at() searches the text the previous
// edit left.
void TestReplacements::headingsMadeAndUnmade()
{
    Project project;
    const QList<QUuid> ids = project.ids();
    const QUuid saddle = project.tag(3, u"saddle"_s);

    // An action line turned into a heading is a new scene with an id of its own.
    QVERIFY(applyReplacements(project.draft, {project.at(u"The red hat"_s, u"INT. HAT SHOP - DAY\n\nThe red hat"_s)}));
    QCOMPARE(project.scenes().size(), 5);
    const QList<QUuid> grown = project.ids();
    QCOMPARE(grown.at(0), ids.at(0));
    QCOMPARE(grown.at(1), ids.at(1));
    QVERIFY(!ids.contains(grown.at(2)));
    QCOMPARE(grown.mid(3), ids.mid(2));
    QCOMPARE(project.tagged(saddle), u"saddle"_s);

    // A heading turned into action lets go of its id, which waits for its line; its tags stay on
    // their words, in the scene that holds them now.
    QVERIFY(applyReplacements(project.draft, {project.at(u"INT. BARN - DAWN"_s, u"The barn at dawn."_s)}));
    QCOMPARE(project.scenes().size(), 4);
    QVERIFY(!project.ids().contains(ids.at(2)));
    QCOMPARE(project.ids().last(), ids.at(3));
    QCOMPARE(project.tagged(saddle), u"saddle"_s);
    // With the barn's heading gone, the saddle line belongs to the hat shop, now the scene at
    // index 2. The tag needs that scene's id and a range counted from its start.
    QCOMPARE(project.draft.planning->tagCatalog->tags.last().sceneID, project.ids().at(2));

    // Made a heading again, the line takes its id back, and its tags with it.
    QVERIFY(applyReplacements(project.draft, {project.at(u"The barn at dawn."_s, u"INT. BARN - DAWN"_s)}));
    // Comparing with the grown list shows that the barn got its old id back, not a fresh one, and
    // that the hat shop kept its own.
    QCOMPARE(project.ids(), grown);
    QCOMPARE(project.tagged(saddle), u"saddle"_s);
    QCOMPARE(project.draft.planning->tagCatalog->tags.last().sceneID, ids.at(2));
}

// The caller's analysis spares reading the script, and one of another text (even of the same
// length) is not taken for it.
void TestReplacements::analysisOfTheScriptIsUsedOnlyForIt()
{
    QString other = kScript;
    other.replace(u"INT. BARN"_s, u"int  barn"_s);
    QCOMPARE(other.size(), kScript.size());
    // The positions come from kScript, which is the source of both projects, so one set serves
    // both rounds. The new heading lands in the middle of the barn's text and splits it, giving a
    // fifth scene at index 3.
    const Replacements set{replace(kScript.indexOf(u"saddle"_s), 6, u"\nEXT. RAIL\n"_s)};
    for (const bool own : {true, false}) {
        Project project;
        const QList<QUuid> ids = project.ids();
        // Both rounds must end alike: with an analysis of the other text, the result has to be
        // that of the draft's own source.
        const ScriptAnalysis analysis(own ? project.draft.source : other);
        QVERIFY(applyReplacements(project.draft, set, &analysis));
        QCOMPARE(project.scenes().size(), 5);
        QCOMPARE(project.ids().mid(0, 3), ids.mid(0, 3));
        QVERIFY(!ids.contains(project.ids().at(3)));
        QCOMPARE(project.ids().at(4), ids.at(3));
    }
}

void TestReplacements::sceneStartsFollowTheReplacements_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("four scenes") << kScript;
    QTest::newRow("crowded, blank lines with spaces, no last line end")
        << u"INT. A\nI am here.\n  \nEXT. B\n.FORCED\n\nint. c\ne\nEST. D\n \n..\nINT. E"_s;
    QTest::newRow("headings at both ends, CR LF") << u"EXT. FIELD\r\n\r\nWind.\r\nINT. HUT\r\n"_s;
}

// Random sets of replacements, writing and breaking heading lines, joining and splitting lines
// and touching each other, give the starts a full read of the new text gives.
void TestReplacements::sceneStartsFollowTheReplacements()
{
    QFETCH(QString, source);
    const QStringList pieces{u""_s, u"\n"_s, u"\n\n"_s, u"INT. "_s, u"EXT. YARD\n"_s, u"\nINT. ROOM"_s, u"."_s,
                             u"e"_s, u"I"_s, u" "_s, u"x"_s, u"\r\n"_s, u"\nest. "_s};
    QRandomGenerator dice(7);
    // The source is the same in all rounds, so its starts are read once; only the replaced text is
    // read in full each time, as the answer to compare with.
    const QList<qsizetype> sourceStarts = Screenplay::sceneStarts(source);
    for (int round = 0; round < 3000; ++round) {
        Replacements set;
        qsizetype at = 0;
        while (true) {
            // Stepping 0 to 11 units and taking 1 to 6 keeps the set in order, without overlap and
            // inside the text. A step of 0 makes two replacements touch: units 5 to 7, then a next
            // one starting at 8.
            at += dice.bounded(0, 12);
            const qsizetype length = 1 + dice.bounded(0, 6);
            if (at + length > source.size())
                break;
            // The empty piece makes a deletion, and one time in three a second piece is added, so
            // a line break and a heading's opening can arrive in one replacement.
            set.append(replace(at, length, pieces.at(dice.bounded(qsizetype(0), pieces.size()))
                                           + (dice.bounded(3) == 0 ? pieces.at(dice.bounded(qsizetype(0), pieces.size())) : QString())));
            at += length;
            // One time in four a jump of up to 39 more units leaves a longer stretch of the source
            // untouched.
            if (dice.bounded(4) == 0)
                at += dice.bounded(0, 40);
        }
        // Taking the value without a check relies on the loop above, which builds only sets that
        // are accepted.
        const QString replaced = *::replacedText(source, set);
        QCOMPARE(replacedSceneStarts(source, replaced, set, sourceStarts), Screenplay::sceneStarts(replaced));
    }
}

// A draft that never had a plan gets one along with the edit, with an id for each of the four
// scenes, but no tag catalog is made for it.
void TestReplacements::projectWithoutPlanGetsOne()
{
    Draft draft;
    draft.source = kScript;
    QVERIFY(applyReplacements(draft, {replace(kScript.indexOf(u"soup"_s), 4, u"stew"_s)}));
    QVERIFY(draft.planning);
    QCOMPARE(draft.planning->sceneIDs.size(), 4);
    QVERIFY(draft.source.contains(u"stirs the stew."_s));
    QVERIFY(!draft.planning->tagCatalog);
}

// Runs the tests without a GUI application, so no display is needed. The include after it brings
// in the meta-object code that a Q_OBJECT class defined in a source file requires.
QTEST_GUILESS_MAIN(TestReplacements)
#include "tst_replacements.moc"

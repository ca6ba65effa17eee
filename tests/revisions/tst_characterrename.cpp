/*
 * Checks how a character's name is replaced across a draft: in script cues, breakdown casts, call
 * times and character bible entries. Tests of the whole path build a draft with project(), ask
 * characterRename() for a plan and pass that plan to applyCharacterRename() together with the same
 * two names. characterRename() returns no plan when the pair of names is refused. A plan belongs
 * to the script it was made from, and applying it to a script whose cues have moved must fail and
 * change nothing. Bible entries are also tested through renameCharacterBible(), which works
 * without planning data.
 */
#include "planning/projectplanning.h"
#include "revisions/characterrename.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using CallTimes = QMap<QString, QString>;
// The alias is needed here: the comma in QMap<QString, QString> would split it into two macro
// arguments.
Q_DECLARE_METATYPE(CallTimes)

namespace {

// preparePlanning() must run after the source is set, since the tests then read draft.planning and
// expect a scene ID for each heading they use.
Draft project(const QString &source)
{
    Draft draft;
    draft.title = u"Fixture"_s;
    draft.source = source;
    preparePlanning(draft);
    return draft;
}

// The cue lines of a script after a rename, one per line.
QStringList cueLines(const QString &source)
{
    QStringList cues;
    // The raw line is kept, so indentation, the @ marker and extensions such as (V.O.) take part
    // in the comparison.
    for (const ScriptLine &line : Screenplay::lines(source)) {
        if (line.element == Element::character)
            cues << line.raw;
    }
    return cues;
}

ShootDay dayWith(const CallTimes &calls)
{
    ShootDay day;
    day.name = u"Day"_s;
    day.castCalls = calls;
    return day;
}

CharacterBibleEntry entry(const QString &name, const QString &role, const QString &notes)
{
    CharacterBibleEntry made;
    made.name = name;
    made.role = role;
    made.notes = notes;
    return made;
}

// Placed before a test script, this gives the draft one scene that breakdowns can refer to, and
// its blank line lets a name that follows stand as a cue.
const QString kScene = u"INT. HALL - DAY\n\n"_s;

} // namespace

// A slot ending in _data only fills a table. Qt Test runs the slot of the same name without that
// ending once for each row, so a new case usually needs just a new row.
class TestCharacterRename : public QObject {
    Q_OBJECT

private slots:
    void renameableNames();
    void typedNameIsCleaned();
    void refusedNewNames_data();
    void refusedNewNames();
    void cues_data();
    void cues();
    void breakdownCast_data();
    void breakdownCast();
    void callTimes_data();
    void callTimes();
    void bibleEntriesMerge();
    void bibleEntryMovesInPlace();
    void mergeIntoAnExistingName();
    void renameAppliesEverywhere();
    void productionOnlyRenameHasNoCues();
    void staleCuesRenameNothing();
};

void TestCharacterRename::renameableNames()
{
    const QString source = kScene + u"JOHN (V.O.)\nHello.\n\n@mary\nHi.\n\nNARRATOR\nOnce."_s;
    Draft draft;
    draft.source = source;
    // This draft has no planning data, so the names come from the cues alone: extension and @
    // marker removed, upper-cased and sorted.
    QCOMPARE(renameableCharacters(draft), (QStringList{u"JOHN"_s, u"MARY"_s, u"NARRATOR"_s}));

    draft = project(source);
    Breakdown breakdown;
    breakdown.cast = u"Anna, bob\nJohn"_s;
    draft.planning->breakdowns.insert(QUuid::createUuid(), breakdown);  // a scene no longer in the script
    draft.planning->shootDays = QList<ShootDay>{dayWith({{u"Anna"_s, u"7:00"_s}, {QString(), u"8:00"_s}})};
    // Anna appears twice because cast names are upper-cased while call-time names keep their
    // spelling. John from the cast folds into the JOHN of the cue, and the call time with an empty
    // name adds nothing.
    QCOMPARE(renameableCharacters(draft),
             (QStringList{u"ANNA"_s, u"Anna"_s, u"BOB"_s, u"JOHN"_s, u"MARY"_s, u"NARRATOR"_s}));
}

void TestCharacterRename::typedNameIsCleaned()
{
    QCOMPARE(renamedCharacterName(u"  jon \t smith\n "_s), u"JON SMITH"_s);
    QCOMPARE(renamedCharacterName(u"stra\u00DFe"_s), u"STRASSE"_s);
    const Draft draft = project(kScene + u"JOHN\nHello."_s);
    // characterRename() cleans the new name itself, so callers may pass the text as typed.
    const std::optional<CharacterRenamePlan> plan = characterRename(draft, u"JOHN"_s, u" jon   smith "_s);
    QVERIFY(plan);
    QCOMPARE(plan->cues.first().text, u"JON SMITH"_s);
}

void TestCharacterRename::refusedNewNames_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("same after upper-casing") << u"JOHN"_s << u"john"_s;
    QTest::newRow("digits only") << u"JOHN"_s << u"2049"_s;
    // A parenthesis after a name reads as a cue extension, which is not part of the name, so the
    // new name could not be found again as given.
    QTest::newRow("parenthesis") << u"JOHN"_s << u"JON (V.O.)"_s;
    // Commas separate people in a breakdown's cast, so this name would turn into two there.
    QTest::newRow("comma") << u"JOHN"_s << u"JON, JR"_s;
    QTest::newRow("blank") << u"JOHN"_s << u" \n\t"_s;
    QTest::newRow("no character chosen") << QString() << u"JON"_s;
    // The _s literal knows its length, so the NUL does not cut the string short and all four
    // characters reach the check.
    QTest::newRow("NUL") << u"JOHN"_s << u"JO\u0000N"_s;
    QTest::newRow("escape") << u"JOHN"_s << u"JON\u001B[31m"_s;
    QTest::newRow("delete") << u"JOHN"_s << u"JON\u007F"_s;
    QTest::newRow("C1 control") << u"JOHN"_s << u"JON\u0090X"_s;
    // From here on the names hold invisible characters that steer text direction. They could make
    // a name display differently from what is stored, or make two different names look alike.
    QTest::newRow("right-to-left override") << u"JOHN"_s << u"\u202ENOJ"_s;
    QTest::newRow("left-to-right embedding") << u"JOHN"_s << u"JON\u202A"_s;
    QTest::newRow("first strong isolate") << u"JOHN"_s << u"\u2068JON\u2069"_s;
    QTest::newRow("right-to-left mark") << u"JOHN"_s << u"JON\u200F"_s;
    QTest::newRow("arabic letter mark") << u"JOHN"_s << u"JON\u061C"_s;
}

void TestCharacterRename::refusedNewNames()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    // JOHN does have a cue in this script, so in the rows that rename him the refusal comes from
    // the new name.
    QVERIFY(!characterRename(project(kScene + u"JOHN\nHello."_s), from, to));
}

void TestCharacterRename::cues_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("extension kept") << u"JOHN (V.O.)\nHello."_s << u"JOHN"_s << u"Jon"_s
                                    << QStringList{u"JON (V.O.)"_s};
    QTest::newRow("forced cue keeps its marker") << u"@john\nHello."_s << u"JOHN"_s << u"jon"_s
                                                 << QStringList{u"@JON"_s};
    // Written bare, JON JR. would no longer be read as a cue, and the Hello. below it would stop
    // being dialogue.
    QTest::newRow("name the classifier would not read as a cue gets the marker")
        << u"JOHN\nHello."_s << u"JOHN"_s << u"jon jr."_s << QStringList{u"@JON JR."_s};
    // The whole cue name is compared, not its beginning, so JOHN JOHNSON stays while the JOHN
    // further down changes.
    QTest::newRow("a name that merely starts with the old one is left")
        << u"JOHN JOHNSON\nHi.\n\nJOHN\nHello."_s << u"JOHN"_s << u"JON"_s
        << QStringList{u"JOHN JOHNSON"_s, u"JON"_s};
    QTest::newRow("indented cue") << u"   JOHN (CONT'D)\nHello."_s << u"JOHN"_s << u"JON"_s
                                  << QStringList{u"   JON (CONT'D)"_s};
    // The script's spelling has six letters and STRASSE seven. The replaced stretch must be
    // measured on the script's text, or it would run one character too far.
    QTest::newRow("folded name found in a forced cue") << u"@stra\u00DFe\nHello."_s << u"STRASSE"_s << u"Street"_s
                                                       << QStringList{u"@STREET"_s};
}

void TestCharacterRename::cues()
{
    QFETCH(QString, script);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, expected);
    Draft draft = project(kScene + script);
    // Makes sure the old name is one the draft really offers, in exactly this spelling.
    QVERIFY(renameableCharacters(draft).contains(from));
    const std::optional<CharacterRenamePlan> plan = characterRename(draft, from, to);
    QVERIFY(plan);
    QVERIFY(applyCharacterRename(draft, *plan, from, to));
    QCOMPARE(cueLines(draft.source), expected);
    // Dialogue stays dialogue under the renamed cue.
    QCOMPARE(Screenplay::lines(draft.source).last().element, Element::dialogue);
}

void TestCharacterRename::breakdownCast_data()
{
    QTest::addColumn<QString>("cast");
    QTest::addColumn<QString>("expected");
    QTest::newRow("separators and spaces stay") << u"john,  Mary\nPaul"_s << u"john,  MAE\nPaul"_s;
    // Only the name inside a piece is replaced. The space and tab between Mary and the comma
    // survive, so the user's layout of the list is kept.
    QTest::newRow("trailing spaces and tabs stay") << u"Mary \t, Ann"_s << u"MAE \t, Ann"_s;
    // An empty expectation means that the plan records no change for the scene. Pieces are
    // compared whole, so neither Mary Ann nor Rosemary counts as Mary.
    QTest::newRow("a longer name is another person") << u"Mary Ann, Rosemary"_s << QString();
    QTest::newRow("carriage returns separate too") << u"Ann\r\nmary"_s << u"Ann\r\nMAE"_s;
    QTest::newRow("without the name nothing is recorded") << u"Paul"_s << QString();
    QTest::newRow("every piece naming it") << u"Mary, Ann,mary ,\nMARY"_s << u"MAE, Ann,MAE ,\nMAE"_s;
    QTest::newRow("letters beyond ASCII") << u"M\u00e1ry, \u00dfMary, mary"_s << u"M\u00e1ry, \u00dfMary, MAE"_s;
}

void TestCharacterRename::breakdownCast()
{
    QFETCH(QString, cast);
    QFETCH(QString, expected);
    Draft draft = project(kScene + u"Action."_s);
    Breakdown breakdown;
    breakdown.cast = cast;
    const QUuid scene = draft.planning->sceneIDs.first();
    draft.planning->breakdowns.insert(scene, breakdown);
    const std::optional<CharacterRenamePlan> plan = characterRename(draft, u"MARY"_s, u"Mae"_s);
    // A plan is returned even when nothing names the character, as in the Paul row; it then simply
    // holds no cast change.
    QVERIFY(plan);
    QCOMPARE(plan->cast.value(scene), expected);
    // value() also gives an empty string for a missing key, so this separate check proves that an
    // unchanged scene has no entry at all.
    QCOMPARE(plan->cast.contains(scene), !expected.isEmpty());
}

void TestCharacterRename::callTimes_data()
{
    QTest::addColumn<CallTimes>("calls");
    QTest::addColumn<CallTimes>("expected");
    QTest::addColumn<int>("conflicts");
    // When both names have a time, the destination's wins: 8:00 stays, 7:00 is dropped, and the
    // loss is counted as one conflict.
    QTest::newRow("both set and different") << CallTimes{{u"JOHN"_s, u"7:00"_s}, {u"JON"_s, u"8:00"_s}}
                                            << CallTimes{{u"JON"_s, u"8:00"_s}} << 1;
    // A time of only spaces counts as unset, so JOHN's 7:00 replaces it and no conflict is
    // reported.
    QTest::newRow("destination blank") << CallTimes{{u"JOHN"_s, u"7:00"_s}, {u"JON"_s, u"  "_s}}
                                       << CallTimes{{u"JON"_s, u"7:00"_s}} << 0;
    QTest::newRow("source blank") << CallTimes{{u"JOHN"_s, QString()}, {u"JON"_s, u"8:00"_s}}
                                  << CallTimes{{u"JON"_s, u"8:00"_s}} << 0;
    QTest::newRow("same time") << CallTimes{{u"JOHN"_s, u"8:00"_s}, {u"JON"_s, u"8:00"_s}}
                               << CallTimes{{u"JON"_s, u"8:00"_s}} << 0;
    // The name moves even though it has no time, and its value is carried over as it was, space
    // included.
    QTest::newRow("blank source moves too") << CallTimes{{u"JOHN"_s, u" "_s}, {u"ANN"_s, u"6:00"_s}}
                                            << CallTimes{{u"ANN"_s, u"6:00"_s}, {u"JON"_s, u" "_s}} << 0;
}

void TestCharacterRename::callTimes()
{
    QFETCH(CallTimes, calls);
    QFETCH(CallTimes, expected);
    QFETCH(int, conflicts);
    Draft draft = project(kScene + u"Action."_s);
    const ShootDay day = dayWith(calls);
    const ShootDay untouched = dayWith({{u"ANN"_s, u"9:00"_s}});
    draft.planning->shootDays = QList<ShootDay>{day, untouched, day};
    // The last day is a copy of the first and shares its id. The plan looks up call times by day
    // id, so without a new one the two days would fall together into one entry.
    draft.planning->shootDays->last().id = QUuid::createUuid();
    const std::optional<CharacterRenamePlan> plan = characterRename(draft, u"JOHN"_s, u"jon"_s);
    QVERIFY(plan);
    // The middle day has no call for JOHN and must not appear in the plan; only the first and last
    // do.
    QCOMPARE(plan->callTimes.size(), 2);
    QCOMPARE(plan->callTimes.value(day.id), expected);
    // The same calls stand on two days, so each conflict of the table row is counted twice.
    QCOMPARE(plan->callTimeConflicts, 2 * conflicts);
    QVERIFY(applyCharacterRename(draft, *plan, u"JOHN"_s, u"jon"_s));
    QCOMPARE(draft.planning->shootDays->first().castCalls, expected);
    QCOMPARE(draft.planning->shootDays->at(1).castCalls, untouched.castCalls);
}

void TestCharacterRename::bibleEntriesMerge()
{
    Draft draft;
    // The two entries complement each other: JOHN has only notes, JON only a role. The merged
    // entry must end up with both.
    const CharacterBibleEntry john = entry(u"JOHN"_s, QString(), u"Hates boats."_s);
    const CharacterBibleEntry jon = entry(u"JON"_s, u"Lead"_s, QString());
    draft.characterBible = QList<CharacterBibleEntry>{entry(u"ANN"_s, u"Aunt"_s, QString()), john, jon};
    renameCharacterBible(draft, u"john"_s, u"jon"_s);
    QCOMPARE(draft.characterBible->size(), 2);
    const CharacterBibleEntry merged = draft.characterBible->last();
    // The destination's entry is the one that survives, with its id, and its blank fields are
    // filled from the old entry.
    QCOMPARE(merged.id, jon.id);
    QCOMPARE(merged.name, u"JON"_s);
    QCOMPARE(merged.role, u"Lead"_s);
    QCOMPARE(merged.notes, u"Hates boats."_s);

    // An entry without details merges nothing, but still goes.
    Draft blankOld;
    blankOld.characterBible = QList<CharacterBibleEntry>{entry(u"JOHN"_s, QString(), u" "_s)};
    // Renaming to the same name must leave the entry alone; treating it as a merge would make the
    // entry its own destination and remove it.
    renameCharacterBible(blankOld, u"JOHN"_s, u"JOHN"_s);
    QCOMPARE(blankOld.characterBible->first().name, u"JOHN"_s);
    blankOld.characterBible->append(entry(u"JON"_s, QString(), QString()));
    renameCharacterBible(blankOld, u"JOHN"_s, u"JON"_s);
    QCOMPARE(blankOld.characterBible->size(), 1);
    // The old notes were a single space, which counts as blank, so the surviving entry's notes
    // stay empty.
    QCOMPARE(blankOld.characterBible->first().notes, QString());
}

void TestCharacterRename::bibleEntryMovesInPlace()
{
    Draft draft;
    const CharacterBibleEntry zed = entry(u"ZED"_s, u"Cook"_s, QString());
    draft.characterBible = QList<CharacterBibleEntry>{zed, entry(u"ANN"_s, QString(), QString())};
    renameCharacterBible(draft, u"ZED"_s, u"ABE"_s);
    QCOMPARE(draft.characterBible->first().id, zed.id);
    QCOMPARE(draft.characterBible->first().name, u"ABE"_s);  // not sorted again
    QCOMPARE(draft.characterBible->first().role, u"Cook"_s);

    Draft none;
    renameCharacterBible(none, u"ZED"_s, u"ABE"_s);
    // A draft without a bible stays without one; renaming does not create an empty list.
    QVERIFY(!none.characterBible);
}

void TestCharacterRename::mergeIntoAnExistingName()
{
    Draft draft = project(kScene + u"JOHN\nHello.\n\nJON\nHi."_s);
    std::optional<CharacterRenamePlan> plan = characterRename(draft, u"JOHN"_s, u"Jon"_s);
    // JON already has a cue, so the flag reports that the rename would join two characters. Jonas
    // is new to the draft, which leaves it false.
    QVERIFY(plan && plan->existingName);
    plan = characterRename(draft, u"JOHN"_s, u"Jonas"_s);
    QVERIFY(plan && !plan->existingName);
}

void TestCharacterRename::renameAppliesEverywhere()
{
    Draft draft = project(kScene + u"JOHN\nHello.\n\nANN\nHi, John.\n\nJOHN (O.S.)\nBye.\n\n"
                                   "EXT. PIER - NIGHT\n\nJOHN\nCold."_s);
    Planning &planning = *draft.planning;
    // A copy taken before the rename, to show afterwards that changing the source keeps the scene
    // IDs to which breakdowns are tied.
    const QList<QUuid> ids = planning.sceneIDs;
    Breakdown breakdown;
    breakdown.cast = u"John, Ann"_s;
    planning.breakdowns.insert(ids.at(1), breakdown);
    planning.shootDays = QList<ShootDay>{dayWith({{u"JOHN"_s, u"7:00"_s}})};
    draft.characterBible = QList<CharacterBibleEntry>{entry(u"JOHN"_s, u"Lead"_s, QString())};

    const std::optional<CharacterRenamePlan> plan = characterRename(draft, u"JOHN"_s, u"jon"_s);
    QVERIFY(plan);
    QCOMPARE(plan->cues.size(), 3);
    // Three cues, one breakdown cast and one shooting day make five. The bible entry is renamed as
    // well but is not part of this count.
    QCOMPARE(plan->changeCount(), 5);
    QVERIFY(applyCharacterRename(draft, *plan, u"JOHN"_s, u"jon"_s));
    QCOMPARE(cueLines(draft.source), (QStringList{u"JON"_s, u"ANN"_s, u"JON (O.S.)"_s, u"JON"_s}));
    QVERIFY(draft.source.contains(u"Hi, John."_s));  // dialogue is not a cue
    QCOMPARE(draft.planning->sceneIDs, ids);
    QCOMPARE(draft.planning->breakdowns.value(ids.at(1)).cast, u"JON, Ann"_s);
    QCOMPARE(draft.planning->shootDays->first().castCalls, (CallTimes{{u"JON"_s, u"7:00"_s}}));
    QCOMPARE(draft.characterBible->first().name, u"JON"_s);
}

void TestCharacterRename::productionOnlyRenameHasNoCues()
{
    Draft draft = project(kScene + u"Action."_s);
    Breakdown breakdown;
    breakdown.cast = u"Mary"_s;
    draft.planning->breakdowns.insert(draft.planning->sceneIDs.first(), breakdown);
    const QString source = draft.source;
    const std::optional<CharacterRenamePlan> plan = characterRename(draft, u"MARY"_s, u"Mae"_s);
    QVERIFY(plan);
    // A name that occurs only in production data can be renamed too. The plan then has no cues,
    // and the source must come out unchanged.
    QVERIFY(plan->cues.isEmpty());
    QCOMPARE(plan->changeCount(), 1);
    QVERIFY(applyCharacterRename(draft, *plan, u"MARY"_s, u"Mae"_s));
    QCOMPARE(draft.source, source);
    QCOMPARE(draft.planning->breakdowns.first().cast, u"MAE"_s);
}

void TestCharacterRename::staleCuesRenameNothing()
{
    // Each place that holds the name is filled, so a rename that stopped halfway would show up in
    // one of the comparisons below.
    Draft draft = project(kScene + u"JOHN\nHello."_s);
    Breakdown breakdown;
    breakdown.cast = u"John"_s;
    draft.planning->breakdowns.insert(draft.planning->sceneIDs.first(), breakdown);
    draft.planning->shootDays = QList<ShootDay>{dayWith({{u"JOHN"_s, u"7:00"_s}})};
    draft.characterBible = QList<CharacterBibleEntry>{entry(u"JOHN"_s, u"Lead"_s, QString())};
    const std::optional<CharacterRenamePlan> plan = characterRename(draft, u"JOHN"_s, u"Jon"_s);
    QVERIFY(plan);

    // The script changed after the plan was made: its cue now stands elsewhere.
    for (const QString &source : {u"INT. HALL - NIGHT\n\nJOHN\nHello."_s, u"INT."_s}) {
        Draft changed = draft;
        // The first script moves the cue from position 17 to 19, because NIGHT is two letters
        // longer than DAY. The second is four characters long, so the old position lies beyond its
        // end.
        changed.source = source;
        const Draft before = changed;
        // The cues have to be checked before anything is written: a false result promises that
        // script, casts, call times and bible are all as they were.
        QVERIFY(!applyCharacterRename(changed, *plan, u"JOHN"_s, u"Jon"_s));
        QCOMPARE(changed.source, before.source);
        QCOMPARE(changed.planning->breakdowns, before.planning->breakdowns);
        QCOMPARE(changed.planning->shootDays->first().castCalls, before.planning->shootDays->first().castCalls);
        QCOMPARE(changed.characterBible, before.characterBible);
    }
}

QTEST_GUILESS_MAIN(TestCharacterRename)
#include "tst_characterrename.moc"

/*
 * Checks how a draft's character bible, location bible and voice memos are looked up, changed and
 * filtered. Each test builds its own Draft, passes it to the model's free functions, then reads
 * the optional lists back, mostly as plain lists of names or titles so that order and content are
 * compared in one step. Storing an entry that has no details is how a test asks for a removal. The
 * three lists share one rule: when nothing is left, the optional becomes absent rather than
 * holding an empty list.
 */
#include "model/bibles.h"

#include <QtTest>

namespace {

// The role is the only detail set here, so leaving it out gives an entry with a name alone, which
// the upsert tests pass to remove a stored one.
CharacterBibleEntry character(const QString &name, const QString &role = QString())
{
    CharacterBibleEntry entry;
    entry.name = name;
    entry.role = role;
    return entry;
}

// The address plays the part that the role plays for characters: without it the entry has no
// details and an upsert removes its match.
LocationBibleEntry location(const QString &name, const QString &address = QString())
{
    LocationBibleEntry entry;
    entry.name = name;
    entry.address = address;
    return entry;
}

// A memo given neither id belongs to no scene and no shoot day; the filter test uses one titled
// "project" for that case.
VoiceMemo memo(const QString &title, std::optional<QUuid> sceneID = {}, std::optional<QUuid> dayID = {})
{
    VoiceMemo m;
    m.title = title;
    m.duration = VoiceMemo::boundedDuration(3);
    m.sceneID = sceneID;
    m.shootDayID = dayID;
    return m;
}

// An absent bible and an empty one both give an empty list here, so tests that care about the
// difference check has_value() themselves.
QStringList characterNames(const Draft &draft)
{
    QStringList names;
    for (const CharacterBibleEntry &e : draft.characterBible.value_or(QList<CharacterBibleEntry>()))
        names << e.name;
    return names;
}

QStringList locationNames(const Draft &draft)
{
    QStringList names;
    for (const LocationBibleEntry &e : draft.locationBible.value_or(QList<LocationBibleEntry>()))
        names << e.name;
    return names;
}

QStringList memoTitles(const QList<VoiceMemo> &memos)
{
    QStringList titles;
    for (const VoiceMemo &m : memos)
        titles << m.title;
    return titles;
}

} // namespace

class TestBibles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Set once before the tests, so that anything depending on the default locale, such as
    // sorting, gives the same result on every machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // When found is false, name is what the newly made entry must be called: the asked name in
    // upper case, with its spaces kept. Upper-casing may lengthen a name, as ß becomes SS. The
    // last row asks with E plus a combining accent and must get the entry stored with the single
    // character U+00C9.
    void characterLookup_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("name");
        QTest::newRow("mixed case finds the upper-cased entry") << u"Wren"_qs << true << u"WREN"_qs;
        QTest::newRow("not trimmed") << u" WREN"_qs << false << u" WREN"_qs;
        QTest::newRow("full upper-casing") << u"straße"_qs << false << u"STRASSE"_qs;
        QTest::newRow("canonically equivalent") << u"e\u0301mile"_qs << true << u"\u00C9MILE"_qs;
    }
    void characterLookup()
    {
        QFETCH(QString, asked);
        QFETCH(bool, found);
        QFETCH(QString, name);
        Draft draft;
        const CharacterBibleEntry wren = character(u"WREN"_qs, u"Lead"_qs);
        const CharacterBibleEntry emile = character(u"\u00C9MILE"_qs, u"Clerk"_qs);
        draft.characterBible = QList<CharacterBibleEntry>{emile, wren};
        const CharacterBibleEntry entry = characterBibleEntry(draft, asked);
        QCOMPARE(entry.name, name);
        if (found) {
            // The name compared above already tells the two entries apart; this adds that the
            // whole stored entry came back, role and id included.
            QVERIFY(entry == wren || entry == emile);
        } else {
            QVERIFY(entry.id != wren.id && entry.id != emile.id);
            QVERIFY(!entry.hasDetails());
        }
        QCOMPARE(draft.characterBible->size(), 2);  // lookups store nothing
    }

    void characterUpsert()
    {
        Draft draft;
        CharacterBibleEntry stale = character(u"MAE"_qs);  // as read from a file: no details
        draft.characterBible = QList<CharacterBibleEntry>{stale, character(u"ZED"_qs, u"Driver"_qs)};

        // A new name with a role is added; the stored entry without details goes at the same time.
        upsertCharacterBible(draft, character(u"wren"_qs, u"Lead"_qs));
        QCOMPARE(characterNames(draft), (QStringList{u"WREN"_qs, u"ZED"_qs}));

        // Upserting the same name again replaces in place and keeps the stored id.
        const QUuid wrenID = draft.characterBible->at(0).id;
        // The name differs in case from the one first given, yet both become WREN, so this is a
        // replacement: the role changes, the id does not.
        upsertCharacterBible(draft, character(u"Wren"_qs, u"Narrator"_qs));
        QCOMPARE(draft.characterBible->at(0).id, wrenID);
        QCOMPARE(draft.characterBible->at(0).role, u"Narrator"_qs);
        QCOMPARE(draft.characterBible->size(), 2);

        // Plain code-point order: digits by character, accented letters after Z.
        upsertCharacterBible(draft, character(u"\u00C9MILE"_qs, u"Clerk"_qs));
        upsertCharacterBible(draft, character(u"9 GUARD"_qs, u"x"_qs));
        upsertCharacterBible(draft, character(u"10 GUARD"_qs, u"x"_qs));
        // "10 GUARD" comes before "9 GUARD" because the character 1 sorts before 9; the numbers
        // are not compared by value. É (U+00C9) follows Z (U+005A).
        QCOMPARE(characterNames(draft),
                 (QStringList{u"10 GUARD"_qs, u"9 GUARD"_qs, u"WREN"_qs, u"ZED"_qs, u"\u00C9MILE"_qs}));

        // Blank fields after the name remove the entry.
        CharacterBibleEntry blank = character(u"wren"_qs, u"  \n"_qs);
        upsertCharacterBible(draft, blank);
        QVERIFY(!characterNames(draft).contains(u"WREN"_qs));
        QCOMPARE(draft.characterBible->size(), 4);

        // Removing a name that is not stored adds nothing.
        upsertCharacterBible(draft, character(u"NOBODY"_qs));
        QCOMPARE(draft.characterBible->size(), 4);
    }

    void characterRemoveLastMakesAbsent()
    {
        Draft draft;
        upsertCharacterBible(draft, character(u"WREN"_qs, u"Lead"_qs));
        QCOMPARE(draft.characterBible->size(), 1);
        upsertCharacterBible(draft, character(u"WREN"_qs));
        QVERIFY(!draft.characterBible.has_value());

        // A list that is present but empty also becomes absent, even though there was no entry to
        // remove.
        draft.characterBible = QList<CharacterBibleEntry>{};
        upsertCharacterBible(draft, character(u"WREN"_qs));
        QVERIFY(!draft.characterBible.has_value());
    }

    // Unlike character names, location names are trimmed before matching, and a new entry keeps
    // the case it was asked with.
    void locationLookup()
    {
        Draft draft;
        const LocationBibleEntry diner = location(u"Diner"_qs, u"Route 9"_qs);
        draft.locationBible = QList<LocationBibleEntry>{diner};
        QVERIFY(locationBibleEntry(draft, u"  diner \n"_qs) == diner);
        const LocationBibleEntry fresh = locationBibleEntry(draft, u"  Motel  "_qs);
        QCOMPARE(fresh.name, u"Motel"_qs);
        QVERIFY(fresh.id != diner.id);
        QCOMPARE(draft.locationBible->size(), 1);
    }

    void locationUpsert()
    {
        Draft draft;
        const LocationBibleEntry diner = location(u"Diner"_qs, u"Route 9"_qs);
        const LocationBibleEntry bare = location(u"Gas Station"_qs);  // read from a file without details
        draft.locationBible = QList<LocationBibleEntry>{diner, bare};

        // Same name in other case and padding: replaces the entry, keeps its id, takes the new spelling.
        upsertLocationBible(draft, location(u" DINER "_qs, u"Route 66"_qs));
        QCOMPARE(locationNames(draft), (QStringList{u"DINER"_qs, u"Gas Station"_qs}));
        QCOMPARE(draft.locationBible->at(0).id, diner.id);
        QCOMPARE(draft.locationBible->at(0).address, u"Route 66"_qs);

        // A stored entry without details survives upserts of other names.
        upsertLocationBible(draft, location(u"Scene 10"_qs, u"a"_qs));
        upsertLocationBible(draft, location(u"Scene 9"_qs, u"b"_qs));
        upsertLocationBible(draft, location(u"Diner Back"_qs, u"c"_qs));
        // The whole name must match, so "Diner Back" stays as it is while DINER takes the new
        // spelling and address.
        upsertLocationBible(draft, location(u"diner"_qs, u"d"_qs));  // matches DINER
        upsertLocationBible(draft, location(u"apple"_qs, u"e"_qs));
        // Unlike the character order, case is ignored (apple, diner, Diner Back) and digits
        // compare as numbers, so Scene 9 precedes Scene 10.
        QCOMPARE(locationNames(draft), (QStringList{u"apple"_qs, u"diner"_qs, u"Diner Back"_qs, u"Gas Station"_qs,
                                                    u"Scene 9"_qs, u"Scene 10"_qs}));

        // No details: removes the matching entry; an unknown name changes nothing.
        upsertLocationBible(draft, location(u"SCENE 9"_qs));
        upsertLocationBible(draft, location(u"Nowhere"_qs));
        QCOMPARE(locationNames(draft),
                 (QStringList{u"apple"_qs, u"diner"_qs, u"Diner Back"_qs, u"Gas Station"_qs, u"Scene 10"_qs}));
    }

    void locationEmptyListBecomesAbsent()
    {
        Draft draft;
        draft.locationBible = QList<LocationBibleEntry>{};
        upsertLocationBible(draft, location(u"Nowhere"_qs));
        QVERIFY(!draft.locationBible.has_value());

        upsertLocationBible(draft, location(u"Diner"_qs, u"x"_qs));
        upsertLocationBible(draft, location(u"diner"_qs));
        QVERIFY(!draft.locationBible.has_value());
    }

    // New memos go to the front. Adding does not look for an equal id, so the same memo can be
    // stored twice, while removal works by id and takes both copies, bringing three memos down to
    // one.
    void memosAddAndRemove()
    {
        Draft draft;
        const VoiceMemo first = memo(u"first"_qs);
        const VoiceMemo second = memo(u"second"_qs);
        addVoiceMemo(draft, first);
        QCOMPARE(memoTitles(*draft.voiceMemos), QStringList{u"first"_qs});
        addVoiceMemo(draft, second);
        addVoiceMemo(draft, second);
        QCOMPARE(memoTitles(*draft.voiceMemos), (QStringList{u"second"_qs, u"second"_qs, u"first"_qs}));

        removeVoiceMemo(draft, QUuid::createUuid());
        QCOMPARE(draft.voiceMemos->size(), 3);
        removeVoiceMemo(draft, second.id);  // every copy
        QCOMPARE(memoTitles(*draft.voiceMemos), QStringList{u"first"_qs});
        removeVoiceMemo(draft, first.id);
        QVERIFY(!draft.voiceMemos.has_value());
        // Removing from an absent list is allowed and leaves it absent.
        removeVoiceMemo(draft, first.id);
        QVERIFY(!draft.voiceMemos.has_value());

        draft.voiceMemos = QList<VoiceMemo>{};
        removeVoiceMemo(draft, first.id);
        QVERIFY(!draft.voiceMemos.has_value());
    }

    void memoWithBrokenDurationIsStoredSafely()
    {
        Draft draft;
        VoiceMemo broken = memo(u"x"_qs);
        // Written straight to the field, past the bounding done in the helper, so the zero below
        // comes from addVoiceMemo. A stored NaN would not even compare equal to itself.
        broken.duration = std::numeric_limits<double>::quiet_NaN();
        addVoiceMemo(draft, broken);
        QCOMPARE(draft.voiceMemos->at(0).duration, 0.0);
    }

    // Results keep the stored order. With scene 1 and day 0 the answer is s2, which has no day at
    // all: the day is ignored once a scene is given, not combined with it. Index 2 is a valid id
    // that no memo carries.
    void memosFiltered_data()
    {
        QTest::addColumn<int>("scene");  // -1: none, else index into ids
        QTest::addColumn<int>("day");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all") << -1 << -1 << QStringList{u"d1"_qs, u"s1"_qs, u"project"_qs, u"s2"_qs, u"s1d1"_qs};
        QTest::newRow("scene") << 0 << -1 << QStringList{u"s1"_qs, u"s1d1"_qs};
        QTest::newRow("day") << -1 << 0 << QStringList{u"d1"_qs, u"s1d1"_qs};
        QTest::newRow("scene wins over day") << 1 << 0 << QStringList{u"s2"_qs};
        QTest::newRow("unknown scene") << 2 << -1 << QStringList{};
    }
    void memosFiltered()
    {
        QFETCH(int, scene);
        QFETCH(int, day);
        QFETCH(QStringList, expected);
        const QList<QUuid> scenes{QUuid::createUuid(), QUuid::createUuid(), QUuid::createUuid()};
        const QUuid day1 = QUuid::createUuid();
        Draft draft;
        // With no memo list at all, filtering gives an empty result.
        QCOMPARE(voiceMemos(draft, scenes[0], std::nullopt).size(), 0);
        draft.voiceMemos = QList<VoiceMemo>{memo(u"d1"_qs, {}, day1), memo(u"s1"_qs, scenes[0]),
                                            memo(u"project"_qs), memo(u"s2"_qs, scenes[1]),
                                            memo(u"s1d1"_qs, scenes[0], day1)};
        // A negative index becomes nullopt, meaning no filter. The ids are created afresh for each
        // row, which is why the rows hold indexes instead.
        const std::optional<QUuid> sceneID = scene < 0 ? std::nullopt : std::optional<QUuid>(scenes[scene]);
        const std::optional<QUuid> dayID = day < 0 ? std::nullopt : std::optional<QUuid>(day1);
        QCOMPARE(memoTitles(voiceMemos(draft, sceneID, dayID)), expected);
    }
};

QTEST_GUILESS_MAIN(TestBibles)
#include "tst_bibles.moc"

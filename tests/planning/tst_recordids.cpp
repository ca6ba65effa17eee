// Records that share an id get ids of their own: the first keeps it, references stay with it.
#include "planning/recordids.h"

#include <QtTest>

#include <functional>

namespace {

// Drawn at random once per run, so the tests compare ids with these two constants and never with a
// literal value.
const QUuid shared = QUuid::createUuid();
const QUuid other = QUuid::createUuid();

// A project with every list kept by id holding three records: the first and the third share an
// id, the second has one of its own. References to the shared id stand beside them.
Draft projectWithRepeats()
{
    Draft draft;
    draft.title = QStringLiteral("Repeats");
    QList<CharacterBibleEntry> characters;
    QList<LocationBibleEntry> locations;
    QList<VoiceMemo> memos;
    QList<ShootDay> days;
    Planning planning;
    BreakdownCatalog catalog;
    for (int i = 0; i < 3; ++i) {
        // The three passes give shared, other, shared: the repeat is not next to its first record,
        // so comparing neighbours alone would miss it.
        const QUuid id = i == 1 ? other : shared;
        Snapshot snapshot;
        snapshot.id = id;
        draft.snapshots.append(snapshot);
        CharacterBibleEntry character;
        character.id = id;
        characters.append(character);
        LocationBibleEntry location;
        location.id = id;
        locations.append(location);
        VoiceMemo memo;
        memo.id = id;
        memo.shootDayID = shared;
        memos.append(memo);

        // This list holds bare ids with no record around them, so the repeat lies in the list's
        // own values.
        planning.sceneIDs.append(id);
        Shot shot;
        shot.id = id;
        shot.sceneID = shared;
        planning.shots.append(shot);
        ShootDay day;
        day.id = id;
        // Both entries are references to a scene and not ids of records, so their repetition has
        // to survive the mending.
        day.sceneIDs = {shared, shared};
        days.append(day);
        BreakdownItem item;
        item.id = id;
        catalog.items.append(item);
        BreakdownTag tag;
        tag.id = id;
        tag.itemID = shared;
        tag.sceneID = shared;
        catalog.tags.append(tag);
    }
    // These fields are optional, and the row functions further down dereference them without a
    // check, so they have to be set here.
    draft.characterBible = characters;
    draft.locationBible = locations;
    draft.voiceMemos = memos;
    planning.shootDays = days;
    planning.breakdowns.insert(shared, Breakdown{});
    planning.tagCatalog = catalog;
    draft.planning = planning;
    return draft;
}

using IDs = std::function<QList<QUuid>(const Draft &)>;

// Works for a record type with a public member named id. List order is kept, so index 2 of the
// result belongs to the third record.
template <typename T>
QList<QUuid> idsOf(const QList<T> &records)
{
    QList<QUuid> ids;
    for (const T &record : records)
        ids.append(record.id);
    return ids;
}

} // namespace

// Lets a test column carry the function as a QVariant value. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(IDs)

class TestRecordIDs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A row pairs a list's name with the function that reads its ids, so one test body serves
    // lists of different record types.
    void repeatsGetFreshIDs_data()
    {
        QTest::addColumn<IDs>("ids");
        QTest::newRow("snapshots") << IDs([](const Draft &d) { return idsOf(d.snapshots); });
        QTest::newRow("character bible") << IDs([](const Draft &d) { return idsOf(*d.characterBible); });
        QTest::newRow("location bible") << IDs([](const Draft &d) { return idsOf(*d.locationBible); });
        QTest::newRow("voice memos") << IDs([](const Draft &d) { return idsOf(*d.voiceMemos); });
        QTest::newRow("scene ids") << IDs([](const Draft &d) { return d.planning->sceneIDs; });
        QTest::newRow("shots") << IDs([](const Draft &d) { return idsOf(d.planning->shots); });
        QTest::newRow("shoot days") << IDs([](const Draft &d) { return idsOf(*d.planning->shootDays); });
        QTest::newRow("breakdown items") << IDs([](const Draft &d) { return idsOf(d.planning->tagCatalog->items); });
        QTest::newRow("breakdown tags") << IDs([](const Draft &d) { return idsOf(d.planning->tagCatalog->tags); });
    }
    void repeatsGetFreshIDs()
    {
        QFETCH(IDs, ids);
        Draft draft = projectWithRepeats();
        // Checks the starting point first: if the project held no repeat, the checks after the
        // mending would prove nothing.
        QCOMPARE(ids(draft), (QList<QUuid>{shared, other, shared}));
        QVERIFY(RecordIDs::makeUnique(draft));
        const QList<QUuid> mended = ids(draft);
        QCOMPARE(mended.size(), 3);
        QCOMPARE(mended.at(0), shared);
        QCOMPARE(mended.at(1), other);
        QVERIFY(!mended.at(2).isNull());
        // A fresh id equal to the second record's would only move the repeat elsewhere.
        QVERIFY(mended.at(2) != shared && mended.at(2) != other);
        // Mended once, the project has nothing left to mend.
        QVERIFY(!RecordIDs::makeUnique(draft));
        // Returning false is not enough: the second call must leave the ids of the first mending
        // in place.
        QCOMPARE(ids(draft), mended);
    }

    void referencesStayWithTheFirstRecord()
    {
        Draft draft = projectWithRepeats();
        // The result is not looked at here, since repeatsGetFreshIDs checks it for the same
        // project.
        RecordIDs::makeUnique(draft);
        for (const VoiceMemo &memo : *draft.voiceMemos)
            QCOMPARE(memo.shootDayID, std::optional<QUuid>(shared));
        for (const Shot &shot : draft.planning->shots)
            QCOMPARE(shot.sceneID, std::optional<QUuid>(shared));
        for (const ShootDay &day : *draft.planning->shootDays)
            QCOMPARE(day.sceneIDs, (QList<QUuid>{shared, shared}));  // a scene scheduled twice is no repeat
        for (const BreakdownTag &tag : draft.planning->tagCatalog->tags) {
            QCOMPARE(tag.itemID, shared);
            QCOMPARE(tag.sceneID, shared);
        }
        // Breakdowns are keyed by scene id. Were the key changed along with the third scene's id,
        // the first scene would lose its breakdown.
        QCOMPARE(draft.planning->breakdowns.keys(), QList<QUuid>{shared});
    }

    void projectsAcrossTheLibrary()
    {
        Draft first;
        first.title = QStringLiteral("First");
        // Copying the first project copies its id as well, which makes the repeat. The third is
        // built on its own and has to keep its id.
        Draft second = first;
        second.title = QStringLiteral("Second");
        Draft third;
        third.title = QStringLiteral("Third");
        QList<Draft> drafts{first, second, third};
        QVERIFY(RecordIDs::makeUnique(drafts));
        QCOMPARE(drafts.at(0).id, first.id);
        QVERIFY(drafts.at(1).id != first.id && drafts.at(1).id != third.id);
        QCOMPARE(drafts.at(2).id, third.id);
        QVERIFY(!RecordIDs::makeUnique(drafts));
    }

    void aSoundProjectIsLeftAsItIs()
    {
        Draft draft;
        draft.planning = Planning{};
        draft.planning->sceneIDs = {QUuid::createUuid(), QUuid::createUuid()};
        // The project counts as sound only if these two default-built shots come with different
        // ids.
        draft.planning->shots = {Shot{}, Shot{}};
        // The copy shares list storage with the draft until one of them is written to. Equal data
        // pointers at the end therefore show that the shots were not even detached, which
        // comparing values could not tell.
        const Draft before = draft;
        QVERIFY(!RecordIDs::makeUnique(draft));
        QCOMPARE(draft.planning, before.planning);
        // Nothing was copied to find that out.
        QVERIFY(draft.planning->shots.constData() == before.planning->shots.constData());
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestRecordIDs)
#include "tst_recordids.moc"

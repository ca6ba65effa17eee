/*
 * Checks how two versions of a script are compared and how the result is worded for the user.
 * Small token strings such as "A B' C" are expanded into full scripts with matching scene ids, put
 * into a draft as its current script and its one snapshot, and passed to revisionChanges. The
 * resulting changes are flattened to short strings like "B:Edited", so a table row shows both
 * input and expected outcome. Later tests build drafts through the planning functions instead, or
 * fill in RevisionChange fields by hand to check texts, filters and line marks separately from the
 * pairing.
 */
#include "model/shootday.h"
#include "planning/projectplanning.h"
#include "revisions/revisioncomparison.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A version 5 UUID is computed from the namespace and the name, so the same letter gives the same
// id on every call and every run. Both versions in a test, the expected rows and letterOf rely on
// that; a random id would match nothing.
QUuid idOf(QChar letter)
{
    return QUuid::createUuidV5(QUuid(u"6b0c1f2e-4d53-4a3c-9c1b-2f0e9d8a7b61"_s), QString(letter));
}

QString heading(QChar letter) { return u"INT. PLACE %1 - DAY"_s.arg(letter); }

// A version written as tokens: "B" is scene B, "B'" scene B rewritten, "B@C" scene B filed under
// C's id, "^" a note before the first scene.
struct Version {
    // The script text and its scene ids in order, one id for each heading. A note before the first
    // scene adds text but no id, so the two stay aligned.
    QString source;
    QList<QUuid> ids;
};

// "A C'@B" becomes two scenes with the headings of A and C, the second one rewritten and filed
// under B's id. An "@" must be followed by a letter, since the character after it is read without
// a check.
Version version(const QString &tokens)
{
    Version result;
    QStringList parts;
    for (const QString &token : tokens.split(u' ', Qt::SkipEmptyParts)) {
        if (token == u"^") {
            parts.append(u"Notes before the first scene."_s);
            continue;
        }
        const QChar letter = token.at(0);
        const bool edited = token.contains(u'\'');
        const qsizetype at = token.indexOf(u'@');
        // Without "@" the letter serves for both text and id. With it the two part ways: "B@C"
        // gives the heading and action of B but the id of C, which shows whether pairing follows
        // ids or text.
        result.ids.append(idOf(at < 0 ? letter : token.at(at + 1)));
        parts.append(heading(letter) + u"\n\nThe %1 action%2.\n"_s.arg(letter).arg(edited ? u", rewritten"_s : QString()));
    }
    // Each scene already ends in a line end, so joining with one more leaves an empty line before
    // the next heading.
    result.source = parts.join(u'\n');
    return result;
}

// A project holding the To version as its script, with the From version as its one snapshot.
Draft compared(const QString &from, const QString &to)
{
    const Version before = version(from);
    const Version after = version(to);
    Draft draft;
    draft.source = after.source;
    // The ids are written straight into a fresh planning rather than made by preparePlanning, so
    // the draft holds exactly the ids the tokens ask for, repeated ones included.
    draft.planning = Planning();
    draft.planning->sceneIDs = after.ids;
    Snapshot snapshot;
    snapshot.source = before.source;
    snapshot.sceneIDs = before.ids;
    draft.snapshots = {snapshot};
    return draft;
}

// The id can't be turned back into its letter, so each letter from A to Z is hashed again until
// one matches. No id stands for the text before the first scene, and an id made elsewhere shows as
// "?" in the failure output.
QString letterOf(const std::optional<QUuid> &id)
{
    if (!id)
        return u"^"_s;
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        if (idOf(QChar(c)) == *id)
            return QString(QChar(c));
    }
    return u"?"_s;
}

// Each change as "B:Moved", a later appearance of a repeated id as "B#1:Added".
QStringList described(const QList<RevisionChange> &changes)
{
    QStringList result;
    for (const RevisionChange &change : changes) {
        QString key = letterOf(change.id);
        // Occurrence counts from zero, so the first appearance of an id keeps the plain key and
        // the second reads "B#1".
        if (change.occurrence > 0)
            key += u"#"_s + QString::number(change.occurrence);
        result.append(key + u":"_s + change.summary());
    }
    return result;
}

// The snapshot is the From side, and nullopt as the To side stands for the draft's current script.
// The draft must hold at least one snapshot, as first() needs a list that is not empty.
QList<RevisionChange> changesFromSnapshot(const Draft &draft)
{
    return revisionChanges(draft, draft.snapshots.first(), std::nullopt);
}

} // namespace

// Qt Test runs each private slot as a test of its own. A slot ending in _data is not a test: it
// fills the table for the slot of the same name, which then runs once per row.
class TestRevisionComparison : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pairingByID_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("changes");
        QTest::newRow("identical versions") << u"A B C"_s << u"A B C"_s << QStringList{};
        QTest::newRow("one scene rewritten") << u"A B C"_s << u"A B' C"_s << QStringList{u"B:Edited"_s};
        // A B and A C are equally long orders common to both sides. The expected result keeps A C,
        // so B is the one reported as moved.
        QTest::newRow("neighbours swapped: one moves") << u"A B C"_s << u"A C B"_s << QStringList{u"B:Moved"_s};
        // The rewrite doesn't alter which scene counts as moved: C is still the one kept in place,
        // now reported as edited, and B still moves.
        QTest::newRow("neighbours swapped, the other rewritten")
            << u"A B C"_s << u"A C' B"_s << QStringList{u"C:Edited"_s, u"B:Moved"_s};
        // Only the scene outside the longest common order moves. A B C keep their order, so D
        // alone is reported although all four scenes change their number.
        QTest::newRow("last scene put first") << u"A B C D"_s << u"D A B C"_s << QStringList{u"D:Moved"_s};
        QTest::newRow("first scene put last") << u"A B C D"_s << u"B C D A"_s << QStringList{u"A:Moved"_s};
        QTest::newRow("moved and rewritten") << u"A B C D"_s << u"D' A B C"_s
                                             << QStringList{u"D:Edited and Moved"_s};
        // Two longest orders are kept alike here (A C D and B C D); the difference keeps the latter.
        QTest::newRow("rewritten throughout and reordered")
            << u"A B C D E"_s << u"E' B' A C D'"_s
            << QStringList{u"E:Edited and Moved"_s, u"B:Edited"_s, u"A:Moved"_s, u"D:Edited"_s};
        QTest::newRow("added at both ends") << u"B C"_s << u"A B C D"_s << QStringList{u"A:Added"_s, u"D:Added"_s};
        // Removed scenes have no place in the To order, so A comes after the edited B even though
        // it stood first in From.
        QTest::newRow("removed at both ends: after the To scenes, in From order")
            << u"A B C D"_s << u"B' C"_s << QStringList{u"B:Edited"_s, u"A:Removed"_s, u"D:Removed"_s};
        QTest::newRow("everything replaced") << u"A B"_s << u"C D"_s
                                             << QStringList{u"C:Added"_s, u"D:Added"_s, u"A:Removed"_s, u"B:Removed"_s};
        QTest::newRow("text before the first scene added, listed first")
            << u"A B"_s << u"^ A B'"_s << QStringList{u"^:Added"_s, u"B:Edited"_s};
        QTest::newRow("text before the first scene removed") << u"^ A"_s << u"A"_s << QStringList{u"^:Removed"_s};
        // Headings and texts are swapped while the ids stay in order. Pairing by heading would
        // report a move; pairing by id reports two edits and no move.
        QTest::newRow("paired by id, not by heading") << u"A B"_s << u"B@A A@B"_s
                                                      << QStringList{u"A:Edited"_s, u"B:Edited"_s};
        // Repeated ids, as hand-written files can have: each appearance is paired once.
        QTest::newRow("repeated id in To: the second appearance is added")
            << u"A B"_s << u"A B B@B"_s << QStringList{u"B#1:Added"_s};
        QTest::newRow("repeated id in From: the second appearance is removed")
            << u"A B C@B"_s << u"A B"_s << QStringList{u"B#1:Removed"_s};
        QTest::newRow("repeated id on both sides, unchanged") << u"A B C@B"_s << u"A B C@B"_s << QStringList{};
        // The second appearance is paired with the second, not with the first, so only "B#1" is
        // edited. Pairing both with the first would also report a false change for B.
        QTest::newRow("repeated id on both sides, second rewritten")
            << u"A B C@B"_s << u"A B C'@B"_s << QStringList{u"B#1:Edited"_s};
    }
    void pairingByID()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, changes);
        QCOMPARE(described(changesFromSnapshot(compared(from, to))), changes);
    }

    void comparingAVersionWithItselfGivesNoChanges()
    {
        // The two versions in this draft differ, so an empty result can only come from the same
        // version being passed on both sides.
        const Draft draft = compared(u"^ A B C"_s, u"A B' D"_s);
        QVERIFY(revisionChanges(draft, std::nullopt, std::nullopt).isEmpty());
        QVERIFY(revisionChanges(draft, draft.snapshots.first(), draft.snapshots.first()).isEmpty());
        // A project that was never prepared for planning compares too.
        Draft bare;
        // Only the source is set, so there is no planning to take scene ids from.
        bare.source = version(u"A B"_s).source;
        QVERIFY(revisionChanges(bare, std::nullopt, std::nullopt).isEmpty());
    }

    void partsHoldTheSceneTextsTrimmedOfLineEndsOnly()
    {
        Draft draft = compared(u"A B"_s, u"A B"_s);
        Snapshot &snapshot = draft.snapshots.first();
        // Trailing empty lines are not a change; a trailing space is.
        snapshot.source = draft.source + u"\n\n\n"_s;
        QVERIFY(changesFromSnapshot(draft).isEmpty());
        // The space comes after the final line end, so trimming line ends from the back stops at
        // it at once. The line end in front of it therefore stays in the text: "action.\n "
        // before, "action." after.
        snapshot.source = draft.source + u" "_s;
        const QList<RevisionChange> changes = changesFromSnapshot(draft);
        QCOMPARE(described(changes), QStringList{u"B:Edited"_s});
        QCOMPARE(changes.first().before->text, u"INT. PLACE B - DAY\n\nThe B action.\n "_s);
        QCOMPARE(changes.first().after->text, u"INT. PLACE B - DAY\n\nThe B action."_s);
        // Scene numbers start at 1, so the second scene is number 2. The comparison of the
        // described list above comes first because a failure there leaves the test before first()
        // can be called on an empty list.
        QCOMPARE(changes.first().before->scene->number, 2);
        QCOMPARE(changes.first().heading(), heading(u'B'));
    }

    void headingsComeFromTheToSideThenTheFromSide()
    {
        // The To side holds a note and then the text of A under B's id. B is therefore an edit
        // that takes A's heading from the To side, while the real A is removed and can only take
        // its heading from the From side.
        const QList<RevisionChange> changes = changesFromSnapshot(compared(u"A B"_s, u"^ A@B"_s));
        QCOMPARE(described(changes), (QStringList{u"^:Added"_s, u"B:Edited"_s, u"A:Removed"_s}));
        QCOMPARE(changes.at(0).heading(), u"Before the First Scene"_s);
        // A part without a scene is the text before the first heading, which is why the heading
        // above is a fixed text.
        QVERIFY(!changes.at(0).before && !changes.at(0).after->scene);
        QCOMPARE(changes.at(1).heading(), heading(u'A'));
        QCOMPARE(changes.at(2).heading(), heading(u'A'));
        QVERIFY(!changes.at(2).after);
    }

    // The store's own path: a snapshot, then a scene split in two by an edit; the planning keeps the
    // first half's id and gives the second half a new one.
    void aSceneSplitInTwoIsEditedPlusAdded()
    {
        Draft draft;
        draft.source = version(u"A B C"_s).source;
        preparePlanning(draft);
        takeSnapshot(draft, u"First draft"_s);
        // The replacement is made in a copy, so the draft still holds the old script when
        // replaceScript is called with the new one.
        const QString split = QString(draft.source).replace(
            u"The B action.\n"_s, u"The B action.\n\nINT. PLACE B2 - NIGHT\n\nThe rest of B.\n"_s);
        replaceScript(draft, split);
        const QList<RevisionChange> changes = changesFromSnapshot(draft);
        // The first half ends where its unchanged action ended, so its text is the same as before
        // once line ends are trimmed, and only the second half is reported.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().summary(), u"Added"_s);
        QCOMPARE(changes.first().heading(), u"INT. PLACE B2 - NIGHT"_s);
        QCOMPARE(changes.first().currentScene->number, 3);

        // The same split with the first half rewritten too.
        Draft rewritten = draft;
        // The copied draft still has the first snapshot, so this second edit is compared with the
        // script as it was before the split, not with the split one.
        replaceScript(rewritten, QString(rewritten.source).replace(u"The B action."_s, u"B, shorter."_s));
        QStringList summaries;
        for (const RevisionChange &change : changesFromSnapshot(rewritten))
            summaries.append(change.heading() + u": "_s + change.summary());
        QCOMPARE(summaries, (QStringList{u"INT. PLACE B - DAY: Edited"_s, u"INT. PLACE B2 - NIGHT: Added"_s}));
    }

    // Snapshots taken before ids were recorded are paired by headings and summaries.
    void aSnapshotWithoutIDsIsPairedByHeadings()
    {
        Draft draft;
        draft.source = version(u"A B C"_s).source;
        preparePlanning(draft);
        takeSnapshot(draft);
        // Dropping the ids that takeSnapshot recorded leaves only the texts to pair by.
        draft.snapshots.first().sceneIDs.reset();
        // A and B keep their order, so C is the one that moves, and B is still recognised by its
        // heading although its action is rewritten.
        replaceScript(draft, version(u"C A B'"_s).source);
        QStringList summaries;
        for (const RevisionChange &change : changesFromSnapshot(draft))
            summaries.append(change.heading() + u": "_s + change.summary());
        QCOMPARE(summaries, (QStringList{heading(u'C') + u": Moved"_s, heading(u'B') + u": Edited"_s}));

        // Neither side trusted (the current list is off by one): still paired by heading.
        draft.planning->sceneIDs.removeLast();
        Snapshot older;
        older.source = version(u"A B"_s).source;
        QStringList viaScratch;
        for (const RevisionChange &change : revisionChanges(draft, older, std::nullopt))
            viaScratch.append(change.heading() + u": "_s + change.summary());
        QCOMPARE(viaScratch, (QStringList{heading(u'C') + u": Added"_s, heading(u'B') + u": Edited"_s}));
    }

    void impactComesFromTheCurrentPlan()
    {
        Draft draft = compared(u"A B C"_s, u"A B' D"_s);
        Planning &planning = *draft.planning;
        planning.tagCatalog = BreakdownCatalog();
        const BreakdownItem lantern{QUuid::createUuid(), u"Lantern"_s, BreakdownDepartment::props};
        planning.tagCatalog->items = {lantern};
        // One tag is filed under B and two under C, one of these without a text range. All three
        // point to the same item, so the expected counts are of tags, not of items.
        planning.tagCatalog->tags = {BreakdownTag{QUuid::createUuid(), lantern.id, idOf(u'B'), u"B"_s, TextRange{0, 1}},
                                     BreakdownTag{QUuid::createUuid(), lantern.id, idOf(u'C'), u"C"_s, std::nullopt},
                                     BreakdownTag{QUuid::createUuid(), lantern.id, idOf(u'C'), u"C"_s, TextRange{2, 1}}};
        Shot shot;
        shot.sceneID = idOf(u'B');
        // The first two shots belong to B and the third is left without its id, so B counts 2 of
        // 3. The second gets its own id, as a copy would share the first one's.
        planning.shots = {shot, shot, Shot()};
        planning.shots[1].id = QUuid::createUuid();
        ShootDay second;
        second.name = u"Day 2"_s;
        second.date = Date{2000};
        second.sceneIDs = {idOf(u'B'), idOf(u'C')};
        ShootDay first;
        first.name = u"Day 1"_s;
        first.date = Date{1000};
        // B is scheduled twice on the same day, yet Day 1 must be named once.
        first.sceneIDs = {idOf(u'B'), idOf(u'B')};
        // The later day is stored first. The expected "Day 1, Day 2" therefore shows that days are
        // listed by date and not in stored order.
        planning.shootDays = QList<ShootDay>{second, first};

        const QList<RevisionChange> changes = changesFromSnapshot(draft);
        QCOMPARE(described(changes), (QStringList{u"B:Edited"_s, u"D:Added"_s, u"C:Removed"_s}));
        const RevisionChange &edited = changes.at(0);
        QCOMPARE(edited.tagCount, 1);
        QCOMPARE(edited.shotCount, 2);
        QCOMPARE(edited.shootDays, (QStringList{u"Day 1"_s, u"Day 2"_s}));
        QCOMPARE(edited.impact(), u"1 tag  \u00B7  2 shots  \u00B7  Scheduled: Day 1, Day 2"_s);
        QCOMPARE(edited.currentScene->number, 2);
        // D is new and the plan files nothing under its id, so the impact is an empty string
        // rather than a row of zeros.
        QCOMPARE(changes.at(1).impact(), QString());
        // A removed scene still reports what the plan files under its id, tags needing review included.
        const RevisionChange &removed = changes.at(2);
        QCOMPARE(removed.impact(), u"2 tags  \u00B7  Scheduled: Day 2"_s);
        QVERIFY(!removed.currentScene);
    }

    // Production figures are filed under an id once: a repeated id does not count them twice.
    void aRepeatedIDCountsItsProductionOnce()
    {
        // Both scenes of the current script carry A's id. The first is paired with the old A and
        // gets the shot; the second is an addition with no impact, so the sum over all changes
        // stays at one shot.
        Draft draft = compared(u"A"_s, u"A' B@A"_s);
        Shot shot;
        shot.sceneID = idOf(u'A');
        draft.planning->shots = {shot};
        const QList<RevisionChange> changes = changesFromSnapshot(draft);
        QCOMPARE(described(changes), (QStringList{u"A:Edited"_s, u"A#1:Added"_s}));
        QCOMPARE(changes.at(0).impact(), u"1 shot"_s);
        QCOMPARE(changes.at(1).impact(), QString());
        // Each appearance still opens its own scene of the current script.
        QCOMPARE(changes.at(0).currentScene->number, 1);
        QCOMPARE(changes.at(1).currentScene->number, 2);
    }

    // The counts are set by hand, so only the wording is tested: parts with nothing to count are
    // left out, 1 takes the singular, and separators appear only between parts.
    void impactText_data()
    {
        QTest::addColumn<int>("tags");
        QTest::addColumn<int>("shots");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QString>("impact");
        QTest::newRow("none") << 0 << 0 << QStringList{} << QString();
        QTest::newRow("one tag") << 1 << 0 << QStringList{} << u"1 tag"_s;
        QTest::newRow("two shots") << 0 << 2 << QStringList{} << u"2 shots"_s;
        QTest::newRow("one shot, one day") << 0 << 1 << QStringList{u"Day 1"_s} << u"1 shot  \u00B7  Scheduled: Day 1"_s;
        QTest::newRow("all three") << 12 << 1 << QStringList{u"Day 1"_s, u"Day 2"_s}
                                   << u"12 tags  \u00B7  1 shot  \u00B7  Scheduled: Day 1, Day 2"_s;
    }
    void impactText()
    {
        QFETCH(int, tags);
        QFETCH(int, shots);
        QFETCH(QStringList, days);
        QFETCH(QString, impact);
        RevisionChange change;
        change.tagCount = tags;
        change.shotCount = shots;
        change.shootDays = days;
        QCOMPARE(change.impact(), impact);
    }

    void cardTexts()
    {
        const QList<RevisionChange> changes = changesFromSnapshot(compared(u"A B C D"_s, u"D A B C'"_s));
        QCOMPARE(described(changes), (QStringList{u"D:Moved"_s, u"C:Edited"_s}));
        QCOMPARE(RevisionComparison::detailLine(changes.at(0)), u"Moved"_s);
        QCOMPARE(RevisionComparison::sceneMove(changes.at(0)), u"Scene 4 \u2192 1"_s);
        // C goes from scene 3 to scene 4 because D was put in front of it. That shift alone is no
        // move, so no scene numbers are shown for it.
        QCOMPARE(RevisionComparison::sceneMove(changes.at(1)), std::nullopt);
        QCOMPARE(RevisionComparison::headingChange(changes.at(0)), std::nullopt);

        // The list is const, so the fields are changed in a copy. This change has parts on both
        // sides, which the heading comparison below needs.
        RevisionChange renamed = changes.at(1);
        renamed.shotCount = 1;
        QCOMPARE(RevisionComparison::detailLine(renamed), u"Edited  \u00B7  1 shot"_s);
        // A heading that differs only in case is not reported as changed; the next one differs in
        // its words and is.
        renamed.after->scene->title = u"int. place c - day"_s;
        QCOMPARE(RevisionComparison::headingChange(renamed), std::nullopt);
        renamed.after->scene->title = u"EXT. PLACE C - NIGHT"_s;
        QCOMPARE(RevisionComparison::headingChange(renamed), u"INT. PLACE C - DAY \u2192 EXT. PLACE C - NIGHT"_s);
    }

    void listRules()
    {
        QCOMPARE(RevisionComparison::countLabel(0), u"0 changes"_s);
        QCOMPARE(RevisionComparison::countLabel(1), u"1 change"_s);
        QCOMPARE(RevisionComparison::countLabel(2), u"2 changes"_s);
        QCOMPARE(RevisionComparison::emptyTitle(false), u"No changes between these versions"_s);
        QCOMPARE(RevisionComparison::emptyTitle(true), u"No production impact"_s);
        RevisionChange plain;
        RevisionChange touching;
        touching.shootDays = {u"Day 1"_s};
        // The flag limits the list to changes that touch production. One shoot day is enough to
        // stay in, while changes without tags, shots or days drop out.
        QCOMPARE(RevisionComparison::shown({plain, touching, plain}, false).size(), 3);
        QCOMPARE(RevisionComparison::shown({plain, touching, plain}, true), QList<RevisionChange>{touching});
    }

    void versionsChosenWhenTheSheetOpens()
    {
        Draft draft;
        QCOMPARE(RevisionComparison::initialFrom(draft, std::nullopt), std::nullopt);
        Snapshot older;
        Snapshot newer;
        draft.snapshots = {newer, older};
        // With no version asked for, the first snapshot in the list is chosen. An id that is asked
        // for wins if it exists, but an unknown one gives nothing instead of falling back to the
        // first.
        QCOMPARE(RevisionComparison::initialFrom(draft, std::nullopt), newer.id);
        QCOMPARE(RevisionComparison::initialFrom(draft, older.id), older.id);
        QCOMPARE(RevisionComparison::initialFrom(draft, QUuid::createUuid()), std::nullopt);
        QCOMPARE(RevisionComparison::version(draft, older.id)->id, older.id);
        // No id stands for the current script, which is not a snapshot, so there is none to
        // return.
        QVERIFY(!RevisionComparison::version(draft, std::nullopt));
    }

    // Before and after lines as "-a" (marked) or " a"; "|" separates lines.
    void sideBySideMarks_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("beforeRows");
        QTest::addColumn<QString>("afterRows");
        // Lines are matched in order and each one only once. The first A and the B find partners,
        // so the last A is left over and marked, even though After does contain an A.
        QTest::newRow("A B A against A B: only the third Before row") << u"A\nB\nA"_s << u"A\nB"_s << u" A| B|-A"_s
                                                                      << u" A| B"_s;
        // An empty text gives no rows at all, not one empty row. An empty line inside a scene is a
        // row of its own and is marked like the others.
        QTest::newRow("added scene: no Before rows, every After row marked") << QString() << u"X\n\nY"_s << QString()
                                                                             << u"+X|+|+Y"_s;
        QTest::newRow("removed scene") << u"X\nY"_s << QString() << u"-X|-Y"_s << QString();
        QTest::newRow("only moved: nothing marked") << u"X\nY"_s << u"X\nY"_s << u" X| Y"_s << u" X| Y"_s;
        // Unlike the heading text on the card, the line marks do count a change of case.
        QTest::newRow("heading case changed") << u"INT. HOUSE\nHi."_s << u"Int. House\nHi."_s
                                              << u"-INT. HOUSE| Hi."_s << u"+Int. House| Hi."_s;
    }
    void sideBySideMarks()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, beforeRows);
        QFETCH(QString, afterRows);
        const RevisionComparison::SideBySide columns = RevisionComparison::sideBySide(before, after);
        const auto rows = [](const QList<RevisionComparison::MarkedLine> &lines, QChar mark) {
            QStringList result;
            for (const RevisionComparison::MarkedLine &line : lines)
                result.append((line.marked ? mark : u' ') + line.text);
            return result.join(u'|');
        };
        QCOMPARE(rows(columns.before, u'-'), beforeRows);
        QCOMPARE(rows(columns.after, u'+'), afterRows);
    }

    void rowTexts()
    {
        using RevisionComparison::MarkedLine;
        QCOMPARE(RevisionComparison::rowText(MarkedLine{u"Hi."_s, false}, true), u"Hi."_s);
        QCOMPARE(RevisionComparison::rowText(MarkedLine{u"Hi."_s, true}, true), u"\u2212 Hi."_s);
        QCOMPARE(RevisionComparison::rowText(MarkedLine{u"Hi."_s, true}, false), u"+ Hi."_s);
        // An empty line is shown as a single space. When it is marked, the space follows the sign
        // and its own space, which makes "+" and two spaces.
        QCOMPARE(RevisionComparison::rowText(MarkedLine{QString(), false}, false), u" "_s);
        QCOMPARE(RevisionComparison::rowText(MarkedLine{QString(), true}, false), u"+  "_s);
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The class is declared in a
// .cpp file, so its moc output has to be included below it.
QTEST_GUILESS_MAIN(TestRevisionComparison)
#include "tst_revisioncomparison.moc"

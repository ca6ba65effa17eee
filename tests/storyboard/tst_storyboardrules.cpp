// The Storyboard workspace's rules: visible rows, counts, shot actions, drop payloads, durations.
#include "library/storyboard.h"
#include "planning/projectplanning.h"
#include "planning/shotlist.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Three scenes; the plan also holds a fourth id that no parsed scene pairs with.
struct Board {
    Draft draft;
    QList<ScriptScene> scenes;
    QUuid gone = QUuid::createUuid();  // the id of a scene that left the plan

    // The plan has to be prepared before an id can be appended to it. Preparation gives the three
    // headings their ids, and the extra one makes four ids against three parsed scenes, so the two
    // lists differ in length on purpose.
    Board()
    {
        draft.title = u"Board"_s;
        draft.source = u"INT. KITCHEN - DAY\n\nAnna cooks.\n\nEXT. YARD - NIGHT\n\nBen waits.\n\n"
                       u"INT. CAR - DAY\n\nThey drive.\n"_s;
        preparePlanning(draft);
        draft.planning->sceneIDs.append(QUuid::createUuid());
        scenes = scriptScenes(draft);
    }

    // Numbers count from one, and 4 gives the extra id. Other values are out of range; add() deals
    // with 0 and -1 before it calls this.
    QUuid scene(int number) const { return draft.planning->sceneIDs.at(number - 1); }

    // Adds a shot titled `title` to a scene by number (0: none, -1: the scene that left).
    void add(const QString &title, int scene, ShotStatus status = ShotStatus::planned)
    {
        // Shots are appended, so the order of the calls is the stored order. The id comes from the
        // title, which means that titles must be unique within a board or two shots would share an
        // id. With scene 0 the shot keeps its empty scene id.
        Shot shot;
        shot.id = idOf(title);
        shot.title = title;
        shot.status = status;
        if (scene > 0)
            shot.sceneID = this->scene(scene);
        else if (scene < 0)
            shot.sceneID = gone;
        draft.planning->shots.append(shot);
    }

    // One stable id per title, so tests can name shots.
    QUuid idOf(const QString &title)
    {
        // A title no shot carries gets an id as well. The reorder test uses this to ask for "Z9",
        // an id that is well formed but matches nothing in the plan.
        if (!ids.contains(title))
            ids.insert(title, QUuid::createUuid());
        return ids.value(title);
    }

    // The stored order of the whole plan, across scenes, as opposed to the grouped order the rows
    // are shown in.
    QString order() const
    {
        QStringList titles;
        for (const Shot &shot : draft.planning->shots)
            titles << shot.title;
        return titles.join(u' ');
    }

    // Returns a reference into the plan's list, so callers copy the shot before they change the
    // list. A missing title is a mistake in the test itself and ends the program; qFatal() does
    // not return, so no value is needed after it.
    const Shot &shot(const QString &title) const
    {
        for (const Shot &shot : draft.planning->shots) {
            if (shot.title == title)
                return shot;
        }
        qFatal("no shot %s", qPrintable(title));
    }

    QHash<QString, QUuid> ids;
};

// "01.02 A2 @1" for a row: label, title and the paired scene's number (or "-").
QString describe(const QList<StoryboardRow> &rows)
{
    // The sign "-" stands for a shot without a parsed scene, which covers three cases: no scene
    // id, the id of a scene that left, and the extra id. The label tells the last one apart, as in
    // "04.01 X1 -".
    QStringList parts;
    for (const StoryboardRow &row : rows)
        parts << u"%1 %2 %3"_s.arg(row.label, row.shot.title,
                                   row.scene ? u"@"_s + QString::number(row.scene->number) : u"-"_s);
    return parts.join(u" | "_s);
}

// The shots of the row tests: two of scene 1, one each of scenes 2 and 3, one of the fourth id,
// one without a scene and one of a scene that left.
Board storyboard()
{
    // The stored order mixes the scenes deliberately: B1 lies between A1 and A2, and X1 comes
    // before C1. Rows that come out scene by scene have therefore been grouped and not just
    // copied.
    Board board;
    board.add(u"A1"_s, 1);
    board.add(u"B1"_s, 2, ShotStatus::ready);
    board.add(u"A2"_s, 1, ShotStatus::ready);
    board.add(u"U1"_s, 0);
    board.add(u"G1"_s, -1, ShotStatus::filmed);
    board.add(u"X1"_s, 4);
    board.add(u"C1"_s, 3, ShotStatus::filmed);
    return board;
}

// A scene of the board by the row tests' number: n scene n (4 pairs with no parsed scene), -1 the
// scene that left, 0 none.
std::optional<QUuid> sceneOf(const Board &board, int scene)
{
    // The board's scene() is called for positive numbers alone. Everything except those and -1
    // gives no scene, including the -2 that some tables use for the unassigned scope.
    if (scene > 0)
        return board.scene(scene);
    if (scene == -1)
        return board.gone;
    return std::nullopt;
}

} // namespace

// Test columns pass their values through Qt's meta-type system, and this makes the optional status
// known to it. The macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<ShotStatus>)

class TestStoryboardRules : public QObject {
    Q_OBJECT

private slots:
    void visibleRows_data();
    void visibleRows();
    void withoutAPlanNothingShowsAndCountsAreZero();
    void countsCoverTheWholePlan();
    void reorder_data();
    void reorder();
    void menuMovesStayInTheGroup_data();
    void menuMovesStayInTheGroup();
    void newShotFollowsScopeAndFilter();
    void duplicateStartsAFreshTake();
    void saveReplacesInPlaceOrAppends();
    void setStatusChangesOnlyTheStatus();
    void deleteRemovesTheShot();
    void savingOrAddingWithoutAPlanPreparesOne();
    void droppedText_data();
    void droppedText();
    void duration_data();
    void duration();
    void editorSceneAndQuickAdd();
    void scopePicker_data();
    void scopePicker();
    void sheetScenePickers_data();
    void sheetScenePickers();
    void savingTheEditor_data();
    void savingTheEditor();
    void presentationIndexStaysInsideTheRows_data();
    void presentationIndexStaysInsideTheRows();
    void texts();
};

void TestStoryboardRules::visibleRows_data()
{
    QTest::addColumn<int>("scope");  // 0 all, n scene n, -1 the scene that left, -2 unassigned
    QTest::addColumn<std::optional<ShotStatus>>("status");
    QTest::addColumn<QString>("rows");
    // No status means no filter. The scope numbers are resolved in the test, because the board's
    // ids are new in every run and cannot be written into the table.
    const std::optional<ShotStatus> any;
    // A label is the scene's place in the plan and the shot's place within that scene. A2 is 01.02
    // although B1 is stored between it and A1, and U1 and G1 share the "U" group, numbered in
    // stored order.
    QTest::newRow("all scenes, scene by scene, then unassigned")
        << 0 << any << u"01.01 A1 @1 | 01.02 A2 @1 | 02.01 B1 @2 | 03.01 C1 @3 | 04.01 X1 - | U.01 U1 - | U.02 G1 -"_s;
    // Labels are given before the filter is applied: with A1 hidden, A2 stays 01.02 instead of
    // moving up to 01.01. A label seen in one view therefore names the same shot in another.
    QTest::newRow("ready keeps the labels") << 0 << std::optional(ShotStatus::ready) << u"01.02 A2 @1 | 02.01 B1 @2"_s;
    QTest::newRow("one scene") << 1 << any << u"01.01 A1 @1 | 01.02 A2 @1"_s;
    QTest::newRow("one scene, filter hides all") << 1 << std::optional(ShotStatus::filmed) << QString();
    QTest::newRow("unassigned: no scene and a scene that left") << -2 << any << u"U.01 U1 - | U.02 G1 -"_s;
    // The plan still holds the fourth id, so X1 belongs to scene 04 even without a parsed heading.
    // "Unassigned" is for shots whose id is empty or not in the plan.
    QTest::newRow("id beyond the script is not unassigned") << 4 << any << u"04.01 X1 -"_s;
    QTest::newRow("scope on a scene that left still matches its id") << -1 << any << u"U.02 G1 -"_s;
    QTest::newRow("unassigned and filmed") << -2 << std::optional(ShotStatus::filmed) << u"U.02 G1 -"_s;
}

void TestStoryboardRules::visibleRows()
{
    QFETCH(int, scope);
    QFETCH(std::optional<ShotStatus>, status);
    QFETCH(QString, rows);
    const Board board = storyboard();
    // A scope of 0 matches no branch below and leaves the default, so these cases also prove that
    // a default scope shows all scenes.
    StoryboardScope chosen;
    if (scope > 0)
        chosen = StoryboardScope::scene(board.scene(scope));
    else if (scope == -1)
        chosen = StoryboardScope::scene(board.gone);
    else if (scope == -2)
        chosen = StoryboardScope::unassigned();
    QCOMPARE(describe(Storyboard::rows(board.draft, board.scenes, chosen, status)), rows);
}

void TestStoryboardRules::withoutAPlanNothingShowsAndCountsAreZero()
{
    // The draft has a scene but no plan. The functions that read or reorder must cope with the
    // missing plan, each giving its empty result, rather than dereference it.
    Draft draft;
    draft.source = u"INT. ROOM - DAY\n"_s;
    QVERIFY(Storyboard::rows(draft, scriptScenes(draft), StoryboardScope::all(), std::nullopt).isEmpty());
    QCOMPARE(Storyboard::countsLine(draft), u"0 shots  \u00B7  0 ready  \u00B7  0 filmed"_s);
    QCOMPARE(Storyboard::emptyTitle(draft), u"Plan your first shot"_s);
    QVERIFY(!Storyboard::reorder(draft, QUuid::createUuid(), QUuid::createUuid()));
    QVERIFY(Storyboard::pairedScenes(scriptScenes(draft), {}).isEmpty());
}

void TestStoryboardRules::countsCoverTheWholePlan()
{
    const Board board = storyboard();
    // Of the seven shots, B1 and A2 are ready, and G1 and C1 are filmed. G1 counts although its
    // scene has left the plan, since the line counts stored shots and takes no scope or filter.
    QCOMPARE(Storyboard::countsLine(board.draft), u"7 shots  \u00B7  2 ready  \u00B7  2 filmed"_s);
    QCOMPARE(Storyboard::emptyTitle(board.draft), u"No shots match this view"_s);
    // Only complete pairs of parsed scenes and ids.
    QCOMPARE(Storyboard::pairedScenes(board.scenes, board.draft.planning->sceneIDs).size(), 3);
}

void TestStoryboardRules::reorder_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QString>("order");
    // A = scene 1, B = scene 2, U without a scene, G of a scene that left.
    QTest::newRow("onto a later shot: after it") << u"A1"_s << u"A2"_s << true << u"B1 A2 A1 A3 U1 G1"_s;
    QTest::newRow("onto an earlier shot: before it") << u"A3"_s << u"A2"_s << true << u"A1 B1 A3 A2 U1 G1"_s;
    QTest::newRow("adjacent shots swap") << u"A2"_s << u"A3"_s << true << u"A1 B1 A3 A2 U1 G1"_s;
    QTest::newRow("no scene and a scene that left share a group") << u"G1"_s << u"U1"_s << true
                                                                   << u"A1 B1 A2 A3 G1 U1"_s;
    QTest::newRow("onto itself") << u"A1"_s << u"A1"_s << false << u"A1 B1 A2 A3 U1 G1"_s;
    // A drop cannot carry a shot into another scene. Such a pair is refused and the order stays as
    // it was, just as for an unknown id or a shot dropped on itself.
    QTest::newRow("onto another scene") << u"A1"_s << u"B1"_s << false << u"A1 B1 A2 A3 U1 G1"_s;
    QTest::newRow("scene onto unassigned") << u"A1"_s << u"U1"_s << false << u"A1 B1 A2 A3 U1 G1"_s;
    QTest::newRow("unknown source") << u"Z9"_s << u"A1"_s << false << u"A1 B1 A2 A3 U1 G1"_s;
    QTest::newRow("unknown target") << u"A1"_s << u"Z9"_s << false << u"A1 B1 A2 A3 U1 G1"_s;
}

void TestStoryboardRules::reorder()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(bool, moved);
    QFETCH(QString, order);
    Board board;
    board.add(u"A1"_s, 1);
    board.add(u"B1"_s, 2);
    board.add(u"A2"_s, 1);
    board.add(u"A3"_s, 1);
    board.add(u"U1"_s, 0);
    board.add(u"G1"_s, -1);
    const QUuid from = board.idOf(source);
    const QUuid to = board.idOf(target);
    // canReorder() is asked before reorder() changes the draft, so both judge the same order. They
    // must agree, or a drop could be offered and then do nothing.
    QCOMPARE(Storyboard::canReorder(board.draft, from, to), moved);
    QCOMPARE(Storyboard::reorder(board.draft, from, to), moved);
    QCOMPARE(board.order(), order);
}

void TestStoryboardRules::menuMovesStayInTheGroup_data()
{
    QTest::addColumn<QString>("shot");
    QTest::addColumn<QString>("step");  // "earlier" or "later"
    QTest::addColumn<QString>("order"); // after the move, or "disabled"
    // Stored order: U1 A1 B1 A2 (an unassigned shot comes first).
    QTest::newRow("later on A1 passes B1") << u"A1"_s << u"later"_s << u"U1 B1 A2 A1"_s;
    QTest::newRow("earlier on A2") << u"A2"_s << u"earlier"_s << u"U1 A2 A1 B1"_s;
    QTest::newRow("first of a scene cannot go earlier") << u"A1"_s << u"earlier"_s << u"disabled"_s;
    QTest::newRow("last of a scene cannot go later") << u"A2"_s << u"later"_s << u"disabled"_s;
    QTest::newRow("only shot of its scene") << u"B1"_s << u"later"_s << u"disabled"_s;
}

void TestStoryboardRules::menuMovesStayInTheGroup()
{
    QFETCH(QString, shot);
    QFETCH(QString, step);
    QFETCH(QString, order);
    Board board;
    board.add(u"U1"_s, 0);
    board.add(u"A1"_s, 1);
    board.add(u"B1"_s, 2);
    board.add(u"A2"_s, 1);
    // A menu move is a reorder onto the neighbour's id, so it follows the same rule as a drop. A
    // missing neighbour is what makes the menu entry unavailable.
    const Storyboard::Neighbours next = Storyboard::neighbours(board.draft, board.shot(shot));
    const std::optional<QUuid> target = step == u"earlier"_s ? next.earlier : next.later;
    if (order == u"disabled"_s) {
        QVERIFY(!target);
        return;
    }
    QVERIFY(target);
    QVERIFY(Storyboard::reorder(board.draft, board.idOf(shot), *target));
    QCOMPARE(board.order(), order);
}

void TestStoryboardRules::newShotFollowsScopeAndFilter()
{
    // newShot() is not given a draft, so any id serves: it copies the scope's scene and the
    // filter's status. A shot made this way fits the view it was made from.
    const QUuid scene = QUuid::createUuid();
    const Shot scoped = Storyboard::newShot(StoryboardScope::scene(scene), ShotStatus::ready);
    QCOMPARE(scoped.sceneID, scene);
    QCOMPARE(scoped.status, ShotStatus::ready);
    // "All" and "Unassigned" both name no single scene, so a new shot gets none. Without a filter
    // it starts as planned, with a wide framing.
    for (const StoryboardScope &scope : {StoryboardScope::all(), StoryboardScope::unassigned()}) {
        const Shot plain = Storyboard::newShot(scope, std::nullopt);
        QCOMPARE(plain.sceneID, std::nullopt);
        QCOMPARE(plain.status, ShotStatus::planned);
        QCOMPARE(plain.framing, Framing::wide);
    }
    QVERIFY(Storyboard::newShot({}, {}).id != Storyboard::newShot({}, {}).id);
}

void TestStoryboardRules::duplicateStartsAFreshTake()
{
    // The fields filled in here fall into two groups: what describes the shot (scene, image, lens,
    // length) is copied, and what records its filming (status, preferred take, coverage notes)
    // starts over.
    Shot filmed;
    filmed.title = u"Wide master"_s;
    filmed.sceneID = QUuid::createUuid();
    filmed.status = ShotStatus::filmed;
    filmed.image = QByteArray("jpeg");
    filmed.lens = u"35 mm"_s;
    filmed.seconds = 12;
    filmed.preferredTake = u"3"_s;
    filmed.coverageNotes = u"soft focus"_s;
    const Shot copy = Storyboard::duplicate(filmed);
    QVERIFY(copy.id != filmed.id);
    QCOMPARE(copy.title, u"Wide master Copy"_s);
    QCOMPARE(copy.status, ShotStatus::planned);
    QCOMPARE(copy.sceneID, filmed.sceneID);
    QCOMPARE(copy.image, filmed.image);
    QCOMPARE(copy.lens, filmed.lens);
    QCOMPARE(copy.seconds, 12);
    QCOMPARE(copy.preferredTake, std::nullopt);
    QCOMPARE(copy.coverageNotes, std::nullopt);

    // Ready survives duplication, because it describes preparation that holds for the copy as
    // well. The states that follow from filming go back to planned. The shots in this loop have no
    // title, and their copies are named after "Untitled Shot".
    const QList<std::pair<ShotStatus, ShotStatus>> statuses{{ShotStatus::planned, ShotStatus::planned},
                                                            {ShotStatus::ready, ShotStatus::ready},
                                                            {ShotStatus::anotherTake, ShotStatus::planned},
                                                            {ShotStatus::pickup, ShotStatus::planned}};
    for (const auto &[before, after] : statuses) {
        Shot shot;
        shot.status = before;
        QCOMPARE(Storyboard::duplicate(shot).status, after);
        QCOMPARE(Storyboard::duplicate(shot).title, u"Untitled Shot Copy"_s);
    }
}

void TestStoryboardRules::saveReplacesInPlaceOrAppends()
{
    Board board;
    board.add(u"A1"_s, 1);
    board.add(u"A2"_s, 1);
    // A copy, not a reference: the edit must reach the plan through save() and in no other way.
    Shot edited = board.shot(u"A1"_s);
    edited.title = u"A1 edited"_s;
    edited.sceneID = board.scene(2);
    // save() finds the shot by its id. The edited shot keeps its place in the list even though its
    // title and scene have changed.
    Storyboard::save(board.draft, edited);
    QCOMPARE(board.order(), u"A1 edited A2"_s);
    QCOMPARE(board.draft.planning->shots.first().sceneID, board.scene(2));

    // A duplicate has a new id, which the plan does not hold, so save() appends it at the end.
    const Shot copy = Storyboard::duplicate(board.shot(u"A2"_s));
    Storyboard::save(board.draft, copy);
    QCOMPARE(board.order(), u"A1 edited A2 A2 Copy"_s);
}

void TestStoryboardRules::setStatusChangesOnlyTheStatus()
{
    Board board;
    board.add(u"A1"_s, 1);
    board.add(u"A2"_s, 1);
    // The copy equals the stored shot before the call. With the new status written into it as
    // well, comparing whole shots proves that no other field was touched.
    Shot stale = board.shot(u"A1"_s);
    Storyboard::setStatus(board.draft, stale, ShotStatus::filmed);
    stale.status = ShotStatus::filmed;
    QCOMPARE(board.draft.planning->shots.first(), stale);
    QCOMPARE(board.order(), u"A1 A2"_s);
}

void TestStoryboardRules::deleteRemovesTheShot()
{
    Board board;
    board.add(u"A1"_s, 1);
    board.add(u"A2"_s, 1);
    board.add(u"A3"_s, 1);
    Storyboard::remove(board.draft, board.idOf(u"A2"_s));
    QCOMPARE(board.order(), u"A1 A3"_s);
    // An unknown id changes nothing. On a draft without a plan, removing must not create one, in
    // contrast to saving, which does.
    Storyboard::remove(board.draft, QUuid::createUuid());
    QCOMPARE(board.order(), u"A1 A3"_s);
    Draft bare;
    Storyboard::remove(bare, QUuid::createUuid());
    QVERIFY(!bare.planning);
}

void TestStoryboardRules::savingOrAddingWithoutAPlanPreparesOne()
{
    // A project read before plans existed has none; a shot saved or added there used to vanish.
    Draft draft;
    draft.title = u"Old"_s;
    draft.source = u"INT. ROOM - DAY\n\nA.\n\nEXT. ROAD - DAY\n\nB.\n"_s;
    Shot shot;
    shot.title = u"Saved"_s;
    // Saving first prepares the plan, with one scene id for each of the two headings, and then
    // stores the shot in it.
    Storyboard::save(draft, shot);
    QVERIFY(draft.planning);
    QCOMPARE(draft.planning->sceneIDs.size(), 2);
    QCOMPARE(draft.planning->shots.size(), 1);

    Draft other = draft;
    other.planning.reset();
    const QList<Shot> added{ShotListEntry(u"One"_s, Framing::wide).shot(std::nullopt),
                            ShotListEntry(u"Two"_s, Framing::close).shot(std::nullopt)};
    Storyboard::addShots(other, added);
    QVERIFY(other.planning);
    // Whole shots are compared, so they are stored in the given order with the ids they came with.
    QCOMPARE(other.planning->shots, added);
    // The first shot is added a second time, with its id unchanged, and the count still rises to
    // three: addShots() appends and does not look for an existing shot as save() does. The scene
    // ids stay at two, so the plan is not prepared over again.
    Storyboard::addShots(other, added.mid(0, 1));
    QCOMPARE(other.planning->shots.size(), 3);
    QCOMPARE(other.planning->sceneIDs.size(), 2);
}

void TestStoryboardRules::droppedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // One id serves all the cases, so they differ in form alone. The accepted form is the bare id
    // in either case; QUuid::toString() adds braces by default, and that form is refused.
    const QUuid id = QUuid::createUuid();
    QTest::newRow("upper-case id") << id.toString(QUuid::WithoutBraces).toUpper() << true;
    QTest::newRow("lower-case id") << id.toString(QUuid::WithoutBraces) << true;
    QTest::newRow("braces") << id.toString() << false;
    QTest::newRow("two ids") << id.toString(QUuid::WithoutBraces) + u"\n"_s + id.toString(QUuid::WithoutBraces)
                             << false;
    QTest::newRow("trailing space") << id.toString(QUuid::WithoutBraces) + u" "_s << false;
    QTest::newRow("words") << u"Wide master"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void TestStoryboardRules::droppedText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    // Checks whether the text is taken for a shot id at all. Whether a shot with that id exists is
    // a separate question, which the plan would have to answer.
    QCOMPARE(Storyboard::droppedShot(text).has_value(), valid);
}

void TestStoryboardRules::duration_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("seconds");  // -1: refused
    QTest::newRow("plain") << u"90"_s << 90;
    QTest::newRow("spaces around") << u"  42 "_s << 42;
    // Trimming covers no-break spaces and line ends, as pasted text may bring them.
    QTest::newRow("no-break spaces and a line end") << u"\u00A042\n"_s << 42;
    // An empty field means 0 seconds and is no error. durationText() does the reverse and shows 0
    // as an empty field, so a shot without a length passes through the editor unchanged.
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("only spaces") << u"   "_s << 0;
    QTest::newRow("plus sign") << u"+7"_s << 7;
    QTest::newRow("minus zero") << u"-0"_s << 0;
    QTest::newRow("leading zeros") << u"007"_s << 7;
    // The limit is one day, 24 * 60 * 60 = 86400 seconds, and it is included.
    QTest::newRow("upper bound") << u"86400"_s << 86400;
    QTest::newRow("above the bound") << u"86401"_s << -1;
    QTest::newRow("negative") << u"-1"_s << -1;
    QTest::newRow("fraction") << u"1.5"_s << -1;
    QTest::newRow("thousands separator") << u"1,000"_s << -1;
    QTest::newRow("word") << u"ten"_s << -1;
    // A number too large for the integer type is refused like any other value out of range; it
    // must not wrap around or be cut down to the limit.
    QTest::newRow("beyond 64 bits") << u"99999999999999999999999"_s << -1;
    QTest::newRow("beyond 64 bits, negative") << u"-99999999999999999999999"_s << -1;
    // Digits of other scripts are refused, although Unicode counts them as digits.
    QTest::newRow("Arabic-Indic digits") << u"\u0664\u0662"_s << -1;
    QTest::newRow("full-width digits") << u"\uFF14\uFF12"_s << -1;
    QTest::newRow("sign alone") << u"+"_s << -1;
    QTest::newRow("two signs") << u"+-1"_s << -1;
    QTest::newRow("space inside") << u"4 2"_s << -1;
}

void TestStoryboardRules::duration()
{
    QFETCH(QString, text);
    QFETCH(int, seconds);
    const std::optional<int> parsed = Storyboard::parseDuration(text);
    // -1 can stand for "refused" because no accepted duration is negative.
    QCOMPARE(parsed.value_or(-1), seconds);
}

void TestStoryboardRules::editorSceneAndQuickAdd()
{
    const QList<QUuid> ids{QUuid::createUuid(), QUuid::createUuid()};
    Shot shot;
    // A shot without a scene and a shot whose scene is not in the list both give no scene, so the
    // editor can treat them alike.
    QCOMPARE(Storyboard::pickedScene(shot, ids), std::nullopt);
    shot.sceneID = ids.at(1);
    QCOMPARE(Storyboard::pickedScene(shot, ids), ids.at(1));
    shot.sceneID = QUuid::createUuid();
    QCOMPARE(Storyboard::pickedScene(shot, ids), std::nullopt);

    QCOMPARE(Storyboard::durationText(0), QString());
    QCOMPARE(Storyboard::durationText(90), u"90"_s);

    QCOMPARE(Storyboard::addTitle(0), u"Add 0 Shots"_s);
    QCOMPARE(Storyboard::addTitle(1), u"Add Shot"_s);
    QCOMPARE(Storyboard::addTitle(5), u"Add 5 Shots"_s);
    // Adding needs at least one shot and, if a scene is chosen, one that is in the list. No scene
    // is a valid choice; an unknown id is not, even with four shots to add.
    QVERIFY(!Storyboard::canAdd(std::nullopt, ids, 0));
    QVERIFY(Storyboard::canAdd(std::nullopt, ids, 1));
    QVERIFY(Storyboard::canAdd(ids.at(0), ids, 4));
    QVERIFY(!Storyboard::canAdd(QUuid::createUuid(), ids, 4));
}

void TestStoryboardRules::scopePicker_data()
{
    QTest::addColumn<int>("scope");  // 0 all, n scene n, -1 the scene that left, -2 unassigned
    QTest::addColumn<int>("index");
    QTest::newRow("all scenes first") << 0 << 0;
    QTest::newRow("a scene at its place") << 2 << 2;
    // The list is "All Scenes", the three paired scenes and "Unassigned", so a scene's index
    // equals its number and the last index is 4.
    QTest::newRow("unassigned last") << -2 << 4;
    // The plan's fourth id has no heading to show as a title, so it gets no entry, and the lookup
    // answers -1 instead of picking a neighbour.
    QTest::newRow("an id no parsed scene pairs with is not listed") << 4 << -1;
    QTest::newRow("a scene that left the plan is not listed") << -1 << -1;
}

void TestStoryboardRules::scopePicker()
{
    QFETCH(int, scope);
    QFETCH(int, index);
    const Board board = storyboard();
    const QList<Storyboard::ScopeChoice> choices
        = Storyboard::scopeChoices(board.scenes, board.draft.planning->sceneIDs);
    QStringList titles;
    for (const Storyboard::ScopeChoice &choice : choices)
        titles << choice.title;
    QCOMPARE(titles.join(u" | "_s), u"All Scenes | 1. Kitchen | 2. Yard | 3. Car | Unassigned"_s);
    // sceneOf() has no value for 0 and -2. Both are dealt with first, so the dereference is
    // reached with a scene alone.
    const StoryboardScope chosen = scope == -2 ? StoryboardScope::unassigned()
                                 : scope == 0  ? StoryboardScope::all()
                                               : StoryboardScope::scene(*sceneOf(board, scope));
    QCOMPARE(Storyboard::scopeIndex(choices, chosen), index);
    if (index >= 0)
        QCOMPARE(choices.at(index).scope, chosen);
}

void TestStoryboardRules::sheetScenePickers_data()
{
    QTest::addColumn<bool>("quickAdd");
    QTest::addColumn<int>("scene");  // the shot's or the preselected scene, as in sceneOf
    QTest::addColumn<QString>("titles");
    QTest::addColumn<int>("index");
    // The two sheets list the same scenes in the same order but name them differently: the editor
    // by location, quick add by the full heading.
    const QString locations = u"Unassigned | 1. Kitchen | 2. Yard | 3. Car"_s;
    const QString headings = u"Unassigned | 1. INT. KITCHEN - DAY | 2. EXT. YARD - NIGHT | 3. INT. CAR - DAY"_s;
    QTest::newRow("editor, no scene") << false << 0 << locations << 0;
    QTest::newRow("editor, a scene") << false << 3 << locations << 3;
    // The same lost scene gives 0 here and -1 in quick add. The editor passes the id through
    // pickedScene(), which turns it into no scene and so into "Unassigned"; quick add looks up its
    // preselection as it is and finds nothing.
    QTest::newRow("editor, a scene that left shows Unassigned") << false << -1 << locations << 0;
    // pickedScene() keeps this id because the plan still holds it, but no entry in the list
    // carries it, so nothing is selected.
    QTest::newRow("editor, an id without a parsed scene shows none") << false << 4 << locations << -1;
    QTest::newRow("quick add, no scene") << true << 0 << headings << 0;
    QTest::newRow("quick add, a scene") << true << 1 << headings << 1;
    QTest::newRow("quick add, a scene that left shows none") << true << -1 << headings << -1;
}

void TestStoryboardRules::sheetScenePickers()
{
    QFETCH(bool, quickAdd);
    QFETCH(int, scene);
    QFETCH(QString, titles);
    QFETCH(int, index);
    const Board board = storyboard();
    const QList<QUuid> &ids = board.draft.planning->sceneIDs;
    const QList<Storyboard::SceneChoice> choices
        = quickAdd ? Storyboard::quickAddSceneChoices(board.scenes, ids) : Storyboard::shotSceneChoices(board.scenes, ids);
    QStringList shown;
    for (const Storyboard::SceneChoice &choice : choices)
        shown << choice.title;
    QCOMPARE(shown.join(u" | "_s), titles);
    // The editor shows the shot's scene while the plan has it; the quick-add sheet its preselection.
    Shot shot;
    shot.sceneID = sceneOf(board, scene);
    // This is the one difference between the sheets' lookups; sceneChoiceIndex() then treats both
    // the same way.
    const std::optional<QUuid> selected = quickAdd ? shot.sceneID : Storyboard::pickedScene(shot, ids);
    QCOMPARE(Storyboard::sceneChoiceIndex(choices, selected), index);
    if (index >= 0)
        QCOMPARE(choices.at(index).sceneID, selected);
}

void TestStoryboardRules::savingTheEditor_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("stored");  // "title @ seconds", or the message when nothing is stored
    // The heading shows the title as typed, spaces included, while the stored title is trimmed. An
    // empty title gives "Shot Details" as the heading, and the title itself is stored empty.
    QTest::newRow("title trimmed, seconds read") << u"  Wide on Anna \n"_s << u" 90 "_s << u"  Wide on Anna \n"_s
                                                 << u"Wide on Anna @ 90"_s;
    QTest::newRow("blank title and duration") << QString() << QString() << u"Shot Details"_s << u" @ 0"_s;
    QTest::newRow("upper bound") << u"Long"_s << u"86400"_s << u"Long"_s << u"Long @ 86400"_s;
    const QString message = u"Enter a duration from 0 to 86,400 seconds."_s;
    QTest::newRow("above a day") << u"Long"_s << u"86401"_s << u"Long"_s << message;
    QTest::newRow("a fraction") << u"A"_s << u"1.5"_s << u"A"_s << message;
    QTest::newRow("negative") << u"A"_s << u"-3"_s << u"A"_s << message;
}

void TestStoryboardRules::savingTheEditor()
{
    QFETCH(QString, title);
    QFETCH(QString, duration);
    QFETCH(QString, heading);
    QFETCH(QString, stored);
    Shot edited;
    edited.title = title;
    // The stored length of 12 differs from every result in the table, so a duration that was not
    // read from the text would be noticed. The action has spaces around it to show that it is not
    // trimmed like the title.
    edited.seconds = 12;
    edited.action = u"  Pan left \n"_s;
    edited.framing = Framing::close;
    QCOMPARE(Storyboard::editorHeading(edited), heading);
    QCOMPARE(Storyboard::imageButtonTitle(edited), u"Import Image"_s);
    edited.image = QByteArray("jpeg");
    QCOMPARE(Storyboard::imageButtonTitle(edited), u"Replace Image"_s);
    const Storyboard::FinishedShot finished = Storyboard::finishShot(edited, duration);
    // Either a shot or a message comes back. If a case that should succeed lands here, its message
    // will not match the expected "title @ seconds" text, and the comparison fails.
    if (!finished.shot) {
        QCOMPARE(finished.error, stored);
        return;
    }
    QCOMPARE(u"%1 @ %2"_s.arg(finished.shot->title).arg(finished.shot->seconds), stored);
    QVERIFY(finished.error.isEmpty());
    // Everything else is stored as edited.
    Shot expected = edited;
    // Title and seconds were checked above, so they are copied over. What the comparison then
    // covers is everything else, including the untrimmed action and the image.
    expected.title = finished.shot->title;
    expected.seconds = finished.shot->seconds;
    QCOMPARE(*finished.shot, expected);
}

void TestStoryboardRules::presentationIndexStaysInsideTheRows_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("shown");  // -1: closes
    QTest::newRow("inside") << 2 << 5 << 2;
    // With three rows left, the last index is 2, so an index of 4 moves back to it. This happens
    // when the rows change while the presentation is open, for example when a shot drops out of
    // the filter.
    QTest::newRow("rows shrank below the index") << 4 << 3 << 2;
    QTest::newRow("last row") << 2 << 3 << 2;
    // Without rows there is no index to move back to, and the missing value is the sign to close.
    QTest::newRow("no row left") << 0 << 0 << -1;
}

void TestStoryboardRules::presentationIndexStaysInsideTheRows()
{
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(int, shown);
    // -1 is free to stand for the missing value, since a row index is never negative.
    QCOMPARE(Storyboard::presentedIndex(index, count).value_or(-1), shown);
}

void TestStoryboardRules::texts()
{
    Board board = storyboard();
    const QList<StoryboardRow> rows = Storyboard::rows(board.draft, board.scenes, StoryboardScope::all(), {});
    QCOMPARE(Storyboard::location(rows.at(0)), u"KITCHEN"_s);
    // The last row is G1. It has a scene id, but the scene has left the plan, so it reads
    // "Unassigned" just like a shot that never had one.
    QCOMPARE(Storyboard::location(rows.last()), u"Unassigned"_s);
    QCOMPARE(Storyboard::presentationHeading(rows.at(0)), u"01.01  \u00B7  INT. KITCHEN - DAY"_s);
    QCOMPARE(Storyboard::presentationHeading(rows.last()), u"U.02  \u00B7  Unassigned"_s);
    // The index counts from zero and the text from one, so index 2 of 8 rows is "3 of 8".
    QCOMPARE(Storyboard::position(2, 8), u"3 of 8"_s);
    // These values are the names the enums are written with, so a changed wording here changes
    // what rawValue() returns and not merely a label.
    QCOMPARE(rawValue(StoryboardDisplay::list), u"Shot List"_s);
    QCOMPARE(rawValue(QuickAddMode::coverageTemplate), u"Coverage Template"_s);
}

// The rules work on drafts and values without any widget, so a core application is enough.
QTEST_GUILESS_MAIN(TestStoryboardRules)
#include "tst_storyboardrules.moc"

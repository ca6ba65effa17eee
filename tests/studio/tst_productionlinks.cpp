// Production links (scene ids, tags, shots, days, bookmarks, memos) through ordinary typing in the editor.
#include "helpers_studio.h"

#include "library/action.h"
#include "library/inspectorfigures.h"
#include "library/studiostate.h"
#include "planning/projectplanning.h"
#include "studio/editor/scripteditor.h"
#include "studio/rewriteview.h"
#include "studio/studio.h"
#include "studio/studiocommands.h"

#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <numeric>

using namespace Qt::StringLiterals;

namespace {

const QString script = u"INT. KITCHEN - DAY\n\nMarlow sets down the brass key.\n\n"
                       "EXT. DESERT - NOON\n\nMARLOW\nWater. Now.\n\n"
                       "INT. HALL - DAY\n\nThe clock ticks.\n\n"
                       "EXT. ROAD - NIGHT\n\nHeadlights sweep the lantern.\n\n"
                       "INT. HALL - DAY\n\nThe clock ticks.\n\n"
                       "INT. OFFICE - DAY\n\nA ledger lies open."_s;

// What the user does to one scene, then undoes or finishes.
enum class Steps {
    typeThrough,        // double-click the heading's first word, type another
    typeThroughUndone,  // the same, then Undo
    retype,             // triple-click the heading, type it again
    tabUndone,          // Tab on the heading (it becomes a cue), then Undo
    cutPasteUndoRedo,   // cut the scene, paste it before the last scene, Undo and Redo twice
    cutRestore,         // snapshot, cut the scene, restore the snapshot
    restartHalfTyped,   // type over the heading's first word, quit, restart, finish it
    deleteAllUndone,    // Select All, Delete, two letters, Undo until the text is back
    tagTypedOverUndone, // double-click a tagged word in the scene, type another, then Undo
};

// The fields of two plans that differ, named, with the scene ids and tags spelled out.
QStringList differences(const Planning &a, const Planning &b)
{
    QStringList found;
    if (a.sceneIDs != b.sceneIDs)
        found << u"sceneIDs"_s;
    if (a.anchors != b.anchors)
        found << u"anchors"_s;
    if (a.shots != b.shots)
        found << u"shots"_s;
    if (a.breakdowns != b.breakdowns)
        found << u"breakdowns"_s;
    if (a.tagCatalog != b.tagCatalog) {
        const QList<BreakdownTag> &x = a.tagCatalog->tags;
        const QList<BreakdownTag> &y = b.tagCatalog->tags;
        for (qsizetype i = 0; i < std::min(x.size(), y.size()); ++i) {
            if (!(x.at(i) == y.at(i)))
                found << u"tag %1 (%2): %3 / %4"_s.arg(i).arg(x.at(i).excerpt)
                             .arg(x.at(i).range ? x.at(i).range->location : -1)
                             .arg(y.at(i).range ? y.at(i).range->location : -1);
        }
        found << u"tagCatalog"_s;
    }
    if (a.shootDays != b.shootDays)
        found << u"shootDays"_s;
    if (a.rewriteStatuses != b.rewriteStatuses)
        found << u"rewriteStatuses"_s;
    if (a.bookmarkedSceneIDs != b.bookmarkedSceneIDs)
        found << u"bookmarkedSceneIDs"_s;
    if (a.sceneMarks != b.sceneMarks)
        found << u"sceneMarks"_s;
    if (a.tagMarks != b.tagMarks)
        found << u"tagMarks"_s;
    return found;
}

// A tag on the first occurrence of the excerpt at or after `from`, in the scene holding it.
BreakdownTag tagAt(const Draft &draft, const QList<ScriptScene> &scenes, const QUuid &item, const QString &excerpt,
                   qsizetype from)
{
    const qsizetype at = draft.source.indexOf(excerpt, from);
    for (qsizetype k = 0; k < scenes.size(); ++k) {
        if (scenes.at(k).range.contains(at)) {
            BreakdownTag tag;
            tag.itemID = item;
            tag.sceneID = draft.planning->sceneIDs.at(k);
            tag.excerpt = excerpt;
            tag.range = TextRange{at - scenes.at(k).range.location, excerpt.size()};
            return tag;
        }
    }
    return {};
}

// Every kind of production work hung on the scenes: two shots each, two days holding every scene,
// tags in headings and action, a bookmark, breakdowns, a memo and a rewrite status.
void plan(Draft &draft)
{
    const QList<ScriptScene> scenes = scriptScenes(draft);
    Planning &planning = *draft.planning;
    const QList<QUuid> ids = planning.sceneIDs;
    for (const QUuid &id : ids) {
        for (int n = 1; n <= 2; ++n) {
            Shot shot;
            shot.sceneID = id;
            shot.title = u"Shot %1"_s.arg(n);
            shot.status = n == 1 ? ShotStatus::filmed : ShotStatus::ready;
            shot.preferredTake = u"3"_s;
            planning.shots.append(shot);
        }
    }
    ShootDay one;
    one.name = u"Day One"_s;
    one.sceneIDs = ids.mid(0, 3);
    ShootDay two;
    two.name = u"Day Two"_s;
    two.sceneIDs = ids.mid(3);
    planning.shootDays = QList<ShootDay>{one, two};
    BreakdownCatalog catalog;
    BreakdownItem key{QUuid::createUuid(), u"Brass key"_s, BreakdownDepartment::props};
    catalog.items = {key};
    const qsizetype secondHall = draft.source.lastIndexOf(u"INT. HALL"_s);
    for (const auto &[excerpt, from] : QList<std::pair<QString, qsizetype>>{
             {u"KITCHEN"_s, 0}, {u"brass key"_s, 0}, {u"DESERT"_s, 0}, {u"Water"_s, 0}, {u"clock"_s, 0},
             {u"lantern"_s, 0}, {u"HALL"_s, secondHall}, {u"clock"_s, secondHall}, {u"ledger"_s, 0}})
        catalog.tags.append(tagAt(draft, scenes, key.id, excerpt, from));
    planning.tagCatalog = catalog;
    planning.bookmarkedSceneIDs = QSet<QUuid>{ids.at(1), ids.at(4)};
    planning.breakdowns.insert(ids.at(1), Breakdown{u"Thirst"_s, u"MARLOW"_s, u"Canteen"_s, {}, {}, {}});
    planning.breakdowns.insert(ids.at(4), Breakdown{u"Again"_s, {}, u"Clock"_s, {}, {}, {}});
    planning.rewriteStatuses = QMap<QUuid, RewriteStatus>{{ids.at(4), RewriteStatus::inProgress}};
    VoiceMemo memo;
    memo.title = u"Desert sound"_s;
    memo.sceneID = ids.at(1);
    draft.voiceMemos = QList<VoiceMemo>{memo};
}

// Twelve scenes: one opens on dialogue, one stands word for word twice, one is split in two by the
// writer; the kitchen runs on to a second paragraph.
const QString everyday = u"INT. KITCHEN - DAY\n\nMarlow sets down the brass key.\n\nThe kettle sings.\n\n"
                         "EXT. DESERT - NOON\n\nMARLOW\nWater. Now.\n\n"
                         "INT. HALL - DAY\n\nThe clock ticks by the lantern.\n\n"
                         "EXT. ROAD - DAWN\n\nHeadlights sweep the fog.\n\n"
                         "INT. HALL - DAY\n\nThe clock ticks by the lantern.\n\n"
                         "INT. OFFICE - DAY\n\nA ledger lies open.\n\n"
                         "EXT. PIER - DUSK\n\nGulls wheel over the nets.\n\n"
                         "INT. CELLAR - NIGHT\n\nWine racks in the dark.\n\n"
                         "EXT. FIELD - DAY\n\nWheat bends in the wind.\n\n"
                         "INT. ATTIC - NIGHT\n\nDust on a trunk.\n\n"
                         "EXT. STATION - DAY\n\nA train hisses in.\n\n"
                         "INT. MOTEL - NIGHT\n\nKeys swing on a hook."_s;

// The production work of `plan`, with tags on these words of the everyday script (each the first
// occurrence at or after the text given with it).
void planEveryday(Draft &draft)
{
    plan(draft);
    const QList<ScriptScene> scenes = scriptScenes(draft);
    BreakdownCatalog &catalog = *draft.planning->tagCatalog;
    const QUuid item = catalog.items.first().id;
    catalog.tags.clear();
    const qsizetype secondHall = draft.source.lastIndexOf(u"INT. HALL"_s);
    for (const auto &[excerpt, from] : QList<std::pair<QString, qsizetype>>{
             {u"KITCHEN"_s, 0}, {u"brass key"_s, 0}, {u"kettle"_s, 0}, {u"Water"_s, 0}, {u"clock"_s, 0},
             {u"lantern"_s, 0}, {u"ROAD"_s, 0}, {u"fog"_s, 0}, {u"HALL"_s, secondHall}, {u"clock"_s, secondHall},
             {u"ledger"_s, 0}})
        catalog.tags.append(tagAt(draft, scenes, item, excerpt, from));
}

// What the writer does, in the everyday script.
enum class Everyday {
    sceneTyped,            // a new scene typed at the start of a heading: heading, Return, Return, action, Return, Return
    scenePasted,           // a scene without its last line end pasted at the start of a heading, then Return, Return
    neighbourPasted,       // the same with a copy of the scene just before that heading
    ownHeadingUndone,      // the scene's heading typed on the blank line under it, then Undo
    ownHeadingDeleted,     // the same, then the typed line deleted
    dragged,               // the scene dragged to the start of the heading given in `to`
    draggedUndone,         // the same, then Undo
    replacedAndBack,       // Find & Replace makes the heading an action line, then a heading again
    merged,                // the heading line deleted, the scene joining the one before, then Undo
    split,                 // a heading typed at the start of the kitchen's second paragraph
};

// Where the writer stops for a moment in the middle of the steps.
enum class Pause { none, workspace, restart };

} // namespace

class TestProductionLinks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void editsKeepEveryLink_data();
    void editsKeepEveryLink();
    void everydayEditsKeepEveryLink_data();
    void everydayEditsKeepEveryLink();
    void outsideChangesKeepTheWritersPlace_data();
    void outsideChangesKeepTheWritersPlace();
    void tripleClickSelectsTheLineWithoutItsEnd();

private:
    struct Window {
        StudioFixture fixture;
        bool showsLibrary = false;
        std::unique_ptr<Studio> studio;

        explicit Window(const QString &text = script, void (*planned)(Draft &) = plan)
        {
            fixture.open(text, u"Links"_s);
            fixture.library->update(planned);
            build();
        }

        void build()
        {
            studio = std::make_unique<Studio>(*fixture.library, Binding<StudioAppearance>{},
                                              Binding<bool>{[this] { return showsLibrary; },
                                                            [this](bool shows) { showsLibrary = shows; }},
                                              fixture.settings.get());
            studio->resize(1420, 900);
            studio->show();
            settle();
            editor()->textView()->setFocus();
        }

        // Quits (the last save written) and starts again on the same folder.
        void restart()
        {
            QVERIFY(!fixture.library->flush());
            studio.reset();
            fixture.library.reset();
            fixture.library = std::make_unique<Library>(fixture.folder.filePath(u"Inkwarden"_s));
            build();
        }

        void settle()
        {
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::processEvents();
                studio->render();
            }
            QCoreApplication::processEvents();
        }

        ScriptEditor *editor() { return studio->editor(); }
        QWidget *page() { return editor()->textView()->viewport(); }
        QWidget *keys() { return editor()->textView(); }

        // Where a text position is drawn on the page.
        QPoint pointAt(qsizetype position)
        {
            QTextCursor cursor(editor()->textView()->document());
            cursor.setPosition(int(position));
            return editor()->textView()->cursorRect(cursor).center();
        }
        // Inside the character at a position.
        QPoint pointIn(qsizetype position) { return (pointAt(position) + pointAt(position + 1)) / 2; }

        void click(qsizetype position, Qt::KeyboardModifiers modifiers = {})
        {
            QTest::mouseClick(page(), Qt::LeftButton, modifiers, pointAt(position));
        }
        void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(keys(), key, modifiers); }
        void type(const QString &text)
        {
            QTest::keyClicks(keys(), text);
            settle();
        }
        void undo() { key(Qt::Key_Z, Qt::ControlModifier); settle(); }
        void redo() { key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); settle(); }

        Planning planning() { return *fixture.library->draft().planning; }

        // Looks at another workspace and comes back: the editor and its history are built anew.
        void lookAway()
        {
            studio->state().switchWorkspace(Workspace::board);
            settle();
            studio->state().switchWorkspace(Workspace::script);
            settle();
            editor()->textView()->setFocus();
        }
        void pause(Pause pause)
        {
            if (pause == Pause::workspace)
                lookAway();
            else if (pause == Pause::restart)
                restart();
        }

        // Selects the range, then drops it at a position as a drag from the page does.
        void drag(TextRange range, qsizetype to)
        {
            click(range.location);
            click(range.end(), Qt::ShiftModifier);
            QCOMPARE(editor()->selection(), range);
            // The data a drag of the selection carries, as copying gives it.
            key(Qt::Key_C, Qt::ControlModifier);
            std::unique_ptr<QMimeData> data(new QMimeData);
            const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
            for (const QString &format : copied->formats())
                data->setData(format, copied->data(format));
            const QPoint at = pointAt(to);
            QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(page(), &enter);
            QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(page(), &move);
            QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            drop.setDropAction(Qt::MoveAction);
            QApplication::sendEvent(page(), &drop);
            settle();
        }

        // Find & Replace through the window's sheet: every occurrence replaced.
        void replaceAll(const QString &found, const QString &replacement)
        {
            post(Action::rewrite, QVariant::fromValue(RewriteMode::replace));
            settle();
            RewriteView *sheet = studio->commands()->rewriteView();
            QVERIFY(sheet);
            sheet->findField()->clear();
            QTest::keyClicks(sheet->findField(), found);
            sheet->replacementField()->clear();
            QTest::keyClicks(sheet->replacementField(), replacement);
            QTest::mouseClick(sheet->replaceButton(), Qt::LeftButton);
            settle();
            QVERIFY(!studio->commands()->rewriteView());
            editor()->textView()->setFocus();
        }
    };

    // Checks the plan against the one before: the ids in `order` (positions in the plan before, -1
    // for a new scene), each tag on its words in the scene given in `owners` by tag (else its own),
    // every other record as it was; and the same once read back after a restart.
    static void expectPlan(Window &window, const Planning &before, const QString &text, const QList<int> &order,
                           const QHash<int, int> &owners = {}, bool readBack = true);
};

void TestProductionLinks::editsKeepEveryLink_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("heading");  // the heading of the scene acted on
    QTest::addColumn<bool>("last");        // its last occurrence, for a scene that repeats

    const QString desert = u"EXT. DESERT - NOON"_s;
    const QString kitchen = u"INT. KITCHEN - DAY"_s;
    const QString hall = u"INT. HALL - DAY"_s;
    QTest::newRow("1 typed through, no action line") << Steps::typeThrough << desert << false;
    QTest::newRow("1 typed through and undone, no action line") << Steps::typeThroughUndone << desert << false;
    QTest::newRow("2 typed through and undone, action line") << Steps::typeThroughUndone << kitchen << false;
    QTest::newRow("2 typed through and undone, repeated scene") << Steps::typeThroughUndone << hall << true;
    QTest::newRow("3 retyped after a triple-click, action line") << Steps::retype << kitchen << false;
    QTest::newRow("3 retyped after a triple-click, no action line") << Steps::retype << desert << false;
    QTest::newRow("3 retyped after a triple-click, repeated scene") << Steps::retype << hall << true;
    QTest::newRow("4 Tab on the heading undone, no action line") << Steps::tabUndone << desert << false;
    QTest::newRow("4 Tab on the heading undone, repeated scene") << Steps::tabUndone << hall << false;
    QTest::newRow("5 cut, paste, Undo and Redo twice, no action line") << Steps::cutPasteUndoRedo << desert << false;
    QTest::newRow("5 cut, paste, Undo and Redo twice, repeated scene") << Steps::cutPasteUndoRedo << hall << true;
    QTest::newRow("6 cut, then the snapshot before it restored") << Steps::cutRestore << kitchen << false;
    QTest::newRow("6 cut, then the snapshot restored, no action line") << Steps::cutRestore << desert << false;
    QTest::newRow("7 restart with the heading half typed, no action line") << Steps::restartHalfTyped << desert << false;
    QTest::newRow("7 restart with the heading half typed, repeated scene") << Steps::restartHalfTyped << hall << true;
    QTest::newRow("8 everything deleted and undone, repeated scenes") << Steps::deleteAllUndone << kitchen << false;
    QTest::newRow("a tagged word typed over and undone") << Steps::tagTypedOverUndone << desert << false;
}

void TestProductionLinks::editsKeepEveryLink()
{
    QFETCH(Steps, steps);
    QFETCH(QString, heading);
    QFETCH(bool, last);

    Window window;
    const Planning before = window.planning();
    const std::optional<QList<VoiceMemo>> memos = window.fixture.library->draft().voiceMemos;
    const qsizetype start = last ? script.lastIndexOf(heading) : script.indexOf(heading);
    const QList<ScriptScene> scenes = window.fixture.library->analysis().scenes;
    const auto scene = std::find_if(scenes.cbegin(), scenes.cend(), [&](const ScriptScene &s) { return s.range.location == start; });
    QVERIFY(scene != scenes.cend());
    const QUuid id = before.sceneIDs.at(scene - scenes.cbegin());
    const qsizetype next = scene->range.end();
    const QString firstWord = heading.left(3);
    const QString otherWord = firstWord == u"INT"_s ? u"EXT"_s : u"INT"_s;
    Planning expected = before;

    switch (steps) {
    case Steps::typeThrough:
    case Steps::typeThroughUndone: {
        QTest::mouseDClick(window.page(), Qt::LeftButton, {}, window.pointIn(start + 1));
        QCOMPARE(window.editor()->selection(), (TextRange{start, 3}));
        window.type(otherWord);
        if (steps == Steps::typeThroughUndone) {
            window.undo();
            break;
        }
        // The scene kept its id: its anchor follows the new heading, and the day that schedules
        // it remembers the heading it was scheduled under.
        expected.anchors[id].title = otherWord + heading.mid(3);
        for (ShootDay &day : *expected.shootDays) {
            if (day.sceneIDs.contains(id))
                day.scheduledHeadings = QMap<QUuid, QString>{{id, heading}};
        }
        break;
    }
    case Steps::retype: {
        const QPoint inHeading = window.pointIn(start + 6);
        QTest::mouseDClick(window.page(), Qt::LeftButton, {}, inHeading);
        QTest::mouseClick(window.page(), Qt::LeftButton, {}, inHeading);
        QCOMPARE(window.editor()->selection(), (TextRange{start, heading.size()}));
        window.type(heading);
        break;
    }
    case Steps::tabUndone:
        window.click(start + 2);
        window.key(Qt::Key_Tab);
        window.settle();
        QVERIFY(window.fixture.library->draft().planning->sceneIDs.size() < before.sceneIDs.size());
        window.undo();
        break;
    case Steps::cutPasteUndoRedo:
    case Steps::cutRestore: {
        if (steps == Steps::cutRestore)
            window.fixture.library->update([](Draft &draft) { takeSnapshot(draft, u"Before the cut"_s); });
        window.click(start);
        window.click(next, Qt::ShiftModifier);
        window.key(Qt::Key_X, Qt::ControlModifier);
        window.settle();
        QCOMPARE(window.planning().sceneIDs.size(), before.sceneIDs.size() - 1);
        if (steps == Steps::cutRestore) {
            const Snapshot snapshot = window.fixture.library->draft().snapshots.first();
            window.fixture.library->update(
                [&](Draft &draft) { InspectorFigures::restoreSnapshot(draft, snapshot); });
            window.settle();
            break;
        }
        window.click(window.editor()->text().lastIndexOf(u"INT. OFFICE"_s));
        window.key(Qt::Key_V, Qt::ControlModifier);
        window.settle();
        const Planning pasted = window.planning();
        QCOMPARE(QSet<QUuid>(pasted.sceneIDs.cbegin(), pasted.sceneIDs.cend()),
                 QSet<QUuid>(before.sceneIDs.cbegin(), before.sceneIDs.cend()));
        window.undo();
        window.undo();
        QCOMPARE(window.editor()->text(), script);
        QVERIFY2(differences(window.planning(), before).isEmpty(),
                 qPrintable(differences(window.planning(), before).join(u", ")));
        window.redo();
        window.redo();
        expected = pasted;
        break;
    }
    case Steps::restartHalfTyped:
        QTest::mouseDClick(window.page(), Qt::LeftButton, {}, window.pointIn(start + 1));
        window.type(firstWord.left(1));
        window.restart();
        window.click(start + 1);
        window.type(firstWord.mid(1));
        break;
    case Steps::tagTypedOverUndone: {
        const qsizetype word = script.indexOf(u"Water"_s, start);
        QTest::mouseDClick(window.page(), Qt::LeftButton, {}, window.pointIn(word + 1));
        QCOMPARE(window.editor()->selection(), (TextRange{word, 5}));
        window.type(u"Milk"_s);
        QVERIFY(!window.planning().tagCatalog->tags.at(3).range);
        window.undo();
        break;
    }
    case Steps::deleteAllUndone:
        window.key(Qt::Key_A, Qt::ControlModifier);
        window.key(Qt::Key_Delete);
        window.type(u"ab"_s);
        QVERIFY(window.planning().sceneIDs.isEmpty());
        for (int i = 0; i < 4 && window.editor()->text() != script; ++i)
            window.undo();
        break;
    }

    const QStringList changed = differences(window.planning(), expected);
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(u", ")));
    QCOMPARE(window.fixture.library->draft().voiceMemos, memos);
    // What was saved is the same, and reads back so.
    window.restart();
    const QStringList saved = differences(window.planning(), expected);
    QVERIFY2(saved.isEmpty(), qPrintable(saved.join(u", ")));
}

void TestProductionLinks::expectPlan(Window &window, const Planning &before, const QString &text,
                                     const QList<int> &order, const QHash<int, int> &owners, bool readBack)
{
    for (int round = 0; round < (readBack ? 2 : 1); ++round) {
        QCOMPARE(window.editor()->text(), text);
        const Planning now = window.planning();
        QCOMPARE(now.sceneIDs.size(), order.size());
        for (qsizetype k = 0; k < order.size(); ++k) {
            if (order.at(k) >= 0)
                QVERIFY2(now.sceneIDs.at(k) == before.sceneIDs.at(order.at(k)), qPrintable(u"scene %1"_s.arg(k + 1)));
            else
                QVERIFY2(!before.anchors.contains(now.sceneIDs.at(k)), qPrintable(u"scene %1 is new"_s.arg(k + 1)));
        }
        for (const QUuid &id : before.sceneIDs) {
            if (now.sceneIDs.contains(id))
                QCOMPARE(now.anchors.value(id), before.anchors.value(id));
        }
        QCOMPARE(now.shots, before.shots);
        QCOMPARE(now.breakdowns, before.breakdowns);
        QCOMPARE(now.shootDays, before.shootDays);
        QCOMPARE(now.rewriteStatuses, before.rewriteStatuses);
        QCOMPARE(now.bookmarkedSceneIDs, before.bookmarkedSceneIDs);
        QVERIFY(!now.sceneMarks);
        const QList<ScriptScene> scenes = window.fixture.library->analysis().scenes;
        const QList<BreakdownTag> &tags = now.tagCatalog->tags;
        for (qsizetype i = 0; i < tags.size(); ++i) {
            const BreakdownTag &tag = tags.at(i);
            const QString name = u"tag %1 (%2)"_s.arg(i).arg(tag.excerpt);
            QVERIFY2(tag.range, qPrintable(name + u" needs review"_s));
            const qsizetype k = now.sceneIDs.indexOf(tag.sceneID);
            QVERIFY2(k >= 0, qPrintable(name + u" is in no scene"_s));
            QCOMPARE(text.mid(scenes.at(k).range.location + tag.range->location, tag.range->length), tag.excerpt);
            const int owner = owners.value(int(i), int(before.sceneIDs.indexOf(before.tagCatalog->tags.at(i).sceneID)));
            if (owner >= 0)
                QVERIFY2(tag.sceneID == before.sceneIDs.at(owner), qPrintable(name + u" is in another scene"_s));
            else
                QVERIFY2(!before.anchors.contains(tag.sceneID), qPrintable(name + u" is not in the new scene"_s));
        }
        QCOMPARE(window.fixture.library->draft().voiceMemos->first().sceneID, before.sceneIDs.at(1));
        if (readBack && round == 0)
            window.restart();
    }
}

void TestProductionLinks::everydayEditsKeepEveryLink_data()
{
    QTest::addColumn<Everyday>("steps");
    QTest::addColumn<int>("scene");  // the scene acted on, from 0
    QTest::addColumn<int>("to");     // where a dragged scene goes: before this scene
    QTest::addColumn<Pause>("pause");

    const QList<std::pair<const char *, Pause>> pauses{
        {"", Pause::none}, {", another workspace between", Pause::workspace}, {", a restart between", Pause::restart}};
    for (const auto &[pausing, pause] : pauses) {
        const auto row = [&](const char *name, Everyday steps, int scene, int to = -1) {
            QTest::newRow(qPrintable(QString::fromUtf8(name) + QString::fromUtf8(pausing))) << steps << scene << to << pause;
        };
        row("1 scene typed before a heading", Everyday::sceneTyped, 3);
        row("1 scene typed before a repeated heading", Everyday::sceneTyped, 4);
        row("1 scene typed before a scene that opens on dialogue", Everyday::sceneTyped, 1);
        row("2 scene pasted before a heading", Everyday::scenePasted, 3);
        row("2 scene pasted before a repeated heading", Everyday::scenePasted, 2);
        row("2 copy of the scene before pasted before the next", Everyday::neighbourPasted, 6);
        row("2 copy of a repeated scene pasted after it", Everyday::neighbourPasted, 5);
        row("3 own heading typed under it, deleted", Everyday::ownHeadingDeleted, 3);
        row("3 own heading typed under a repeated heading, deleted", Everyday::ownHeadingDeleted, 4);
        row("4 repeated scene dragged past its twin", Everyday::dragged, 2, 5);
        row("4 repeated scene dragged back past its twin", Everyday::dragged, 4, 2);
        row("4 scene dragged to the end of the script", Everyday::dragged, 6, 12);
        row("5 repeated headings made action and headings again", Everyday::replacedAndBack, 2);
        row("5 a heading made action and a heading again", Everyday::replacedAndBack, 3);
        row("6 scene split by a typed heading", Everyday::split, 0);
        if (pause == Pause::none) {
            // Undo belongs to the editor that made the edit: a rebuilt one has none.
            row("3 own heading typed under it, undone", Everyday::ownHeadingUndone, 3);
            row("3 own heading typed under a repeated heading, undone", Everyday::ownHeadingUndone, 2);
            row("4 repeated scene dragged past its twin, undone", Everyday::draggedUndone, 2, 5);
            row("6 scene merged by deleting its heading, undone", Everyday::merged, 3);
            row("6 repeated scene merged by deleting its heading, undone", Everyday::merged, 4);
        }
    }
}

void TestProductionLinks::everydayEditsKeepEveryLink()
{
    QFETCH(Everyday, steps);
    QFETCH(int, scene);
    QFETCH(int, to);
    QFETCH(Pause, pause);

    Window window(everyday, planEveryday);
    const Planning before = window.planning();
    const QList<ScriptScene> scenes = window.fixture.library->analysis().scenes;
    QCOMPARE(scenes.size(), 12);
    const TextRange range = scenes.at(scene).range;
    const qsizetype start = range.location;
    const QString heading = scenes.at(scene).title;
    QList<int> order;
    for (int k = 0; k < scenes.size(); ++k)
        order.append(k);
    QString text = everyday;
    QHash<int, int> owners;

    switch (steps) {
    case Everyday::sceneTyped: {
        const QString typed = u"INT. STAIRS - NIGHT"_s;
        window.click(start);
        window.type(typed);
        window.pause(pause);
        window.click(start + typed.size());
        window.key(Qt::Key_Return);
        window.key(Qt::Key_Return);
        window.type(u"Wren climbs."_s);
        window.key(Qt::Key_Return);
        window.key(Qt::Key_Return);
        window.settle();
        text.insert(start, typed + u"\n\nWren climbs.\n\n"_s);
        order.insert(scene, -1);
        break;
    }
    case Everyday::scenePasted:
    case Everyday::neighbourPasted: {
        const TextRange copied = steps == Everyday::scenePasted ? TextRange{0, 0} : scenes.at(scene - 1).range;
        // A scene without its last line end, as a selection up to the end of its last line gives it.
        const QString pasted = steps == Everyday::scenePasted ? u"INT. GARAGE - NIGHT\n\nOil on the floor."_s
                                                              : everyday.mid(copied.location, copied.length - 2);
        QGuiApplication::clipboard()->setText(pasted);
        window.click(start);
        window.key(Qt::Key_V, Qt::ControlModifier);
        window.settle();
        window.pause(pause);
        window.click(start + pasted.size());
        window.key(Qt::Key_Return);
        window.key(Qt::Key_Return);
        window.settle();
        text.insert(start, pasted + u"\n\n"_s);
        order.insert(scene, -1);
        break;
    }
    case Everyday::ownHeadingUndone:
    case Everyday::ownHeadingDeleted: {
        const qsizetype blank = start + heading.size() + 1;
        window.click(blank);
        window.type(heading);
        QCOMPARE(window.planning().sceneIDs.size(), before.sceneIDs.size() + 1);
        QCOMPARE(window.planning().sceneIDs.at(scene), before.sceneIDs.at(scene));
        window.pause(pause);
        if (steps == Everyday::ownHeadingUndone) {
            window.undo();
        } else {
            window.click(blank + heading.size());
            window.key(Qt::Key_Home, Qt::ShiftModifier);
            window.key(Qt::Key_Backspace);
            window.settle();
        }
        break;
    }
    case Everyday::dragged:
    case Everyday::draggedUndone: {
        const qsizetype target = to < scenes.size() ? scenes.at(to).range.location : everyday.size();
        if (to >= scenes.size()) {
            // The script's last scene ends without a line end: Return makes room for the scene.
            window.click(everyday.size());
            window.key(Qt::Key_Return);
            window.settle();
            text.append(u"\n\n"_s);
            QCOMPARE(window.editor()->text(), text);
        }
        window.drag(range, to < scenes.size() ? target : text.size());
        const QString moved = everyday.mid(range.location, range.length);
        text.remove(range.location, range.length);
        text.insert(target > range.location ? (to < scenes.size() ? target - range.length : text.size()) : target, moved);
        order.removeAt(scene);
        order.insert(to > scene ? to - 1 : to, scene);
        if (steps == Everyday::draggedUndone) {
            expectPlan(window, before, text, order, {}, false);
            window.undo();
            text = everyday;
            std::iota(order.begin(), order.end(), 0);
        }
        window.pause(pause);
        break;
    }
    case Everyday::replacedAndBack: {
        const QString action = heading.left(1) + heading.mid(1).toLower().replace(u"."_s, QString()) + u"."_s;
        window.replaceAll(heading, action);
        QVERIFY(!window.planning().sceneIDs.contains(before.sceneIDs.at(scene)));
        window.pause(pause);
        window.replaceAll(action, heading);
        break;
    }
    case Everyday::merged: {
        window.click(start);
        window.click(start + heading.size() + 2, Qt::ShiftModifier);
        window.key(Qt::Key_Backspace);
        window.settle();
        // Its action joins the scene before; the tags on its words go along, linked.
        QString merged = everyday;
        merged.remove(start, heading.size() + 2);
        QList<int> joined = order;
        joined.removeAt(scene);
        QHash<int, int> carried;
        const QList<BreakdownTag> &tags = before.tagCatalog->tags;
        bool headingTagged = false;
        for (qsizetype i = 0; i < tags.size(); ++i) {
            if (tags.at(i).sceneID != before.sceneIDs.at(scene))
                continue;
            if (tags.at(i).range->location < heading.size())
                headingTagged = true;
            else
                carried.insert(int(i), scene - 1);
        }
        QCOMPARE(window.editor()->text(), merged);
        QCOMPARE(window.planning().sceneIDs.size(), joined.size());
        for (auto it = carried.cbegin(); it != carried.cend(); ++it) {
            const BreakdownTag &tag = window.planning().tagCatalog->tags.at(it.key());
            QVERIFY(tag.range);
            QCOMPARE(tag.sceneID, before.sceneIDs.at(it.value()));
        }
        Q_UNUSED(headingTagged);
        window.undo();
        break;
    }
    case Everyday::split: {
        const QString typed = u"INT. PANTRY - DAY"_s;
        const qsizetype paragraph = everyday.indexOf(u"The kettle"_s);
        window.click(paragraph);
        window.type(typed);
        window.pause(pause);
        window.click(paragraph + typed.size());
        window.key(Qt::Key_Return);
        window.key(Qt::Key_Return);
        window.settle();
        text.insert(paragraph, typed + u"\n\n"_s);
        order.insert(1, -1);
        owners.insert(2, -1);  // the kettle, in the lower half, goes with the new scene
        break;
    }
    }
    expectPlan(window, before, text, order, owners);
}

// A change made outside the editor (Find & Replace, a rename, a restore) that lengthens the text
// before the caret: the caret stays on its text, the page does not move, and the next key lands there.
void TestProductionLinks::outsideChangesKeepTheWritersPlace_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("speeches");  // the lead's speeches in the attic
    QTest::newRow("Replace All") << u"replace"_s << 3;
    QTest::newRow("Rename Character") << u"rename"_s << 3;
    // So many cues that the editor takes the change in as a new text rather than line by line.
    QTest::newRow("Rename Character of a lead on most lines") << u"rename"_s << 60;
    QTest::newRow("snapshot restore") << u"restore"_s << 3;
}

void TestProductionLinks::outsideChangesKeepTheWritersPlace()
{
    QFETCH(QString, how);
    QFETCH(int, speeches);
    QString attic = u"INT. ATTIC - NIGHT\n\nDust on a trunk."_s;
    for (int n = 0; n < speeches; ++n)
        attic += u"\n\nMARLOW\nDust, %1."_s.arg(n);
    QString longer = everyday;
    longer.replace(u"INT. ATTIC - NIGHT\n\nDust on a trunk."_s, attic);
    Window window(longer, planEveryday);
    if (how == u"restore"_s) {
        // A snapshot with a longer kitchen, to go back to.
        window.fixture.library->update([](Draft &draft) {
            draft.source.replace(u"The kettle sings."_s, u"The kettle sings and sings and sings."_s);
            takeSnapshot(draft, u"Longer kitchen"_s);
            draft.source.replace(u"The kettle sings and sings and sings."_s, u"The kettle sings."_s);
        });
        window.settle();
    }
    const qsizetype motel = window.editor()->text().indexOf(u"INT. MOTEL"_s);
    window.click(motel + 5);
    QCOMPARE(window.editor()->selection(), (TextRange{motel + 5, 0}));
    QTextEdit *view = window.editor()->textView();
    const QTextCursor topBefore = view->cursorForPosition(QPoint(0, 0));
    const int topLine = topBefore.blockNumber();
    const int topY = view->cursorRect(topBefore).top();
    QVERIFY(view->cursorRect(view->textCursor()).top() >= 0);

    if (how == u"replace"_s) {
        window.replaceAll(u"Marlow"_s, u"Marlowe-Smith"_s);
    } else if (how == u"rename"_s) {
        post(Action::rewrite, QVariant::fromValue(RewriteMode::rename));
        window.settle();
        RewriteView *sheet = window.studio->commands()->rewriteView();
        QVERIFY(sheet);
        sheet->characterPicker()->setCurrentIndex(sheet->characterPicker()->findText(u"MARLOW"_s, Qt::MatchStartsWith));
        sheet->newNameField()->clear();
        QTest::keyClicks(sheet->newNameField(), u"CYMARLOW"_s);
        QTest::mouseClick(sheet->renameButton(), Qt::LeftButton);
        window.settle();
        window.editor()->textView()->setFocus();
    } else {
        const Snapshot snapshot = window.fixture.library->draft().snapshots.first();
        window.fixture.library->update([&](Draft &draft) { InspectorFigures::restoreSnapshot(draft, snapshot); });
        window.settle();
    }
    const QString now = window.editor()->text();
    QVERIFY(now.size() > longer.size());
    const qsizetype moved = now.indexOf(u"INT. MOTEL"_s) + 5;
    QCOMPARE(window.editor()->selection(), (TextRange{moved, 0}));
    // The page shows the same line at the same height (no change here adds or removes a line).
    const QTextCursor topAfter = view->cursorForPosition(QPoint(0, 0));
    QCOMPARE(topAfter.blockNumber(), topLine);
    QCOMPARE(view->cursorRect(topAfter).top(), topY);
    window.type(u"X"_s);
    QVERIFY(window.editor()->text().contains(u"INT. XMOTEL - NIGHT"_s));
}

void TestProductionLinks::tripleClickSelectsTheLineWithoutItsEnd()
{
    Window window;
    const qsizetype start = script.indexOf(u"EXT. ROAD"_s);
    const QPoint inHeading = window.pointIn(start + 7);
    QTest::mouseDClick(window.page(), Qt::LeftButton, {}, inHeading);
    QTest::mouseClick(window.page(), Qt::LeftButton, {}, inHeading);
    QCOMPARE(window.editor()->selection(), (TextRange{start, u"EXT. ROAD - NIGHT"_s.size()}));
    window.type(u"EXT. ROAD - DAWN"_s);
    QVERIFY(window.editor()->text().contains(u"EXT. ROAD - DAWN\n\nHeadlights"_s));
}

QTEST_MAIN(TestProductionLinks)
#include "tst_productionlinks.moc"

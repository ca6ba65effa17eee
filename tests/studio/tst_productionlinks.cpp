// Production links (scene ids, tags, shots, days, bookmarks, memos) through ordinary typing in the editor.
#include "helpers_studio.h"

#include "library/inspectorfigures.h"
#include "planning/projectplanning.h"
#include "studio/editor/scripteditor.h"
#include "studio/studio.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>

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
    if (a.departedScenes != b.departedScenes)
        found << u"departedScenes"_s;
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

} // namespace

class TestProductionLinks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void editsKeepEveryLink_data();
    void editsKeepEveryLink();
    void tripleClickSelectsTheLineWithoutItsEnd();

private:
    struct Window {
        StudioFixture fixture;
        bool showsLibrary = false;
        std::unique_ptr<Studio> studio;

        Window()
        {
            fixture.open(script, u"Links"_s);
            fixture.library->update(plan);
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
    };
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

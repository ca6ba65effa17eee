/*
 * Drives a real studio window through commands, state requests and widget clicks, then checks what
 * ends up in the library's draft, in the window state and in the sheets. Each test builds its own
 * window over its own store, so nothing carries over from one test to the next. A typical path
 * posts an action or sets a request in the state, lets events run so that a sheet opens, clicks in
 * the sheet, lets events run again and reads the result. Some effects must show as soon as the
 * call returns, and those are checked with no settling. Widgets that mirror the state need a
 * render or a settle first.
 */
#include "helpers_studio.h"

#include "library/action.h"
#include "library/library.h"
#include "library/studiostate.h"
#include "memos/voicememospanel.h"
#include "memos/voicememossheet.h"
#include "planning/projectplanning.h"
#include "studio/inspectorpanel.h"
#include "studio/projectdetailssheet.h"
#include "studio/revisioncomparisonview.h"
#include "studio/sceneboard.h"
#include "studio/scenepicker.h"
#include "studio/snapshotnamesheet.h"
#include "studio/studio.h"
#include "studio/studiocommands.h"
#include "studio/studiotoolbar.h"

#include <QtTest>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMenu>
#include <QToolButton>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

// The window over a store in a temporary folder, with the bookshelf flag held here.
struct Window {
    // Declared before the studio so that it is destroyed after it: members go in reverse order,
    // and the studio is built on this fixture's library and settings.
    StudioFixture fixture;
    // The studio's binding reads and writes this flag through a captured this, so a Window has to
    // stay at the address where it was constructed.
    bool showsLibrary = false;
    std::unique_ptr<Studio> studio;

    // Opens the store first, because building the studio dereferences fixture.library. The
    // argument sets how many scenes the script has; 0 gives an empty script, which the empty board
    // and inspector tests rely on.
    explicit Window(int scenes = 3)
    {
        fixture.open(StudioTest::script(scenes));
        StudioAppearance appearance = StudioAppearance::dark;
        // The appearance is captured by value and its setter drops what it is given, so the window
        // reads dark throughout a test. The bookshelf binding is a live one, which lets a test
        // both set the flag and see the window change it.
        studio = std::make_unique<Studio>(
            *fixture.library, Binding<StudioAppearance>{[appearance] { return appearance; }, [](StudioAppearance) {}},
            Binding<bool>{[this] { return showsLibrary; }, [this](bool shows) { showsLibrary = shows; }},
            fixture.settings.get());
        // A fixed size keeps the layout comparable between runs. The number of cards in view,
        // which the long board test bounds, depends on it.
        studio->resize(1200, 800);
        studio->show();
    }
    StudioState &state() { return studio->state(); }
    Library &library() { return *fixture.library; }
    StudioCommands &commands() { return *studio->commands(); }
    // Runs the event loop twice, so that work posted while the first pass is handled gets its turn
    // before a test looks at sheets or toolbar items.
    void settle() { QCoreApplication::processEvents(); QCoreApplication::processEvents(); }
};

// Qt Test runs each private slot as a test of its own. A failed QVERIFY or QCOMPARE returns from
// the slot at once, which is why a pointer is verified before it is used.
class TestStudioCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Starts from the opposite of each expected result (focused, inspector hidden, board showing),
    // so every later check proves a change. No settle follows the post: the snapshot and the
    // switch to history must be done when post returns.
    void quickSnapshotShowsHistory()
    {
        Window window;
        window.state().setFocused(true);
        window.state().setShowInspector(false);
        window.state().switchWorkspace(Workspace::board);
        post(Action::snapshot);
        // A copy of the draft, taken after the command; it would not follow later changes to the
        // library.
        const Draft draft = window.library().draft();
        QCOMPARE(draft.snapshots.size(), 1);
        // The name is optional, and a quick snapshot leaves it unset instead of storing an empty
        // text.
        QVERIFY(!draft.snapshots.front().name);
        QCOMPARE(draft.snapshots.front().source.toString(), draft.source);
        QCOMPARE(window.state().workspace(), Workspace::script);
        QCOMPARE(window.state().inspector(), Inspector::history);
        QVERIFY(window.state().showInspector());
        QVERIFY(!window.state().focused());
    }

    // Takes one snapshot through three sheets: created with a name, renamed but cancelled, then
    // saved with a blank name.
    void namedSnapshotSheetSavesAndCancels()
    {
        Window window;
        post(Action::namedSnapshot);
        window.settle();
        SnapshotNameSheet *sheet = window.commands().snapshotSheet();
        QVERIFY(sheet);
        QVERIFY(sheet->isVisible());
        // The spaces around the name must be gone once it is saved: "  Table read  " is stored as
        // "Table read".
        sheet->nameField()->setText(u"  Table read  "_s);
        sheet->saveButton()->click();
        window.settle();
        QCOMPARE(window.library().draft().snapshots.size(), 1);
        QCOMPARE(window.library().draft().snapshots.front().name, u"Table read"_s);
        // Saving has to clear the request as well as close the sheet, since the request in the
        // state is what stands for an open sheet.
        QVERIFY(!window.state().snapshotEdit());
        QVERIFY(!window.commands().snapshotSheet());

        // Rename from the history, then cancel: nothing changes.
        const QUuid id = window.library().draft().snapshots.front().id;
        // Carrying an existing snapshot's id makes this a rename instead of a new snapshot, which
        // the button text below confirms. The first id is fresh for each request.
        window.state().setSnapshotEdit(SnapshotEdit{QUuid::createUuid(), id, u"Table read"_s});
        window.settle();
        // Fetched again because the earlier pointer belongs to the sheet that has closed.
        sheet = window.commands().snapshotSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->saveButton()->text(), u"Save Changes"_s);
        sheet->cancelButton()->click();
        window.settle();
        QVERIFY(!window.state().snapshotEdit());
        QCOMPARE(window.library().draft().snapshots.front().name, u"Table read"_s);

        window.state().setSnapshotEdit(SnapshotEdit{QUuid::createUuid(), id, u"Table read"_s});
        window.settle();
        // A name of spaces alone trims down to nothing, and the save then removes the stored name
        // instead of keeping an empty one.
        window.commands().snapshotSheet()->nameField()->setText(u"   "_s);
        window.commands().snapshotSheet()->saveButton()->click();
        window.settle();
        QVERIFY(!window.library().draft().snapshots.front().name);
    }

    // Snapshots a script of three scenes, cuts the script to one scene and restores the snapshot,
    // first cancelling and then confirming. The differing scene counts make it plain which script
    // is current.
    void restoreAfterConfirmation()
    {
        Window window(3);
        const QString original = window.library().draft().source;
        post(Action::snapshot);
        window.fixture.setScript(StudioTest::script(1));
        // Copied before the restore, so its source and scene ids can still be compared after the
        // library's own list has changed.
        const Snapshot snapshot = window.library().draft().snapshots.front();

        // Cancel leaves the script alone.
        window.state().setRestore(snapshot);
        window.settle();
        QVERIFY(window.commands().restoreAlert());
        window.commands().restoreAlert()->button(QMessageBox::Cancel)->click();
        window.settle();
        QVERIFY(!window.state().restore());
        QCOMPARE(window.library().draft().source, StudioTest::script(1));

        // Scene 3 is selected on purpose, because the restore must bring the selection back to
        // scene 1.
        window.state().setSelectedScene(3);
        // A storyboard narrowed to one scene shows every scene of the restored script.
        const StoryboardScope narrowed = StoryboardScope::scene(window.library().draft().planning->sceneIDs.front());
        window.state().setStoryboardScope(narrowed);
        window.state().setRestore(snapshot);
        window.settle();
        QMessageBox *alert = window.commands().restoreAlert();
        QVERIFY(alert);
        QCOMPARE(alert->text(), u"Restore this snapshot?"_s);
        QCOMPARE(alert->informativeText(), u"Your current script will be saved as a new snapshot first."_s);
        // The Restore button is looked up by its label, unlike Cancel above, which is found as a
        // standard button.
        for (QAbstractButton *button : alert->buttons()) {
            if (button->text() == u"Restore"_s)
                button->click();
        }
        window.settle();
        const Draft draft = window.library().draft();
        QCOMPARE(draft.source, original);
        // New snapshots go to the front. The restore adds "Before Restore" holding the one-scene
        // script, so the list grows from 1 to 2 and the snapshot that was restored moves to index
        // 1.
        QCOMPARE(draft.snapshots.size(), 2);
        QCOMPARE(draft.snapshots.front().name, u"Before Restore"_s);
        QCOMPARE(draft.snapshots.front().source.toString(), StudioTest::script(1));
        // The scene ids return along with the text. Planning data such as rewrite statuses is
        // keyed by these ids, so fresh ones would cut it off from its scenes.
        QCOMPARE(draft.planning->sceneIDs, *snapshot.sceneIDs);
        QCOMPARE(window.state().selectedScene(), 1);
        QVERIFY(window.state().storyboardScope() == StoryboardScope::all());
        QVERIFY(!window.state().restore());
    }

    // Begins with the bookshelf showing, so that the flag turning false proves that creating a
    // screenplay leads into the studio.
    void newScreenplayFromTheCommand()
    {
        Window window;
        window.showsLibrary = true;
        const qsizetype before = window.library().drafts().size();
        post(Action::new_);
        window.settle();
        ProjectDetailsSheet *sheet = window.commands().projectSheet();
        QVERIFY(sheet);
        QVERIFY(sheet->creating());
        // A title of spaces counts as no title, and the saved draft gets the default one.
        sheet->titleField()->setText(u"  "_s);
        sheet->saveButton()->click();
        window.settle();
        QCOMPARE(window.library().drafts().size(), before + 1);
        QCOMPARE(window.library().draft().title, u"Untitled Screenplay"_s);
        QVERIFY(!window.showsLibrary);
        QVERIFY(!window.state().projectEdit());
        QCOMPARE(window.state().workspace(), Workspace::script);
        QCOMPARE(window.state().selectedScene(), 1);
    }

    // Edits the same field twice, cancelling first and saving second, to show that typing in the
    // sheet reaches the library only through the save button.
    void editDetailsWritesTheCurrentProject()
    {
        Window window;
        // The notes are not touched in the sheet. They must survive the save, which would fail if
        // the save replaced the draft with the sheet's fields alone.
        window.library().update([](Draft &draft) { draft.notes = u"keep"_s; });
        // A request that carries a draft opens the sheet for editing, so creating() is false,
        // whereas the sheet opened by the new screenplay command reports true.
        window.state().setProjectEdit(ProjectEdit{window.library().draft()});
        window.settle();
        ProjectDetailsSheet *sheet = window.commands().projectSheet();
        QVERIFY(sheet && !sheet->creating());
        sheet->authorField()->setText(u" Ann "_s);
        sheet->cancelButton()->click();
        window.settle();
        QVERIFY(window.library().draft().author.isEmpty());
        QVERIFY(!window.state().projectEdit());

        // The request was cleared by the cancel, so a new one is built from the library's current
        // draft and opens another sheet.
        window.state().setProjectEdit(ProjectEdit{window.library().draft()});
        window.settle();
        window.commands().projectSheet()->authorField()->setText(u" Ann "_s);
        window.commands().projectSheet()->saveButton()->click();
        window.settle();
        QCOMPARE(window.library().draft().author, u"Ann"_s);
        QCOMPARE(window.library().draft().notes, u"keep"_s);
    }

    // Follows a choice from the picker through to the editor's jump request, then checks the path
    // where nothing is chosen.
    void goToSceneJumpsAfterThePickerClosed()
    {
        Window window(4);
        post(Action::goToScene);
        window.settle();
        ScenePicker *picker = window.commands().scenePicker();
        QVERIFY(picker);
        QVERIFY(window.state().showScenePicker());
        // Typing 3 leads to scene 3, whose entry in the analysis is at index 2: scene numbers
        // count from 1 and list positions from 0.
        picker->searchField()->setText(u"3"_s);
        picker->openCurrent();
        window.settle();
        QVERIFY(!window.commands().scenePicker());
        QVERIFY(!window.state().showScenePicker());
        // The picked scene is held only until the jump is made. Left set, it would stand for a
        // choice that has already been carried out.
        QVERIFY(!window.state().pickedScene());
        QCOMPARE(window.state().selectedScene(), 3);
        QVERIFY(window.state().request());
        QCOMPARE(window.state().request()->command.kind, EditorCommand::Kind::jump);
        QCOMPARE(window.state().request()->command.range.location,
                 window.library().analysis().scenes.at(2).range.location);

        // Closing without a choice jumps nowhere; the keyboard goes back to the script.
        window.state().setSelectedScene(1);
        // Clears the jump left by the first half, so the request read at the end can only come
        // from the cancelled picker.
        window.state().setRequest(std::nullopt);
        post(Action::goToScene);
        window.settle();
        window.commands().scenePicker()->cancelButton()->click();
        window.settle();
        QVERIFY(!window.state().showScenePicker());
        QCOMPARE(window.state().selectedScene(), 1);
        QCOMPARE(window.state().request()->command, EditorCommand::focusing());
    }

    // Checks commands whose effect is visible in the state directly after the post. Values travel
    // in a QVariant, and their type must be the one the command expects.
    void otherCommands()
    {
        Window window;
        post(Action::rewrite, QVariant::fromValue(RewriteMode::rename));
        QCOMPARE(window.state().rewriteMode(), RewriteMode::rename);
        // With no value the rewrite command leaves the mode unset, even though the post before it
        // had chosen rename.
        post(Action::rewrite);
        QVERIFY(!window.state().rewriteMode());
        post(Action::workspace, QVariant::fromValue(Workspace::board));
        QCOMPARE(window.state().workspace(), Workspace::board);
        // Posted while the board is showing, so focus has to switch to the script as well as turn
        // itself on.
        post(Action::focus);
        QCOMPARE(window.state().workspace(), Workspace::script);
        QVERIFY(window.state().focused());
        post(Action::element, QVariant::fromValue(Element::transition));
        QCOMPARE(window.state().request()->command, EditorCommand::applying(Element::transition));
        post(Action::find);
        QVERIFY(window.state().showSearch());
    }

    // Calls render() after each change of state instead of waiting for events, so the cards match
    // the state by the next line. Direct effects on the draft or the selection are checked with no
    // render.
    void boardShowsFiltersAndMoves()
    {
        Window window(4);
        post(Action::workspace, QVariant::fromValue(Workspace::board));
        window.studio->render();
        SceneBoardView *board = window.studio->sceneBoard();
        QCOMPARE(window.studio->workspaceView(), board);
        QCOMPARE(board->cards().size(), 4);
        QCOMPARE(board->headerLine(), u"4 scenes in Test Script"_s);
        // The first scene has nowhere earlier to go and the last nowhere later, so these two
        // buttons are off at the ends of the board.
        QVERIFY(!board->cards().front()->earlierButton()->isEnabled());
        QVERIFY(!board->cards().back()->laterButton()->isEnabled());

        // The query narrows the cards through the window state.
        QTest::keyClicks(board->queryField(), u"room 3"_s);
        QCOMPARE(window.state().boardQuery(), u"room 3"_s);
        window.studio->render();
        QCOMPARE(board->cards().size(), 1);
        // With scenes present but none matching, the board shows a message about filters, not the
        // one for a script without scenes.
        window.state().setBoardQuery(u"nowhere"_s);
        window.studio->render();
        QCOMPARE(board->emptyText(), u"No scenes match these filters."_s);
        window.state().setBoardQuery(QString());
        window.studio->render();

        // Moving scene 2 later swaps it with scene 3, keeps its id and selects it at its new place.
        const QUuid second = window.library().draft().planning->sceneIDs.at(1);
        board->cards().at(1)->laterButton()->click();
        QCOMPARE(window.state().selectedScene(), 3);
        QCOMPARE(window.library().draft().planning->sceneIDs.at(2), second);
        QVERIFY(window.library().analysis().scenes.at(2).title.startsWith(u"INT. ROOM 2"_s));

        // A status set on a card hides it under "Unmarked" and shows under its own filter.
        window.studio->render();
        // Taken after the render, since the move changed the order of the scenes and a card
        // pointer from before may no longer fit.
        SceneCard *card = board->cards().at(0);
        QVERIFY(card->statusMenu());
        card->statusMenu()->menu()->actions().at(1)->trigger(); // To Rewrite
        QCOMPARE(window.library().draft().planning->rewriteStatuses->value(
                     window.library().draft().planning->sceneIDs.at(0)),
                 RewriteStatus::toRewrite);
        // One of the four scenes now has a status, so "Unmarked" leaves three cards.
        window.state().setBoardUnmarkedOnly(true);
        window.studio->render();
        QCOMPARE(board->cards().size(), 3);
        QCOMPARE(board->filterMenu()->text(), u"Unmarked"_s);
        // Turned off before the status filter is set, as the marked scene could not pass both. The
        // status filter alone then leaves that one card.
        window.state().setBoardUnmarkedOnly(false);
        window.state().setBoardStatus(RewriteStatus::toRewrite);
        window.studio->render();
        QCOMPARE(board->cards().size(), 1);

        // "Open in Script" selects the scene and asks the editor to jump to it.
        board->cards().front()->openButton()->click();
        QCOMPARE(window.state().workspace(), Workspace::script);
        QCOMPARE(window.state().selectedScene(), 1);
        QCOMPARE(window.state().request()->command.kind, EditorCommand::Kind::jump);
    }

    // A long script's board made a card for every scene on every render, taking seconds at
    // 2,560 scenes: only the cards in view are made, a card scrolled into view is there to click,
    // and choosing a scene keeps the cards.
    void boardBuildsOnlyTheCardsInView()
    {
        // With 300 scenes far more cards are possible than fit in a window 800 pixels high, so
        // making them all would break the limit below.
        Window window(300);
        window.state().switchWorkspace(Workspace::board);
        window.studio->render();
        window.settle();
        SceneBoardView *board = window.studio->sceneBoard();
        QCOMPARE(board->headerLine(), u"300 scenes in Test Script"_s);
        // Counts the card widgets that really exist under the board. The limit of 60 is loose
        // enough for the layout to vary, yet far below 300.
        QVERIFY2(board->findChildren<SceneCard *>().size() < 60,
                 qPrintable(QString::number(board->findChildren<SceneCard *>().size())));
        QCOMPARE(board->cards().front()->scene().number, 1);

        // Tab from the filter goes into the first card (its first enabled button) in reading order.
        board->filterMenu()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(board->filterMenu(), Qt::Key_Tab);
        // Focus lands on the later button because the earlier button of scene 1 is disabled and so
        // is skipped by Tab.
        QCOMPARE(QApplication::focusWidget(), board->cards().front()->laterButton());

        // Choosing a scene marks its card without making the cards again.
        QPointer<SceneCard> second = board->cards().at(1);
        window.state().setSelectedScene(2);
        window.studio->render();
        window.settle();
        QVERIFY(second);
        QCOMPARE(board->cards().at(1), second.data());

        auto *scroll = qobject_cast<QScrollArea *>(board->mainView());
        QVERIFY(scroll);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        // The cards at the bottom need a turn of the event loop after the scroll before they are
        // there to be examined.
        window.settle();
        // The limit holds after scrolling too, so cards left behind may not pile up as new ones
        // come into view.
        QVERIFY(board->findChildren<SceneCard *>().size() < 60);
        SceneCard *last = board->cards().back();
        QCOMPARE(last->scene().number, 300);
        QVERIFY(last->isVisible());
        // The button's rectangle is mapped into the viewport's coordinates and must lie wholly
        // inside it. QTest sends the click straight to the widget, so the click alone would not
        // prove that a user could reach the button.
        const QRect shown(last->openButton()->mapTo(scroll->viewport(), QPoint(0, 0)), last->openButton()->size());
        QVERIFY(scroll->viewport()->rect().contains(shown));
        QTest::mouseClick(last->openButton(), Qt::LeftButton);
        QCOMPARE(window.state().workspace(), Workspace::script);
        QCOMPARE(window.state().selectedScene(), 300);
    }

    // An empty script gets a message of its own, about headings to come, while the count in the
    // header still reads 0.
    void boardOfAnEmptyScript()
    {
        Window window(0);
        window.state().switchWorkspace(Workspace::board);
        window.studio->render();
        QCOMPARE(window.studio->sceneBoard()->headerLine(), u"0 scenes in Test Script"_s);
        QCOMPARE(window.studio->sceneBoard()->emptyText(), u"Your scene headings will appear here."_s);
    }

    // Goes from an empty script to one with a single cue, then uses the panel's controls. The
    // panel is rendered after each change to the script or goal, since it shows the figures of its
    // last render.
    void draftInspectorFigures()
    {
        Window window(0);
        window.studio->render();
        InspectorPanel *panel = window.studio->inspectorPanel();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->wordCountText(), u"0"_s);
        QCOMPARE(panel->goalBar()->fraction(), 0.0);
        QCOMPARE(panel->castMessage(), u"Character cues appear here."_s);
        QVERIFY(panel->castFindButtons().isEmpty());

        // MARIA is the only cue, so the cast has one row, and the placeholder message gives way to
        // it.
        window.fixture.setScript(u"INT. DOCK - DAY\n\nMARIA\nWe leave tonight.\n"_s);
        window.studio->render();
        QCOMPARE(panel->castFindButtons().size(), 1);
        QVERIFY(panel->castMessage().isEmpty());
        QVERIFY(panel->castBibleButtons().front()->isEnabled());
        panel->castBibleButtons().front()->click();
        QVERIFY(window.state().characterFocus() == CharacterFocus{u"MARIA"_s});
        // Clears the character request made by the click before the goal and find controls are
        // tried.
        window.state().setCharacterFocus(std::nullopt);
        QVERIFY(panel->goalBar()->fraction() > 0);

        // A goal preset from the menu.
        QList<QAction *> presets = panel->goalMenu()->menu()->actions();
        QCOMPARE(presets.size(), 7);
        // The third preset sets a goal of 1000 words, written to the draft at once and shown in
        // the panel after the render.
        presets.at(2)->trigger();
        QCOMPARE(window.library().draft().goal, 1000);
        window.studio->render();
        // The number is formatted with the default locale, as its thousands separator differs
        // between systems.
        QCOMPARE(panel->goalText(), u"/ "_s + QLocale().toString(1000) + u" words"_s);

        // An element button asks the editor to rewrite the caret line.
        panel->elementButtons().at(5)->click();
        QCOMPARE(window.state().request()->command, EditorCommand::applying(Element::transition));

        // The find button opens the find bar with the name and steps to its first match.
        panel->castFindButtons().front()->click();
        QCOMPARE(window.state().query(), u"MARIA"_s);
        QVERIFY(window.state().showSearch());
        QVERIFY(window.state().searchField());
        // The query and the open find bar are there straight after the click, but the match is
        // checked only once events have run. Index 0 is the first match.
        window.settle();
        QVERIFY(window.state().match());
        QCOMPARE(window.state().match()->index, 0);
        QCOMPARE(window.state().request()->command.kind, EditorCommand::Kind::find);
    }

    // Covers the notes and history tabs of one panel. The clicks here only set requests in the
    // state; each is checked and then cleared by hand before the next.
    void notesAndHistory()
    {
        Window window;
        window.state().setInspector(Inspector::notes);
        window.studio->render();
        InspectorPanel *panel = window.studio->inspectorPanel();
        // The space at the end must be kept: notes are stored just as typed, unlike names and
        // authors, which are trimmed.
        panel->notesEditor()->setPlainText(u"Call the producer "_s);
        QCOMPARE(window.library().draft().notes, u"Call the producer "_s);
        panel->notesEditor()->clear();
        // Qt treats a null and an empty QString as equal, so either one passes as cleared notes.
        QCOMPARE(window.library().draft().notes, QString());

        window.state().setInspector(Inspector::history);
        window.studio->render();
        QCOMPARE(panel->historyMessage(), u"Save a snapshot before revising so you can return to this draft."_s);
        // With no snapshot there is nothing to compare, whereas saving one is possible from the
        // start.
        QVERIFY(!panel->compareButton()->isEnabled());
        QVERIFY(panel->saveSnapshotButton()->isEnabled());
        panel->saveSnapshotButton()->click();
        QVERIFY(window.state().snapshotEdit());
        // No snapshot id in the request means that a new snapshot is to be named, not an existing
        // one renamed.
        QVERIFY(!window.state().snapshotEdit()->snapshotID);
        window.state().setSnapshotEdit(std::nullopt);

        post(Action::snapshot);
        // Added after the unnamed quick snapshot, so "Second" is at index 0 and the quick one at
        // index 1, the row whose menu is used below.
        window.library().update([](Draft &draft) { takeSnapshot(draft, u"Second"_s); });
        window.studio->render();
        QCOMPARE(panel->snapshotTitles().size(), 2);
        QCOMPARE(panel->snapshotTitles().front(), u"Second"_s);
        QVERIFY(panel->historyMessage().isEmpty());

        // Compare, Rename and Restore set the window's requests.
        QVERIFY(panel->compareButton()->isEnabled());
        panel->compareButton()->click();
        QVERIFY(window.state().comparison());
        // The general compare button names no snapshot, while the entry in a row's menu passes the
        // id of that row.
        QVERIFY(!window.state().comparison()->snapshotID);
        window.state().setComparison(std::nullopt);
        QList<QAction *> actions = panel->snapshotMenus().at(1)->menu()->actions();
        QCOMPARE(actions.at(0)->text(), u"Compare to Current Script"_s);
        actions.at(0)->trigger();
        QCOMPARE(window.state().comparison()->snapshotID, window.library().draft().snapshots.at(1).id);
        window.state().setComparison(std::nullopt);
        actions.at(1)->trigger();
        // The row's snapshot has no name, so the rename starts from an empty text.
        QCOMPARE(window.state().snapshotEdit()->name, QString());
        QCOMPARE(window.state().snapshotEdit()->snapshotID, window.library().draft().snapshots.at(1).id);
        window.state().setSnapshotEdit(std::nullopt);
        actions.at(2)->trigger();
        QCOMPARE(window.state().restore()->id, window.library().draft().snapshots.at(1).id);
    }

    // Opens and closes the memo sheet by command, button, toolbar and state, then checks the two
    // places where the command must do nothing.
    void voiceMemosOpenAsASheetExceptOverTheirOwnTab()
    {
        Window window;
        StudioToolbar *toolbar = window.studio->toolbar();
        post(Action::voiceMemos);
        window.settle();
        VoiceMemosSheet *sheet = window.commands().memoSheet();
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->size(), QSize(565, 470));
        QVERIFY(sheet->panel()->doneButton());
        QCOMPARE(sheet->panel()->targetButton()->text(), u"Project · All Memos"_s);
        // A sheet never leaves the keyboard on a button.
        QCOMPARE(QApplication::focusWidget(), sheet->panel()->titleField());
        sheet->panel()->doneButton()->click();
        window.settle();
        QVERIFY(!window.state().showsVoiceMemos());
        QVERIFY(!window.commands().memoSheet());

        toolbar->voiceMemosItem()->trigger();
        window.settle();
        QVERIFY(window.commands().memoSheet());
        // Clearing the flag closes the sheet just as its Done button does, because the sheet
        // follows the state.
        window.state().setShowsVoiceMemos(false);
        window.settle();

        // The Memos tab of the Production workspace makes the sheet needless.
        window.state().switchWorkspace(Workspace::production);
        window.state().setProductionTab(ProductionReport::memos);
        window.settle();
        QVERIFY(!toolbar->voiceMemosItem()->isEnabled());
        post(Action::voiceMemos);
        // Checked with no settle: the command itself must decline to set the flag here, not set it
        // and have it cleared later.
        QVERIFY(!window.state().showsVoiceMemos());

        // Nothing over the bookshelf either.
        window.state().switchWorkspace(Workspace::script);
        window.showsLibrary = true;
        post(Action::voiceMemos);
        QVERIFY(!window.state().showsVoiceMemos());
    }

    // Triggers the toolbar's items and checks the state at once. Where an item's own text, enabled
    // state or visibility is checked after a change, the window is settled first.
    void toolbarItems()
    {
        Window window;
        StudioToolbar *toolbar = window.studio->toolbar();
        QCOMPARE(StudioToolbar::supportAddress().scheme(), u"https"_s);
        QVERIFY(toolbar->supportItem()->isVisible());
        for (QAction *item : toolbar->studioItems())
            QVERIFY(item->isVisible());

        // Focus Mode from the board opens the script in focus mode; again turns it off.
        window.state().switchWorkspace(Workspace::board);
        toolbar->focusItem()->trigger();
        QCOMPARE(window.state().workspace(), Workspace::script);
        QVERIFY(window.state().focused());
        window.settle(); // the toolbar follows in the window's render of this turn
        QCOMPARE(toolbar->focusItem()->text(), u"Exit Focus Mode"_s);
        toolbar->focusItem()->trigger();
        QVERIFY(!window.state().focused());

        // Toggle Inspector alternates in the script, and always shows it from elsewhere.
        toolbar->inspectorItem()->trigger();
        QVERIFY(!window.state().showInspector());
        toolbar->inspectorItem()->trigger();
        QVERIFY(window.state().showInspector());
        // Hidden before leaving the script, so that showing the inspector from the storyboard is a
        // real change and not what was there already.
        window.state().setShowInspector(false);
        window.state().switchWorkspace(Workspace::storyboard);
        toolbar->inspectorItem()->trigger();
        QCOMPARE(window.state().workspace(), Workspace::script);
        QVERIFY(window.state().showInspector());

        // The picker follows the window and asks for the switch.
        toolbar->workspaceSegments().at(1)->click();
        QCOMPARE(window.state().workspace(), Workspace::board);
        post(Action::workspace, QVariant::fromValue(Workspace::production));
        window.settle();
        QVERIFY(toolbar->workspaceSegments().at(3)->isChecked());

        toolbar->findItem()->trigger();
        QCOMPARE(window.state().workspace(), Workspace::script);
        QVERIFY(window.state().showSearch());
        QVERIFY(toolbar->voiceMemosItem()->isEnabled());

        // Export lists six formats without a kept FDX file.
        emit toolbar->exportMenu()->aboutToShow();
        QCOMPARE(toolbar->exportMenu()->actions().size(), 6);
        for (QAction *format : toolbar->exportMenu()->actions())
            QVERIFY(format->isEnabled());

        // Library hides the studio items; only the donation link stays.
        toolbar->libraryItem()->trigger();
        QVERIFY(window.showsLibrary);
        window.settle();
        for (QAction *item : toolbar->studioItems())
            QVERIFY(!item->isVisible());
        QVERIFY(toolbar->supportItem()->isVisible());
    }

    // Reaches menu entries by position, so adding or moving an entry means changing the indexes
    // here. The titles checked first pin down the order of the first four.
    void toolsMenu()
    {
        Window window;
        QMenu *tools = window.studio->toolbar()->toolsMenu();
        QStringList titles;
        // In a menu text a doubled ampersand shows as one, so it is folded back to compare with
        // the title as a user reads it.
        for (QAction *item : tools->actions())
            titles.append(item->text().replace(u"&&"_s, u"&"_s));
        // Written as shown: the ampersand is no mnemonic marker ("Find _Replace…").
        QCOMPARE(tools->actions().at(1)->text(), u"Find && Replace\u2026"_s);
        QCOMPARE(titles.mid(0, 4), (QStringList{u"Go to Scene\u2026"_s, u"Find & Replace\u2026"_s,
                                                 u"Rename Character\u2026"_s, u"Format Line"_s}));
        QVERIFY(tools->actions().at(1)->isEnabled());
        tools->actions().at(1)->trigger();
        window.settle();
        QCOMPARE(window.commands().rewriteView()->mode(), RewriteMode::replace);
        // Clears the last request, so that the focusing request found after the cancel must come
        // from closing this sheet.
        window.state().setRequest(std::nullopt);
        window.commands().rewriteView()->cancelButton()->click();
        window.settle();
        // Closing the sheet gives the keyboard back to the script.
        QCOMPARE(window.state().request()->command, EditorCommand::focusing());
        tools->actions().at(0)->trigger();
        QVERIFY(window.state().showScenePicker());
        window.settle();
        window.commands().scenePicker()->cancelButton()->click();
        window.settle();

        QMenu *snapshots = tools->actions().at(5)->menu();
        QVERIFY(snapshots);
        // The same action object is kept and looked at again after the snapshot, so the menu has
        // to update it in place from disabled to enabled.
        QAction *compare = snapshots->actions().at(2);
        QCOMPARE(compare->text(), u"Compare Revisions\u2026"_s);
        QVERIFY(!compare->isEnabled());
        snapshots->actions().at(0)->trigger();
        QCOMPARE(window.library().draft().snapshots.size(), 1);
        QCOMPARE(window.state().inspector(), Inspector::history);
        window.settle();
        QVERIFY(compare->isEnabled());
        compare->trigger();
        QVERIFY(window.state().comparison());
        QVERIFY(!window.state().comparison()->snapshotID);
        // Drops the comparison request before events run again, as the rest of this test looks
        // only at the menus.
        window.state().setComparison(std::nullopt);

        QMenu *format = tools->actions().at(3)->menu();
        format->actions().at(2)->trigger();
        QCOMPARE(window.state().request()->command, EditorCommand::applying(Element::character));

        QMenu *project = tools->actions().at(6)->menu();
        project->actions().at(2)->trigger();
        QVERIFY(window.state().projectEdit());
        // The request must carry the project that is open, which its id proves.
        QCOMPARE(window.state().projectEdit()->draft->id, window.library().draft().id);
    }

    // The sheet follows its request; opening a scene closes it first, then shows the scene.
    void compareRevisionsOpensAScene()
    {
        // Changes the text of scene 3 alone after a snapshot of all three scenes, so exactly one
        // change is counted and its card leads to scene 3.
        Window window(3);
        window.library().update([](Draft &draft) { takeSnapshot(draft, u"First"_s); });
        window.fixture.setScript(StudioTest::script(3).replace(u"room 3."_s, u"room 3, rewritten."_s));
        // Starting on the board shows that opening the scene also switches to the script.
        window.state().switchWorkspace(Workspace::board);
        window.state().setComparison(ComparisonRequest{QUuid::createUuid(), std::nullopt});
        window.settle();
        RevisionComparisonView *sheet = window.commands().comparisonSheet();
        QVERIFY(sheet);
        QVERIFY(sheet->isVisible());
        QVERIFY(!qobject_cast<QAbstractButton *>(QApplication::focusWidget()));
        // The request names no snapshot, so the sheet picks the first in the list as the side to
        // compare from.
        QCOMPARE(sheet->fromID(), window.library().draft().snapshots.first().id);
        QCOMPARE(sheet->countLabel()->text(), u"1 change"_s);
        RevisionCard *card = sheet->cards().first();
        QVERIFY(card->openButton());
        card->openButton()->click();
        window.settle();
        QVERIFY(!window.commands().comparisonSheet());
        QVERIFY(!window.state().comparison());
        QCOMPARE(window.state().workspace(), Workspace::script);
        QCOMPARE(window.state().selectedScene(), 3);
        QCOMPARE(window.state().request()->command.kind, EditorCommand::Kind::jump);
        // The jump covers the scene's whole range, at index 2 for scene 3, as found in the
        // analysis of the current script.
        QCOMPARE(window.state().request()->command.range, window.library().analysis().scenes.at(2).range);

        // Done (like Escape) closes it and clears the request; another project closes it too.
        window.state().setComparison(ComparisonRequest{QUuid::createUuid(), std::nullopt});
        window.settle();
        window.commands().comparisonSheet()->doneButton()->click();
        window.settle();
        QVERIFY(!window.commands().comparisonSheet());
        QVERIFY(!window.state().comparison());
        window.state().setComparison(ComparisonRequest{QUuid::createUuid(), std::nullopt});
        window.settle();
        QVERIFY(window.commands().comparisonSheet());
        window.state().projectChanged();
        window.settle();
        QVERIFY(!window.commands().comparisonSheet());
    }

    // Sets an error directly in the library and expects the window to show it. Accepting the alert
    // clears the stored error, and a second error must then raise an alert again.
    void errorAlertClearsTheStoreError()
    {
        Window window;
        window.library().setError(u"Something failed."_s);
        window.settle();
        QMessageBox *alert = window.commands().errorAlert();
        QVERIFY(alert);
        QCOMPARE(alert->windowTitle(), u"Inkwarden"_s);
        QCOMPARE(alert->text(), u"Something failed."_s);
        alert->button(QMessageBox::Ok)->click();
        window.settle();
        QVERIFY(!window.library().error());
        window.library().setError(u"Again."_s);
        window.settle();
        QVERIFY(window.commands().errorAlert());
    }
};

// Supplies main() with the application object that widgets need. The include after it brings in
// the meta-object code, which a Q_OBJECT class defined in a source file requires.
QTEST_MAIN(TestStudioCommands)
#include "tst_studiocommands.moc"

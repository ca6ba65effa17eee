/*
 * Drives the assembled project window through its widgets and its state and checks what the two
 * show each other. Most tests build a Window, change something by mouse, key, posted action or
 * state setter, call settle() so that requests reach the views, and then compare widgets, state
 * and library. A few run the whole application instead, over the same kind of fixture, where the
 * bookshelf, the menus or keyboard focus matter. Rows and editors can be replaced while the window
 * updates, so tests tend to look them up again after settling.
 */
#include "helpers_studio.h"

#include "app/bookshelfview.h"
#include "app/inkwardenapp.h"
#include "library/action.h"
#include "library/applicationsfolder.h"
#include "library/helpers_fakeupdates.h"
#include "library/helpers_library.h"
#include "library/studiofigures.h"
#include "planning/breakdowntagging.h"
#include "production/taggeditemslist.h"
#include "production/taggeditemsview.h"
#include "production/tagoccurrencerow.h"
#include "studio/inspectorpanel.h"
#include "production/productionview.h"
#include "storyboard/storyboardview.h"
#include "studio/editor/scripteditor.h"
#include "studio/editor/scriptediting.h"
#include "studio/sidebar.h"
#include "studio/statusbar.h"
#include "studio/sceneboard.h"
#include "studio/studio.h"
#include "studio/studiotoolbar.h"
#include "studio/writingroom.h"
#include "widgets/focusmark.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>

using namespace Qt::StringLiterals;

// The assembled project window, offscreen.
class TestStudio : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void layoutFollowsWorkspaceAndFocus();
    void otherWorkspacesShowTheirOwnViews();
    void choosingASceneMovesTheCaret();
    void caretMovesTheSelectedScene();
    void returningToTheScriptStartsAtTheChosenScene();
    void pageStaysAtItsMargin_data();
    void pageStaysAtItsMargin();
    void findStepsThroughMatches();
    void statusBarFollowsSaving();
    void importedCharactersTheEditorCannotHoldAsThemselvesAreKept();
    void sidebarListsAndFiltersScenes();
    void sidebarKeepsItsPlaceWhenItsRowsAreMadeAgain();
    void sceneListKeepsTheKeyboardOnItsRow();
    void sceneListKeysMoveFromAClickedRow_data();
    void sceneListTakesTheKeyboardOnItsCurrentRow_data();
    void sceneListTakesTheKeyboardOnItsCurrentRow();
    void sceneListKeysMoveFromAClickedRow();
    void typingRepaintsOnlyTheSceneRowsItChanges();
    void addSceneButtonPutsTheCaretAfterTheHeading();
    void paperFollowsTheColumnWidth();
    void tagButtonNeedsASelection();
    void anotherProjectResetsTheWindow();
    void applicationShowsTheWindowForAnOpenProject();
    void openingFromTheBookshelfEndsFocusMode();
    void selectedSceneRowScrollsIntoView();
    void editorSettingsReachTheEditorAtOnce();
    void aNewTextSizeKeepsWhatTheWriterSees_data();
    void aNewTextSizeKeepsWhatTheWriterSees();
    void enteringAWorkspaceGivesTheKeyboardToItsMainView_data();
    void enteringAWorkspaceGivesTheKeyboardToItsMainView();
    void editPasteInsertsOnlyPlainText();
    void showingATagOrACharacterMarksItAsFindNextDoes_data();
    void showingATagOrACharacterMarksItAsFindNextDoes();

private:
    // Members are destroyed in reverse order, so the studio goes first, while the library and
    // settings it refers to still exist. The binding's two lambdas hold this, so a Window has to
    // stay at the address where it was built.
    struct Window {
        StudioFixture fixture;
        bool showsLibrary = false;
        std::unique_ptr<Studio> studio;

        explicit Window(const QString &source)
        {
            // The script is opened before the studio is built, so the first render already has a
            // project and a title to show.
            fixture.open(source, QStringLiteral("The Long Night"));
            studio = std::make_unique<Studio>(*fixture.library, Binding<StudioAppearance>{},
                                              Binding<bool>{[this] { return showsLibrary; },
                                                            [this](bool shows) { showsLibrary = shows; }},
                                              fixture.settings.get());
            studio->resize(1420, 900);
            studio->show();
            settle();
        }

        // Lets the window render and the editor carry out its requests.
        void settle()
        {
            // One pass is not enough: an event can change the state, rendering that state can
            // queue a request for the editor, and the request can change the state again. Three
            // rounds let such a chain run out, and the last processEvents() delivers what the
            // final render queued. No time is waited for, so work on a timer needs QTRY_VERIFY or
            // qWait besides.
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::processEvents();
                studio->render();
            }
            QCoreApplication::processEvents();
        }

        StudioState &state() { return studio->state(); }
        ScriptEditor *editor() { return studio->editor(); }
    };
};

// Walks one window through focus mode, the inspector switch and the board workspace. Each step
// starts from the state the step before it left, so the order of the blocks matters.
void TestStudio::layoutFollowsWorkspaceAndFocus()
{
    Window window(StudioTest::script(3));
    Studio &studio = *window.studio;
    QCOMPARE(studio.sidebar()->width(), 228);
    QVERIFY(studio.inspectorPanel()->isVisible());
    QCOMPARE(studio.inspectorPanel()->width(), 244);
    QCOMPARE(studio.statusBar()->height(), 31);
    QVERIFY(!studio.findBar()->isVisible());
    QVERIFY(studio.editor() && studio.editor()->isVisible());

    window.state().setFocused(true);
    window.settle();
    QVERIFY(!studio.sidebar()->isVisible());
    QVERIFY(!studio.inspectorPanel()->isVisible());
    QVERIFY(studio.statusBar()->isVisible());

    window.state().setFocused(false);
    // Focus mode ends and the inspector is switched off before a single settle(). The sidebar
    // coming back while the inspector stays away shows that the two are ruled by separate
    // settings.
    window.state().setShowInspector(false);
    window.settle();
    QVERIFY(studio.sidebar()->isVisible());
    QVERIFY(!studio.inspectorPanel()->isVisible());

    // The inspector is switched on again before the board is entered, so its absence there can
    // come from the workspace alone and not from the setting left off above.
    window.state().setShowInspector(true);
    window.state().switchWorkspace(Workspace::board);
    window.settle();
    QVERIFY(!studio.inspectorPanel()->isVisible());
    QVERIFY(studio.sidebar()->isVisible());
}

// Both workspaces are entered by a posted action rather than the state's setter, so the path that
// menus and shortcuts can share is covered as well. The script has no shots, hence the same first
// figure in both.
void TestStudio::otherWorkspacesShowTheirOwnViews()
{
    Window window(StudioTest::script(1));
    const QList<std::pair<Workspace, QWidget *>> views{
        {Workspace::storyboard, window.studio->storyboard()},
        {Workspace::production, window.studio->productionView()}};
    for (const auto &[workspace, expected] : views) {
        post(Action::workspace, QVariant::fromValue(workspace));
        window.settle();
        QCOMPARE(window.studio->workspaceView(), expected);
        QVERIFY(!window.editor()); // the editor is built again when the script comes back
        QCOMPARE(window.studio->statusBar()->figures().first(), QStringLiteral("0 shots"));
    }
}

void TestStudio::choosingASceneMovesTheCaret()
{
    Window window(StudioTest::script(40));
    // Scene numbers start at 1 and the list at 0, so at(33) is the scene that the sidebar calls
    // 34.
    const ScriptScene scene = window.fixture.library->analysis().scenes.at(33);
    // A long list shows only the rows in view: the row is scrolled to first.
    QVERIFY(!window.studio->sidebar()->row(34));
    SceneRow *row = window.studio->sidebar()->revealRow(34);
    QVERIFY(row);
    QTest::mouseClick(row->sceneButton(), Qt::LeftButton);
    window.settle();
    QCOMPARE(window.editor()->selection(), (TextRange{scene.range.location, 0}));
    QCOMPARE(window.state().selectedScene(), 34);
    QVERIFY(row->isCurrent());
    // Exactly one row may be marked: this fails both when the clicked row is unmarked and when an
    // earlier one keeps its mark.
    for (SceneRow *shown : window.studio->sidebar()->rows())
        QCOMPARE(shown->isCurrent(), shown == row);
    // A widget has the focus only in an active window, and nothing here activates this one. The
    // check therefore counts just when the platform made the window active by itself.
    QVERIFY(window.editor()->textView()->hasFocus() || !window.studio->isActiveWindow());
}

void TestStudio::caretMovesTheSelectedScene()
{
    Window window(StudioTest::script(4));
    ScriptEditor *editor = window.editor();
    const qsizetype third = window.fixture.library->analysis().scenes.at(2).range.location;
    // textCursor() hands out a copy. Moving it does nothing to the view until setTextCursor()
    // gives it back, which is why each caret move in these tests takes three steps.
    QTextCursor cursor = editor->textView()->textCursor();
    // Three characters in, the caret stands inside the heading of scene 3 and not on the border
    // with scene 2, so both the scene number and the element under the caret are beyond doubt.
    cursor.setPosition(int(third + 3));
    editor->textView()->setTextCursor(cursor);
    window.settle();
    QCOMPARE(window.state().selectedScene(), 3);
    QCOMPARE(window.state().activeElement(), std::optional<Element>(Element::scene));
    QVERIFY(window.studio->sidebar()->row(3)->isCurrent());

    // The storyboard marks the scene of its scope instead, or none.
    post(Action::workspace, QVariant::fromValue(Workspace::storyboard));
    // The scope names the second scene while the caret has just selected the third. A sidebar that
    // still followed the caret would mark row 3 and fail the loop below.
    window.state().setStoryboardScope(StoryboardScope::scene(window.fixture.library->draft().planning->sceneIDs.at(1)));
    window.settle();
    for (SceneRow *row : window.studio->sidebar()->rows())
        QCOMPARE(row->isCurrent(), row->scene().number == 2);
    window.state().setStoryboardScope(StoryboardScope::all());
    window.settle();
    for (SceneRow *row : window.studio->sidebar()->rows())
        QVERIFY(!row->isCurrent());
}

// The click is made on the board, where it changes the selected number and nothing else. Coming
// back, the script has to take its caret from that number: row 4 is at(3) in the analysis, and the
// caret belongs at its first character.
void TestStudio::returningToTheScriptStartsAtTheChosenScene()
{
    Window window(StudioTest::script(5));
    window.state().switchWorkspace(Workspace::board);
    window.settle();
    QTest::mouseClick(window.studio->sidebar()->row(4)->sceneButton(), Qt::LeftButton);
    window.settle();
    QCOMPARE(window.state().workspace(), Workspace::board); // only the number changes there
    window.state().switchWorkspace(Workspace::script);
    window.settle();
    QCOMPARE(window.editor()->selection().location, window.fixture.library->analysis().scenes.at(3).range.location);
}

// Each row names a way of bringing the script up, and the test branches on the text in its column.
// A new row needs a branch of its own there, since any unknown text is taken as the sheet.
void TestStudio::pageStaysAtItsMargin_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("back to the script") << u"back"_s;
    QTest::newRow("a scene opened from Production") << u"production"_s;
    QTest::newRow("a sheet over the script") << u"sheet"_s;
}

// The script is never scrolled sideways: its text starts at the page's margin whatever brought
// the editor up (a caret at the end of a long line once pulled the page 14 px left on return).
void TestStudio::pageStaysAtItsMargin()
{
    QFETCH(QString, way);
    // Sixty times "word " less the last space gives 299 characters in one paragraph, far more than
    // a line of the page holds, so the caret at its end stands well to the right of the margin.
    const QString longLine = QString(u"word "_s).repeated(60).trimmed();
    Window window(StudioTest::script(30) + u"\n\n"_s + longLine);
    const QList<ScriptScene> scenes = window.fixture.library->analysis().scenes;
    const qsizetype end = window.fixture.library->draft().source.size();
    // The caret ends up at the end of the long line first, as after writing it.
    window.state().requestEditor(EditorCommand::jump(TextRange{end, 0}));
    window.settle();
    if (way == u"back") {
        window.state().switchWorkspace(Workspace::production);
        window.settle();
        window.state().switchWorkspace(Workspace::script);
    } else if (way == u"production") {
        window.state().switchWorkspace(Workspace::production);
        window.settle();
        window.studio->productionView()->openScene(scenes.first());
    } else {
        window.state().setShowScenePicker(true);
    }
    window.settle();
    // settle() handles what is already due but lets no time pass. The short wait gives timers a
    // chance to scroll the page late, and the second settle() draws the outcome before the scroll
    // bar is read.
    QTest::qWait(50);
    window.settle();
    QTextEdit *view = window.editor()->textView();
    QCOMPARE(view->horizontalScrollBar()->value(), 0);
    window.state().setShowScenePicker(false);
    window.settle();
}

// Follows one search from an empty field to a closed and reopened bar. The script has one
// "happens" in each of its three scenes, so the counts below follow from the position alone.
void TestStudio::findStepsThroughMatches()
{
    Window window(StudioTest::script(3));
    FindBar *bar = window.studio->findBar();
    post(Action::find);
    window.settle();
    QVERIFY(bar->isVisible());
    // With an empty query the bar shows no count at all, which differs from the "0 found" of a
    // query without matches further down.
    QCOMPARE(bar->countText(), QString());
    QVERIFY(!bar->nextButton()->isEnabled());

    QTest::keyClicks(bar->field(), QStringLiteral("happens"));
    window.settle();
    QCOMPARE(window.state().query(), QStringLiteral("happens"));
    QCOMPARE(bar->countText(), QStringLiteral("3 found"));
    QVERIFY(bar->nextButton()->isEnabled());

    const QList<TextRange> matches = window.fixture.library->matches(QStringLiteral("happens"));
    // Typing the word only counts the matches. It takes Return to go to the first, which turns "3
    // found" into "1 of 3" and sends the editor a request for that range.
    QTest::keyClick(bar->field(), Qt::Key_Return);
    window.settle();
    QCOMPARE(bar->countText(), QStringLiteral("1 of 3"));
    QCOMPARE(window.state().request()->command, EditorCommand::find(matches.at(0)));
    // Showing a match leaves the caret where it was.
    QCOMPARE(window.editor()->selection(), (TextRange{0, 0}));

    QTest::mouseClick(bar->nextButton(), Qt::LeftButton);
    window.settle();
    QCOMPARE(bar->countText(), QStringLiteral("2 of 3"));
    // Two steps back from match 2 go to match 1 and then round to match 3, so this covers the wrap
    // at the start of the list.
    QTest::mouseClick(bar->previousButton(), Qt::LeftButton);
    QTest::mouseClick(bar->previousButton(), Qt::LeftButton);
    window.settle();
    QCOMPARE(bar->countText(), QStringLiteral("3 of 3"));
    QCOMPARE(window.state().request()->command, EditorCommand::find(matches.at(2)));

    // One more character: the position no longer applies.
    QTest::keyClicks(bar->field(), QStringLiteral("x"));
    window.settle();
    QCOMPARE(bar->countText(), QStringLiteral("0 found"));

    QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
    window.settle();
    QVERIFY(!bar->isVisible());
    // Closing the bar does not clear the query: reopened, the field still holds the word with its
    // added "x".
    post(Action::find);
    window.settle();
    QCOMPARE(bar->field()->text(), QStringLiteral("happensx"));
}

// Compares the status bar before typing, between a key and the next write, and after that write.
// The wait for saved() at the start matters, since otherwise the first text could be that of a
// project still being written.
void TestStudio::statusBarFollowsSaving()
{
    Window window(StudioTest::script(2));
    Library &library = *window.fixture.library;
    QSignalSpy written(&library, &Library::archiveWritten);
    QTRY_VERIFY(library.saved());
    window.settle();
    StatusBar *status = window.studio->statusBar();
    QCOMPARE(status->savedText(), QStringLiteral("Saved locally"));
    QCOMPARE(status->figures().first(), QStringLiteral("Tab changes element"));
    QCOMPARE(status->figures().last(), QStringLiteral("2 scenes"));
    // The second figure is kept as text and later compared only for being different, so the test
    // does not depend on how the words are counted or worded.
    const QString wordsBefore = status->figures().at(1);

    ScriptEditor *editor = window.editor();
    QTextCursor cursor = editor->textView()->textCursor();
    cursor.movePosition(QTextCursor::End);
    editor->textView()->setTextCursor(cursor);
    editor->textView()->setFocus();
    QTest::keyClicks(editor->textView(), QStringLiteral(" More words here"));
    window.settle();
    QVERIFY(library.draft().source.endsWith(QStringLiteral("More words here")));
    // This has to be read straight after settling. Any longer wait could let the library write the
    // change, and the text would be back at "Saved locally".
    QCOMPARE(status->savedText(), QStringLiteral("Unsaved changes"));
    QVERIFY(status->figures().at(1) != wordsBefore);

    QTRY_VERIFY(library.saved());
    window.settle();
    QCOMPARE(status->savedText(), QStringLiteral("Saved locally"));
}

// A screenplay imported with U+FDD0, U+FDD1, U+FDD2 and U+2029 in one line: typing on another line,
// and undoing it, leave the script the store keeps exactly as imported.
void TestStudio::importedCharactersTheEditorCannotHoldAsThemselvesAreKept()
{
    Window window(StudioTest::script(1));
    Library &library = *window.fixture.library;
    const QString script = u"INT. HOUSE - DAY\n\nThe sign reads \uFDD0\uFDD1\uFDD2\u2029.\n\nRain."_s;
    QTemporaryDir files;
    const QString path = files.filePath(u"Odd Sign.fountain"_s);
    {
        // The file lives in a block of its own so that its destructor closes it and the bytes are
        // on disk before the import reads the path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
    }
    // The chooser hands back this path in place of a file dialog, so importDraft() runs from start
    // to end without anyone to answer it.
    auto chooser = std::make_shared<FakeChooser>();
    chooser->answer = path;
    library.setFileChooser(chooser);
    QVERIFY(library.importDraft());
    window.settle();
    // The title comes from the file's name without its extension.
    QCOMPARE(library.draft().title, u"Odd Sign"_s);
    QCOMPARE(library.draft().source, script);
    ScriptEditor *editor = window.editor();
    QCOMPARE(editor->text(), script);

    QTextCursor cursor = editor->textView()->textCursor();
    cursor.movePosition(QTextCursor::End);
    editor->textView()->setTextCursor(cursor);
    editor->textView()->setFocus();
    QTest::keyClicks(editor->textView(), u" It stops."_s);
    window.settle();
    QCOMPARE(library.draft().source, script + u" It stops."_s);
    // The ten characters of " It stops." went in as ten key presses, yet one undo has to take them
    // all back and leave the script equal to the imported one, odd characters included.
    QTest::keyClick(editor->textView(), Qt::Key_Z, Qt::ControlModifier);
    window.settle();
    QCOMPARE(library.draft().source, script);
}

void TestStudio::sidebarListsAndFiltersScenes()
{
    // The braces are needed: with round brackets, Window window(QString()) would declare a
    // function and build no window.
    Window window{QString()};
    Sidebar *sidebar = window.studio->sidebar();
    QCOMPARE(sidebar->countText(), QStringLiteral("0"));
    QCOMPARE(sidebar->emptyMessage(), QStringLiteral("Add a scene heading to begin."));

    window.fixture.setScript(StudioTest::script(3));
    window.settle();
    QCOMPARE(sidebar->rows().size(), 3);
    QCOMPARE(sidebar->emptyMessage(), QString());
    QCOMPARE(sidebar->headerTitle(), QStringLiteral("SCENES"));

    // The filter is switched on before anything is bookmarked, so the list is empty for another
    // reason than at the start and has to say so in other words.
    QTest::mouseClick(sidebar->bookmarkFilter(), Qt::LeftButton);
    window.settle();
    QCOMPARE(sidebar->headerTitle(), QStringLiteral("BOOKMARKS"));
    QCOMPARE(sidebar->emptyMessage(), QStringLiteral("No bookmarked scenes."));
    QCOMPARE(sidebar->bookmarkFilter()->toolTip(), QStringLiteral("Show All Scenes"));

    QTest::mouseClick(sidebar->bookmarkFilter(), Qt::LeftButton);
    window.settle();
    SceneRow *second = sidebar->row(2);
    QCOMPARE(second->bookmarkButton()->toolTip(), QStringLiteral("Bookmark Scene 2"));
    QTest::mouseClick(second->bookmarkButton(), Qt::LeftButton);
    window.settle();
    // The bookmark is checked in the project's planning as well as on the button, so a button that
    // changed only its own look would fail.
    QCOMPARE(window.fixture.library->draft().planning->bookmarkedSceneNumbers(), QSet<int>{2});
    // The row is looked up again and not read through the older pointer, because a bookmark can
    // replace the row widgets.
    QCOMPARE(sidebar->row(2)->bookmarkButton()->toolTip(), QStringLiteral("Remove Bookmark from Scene 2"));

    QTest::mouseClick(sidebar->bookmarkFilter(), Qt::LeftButton);
    window.settle();
    QCOMPARE(sidebar->rows().size(), 1);
    QCOMPARE(sidebar->rows().first()->scene().number, 2); // keeps its own number
    QCOMPARE(sidebar->countText(), QStringLiteral("1"));
}

// A bookmark makes the scene list's rows again, out of sight: the list stays where the user
// scrolled it, every row shown.
void TestStudio::sidebarKeepsItsPlaceWhenItsRowsAreMadeAgain()
{
    Window window{QString()};
    Sidebar *sidebar = window.studio->sidebar();
    window.fixture.setScript(StudioTest::script(60));
    window.settle();
    QScrollBar *bar = sidebar->findChild<QScrollArea *>()->verticalScrollBar();
    // Sixty scenes must overflow the sidebar. Without room to scroll, the position would be 0
    // before and after, and the comparison below would prove nothing.
    QVERIFY(bar->maximum() > 0);
    // Half way down, a list that jumps to its top and one that jumps to its end both give a
    // different value. The position is read back afterwards because the bar decides what it
    // accepts.
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    SceneRow *middle = sidebar->row(30);
    QTest::mouseClick(middle->bookmarkButton(), Qt::LeftButton);
    window.settle();
    QCOMPARE(window.fixture.library->draft().planning->bookmarkedSceneNumbers(), QSet<int>{30});
    QCOMPARE(bar->value(), scrolled);
    QVERIFY(!sidebar->rows().isEmpty());
    for (SceneRow *row : sidebar->rows())
        QVERIFY(row->isVisible());
    QCOMPARE(sidebar->row(30)->bookmarkButton()->toolTip(), QStringLiteral("Remove Bookmark from Scene 30"));
    QCOMPARE(sidebar->countText(), QStringLiteral("60"));
}

// The scene list shows widgets only for the rows in view; a bookmark toggled by the keyboard lays
// the rows out again, and the keyboard stays on that scene's bookmark, and Tab goes on to the next
// scene's row.
void TestStudio::sceneListKeepsTheKeyboardOnItsRow()
{
    Window window(StudioTest::script(300));
    // Key presses and hasFocus() depend on an active window, so the test asks for activation and
    // waits until the platform grants it.
    window.studio->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.studio.get()));
    Sidebar *sidebar = window.studio->sidebar();
    // Far fewer widgets than the 300 scenes. If each scene had a row of its own, the keyboard
    // could keep its place without the list doing anything, and the test would lose its point.
    QVERIFY(sidebar->rows().size() < 40);
    SceneRow *row = sidebar->revealRow(250);
    QVERIFY(row);
    // (Focus given as by Tab from outside the list would go to the first row in view.)
    row->bookmarkButton()->setFocus(Qt::OtherFocusReason);
    QVERIFY(row->bookmarkButton()->hasFocus());
    QTest::keyClick(row->bookmarkButton(), Qt::Key_Space);
    window.settle();
    QCOMPARE(window.fixture.library->draft().planning->bookmarkedSceneNumbers(), QSet<int>{250});
    // The row found before the key press may have been replaced with the others, so its pointer is
    // not used again. The focus has to be on whichever widget now stands for scene 250.
    row = sidebar->row(250);
    QVERIFY(row);
    QVERIFY(row->bookmarkButton()->hasFocus());
    QCOMPARE(row->bookmarkButton()->toolTip(), QStringLiteral("Remove Bookmark from Scene 250"));

    // The key goes to whatever holds the focus, as a real one would. From the bookmark of scene
    // 250 the next stop is the scene button of row 251, which needs to exist by then.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(sidebar->row(251));
    QVERIFY(sidebar->row(251)->sceneButton()->hasFocus());
}

namespace {
// Far more rows than the list makes widgets for.
constexpr int scenes = 300;
}

// Mend: Shift+Tab into the scene list framed the whole list, where Up, Down and Return did nothing
// until one more Tab reached a row. The keyboard lands on the current scene's row at once, from
// either side, and the list's keys work from there.
void TestStudio::sceneListTakesTheKeyboardOnItsCurrentRow_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::newRow("Shift+Tab from New Script") << true;
    QTest::newRow("Tab from Add Scene") << false;
}

void TestStudio::sceneListTakesTheKeyboardOnItsCurrentRow()
{
    QFETCH(bool, backwards);
    Window window(StudioTest::script(300));
    // The board leaves the keyboard in the list after a scene is chosen. In the Script workspace
    // the editor would take it, and the row's focus could not be checked.
    window.state().switchWorkspace(Workspace::board);
    window.state().setSelectedScene(120);
    window.settle();
    window.studio->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.studio.get()));
    Sidebar *sidebar = window.studio->sidebar();
    // Tab starts from the Add Scene button. For the way back the loop replaces it with the button
    // found by its text; were that text to change, the start would silently stay at Add Scene.
    QWidget *start = sidebar->addSceneButton();
    if (backwards) {
        for (auto *button : sidebar->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("New Script"))
                start = button;
        }
    }
    start->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), start);
    // Shift+Tab is a key of its own in Qt, Key_Backtab, sent with the Shift modifier. Key_Tab with
    // Shift would not be the event that a keyboard delivers.
    QTest::keyClick(start, backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    window.settle();
    SceneRow *current = sidebar->row(120);
    QVERIFY(current);
    QCOMPARE(QApplication::focusWidget(), current->sceneButton());
    auto *scroll = sidebar->findChild<QScrollArea *>();
    QVERIFY(!FocusMark::shown(scroll));

    // Down moves the keyboard from row 120 to row 121 without choosing it, and Return then chooses
    // it. The selected scene therefore ends one further than it began.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    window.settle();
    QCOMPARE(window.state().selectedScene(), 121);
}

// Each row gives a key, the scene clicked first and the scene the keyboard must reach. The two
// "stays" rows cover the ends of the list, where the key may neither wrap round nor lose the
// focus.
void TestStudio::sceneListKeysMoveFromAClickedRow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");  // 0: a page on, measured from the view
    QTest::newRow("Down") << int(Qt::Key_Down) << 120 << 121;
    QTest::newRow("Up") << int(Qt::Key_Up) << 120 << 119;
    QTest::newRow("Up at the top stays") << int(Qt::Key_Up) << 1 << 1;
    QTest::newRow("Down at the end stays") << int(Qt::Key_Down) << scenes << scenes;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 120 << 0;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 120 << 0;
    QTest::newRow("Home") << int(Qt::Key_Home) << 120 << 1;
    QTest::newRow("End") << int(Qt::Key_End) << 120 << scenes;
}

// After a click on a row (in a workspace that leaves the keyboard in the list), the list's keys
// move to other rows, made and scrolled into view first, and Return or Space opens the row.
void TestStudio::sceneListKeysMoveFromAClickedRow()
{
    QFETCH(int, key);
    QFETCH(int, from);
    QFETCH(int, to);
    Window window(StudioTest::script(scenes));
    window.state().switchWorkspace(Workspace::board);
    window.settle();
    window.studio->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.studio.get()));
    Sidebar *sidebar = window.studio->sidebar();
    // Row widgets exist just for the part in view, so the row is made and scrolled to before it
    // can be clicked.
    SceneRow *row = sidebar->revealRow(from);
    QVERIFY(row);
    QTest::mouseClick(row->sceneButton(), Qt::LeftButton);
    window.settle();
    QCOMPARE(window.state().selectedScene(), from);
    QCOMPARE(QApplication::focusWidget(), row->sceneButton());

    auto *scroll = sidebar->findChild<QScrollArea *>();
    // A page is the number of whole rows that fit the view, spacing included, and at least 1. If
    // the view were 600 high and a row with its spacing took 50, a page would be 12, and Page Down
    // from 120 would have to reach 132.
    const int page = std::max(1, scroll->viewport()->height() / (SceneList::rowHeight + SceneList::spacing));
    if (to == 0)
        to = key == Qt::Key_PageDown ? from + page : from - page;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    window.settle();
    SceneRow *focused = sidebar->row(to);
    QVERIFY(focused);
    QCOMPARE(QApplication::focusWidget(), focused->sceneButton());
    // The row's corner is mapped into the viewport's coordinates, so contains() asks for the whole
    // row in view. A row cut off at the upper or lower edge fails.
    const QRect shown(focused->mapTo(scroll->viewport(), QPoint(0, 0)), focused->size());
    QVERIFY(scroll->viewport()->rect().contains(shown));
    // Moving the keyboard does not choose; Return does, then Space on the next row.
    QCOMPARE(window.state().selectedScene(), from);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    window.settle();
    QCOMPARE(window.state().selectedScene(), to);
    // The step after opening goes down, except from the last scene, where it must go up: from 300
    // the next is 299, from 121 it is 122.
    const int next = to == scenes ? scenes - 1 : to + 1;
    QTest::keyClick(QApplication::focusWidget(), to == scenes ? Qt::Key_Up : Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    window.settle();
    QCOMPARE(window.state().selectedScene(), next);
    QCOMPARE(QApplication::focusWidget(), sidebar->row(next)->sceneButton());
}

namespace {

// Counts the paints each watched widget receives.
class PaintCounter : public QObject {
public:
    QHash<QObject *, int> paints;
    // Watching starts the count at 0, so a widget that is never painted is told apart by its
    // number. Calling it again for the same widget starts that count afresh.
    void watch(QWidget *widget)
    {
        paints.insert(widget, 0);
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Paint events are counted as they arrive, before the widget handles them. Returning false
        // lets each event go on, so the watched rows draw as usual.
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        return false;
    }
};

} // namespace

// A key moves every later scene's range but changes none of their rows: they are not repainted,
// and still lead to their scenes. Repainting them all cost a long script tens of milliseconds a key.
void TestStudio::typingRepaintsOnlyTheSceneRowsItChanges()
{
    Window window(StudioTest::script(5));
    Sidebar *sidebar = window.studio->sidebar();
    ScriptEditor *editor = window.editor();
    QTextCursor cursor = editor->textView()->textCursor();
    // A heading such as "INT. ROOM 2 - DAY" has 17 characters, so 20 from the scene's start lies
    // past it. The key typed there lengthens scene 1 without changing any title.
    cursor.setPosition(int(window.fixture.library->analysis().scenes.at(0).range.location + 20));
    editor->textView()->setTextCursor(cursor);
    // Moving the caret may itself repaint rows. Settling before the counter exists keeps those
    // paints out of the numbers.
    window.settle();
    PaintCounter counter;
    for (SceneRow *row : sidebar->rows())
        counter.watch(row->sceneButton());

    QTest::keyClicks(editor->textView(), QStringLiteral("x"));
    window.settle();
    // Row 1 is left out because the typing happens in its scene, and the test makes no claim about
    // that row's paints.
    for (int number = 2; number <= 5; ++number)
        QCOMPARE(counter.paints.value(sidebar->row(number)->sceneButton()), 0);
    // Not being repainted must not leave a row out of date. Scene 5 now begins one character
    // later, and its row has to hold that new range, or a click would lead to the wrong place.
    QCOMPARE(sidebar->row(5)->scene(), window.fixture.library->analysis().scenes.at(4));

    // The second heading changes: its row shows the new title.
    cursor.setPosition(int(window.fixture.library->analysis().scenes.at(1).range.location + 9));
    editor->textView()->setTextCursor(cursor);
    QTest::keyClicks(editor->textView(), QStringLiteral("S"));
    window.settle();
    QCOMPARE(sidebar->row(2)->scene().title, QStringLiteral("INT. ROOMS 2 - DAY"));
    QCOMPARE(sidebar->row(2)->sceneButton()->accessibleName(), QStringLiteral("INT. ROOMS 2 - DAY"));
    QVERIFY(counter.paints.value(sidebar->row(2)->sceneButton()) > 0);
    // The counts were never reset, so a 0 here covers both keys: row 4 has not been painted since
    // watching began.
    QCOMPARE(counter.paints.value(sidebar->row(4)->sceneButton()), 0);
}

// The script ends in three newlines, which must shrink to the single blank line that goes before a
// heading. The caret then stands after "INT. ", at the very end, ready for the place's name.
void TestStudio::addSceneButtonPutsTheCaretAfterTheHeading()
{
    Window window(QStringLiteral("INT. A - DAY\n\nShe waits.\n\n\n"));
    QTest::mouseClick(window.studio->sidebar()->addSceneButton(), Qt::LeftButton);
    window.settle();
    const QString expected = QStringLiteral("INT. A - DAY\n\nShe waits.\n\nINT. ");
    QCOMPARE(window.fixture.library->draft().source, expected);
    QCOMPARE(window.editor()->text(), expected);
    QCOMPARE(window.editor()->selection(), (TextRange{expected.size(), 0}));
    // The unfinished heading already counts as a scene, so the sidebar has a second row at once.
    QCOMPARE(window.studio->sidebar()->rows().size(), 2);
}

// Ties three widths together: the paper follows the room's width, cut to whole pixels, and the
// editor's text takes the paper's width less 120.
void TestStudio::paperFollowsTheColumnWidth()
{
    Window window(StudioTest::script(1));
    WritingRoom *room = window.studio->writingRoom();
    QCOMPARE(room->paper()->width(), int(StudioFigures::paperWidth(room->width())));
    QCOMPARE(window.editor()->description().contentWidth, room->paperWidth() - 120);
    QCOMPARE(room->heading()->title(), QStringLiteral("The Long Night"));
}

void TestStudio::tagButtonNeedsASelection()
{
    Window window(StudioTest::script(1));
    WritingRoom *room = window.studio->writingRoom();
    QVERIFY(!room->tagButton()->isEnabled());
    QCOMPARE(room->tagButton()->text(), QStringLiteral("Tag Selection"));
    ScriptEditor *editor = window.editor();
    // The word is found in the editor's own text, and its seven letters give the end of the
    // selection. KeepAnchor leaves the anchor at the start while the position moves, which is what
    // makes it a selection.
    const qsizetype at = editor->text().indexOf(QStringLiteral("happens"));
    QTextCursor cursor = editor->textView()->textCursor();
    cursor.setPosition(int(at));
    cursor.setPosition(int(at + 7), QTextCursor::KeepAnchor);
    editor->textView()->setTextCursor(cursor);
    window.settle();
    QVERIFY(room->tagButton()->isEnabled());
    QTest::mouseClick(room->tagButton(), Qt::LeftButton);
    // The click opens the tag editor in the state. Its excerpt has to be the selected word
    // exactly, with no neighbouring character from the line.
    QVERIFY(window.state().tagEditor());
    QCOMPARE(window.state().tagEditor()->excerpt, QStringLiteral("happens"));
}

// The window is first filled with things that belong to one project: an open search, a query and
// scene 3 selected. Adding another project must clear them, for the new script has just one scene
// and a kept number 3 would point at nothing.
void TestStudio::anotherProjectResetsTheWindow()
{
    Window window(StudioTest::script(3));
    window.state().perform(Action::find, {});
    window.state().setQuery(QStringLiteral("room"));
    QTest::mouseClick(window.studio->sidebar()->row(3)->sceneButton(), Qt::LeftButton);
    window.settle();
    ScriptEditor *before = window.editor();
    Draft other;
    other.title = QStringLiteral("Other");
    other.source = StudioTest::script(1);
    window.fixture.library->add(other);
    window.settle();
    QCOMPARE(window.state().selectedScene(), 1);
    QVERIFY(!window.state().showSearch());
    QVERIFY(window.state().query().isEmpty());
    // An editor built anew can happen to get the old one's address, so the pointer alone decides
    // nothing. Either a different editor or the new script in the same one is accepted.
    QVERIFY(window.editor() != before || window.editor()->text() == other.source);
    QCOMPARE(window.editor()->text(), other.source);
    QCOMPARE(window.studio->writingRoom()->heading()->title(), QStringLiteral("Other"));
}

// The application as it runs, with the project window over the fixture's store.
static InkwardenApp::Options applicationOptions(StudioFixture &fixture)
{
    // The lambdas below keep this pointer and a reference to the fixture, so the fixture has to
    // outlive the application. The tests declare it first, and it is destroyed last.
    Library *library = fixture.library.get();
    InkwardenApp::Options options;
    options.settings = fixture.settings.get();
    options.updates = std::make_unique<FakeUpdateBackend>();
    options.relocation = ApplicationsFolder::Environment{};
    options.store.drafts = [library] { return library->drafts(); };
    options.store.select = [library](const QUuid &id) { library->select(id); };
    // The application calls this with its own bindings, so the window and the bookshelf share one
    // appearance and one idea of which of them is showing. The studio is created with a parent,
    // which then owns and deletes it.
    options.projectWindow = [&fixture](Binding<StudioAppearance> appearance, Binding<bool> showsLibrary,
                                       QWidget *parent) -> QWidget * {
        return new Studio(*fixture.library, std::move(appearance), std::move(showsLibrary), fixture.settings.get(),
                          parent);
    };
    return options;
}

void TestStudio::applicationShowsTheWindowForAnOpenProject()
{
    // No script is opened here, so the project shown is the sample that the fixture's library
    // starts with, as the comparisons with Draft::sample() require.
    StudioFixture fixture;
    InkwardenApp app(applicationOptions(fixture));
    app.show();
    auto *studio = app.window()->findChild<Studio *>();
    QVERIFY(studio);
    QVERIFY(app.bookshelf()->isVisible()); // the bookshelf comes first
    // The project window already exists behind the bookshelf, merely hidden. Leaving the library
    // shows this same object, which is why the pointer stays good below.
    QVERIFY(!studio->isVisible());

    app.setShowsLibrary(false);
    QCoreApplication::processEvents();
    QVERIFY(studio->isVisible());
    QCOMPARE(studio->writingRoom()->heading()->title(), Draft::sample().title);
    // The editor may be built a few turns after the window appears, so the condition tests the
    // pointer first and is tried again until the text is there.
    QTRY_VERIFY(studio->editor() && studio->editor()->text() == Draft::sample().source);
    // Typing right after opening a project goes into the script.
    app.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.window()));
    QTRY_VERIFY(studio->editor()->hasFocus());
}

// The window once came back from the bookshelf in focus mode, with no sidebar to find the way.
void TestStudio::openingFromTheBookshelfEndsFocusMode()
{
    StudioFixture fixture;
    Library &library = *fixture.library;
    const Draft other = fixture.open(StudioTest::script(2), u"Other"_s);
    InkwardenApp app(applicationOptions(fixture));
    app.show();
    auto *studio = app.window()->findChild<Studio *>();
    QVERIFY(studio);
    app.setShowsLibrary(false);
    post(Action::focus);
    QCoreApplication::processEvents();
    QVERIFY(studio->state().focused());
    QVERIFY(!studio->sidebar()->isVisible());

    // Each round opens a project from focus mode. The first leaves the sample selected, so the
    // second, with the other script, is sure to change project while the window is already in use.
    for (const QUuid &id : {Draft::sample().id, other.id}) {
        app.setShowsLibrary(true);
        // The application is told by hand that the store has changed before the covers are looked
        // up, so the shelves can include the script opened above.
        app.storeChanged();
        if (!studio->state().focused())
            post(Action::focus); // switched on behind the bookshelf, it ends all the same
        QVERIFY(studio->state().focused());
        // Covers are found by project id, and value() gives a null pointer for an unknown one, so
        // the check below stops the test before the click.
        BookCover *cover = app.bookshelf()->shelves()->covers().value(id);
        QVERIFY(cover);
        cover->click();
        QCoreApplication::processEvents();
        QVERIFY(!app.showsLibrary());
        QCOMPARE(library.selected(), id);
        QVERIFY(!studio->state().focused());
        QVERIFY(studio->sidebar()->isVisible());
        QVERIFY(studio->inspectorPanel()->isVisible());
    }
}

void TestStudio::selectedSceneRowScrollsIntoView()
{
    Window window(StudioTest::script(60));
    Sidebar *sidebar = window.studio->sidebar();
    // Row 58 must not exist yet. Otherwise it would be in view from the start, and the test would
    // pass without any scrolling.
    QVERIFY(!sidebar->row(58));
    window.state().setSelectedScene(58); // chosen elsewhere, e.g. by the caret
    window.settle();
    SceneRow *row = sidebar->row(58);
    QVERIFY(row);
    // A row's parent is the widget that the scroll area holds, and that widget's parent is the
    // viewport. Another layer put between them would make this the wrong widget.
    QWidget *viewport = row->parentWidget()->parentWidget();
    QVERIFY(viewport->rect().contains(QRect(row->mapTo(viewport, QPoint(0, 0)), row->size())));
    QVERIFY(row->isCurrent());
}

// Both settings are changed through the state with the editor already up, so it has to take them
// without being built again. The size must also reach the stored settings under its key.
void TestStudio::editorSettingsReachTheEditorAtOnce()
{
    Window window(StudioTest::script(1));
    window.state().setFontSize(16);
    window.state().setHideMarkers(false);
    window.settle();
    QCOMPARE(window.editor()->description().fontSize, 16.0);
    QVERIFY(!window.editor()->description().hideMarkers);
    QCOMPARE(window.fixture.settings->value(QStringLiteral("editor.fontSize")).toDouble(), 16.0);
}

// Zero pages stands for the ordinary script of 1,200 scenes. The sizes are applied one after
// another in the same window, so a row with three also checks that small shifts do not add up. The
// last two columns choose between watching a selection or the first line shown, and whether the
// page is at the script's end.
void TestStudio::aNewTextSizeKeepsWhatTheWriterSees_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("sizes");
    QTest::addColumn<bool>("selecting");
    QTest::addColumn<bool>("atTheEnd");
    QTest::newRow("Extra Large, a selection on screen") << 0 << QStringList{u"Extra Large"_s} << true << false;
    QTest::newRow("Small, a selection on screen") << 0 << QStringList{u"Small"_s} << true << false;
    QTest::newRow("Extra Large, no selection: the first line shown")
        << 0 << QStringList{u"Extra Large"_s} << false << false;
    QTest::newRow("Small, no selection: the first line shown") << 0 << QStringList{u"Small"_s} << false << false;
    QTest::newRow("1,500 pages, three lines near the end, Extra Large then Large")
        << 1500 << QStringList{u"Extra Large"_s, u"Large"_s} << true << false;
    QTest::newRow("1,500 pages, no selection, Small then Standard")
        << 1500 << QStringList{u"Small"_s, u"Standard"_s} << false << false;
    QTest::newRow("1,500 pages, the last lines but one at the page's foot, Small, Extra Large, Large")
        << 1500 << QStringList{u"Small"_s, u"Extra Large"_s, u"Large"_s} << true << true;
}

// Far into a long script, a new text size from the Editor Settings menu keeps the selection (or the
// first line shown) where it was on screen, where the view kept its pixel offset and showed other
// scenes, and draws the selection selected. At 1,500 pages the lines around it are restyled at once
// and the rest while idle, and it stays in place meanwhile.
void TestStudio::aNewTextSizeKeepsWhatTheWriterSees()
{
    QFETCH(int, pages);
    QFETCH(QStringList, sizes);
    QFETCH(bool, selecting);
    QFETCH(bool, atTheEnd);
    Window window(pages > 0 ? StudioTest::pages(pages) : StudioTest::script(1200));
    ScriptEditor *editor = window.editor();
    QTextEdit *view = editor->textView();
    // The searched text ends in a space, so the number has to be 700 exactly. It is 14 characters
    // long, which is where the 14 on the next line comes from.
    int start = int(editor->text().indexOf(u"INT. ROOM 700 "_s));
    int end = start + 14;
    // The search runs backwards from a point 2,000 characters before the end, or 200 for the rows
    // at the page's foot, so some script is left below the selection. The newline in the searched
    // text keeps out places where the name stands inside a sentence.
    if (pages > 0) {
        // Three lines near the end: a cue, its parenthetical and its speech.
        start = int(editor->text().lastIndexOf(u"MARGARET\n"_s, editor->text().size() - (atTheEnd ? 200 : 2000)));
        const QList<ScriptLine> &lines = editor->parsed();
        // lineAt() returns a pointer into the list, and taking the list's first address from it
        // gives the line's index. Two further on is the speech, and its start plus its raw length
        // ends the selection at its last character.
        const qsizetype line = ScriptEditing::lineAt(lines, start) - lines.constData();
        end = int(lines.at(line + 2).range.location + lines.at(line + 2).raw.size());
    }
    // Covers both searches at once: a text that was not found gives -1.
    QVERIFY(start > 0);
    QScrollBar *bar = view->verticalScrollBar();
    if (atTheEnd) {
        // The page shows the script's end, the selection near its foot.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        window.settle();
    }
    QTextCursor cursor(view->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
    if (!atTheEnd) {
        // First the selection is brought on screen, then it is moved to the middle. cursorRect()
        // is measured from the viewport's top, so with a viewport 600 high and the cursor at 580
        // the bar moves on by 580 - 300 = 280.
        view->ensureCursorVisible();
        bar->setValue(bar->value() + view->cursorRect(cursor).top() - view->viewport()->height() / 2);
    }
    window.settle();
    // For the rows without a selection, the place was needed only to scroll far into the script.
    // The caret then goes back to the start, so it cannot be what holds the page in place.
    if (!selecting) {
        cursor.setPosition(0);
        view->setTextCursor(cursor);
        window.settle();
    }
    // Answers with the height on screen of a place in the text, measured from the viewport's top.
    // The place is a character position, which a new size leaves alone, while pixel offsets in the
    // document all change.
    const auto shownAt = [&](int position) {
        QTextCursor at(view->document());
        at.setPosition(position);
        return view->cursorRect(at).top();
    };
    const int watched = selecting ? start : view->cursorForPosition(QPoint(0, 0)).position();
    int before = shownAt(watched);
    // In place: where it was, or, with the script's end on the page, as near as the end lets the page
    // go (a smaller size leaves less text below it, and the page ends at the script's last line).
    const auto inPlace = [&] {
        // Two pixels either way count as in place. Otherwise the text may have moved down only,
        // with the bar at its maximum and the last line near the foot of the page. For a viewport
        // 600 high, that line's lower edge has to lie from 541 to 640.
        const int shown = shownAt(watched);
        if (std::abs(shown - before) <= 2)
            return true;
        const int foot = shownAt(int(view->document()->characterCount() - 1)) + view->fontMetrics().height();
        const int height = view->viewport()->height();
        return atTheEnd && shown > before && bar->value() == bar->maximum() && foot <= height + 40 && foot > height - 60;
    };
    // Text, selection and number of undo steps are kept to show that a new size is no edit: it may
    // restyle the document, but Undo must not find anything new to take back.
    const QString text = editor->text();
    const TextRange selection = editor->selection();
    const auto undoSteps = editor->history().undoCount();

    QMenu *settings = window.studio->writingRoom()->settingsButton()->menu();
    QMenu *menu = nullptr;
    for (QAction *action : settings->actions()) {
        if (action->text() == u"Editor Text Size"_s)
            menu = action->menu();
    }
    QVERIFY(menu);
    // The points that each name in the menu stands for. value() would give 0 for a name missing
    // here, so a size added to the test's rows needs an entry too.
    const QHash<QString, double> points{
        {u"Small"_s, 11.0}, {u"Standard"_s, 13.0}, {u"Large"_s, 16.0}, {u"Extra Large"_s, 18.0}};
    for (const QString &size : std::as_const(sizes)) {
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->text() == size)
                chosen = action;
        }
        QVERIFY(chosen);
        chosen->trigger();
        window.settle();
        QCOMPARE(editor->description().fontSize, points.value(size));
        QCOMPARE(editor->text(), text);
        QCOMPARE(editor->selection(), selection);
        QCOMPARE(editor->history().undoCount(), undoSteps);
        QVERIFY2(inPlace(), qPrintable(u"%1: shown at %2, was at %3"_s.arg(size).arg(shownAt(watched)).arg(before)));
        // The paragraph shown there is in the new size: its lines as high as the size asks.
        QTextCursor at(view->document());
        at.setPosition(watched);
        // Line height grows with the size from 20 at 13 points, rounded up: 11 points give 17, 16
        // give 25 and 18 give 28. The paragraph must be a whole number of such lines, so 56 at 18
        // points is right for two lines, while 40, left from 13 points, is not.
        const qreal lineHeight = std::ceil(points.value(size) * 20 / 13);
        const qreal height = view->document()->documentLayout()->blockBoundingRect(at.block()).height();
        QVERIFY2(height >= lineHeight && std::fmod(height, lineHeight) == 0,
                 qPrintable(u"%1: a paragraph %2 high"_s.arg(size).arg(height)));
        if (selecting) {
            // Drawn selected, in the selection's colour: its last line, the widest.
            const QImage page = view->viewport()->grab().toImage();
            // One less than the end puts this cursor beside the selection's last character, on its
            // last line. The row of pixels through the middle of that line is then searched for
            // the highlight colour, and more than 20 are asked for so that a few stray ones do not
            // pass.
            QTextCursor last(view->document());
            last.setPosition(end - 1);
            const QRect line = view->cursorRect(last);
            const QColor selected = view->palette().color(QPalette::Highlight);
            int marked = 0;
            for (int x = 0; x < page.width(); ++x)
                marked += page.pixel(x, line.center().y()) == selected.rgb() ? 1 : 0;
            QVERIFY2(marked > 20, qPrintable(u"%1: %2 pixels of the selection's colour"_s.arg(size).arg(marked)));
        }
        // And it stays there while the rest is restyled and laid out.
        for (int turn = 0; turn < 100; ++turn)
            QCoreApplication::processEvents();
        // By now a hundred turns of the event loop have given idle work its chance. The place is
        // checked a second time because text restyled above it changes height and could push it
        // away.
        window.settle();
        QVERIFY2(inPlace(),
                 qPrintable(u"%1, later: shown at %2, was at %3"_s.arg(size).arg(shownAt(watched)).arg(before)));
        // The next size is measured from where this one left the text. At the script's end the
        // place may rightly have moved, and the old value would then count that move again.
        before = shownAt(watched);
    }
}

void TestStudio::enteringAWorkspaceGivesTheKeyboardToItsMainView_data()
{
    // The same switches are made in two ways. A click can itself move the keyboard to the button,
    // which a shortcut does not, so each way can go wrong on its own.
    QTest::addColumn<bool>("toolbar");
    QTest::newRow("Ctrl+1 to Ctrl+4") << false;
    QTest::newRow("the toolbar's buttons") << true;
}

// Mend: back in the Script workspace the keys went to the Editor Settings button, which Space opened.
void TestStudio::enteringAWorkspaceGivesTheKeyboardToItsMainView()
{
    QFETCH(bool, toolbar);
    StudioFixture fixture;
    fixture.open(StudioTest::script(3));
    Library &library = *fixture.library;
    InkwardenApp::Options options;
    options.settings = fixture.settings.get();
    options.updates = std::make_unique<FakeUpdateBackend>();
    options.relocation = ApplicationsFolder::Environment{};
    options.store.drafts = [&library] { return library.drafts(); };
    options.store.select = [&library](const QUuid &id) { library.select(id); };
    options.projectWindow = [&](Binding<StudioAppearance> appearance, Binding<bool> showsLibrary,
                                QWidget *parent) -> QWidget * {
        return new Studio(library, std::move(appearance), std::move(showsLibrary), fixture.settings.get(), parent);
    };
    InkwardenApp app(std::move(options));
    app.show();
    app.setShowsLibrary(false);
    app.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.window()));
    auto *studio = app.window()->findChild<Studio *>();
    QVERIFY(studio);

    // Asked afresh on each use, because the script's editor is built again when its workspace
    // comes back and a stored pointer would go stale. The result can be null while there is no
    // editor, so the caller tests it first.
    const auto mainView = [studio](Workspace workspace) -> QWidget * {
        switch (workspace) {
        case Workspace::script:
            return studio->editor();
        case Workspace::board:
            return studio->sceneBoard()->mainView();
        case Workspace::storyboard:
            return studio->storyboard()->mainView();
        case Workspace::production:
            return studio->productionView()->mainView();
        }
        return nullptr;
    };
    const auto enter = [&](Workspace workspace) {
        // Shortcut and toolbar button share the order of allWorkspaces(): index 0 is Ctrl+1 and
        // the first segment, index 3 is Ctrl+4 and the fourth.
        const auto index = int(allWorkspaces().indexOf(workspace));
        if (toolbar)
            studio->toolbar()->workspaceSegments().at(index)->click();
        else
            QTest::keyClick(app.window(), Qt::Key(Qt::Key_1 + index), Qt::ControlModifier);
    };
    // Every switch, from each workspace to each other.
    for (const Workspace from : allWorkspaces()) {
        for (const Workspace to : allWorkspaces()) {
            if (from == to)
                continue;
            // The round before ended in some other workspace, so the starting one is entered first
            // and waited for. With that, the switch being tested always begins where the message
            // on failure says it did.
            enter(from);
            QTRY_COMPARE(studio->state().workspace(), from);
            enter(to);
            QTRY_COMPARE(studio->state().workspace(), to);
            // The macro tries the whole condition again until it holds or time runs out, calling
            // mainView() each time. An editor that appears late is therefore still found, and on
            // failure the message names the widget that has the focus instead.
            QTRY_VERIFY2(mainView(to) && mainView(to)->hasFocus(),
                         qPrintable(u"%1 to %2: the focus is on %3"_s.arg(
                             rawValue(from), rawValue(to),
                             QApplication::focusWidget() ? QString::fromLatin1(QApplication::focusWidget()->metaObject()->className())
                                                         : u"nothing"_s)));
        }
    }
}

// Mend: Edit > Paste with a clipboard holding no text ended the application.
void TestStudio::editPasteInsertsOnlyPlainText()
{
    // The caret is put at the script's end before anything is pasted, so whatever a paste inserts
    // would show after "He runs.".
    StudioFixture fixture;
    fixture.open(u"He runs."_s);
    InkwardenApp app(applicationOptions(fixture));
    app.show();
    app.setShowsLibrary(false);
    app.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.window()));
    auto *studio = app.window()->findChild<Studio *>();
    QVERIFY(studio);
    QTRY_VERIFY(studio->editor() && studio->editor()->textView()->hasFocus());
    ScriptEditor *editor = studio->editor();
    QTextCursor end = editor->textView()->textCursor();
    end.movePosition(QTextCursor::End);
    editor->textView()->setTextCursor(end);

    QAction *paste = nullptr;
    for (QAction *menu : app.window()->menuBar()->actions()) {
        // text() returns a copy, so taking out the "&" that marks a mnemonic leaves the real menu
        // unchanged. Entries without a submenu are passed over first, since their menu() is null.
        if (menu->menu() && menu->text().remove(u'&') == u"Edit"_s) {
            for (QAction *item : menu->menu()->actions()) {
                if (item->text().remove(u'&') == u"Paste"_s)
                    paste = item;
            }
        }
    }
    QVERIFY(paste);
    QVERIFY(paste->isEnabled());

    QClipboard *clipboard = QGuiApplication::clipboard();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    auto *image = new QMimeData;
    image->setImageData(picture);
    // The clipboard takes ownership of the data it is given, so neither object is deleted here.
    // The first holds just a picture and the second no format at all, two different ways of having
    // no text to paste.
    clipboard->setMimeData(image);
    paste->trigger();
    clipboard->setMimeData(new QMimeData);
    paste->trigger();
    QCOMPARE(editor->text(), u"He runs."_s);

    // The pasted text has Windows line ends, and each "\r\n" must become a single "\n", in the
    // editor at once and then in the project, which is waited for.
    clipboard->setText(u" She hides.\r\n\r\nINT. CAVE"_s);
    paste->trigger();
    QCOMPARE(editor->text(), u"He runs. She hides.\n\nINT. CAVE"_s);
    QTRY_COMPARE(fixture.library->draft().source, u"He runs. She hides.\n\nINT. CAVE"_s);
}

namespace {

// Makes the first frame the script page draws with a match marked take longer than the mark's whole
// time, as the first frame after a switch to a long script does on a busy machine.
class SlowFrame : public QObject {
public:
    // Set once the slow frame has been held up. It lets the test wait for that frame, and it makes
    // the filter pass later paints without delay.
    bool drawn = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sits on the application and sees the events of every object, so it gives up
        // early on all but paints. The parent is tested here because the next step goes through it
        // to a grandparent.
        if (drawn || event->type() != QEvent::Paint || !watched->parent())
            return false;
        // The page is drawn in the text view's viewport, whose parent is the view and whose
        // grandparent is the editor. The cast gives null for other widgets, a null grandparent
        // included.
        const auto *editor = qobject_cast<ScriptEditor *>(watched->parent()->parent());
        if (editor && watched == editor->textView()->viewport() && editor->foundRange()) {
            // Sleeping here blocks the thread that draws, so the frame comes 1,200 ms late, as if
            // it had been slow to make. The event is then passed on, and the page is still
            // painted.
            QThread::msleep(1200);
            drawn = true;
        }
        return false;
    }
};

} // namespace

void TestStudio::showingATagOrACharacterMarksItAsFindNextDoes_data()
{
    QTest::addColumn<int>("scene");  // the scene whose tag is shown; 0: a cast name in the inspector
    QTest::newRow("Show in Script, a tag in scene 1") << 1;
    QTest::newRow("Show in Script, a tag in scene 35") << 35;
    QTest::newRow("a cast name in the Draft inspector") << 0;
}

// Mend: in an imported script whose scenes repeat, Show in Script opened the script at the scene's
// heading with nothing marked, and a name in the cast list scrolled to the name but marked it only
// after Find Next.
void TestStudio::showingATagOrACharacterMarksItAsFindNextDoes()
{
    QFETCH(int, scene);
    Window window(u"INT. START - DAY\n"_s);
    Library &library = *window.fixture.library;
    // A third-party script written four times over, so that its scenes repeat, imported as a user does.
    QFile original(QStringLiteral(INKWARDEN_TEST_FIXTURES "/third-party/afterwriting-test.fountain"));
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray once = original.readAll();
    const QString path = window.fixture.folder.filePath(u"repeated.fountain"_s);
    QFile repeated(path);
    QVERIFY(repeated.open(QIODevice::WriteOnly));
    // Each copy ends in a line break of its own, so the last line of one copy and the first of the
    // next stay apart.
    for (int copy = 0; copy < 4; ++copy)
        repeated.write(once + "\r\n");
    repeated.close();
    auto chooser = std::make_shared<FakeChooser>();
    chooser->answer = path;
    library.setFileChooser(chooser);
    QVERIFY(library.importDraft());
    window.settle();
    const QList<ScriptScene> scenes = library.analysis().scenes;
    // Scene 35 is tagged and shown below, so the repeated script has to reach that far.
    QVERIFY(scenes.size() >= 35);

    // "action" tagged in scenes 1 and 35, each with all its matches in the scene linked.
    for (int number : {1, 35}) {
        const ScriptScene &tagged = scenes.at(number - 1);
        const qsizetype at = library.draft().source.indexOf(u"action"_s, tagged.range.location, Qt::CaseInsensitive);
        // The search runs on to the end of the script, so a hit is not necessarily in the scene.
        // This keeps a word from a later scene, or no word at all, from being tagged under the
        // wrong number.
        QVERIFY(at >= 0 && at < tagged.range.location + tagged.range.length);
        const QList<TextRange> matches = matchingTagRanges(library.draft(), TextRange{at, 6});
        QVERIFY(matches.size() > 1);
        library.update([&](Draft &draft) {
            for (const TextRange &match : matches)
                QVERIFY(tag(draft, match, u"action"_s, BreakdownDepartment::props));
        });
    }
    window.settle();

    StudioState &state = window.state();
    TextRange expected;
    if (scene > 0) {
        state.switchWorkspace(Workspace::production);
        state.setProductionTab(ProductionReport::items);
        window.settle();
        auto *items = dynamic_cast<TaggedItemsView *>(window.studio->productionView()->tabView(ProductionReport::items));
        QVERIFY(items);
        const ScriptScene &shown = scenes.at(scene - 1);
        const QList<BreakdownTag> tags = library.draft().planning->tagCatalog->tags;
        const QUuid sceneID = library.draft().planning->sceneIDs.at(scene - 1);
        const auto first = std::find_if(tags.cbegin(), tags.cend(), [&](const BreakdownTag &tag) {
            return tag.sceneID == sceneID;
        });
        QVERIFY(first != tags.cend());
        // A tag's range is counted from the start of its scene, while the editor counts from the
        // start of the script. A tag at 40 in a scene that begins at 1,000 is therefore expected
        // at 1,040.
        expected = TextRange{shown.range.location + first->range->location, first->range->length};
        TagOccurrenceRow *row = items->list()->revealTag(first->id);
        QVERIFY(row);
        QCOMPARE(row->actionButton()->text(), u"Show in Script"_s);
        QTest::mouseClick(row->actionButton(), Qt::LeftButton);
    } else {
        state.switchWorkspace(Workspace::script);
        window.settle();
        const QList<QAbstractButton *> names = window.studio->inspectorPanel()->castFindButtons();
        QVERIFY(!names.isEmpty());
        QAbstractButton *name = names.constLast();
        // mid(5) drops "Find " and chopped(14) drops " in the script", so "Find MARGARET in the
        // script" leaves "MARGARET".
        const QString cast = name->toolTip().mid(5).chopped(14);  // "Find NAME in the script"
        // With no match, value(0) gives a default range instead of failing, and the check on its
        // length catches that.
        expected = library.matches(cast).value(0);
        QVERIFY(expected.length > 0);
        QTest::mouseClick(name, Qt::LeftButton);
    }
    SlowFrame slow;
    // The filter goes in after the click but before the event loop runs again. The paints that
    // follow are delivered by QTRY_VERIFY below, which also waits until one of them has been held
    // up.
    qApp->installEventFilter(&slow);
    QTRY_VERIFY(slow.drawn);
    qApp->removeEventFilter(&slow);
    window.settle();
    QCOMPARE(state.workspace(), Workspace::script);
    ScriptEditor *editor = window.editor();
    QVERIFY(editor);
    // Found and still marked once drawn, as Find Next marks a match in a page already drawn.
    QCOMPARE(editor->foundRange(), std::optional<TextRange>(expected));
    QTextCursor start(editor->textView()->document());
    // Both ends of the range are looked up on the page, since a mark that is set but scrolled
    // partly out of view would not help the writer.
    start.setPosition(int(expected.location));
    QTextCursor end(editor->textView()->document());
    end.setPosition(int(expected.end()));
    const QRect viewport = editor->textView()->viewport()->rect();
    QVERIFY(viewport.contains(editor->textView()->cursorRect(start)));
    QVERIFY(viewport.contains(editor->textView()->cursorRect(end)));
}

QTEST_MAIN(TestStudio)
#include "tst_studio.moc"

/*
 * Drives a real studio window over generated scripts of 150 and 1,500 pages and measures in pixels
 * where a line lands after a jump. A test builds one Window, which tags a word in a scene, shows
 * the studio and settles it. It then acts through real clicks and keys, and reads the line's place
 * back with shownAt. Timing is part of what is checked: settle turns the event loop a few times
 * only, so a long script's layout is still unfinished when the jump is made. Positions are
 * therefore measured twice, once right after the jump and again after further turns of background
 * work.
 */
#include "helpers_studio.h"

#include "library/action.h"
#include "library/helpers_library.h"
#include "model/analysis.h"
#include "planning/breakdowntagging.h"
#include "production/charactercastpanel.h"
#include "production/locationbiblepanel.h"
#include "production/productionview.h"
#include "production/taggeditemslist.h"
#include "production/taggeditemsview.h"
#include "production/tagoccurrencerow.h"
#include "studio/editor/scriptdocumentlayout.h"
#include "studio/editor/scripteditor.h"
#include "studio/sceneboard.h"
#include "studio/scenepicker.h"
#include "studio/sidebar.h"
#include "studio/studio.h"
#include "studio/studiocommands.h"
#include "widgets/scenechips.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Background work counts as pending while the layout is incomplete or while one of the editor's
// timers is active with an interval of 0. Qt fires such a timer whenever the event loop has
// nothing else to do, so it marks work done in idle slices. Timers with a real delay are ignored,
// since one of those may run without any layout being due.
bool idleWorkPending(ScriptEditor *editor)
{
    const auto *layout = qobject_cast<ScriptDocumentLayout *>(editor->textView()->document()->documentLayout());
    const QList<QTimer *> timers = editor->findChildren<QTimer *>();
    return !layout->isComplete() || std::any_of(timers.cbegin(), timers.cend(), [](const QTimer *timer) {
        return timer->isActive() && timer->interval() == 0;
    });
}

} // namespace

// Every way of choosing a scene shows its heading near the top of the page, whichever way the
// jump goes, at any length, right after the script opens and later; the script's ends are reached.
class TestSceneJumps : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void chosenSceneIsShownNearTheTop_data();
    void chosenSceneIsShownNearTheTop();
    void theEndsOfTheScriptAreReached_data();
    void theEndsOfTheScriptAreReached();

private:
    // Members are destroyed in reverse order, so the studio goes before the fixture whose library
    // and settings it was given. Keep the studio declared after the fixture. The binding captures
    // this, so a Window must stay where it was built.
    struct Window {
        StudioFixture fixture;
        bool showsLibrary = false;
        std::unique_ptr<Studio> studio;
        QUuid tagID;  // a kettle tagged in the scene three quarters down

        // taggedScene counts from 1, as scene numbers do here, while the list counts from 0: scene
        // 91 is read at index 90.
        Window(const QString &source, int taggedScene)
        {
            fixture.open(source, u"The Long Night"_s);
            fixture.library->update([&](Draft &draft) {
                const QList<ScriptScene> scenes = ScriptAnalysis(draft.source).scenes;
                const ScriptScene &scene = scenes.at(taggedScene - 1);
                // The search starts at the scene's own heading, so a kettle in an earlier scene
                // can't be picked. The length 6 in the range below is that of the word "kettle"
                // and must change with it.
                const qsizetype at = draft.source.indexOf(u"kettle"_s, scene.range.location);
                QVERIFY(::tag(draft, TextRange{at, 6}, u"kettle"_s, BreakdownDepartment::props));
            });
            // Read back after the update, because the tag's id is known only once it is in the
            // catalogue. It is the id by which choose finds the row for Show in Script.
            tagID = fixture.library->draft().planning->tagCatalog->tags.constFirst().id;
            studio = std::make_unique<Studio>(*fixture.library, Binding<StudioAppearance>{},
                                              Binding<bool>{[this] { return showsLibrary; },
                                                            [this](bool shows) { showsLibrary = shows; }},
                                              fixture.settings.get());
            studio->resize(1420, 900);
            studio->show();
            studio->activateWindow();
            settle();
        }

        // Events can make a render necessary and a render can post new events, hence the
        // alternation and one last turn for what the final render posted. The number of turns is
        // fixed on purpose: looping until idle would finish the layout that the "right after
        // opening" rows need unfinished.
        void settle()
        {
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::processEvents();
                studio->render();
            }
            QCoreApplication::processEvents();
        }

        // Turns the loop as the idle window does, until the editor has styled and laid out the script.
        void finishIdleWork()
        {
            // The limit is 120,000 ms, two minutes. When it runs out the loop just ends, without a
            // failure of its own.
            const QDeadlineTimer deadline(120000);
            while (idleWorkPending(editor()) && !deadline.hasExpired())
                QCoreApplication::processEvents();
            settle();
        }

        StudioState &state() { return studio->state(); }
        ScriptEditor *editor() { return studio->editor(); }
        const QList<ScriptScene> scenes() { return fixture.library->analysis().scenes; }
    };

    // Chooses the scene the way named, as the user does.
    static void choose(Window &window, const QString &way, int scene);
    // Where the text at the position is shown: the top and bottom of its line in the page.
    static std::pair<int, int> shownAt(Window &window, qsizetype position);
};

// The way must be spelled exactly as in the data rows; another string ends in the QFAIL. A failed
// QVERIFY leaves only this function, so the caller has to ask whether the test has failed before
// it goes on. On such a failure the last settle is skipped too.
void TestSceneJumps::choose(Window &window, const QString &way, int scene)
{
    if (way == u"sidebar click" || way == u"sidebar Return") {
        // The workspace is switched and settled before a row is asked for, so that the sidebar is
        // up to date when revealRow brings the scene's row into being or into view.
        window.state().switchWorkspace(Workspace::script);
        window.settle();
        SceneRow *row = window.studio->sidebar()->revealRow(scene);
        QVERIFY(row);
        if (way == u"sidebar click") {
            QTest::mouseClick(row->sceneButton(), Qt::LeftButton);
        } else {
            row->sceneButton()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(row->sceneButton(), Qt::Key_Return);
        }
    } else if (way == u"Scene Board") {
        window.state().switchWorkspace(Workspace::board);
        window.settle();
        SceneCard *card = window.studio->sceneBoard()->grid()->reveal(scene);
        QVERIFY(card);
        QTest::mouseClick(card->openButton(), Qt::LeftButton);
    } else if (way == u"Cast chip" || way == u"Locations chip") {
        // Both panels lead to the same kind of chips, so they differ just in which button is used
        // as a landmark for finding them.
        const bool cast = way == u"Cast chip";
        window.state().switchWorkspace(Workspace::production);
        window.state().setProductionTab(cast ? ProductionReport::cast : ProductionReport::locations);
        window.settle();
        ProductionView *production = window.studio->productionView();
        QPushButton *button = nullptr;
        if (cast) {
            button = dynamic_cast<CharacterCastPanel *>(production->tabView(ProductionReport::cast))->sidesButton(u"MARGARET"_s);
        } else {
            // The kitchen's card: odd scenes, the garden's even ones.
            auto *panel = dynamic_cast<LocationBiblePanel *>(production->tabView(ProductionReport::locations));
            const QStringList cards = panel->cardTexts();
            // The place follows from the scene's parity: scene 91 gives 91 % 2 = 1 and so the
            // kitchen, scene 30 gives 0 and so the garden.
            const QString place = scene % 2 ? u"KITCHEN"_s : u"GARDEN"_s;
            for (qsizetype card = 0; card < cards.size() && !button; ++card) {
                // Only the part of the card's text before the first " | " is compared, so a place
                // named further on in the card doesn't match. The loop stops at the first card
                // that yields a button.
                if (cards.at(card).section(u" | "_s, 0, 0).contains(place, Qt::CaseInsensitive))
                    button = panel->editButton(card);
            }
        }
        QVERIFY(button);
        // The chips are looked for under the button's own parent, which keeps the search to that
        // card and away from the chips of other cards.
        auto *chips = button->parentWidget()->findChild<SceneChips *>();
        QVERIFY(chips && chips->isVisible());
        // A chip's index isn't its scene number, since a card lists just some of the scenes. It
        // stays -1 when the scene isn't among them, and the check below then fails.
        qsizetype chip = -1;
        for (qsizetype k = 0; k < chips->scenes().size(); ++k) {
            if (chips->scenes().at(k).number == scene)
                chip = k;
        }
        QVERIFY(chip >= 0);
        // The chip is chosen by keyboard: focus first, then the current chip, then Space, which
        // acts on the current one.
        chips->setFocus(Qt::TabFocusReason);
        chips->setCurrentChip(chip);
        QTest::keyClick(chips, Qt::Key_Space);
    } else if (way == u"Show in Script") {
        window.state().switchWorkspace(Workspace::production);
        window.state().setProductionTab(ProductionReport::items);
        window.settle();
        auto *items = dynamic_cast<TaggedItemsView *>(window.studio->productionView()->tabView(ProductionReport::items));
        QVERIFY(items);
        // The scene argument plays no part here. The jump goes to wherever the constructor put the
        // tag, so the caller must have tagged the scene it expects.
        TagOccurrenceRow *row = items->list()->revealTag(window.tagID);
        QVERIFY(row);
        QTest::mouseClick(row->actionButton(), Qt::LeftButton);
    } else if (way == u"Go to Scene") {
        window.state().switchWorkspace(Workspace::script);
        window.settle();
        // The picker comes up in answer to the posted action, so the window is settled before the
        // picker is asked for.
        post(Action::goToScene);
        window.settle();
        ScenePicker *picker = window.studio->commands()->scenePicker();
        QVERIFY(picker);
        picker->searchField()->setText(QString::number(scene));
        QTest::keyClick(picker->searchField(), Qt::Key_Return);
    } else {
        QFAIL("no such way");
    }
    window.settle();
}

// The rectangle is in the viewport's coordinates, so a negative top means the line begins above
// the visible page. A separate cursor is used, which leaves the editor's own selection and scroll
// position alone.
std::pair<int, int> TestSceneJumps::shownAt(Window &window, qsizetype position)
{
    QTextEdit *view = window.editor()->textView();
    QTextCursor at(view->document());
    at.setPosition(int(position));
    const QRect rect = view->cursorRect(at);
    return {rect.top(), rect.bottom()};
}

void TestSceneJumps::chosenSceneIsShownNearTheTop_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<bool>("settled");
    const QStringList ways{u"sidebar click"_s, u"sidebar Return"_s,  u"Scene Board"_s, u"Cast chip"_s,
                           u"Locations chip"_s, u"Show in Script"_s, u"Go to Scene"_s};
    // Seven ways, two lengths, two directions and two timings give 7 × 2 × 2 × 2 = 56 rows.
    for (const QString &way : ways) {
        for (const int pages : {150, 1500}) {
            for (const bool backward : {false, true}) {
                for (const bool settled : {false, true}) {
                    const QString name = u"%1, %2 pages, %3, %4"_s.arg(way)
                                             .arg(pages)
                                             .arg(backward ? u"backward"_s : u"forward"_s)
                                             .arg(settled ? u"later"_s : u"right after opening"_s);
                    QTest::newRow(qPrintable(name)) << way << pages << backward << settled;
                }
            }
        }
    }
}

void TestSceneJumps::chosenSceneIsShownNearTheTop()
{
    QFETCH(QString, way);
    QFETCH(int, pages);
    QFETCH(bool, backward);
    QFETCH(bool, settled);
    const QString &source = StudioTest::pages(pages);
    const int count = int(ScriptAnalysis(source).scenes.size());
    // With 120 scenes, far is 120 * 3 / 4 + 1 = 91 and near is 120 / 4 = 30. Both are scene
    // numbers counted from 1.
    const int far = count * 3 / 4 + 1;   // odd: a kitchen
    const int near = count / 4;
    const bool tagShown = way == u"Show in Script";
    // The tag is the one thing Show in Script can show: the backward row tags the nearer scene.
    Window window(source, tagShown && backward ? near : far);
    ScriptEditor *editor = window.editor();
    QVERIFY(editor);
    if (backward) {
        // The writer is far down the script first.
        QTextCursor cursor = editor->textView()->textCursor();
        // Index count - 3 is the third scene from the end: with 120 scenes, index 117 or scene
        // 118. That lies well below the near scene, so the jump has to go up.
        cursor.setPosition(int(window.scenes().at(count - 3).range.location));
        editor->textView()->setTextCursor(cursor);
        editor->textView()->ensureCursorVisible();
        window.settle();
    }
    if (settled)
        window.finishIdleWork();
    const bool longScript = pages >= 1500;
    // Checks the row's premise. If the layout were already done here, the row would test the same
    // as its "later" twin. The short script is left out, as it may finish while the window
    // settles.
    if (!settled && longScript)
        QVERIFY(idleWorkPending(window.editor()));

    const int scene = backward ? near : far;
    choose(window, way, scene);
    // A QVERIFY that fails inside choose returns from choose alone; without this check the test
    // would go on to measure a jump that never took place.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(window.editor());
    // The background work is still under way right after opening a long script.
    if (!settled && longScript)
        QVERIFY(idleWorkPending(window.editor()));
    const ScriptScene target = window.scenes().at(scene - 1);
    QCOMPARE(window.state().selectedScene(), scene);
    // Show in Script is judged by the word it found, which lies inside the scene, and the other
    // ways by the heading at the scene's start.
    const qsizetype watched = tagShown ? window.editor()->foundRange().value_or(TextRange{}).location
                                       : target.range.location;
    if (tagShown)
        QVERIFY(watched > target.range.location && watched < target.range.end());
    else
        QCOMPARE(window.editor()->selection(), (TextRange{target.range.location, 0}));

    const int height = window.editor()->textView()->viewport()->height();
    const auto [top, bottom] = shownAt(window, watched);
    // The whole line must lie in the top third of the page: in a viewport 840 pixels high, top is
    // at least 0 and bottom at most 280.
    QVERIFY2(top >= 0 && bottom <= height / 3,
             qPrintable(u"shown from %1 to %2 of a page of %3"_s.arg(top).arg(bottom).arg(height)));

    // It stays there while the window styles and lays out the rest.
    for (int turn = 0; turn < 200 && idleWorkPending(window.editor()); ++turn)
        QCoreApplication::processEvents();
    window.settle();
    QCOMPARE(shownAt(window, watched).first, top);
}

void TestSceneJumps::theEndsOfTheScriptAreReached_data()
{
    QTest::addColumn<int>("pages");
    QTest::newRow("150 pages") << 150;
    QTest::newRow("1,500 pages") << 1500;
}

// Ctrl+End right after opening shows the last line at the page's foot, and it stays there while the
// rest is laid out; Ctrl+Home goes back to the first.
void TestSceneJumps::theEndsOfTheScriptAreReached()
{
    QFETCH(int, pages);
    // The tag goes into scene 1 merely because the constructor needs a scene; this test doesn't
    // use it.
    Window window(StudioTest::pages(pages), 1);
    QTextEdit *view = window.editor()->textView();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    window.settle();
    // The text's size is the position after its last character, which is where the caret belongs
    // after Ctrl+End.
    const qsizetype end = window.editor()->text().size();
    QCOMPARE(window.editor()->selection(), (TextRange{end, 0}));
    QScrollBar *bar = view->verticalScrollBar();
    const int height = view->viewport()->height();
    // Run twice, and the scroll bar's maximum is read afresh each time, because laying out more of
    // the script can change it. In a viewport 800 pixels high, the last line's bottom must fall
    // between 741 and 799.
    const auto shownEnd = [&] {
        const auto [top, bottom] = shownAt(window, end);
        QVERIFY2(top >= 0 && bottom < height && bottom > height - 60,
                 qPrintable(u"the end shown from %1 to %2 of %3"_s.arg(top).arg(bottom).arg(height)));
        QCOMPARE(bar->value(), bar->maximum());
    };
    shownEnd();
    // These turns let the layout above the last line grow or shrink, which would push the line off
    // the foot if the scroll position weren't kept in step.
    for (int turn = 0; turn < 200 && idleWorkPending(window.editor()); ++turn)
        QCoreApplication::processEvents();
    window.settle();
    shownEnd();

    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    window.settle();
    QCOMPARE(window.editor()->selection(), (TextRange{0, 0}));
    // The caret at position 0 isn't enough: the page must also be scrolled fully up.
    QCOMPARE(bar->value(), 0);
}

QTEST_MAIN(TestSceneJumps)
#include "tst_scenejumps.moc"

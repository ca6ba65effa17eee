// After a sheet opened from one of the window's buttons closes, the writer's keys reach the script.
#include "helpers_studio.h"

#include "library/action.h"
#include "library/studiostate.h"
#include "memos/voicememospanel.h"
#include "memos/voicememossheet.h"
#include "production/breakdowntagsheet.h"
#include "production/characterbiblesheet.h"
#include "production/productionsheets.h"
#include "studio/editor/scripteditor.h"
#include "studio/inspectorpanel.h"
#include "studio/projectdetailssheet.h"
#include "studio/revisioncomparisonview.h"
#include "studio/rewriteview.h"
#include "studio/scenepicker.h"
#include "studio/sidebar.h"
#include "studio/snapshotnamesheet.h"
#include "studio/statusbar.h"
#include "studio/studio.h"
#include "studio/studiocommands.h"
#include "studio/studiotoolbar.h"
#include "studio/writingroom.h"
#include "widgets/applicationstyle.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The project window as the application builds it: in a main window, which takes its toolbar.
struct Window {
    // The main window owns the studio as its central widget and deletes it, so the plain pointer
    // needs no delete. Being declared after the fixture, the main window is destroyed first, while
    // the library the studio refers to is still there.
    StudioFixture fixture;
    bool showsLibrary = false;
    QMainWindow main;
    Studio *studio;

    Window()
    {
        // The rows depend on this text: one selects the word "door", another opens the bible of a
        // cast member, here MARA. It holds no "zq", so finding that later proves the keys arrived.
        fixture.open(u"INT. KITCHEN - NIGHT\n\nMARA waits by the door.\n\nMARA\nLate again.\n"_s);
        studio = new Studio(*fixture.library, Binding<StudioAppearance>{},
                            Binding<bool>{[this] { return showsLibrary; }, [this](bool shows) { showsLibrary = shows; }},
                            fixture.settings.get());
        main.setCentralWidget(studio);
        main.resize(1420, 900);
        main.show();
        settle();
    }

    // Events and renders alternate because each can give rise to the other; the last turn handles
    // what the final render posted.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            studio->render();
        }
        QCoreApplication::processEvents();
    }

    StudioState &state() { return studio->state(); }
    QTextEdit *script() { return studio->editor()->textView(); }
};

// Has the next click on a menu button choose the item of this title from its menu.
void chooseOnClick(QToolButton *button, const QString &title)
{
    QTimer::singleShot(0, button, [button, title] {
        QMenu *menu = button->menu();
        QTRY_VERIFY(menu->isVisible());
        for (QAction *action : menu->actions()) {
            if (action->text() == title) {
                // The menu is closed before the action runs, so that the sheet doesn't open while
                // a popup still holds the keyboard and mouse. The failing path below closes it as
                // well, or the click would not return.
                menu->close();
                action->trigger();
                return;
            }
        }
        menu->close();
        QFAIL(qPrintable(u"no menu item "_s + title));
    });
}

// Returns null when no button carries the text, which the test reports when it checks the button.
QToolButton *toolbarButton(Window &w, const QString &text)
{
    for (auto *button : w.studio->toolbar()->findChildren<QToolButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Opens the sheet by clicking a button of the window and returns the button.
using Open = std::function<QAbstractButton *(Window &)>;
// Closes the sheet the way the user would.
using Close = std::function<void(Window &)>;

} // namespace

// A row supplies two functions, one that prepares the window and returns the button to press, and
// one that closes the sheet. The test does the pressing between them, with a real mouse click,
// because a click can move the focus and that is what has to be undone.
class TestSheetFocus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first row and before any window exists. The application takes
    // ownership of the style.
    void initTestCase()
    {
        // The style the application runs in: buttons behave as on the desktop.
        QApplication::setStyle(new ApplicationStyle);
    }

    // The closing functions look the sheet up when they run, since it exists only after the click.
    // A QVERIFY failing in one of them returns from that function alone and marks the row as
    // failed.
    void typingAfterASheetReachesTheScript_data()
    {
        QTest::addColumn<Open>("open");
        QTest::addColumn<Close>("close");

        // Shared by the saved and the cancelled row. The inspector is shown and settled first, as
        // the test insists on a button that is visible and enabled.
        const Open saveSnapshot = [](Window &w) {
            w.state().setInspector(Inspector::history);
            w.state().setShowInspector(true);
            w.settle();
            return w.studio->inspectorPanel()->saveSnapshotButton();
        };
        QTest::newRow("Save Snapshot…, saved") << saveSnapshot << Close([](Window &w) {
            QVERIFY(w.studio->commands()->snapshotSheet());
            w.studio->commands()->snapshotSheet()->saveButton()->click();
        });
        QTest::newRow("Save Snapshot…, cancelled") << saveSnapshot << Close([](Window &w) {
            QVERIFY(w.studio->commands()->snapshotSheet());
            w.studio->commands()->snapshotSheet()->cancelButton()->click();
        });
        QTest::newRow("Compare Revisions") << Open([](Window &w) {
            // The snapshot is taken first so that there is a revision to compare with.
            w.studio->commands()->snapshot(u"First"_s);
            w.state().setInspector(Inspector::history);
            w.settle();
            return w.studio->inspectorPanel()->compareButton();
        }) << Close([](Window &w) {
            QVERIFY(w.studio->commands()->comparisonSheet());
            w.studio->commands()->comparisonSheet()->doneButton()->click();
        });
        QTest::newRow("Tag Selection") << Open([](Window &w) {
            QTextCursor cursor = w.script()->textCursor();
            cursor.setPosition(int(w.studio->editor()->text().indexOf(u"door"_s)));
            // Keeping the anchor turns the move into a selection, from the "d" of "door" to the
            // end of the word. The final check looks for "zq" anywhere in the text, so it holds
            // whether the typed keys replace this selection or follow it.
            cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
            w.script()->setTextCursor(cursor);
            w.settle();
            return w.studio->writingRoom()->tagButton();
        }) << Close([](Window &w) {
            QVERIFY(w.studio->productionSheets()->tagSheet());
            w.studio->productionSheets()->tagSheet()->cancelButton()->click();
        });
        QTest::newRow("Replace… in the find bar") << Open([](Window &w) {
            w.state().perform(Action::find, {});
            w.settle();
            // The focus is put back in the script after the find bar opens, so the click on
            // Replace… starts from the script as in the other rows.
            w.script()->setFocus();
            return w.studio->findBar()->replaceButton();
        }) << Close([](Window &w) {
            QVERIFY(w.studio->commands()->rewriteView());
            w.studio->commands()->rewriteView()->reject();
        });
        QTest::newRow("Voice Memos in the toolbar") << Open([](Window &w) {
            // A toolbar makes its own widget for an action, so the button is reached through the
            // action. The cast yields null if that widget is no button, and the test then fails on
            // its check.
            return qobject_cast<QAbstractButton *>(w.studio->toolbar()->widgetForAction(w.studio->toolbar()->voiceMemosItem()));
        }) << Close([](Window &w) {
            QVERIFY(w.studio->commands()->memoSheet());
            w.studio->commands()->memoSheet()->panel()->doneButton()->click();
        });
        QTest::newRow("Go to Scene… from the Tools button") << Open([](Window &w) {
            QToolButton *tools = toolbarButton(w, u"Tools"_s);
            // The choice is armed here because the test clicks the button as soon as this function
            // returns. A missing button is passed on as null for the test to report.
            if (tools)
                chooseOnClick(tools, u"Go to Scene\u2026"_s);
            return tools;
        }) << Close([](Window &w) {
            QVERIFY(w.studio->commands()->scenePicker());
            w.studio->commands()->scenePicker()->cancelButton()->click();
        });
        // Makes the opening function for one item of a snapshot's menu. The title is captured by
        // value, since the function runs long after this one has returned.
        const auto snapshotMenu = [](const QString &item) {
            return Open([item](Window &w) {
                w.studio->commands()->snapshot(u"First"_s);
                w.state().setInspector(Inspector::history);
                w.state().setShowInspector(true);
                w.settle();
                // value(0) gives null for an empty list where at(0) would assert, so a missing
                // menu ends as a failed check and not a crash.
                QToolButton *menu = w.studio->inspectorPanel()->snapshotMenus().value(0);
                if (menu)
                    chooseOnClick(menu, item);
                return menu;
            });
        };
        QTest::newRow("a snapshot's Rename…") << snapshotMenu(u"Rename\u2026"_s) << Close([](Window &w) {
            QVERIFY(w.studio->commands()->snapshotSheet());
            w.studio->commands()->snapshotSheet()->cancelButton()->click();
        });
        QTest::newRow("a snapshot's Restore…, cancelled") << snapshotMenu(u"Restore\u2026"_s) << Close([](Window &w) {
            QVERIFY(w.studio->commands()->restoreAlert());
            // Cancel is pressed so that the script isn't replaced.
            w.studio->commands()->restoreAlert()->button(QMessageBox::Cancel)->click();
        });
        QTest::newRow("a snapshot's Compare to Current Script") << snapshotMenu(u"Compare to Current Script"_s)
                                                                << Close([](Window &w) {
            QVERIFY(w.studio->commands()->comparisonSheet());
            w.studio->commands()->comparisonSheet()->doneButton()->click();
        });
        QTest::newRow("cast member's bible") << Open([](Window &w) {
            w.state().setInspector(Inspector::draft);
            w.state().setShowInspector(true);
            w.settle();
            return static_cast<QAbstractButton *>(w.studio->inspectorPanel()->castBibleButtons().value(0));
        }) << Close([](Window &w) {
            QVERIFY(w.studio->productionSheets()->characterSheet());
            w.studio->productionSheets()->characterSheet()->cancelButton()->click();
        });
    }
    void typingAfterASheetReachesTheScript()
    {
        QFETCH(Open, open);
        QFETCH(Close, close);
        Window w;
        w.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.main));
        // The starting point must be the script: the test is about the focus coming back to it,
        // which means little if it was never there.
        QTRY_VERIFY(w.script()->hasFocus());
        QAbstractButton *button = open(w);
        QVERIFY(button && button->isVisible() && button->isEnabled());
        // For a menu button this call also covers choosing the item, through the timer armed by
        // the opening function.
        QTest::mouseClick(button, Qt::LeftButton);
        w.settle();
        close(w);
        w.settle();
        // While a modal sheet is up it takes the input, so the keys must wait until none is left.
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        // The desktop gives the window back its activation once the sheet has gone.
        w.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.main));

        // The keys go to the window's handle and not to a widget. Qt then passes them to whichever
        // widget has the focus, which is the very thing under test; sending them to the script's
        // view would hide a lost focus.
        QTest::keyClick(w.main.windowHandle(), Qt::Key_Z);
        QTest::keyClick(w.main.windowHandle(), Qt::Key_Q);
        w.settle();
        // On failure the message names the class of the widget that had the focus, or "nothing" if
        // there was none.
        QVERIFY2(w.studio->editor()->text().contains(u"zq"_s),
                 qPrintable(u"the keys went to %1"_s.arg(QString::fromLatin1(
                     QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing"))));
    }
};

QTEST_MAIN(TestSheetFocus)
#include "tst_sheetfocus.moc"

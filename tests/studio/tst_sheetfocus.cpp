// After a sheet opened from one of the window's buttons closes, the writer's keys reach the script.
#include "helpers_studio.h"

#include "app/applicationstyle.h"
#include "library/action.h"
#include "production/breakdowntagsheet.h"
#include "production/characterbiblesheet.h"
#include "production/productionsheets.h"
#include "studio/editor/scripteditor.h"
#include "studio/inspectorpanel.h"
#include "studio/projectdetailssheet.h"
#include "studio/revisioncomparisonview.h"
#include "studio/rewriteview.h"
#include "studio/sidebar.h"
#include "studio/snapshotnamesheet.h"
#include "studio/statusbar.h"
#include "studio/studio.h"
#include "studio/studiocommands.h"
#include "studio/studiostate.h"
#include "studio/writingroom.h"

#include <QApplication>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

struct Window {
    StudioFixture fixture;
    bool showsLibrary = false;
    std::unique_ptr<Studio> studio;

    Window()
    {
        fixture.open(u"INT. KITCHEN - NIGHT\n\nMARA waits by the door.\n\nMARA\nLate again.\n"_s);
        studio = std::make_unique<Studio>(*fixture.library, Binding<StudioAppearance>{},
                                          Binding<bool>{[this] { return showsLibrary; },
                                                        [this](bool shows) { showsLibrary = shows; }},
                                          fixture.settings.get());
        studio->resize(1420, 900);
        studio->show();
        settle();
    }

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

// Opens the sheet by clicking a button of the window and returns the button.
using Open = std::function<QAbstractButton *(Window &)>;
// Closes the sheet the way the user would.
using Close = std::function<void(Window &)>;

} // namespace

class TestSheetFocus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The style the application runs in: buttons behave as on the desktop.
        QApplication::setStyle(new ApplicationStyle);
    }

    void typingAfterASheetReachesTheScript_data()
    {
        QTest::addColumn<Open>("open");
        QTest::addColumn<Close>("close");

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
            w.script()->setFocus();
            return w.studio->findBar()->replaceButton();
        }) << Close([](Window &w) {
            QVERIFY(w.studio->commands()->rewriteView());
            w.studio->commands()->rewriteView()->reject();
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
        w.studio->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.studio.get()));
        QTRY_VERIFY(w.script()->hasFocus());
        QAbstractButton *button = open(w);
        QVERIFY(button && button->isVisible() && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        w.settle();
        close(w);
        w.settle();
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        // The desktop gives the window back its activation once the sheet has gone.
        w.studio->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.studio.get()));

        QTest::keyClick(w.studio->windowHandle(), Qt::Key_Z);
        QTest::keyClick(w.studio->windowHandle(), Qt::Key_Q);
        w.settle();
        QVERIFY2(w.studio->editor()->text().contains(u"zq"_s),
                 qPrintable(u"the keys went to %1"_s.arg(QString::fromLatin1(
                     QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing"))));
    }
};

QTEST_MAIN(TestSheetFocus)
#include "tst_sheetfocus.moc"

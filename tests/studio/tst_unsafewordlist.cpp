// The spelling toggle and Learn Spelling over a personal word list that is a named pipe: the system
// checker is opened once a run, so this case has an executable of its own.
#include "helpers_studio.h"

#include "library/helpers_fifo.h"
#include "library/helpers_watchdog.h"
#include "library/spellchecker.h"
#include "library/studiostate.h"
#include "studio/editor/scripteditor.h"
#include "studio/editor/scriptspelling.h"
#include "studio/writingroom.h"

#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestUnsafeWordList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aPipeForAWordListNeitherHangsNorStopsSpelling()
    {
        QTemporaryDir enchant;
        qputenv("ENCHANT_CONFIG_DIR", QFile::encodeName(enchant.path()));
        PlantedFifo pipe(enchant.filePath(u"en_US.dic"_s));
        QVERIFY(pipe.made());
        // Opening it would wait on the pipe until its writer comes by, then read nothing: the test
        // fails below rather than hanging; the watchdog ends it if anything reads on for good.
        const Watchdog watchdog("Spelling beside a pipe", std::chrono::seconds(60));

        StudioFixture fixture;
        fixture.open(u"He took teh gun."_s);
        StudioState state(*fixture.library, fixture.settings.get());
        WritingRoom room(state);
        room.resize(900, 700);
        room.show();
        room.render();

        // The real toggle, from the settings menu.
        QMenu *menu = room.settingsButton()->menu();
        emit menu->aboutToShow();
        QAction *toggle = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->text() == u"Check Spelling While Typing"_s)
                toggle = action;
        }
        QVERIFY(toggle && toggle->isEnabled());
        QVERIFY2(toggle->toolTip().contains(u"is not an ordinary file"_s), qPrintable(toggle->toolTip()));
        QElapsedTimer clock;
        clock.start();
        toggle->trigger();
        room.render();
        // The dictionary opens on a worker thread: turning checking on returns at once.
        QVERIFY2(clock.elapsed() < 1000, "turning checking on waited for the dictionary");

        ScriptEditor *editor = room.editor();
        QTRY_VERIFY(editor->spellCheckingActive());
        QTRY_VERIFY(editor->spelling().isComplete());
        QCOMPARE(editor->spelling().misspellings(), (QList<TextRange>{{8, 3}}));
        emit menu->aboutToShow();
        QVERIFY(toggle->isChecked());
        QVERIFY(toggle->toolTip().contains(u"spelling is checked with the system dictionary alone"_s));

        // Learn Spelling from the word's own menu says it cannot keep the word.
        ScriptTextView *view = editor->textView();
        QTextCursor cursor(view->document());
        cursor.setPosition(9);
        std::unique_ptr<QMenu> context(view->contextMenu(view->cursorRect(cursor).center()));
        QAction *learn = nullptr;
        for (QAction *action : context->actions()) {
            if (action->text() == u"Learn Spelling"_s)
                learn = action;
        }
        QVERIFY(learn);
        learn->trigger();
        auto *alert = room.window()->findChild<QMessageBox *>(u"learnSpellingAlert"_s);
        QVERIFY(alert);
        QTRY_VERIFY(alert->isVisible());
        QVERIFY2(alert->text().contains(u"“teh” can’t be kept in your personal word list."_s), qPrintable(alert->text()));
        QVERIFY(alert->text().contains(u"is not an ordinary file"_s));
        alert->button(QMessageBox::Ok)->click();
        QCOMPARE(editor->spelling().misspellings(), (QList<TextRange>{{8, 3}}));
        QVERIFY2(!pipe.heldAReader(), "nothing opened the pipe");
    }
};

QTEST_MAIN(TestUnsafeWordList)
#include "tst_unsafewordlist.moc"

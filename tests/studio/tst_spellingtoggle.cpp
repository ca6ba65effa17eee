/*
 * Checks the spelling switch in the script's settings menu, from the menu item through to the
 * marked words. A test first installs a spell checker, or none, then builds a Room, whose library,
 * state and writing room work over one fixture. The menu action changes the state, render()
 * carries that to the editor, and the misspellings are read back from there once checking is
 * complete.
 */
#include "helpers_studio.h"

#include "library/spellchecker.h"
#include "library/studiostate.h"
#include "studio/editor/scripteditor.h"
#include "studio/editor/scriptspelling.h"
#include "studio/writingroom.h"

#include <QMenu>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A fixed checker that faults one word, so the result does not depend on the dictionaries
// installed on the machine.
struct FlagsTeh : SpellChecker {
    bool isCorrect(const QString &word) override { return word != u"teh"_s; }
    QStringList suggestions(const QString &) override { return {}; }
    void learn(const QString &) override {}
    void ignore(const QString &) override {}
};

// The Script workspace's column over a store of its own.
struct Room {
    StudioFixture fixture;
    std::unique_ptr<StudioState> state;
    std::unique_ptr<WritingRoom> room;

    Room()
    {
        // "He took " is 8 characters long, so the faulted word is the range {8, 3} that the tests
        // expect.
        fixture.open(u"He took teh gun."_s);
        state = std::make_unique<StudioState>(*fixture.library, fixture.settings.get());
        room = std::make_unique<WritingRoom>(*state);
        room->resize(900, 700);
        room->show();
        room->render();
    }

    // The toggle as the menu shows it.
    QAction *toggle() const
    {
        QMenu *menu = room->settingsButton()->menu();
        // The menu is never opened on screen, so the signal is sent by hand to bring its actions
        // up to date before they are read.
        emit menu->aboutToShow();
        for (QAction *action : menu->actions()) {
            if (action->text() == u"Check Spelling While Typing"_s)
                return action;
        }
        return nullptr;
    }
};

} // namespace

class TestSpellingToggle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void withoutADictionaryTheToggleSaysWhy()
    {
        // The checker is replaced before the Room is built, so the editor never starts out with
        // the one from an earlier test.
        replaceSystemSpellChecker(nullptr);
        Room r;
        r.state->setSpellChecking(true);
        r.room->render();
        QAction *toggle = r.toggle();
        QVERIFY(toggle);
        QVERIFY(!toggle->isEnabled());
        QVERIFY(!toggle->isChecked());
        QVERIFY(toggle->toolTip().contains(u"no English (US) dictionary"_s));
        QVERIFY(toggle->toolTip().contains(u"hunspell-en-us"_s));
        QVERIFY(r.room->settingsButton()->menu()->toolTipsVisible());
        // The setting stays as the writer chose it; the editor simply checks nothing.
        QVERIFY(r.state->spellChecking());
        QVERIFY(!r.room->editor()->spellCheckingActive());
    }

    void withADictionaryTheToggleChecksTheScript()
    {
        replaceSystemSpellChecker(std::make_shared<FlagsTeh>());
        Room r;
        QAction *toggle = r.toggle();
        QVERIFY(toggle->isEnabled());
        QVERIFY(!toggle->toolTip().contains(u"dictionary"_s));
        QVERIFY(!toggle->isChecked());
        toggle->trigger();
        QVERIFY(r.state->spellChecking());
        r.room->render();
        // Checking may finish after render() returns, so the test waits before it reads the list.
        QTRY_VERIFY(r.room->editor()->spelling().isComplete());
        QCOMPARE(r.room->editor()->spelling().misspellings(), (QList<TextRange>{{8, 3}}));
        QVERIFY(r.toggle()->isChecked());
        // A chosen spelling is an edit of the project like any other.
        r.room->editor()->replaceMisspelling({8, 3}, u"teh"_s, u"the"_s);
        QCOMPARE(r.fixture.library->draft().source, u"He took the gun."_s);
        QVERIFY(r.room->editor()->spelling().misspellings().isEmpty());
        r.toggle()->trigger();
        r.room->render();
        QVERIFY(r.room->editor()->spelling().misspellings().isEmpty());
    }
};

QTEST_MAIN(TestSpellingToggle)
#include "tst_spellingtoggle.moc"

// The voice memos panel, offscreen with fake audio: recording, saving, listing, deleting, targets
// and leaving while recording.
#include "helpers_memos.h"

#include "library/library.h"
#include "memos/voicememospanel.h"
#include "model/bibles.h"
#include "planning/projectplanning.h"
#include "widgets/applicationstyle.h"
#include "widgets/studiowidgets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QFileInfo>
#include <QDir>

using namespace Qt::StringLiterals;
using VoiceMemos::Attachment;

namespace {

// Presses the alert's button with this text as the user does; false when there is none.
bool press(QMessageBox *alert, const QString &text)
{
    // Callers pass deleteConfirmation() straight in, and that is null when no alert is open, so a
    // missing alert becomes a failed QVERIFY instead of a crash.
    if (!alert)
        return false;
    // The text must match exactly, mnemonic ampersands included. The first match is clicked and
    // the search ends there, since the click may close the alert.
    for (QAbstractButton *button : alert->buttons()) {
        if (button->text() == text) {
            button->click();
            return true;
        }
    }
    return false;
}

// One library in a temporary folder, fake audio and a two-scene project for a single test. Member
// order matters: library is built from folder's path, and on destruction it goes before the folder
// is removed. Tests declare their panels after the fixture, so a panel is gone before the library
// it works on.
struct Fixture {
    QTemporaryDir folder;
    Library library{folder.path()};
    // Shared with the panels made below, so a test can change free space, microphone status or the
    // running recorder while a panel is using them.
    std::shared_ptr<FakeAudio> audio = std::make_shared<FakeAudio>();
    // A copy taken at set-up, good for the project's id and scene ids. Later changes to the
    // library don't appear in it; stored() reads those.
    Draft project;

    // The script has two scenes and goes through preparePlanning() before the project is added,
    // because tests dereference project.planning and index sceneIDs[0] and sceneIDs[1] without
    // checking.
    Fixture()
    {
        Draft draft;
        draft.title = u"Memo Test"_s;
        draft.source = u"INT. KITCHEN - DAY\n\nTea.\n\nEXT. GARDEN - NIGHT\n\nStars.\n"_s;
        preparePlanning(draft);
        library.add(draft);
        project = library.draft();
    }

    // Shows the panel before handing it over, because isVisible() is false for children of a
    // hidden window and many checks rely on it. Without a close action the panel has no Done
    // button.
    std::unique_ptr<VoiceMemosPanel> panel(const Attachment &attachment = Attachment::project(),
                                           std::function<void()> close = {})
    {
        auto made = std::make_unique<VoiceMemosPanel>(library, attachment, std::move(close), audio);
        made->resize(565, 470);
        made->show();
        return made;
    }

    // Reads the current draft afresh and turns an absent list into an empty one. A test that cares
    // about the difference looks at voiceMemos itself.
    QList<VoiceMemo> stored() const { return library.draft().voiceMemos.value_or(QList<VoiceMemo>()); }

    // Records, types and saves one memo, the fake recorder completing its file.
    void recordMemo(VoiceMemosPanel &panel, const QString &title, double seconds = 3)
    {
        panel.titleField()->setText(title);
        panel.recordButton()->click();
        // Set before Stop is pressed, so that the memo being finished has this length. The
        // recorder is fetched through audio again here because it belongs to the recording just
        // started.
        audio->recorder->time = seconds;
        panel.stopButton()->click();
        // Stop merely asks the recorder to finish. The memo is stored after the recorder reports
        // its file complete, so without this call the panel would stay in its finishing state.
        audio->recorder->completeStop();
        settle();
    }
};

// Lists the entries in menu order, submenu titles included. A separator would show up as an empty
// string, so an added one breaks the comparisons below.
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(action->text());
    return texts;
}

} // namespace

// Qt Test runs these slots in the order of declaration. Each test builds its own Fixture, so
// libraries and fake audio are not shared; the application style set in
// longSceneHeadingsStayWithinThePickersWidth() does carry over to the tests after it.
class TestVoiceMemosPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyPanelInvitesARecording();
    void stopAndSaveStoresTheMemoOnceTheFileIsComplete();
    void controlsFollowTheRecording();
    void recordingIsShownOnlyOnceSoundReachesTheFile();
    // Not a test of its own: Qt Test finds it by the _data suffix and calls it to fill the rows
    // for the test of the same name, so the two must be renamed together.
    void failedSaveKeepsTheTypedText_data();
    void failedSaveKeepsTheTypedText();
    void aDiskFillingUpStopsAndKeepsTheRecording();
    void deleteAsksFirstAndStopsItsPlayback();
    void targetMenuOffersScenesAndDays();
    void longSceneHeadingsStayWithinThePickersWidth();
    void listAndSavesFollowTheChosenTarget();
    void leavingWhileRecordingSavesTheMemo();
    void quittingWhileRecordingStoresTheMemoInItsProject();
    void hostTargetIsFollowedOnlyWhileIdle();
};

void TestVoiceMemosPanel::emptyPanelInvitesARecording()
{
    Fixture f;
    // Declared before the panel, whose close action holds a reference to it.
    bool closed = false;
    auto panel = f.panel(Attachment::project(), [&] { closed = true; });
    QCOMPARE(panel->countLabel()->text(), u"0 memos"_s);
    QCOMPARE(panel->targetButton()->text(), u"Project · All Memos"_s);
    QVERIFY(panel->listedMemos().isEmpty());
    QVERIFY(panel->recordButton()->isVisible());
    QVERIFY(!panel->stopButton()->isVisible());
    QVERIFY(!panel->errorLabel()->isVisible());
    // The button exists because a close action was given; the second panel below, made without
    // one, returns null here.
    QVERIFY(panel->doneButton());
    panel->doneButton()->click();
    QVERIFY(closed);

    auto tab = f.panel();
    QVERIFY(!tab->doneButton());  // no close action, no "Done"
}

void TestVoiceMemosPanel::stopAndSaveStoresTheMemoOnceTheFileIsComplete()
{
    Fixture f;
    auto panel = f.panel();
    panel->titleField()->setText(u"Ending idea"_s);
    panel->noteField()->setPlainText(u"Try it at dawn"_s);
    panel->recordButton()->click();
    // The fraction is kept in the stored duration, although the timer label shows whole seconds.
    f.audio->recorder->time = 65.9;
    panel->stopButton()->click();
    settle();
    QVERIFY(f.stored().isEmpty());  // the file is not complete yet
    // While the file is being finished Stop can't be pressed a second time.
    QVERIFY(!panel->stopButton()->isEnabled());

    f.audio->recorder->completeStop();
    settle();
    QCOMPARE(f.stored().size(), 1);
    const VoiceMemo memo = f.stored().first();
    QCOMPARE(memo.title, u"Ending idea"_s);
    QCOMPARE(memo.note, u"Try it at dawn"_s);
    QCOMPARE(memo.duration, 65.9);
    // The stored bytes must equal the helper's audio for the same length, which shows that the
    // finished file went into the memo unchanged.
    QCOMPARE(memo.audio, mpeg4Audio(65.9));
    // A memo for the whole project carries neither a scene nor a shoot day.
    QVERIFY(!memo.sceneID && !memo.shootDayID);
    QVERIFY(panel->titleField()->text().isEmpty());
    QVERIFY(panel->noteField()->toPlainText().isEmpty());
    QCOMPARE(panel->countLabel()->text(), u"1 memo"_s);
    QCOMPARE(panel->listedMemos(), QList<QUuid>{memo.id});
    QVERIFY(panel->recordButton()->isVisible());
}

void TestVoiceMemosPanel::controlsFollowTheRecording()
{
    Fixture f;
    bool closed = false;
    auto panel = f.panel(Attachment::project(), [&] { closed = true; });
    // A saved memo comes first so that the list has a row whose Play and Delete buttons can be
    // checked during the next recording.
    f.recordMemo(*panel, u"First"_s);
    const QUuid first = panel->listedMemos().first();

    panel->recordButton()->click();
    QVERIFY(panel->stopButton()->isVisible());
    QVERIFY(panel->cancelButton()->isVisible());
    QVERIFY(panel->timerLabel()->isVisible());
    QCOMPARE(panel->timerLabel()->text(), u"0:00"_s);
    QVERIFY(!panel->targetButton()->isEnabled());
    QVERIFY(!panel->doneButton()->isEnabled());
    QVERIFY(!panel->playButton(first)->isEnabled());
    QVERIFY(!panel->deleteButton(first)->isEnabled());
    QVERIFY(panel->titleField()->isEnabled());  // still editable
    // Escape must not run the close action during a recording, just as Done is disabled, or the
    // sheet would vanish mid-take.
    QTest::keyClick(panel.get(), Qt::Key_Escape);
    QVERIFY(!closed);

    f.audio->recorder->time = 65.9;
    // The label is refreshed from the recorder at intervals, so the test waits for it. Seconds are
    // cut off, not rounded: 65.9 gives 1:05, not 1:06.
    QTRY_COMPARE_WITH_TIMEOUT(panel->timerLabel()->text(), u"1:05"_s, 2000);

    panel->cancelButton()->click();
    QVERIFY(panel->recordButton()->isVisible());
    QVERIFY(panel->targetButton()->isEnabled());
    // Still the one memo saved at the start; the cancelled recording added nothing.
    QCOMPARE(f.stored().size(), 1);

    // Asking for the microphone shows the waiting button, disabled.
    f.audio->mic.current = MicrophoneAccess::Status::notDetermined;
    panel->recordButton()->click();
    QCOMPARE(panel->recordButton()->text(), u"Waiting for Microphone Access…"_s);
    QVERIFY(!panel->recordButton()->isEnabled());
    // Refuses access. The panel must go back to its idle button and show the reason at once, with
    // no settle() in between.
    f.audio->mic.answer(false);
    QCOMPARE(panel->errorLabel()->text(), VoiceMemoSession::permissionMessage);
    QVERIFY(panel->errorLabel()->isVisible());
    QCOMPARE(panel->recordButton()->text(), u"Record Memo"_s);
}

// Until the recorder has sound in its file the panel says "Starting…", shows no time and offers
// nothing to save; the keyboard waits on Cancel Recording and goes to Stop & Save once it can.
void TestVoiceMemosPanel::recordingIsShownOnlyOnceSoundReachesTheFile()
{
    Fixture f;
    // Has to be set before Record is pressed. The fake then stays in its starting state until
    // begin() is called.
    f.audio->startsAtOnce = false;
    auto panel = f.panel();
    // hasFocus() is true only inside the active window, so the focus checks below would fail
    // without activating it and waiting.
    panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(panel.get()));
    panel->recordButton()->setFocus();
    QVERIFY(panel->recordButton()->hasFocus());
    panel->recordButton()->click();
    QVERIFY(panel->session().isStarting());
    QCOMPARE(panel->timerLabel()->text(), u"Starting…"_s);
    QVERIFY(panel->stopButton()->isVisible());
    QVERIFY(!panel->stopButton()->isEnabled());
    QVERIFY(panel->cancelButton()->isEnabled());
    QVERIFY(!panel->targetButton()->isEnabled());
    QVERIFY(panel->cancelButton()->hasFocus());
    // A recorder clock that has moved a little is not enough to count as recording. Two meter
    // intervals give the session time to look at it, and the label must still say it is starting.
    f.audio->recorder->time = 0.02;
    QTest::qWait(2 * VoiceMemoSession::meterIntervalMs);
    QCOMPARE(panel->timerLabel()->text(), u"Starting…"_s);

    f.audio->recorder->begin();
    // The session notices the start on a later pass of the event loop, hence the wait.
    QTRY_VERIFY(panel->session().isRecording());
    QCOMPARE(panel->timerLabel()->text(), u"0:00"_s);
    QVERIFY(panel->stopButton()->isEnabled());
    QVERIFY(panel->stopButton()->hasFocus());
    f.audio->recorder->time = 2;
    panel->stopButton()->click();
    f.audio->recorder->completeStop();
    settle();
    QCOMPARE(f.stored().size(), 1);

    // Leaving while it starts keeps nothing: nothing was recorded.
    panel->recordButton()->click();
    QVERIFY(panel->session().isStarting());
    panel->leave();
    QVERIFY(!panel->session().isBusy());
    QCOMPARE(f.stored().size(), 1);
    // Leaving must also clear the session's folder, so that an abandoned start leaves no file
    // behind.
    QVERIFY(QDir(panel->session().folder()).entryList(QDir::Files).isEmpty());
}

void TestVoiceMemosPanel::failedSaveKeepsTheTypedText_data()
{
    QTest::addColumn<std::optional<QByteArray>>("content");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<qint64>("freeBytes");
    QTest::addColumn<QString>("message");
    // With 2^30 bytes free, the failure can't be put down to the disk. The shift needs its
    // parentheses: without them the row's own << would take 30 as a further value.
    QTest::newRow("nothing recorded") << std::optional<QByteArray>() << 0.0 << (qint64(1) << 30)
                                      << VoiceMemoSession::unreadableMessage;
    // The opposite case: 13 seconds were recorded but the file is incomplete and no space is left,
    // so the message must blame the disk and not the recording.
    QTest::newRow("index cut off by a full disk (memo-recorded-onto-full-disk)")
        << std::optional<QByteArray>(fixture(u"hostile/memo-recorded-onto-full-disk.m4a"_s)) << 13.0 << qint64(0)
        << VoiceMemoSession::diskFullMessage;
}

void TestVoiceMemosPanel::failedSaveKeepsTheTypedText()
{
    QFETCH(std::optional<QByteArray>, content);
    QFETCH(double, seconds);
    QFETCH(qint64, freeBytes);
    QFETCH(QString, message);
    Fixture f;
    auto panel = f.panel();
    panel->titleField()->setText(u"Kept"_s);
    panel->recordButton()->click();
    f.audio->recorder->time = seconds;
    f.audio->recorder->content = content;
    panel->stopButton()->click();
    // Lowered only after Stop. Set before Record, no space would keep the recording from starting;
    // set during it, the session would end the recording itself. Here the failure has to come from
    // the save.
    f.audio->freeBytes = freeBytes;
    f.audio->recorder->completeStop();
    settle();
    QVERIFY(f.stored().isEmpty());
    QCOMPARE(panel->errorLabel()->text(), message);
    QVERIFY(panel->errorLabel()->isVisible());
    // The title stays in its field after a failure, whereas a successful save clears it.
    QCOMPARE(panel->titleField()->text(), u"Kept"_s);
    QVERIFY(panel->recordButton()->isVisible());
}

void TestVoiceMemosPanel::aDiskFillingUpStopsAndKeepsTheRecording()
{
    Fixture f;
    auto panel = f.panel();
    panel->titleField()->setText(u"Long take"_s);
    panel->recordButton()->click();
    f.audio->recorder->time = 5;
    // Half the reserve is below the limit but not zero, so there is still room to finish the file.
    f.audio->freeBytes = VoiceMemoSession::reserveBytes / 2;
    // Nobody presses Stop here. The session sees the low space by itself and begins to finish, and
    // the recorder still has to complete its file as after a normal stop.
    QTRY_VERIFY_WITH_TIMEOUT(panel->session().isFinishing(), 2000);
    f.audio->recorder->completeStop();
    settle();
    QCOMPARE(f.stored().size(), 1);
    QCOMPARE(f.stored().first().title, u"Long take"_s);
    QCOMPARE(f.stored().first().duration, 5.0);
    // The memo is saved and the error is shown as well, so the user learns why the recording ended
    // early.
    QVERIFY(panel->errorLabel()->isVisible());
    QVERIFY2(panel->errorLabel()->text().contains(u"almost full; the memo was saved up to that point."_s),
             qPrintable(panel->errorLabel()->text()));

    // With no room to begin with, nothing starts.
    panel->recordButton()->click();
    QVERIFY(!panel->session().isBusy());
    QVERIFY(panel->recordButton()->isVisible());
    QVERIFY(panel->errorLabel()->text().startsWith(u"There is not enough free space to record a memo"_s));
}

void TestVoiceMemosPanel::deleteAsksFirstAndStopsItsPlayback()
{
    Fixture f;
    auto panel = f.panel();
    f.recordMemo(*panel, u"One"_s);
    f.recordMemo(*panel, u"Two"_s);
    // Copied before anything is deleted: listed[0] is "Two" and listed[1] is "One", and these ids
    // stay usable after the panel's own list has changed.
    const QList<QUuid> listed = panel->listedMemos();
    QCOMPARE(listed.size(), 2);
    QCOMPARE(f.stored().first().title, u"Two"_s);  // newest first

    panel->playButton(listed[1])->click();
    QCOMPARE(panel->session().playing(), listed[1]);
    QCOMPARE(panel->playButton(listed[1])->accessibleName(), u"Pause memo"_s);

    // Cancelling keeps the memo.
    panel->deleteButton(listed[0])->click();
    // The click returns while the alert is still open, so the test can go on to inspect it and
    // press its buttons.
    QVERIFY(panel->deleteConfirmation());
    QCOMPARE(panel->deleteConfirmation()->text(), u"Delete voice memo?"_s);
    // As wide as the other alerts, so its title and text are not squeezed.
    QTRY_VERIFY(panel->deleteConfirmation()->isVisible());
    QVERIFY(panel->deleteConfirmation()->width() >= StudioWidgets::alertWidth);
    QVERIFY(press(panel->deleteConfirmation(), u"Cancel"_s));
    settle();
    QCOMPARE(f.stored().size(), 2);
    QVERIFY(!panel->deleteConfirmation());
    // Escape keeps it too.
    panel->deleteButton(listed[0])->click();
    // The key is sent once the alert is on screen, so that Escape reaches an alert that is really
    // open.
    QTRY_VERIFY(panel->deleteConfirmation()->isVisible());
    QTest::keyClick(panel->deleteConfirmation(), Qt::Key_Escape);
    settle();
    QCOMPARE(f.stored().size(), 2);

    // The alert's own Delete button deletes; another memo's playback goes on.
    panel->deleteButton(listed[0])->click();
    QVERIFY(press(panel->deleteConfirmation(), u"Delete"_s));
    settle();
    QCOMPARE(f.stored().size(), 1);
    QCOMPARE(panel->session().playing(), listed[1]);

    // Deleting the playing one stops it; the last memo gone, the list is stored as absent.
    panel->deleteButton(listed[1])->click();
    QVERIFY(press(panel->deleteConfirmation(), u"Delete"_s));
    settle();
    QVERIFY(!panel->session().loadedMemo());
    QVERIFY(!f.library.draft().voiceMemos);
    QCOMPARE(panel->countLabel()->text(), u"0 memos"_s);
}

void TestVoiceMemosPanel::targetMenuOffersScenesAndDays()
{
    Fixture f;
    auto panel = f.panel();
    QMenu *menu = panel->targetButton()->menu();
    // The Shoot Day entry is left out, not disabled, while the project has no days.
    QCOMPARE(menuTexts(menu), (QStringList{u"Project"_s, u"Scene"_s}));  // no shoot days yet
    QCOMPARE(menuTexts(menu->actions()[1]->menu()),
             (QStringList{u"Scene 1 · INT. KITCHEN - DAY"_s, u"Scene 2 · EXT. GARDEN - NIGHT"_s}));

    ShootDay day;
    day.name = u"Day 1"_s;
    f.library.update([&](Draft &draft) { draft.planning->shootDays = QList<ShootDay>{day}; });
    // The menu pointer fetched earlier is used again below, so render() has to refill the same
    // QMenu. Replacing it with a new one would leave the pointer dangling.
    panel->render();
    QCOMPARE(menuTexts(menu), (QStringList{u"Project"_s, u"Scene"_s, u"Shoot Day"_s}));
    QCOMPARE(menuTexts(menu->actions()[2]->menu()), QStringList{u"Day 1 · %1"_s.arg(day.dateLabel())});
}

// Mend: a script of many scenes with long headings set the "Scene" submenu out in columns across
// the whole screen, its long headings running off its edge. It is one column that scrolls, as
// wide as the scene pickers at most, each long heading cut with an ellipsis and whole in its tip;
// so is the chosen target's label.
void TestVoiceMemosPanel::longSceneHeadingsStayWithinThePickersWidth()
{
    // The application's own style, as main() sets it: its rule makes a long menu scroll.
    QApplication::setStyle(new ApplicationStyle);
    Fixture f;
    const QString place = u"THE OLD HARBOUR MASTER'S OFFICE ABOVE THE FISH MARKET WHERE NOBODY WAITS UNTIL DAWN"_s;
    QString script;
    // Odd scenes get the long heading that must be cut. Even ones get a short heading with an
    // ampersand, which checks that menu text is escaped.
    for (int scene = 1; scene <= 400; ++scene)
        script += (scene % 2 ? u"INT. %1 - NIGHT\n\nRain.\n\n"_s.arg(place) : u"INT. BAR & GRILL - DAY\n\nTea.\n\n"_s);
    f.library.update([&](Draft &draft) { replaceScript(draft, script, std::nullopt, true); });
    auto panel = f.panel();
    panel->window()->resize(1200, 700);

    // Findings are gathered in one string and compared after the menu has closed. A QCOMPARE
    // inside the lambda would return from the lambda alone and let the test carry on.
    QString inspected;
    // The menu runs its own loop while open: it is looked at, and closed, from inside it.
    QTimer::singleShot(200, [&] {
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            inspected = u"no menu"_s;
            return;
        }
        // The first Down reaches Project, the second Scene, and Right opens its submenu.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Right);
        QMenu *scenes = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // If the submenu didn't open, the active popup is still the outer menu.
        if (!scenes || scenes == menu) {
            inspected = u"no submenu"_s;
        } else {
            const QList<QAction *> items = scenes->actions();
            const int left = scenes->actionGeometry(items.first()).left();
            // A menu laid out in columns gives later items a larger left edge, so equal left edges
            // mean a single column.
            const bool oneColumn = std::all_of(items.cbegin(), items.cend(),
                                               [&](QAction *a) { return scenes->actionGeometry(a).left() == left; });
            const QString heading = u"Scene 1 · INT. %1 - NIGHT"_s.arg(place);
            const QAction *first = items.first();
            inspected = u"%1 items, %2, %3 wide, %4, tip %5, %6"_s.arg(items.size())
                            .arg(oneColumn ? u"one column"_s : u"columns"_s)
                            .arg(scenes->width() <= StudioWidgets::Picker::popupWidthLimit ? u"within"_s : u"too"_s)
                            .arg(first->text().endsWith(QChar(0x2026)) ? u"cut"_s : u"whole"_s)
                            .arg(first->toolTip() == heading ? u"whole"_s : first->toolTip())
                            .arg(items.at(1)->text());
            // The first scene, chosen as the user does.
            QTest::keyClick(scenes, Qt::Key_Return);
            // Choosing a scene closes both menus, so the Escape below is skipped.
            return;
        }
        // Reached when the submenu failed to open. The outer menu must still be closed, or the
        // click that opened it would never return.
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    QTest::mouseClick(panel->targetButton(), Qt::LeftButton);
    QTRY_VERIFY(!inspected.isEmpty());
    // The doubled ampersand is Qt's escape in menu text and is drawn as one; a single one would be
    // taken as a mnemonic marker.
    QCOMPARE(inspected, u"400 items, one column, within wide, cut, tip whole, Scene 2 · INT. BAR && GRILL - DAY"_s);

    // The chosen target's label: as wide as a picker at most, whole in its tip.
    QVERIFY(panel->attachment() == Attachment::scene(f.library.draft().planning->sceneIDs.first()));
    QVERIFY(panel->targetButton()->width() <= StudioWidgets::Picker::popupWidthLimit);
    QVERIFY(panel->targetButton()->text().endsWith(QChar(0x2026)));
    QCOMPARE(panel->targetButton()->toolTip(), u"Scene 1 · INT. %1 - NIGHT"_s.arg(place));
}

void TestVoiceMemosPanel::listAndSavesFollowTheChosenTarget()
{
    Fixture f;
    auto panel = f.panel();
    f.recordMemo(*panel, u"Whole project"_s);
    const QUuid scene = f.project.planning->sceneIDs[1];
    // Entry 1 of the target menu is Scene, and entry 1 of its submenu is the second scene, which
    // matches sceneIDs[1].
    QMenu *scenes = panel->targetButton()->menu()->actions()[1]->menu();
    scenes->actions()[1]->trigger();
    QVERIFY(panel->attachment() == Attachment::scene(scene));
    QCOMPARE(panel->targetButton()->text(), u"Scene 2 · EXT. GARDEN - NIGHT"_s);
    // The memo saved for the whole project is not counted under a scene.
    QCOMPARE(panel->countLabel()->text(), u"0 memos"_s);

    f.recordMemo(*panel, u"Garden"_s);
    QCOMPARE(f.stored().first().sceneID, scene);
    QCOMPARE(panel->countLabel()->text(), u"1 memo"_s);

    panel->targetButton()->menu()->actions()[0]->trigger();
    // The project target counts scene memos too: one for the project and one for the garden make
    // 2.
    QCOMPARE(panel->countLabel()->text(), u"2 memos"_s);
}

void TestVoiceMemosPanel::leavingWhileRecordingSavesTheMemo()
{
    Fixture f;
    auto panel = f.panel(Attachment::scene(f.project.planning->sceneIDs[0]));
    panel->titleField()->setText(u"Walked away"_s);
    panel->recordButton()->click();
    // Becomes null if the recorder is destroyed, so the check after panel.reset() can tell that
    // the recorder outlives the panel.
    QPointer<FakeRecorder> recorder = f.audio->recorder;
    recorder->time = 2;
    // Read now, because the session can't be reached through the panel once that is gone.
    const QString folder = panel->session().folder();
    panel.reset();  // the tab is left, the sheet closed, or the project switched
    QVERIFY(recorder && recorder->stopAsked);
    // The file is completed after the panel has been destroyed, so the title and scene must have
    // been handed over before that.
    recorder->completeStop();
    settle();
    QCOMPARE(f.stored().size(), 1);
    QCOMPARE(f.stored().first().title, u"Walked away"_s);
    QCOMPARE(f.stored().first().sceneID, f.project.planning->sceneIDs[0]);
    settle();
    QVERIFY(!QFileInfo::exists(folder));  // the session went once it had stored the memo
}

void TestVoiceMemosPanel::quittingWhileRecordingStoresTheMemoInItsProject()
{
    Fixture f;
    auto panel = f.panel();
    panel->recordButton()->click();
    f.audio->recorder->time = 2;
    // Another project is opened while the memo records; the memo still goes to its own project.
    Draft other;
    other.title = u"Other"_s;
    f.library.add(other);
    // Adding a project makes it the current one; without that this test would not show that the
    // memo avoids the current project.
    QVERIFY(f.library.draft().id != f.project.id);
    QPointer<FakeRecorder> recorder = f.audio->recorder;
    // Scheduled beforehand because finishBeforeQuit() has to wait for the recorder, and the
    // completion must arrive during that wait. With the recorder as context object, the call is
    // dropped if the recorder is gone.
    QTimer::singleShot(50, recorder, [recorder] { recorder->completeStop(); });
    panel->finishBeforeQuit();
    // Checked without settle(): when finishBeforeQuit() returns, the memo must already be stored,
    // as no event loop can be counted on after quitting.
    for (const Draft &draft : f.library.drafts()) {
        if (draft.id == f.project.id) {
            QVERIFY(draft.voiceMemos);
            QCOMPARE(draft.voiceMemos->size(), 1);
        } else {
            QVERIFY(!draft.voiceMemos);
        }
    }
    QVERIFY(f.library.saved());
}

void TestVoiceMemosPanel::hostTargetIsFollowedOnlyWhileIdle()
{
    Fixture f;
    const QUuid a = f.project.planning->sceneIDs[0];
    const QUuid b = f.project.planning->sceneIDs[1];
    auto panel = f.panel(Attachment::scene(a));
    // Nothing is being recorded, so the host's new target is taken at once.
    panel->setRequestedAttachment(Attachment::scene(b));
    QVERIFY(panel->attachment() == Attachment::scene(b));

    panel->recordButton()->click();
    // During a recording the request is ignored, so the memo can't end up under a target other
    // than the one it was started for.
    panel->setRequestedAttachment(Attachment::project());
    QVERIFY(panel->attachment() == Attachment::scene(b));
    panel->cancelButton()->click();
    // Skipped while recording and never applied later; the next change is skipped too.
    panel->setRequestedAttachment(Attachment::scene(a));
    QVERIFY(panel->attachment() == Attachment::scene(b));
}

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestVoiceMemosPanel)
#include "tst_voicememospanel.moc"

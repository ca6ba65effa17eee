/*
 * Drives the find-and-replace and rename sheet the way a user would, typing into its fields,
 * ticking preview rows and clicking its buttons, then checks both the widgets and the draft left
 * in the store. Most cases build the sheet directly over a small store and call `render()` by hand
 * after changing that store. The last case goes through the whole window instead, where commands
 * open the sheet and store changes reach it through the event loop. A recurring rule is that a
 * list drawn from an older script must not be applied: the draft stays as it was and the sheet
 * remains open. Two further cases use very long scripts to check scrolling while rows are still
 * being placed.
 */
#include "helpers_studio.h"

#include "library/action.h"
#include "library/studiostate.h"
#include "planning/projectplanning.h"
#include "studio/rewriteview.h"
#include "studio/statusbar.h"
#include "studio/studio.h"
#include "studio/studiocommands.h"
#include "studio/studiotoolbar.h"

#include <QScrollBar>
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Counts in the tests below come from this text. Ignoring case it holds five "wren" (two lower
// case, two "Wren", one cue "WREN") and two "door". The first "wren" stands before any heading,
// and the last sits in a speech whose cue carries a "(V.O.)" extension. Editing the text means
// recounting those tests.
const QString kScript = u"Cold open: wren hums.\n\nINT. HALL - DAY\n\nWren waits by the door.\n\n"
                        "WREN\nAnyone home?\n\nEXT. YARD - DAY\n\nThe door bangs. wren runs.\n\n"
                        "JOHN (V.O.)\nToo late, Wren."_s;

// A sheet over a store holding one project; `render()` stands in for the window's render.
struct Sheet {
    // Declared before the view so that it is destroyed after it; the view is built on the library
    // this fixture holds.
    StudioFixture fixture;
    std::unique_ptr<RewriteView> view;

    explicit Sheet(RewriteMode mode = RewriteMode::replace, const QString &query = QString(),
                   const QString &source = kScript)
    {
        fixture.open(source);
        // Planning is prepared before the view exists because the rename tests dereference
        // `draft.planning` and take `sceneIDs.first()` without checking either.
        fixture.library->update([](Draft &draft) { preparePlanning(draft); });
        view = std::make_unique<RewriteView>(*fixture.library, mode, query);
        // `open()` shows the dialog and returns at once, whereas `exec()` would block here until
        // somebody closed it.
        view->open();
    }
    Library &library() { return *fixture.library; }
    // Returned by value, so a draft taken before an action still holds the old state when it is
    // compared afterwards.
    Draft draft() { return fixture.library->draft(); }
    // Goes through the model's check state role, so no row has to be on screen or hit by a mouse
    // click.
    void untick(int row) { view->replacePreview()->setData(view->replacePreview()->index(row), Qt::Unchecked, Qt::CheckStateRole); }
    bool closed() const { return !view->isVisible(); }
};

// The window over a store, for the commands that open the sheet.
struct Window {
    StudioFixture fixture;
    bool showsLibrary = false;
    std::unique_ptr<Studio> studio;

    Window()
    {
        fixture.open(kScript);
        studio = std::make_unique<Studio>(
            *fixture.library, Binding<StudioAppearance>{[] { return StudioAppearance::light; }, [](StudioAppearance) {}},
            Binding<bool>{[this] { return showsLibrary; }, [this](bool shows) { showsLibrary = shows; }},
            fixture.settings.get());
        studio->resize(1200, 800);
        studio->show();
    }
    StudioState &state() { return studio->state(); }
    // Null while no sheet is open, which the tests use to tell that it has closed.
    RewriteView *sheet() { return studio->commands()->rewriteView(); }
    // Lets events posted by one step, and those posted while handling them, run before the test
    // looks at the result. Calls that depend on a redraw or on the sheet opening or closing need
    // this first.
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

} // namespace

// Qt Test runs each private slot as a test case and takes its rows from the slot of the same name
// ending in `_data`, if there is one. The class has no fields: each test builds its own Sheet or
// Window, so the order of the tests does not matter.
class TestRewriteView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyFindField()
    {
        Sheet sheet;
        RewriteView &view = *sheet.view;
        QCOMPARE(view.countLabel()->text(), u"0 of 0 replacements selected"_s);
        // `isVisibleTo` asks whether the widget would show if the sheet did, so the answer does
        // not depend on the sheet itself being on screen.
        QVERIFY(!view.selectAllButton()->isVisibleTo(&view));
        QVERIFY(!view.clearSelectionButton()->isVisibleTo(&view));
        QVERIFY(!view.showsReplaceList());
        QCOMPARE(view.replaceEmptyState()->title(), u"Enter text to find"_s);
        QCOMPARE(view.noteLabel()->text(), QString());
        QVERIFY(!view.replaceButton()->isEnabled());
        // The button is the default one even while disabled, so Return is already tied to it when
        // a find text makes it usable.
        QVERIFY(view.replaceButton()->isDefault());
        QCOMPARE(view.size(), QSize(685, 510));
        // `focusWidget()` reports the child that holds focus within the sheet, even when the
        // platform has not made the window active.
        QCOMPARE(view.focusWidget(), view.findField());
        // The script is folded for the search while the sheet opens, before any key is typed.
        QTRY_VERIFY(sheet.library().foldedSource().folded());
    }

    void findUntickAndReplace()
    {
        Sheet sheet(RewriteMode::replace, u"wren"_s);
        RewriteView &view = *sheet.view;
        view.replacementField()->setText(u"Wren"_s);
        // Occurrences already written exactly as the replacement are not listed.
        QCOMPARE(view.replacements().size(), 3);
        QCOMPARE(view.countLabel()->text(), u"3 of 3 replacements selected"_s);
        QCOMPARE(view.replacePreview()->index(0).data(RewritePreviewModel::sceneLabelRole).toString(),
                 u"Before the first scene"_s);
        // The preview holds the whole line with the replacement applied, not just the replaced
        // word.
        QCOMPARE(view.replacePreview()->index(0).data(RewritePreviewModel::afterRole).toString(),
                 u"Cold open: Wren hums."_s);
        // Row 2 is the "wren runs" line: of the five matches the two "Wren" drop out, leaving
        // "wren hums", the cue "WREN" and "wren runs".
        QCOMPARE(view.replacePreview()->index(2).data(RewritePreviewModel::sceneLabelRole).toString(),
                 u"Scene 2 \u00B7 EXT. YARD - DAY"_s);

        // No occurrence reads "Robin", so all five matches are listed again.
        view.replacementField()->setText(u"Robin"_s);
        QCOMPARE(view.replacements().size(), 5);
        // Row 1 is now "Wren waits", because rows follow script order and nothing is filtered out.
        // That is the occurrence expected to survive below.
        sheet.untick(1);
        QCOMPARE(view.countLabel()->text(), u"4 of 5 replacements selected"_s);
        QVERIFY(view.selectAllButton()->isEnabled());
        QCOMPARE(view.noteLabel()->text(), u"A snapshot of the script is saved before replacing."_s);

        view.replaceButton()->click();
        QVERIFY(sheet.closed());
        // Closing alone would also happen on cancel; the result code tells the two apart.
        QCOMPARE(view.result(), int(QDialog::Accepted));
        const Draft draft = sheet.draft();
        QCOMPARE(draft.snapshots.first().name, u"Before Find & Replace"_s);
        // The snapshot has to hold the text from before the replacement, since it is the user's
        // way back.
        QCOMPARE(draft.snapshots.first().source.toString(), kScript);
        QCOMPARE(draft.source.count(u"Robin"_s), 4);
        QVERIFY(draft.source.contains(u"Wren waits"_s));  // the unticked one
    }

    void ticksFollowTheRules()
    {
        Sheet sheet(RewriteMode::replace, u"door"_s);
        RewriteView &view = *sheet.view;
        view.replacementField()->setText(u"gate"_s);
        QCOMPARE(view.replacements().size(), 2);
        view.clearSelectionButton()->click();
        QCOMPARE(view.countLabel()->text(), u"0 of 2 replacements selected"_s);
        QVERIFY(!view.clearSelectionButton()->isEnabled());
        QVERIFY(!view.replaceButton()->isEnabled());
        QVERIFY(view.selectAllButton()->isEnabled());
        // The snapshot note disappears with the last tick, because without a selection there is
        // nothing to replace and no snapshot to announce.
        QCOMPARE(view.noteLabel()->text(), QString());
        QCOMPARE(view.replacePreview()->index(0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // One ticked again after clearing is the only one selected.
        view.replacePreview()->setData(view.replacePreview()->index(1), Qt::Checked, Qt::CheckStateRole);
        QCOMPARE(view.countLabel()->text(), u"1 of 2 replacements selected"_s);
        // Compares the replacement itself and not only the count, so a tick landing on the wrong
        // row would fail here.
        QCOMPARE(view.selectedReplacements(), QList<ScriptReplacement>{view.replacements().at(1)});
        QCOMPARE(view.replacePreview()->index(1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        sheet.untick(1);
        QCOMPARE(view.countLabel()->text(), u"0 of 2 replacements selected"_s);

        // A new replacement text keeps the ticks; the find text, match case and the script reset them.
        view.replacementField()->setText(u"gates"_s);
        // Still none selected: the same two places match, so the user's choice about them carries
        // over to the new text.
        QCOMPARE(view.selectedReplacements().size(), 0);
        view.findField()->setText(u"doo"_s);
        // "doo" finds the same two places as "door", yet both come back ticked, because a changed
        // find text starts a fresh selection.
        QCOMPARE(view.selectedReplacements().size(), 2);
        view.clearSelectionButton()->click();
        view.matchCaseBox()->setChecked(true);
        // Both matches are lower case, so match case leaves the list the same; only the reset of
        // the ticks can bring the count from 0 back to 2.
        QCOMPARE(view.selectedReplacements().size(), 2);
        sheet.untick(0);
        sheet.library().update([](Draft &draft) { draft.source.append(u"\n\nA door."_s); });
        view.render();
        // Two old matches plus the one in "A door." make three, and the row unticked just before
        // is ticked again. Had the ticks been kept, the count would be 2.
        QCOMPARE(view.selectedReplacements().size(), 3);
        view.selectAllButton()->click();
        QVERIFY(!view.selectAllButton()->isEnabled());
    }

    void nothingLeftToReplace()
    {
        Sheet sheet(RewriteMode::replace, u"door"_s);
        sheet.view->replacementField()->setText(u"door"_s);
        // The find text does match twice, but both places already read "door", so the sheet shows
        // a different message from the one for an empty find field.
        QVERIFY(!sheet.view->showsReplaceList());
        QCOMPARE(sheet.view->replaceEmptyState()->title(), u"No replacements to preview"_s);
        QVERIFY(!sheet.view->selectAllButton()->isVisibleTo(sheet.view.get()));
    }

    void emptyReplacementPreviewsAnEmptyLine()
    {
        Sheet sheet(RewriteMode::replace, u"Anyone home?"_s);
        // The match is the entire line and the replacement field is empty, so the line after
        // replacing has no text.
        QCOMPARE(sheet.view->replacePreview()->index(0).data(RewritePreviewModel::afterRole).toString(), QString());
        // The display text spells out the empty line, as a bare "+" would look like a drawing
        // error; the role above still returns the true empty string.
        QVERIFY(sheet.view->replacePreview()->index(0).data().toString().endsWith(u"+ (empty line)"_s));
    }

    // The script changed after the list was drawn: nothing is replaced, no snapshot is kept, and
    // the sheet stays open saying why.
    void replaceRefusedWhenTheScriptChanged()
    {
        Sheet sheet(RewriteMode::replace, u"wren"_s);
        RewriteView &view = *sheet.view;
        view.replacementField()->setText(u"Robin"_s);
        // Ten characters go in at the front and `render()` is deliberately not called, so the
        // offsets in the list are ten short: the first "wren" moves from 11 to 21.
        sheet.library().update([](Draft &draft) { draft.source.prepend(u"FADE IN:\n\n"_s); });
        const Draft before = sheet.draft();
        view.replaceButton()->click();
        QVERIFY(!sheet.closed());
        QVERIFY(view.problemLabel()->isVisibleTo(&view));
        QVERIFY(view.problemLabel()->text().contains(u"nothing was replaced"_s));
        // Compared with the draft taken after the prepend, so the other edit must survive the
        // refusal as well.
        QCOMPARE(sheet.draft().source, before.source);
        QVERIFY(sheet.draft().snapshots.isEmpty());
        // The list now stands on the new script, and replacing works.
        QCOMPARE(view.replacements().first().range.location, before.source.indexOf(u"wren"_s));
        // A second click needs no retyping: the refusal has redrawn the list from the current
        // script, and all five matches are replaced.
        view.replaceButton()->click();
        QVERIFY(sheet.closed());
        QCOMPARE(sheet.draft().source.count(u"Robin"_s), 5);
    }

    void renameWithItsSummary()
    {
        Sheet sheet(RewriteMode::rename);
        RewriteView &view = *sheet.view;
        // The "(V.O.)" of the cue is not part of the name. JOHN is offered first although WREN
        // speaks earlier in the script.
        QCOMPARE(view.characterPicker()->currentText(), u"JOHN"_s);
        QCOMPARE(view.renameEmptyState()->title(), u"Enter a new character name"_s);
        QVERIFY(!view.renameButton()->isEnabled());
        QVERIFY(view.renameButton()->isDefault());
        QCOMPARE(view.focusWidget(), view.newNameField());

        sheet.library().update([](Draft &draft) {
            Breakdown breakdown;
            // The names are in mixed case while the cues are in capitals, so the rename has to
            // match them regardless of case.
            breakdown.cast = u"Wren, John"_s;
            draft.planning->breakdowns.insert(draft.planning->sceneIDs.first(), breakdown);
            ShootDay one;
            one.name = u"Day 1"_s;
            // Both characters have a call on the same day, which is what makes renaming one into
            // the other a conflict.
            one.castCalls = {{u"WREN"_s, u"7:00"_s}, {u"JOHN"_s, u"8:00"_s}};
            ShootDay two = one;
            // The copy carries the id of the first day, so it gets its own to count as a separate
            // day.
            two.id = QUuid::createUuid();
            two.name = u"Day 2"_s;
            draft.planning->shootDays = QList<ShootDay>{one, two};
        });
        view.render();
        view.characterPicker()->setCurrentIndex(view.characterPicker()->findText(u"WREN"_s));
        // Setting the index from code emits `currentIndexChanged` but not `activated`, which Qt
        // keeps for a choice made by the user. The test emits it to play that part.
        Q_EMIT view.characterPicker()->activated(view.characterPicker()->currentIndex());
        // Spaces and lower case are there on purpose: the name must still be recognised as the
        // existing JOHN for the merge warning to appear.
        view.newNameField()->setText(u"  john "_s);
        QVERIFY(view.showsRenameList());
        // WREN has one cue, is named in one breakdown and is called on two days. The mention in
        // the action lines is not counted.
        QCOMPARE(view.summaryLabel()->text(), u"1 dialogue cues  \u00B7  1 cast breakdowns  \u00B7  2 shoot days"_s);
        // Both days hold a call for WREN at 7:00 and for JOHN at 8:00, hence two conflicts. A
        // merge would keep the 8:00 of JOHN, the destination.
        QCOMPARE(view.mergeLabel()->text(), u"This merges entries under an existing name. The destination "
                                            "character\u2019s call time is kept on 2 conflicting shoot days."_s);
        QVERIFY(view.mergeLabel()->isVisibleTo(&view));
        QCOMPARE(view.noteLabel()->text(), u"A snapshot of the script is saved before renaming."_s);

        view.newNameField()->setText(u"Robin"_s);
        // Nobody is called Robin yet, so the rename is no longer a merge and the warning goes.
        QVERIFY(!view.mergeLabel()->isVisibleTo(&view));
        view.renameButton()->click();
        QVERIFY(sheet.closed());
        const Draft draft = sheet.draft();
        QCOMPARE(draft.snapshots.first().name, u"Before Renaming Character"_s);
        // The name is typed as "Robin" but written in capitals, in the cue as well as in the
        // breakdown and the call list.
        QVERIFY(draft.source.contains(u"ROBIN\nAnyone home?"_s));
        // Renaming touches cues and production entries; names in the action text stay as written.
        QVERIFY(draft.source.contains(u"Wren waits"_s));
        QCOMPARE(draft.planning->breakdowns.first().cast, u"ROBIN, John"_s);
        // The call time moves to the new key along with its value.
        QCOMPARE(draft.planning->shootDays->first().castCalls.value(u"ROBIN"_s), u"7:00"_s);
    }

    void productionOnlyRenameTakesNoSnapshot()
    {
        // This script has no cues, so the character can come only from the breakdown added below.
        Sheet sheet(RewriteMode::rename, QString(), u"INT. HALL - DAY\n\nQuiet."_s);
        sheet.library().update([](Draft &draft) {
            Breakdown breakdown;
            breakdown.cast = u"Mae"_s;
            draft.planning->breakdowns.insert(draft.planning->sceneIDs.first(), breakdown);
        });
        sheet.view->render();
        Q_EMIT sheet.view->characterPicker()->activated(0);
        sheet.view->newNameField()->setText(u"May"_s);
        QCOMPARE(sheet.view->renameEmptyState()->title(), u"This character has production entries only"_s);
        // Snapshots hold the script, and this rename leaves the script alone, so the note promises
        // none.
        QCOMPARE(sheet.view->noteLabel()->text(), QString());
        sheet.view->renameButton()->click();
        QVERIFY(sheet.closed());
        QVERIFY(sheet.draft().snapshots.isEmpty());
        QCOMPARE(sheet.draft().planning->breakdowns.first().cast, u"MAY"_s);
    }

    void noCharactersToRename()
    {
        Sheet sheet(RewriteMode::rename, QString(), u"INT. HALL - DAY\n\nQuiet."_s);
        // The picker shows this text in place of a name, so it must not be taken for a character
        // that can be renamed.
        QCOMPARE(sheet.view->characterPicker()->currentText(), u"No characters"_s);
        sheet.view->newNameField()->setText(u"Anyone"_s);
        QCOMPARE(sheet.view->renameEmptyState()->title(), u"No characters to rename"_s);
        QCOMPARE(sheet.view->renameEmptyState()->description(), QString());
        // A new name alone is not enough to enable the button; there has to be a character to give
        // it to.
        QVERIFY(!sheet.view->renameButton()->isEnabled());
    }

    void renameRefusedWhenTheScriptChanged()
    {
        Sheet sheet(RewriteMode::rename);
        RewriteView &view = *sheet.view;
        sheet.library().update([](Draft &draft) {
            // The bible entry gives the rename something to change outside the script, so the test
            // can tell a full refusal from one that spares only the script.
            draft.characterBible = QList<CharacterBibleEntry>{CharacterBibleEntry{}};
            draft.characterBible->first().name = u"JOHN"_s;
            draft.characterBible->first().notes = u"Late."_s;
        });
        view.newNameField()->setText(u"Jon"_s);
        QVERIFY(view.renameButton()->isEnabled());
        // The view is not rendered after this, so the rename is still planned against the old text
        // when the button is clicked.
        sheet.library().update([](Draft &draft) { draft.source.prepend(u"FADE IN:\n\n"_s); });
        const Draft before = sheet.draft();
        view.renameButton()->click();
        QVERIFY(!sheet.closed());
        QVERIFY(view.problemLabel()->text().contains(u"nothing was renamed"_s));
        QCOMPARE(sheet.draft().source, before.source);
        QCOMPARE(sheet.draft().characterBible, before.characterBible);
        QVERIFY(sheet.draft().snapshots.isEmpty());
    }

    void modesKeepTheirState()
    {
        Sheet sheet(RewriteMode::replace, u"door"_s);
        RewriteView &view = *sheet.view;
        // The segment shows its ampersand rather than taking it as a mnemonic.
        QCOMPARE(view.modeButton(RewriteMode::replace)->text(), u"Find && Replace"_s);
        // One of the two ticks is removed so that the count of 1 at the end proves the selection
        // outlived the trip to the other mode; a reset would give 2.
        sheet.untick(0);
        view.modeButton(RewriteMode::rename)->click();
        QCOMPARE(view.mode(), RewriteMode::rename);
        QVERIFY(view.renameButton()->isVisibleTo(&view));
        QVERIFY(!view.replaceButton()->isVisibleTo(&view));
        view.modeButton(RewriteMode::replace)->click();
        QCOMPARE(view.findField()->text(), u"door"_s);
        QCOMPARE(view.selectedReplacements().size(), 1);
    }

    void cancelChangesNothing()
    {
        Sheet sheet(RewriteMode::replace, u"door"_s);
        sheet.view->cancelButton()->click();
        QVERIFY(sheet.closed());
        QCOMPARE(sheet.draft().source, kScript);
        QVERIFY(sheet.draft().snapshots.isEmpty());
    }

    // Tens of thousands of rows are placed in batches after the first screen; the keys still reach
    // the last row and show it.
    void aLongListReachesItsLastRowByKey()
    {
        QStringList lines;
        for (int i = 0; i < 20000; ++i)
            lines << u"The door %1 shuts."_s.arg(i);
        Sheet sheet(RewriteMode::replace, QString(), lines.join(u"\n\n"_s));
        // A single typed "d" is enough: each line has exactly one, in "door", so there are as many
        // matches as lines.
        QTest::keyClick(sheet.view->findField(), Qt::Key_D);
        QListView *list = nullptr;
        for (QListView *candidate : sheet.view->findChildren<QListView *>()) {
            // The sheet can own list views that are not showing, so the one on screen is picked.
            if (candidate->isVisible())
                list = candidate;
        }
        QVERIFY(list);
        QCOMPARE(list->model()->rowCount(), 20000);
        QVERIFY(list->viewport()->rect().intersects(list->visualRect(list->model()->index(0, 0))));
        // The rows fit beside the scroll bar their number brings, which comes after the first is measured.
        QTRY_VERIFY(list->verticalScrollBar()->isVisible());
        QVERIFY(list->visualRect(list->model()->index(0, 0)).right() < list->viewport()->width());
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        list->setFocus();
        // Ctrl+End makes the last row current at once, but it may not be placed yet, so the
        // visibility check below is allowed to wait.
        QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(list->currentIndex().row(), 19999);
        QTRY_VERIFY(list->viewport()->rect().intersects(list->visualRect(list->currentIndex())));
    }

    void aTickKeepsTheListInPlace_data()
    {
        QTest::addColumn<bool>("nearTheEnd");
        QTest::addColumn<bool>("allPlaced");
        QTest::addColumn<bool>("byKey");
        // Columns are: near the end, all placed, by key. No mouse row exists for the partly placed
        // list.
        QTest::newRow("middle, mouse (jumped to the first rows)") << false << true << false;
        QTest::newRow("middle, Space") << false << true << true;
        QTest::newRow("end, mouse") << true << true << false;
        QTest::newRow("end, Space") << true << true << true;
        QTest::newRow("first screen, Space, before the rest are placed") << false << false << true;
    }
    // 200,000 rows, placed a batch at a time after the first screen: ticking or unticking a row near
    // the middle or the end, by mouse or Space, counts and leaves the list and the row where they were.
    void aTickKeepsTheListInPlace()
    {
        QFETCH(bool, nearTheEnd);
        QFETCH(bool, allPlaced);
        QFETCH(bool, byKey);
        constexpr int rows = 200000;
        QStringList lines;
        lines.reserve(rows);
        for (int i = 0; i < rows; ++i)
            lines << u"The door %1 shuts."_s.arg(i);
        Sheet sheet(RewriteMode::replace, QString(), lines.join(u"\n"_s));
        QTest::keyClick(sheet.view->findField(), Qt::Key_D);
        QListView *list = nullptr;
        for (QListView *candidate : sheet.view->findChildren<QListView *>()) {
            if (candidate->isVisible())
                list = candidate;
        }
        QVERIFY(list);
        QCOMPARE(list->model()->rowCount(), rows);
        QScrollBar *bar = list->verticalScrollBar();
        if (allPlaced) {
            // The bar counts pixels, so a range above 200,000 x 60 = 12,000,000 can only be
            // reached once the rows have been placed.
            QTRY_VERIFY(bar->maximum() > rows * 60);
        } else {
            QVERIFY(bar->maximum() > 0);
            // Below 2,000,000 pixels the range cannot cover all the rows, which proves the test
            // acts while most are still waiting.
            QVERIFY(bar->maximum() < rows * 10);  // the first batch alone
        }
        QModelIndex row;
        if (allPlaced) {
            row = list->model()->index(nearTheEnd ? rows - 3 : rows / 2, 0);
            list->scrollTo(row, QAbstractItemView::PositionAtCenter);
        } else {
            // Only the first screen can be reached before the rest are placed.
            row = list->model()->index(2, 0);
        }
        const QRect rect = list->visualRect(row);
        // The row has to be wholly in view first. Otherwise making it current would scroll to it,
        // and the bar would move for a reason unrelated to the tick.
        QVERIFY(list->viewport()->rect().contains(rect));
        const int value = bar->value();

        const auto tick = [&] {
            if (byKey) {
                list->setFocus();
                list->setCurrentIndex(row);
                QTest::keyClick(list, Qt::Key_Space);
            } else {
                // `visualRect` is in viewport coordinates, so the click goes to the viewport and
                // not to the list. The second click reuses the same rectangle, which works only if
                // the row has stayed put.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.topLeft() + QPoint(14, 14));
            }
        };
        tick();
        QCOMPARE(sheet.view->countLabel()->text(), u"199999 of 200000 replacements selected"_s);
        QCOMPARE(row.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(list->visualRect(row), rect);
        QCOMPARE(bar->value(), value);
        // The rest of the rows are placed meanwhile, and nothing moves.
        for (int i = 0; i < 100; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(list->visualRect(row), rect);
        QCOMPARE(bar->value(), value);
        // Confirms that the batches really ran during the loop above; without it the stillness
        // checks could pass simply because nothing was placed.
        if (!allPlaced)
            QVERIFY(bar->maximum() > rows * 60);
        // Ticked again, just as still.
        tick();
        QCOMPARE(sheet.view->countLabel()->text(), u"200000 of 200000 replacements selected"_s);
        QCOMPARE(list->visualRect(row), rect);
        QCOMPARE(bar->value(), value);
    }

    void windowOpensTheSheet()
    {
        Window window;
        // The find bar's "Replace…" hands over its find text.
        window.state().setShowSearch(true);
        window.state().setQuery(u"door"_s);
        // The find bar is reached only after the state change has been drawn.
        window.settle();
        window.studio->findBar()->replaceButton()->click();
        window.settle();
        QVERIFY(window.sheet());
        QCOMPARE(window.sheet()->mode(), RewriteMode::replace);
        QCOMPARE(window.sheet()->findField()->text(), u"door"_s);
        QCOMPARE(window.sheet()->replacements().size(), 2);
        // The store changing under the open sheet draws it again.
        window.fixture.library->update([](Draft &draft) { draft.source.append(u"\n\nAnother door."_s); });
        window.settle();
        // No `render()` call here, unlike in the Sheet tests: the window itself has to notice the
        // change.
        QCOMPARE(window.sheet()->replacements().size(), 3);
        window.sheet()->cancelButton()->click();
        window.settle();
        QVERIFY(!window.sheet());
        // The state must be cleared along with the sheet, or it would still ask for a sheet that
        // the user has closed.
        QVERIFY(!window.state().rewriteMode());

        QMenu *tools = window.studio->toolbar()->toolsMenu();
        // Picked by position, and separators count too, so adding an entry above it in the menu
        // breaks this line.
        QAction *rename = tools->actions().at(2);
        QVERIFY(rename->isEnabled());
        rename->trigger();
        window.settle();
        QVERIFY(window.sheet());
        QCOMPARE(window.sheet()->mode(), RewriteMode::rename);
        window.sheet()->reject();
        window.settle();

        // The third way in: the posted action carries the mode as its value, without a find bar or
        // menu involved.
        post(Action::rewrite, QVariant::fromValue(RewriteMode::replace));
        window.settle();
        QVERIFY(window.sheet());
        QCOMPARE(window.sheet()->mode(), RewriteMode::replace);
        window.sheet()->findField()->setText(u"wren"_s);
        window.sheet()->replacementField()->setText(u"Robin"_s);
        window.sheet()->replaceButton()->click();
        window.settle();
        QVERIFY(!window.sheet());
        QCOMPARE(window.fixture.library->draft().snapshots.first().name, u"Before Find & Replace"_s);
    }
};

// Widgets need the QApplication that this macro creates. The .moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestRewriteView)
#include "tst_rewriteview.moc"

/*
 * Drives the coverage tab as a user would, through its pickers, search field, buttons and keys,
 * and checks both what it shows and what reaches the library. Tracker sets up a library in a
 * temporary folder, adds a draft and opens the view over it; its helpers turn the shown widgets
 * back into text or find one by label. Tests change data through the view or directly in the
 * library, then usually call render() so that the view catches up before it is read again. Rows
 * are looked up afresh after that, because a refresh can change which ones are shown.
 */
#include "helpers_coverage.h"
#include "library/library.h"
#include "library/studiostate.h"
#include "planning/projectplanning.h"
#include "production/coveragelist.h"
#include "production/coveragenotesheet.h"
#include "production/coverageview.h"

#include "helpers_production.h"

#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// A store in a temporary folder holding the coverage plan, and the tab over it.
struct Tracker {
    // The order of the members matters. Settings and library take their paths from the folder, the
    // state needs both of them, and the view uses the state and writes to boards. Destruction runs
    // backwards, so the view goes first and the folder is removed last.
    QTemporaryDir folder;
    QSettings settings{folder.filePath(u"settings.ini"_s), QSettings::IniFormat};
    Library library{folder.filePath(u"Inkwarden"_s)};
    StudioState state{library, &settings};
    QList<QUuid> boards;
    std::unique_ptr<CoverageView> view;
    QUuid day;
    QList<QUuid> shots;

    Tracker()
        : Tracker(CoverageFixtures::Plan())
    {
    }
    // The delegated constructor finishes first, so the view is already showing when day and shots
    // are filled in. A tracker made from a bare draft leaves the day null and the shots empty.
    explicit Tracker(const CoverageFixtures::Plan &plan)
        : Tracker(plan.draft)
    {
        day = plan.day;
        shots = plan.shots;
    }
    explicit Tracker(const Draft &draft)
    {
        // The draft goes in before the view is made, so the tab has a project to show from the
        // start.
        library.add(draft);
        // Stands in for opening a storyboard: the ids of the requested scenes are collected for
        // the tests to compare.
        view = std::make_unique<CoverageView>(state, [this](const QUuid &id) { boards.append(id); });
        // The fixed size bounds how many rows fit into view, which the tests counting rows rely
        // on. Showing the window is needed for the visibility and focus checks.
        view->resize(900, 600);
        view->show();
    }

    // The cards as the screen shows them: "heading: label, label".
    QStringList headings() const
    {
        // Relies on shownWidgets() giving a card's header before its rows. Only what the list
        // currently shows is included, so a long list gives just part of its labels.
        QStringList result;
        for (QWidget *widget : view->list()->shownWidgets()) {
            if (auto *header = dynamic_cast<CoverageCardHeader *>(widget))
                result.append(header->heading() + u":"_s);
            else if (auto *row = dynamic_cast<CoverageShotRow *>(widget); row && !result.isEmpty())
                result.last() += (result.last().endsWith(u':') ? u" "_s : u", "_s) + row->row().label;
        }
        return result;
    }
    // The shown row labelled so, if any.
    CoverageShotRow *row(const QString &label) const
    {
        for (QWidget *widget : view->list()->shownWidgets()) {
            if (auto *shown = dynamic_cast<CoverageShotRow *>(widget); shown && shown->row().label == label)
                return shown;
        }
        // Null covers a row that was filtered out as well as one that is too far from view to
        // exist, so tests scroll first when they want a distant row.
        return nullptr;
    }
    CoverageCardHeader *header(const QString &heading) const
    {
        // The whole heading has to match, scene number included.
        for (QWidget *widget : view->list()->shownWidgets()) {
            if (auto *shown = dynamic_cast<CoverageCardHeader *>(widget); shown && shown->heading() == heading)
                return shown;
        }
        return nullptr;
    }
    // Reads the library and not the view, so it shows what was really stored. The index is the
    // position in the plan's list of shots, not the label: 3 is the shot labelled 02.02.
    Shot stored(int k) const { return library.draft().planning->shots.at(k); }
    // Whether any of the widget shows in the list's scroll area.
    bool onScreen(const QWidget *widget) const
    {
        const QWidget *viewport = view->scrollArea()->viewport();
        // A partial overlap is enough. A widget 40 high whose top is at -30 still shows its last
        // 10 pixels and counts as on screen.
        return QRect(widget->mapTo(viewport, QPoint(0, 0)), widget->size()).intersects(viewport->rect());
    }
    QString focusedRow() const
    {
        for (QWidget *widget : view->list()->shownWidgets()) {
            auto *row = dynamic_cast<CoverageShotRow *>(widget);
            // Focus on anything in the row besides the status picker reads as "notes". Outside the
            // rows the class name is returned, which makes a failed comparison tell where the
            // focus went.
            if (row && row->isAncestorOf(QApplication::focusWidget()))
                return row->row().label + (QApplication::focusWidget() == row->statusPicker() ? u" status"_s : u" notes"_s);
        }
        return QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : QString();
    }
};

// Presses a key where the keyboard focus is.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The target is looked up at each press, so a series of Tabs follows the focus as it moves.
    // Some widget must have the focus beforehand.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

void choose(QComboBox *picker, const QString &text)
{
    const int index = picker->findText(text);
    // A failure here leaves only this helper. It is recorded against the test, which then carries
    // on.
    QVERIFY2(index >= 0, qPrintable(text));
    picker->setCurrentIndex(index);
    // QComboBox emits activated() for a user's choice but not for setCurrentIndex(), so it is
    // emitted by hand to make the change count as one made by the user.
    Q_EMIT picker->activated(index);
}

} // namespace

// Each test has its own tracker, with its own folder and settings, so a chosen day or a stored
// status cannot leak from one test to the next.
class TestCoverageView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void outstandingShotsOfTheWholePlan()
    {
        Tracker t;
        QCOMPARE(t.view->filterPicker()->currentText(), u"Outstanding"_s);
        QCOMPARE(t.view->dayPicker()->currentText(), u"All Shoot Days & Unscheduled"_s);
        // The empty kitchen scene and the filmed shot 02.01 are missing, as Outstanding is the
        // filter at the start.
        QCOMPARE(t.headings(), (QStringList{u"2. EXT. GARDEN - DAY: 02.02"_s, u"3. EXT. ROOF - NIGHT: 03.01"_s,
                                            u"Unassigned: U.01"_s}));
        QCOMPARE(t.view->summaryText(), u"1 of 4 filmed  \u00B7  1 need another take  \u00B7  1 pickups"_s);
        QVERIFY(t.view->progressBar()->isVisible());
        // The bar works in shots, not in percent: 1 filmed of 4 is value 1 with maximum 4. The
        // total also includes the filmed shot that the filter hides.
        QCOMPARE(t.view->progressBar()->value(), 1);
        QCOMPARE(t.view->progressBar()->maximum(), 4);
        // Rows read as the screen does; an untitled shot is named so in its picker's label.
        CoverageShotRow *roof = t.row(u"03.01"_s);
        QVERIFY(roof);
        // Only the name appears, because the shot has neither a preferred take nor notes to add a
        // line.
        QCOMPARE(roof->texts(), QStringList{u"Untitled Shot"_s});
        QCOMPARE(roof->statusPicker()->accessibleName(), u"Status for Untitled Shot"_s);
        QCOMPARE(roof->statusPicker()->currentText(), u"Needs Another Take"_s);
        // "Storyboard" opens the scene's board; the unassigned card has none.
        t.header(u"2. EXT. GARDEN - DAY"_s)->boardButton()->click();
        // The callback gets the scene's id. Index 1 is the garden, the second scene of the plan.
        QCOMPARE(t.boards, QList<QUuid>{t.library.draft().planning->sceneIDs.at(1)});
        QVERIFY(!t.header(u"Unassigned"_s)->boardButton());
    }

    void aDayFilterAndSearch()
    {
        Tracker t;
        choose(t.view->dayPicker(), u"Day 1"_s);
        // The chosen day is kept in the studio state and not in the view alone, unlike the filter
        // and the search.
        QCOMPARE(t.state.coverageDay(), t.day);
        choose(t.view->filterPicker(), u"All Shots"_s);
        QCOMPARE(t.headings(), (QStringList{u"3. EXT. ROOF - NIGHT: 03.01"_s, u"2. EXT. GARDEN - DAY: 02.01, 02.02"_s}));
        QCOMPARE(t.view->summaryText(), u"1 of 3 filmed  \u00B7  1 need another take  \u00B7  0 pickups"_s);
        t.view->searchField()->setText(u"roses"_s);
        QCOMPARE(t.headings(), QStringList{u"2. EXT. GARDEN - DAY: 02.02"_s});
        t.view->searchField()->setText(u"zebra"_s);
        // With no match even the headings go, and the text for an empty list takes their place.
        // The summary still describes the whole day.
        QVERIFY(t.headings().isEmpty());
        QCOMPARE(t.view->emptyTexts().first, u"No matching shots"_s);
        QCOMPARE(t.view->summaryText(), u"1 of 3 filmed  \u00B7  1 need another take  \u00B7  0 pickups"_s);

        // The day is removed elsewhere: back to every day, filter and search kept.
        t.library.update([](Draft &draft) { draft.planning->shootDays->clear(); });
        t.view->render();
        // The stale id is cleared from the state too, so the picker and the state agree again.
        QVERIFY(!t.state.coverageDay());
        QCOMPARE(t.view->dayPicker()->currentText(), u"All Shoot Days & Unscheduled"_s);
        QCOMPARE(t.view->query(), u"zebra"_s);
        QCOMPARE(t.view->filter(), CoverageFilter::all);

        // Leaving the tab starts the filter and the search over; the chosen day lives on.
        choose(t.view->dayPicker(), u"All Shoot Days & Unscheduled"_s);
        // Hiding and showing the view is what leaving the tab and coming back amounts to.
        t.view->hide();
        t.view->show();
        t.view->render();
        QCOMPARE(t.view->filter(), CoverageFilter::outstanding);
        QCOMPARE(t.view->filterPicker()->currentText(), u"Outstanding"_s);
        QCOMPARE(t.view->searchField()->text(), QString());
        // Three groups are back: the garden, the roof and the unassigned shots, as at the first
        // opening.
        QCOMPARE(t.headings().size(), 3);
    }

    void aStatusChangeIsStoredAtOnce()
    {
        Tracker t;
        CoverageShotRow *roses = t.row(u"02.02"_s);
        choose(roses->statusPicker(), u"Filmed"_s);
        // Checked before render(), so the status must have been stored by the choice itself.
        QCOMPARE(t.stored(3).status, ShotStatus::filmed);
        t.view->render();
        // Outstanding no longer lists it, and the count follows.
        QCOMPARE(t.headings(), (QStringList{u"3. EXT. ROOF - NIGHT: 03.01"_s, u"Unassigned: U.01"_s}));
        // The filmed count goes from 1 to 2 while the total stays 4. The garden's card went with
        // its last outstanding shot.
        QCOMPARE(t.view->summaryText(), u"2 of 4 filmed  \u00B7  1 need another take  \u00B7  1 pickups"_s);
    }

    void notesAreTrimmedAndStored()
    {
        Tracker t;
        t.row(u"02.02"_s)->notesButton()->click();
        CoverageNoteSheet *sheet = t.view->noteSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->heading()->text(), u"02.02 \u00B7 Close on roses"_s);
        sheet->takeField()->setText(u"  A3 "_s);
        sheet->notesField()->setPlainText(u"Soft focus.\nBoom in frame.\nUse B.\n"_s);
        sheet->saveButton()->click();
        // Lets whatever the click queued run before the sheet is looked for.
        QCoreApplication::processEvents();
        QVERIFY(!t.view->noteSheet());
        QCOMPARE(t.stored(3).preferredTake, u"A3"_s);
        // The final line break is trimmed and the two inner ones remain.
        QCOMPARE(t.stored(3).coverageNotes, u"Soft focus.\nBoom in frame.\nUse B."_s);
        t.view->render();
        QCOMPARE(t.row(u"02.02"_s)->texts(),
                 (QStringList{u"Close on roses"_s, u"Preferred take: A3"_s, u"Soft focus.\nBoom in frame.\nUse B."_s}));

        // Cancel stores nothing.
        t.row(u"02.02"_s)->notesButton()->click();
        // The sheet is fetched again, since the earlier one closed on saving and that pointer must
        // not be used any more.
        t.view->noteSheet()->takeField()->setText(u"B7"_s);
        t.view->noteSheet()->cancelButton()->click();
        QCoreApplication::processEvents();
        QVERIFY(!t.view->noteSheet());
        QCOMPARE(t.stored(3).preferredTake, u"A3"_s);
    }

    void theNoteSheetIsOpenWhileAShotIsBeingAnnotated()
    {
        Tracker t;
        CoverageShotRow *row = t.row(u"02.02"_s);
        row->notesButton()->click();
        // A QPointer becomes null when its object is deleted, which lets the test follow the life
        // of each sheet without touching a dead one.
        QPointer<CoverageNoteSheet> first = t.view->noteSheet();
        QVERIFY(first && first->isVisible());
        QCOMPARE(t.view->editing()->id(), t.shots.at(3));
        t.view->render();
        // A refresh must keep the very same sheet, or text being typed into it would be lost.
        QCOMPARE(t.view->noteSheet(), first.data());

        // A second request replaces the open sheet.
        t.view->editNotes(row->row());
        QPointer<CoverageNoteSheet> second = t.view->noteSheet();
        QVERIFY(second && second != first);
        // The old sheet may be deleted only when the event loop runs, so the check waits for it
        // instead of demanding it at once.
        QTRY_VERIFY(!first);

        // The shot removed behind the sheet leaves it open with what was typed.
        second->takeField()->setText(u"A4"_s);
        const QUuid removed = t.shots.at(3);
        // The id is captured by value, and the shot is found by it rather than by its position.
        t.library.update([removed](Draft &draft) {
            draft.planning->shots.removeIf([removed](const Shot &shot) { return shot.id == removed; });
        });
        t.view->render();
        QCOMPARE(t.view->noteSheet(), second.data());
        QCOMPARE(second->takeField()->text(), u"A4"_s);

        // The edit ending closes the sheet; the user closing it ends the edit.
        t.view->cancelEditing();
        // The view lets go of the sheet immediately, while the object itself may live a little
        // longer.
        QVERIFY(!t.view->noteSheet());
        QTRY_VERIFY(!second);
        t.view->render();
        // Uses the roof shot, because 02.02 was removed above and has no row left.
        t.row(u"03.01"_s)->notesButton()->click();
        QPointer<CoverageNoteSheet> third = t.view->noteSheet();
        QVERIFY(third && t.view->editing());
        // Escape goes to the sheet itself, so here the closing starts from the user's side and has
        // to end the edit in the view.
        QTest::keyClick(third, Qt::Key_Escape);
        QVERIFY(!t.view->editing());
        QVERIFY(!t.view->noteSheet());
    }

    // Mend: the shot is deleted while its sheet is open; saving keeps the sheet and the text.
    void savingNotesForARemovedShotKeepsTheSheetOpen()
    {
        Tracker t;
        t.row(u"02.02"_s)->notesButton()->click();
        CoverageNoteSheet *sheet = t.view->noteSheet();
        sheet->notesField()->setPlainText(u"Lens flare on take 2."_s);
        const QUuid removed = t.shots.at(3);
        t.library.update([removed](Draft &draft) {
            draft.planning->shots.removeIf([removed](const Shot &shot) { return shot.id == removed; });
        });
        // There is no render() after the removal, so saving itself has to discover that the shot
        // is gone.
        sheet->saveButton()->click();
        QCoreApplication::processEvents();
        QCOMPARE(t.view->noteSheet(), sheet);
        QVERIFY(sheet->isVisible());
        // isVisibleTo() asks whether the message would show within its sheet, which was itself
        // checked just before.
        QVERIFY(sheet->message()->isVisibleTo(sheet));
        QVERIFY(sheet->message()->text().contains(u"removed"_s));
        QCOMPARE(sheet->notesField()->toPlainText(), u"Lens flare on take 2."_s);
        // Of the 4 shots 3 remain: the attempt to save did not bring the removed one back.
        QCOMPARE(t.library.draft().planning->shots.size(), 3);
    }

    // Mend: with 100,000 shots the tab froze the window for minutes making a widget for each row.
    void aHundredThousandShotsOpenWithRowsMadeOnlyForWhatIsInView()
    {
        const std::optional<Draft> draft = hostileProject(u"shots-100k-31MB.inkwarden.gz"_s);
        // Without the project file there is nothing to measure, and dereferencing the empty
        // optional below would be undefined.
        QVERIFY(draft);
        Tracker t(*draft);
        choose(t.view->filterPicker(), u"All Shots"_s);
        QVERIFY2(t.view->summaryText().contains(u" of 100000 filmed"_s), qPrintable(t.view->summaryText()));
        QVERIFY2(t.headings().constFirst().startsWith(u"1. EXT. SALT FLATS - DAWN: 01.01, 01.02, 01.03"_s),
                 qPrintable(t.headings().constFirst()));
        // (The rows have no meta-object of their own, so they are told apart by their type.)
        const auto made = [&] {
            // Searches all children of the view, so rows that exist but are hidden count as well.
            // shownWidgets() would miss those.
            const QList<QWidget *> widgets = t.view->findChildren<QWidget *>();
            return std::count_if(widgets.cbegin(), widgets.cend(),
                                 [](QWidget *widget) { return dynamic_cast<CoverageShotRow *>(widget); });
        };
        // The limit is generous for a window 600 high, yet far below the 100,000 rows of the
        // project.
        QVERIFY2(made() < 60, qPrintable(QString::number(made())));

        // Scrolled to the end: the last shot of the last scene is on screen, and still few rows exist.
        QScrollBar *bar = t.view->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        // Numbers are padded to two digits but not cut off, hence 04.25000. The row can be found
        // only after scrolling, as it is made when it comes into view.
        CoverageShotRow *last = t.row(u"04.25000"_s);
        QVERIFY(last);
        QVERIFY(t.onScreen(last));
        // Comparing the name with the last stored shot shows that the row was filled with the
        // right shot, not just given the right label.
        QCOMPARE(last->texts().constFirst(), draft->planning->shots.constLast().name());
        QVERIFY2(made() < 60, qPrintable(QString::number(made())));
    }

    void tabAndShiftTabWalkEveryRowBringingItIntoView()
    {
        CoverageFixtures::Plan plan;
        // The garden already has 02.01 and 02.02, so "Insert 0" becomes 02.03 and "Insert i" gets
        // the number i + 3. They must be added before the tracker is made, since it puts the draft
        // into its library then.
        for (int i = 0; i < 200; ++i) {
            Shot shot;
            shot.sceneID = plan.draft.planning->sceneIDs.at(1);
            shot.title = u"Insert %1"_s.arg(i);
            plan.draft.planning->shots.append(shot);
        }
        Tracker t(plan);
        QApplication::setActiveWindow(t.view.get());
        // Keyboard focus exists only in the active window. Without the wait, focusWidget() could
        // still be null at the first press.
        QVERIFY(QTest::qWaitForWindowActive(t.view.get()));

        // From the search field, past the list itself, into the first card: "Storyboard", then
        // each row's picker and "Take & Notes".
        t.view->searchField()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), t.view->scrollArea());
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), t.header(u"2. EXT. GARDEN - DAY"_s)->boardButton());
        press(Qt::Key_Tab);
        QCOMPARE(t.focusedRow(), u"02.02 status"_s);
        press(Qt::Key_Tab);
        QCOMPARE(t.focusedRow(), u"02.02 notes"_s);
        // Each row has two stops, so 300 Tabs go 150 rows on, from the notes of 02.02 to the notes
        // of 02.152. Most of those rows do not exist yet when the walk begins.
        for (int i = 0; i < 2 * 150; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(t.focusedRow(), u"02.152 notes"_s);
        QVERIFY(t.onScreen(QApplication::focusWidget()));
        // The first step back reaches the picker of 02.152, the second the notes of the row above.
        press(Qt::Key_Tab, Qt::ShiftModifier);
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(t.focusedRow(), u"02.151 notes"_s);

        // A key in the picker stores the status; the focus stays on that row's picker.
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(t.focusedRow(), u"02.151 status"_s);
        press(Qt::Key_Down);
        // 02.151 is "Insert 148", since 148 + 3 = 151, and the four fixture shots come before the
        // inserts in the list. One press of Down moved it from planned to ready.
        QCOMPARE(t.library.draft().planning->shots.at(4 + 148).status, ShotStatus::ready);
        // Ready is still outstanding, so the row stays listed, and the refresh must not take the
        // focus from it.
        t.view->render();
        QCOMPARE(t.focusedRow(), u"02.151 status"_s);
        QCOMPARE(t.row(u"02.151"_s)->statusPicker()->currentText(), u"Ready"_s);

        // Scrolled away, the focused row keeps its picker; the next Tab goes on from there.
        QScrollBar *bar = t.view->scrollArea()->verticalScrollBar();
        bar->setValue(0);
        // The row is far out of view now, but it has to be kept while it holds the focus,
        // otherwise the next Tab would have no place to start from.
        QCOMPARE(t.focusedRow(), u"02.151 status"_s);
        press(Qt::Key_Tab);
        QCOMPARE(t.focusedRow(), u"02.151 notes"_s);
        QVERIFY(t.onScreen(QApplication::focusWidget()));

        // Past the last row, out of the list.
        bar->setValue(bar->maximum());
        t.row(u"U.01"_s)->notesButton()->setFocus(Qt::MouseFocusReason);
        press(Qt::Key_Tab);
        QVERIFY(!t.view->list()->isAncestorOf(QApplication::focusWidget()));
    }

    // Each row gets the height its own layout asks for, whatever its take and notes.
    void everyRowIsAsTallAsItsContent_data()
    {
        QTest::addColumn<QString>("take");
        QTest::addColumn<QString>("notes");
        QTest::newRow("name alone") << QString() << QString();
        QTest::newRow("take") << u"A3"_s << QString();
        QTest::newRow("short notes") << QString() << u"Soft focus."_s;
        QTest::newRow("take and short notes") << u"B7"_s << u"Soft focus."_s;
        QTest::newRow("notes that wrap") << QString() << u"Boom dips into frame at the end; "_s.repeated(12);
        QTest::newRow("two lines") << QString() << u"Line one.\nLine two."_s;
        QTest::newRow("more lines than are shown") << u"C1"_s << u"One.\nTwo.\nThree.\nFour."_s;
        // With no space to break at, 400 letters test the height when wrapping between words is
        // impossible.
        QTest::newRow("one long word") << QString() << u"x"_s.repeated(400);
    }

    void everyRowIsAsTallAsItsContent()
    {
        QFETCH(QString, take);
        QFETCH(QString, notes);
        CoverageFixtures::Plan plan;
        for (Shot &shot : plan.draft.planning->shots) {
            // Empty columns leave the shot's take or notes unset, so the first row of the table
            // tests a name with nothing below it.
            if (!take.isEmpty())
                shot.preferredTake = take;
            if (!notes.isEmpty())
                shot.coverageNotes = notes;
        }
        Tracker t(plan);
        choose(t.view->filterPicker(), u"All Shots"_s);
        // Lets pending layout work finish before any height is measured.
        QApplication::processEvents();
        int rows = 0;
        for (QWidget *widget : t.view->list()->shownWidgets()) {
            auto *shown = dynamic_cast<CoverageShotRow *>(widget);
            if (!shown)
                continue;
            // A separate row with the same content is asked what height it needs at the shown
            // row's width. The list sets the heights of its rows itself, so the two can differ if
            // its reckoning is off.
            CoverageShotRow fresh({}, {});
            fresh.setRow(shown->row());
            // Wrapped text makes the height depend on the width. Where the layout has no such
            // dependence the size hint is used.
            const int wanted = fresh.hasHeightForWidth() ? fresh.heightForWidth(shown->width()) : fresh.sizeHint().height();
            QCOMPARE(shown->height(), wanted);
            ++rows;
        }
        // Guards against a loop that compared nothing: all four fixture shots must have been shown
        // and measured.
        QCOMPARE(rows, 4);
    }

    void nothingToTrack()
    {
        Tracker t;
        t.library.update([](Draft &draft) { draft.planning->shots.clear(); });
        t.view->render();
        QCOMPARE(t.view->emptyTexts(),
                 (std::pair{u"No shots to track"_s, u"Add shots in Storyboard to track coverage here."_s}));
        QCOMPARE(t.view->summaryText(), u"0 of 0 filmed  \u00B7  0 need another take  \u00B7  0 pickups"_s);
        // With no shots the maximum would be 0, and QProgressBar shows a range of 0 to 0 as a busy
        // indicator, so the bar is hidden.
        QVERIFY(!t.view->progressBar()->isVisible());
    }

    // The picker once came up blank: its items were made only when the list of days changed.
    void aProjectWithoutShootDaysStillOffersEveryShot()
    {
        Draft draft;
        draft.title = u"No Days"_s;
        // This draft has only a title, so the list of days is empty from the start and never
        // changes. The one entry must be there all the same.
        Tracker t(draft);
        QCOMPARE(t.view->dayPicker()->count(), 1);
        QCOMPARE(t.view->dayPicker()->currentText(), u"All Shoot Days & Unscheduled"_s);
    }
};

// Widgets need a full QApplication, which this macro creates because the widget headers are
// included.
QTEST_MAIN(TestCoverageView)
#include "tst_coverageview.moc"

#include "helpers_coverage.h"
#include "library/library.h"
#include "planning/projectplanning.h"
#include "production/coveragenotesheet.h"
#include "production/coverageview.h"
#include "studio/studiostate.h"

#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// A store in a temporary folder holding the coverage plan, and the tab over it.
struct Tracker {
    QTemporaryDir folder;
    QSettings settings{folder.filePath(u"settings.ini"_s), QSettings::IniFormat};
    Library library{folder.filePath(u"Inkwarden"_s)};
    StudioState state{library, &settings};
    QList<QUuid> boards;
    std::unique_ptr<CoverageView> view;
    QUuid day;
    QList<QUuid> shots;

    Tracker()
    {
        const CoverageFixtures::Plan plan;
        day = plan.day;
        shots = plan.shots;
        library.add(plan.draft);
        view = std::make_unique<CoverageView>(state, [this](const QUuid &id) { boards.append(id); });
        view->resize(900, 600);
        view->show();
    }

    QStringList headings() const
    {
        QStringList result;
        for (CoverageCard *card : view->cards()) {
            QStringList rows;
            for (CoverageShotRow *row : card->rows())
                rows.append(row->row().label);
            result.append(card->group().heading + u": "_s + rows.join(u", "_s));
        }
        return result;
    }
    Shot stored(int k) const { return library.draft().planning->shots.at(k); }
};

void choose(QComboBox *picker, const QString &text)
{
    const int index = picker->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    picker->setCurrentIndex(index);
    Q_EMIT picker->activated(index);
}

} // namespace

class TestCoverageView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void outstandingShotsOfTheWholePlan()
    {
        Tracker t;
        QCOMPARE(t.view->filterPicker()->currentText(), u"Outstanding"_s);
        QCOMPARE(t.view->dayPicker()->currentText(), u"All Shoot Days & Unscheduled"_s);
        QCOMPARE(t.headings(), (QStringList{u"2. EXT. GARDEN - DAY: 02.02"_s, u"3. EXT. ROOF - NIGHT: 03.01"_s,
                                            u"Unassigned: U.01"_s}));
        QCOMPARE(t.view->summaryText(), u"1 of 4 filmed  \u00B7  1 need another take  \u00B7  1 pickups"_s);
        QVERIFY(t.view->progressBar()->isVisible());
        QCOMPARE(t.view->progressBar()->value(), 1);
        QCOMPARE(t.view->progressBar()->maximum(), 4);
        // Rows read as the screen does; an untitled shot is named so in its picker's label.
        CoverageShotRow *roof = t.view->cards().at(1)->rows().first();
        QCOMPARE(roof->texts(), QStringList{u"Untitled Shot"_s});
        QCOMPARE(roof->statusPicker()->accessibleName(), u"Status for Untitled Shot"_s);
        QCOMPARE(roof->statusPicker()->currentText(), u"Needs Another Take"_s);
        // "Storyboard" opens the scene's board; the unassigned card has none.
        t.view->cards().first()->boardButton()->click();
        QCOMPARE(t.boards, QList<QUuid>{t.library.draft().planning->sceneIDs.at(1)});
        QVERIFY(!t.view->cards().last()->boardButton());
    }

    void aDayFilterAndSearch()
    {
        Tracker t;
        choose(t.view->dayPicker(), u"Day 1"_s);
        QCOMPARE(t.state.coverageDay(), t.day);
        choose(t.view->filterPicker(), u"All Shots"_s);
        QCOMPARE(t.headings(), (QStringList{u"3. EXT. ROOF - NIGHT: 03.01"_s, u"2. EXT. GARDEN - DAY: 02.01, 02.02"_s}));
        QCOMPARE(t.view->summaryText(), u"1 of 3 filmed  \u00B7  1 need another take  \u00B7  0 pickups"_s);
        t.view->searchField()->setText(u"roses"_s);
        QCOMPARE(t.headings(), QStringList{u"2. EXT. GARDEN - DAY: 02.02"_s});
        t.view->searchField()->setText(u"zebra"_s);
        QVERIFY(t.view->cards().isEmpty());
        QCOMPARE(t.view->emptyTexts().first, u"No matching shots"_s);
        QCOMPARE(t.view->summaryText(), u"1 of 3 filmed  \u00B7  1 need another take  \u00B7  0 pickups"_s);

        // The day is removed elsewhere: back to every day, filter and search kept.
        t.library.update([](Draft &draft) { draft.planning->shootDays->clear(); });
        t.view->render();
        QVERIFY(!t.state.coverageDay());
        QCOMPARE(t.view->dayPicker()->currentText(), u"All Shoot Days & Unscheduled"_s);
        QCOMPARE(t.view->query(), u"zebra"_s);
        QCOMPARE(t.view->filter(), CoverageFilter::all);

        // Leaving the tab starts the filter and the search over; the chosen day lives on.
        choose(t.view->dayPicker(), u"All Shoot Days & Unscheduled"_s);
        t.view->hide();
        t.view->show();
        t.view->render();
        QCOMPARE(t.view->filter(), CoverageFilter::outstanding);
        QCOMPARE(t.view->filterPicker()->currentText(), u"Outstanding"_s);
        QCOMPARE(t.view->searchField()->text(), QString());
        QCOMPARE(t.view->cards().size(), 3);
    }

    void aStatusChangeIsStoredAtOnce()
    {
        Tracker t;
        CoverageShotRow *roses = t.view->cards().first()->rows().first();
        choose(roses->statusPicker(), u"Filmed"_s);
        QCOMPARE(t.stored(3).status, ShotStatus::filmed);
        t.view->render();
        // Outstanding no longer lists it, and the count follows.
        QCOMPARE(t.headings(), (QStringList{u"3. EXT. ROOF - NIGHT: 03.01"_s, u"Unassigned: U.01"_s}));
        QCOMPARE(t.view->summaryText(), u"2 of 4 filmed  \u00B7  1 need another take  \u00B7  1 pickups"_s);
    }

    void notesAreTrimmedAndStored()
    {
        Tracker t;
        t.view->cards().first()->rows().first()->notesButton()->click();
        CoverageNoteSheet *sheet = t.view->noteSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->heading()->text(), u"02.02 \u00B7 Close on roses"_s);
        sheet->takeField()->setText(u"  A3 "_s);
        sheet->notesField()->setPlainText(u"Soft focus.\nBoom in frame.\nUse B.\n"_s);
        sheet->saveButton()->click();
        QCoreApplication::processEvents();
        QVERIFY(!t.view->noteSheet());
        QCOMPARE(t.stored(3).preferredTake, u"A3"_s);
        QCOMPARE(t.stored(3).coverageNotes, u"Soft focus.\nBoom in frame.\nUse B."_s);
        t.view->render();
        QCOMPARE(t.view->cards().first()->rows().first()->texts(),
                 (QStringList{u"Close on roses"_s, u"Preferred take: A3"_s, u"Soft focus.\nBoom in frame.\nUse B."_s}));

        // Cancel stores nothing.
        t.view->cards().first()->rows().first()->notesButton()->click();
        t.view->noteSheet()->takeField()->setText(u"B7"_s);
        t.view->noteSheet()->cancelButton()->click();
        QCoreApplication::processEvents();
        QVERIFY(!t.view->noteSheet());
        QCOMPARE(t.stored(3).preferredTake, u"A3"_s);
    }

    // Mend: the shot is deleted while its sheet is open; saving keeps the sheet and the text.
    void savingNotesForARemovedShotKeepsTheSheetOpen()
    {
        Tracker t;
        t.view->cards().first()->rows().first()->notesButton()->click();
        CoverageNoteSheet *sheet = t.view->noteSheet();
        sheet->notesField()->setPlainText(u"Lens flare on take 2."_s);
        const QUuid removed = t.shots.at(3);
        t.library.update([removed](Draft &draft) {
            draft.planning->shots.removeIf([removed](const Shot &shot) { return shot.id == removed; });
        });
        sheet->saveButton()->click();
        QCoreApplication::processEvents();
        QCOMPARE(t.view->noteSheet(), sheet);
        QVERIFY(sheet->isVisible());
        QVERIFY(sheet->message()->isVisibleTo(sheet));
        QVERIFY(sheet->message()->text().contains(u"removed"_s));
        QCOMPARE(sheet->notesField()->toPlainText(), u"Lens flare on take 2."_s);
        QCOMPARE(t.library.draft().planning->shots.size(), 3);
    }

    void nothingToTrack()
    {
        Tracker t;
        t.library.update([](Draft &draft) { draft.planning->shots.clear(); });
        t.view->render();
        QCOMPARE(t.view->emptyTexts(),
                 (std::pair{u"No shots to track"_s, u"Add shots in Storyboard to track coverage here."_s}));
        QCOMPARE(t.view->summaryText(), u"0 of 0 filmed  \u00B7  0 need another take  \u00B7  0 pickups"_s);
        QVERIFY(!t.view->progressBar()->isVisible());
    }
};

QTEST_MAIN(TestCoverageView)
#include "tst_coverageview.moc"

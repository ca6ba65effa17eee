/*
 * Tests the sheet that compares two versions of a script, driving its pickers, production filter,
 * cards and open buttons as a user would. A shared fixture builds a project with two snapshots and
 * a later current script, so that each pairing of versions gives a known set of moved, edited and
 * added scenes. The tests then read back card labels, column rows and counts as text, and one
 * samples a rendered pixel. Each test builds its own draft and sheet, so they do not depend on
 * running order.
 */
#include "library/palette.h"
#include "planning/projectplanning.h"
#include "studio/revisioncomparisonview.h"
#include "widgets/studiowidgets.h"

#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The text ends in one newline, so callers put another between scenes to leave a blank line before
// the next heading.
QString scene(int n, const QString &action) { return u"INT. ROOM %1 - DAY\n\n%2\n"_s.arg(n).arg(action); }

// A project whose snapshots are "Older" (scenes 1-3) and "Newer" (scene 2 rewritten, scene 4
// added); the current script then moves scene 3 to the front. Scene 2 has a shot.
Draft project()
{
    Draft draft;
    draft.title = u"Harbour"_s;
    draft.source = scene(1, u"Gulls."_s) + u"\n"_s + scene(2, u"A boat."_s) + u"\n"_s + scene(3, u"Rain."_s);
    preparePlanning(draft);
    takeSnapshot(draft, u"Older"_s);
    replaceScript(draft, scene(1, u"Gulls."_s) + u"\n"_s + scene(2, u"A boat.\nIt sinks."_s) + u"\n"_s
                             + scene(3, u"Rain."_s) + u"\n"_s + scene(4, u"Dawn."_s));
    takeSnapshot(draft, u"Newer"_s);
    replaceScript(draft, scene(3, u"Rain."_s) + u"\n"_s + scene(1, u"Gulls."_s) + u"\n"_s
                             + scene(2, u"A boat.\nIt sinks."_s) + u"\n"_s + scene(4, u"Dawn."_s));
    Shot shot;
    // Must follow the last replaceScript: the scene order is then 3, 1, 2, 4, so index 2 is room
    // 2. In the earlier order 1, 2, 3, 4 the same index would be room 3. Both snapshots are taken
    // before the shot exists.
    shot.sceneID = draft.planning->sceneIDs.at(2);
    draft.planning->shots = {shot};
    return draft;
}

// Flattens each card to one string, such as "INT. ROOM 4 - DAY | Added", so a single comparison
// checks the cards, their order and their labels.
QStringList headings(const RevisionComparisonView &sheet)
{
    QStringList result;
    for (RevisionCard *card : sheet.cards())
        result.append(card->labelTexts().join(u" | "_s));
    return result;
}

// QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal is
// sent by hand to imitate one.
void choose(QComboBox *picker, int index)
{
    picker->setCurrentIndex(index);
    Q_EMIT picker->activated(index);
}

} // namespace

class TestRevisionComparisonView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A snapshot label longer than a picker is cut with an ellipsis and whole in the tooltip.
    void versionPickersShowLongLabelsReadably()
    {
        Draft draft = project();
        // Snapshots are kept newest first, so front() is "Newer", the one the From picker starts
        // on when no snapshot is requested.
        draft.snapshots.front().name = u"Before the producer's notes on the second act, all of them"_s;
        RevisionComparisonView sheet(draft, std::nullopt, [](const ScriptScene &) {});
        sheet.show();
        auto *from = dynamic_cast<StudioWidgets::Picker *>(sheet.fromPicker());
        QVERIFY(from);
        QVERIFY(from->width() <= 300);
        QVERIFY(from->currentText().startsWith(u"Before the producer"_s));
        const QString shown = from->shownText();
        QVERIFY2(shown.endsWith(u'\u2026'), qPrintable(shown));
        QCOMPARE(from->toolTip(), from->currentText());
        auto *to = dynamic_cast<StudioWidgets::Picker *>(sheet.toPicker());
        QVERIFY(to);
        QCOMPARE(to->shownText(), u"Current Script"_s);
    }

    void aProjectWithoutSnapshotsHasNothingToCompare()
    {
        Draft draft;
        draft.source = scene(1, u"Gulls."_s);
        RevisionComparisonView sheet(draft, std::nullopt, {});
        QCOMPARE(sheet.fromPicker()->currentText(), u"Current Script"_s);
        QCOMPARE(sheet.toPicker()->currentText(), u"Current Script"_s);
        QCOMPARE(sheet.countLabel()->text(), u"0 changes"_s);
        QCOMPARE(sheet.emptyTitle(), u"No changes between these versions"_s);
        // The filter changes the empty message even though there was nothing to filter out.
        sheet.productionOnlyToggle()->setChecked(true);
        QCOMPARE(sheet.emptyTitle(), u"No production impact"_s);
    }

    void choosingVersions()
    {
        const Draft draft = project();
        RevisionComparisonView sheet(draft, std::nullopt, {});
        // The newest snapshot against the current script: one scene moved.
        QCOMPARE(sheet.fromPicker()->currentText(), draft.snapshots.first().label());
        QCOMPARE(sheet.toPicker()->currentText(), u"Current Script"_s);
        // The current script plus two snapshots. Index 1 is the newest snapshot and index 2 the
        // older one, as the choices below rely on.
        QCOMPARE(sheet.fromPicker()->count(), 3);
        // Going from 1, 2, 3, 4 to 3, 1, 2, 4 also shifts the numbers of scenes 1, 2 and 4, but
        // only the scene that really moved gets a card.
        QCOMPARE(headings(sheet), QStringList{u"INT. ROOM 3 - DAY | Moved | Scene 3 \u2192 1"_s});
        QCOMPARE(sheet.countLabel()->text(), u"1 change"_s);

        // Older against Newer: scene 2 rewritten (with its shot), scene 4 added.
        choose(sheet.fromPicker(), 2);
        choose(sheet.toPicker(), 1);
        QCOMPARE(sheet.fromID(), draft.snapshots.at(1).id);
        QCOMPARE(sheet.toID(), draft.snapshots.at(0).id);
        QCOMPARE(headings(sheet), (QStringList{u"INT. ROOM 2 - DAY | Edited  \u00B7  1 shot"_s,
                                               u"INT. ROOM 4 - DAY | Added"_s}));
        QCOMPARE(sheet.countLabel()->text(), u"2 changes"_s);
        sheet.productionOnlyToggle()->setChecked(true);
        // Scene 4 has no shot, so the filter drops it, and the count follows the visible cards.
        QCOMPARE(headings(sheet), QStringList{u"INT. ROOM 2 - DAY | Edited  \u00B7  1 shot"_s});
        QCOMPARE(sheet.countLabel()->text(), u"1 change"_s);

        // Opened on a snapshot: that one is the From side.
        RevisionComparisonView requested(draft, draft.snapshots.at(1).id, {});
        QCOMPARE(requested.fromPicker()->currentText(), draft.snapshots.at(1).label());
        // Older against the current script: scene 3 moved, scene 2 edited and scene 4 added, in
        // the order of the current script.
        QCOMPARE(requested.cards().size(), 3);
    }

    void unfoldingACard()
    {
        const Draft draft = project();
        RevisionComparisonView sheet(draft, draft.snapshots.at(1).id, {});
        sheet.show();
        QCOMPARE(sheet.cards().size(), 3);
        RevisionCard *edited = sheet.cards().at(1);
        QVERIFY(!edited->isExpanded());
        // The columns do not exist while a card is folded, so beforeColumn() is null until the
        // disclosure is clicked.
        QVERIFY(!edited->beforeColumn());
        edited->disclosure()->click();
        QVERIFY(edited->isExpanded());
        // The blank line after the heading appears as a row holding one space; a marked row gets
        // "+ " in front, so a marked blank reads as "+" and two spaces.
        QCOMPARE(edited->beforeColumn()->rowTexts(),
                 (QStringList{u"INT. ROOM 2 - DAY"_s, u" "_s, u"A boat."_s}));
        QCOMPARE(edited->afterColumn()->rowTexts(),
                 (QStringList{u"INT. ROOM 2 - DAY"_s, u" "_s, u"A boat."_s, u"+ It sinks."_s}));
        QCOMPARE(edited->afterColumn()->marks(), (QList<bool>{false, false, false, true}));

        // An added scene: no Before rows, every After row marked.
        RevisionCard *added = sheet.cards().at(2);
        added->disclosure()->click();
        QVERIFY(added->beforeColumn()->rowTexts().isEmpty());
        QCOMPARE(added->afterColumn()->rowTexts(), (QStringList{u"+ INT. ROOM 4 - DAY"_s, u"+  "_s, u"+ Dawn."_s}));

        // The production filter keeps unfolded cards unfolded when they come back...
        sheet.productionOnlyToggle()->setChecked(true);
        // Only scene 2 has a shot. Cards are fetched from the sheet again after each change
        // instead of reusing the earlier pointers.
        QCOMPARE(sheet.cards().size(), 1);
        sheet.productionOnlyToggle()->setChecked(false);
        QVERIFY(sheet.cards().at(1)->isExpanded());
        QVERIFY(sheet.cards().at(2)->isExpanded());
        QVERIFY(!sheet.cards().at(0)->isExpanded());
        // ...and another version folds every card.
        choose(sheet.toPicker(), 1);
        // Older against Newer leaves scenes 2 and 4, the same two that were unfolded a moment ago,
        // so this shows that their state was dropped.
        for (RevisionCard *card : sheet.cards())
            QVERIFY(!card->isExpanded());
        // Folding again drops the columns.
        sheet.cards().first()->disclosure()->click();
        // The first click unfolds the card and this one folds it.
        sheet.cards().first()->disclosure()->click();
        QVERIFY(!sheet.cards().first()->beforeColumn());
    }

    void marksAreTintedInTheAppearance()
    {
        const Draft draft = project();
        RevisionComparisonView sheet(draft, draft.snapshots.at(1).id, {});
        sheet.show();
        RevisionCard *added = sheet.cards().at(2);
        added->disclosure()->click();
        // Lets pending layout work run, so the new column has its size before it is grabbed.
        QCoreApplication::processEvents();
        RevisionColumn *column = added->afterColumn();
        QVERIFY(column->height() > 0);
        const QImage image = column->grab().toImage();
        // A marked row's left edge, inside the column's padding: the green tint over the rail colour.
        const QColor pixel = image.pixelColor(8, image.height() - 10);
        // Compares channels instead of an exact colour, so the tint may change shade as long as
        // green leads.
        QVERIFY2(pixel.green() > pixel.red() && pixel.green() > pixel.blue(), qPrintable(pixel.name()));
    }

    void openingTheCurrentSceneClosesTheSheetFirst()
    {
        const Draft draft = project();
        std::optional<int> opened;
        bool closedFirst = false;
        RevisionComparisonView probe(draft, draft.snapshots.at(1).id, [&](const ScriptScene &scene) {
            opened = scene.number;
            // Visibility is sampled inside the callback, because after the click the sheet would
            // be closed whichever came first.
            closedFirst = !probe.isVisible();
        });
        // open() returns at once, where exec() would block the test before it could click.
        probe.open();
        QCOMPARE(probe.cards().size(), 3);
        // Scene 2 of the older version is scene 3 of the current script.
        QVERIFY(probe.cards().at(1)->openButton());
        probe.cards().at(1)->openButton()->click();
        QCOMPARE(opened, 3);
        QVERIFY(closedFirst);
        QCOMPARE(probe.result(), int(QDialog::Accepted));

        // A scene that is gone from the current script offers no button.
        Draft removed = draft;
        replaceScript(removed, scene(1, u"Gulls."_s));
        // Only scene 1 is left in the script, so Older's scenes 2 and 3 count as removed and the
        // last card is one of them.
        RevisionComparisonView gone(removed, removed.snapshots.at(1).id, {});
        QCOMPARE(gone.cards().last()->labelTexts().at(1), u"Removed"_s);
        QVERIFY(!gone.cards().last()->openButton());
    }
};

// Supplies main() with the application object that widgets need. The moc include below is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestRevisionComparisonView)
#include "tst_revisioncomparisonview.moc"

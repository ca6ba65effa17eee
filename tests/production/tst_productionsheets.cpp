// The production sheets and panels in the offscreen window: tagging, cast and location bibles.
#include "helpers_production.h"

#include "model/bibles.h"
#include "planning/breakdowntagrows.h"
#include "production/breakdowntagsheet.h"
#include "production/characterbiblesheet.h"
#include "production/charactercastpanel.h"
#include "production/locationbiblepanel.h"
#include "production/productionsheets.h"
#include "production/productionview.h"
#include "widgets/growingtextedit.h"
#include "widgets/studiowidgets.h"
#include "widgets/unavailableview.h"

#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Drives the tagging, cast bible and location bible dialogs through a whole window, from the
// request that opens them to the draft they write. A test builds its own window on a script,
// changes the window's state or presses a control, and calls settle so that the views catch up
// before it looks at them. Tag and character sheets are reached through the window's production
// sheets, the location sheet through its own panel. Saved results are read back from the library's
// draft, so a test covers both what is shown and what is stored. The offsets and counts expected
// below depend on the exact wording of this shared script.
const QString script = u"INT. KITCHEN - DAY\n\nANNA puts the mug by the other mug. A MUG-shaped lamp.\n\n"
                       u"ANNA\nTwo mugs.\n\nKHALID\nThree.\n\n"
                       u"EXT. MAIN STREET - NIGHT\n\nALICE waits.\n\nALICE\nLate again.\n"_s;

// Flattens the tags into item/department/excerpt strings, so one comparison covers the number of
// tags, their order and their content.
QStringList tagSummary(const Draft &draft)
{
    QStringList rows;
    for (const BreakdownTagRow &row : breakdownTagRows(draft))
        rows << row.item.name + u"/"_s + rawValue(row.item.department) + u"/"_s + row.tag.excerpt;
    return rows;
}

// Sets (true) or clears (false) a sheet's request in the window's state.
using Request = std::function<void(StudioState &, bool)>;
// The sheet open for that request, if any.
using OpenSheet = std::function<QDialog *(ProductionSheets &)>;

} // namespace

class TestProductionSheets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tagSelectionOpensTheSheetAndTagsOnSave();
    void taggingReusesAnItemAndLinksEveryMatch();
    void cancellingTheTagSheetTagsNothing();
    void sheetsFollowTheirRequests_data();
    void sheetsFollowTheirRequests();
    void castPanelFiltersAndOpensTheBible();
    void characterBibleEditsAndRemovesTheEntry();
    void bibleSheetKeepsWhatWasTypedWhenItsProjectIsGone();
    void bibleFieldsShowTheirBoxInBothAppearances();
    void locationPanelGroupsFiltersAndEditsTheBible();
    void longLocationNamesAreCutWithAnEllipsis();
};

void TestProductionSheets::tagSelectionOpensTheSheetAndTagsOnSave()
{
    ProductionWindow window(script);
    window.state().switchWorkspace(Workspace::script);
    window.settle();
    // The search is case-sensitive and finds the first lowercase "mug", in ANNA's action line.
    const qsizetype at = script.indexOf(u"mug"_s);
    window.state().beginTag(TextRange{at, 3});
    window.settle();
    BreakdownTagSheet *sheet = window.studio->productionSheets()->tagSheet();
    QVERIFY(sheet && sheet->isVisible());
    QCOMPARE(sheet->excerptText(), u"\u201Cmug\u201D"_s);
    QCOMPARE(sheet->nameField()->text(), u"mug"_s);
    QVERIFY(sheet->existingItemsMenu()->isHidden());
    QVERIFY(sheet->linkAllToggle());  // "mug" twice as a whole word; "MUG-shaped" is a third
    // The plural in "Two mugs." is not counted, being another word, while MUG before the hyphen
    // is, so case does not matter and a hyphen ends a word.
    QCOMPARE(sheet->linkAllToggle()->text(), u"Link all 3 matches in this scene"_s);

    // A name of blanks alone counts as empty and cannot be saved.
    sheet->nameField()->setText(u"   "_s);
    QVERIFY(!sheet->saveButton()->isEnabled());
    // Outer blanks are dropped and inner runs reduced to one space, so this is stored as "Coffee
    // Mug".
    sheet->nameField()->setText(u" Coffee  Mug "_s);
    QVERIFY(sheet->saveButton()->isEnabled());
    sheet->saveButton()->click();
    window.settle();
    QVERIFY(!window.studio->productionSheets()->tagSheet());
    QVERIFY(!window.state().tagEditor());
    // The link-all toggle was left alone, so just the selected occurrence is tagged. The excerpt
    // keeps the script's word, not the item's name.
    QCOMPARE(tagSummary(window.library->draft()), (QStringList{u"Coffee Mug/Props/mug"_s}));
}

void TestProductionSheets::taggingReusesAnItemAndLinksEveryMatch()
{
    ProductionWindow window(script);
    window.state().switchWorkspace(Workspace::script);
    window.settle();
    window.state().beginTag(TextRange{script.indexOf(u"lamp"_s), 4});
    window.settle();
    BreakdownTagSheet *sheet = window.studio->productionSheets()->tagSheet();
    // Effects is chosen instead of the Props a new sheet starts with, so the later steps can tell
    // whether the item menu follows the department.
    sheet->departmentPicker()->setCurrentIndex(sheet->departmentPicker()->findText(u"Effects"_s));
    sheet->nameField()->setText(u"Practical Mug"_s);
    sheet->saveButton()->click();
    window.settle();

    // The item is offered again in its department, and every whole-word match is linked.
    window.state().beginTag(TextRange{script.indexOf(u"mug"_s), 3});
    window.settle();
    sheet = window.studio->productionSheets()->tagSheet();
    QVERIFY(sheet->existingItemsMenu()->isHidden());  // nothing in Props yet
    sheet->departmentPicker()->setCurrentIndex(sheet->departmentPicker()->findText(u"Effects"_s));
    QVERIFY(!sheet->existingItemsMenu()->isHidden());
    QCOMPARE(sheet->existingItemsMenu()->menu()->actions().size(), 1);
    // Choosing the existing item fills in its name; the save below must then reuse that item
    // instead of adding a second one with the same name.
    sheet->existingItemsMenu()->menu()->actions().constFirst()->trigger();
    QCOMPARE(sheet->nameField()->text(), u"Practical Mug"_s);
    sheet->linkAllToggle()->setChecked(true);
    sheet->saveButton()->click();
    window.settle();
    const Draft draft = window.library->draft();
    QCOMPARE(draft.planning->tagCatalog->items.size(), 1);
    // Rows come in script order, not in the order of tagging: lamp was tagged first but stands
    // last in the scene.
    QCOMPARE(tagSummary(draft), (QStringList{u"Practical Mug/Effects/mug"_s, u"Practical Mug/Effects/mug"_s,
                                             u"Practical Mug/Effects/MUG"_s, u"Practical Mug/Effects/lamp"_s}));
}

void TestProductionSheets::cancellingTheTagSheetTagsNothing()
{
    ProductionWindow window(script);
    window.state().switchWorkspace(Workspace::script);
    window.settle();
    window.state().beginTag(TextRange{script.indexOf(u"lamp"_s), 4});
    window.settle();
    BreakdownTagSheet *sheet = window.studio->productionSheets()->tagSheet();
    // Escape goes to the dialog itself, the way a user dismisses it; the request in the window's
    // state must be cleared along with it.
    QTest::keyClick(sheet, Qt::Key_Escape);
    window.settle();
    QVERIFY(!window.state().tagEditor());
    QVERIFY(tagSummary(window.library->draft()).isEmpty());
}

// A row pairs a function that sets or clears one request with a function that finds its sheet, so
// the same open and close steps run for both kinds. A further sheet that follows a request needs a
// row here, and its request added to the check in the test body.
void TestProductionSheets::sheetsFollowTheirRequests_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<OpenSheet>("sheet");
    QTest::newRow("breakdown tag") << Request([](StudioState &state, bool on) {
        if (on)
            state.beginTag(TextRange{script.indexOf(u"lamp"_s), 4});
        else
            state.setTagEditor(std::nullopt);
    }) << OpenSheet([](ProductionSheets &sheets) -> QDialog * { return sheets.tagSheet(); });
    QTest::newRow("character bible") << Request([](StudioState &state, bool on) {
        state.setCharacterFocus(on ? std::optional(CharacterFocus{u"ANNA"_s}) : std::nullopt);
    }) << OpenSheet([](ProductionSheets &sheets) -> QDialog * { return sheets.characterSheet(); });
}

void TestProductionSheets::sheetsFollowTheirRequests()
{
    QFETCH(Request, request);
    QFETCH(OpenSheet, sheet);
    ProductionWindow window(script);
    window.state().switchWorkspace(Workspace::script);
    window.settle();
    ProductionSheets &sheets = *window.studio->productionSheets();
    // Looks at both requests, so the check serves either row; just one of them is set at a time.
    const auto requested = [&] { return window.state().tagEditor() || window.state().characterFocus(); };

    // The request opens the sheet, and later renders keep that one sheet.
    request(window.state(), true);
    window.settle();
    // A QPointer turns null when the dialog is destroyed, which lets the test see that a closed
    // sheet is really deleted and not merely hidden.
    QPointer<QDialog> first = sheet(sheets);
    QVERIFY(first && first->isVisible());
    window.settle();
    QCOMPARE(sheet(sheets), first.data());

    // The request going away closes it.
    request(window.state(), false);
    window.settle();
    QVERIFY(!sheet(sheets));
    // The sheet is out of reach at once, but its deletion may wait for the event loop, hence the
    // retrying check.
    QTRY_VERIFY(!first);
    QVERIFY(!requested());

    // The user closing it clears the request.
    request(window.state(), true);
    window.settle();
    QPointer<QDialog> second = sheet(sheets);
    QVERIFY(second && second->isVisible());
    QVERIFY(requested());
    QTest::keyClick(second, Qt::Key_Escape);
    window.settle();
    QVERIFY(!requested());
    QVERIFY(!sheet(sheets));
    QTRY_VERIFY(!second);
}

void TestProductionSheets::castPanelFiltersAndOpensTheBible()
{
    ProductionWindow window(script);
    window.library->update([](Draft &draft) {
        CharacterBibleEntry entry;
        entry.name = u"ANNA"_s;
        // The blanks around the role are there on purpose: the card must show it as "Cook".
        entry.role = u"  Cook  "_s;
        entry.arc = u"Learns to leave"_s;
        upsertCharacterBible(draft, entry);
    });
    window.state().setProductionTab(ProductionReport::cast);
    window.settle();
    auto *panel = dynamic_cast<CharacterCastPanel *>(window.view().tabView(ProductionReport::cast));
    QVERIFY(panel && panel->isVisible());
    QCOMPARE(panel->cardTexts().size(), 3);
    QVERIFY2(panel->cardTexts().contains(u"ANNA | 1 cues \u00B7 2 dialogue words \u00B7 1 scenes | Cook"_s), qPrintable(panel->cardTexts().join(u'\n')));

    // "ali" is matched anywhere in the name with case ignored, so it keeps ALICE and also KHALID,
    // which holds it in the middle.
    QTest::keyClicks(window.view().filterField(), u"ali"_s);
    window.settle();
    QCOMPARE(panel->cardTexts(), (QStringList{u"ALICE | 1 cues \u00B7 2 dialogue words \u00B7 1 scenes | "_s,
                                              u"KHALID | 1 cues \u00B7 1 dialogue words \u00B7 1 scenes | "_s}));
    // Typing adds to the field, so the filter is now "alizzz", which no name holds.
    QTest::keyClicks(window.view().filterField(), u"zzz"_s);
    window.settle();
    QCOMPARE(panel->emptyState()->title(), u"No matching cast"_s);
    QCOMPARE(panel->emptyState()->description(), u"Try another search."_s);

    // The filter is emptied first because ALICE's card, and with it her button, is filtered out by
    // the text above.
    window.view().setQuery(QString());
    window.settle();
    panel->bibleButton(u"ALICE"_s)->click();
    window.settle();
    CharacterBibleSheet *sheet = window.studio->productionSheets()->characterSheet();
    QVERIFY(sheet && sheet->isVisible());
    QCOMPARE(sheet->title(), u"ALICE"_s);
    QCOMPARE(sheet->countsLine(), u"1 cues  \u00B7  2 dialogue words  \u00B7  1 scenes"_s);
    QCOMPARE(sheet->sceneRows().size(), 1);
    sheet->sceneRows().constFirst()->click();  // opens the scene, then closes
    window.settle();
    QVERIFY(!window.studio->productionSheets()->characterSheet());
    QVERIFY(!window.state().characterFocus());
    QCOMPARE(window.state().workspace(), Workspace::script);
    // ALICE speaks only in the street scene, the second of the script, so her single scene row
    // must select 2.
    QCOMPARE(window.state().selectedScene(), 2);
}

void TestProductionSheets::characterBibleEditsAndRemovesTheEntry()
{
    ProductionWindow window(script);
    // The name is given in mixed case on purpose; the sheet's title and the stored entry both use
    // the script's capitals.
    window.view().openCharacter(u"Khalid"_s);
    window.settle();
    CharacterBibleSheet *sheet = window.studio->productionSheets()->characterSheet();
    QCOMPARE(sheet->title(), u"KHALID"_s);
    QVERIFY(!sheet->countsLine().isEmpty());  // found with case ignored
    sheet->roleField()->setText(u"Neighbour"_s);
    QTest::keyClicks(sheet->traitsField(), u"patient"_s);
    sheet->saveButton()->click();
    window.settle();
    QVERIFY(!window.studio->productionSheets()->characterSheet());
    // A copy is kept so that its id can be compared with the one the reopened sheet holds.
    const CharacterBibleEntry stored = characterBibleEntry(window.library->draft(), u"KHALID"_s);
    QCOMPARE(stored.role, u"Neighbour"_s);
    QCOMPARE(stored.traits, u"patient"_s);

    // Emptying every field and saving removes the entry; the id was kept until then.
    window.view().openCharacter(u"KHALID"_s);
    window.settle();
    sheet = window.studio->productionSheets()->characterSheet();
    // Editing must keep the stored id, as a fresh one would make the save look like a new entry.
    QCOMPARE(sheet->entry().id, stored.id);
    sheet->roleField()->clear();
    sheet->traitsField()->clear();
    sheet->saveButton()->click();
    window.settle();
    // With its last entry gone the bible itself is absent from the draft, not left as an empty
    // list.
    QVERIFY(!window.library->draft().characterBible);

    // A name no statistics row knows: no counts, no scenes, no export.
    window.view().openCharacter(u"Nobody"_s);
    window.settle();
    sheet = window.studio->productionSheets()->characterSheet();
    QCOMPARE(sheet->countsLine(), QString());
    QVERIFY(sheet->sceneRows().isEmpty());
    QVERIFY(!sheet->exportButton()->isEnabled());
    sheet->cancelButton()->click();
    window.settle();
    QVERIFY(!window.state().characterFocus());
}

// A multi-line field is a filled box, set off from the sheet, in both appearances.
void TestProductionSheets::bibleFieldsShowTheirBoxInBothAppearances()
{
    ProductionWindow window(script);
    window.view().openCharacter(u"ANNA"_s);
    window.settle();
    CharacterBibleSheet *sheet = window.studio->productionSheets()->characterSheet();
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        // The palette is set on the sheet itself, so the test does not depend on the system's
        // appearance.
        sheet->setPalette(Palette::widgetPalette(scheme));
        window.settle();
        const QImage image = sheet->grab().toImage();
        QWidget *field = sheet->traitsField();
        // ANNA has no stored entry, so the field holds no text and its centre should show the bare
        // fill. Widget coordinates serve directly as pixel positions, which holds at a device
        // pixel ratio of 1.
        const QColor inside = image.pixelColor(field->mapTo(sheet, field->rect().center()));
        QCOMPARE(inside, Palette::of(Palette::Color::card, sheet->palette()));
        // A pixel two in from the left edge is the sheet's own background; if it matched the fill,
        // the box could not be seen.
        QVERIFY(inside != image.pixelColor(2, sheet->height() / 2));
    }
}

void TestProductionSheets::bibleSheetKeepsWhatWasTypedWhenItsProjectIsGone()
{
    ProductionWindow window(script);
    window.view().openCharacter(u"ANNA"_s);
    window.settle();
    CharacterBibleSheet *sheet = window.studio->productionSheets()->characterSheet();
    sheet->roleField()->setText(u"Cook"_s);
    // Another project becomes current behind the sheet (as a second window would do).
    Draft other;
    other.title = u"Other"_s;
    window.library->add(other);
    // Adding a project also selects it; the id is kept to prove that the failed save does not
    // switch the selection back.
    const QUuid otherID = window.library->selected();
    // Save is called before the window settles, while the sheet for the first project is still
    // open over the newly selected one.
    sheet->save();
    QVERIFY(sheet->isVisible());
    QVERIFY(sheet->notice().contains(u"no longer open"_s));
    QCOMPARE(sheet->roleField()->text(), u"Cook"_s);
    // The typed role must reach neither project: not the one now current, and not the one the
    // sheet was opened for.
    for (const Draft &draft : window.library->drafts())
        QVERIFY(!draft.characterBible);
    QCOMPARE(window.library->selected(), otherID);
}

void TestProductionSheets::locationPanelGroupsFiltersAndEditsTheBible()
{
    ProductionWindow window(script);
    window.state().setProductionTab(ProductionReport::locations);
    window.settle();
    auto *panel = dynamic_cast<LocationBiblePanel *>(window.view().tabView(ProductionReport::locations));
    QVERIFY(panel && panel->isVisible());
    QCOMPARE(panel->cardTexts().size(), 2);
    // Only the start is compared, up to the separator after the scene count.
    QVERIFY(panel->cardTexts().at(0).startsWith(u"Kitchen | 1 scenes \u00B7 "_s));
    QVERIFY(panel->cardTexts().at(1).startsWith(u"Main Street | 1 scenes \u00B7 "_s));

    panel->editButton(0)->click();
    LocationBibleSheet *sheet = panel->sheet();
    QVERIFY(sheet && sheet->isVisible());
    QCOMPARE(sheet->title(), u"Kitchen"_s);
    sheet->addressField()->setText(u"12 Main Road"_s);
    sheet->powerField()->setText(u"House power"_s);
    sheet->saveButton()->click();
    window.settle();
    QVERIFY(!panel->sheet());
    // Splitting at the bars gives the name as part 0, the counts as part 1 and the bible details
    // from part 2 on.
    QCOMPARE(panel->cardTexts().at(0).section(u" | "_s, 2), u"12 Main Road  \u00B7  House power"_s);

    // "main" keeps MAIN STREET by its name and KITCHEN by its stored address.
    QTest::keyClicks(window.view().filterField(), u"main"_s);
    window.settle();
    QCOMPARE(panel->cardTexts().size(), 2);
    // setQuery replaces the whole filter text, unlike typed keys; "street" is in one name and in
    // neither the stored address nor the power note.
    window.view().setQuery(u"street"_s);
    window.settle();
    QCOMPARE(panel->cardTexts().size(), 1);
    window.view().setQuery(u"nowhere"_s);
    window.settle();
    QVERIFY(panel->emptyState()->isVisible());
    // An empty filter result here shows the same title as a script without locations, unlike the
    // cast tab.
    QCOMPARE(panel->emptyState()->title(), u"No locations yet"_s);

    // Cancelling writes nothing.
    window.view().setQuery(QString());
    // Clearing the filter brings the Kitchen card back to index 0, where the next click expects
    // it.
    window.settle();
    panel->editButton(0)->click();
    panel->sheet()->addressField()->setText(u"Elsewhere"_s);
    panel->sheet()->cancelButton()->click();
    window.settle();
    // The entry is looked up by the name as the script writes it, in capitals, though the card
    // shows "Kitchen".
    QCOMPARE(locationBibleEntry(window.library->draft(), u"KITCHEN"_s).address, u"12 Main Road"_s);
}

// Mend: a long location name was cut mid-word without an ellipsis on its card and in its bible's
// heading. The card's one line ends in an ellipsis; the heading wraps between its words and, where
// it has no room for all of them, its last line ends in an ellipsis after whole words. Each gives
// the name whole in its tip.
void TestProductionSheets::longLocationNamesAreCutWithAnEllipsis()
{
    const QString name = u"The Old Harbour Master's Office Above The Fish Market Where Nobody Waits Until Dawn"_s;
    // The heading gets the name in capitals, and the views are expected to show it in the mixed
    // case written above.
    ProductionWindow window(u"INT. %1 - NIGHT\n\nRain.\n"_s.arg(name.toUpper()));
    // A fixed window size keeps the card too narrow for the name.
    window.studio->resize(900, 700);
    window.state().setProductionTab(ProductionReport::locations);
    window.settle();
    auto *panel = dynamic_cast<LocationBiblePanel *>(window.view().tabView(ProductionReport::locations));
    QVERIFY(panel);
    // Finds the visible label whose full text is the name; text() stays whole even when less of it
    // is painted, so a cut label is found too.
    const auto titleIn = [&](QWidget *parent) -> StudioWidgets::Label * {
        for (auto *label : parent->findChildren<StudioWidgets::Label *>()) {
            if (label->text() == name && label->isVisible())
                return label;
        }
        return nullptr;
    };
    // Sends the tooltip event directly instead of waiting for a hovering mouse. The tip is hidden
    // again after reading, since the retrying comparisons below may call this several times and
    // the heading must not be judged by the card's tip.
    const auto tip = [](StudioWidgets::Label *label) {
        QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), label->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(label, &help);
        const QString shown = QToolTip::text();
        QToolTip::hideText();
        return shown;
    };
    StudioWidgets::Label *card = titleIn(panel);
    QVERIFY(card);
    // Proves first that the name really does not fit, so that the check for a cut below means
    // something.
    QVERIFY(card->width() < QFontMetrics(card->font()).horizontalAdvance(name));
    QVERIFY(card->isCut());
    // A whole line high, not squeezed by the card.
    QVERIFY(card->height() >= QFontMetrics(card->font()).height());
    QTRY_COMPARE(tip(card), name);

    panel->editButton(0)->click();
    QVERIFY(panel->sheet() && panel->sheet()->isVisible());
    StudioWidgets::Label *heading = titleIn(panel->sheet());
    QVERIFY(heading);
    QVERIFY(heading->isCut());
    const QStringList lines = heading->limitedLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.last().endsWith(QChar(0x2026)));
    // Whole words, in order, up to the ellipsis.
    QString shown = lines.join(u' ');
    shown.chop(1);
    // The added space makes the match end at a word boundary: "The Old Har" plus a space is not a
    // start of the name, but "The Old" plus a space is. It also fails if the whole name was shown,
    // as no space follows its last word.
    QVERIFY2(name.startsWith(shown.trimmed() + u' ') , qPrintable(shown));
    QTRY_COMPARE(tip(heading), name);
    panel->sheet()->cancelButton()->click();
}

// Widgets need a full QApplication, which this macro creates before running the slots.
QTEST_MAIN(TestProductionSheets)
#include "tst_productionsheets.moc"

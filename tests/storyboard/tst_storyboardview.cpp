// The Storyboard workspace in the assembled window, offscreen: rows, sheets, drops, presentation.
#include "library/helpers_fifo.h"
#include "library/library.h"
#include "library/studiostate.h"
#include "model/json.h"
#include "planning/helpers_pictures.h"
#include "planning/projectplanning.h"
#include "storyboard/framecard.h"
#include "storyboard/frameimage.h"
#include "storyboard/framepictures.h"
#include "storyboard/framepresentation.h"
#include "storyboard/quickshotssheet.h"
#include "storyboard/shotgrid.h"
#include "storyboard/shotlistrow.h"
#include "storyboard/shotmenubutton.h"
#include "storyboard/shotsheet.h"
#include "storyboard/storyboardview.h"
#include "studio/studio.h"
#include "widgets/studiowidgets.h"
#include "widgets/symbols.h"
#include "widgets/textbutton.h"

#include <QComboBox>
#include <QImageWriter>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QAbstractItemView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Stands in for the dialog that picks a picture: the test sets the reply beforehand, so a click on
// the image button runs through without a real file panel.
class FakeChooser : public StoryboardImage::Chooser {
public:
    // The reply to the next choice: a path to pick that file, no value to act as a cancelled
    // panel. It stays in force until a test changes it.
    std::optional<QString> answer;
    std::optional<QString> choosePicture(const QString &, const QStringList &) override { return answer; }
};

// A window on a project of three scenes, showing the Storyboard workspace.
struct Window {
    // Members are destroyed in reverse order, so the studio goes first, then the library and
    // settings it was built on, and the folder with their files last. Keep this order when adding
    // a member.
    QTemporaryDir folder;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<Library> library;
    std::unique_ptr<Studio> studio;
    // Shared with the view, so a test can change the answer after the view has received the
    // chooser.
    std::shared_ptr<FakeChooser> chooser = std::make_shared<FakeChooser>();

    // Builds the project before the studio, then shows the window, switches to the Storyboard
    // workspace and swaps in the fake chooser. Tests start from a settled window with three scenes
    // and no shots.
    Window()
    {
        // An INI file inside the temporary folder keeps the run away from the user's own settings
        // and starts every window without saved ones.
        settings = std::make_unique<QSettings>(folder.filePath(u"settings.ini"_s), QSettings::IniFormat);
        library = std::make_unique<Library>(folder.filePath(u"Inkwarden"_s));
        Draft draft;
        draft.title = u"The Long Night"_s;
        // Each heading makes one scene, so scene(1) is the kitchen, scene(2) the back yard and
        // scene(3) the car. Several tests compare against texts derived from these headings.
        draft.source = u"INT. KITCHEN - DAY\n\nAnna cooks.\n\nEXT. BACK YARD - NIGHT\n\nBen waits.\n\n"
                       u"INT. CAR - DAY\n\nThey drive.\n"_s;
        library->add(draft);
        studio = std::make_unique<Studio>(*library, Binding<StudioAppearance>{}, Binding<bool>{}, settings.get());
        studio->resize(1420, 900);
        studio->show();
        state().switchWorkspace(Workspace::storyboard);
        view().setImageChooser(chooser);
        settle();
    }

    // Lets the window catch up after a change. One round of events can queue more work for the
    // next, hence several rounds of events and rendering before the grid places its visible items.
    // Call it after changing the library or the state and before reading rows, cards or sheets.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            studio->render();
        }
        view().grid()->placeVisible();
    }

    StudioState &state() { return studio->state(); }
    StoryboardView &view() { return *studio->storyboard(); }
    // Takes the scene's number counted from 1, as the pickers show it; 0 or a number past the last
    // scene is out of range for the list.
    QUuid scene(int number) const { return library->draft().planning->sceneIDs.at(number - 1); }
    // Returns a copy of the list, so a result kept in a variable does not follow later changes;
    // call it again after an update.
    QList<Shot> shots() const { return library->draft().planning->shots; }

    // Adds shots titled as given to a scene (0: none).
    QList<QUuid> add(int scene, const QStringList &titles, ShotStatus status = ShotStatus::planned)
    {
        // The ids come back in the order of the titles, so ids.at(1) belongs to the second title.
        // Tests use them to find cards after the order has changed.
        QList<QUuid> ids;
        // All shots go in through a single update, appended behind those already stored.
        library->update([&](Draft &draft) {
            for (const QString &title : titles) {
                Shot shot;
                shot.title = title;
                shot.status = status;
                // With scene 0 the shot keeps its default sceneID, which the storyboard treats as
                // unassigned.
                if (scene > 0)
                    shot.sceneID = draft.planning->sceneIDs.at(scene - 1);
                draft.planning->shots.append(shot);
                ids.append(shot.id);
            }
        });
        settle();
        return ids;
    }

    // The stored order of the whole plan, whatever scope or filter is set. Titles are joined by
    // spaces, so a title with a space in it blends in: "A1 A1 Copy" is two shots.
    QString order() const
    {
        QStringList titles;
        for (const Shot &shot : shots())
            titles << shot.title;
        return titles.join(u' ');
    }

    // The titles of the rows the view currently offers, after scope and status filter; compare
    // with order(), which ignores both.
    QStringList visibleTitles()
    {
        QStringList titles;
        for (const StoryboardRow &row : view().rows())
            titles << row.shot.title;
        return titles;
    }
};

// Writes a PNG that is transparent except for one green block. The format is given explicitly, so
// the file is a PNG whatever name it gets.
QString writePicture(const QTemporaryDir &dir, const QString &name)
{
    QImage image(320, 180, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The painter is a temporary that ends with this statement, so the image is no longer being
    // painted on when it is written.
    QPainter(&image).fillRect(100, 50, 120, 80, Qt::darkGreen);
    const QString path = dir.filePath(name);
    QImageWriter(path, "png").write(image);
    return path;
}

// Sends a drop of this text onto a card; whether the card took it.
bool drop(FrameCard *card, const QString &text)
{
    // Both events merely point to this data, so it has to outlive them; being local to the
    // function, it does.
    QMimeData data;
    data.setText(text);
    // Plays the two steps of a real drag. A card that declines the enter event never gets the
    // drop, and since sendEvent delivers at once, the accepted flag can be read straight after
    // each call.
    QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(card, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent event(QPointF(10, 10), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(card, &event);
    return event.isAccepted();
}

// Turns a menu into comparable text: a separator becomes "-" and a disabled action gets " (off)"
// appended, as in "Move Earlier (off)". One list comparison then checks order, grouping and
// enabled state together.
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? u"-"_s : action->text() + (action->isEnabled() ? QString() : u" (off)"_s));
    return texts;
}

} // namespace

// Every test that needs a window builds its own, so no shots, filters or sheets carry over from
// one to the next. A slot ending in _data supplies the rows for the test of the same name.
class TestStoryboardView : public QObject {
    Q_OBJECT

private slots:
    void emptyPlanInvitesTheFirstShot();
    void headerCountsTheWholePlanAndFiltersNarrowTheRows();
    void scopePickerListsPairedScenesAndSetsTheScope();
    void cardsAndListRowsShowTheShot();
    void editorSavesANewShotIntoTheScopedScene();
    void editorRefusesABadDurationAndKeepsTheEdits();
    void editorTakesAndRemovesAPicture();
    void editorSaysWhyAPictureWasRefused_data();
    void editorSaysWhyAPictureWasRefused();
    void droppingACardReordersItsGroup();
    void shotMenuMovesDuplicatesAndDeletes();
    void quickAddStoresTemplateAndPastedShots();
    void presentationStepsAndFollowsShrinkingRows();
    void leavingTheWorkspaceStartsItAfresh();
    void narrowWindowStacksTheHeader();
    void everySymbolIsBundled();
    void aLongHeadingNeitherWidensTheSceneListsPastTheWindow_data();
    void aLongHeadingNeitherWidensTheSceneListsPastTheWindow();
};

// With no shots there is nothing to present, yet export stays available; the empty state's button
// opens the same editor that is used for existing shots.
void TestStoryboardView::emptyPlanInvitesTheFirstShot()
{
    Window window;
    StoryboardView &view = window.view();
    QCOMPARE(window.studio->workspaceView(), &view);
    QCOMPARE(view.countsLine(), u"0 shots  \u00B7  0 ready  \u00B7  0 filmed"_s);
    QCOMPARE(view.emptyTitle(), u"Plan your first shot"_s);
    QCOMPARE(view.emptyActionButton()->text(), u"Add Shot"_s);
    QVERIFY(!view.presentButton()->isEnabled());
    QVERIFY(view.exportButton()->isEnabled());
    QTest::mouseClick(view.emptyActionButton(), Qt::LeftButton);
    QVERIFY(view.shotSheet());
    QCOMPARE(view.shotSheet()->heading(), u"Shot Details"_s);
    // Cancelling the editor leaves no trace.
    QTest::mouseClick(view.shotSheet()->cancelButton(), Qt::LeftButton);
    // The sheet's removal is checked after the window has processed its events, not directly after
    // the click.
    window.settle();
    QVERIFY(!view.shotSheet());
    QVERIFY(window.shots().isEmpty());
}

void TestStoryboardView::headerCountsTheWholePlanAndFiltersNarrowTheRows()
{
    Window window;
    window.add(1, {u"A1"_s, u"A2"_s});
    window.add(2, {u"B1"_s}, ShotStatus::filmed);
    // Scene 0 leaves this shot unassigned; its row comes after those of the scenes. The plan now
    // holds 2 + 1 + 1 = 4 shots.
    window.add(0, {u"U1"_s}, ShotStatus::ready);
    StoryboardView &view = window.view();
    QCOMPARE(view.countsLine(), u"4 shots  \u00B7  1 ready  \u00B7  1 filmed"_s);
    QCOMPARE(window.visibleTitles(), (QStringList{u"A1"_s, u"A2"_s, u"B1"_s, u"U1"_s}));
    QVERIFY(view.presentButton()->isEnabled());

    // The one filmed shot is in scene 2 while the scope is scene 1, so the two conditions together
    // match nothing. The counts line must still read 4, 1 and 1, because it covers the whole plan.
    view.setStatusFilter(ShotStatus::filmed);
    window.state().setStoryboardScope(StoryboardScope::scene(window.scene(1)));
    window.settle();
    QCOMPARE(view.countsLine(), u"4 shots  \u00B7  1 ready  \u00B7  1 filmed"_s);
    QCOMPARE(view.emptyTitle(), u"No shots match this view"_s);
    QCOMPARE(view.statusMenu()->text(), u"Filmed"_s);
    QVERIFY(!view.presentButton()->isEnabled());
    QCOMPARE(view.emptyActionButton()->text(), u"Clear Status Filter"_s);
    // The button clears the status filter alone. The scope stays on scene 1, which is why B1 and
    // U1 remain hidden afterwards.
    QTest::mouseClick(view.emptyActionButton(), Qt::LeftButton);
    window.settle();
    QCOMPARE(view.statusFilter(), std::nullopt);
    QCOMPARE(view.statusMenu()->text(), u"All Statuses"_s);
    QCOMPARE(window.visibleTitles(), (QStringList{u"A1"_s, u"A2"_s}));
}

void TestStoryboardView::scopePickerListsPairedScenesAndSetsTheScope()
{
    Window window;
    window.add(2, {u"B1"_s});
    QComboBox *picker = window.view().scopePicker();
    QStringList items;
    for (int i = 0; i < picker->count(); ++i)
        items << picker->itemText(i);
    // Names are shortened from the headings: "INT. KITCHEN - DAY" becomes "1. Kitchen". Scenes
    // without shots are listed too, and since "All Scenes" takes index 0, scene n sits at index n.
    QCOMPARE(items, (QStringList{u"All Scenes"_s, u"1. Kitchen"_s, u"2. Back Yard"_s, u"3. Car"_s, u"Unassigned"_s}));
    // Setting the index from code does not emit activated, which Qt reserves for a choice by the
    // user, so the test emits it by hand. Index 2 is the back yard.
    picker->setCurrentIndex(2);
    Q_EMIT picker->activated(2);
    window.settle();
    QCOMPARE(window.state().storyboardScope(), StoryboardScope::scene(window.scene(2)));
    QCOMPARE(window.visibleTitles(), QStringList{u"B1"_s});
    // Index 4 follows the three scenes and is "Unassigned". B1 belongs to scene 2, so no row is
    // left.
    picker->setCurrentIndex(4);
    Q_EMIT picker->activated(4);
    window.settle();
    QCOMPARE(window.state().storyboardScope(), StoryboardScope::unassigned());
    QVERIFY(window.view().rows().isEmpty());
    // The window opening one scene's storyboard shows it in the picker.
    window.state().setStoryboardScope(StoryboardScope::scene(window.scene(3)));
    window.settle();
    QCOMPARE(picker->currentText(), u"3. Car"_s);
}

void TestStoryboardView::cardsAndListRowsShowTheShot()
{
    Window window;
    // The empty title is deliberate input: the card has to show "Untitled Shot" in its place.
    const QList<QUuid> ids = window.add(2, {QString(), u"Wide master"_s});
    window.library->update([&](Draft &draft) {
        // The plan was empty before, so index 1 is the second shot just added, the one with
        // ids.at(1).
        Shot &shot = draft.planning->shots[1];
        shot.action = u"Ben paces."_s;
        shot.lens = u"35 mm"_s;
        shot.seconds = 8;
        shot.status = ShotStatus::filmed;
        shot.sampleImage = u"motel"_s;
    });
    window.settle();
    ShotGrid *grid = window.view().grid();
    FrameCard *untitled = grid->card(ids.at(0));
    FrameCard *master = grid->card(ids.at(1));
    QVERIFY(untitled && master);
    QCOMPARE(untitled->nameButton()->text(), u"Untitled Shot"_s);
    QCOMPARE(untitled->locationText(), u"Back Yard"_s);
    QVERIFY(!untitled->showsAction());
    QVERIFY(master->showsAction());
    QCOMPARE(master->actionText(), u"Ben paces."_s);
    // A card without an action leaves out that line and is therefore shorter, so cards in one grid
    // can differ in height.
    QVERIFY(untitled->height() < master->height());
    // Only the lens and the seconds were set above; "Wide" and "Locked" are what a new shot starts
    // with.
    QCOMPARE(master->detailsText(), u"Wide  \u00B7  Locked  \u00B7  35 mm  \u00B7  8s"_s);
    QCOMPARE(master->frame()->accessibleName(), u"Reference frame for Wide master"_s);
    QCOMPARE(untitled->frame()->accessibleName(), u"No reference image"_s);
    // The sample picture arrives from the decoder and is then drawn.
    QTRY_VERIFY(master->frame()->showsPicture());

    window.view().setDisplay(StoryboardDisplay::list);
    window.settle();
    ShotListRow *row = grid->listRow(ids.at(1));
    QVERIFY(row);
    // The label is scene number, then position within the scene, each padded to two digits: the
    // second shot of scene 2 is 02.02.
    QCOMPARE(row->labelText(), u"02.02"_s);
    QCOMPARE(row->nameButton()->text(), u"Wide master"_s);
    QCOMPARE(row->nameButton()->subtitle(), u"Back Yard"_s);
    // In list display the grid has no card for this shot, so card() gives null and listRow() is
    // the lookup to use.
    QVERIFY(!grid->card(ids.at(1)));
    QTest::mouseClick(row->nameButton(), Qt::LeftButton);
    QVERIFY(window.view().shotSheet());
    QCOMPARE(window.view().shotSheet()->shot().id, ids.at(1));
}

void TestStoryboardView::editorSavesANewShotIntoTheScopedScene()
{
    Window window;
    // B1 has the default status, planned, so the Ready filter set below hides it; at the end the
    // new shot is the one visible row.
    window.add(2, {u"B1"_s});
    window.state().setStoryboardScope(StoryboardScope::scene(window.scene(2)));
    // Scope and filter double as defaults for a new shot: the editor must open with scene 2 and
    // the status Ready already chosen.
    window.view().setStatusFilter(ShotStatus::ready);
    window.settle();
    QTest::mouseClick(window.view().addButton(), Qt::LeftButton);
    ShotSheet *sheet = window.view().shotSheet();
    QVERIFY(sheet);
    QCOMPARE(sheet->scenePicker()->currentText(), u"2. Back Yard"_s);
    QCOMPARE(sheet->statusPicker()->currentText(), u"Ready"_s);
    // A shot without a duration shows a blank field, not "0".
    QCOMPARE(sheet->durationField()->text(), QString());
    // Focus may arrive some time after the sheet opens, so this waits for it instead of checking
    // once.
    QTRY_COMPARE(QApplication::focusWidget(), sheet->titleField());
    // The heading follows the typed text with its spaces; they are trimmed on saving, so the
    // stored title is "Close on Ben".
    QTest::keyClicks(sheet->titleField(), u"  Close on Ben "_s);
    QCOMPARE(sheet->heading(), u"  Close on Ben "_s);
    // Spaces around the number are accepted: " 42 " is stored as 42.
    sheet->durationField()->setText(u" 42 "_s);
    // Entry 3 of the framing list is Framing::close, confirmed by the stored shot below. As with
    // the scope picker, activated has to be emitted by hand.
    sheet->framingPicker()->setCurrentIndex(3);
    Q_EMIT sheet->framingPicker()->activated(3);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    window.settle();
    QVERIFY(!window.view().shotSheet());
    const QList<Shot> shots = window.shots();
    QCOMPARE(shots.size(), 2);
    QCOMPARE(shots.last().title, u"Close on Ben"_s);
    QCOMPARE(shots.last().seconds, 42);
    QCOMPARE(shots.last().framing, Framing::close);
    QCOMPARE(shots.last().sceneID, window.scene(2));
    QCOMPARE(shots.last().status, ShotStatus::ready);
    QCOMPARE(window.visibleTitles(), QStringList{u"Close on Ben"_s});
}

void TestStoryboardView::editorRefusesABadDurationAndKeepsTheEdits()
{
    Window window;
    const QUuid id = window.add(1, {u"A1"_s}).first();
    // 90 is above a minute, so the field check below shows that durations are edited as plain
    // seconds and not as minutes and seconds.
    window.library->update([](Draft &draft) { draft.planning->shots[0].seconds = 90; });
    window.settle();
    window.view().editShot(window.shots().first());
    ShotSheet *sheet = window.view().shotSheet();
    QCOMPARE(sheet->durationField()->text(), u"90"_s);
    sheet->titleField()->setText(u"Edited"_s);
    // setText does not emit textEdited, which Qt sends for typing alone, so the signal is added by
    // hand for the title to count as an edit. The duration needs no such signal to be judged on
    // saving.
    Q_EMIT sheet->titleField()->textEdited(u"Edited"_s);
    // One second past the limit of 86,400, which is 24 × 3,600, a full day.
    sheet->durationField()->setText(u"86401"_s);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    window.settle();
    // The very same sheet must still be open: a refused save neither closes nor rebuilds it, and
    // the library keeps the old title.
    QCOMPARE(window.view().shotSheet(), sheet);
    QCOMPARE(sheet->error(), u"Enter a duration from 0 to 86,400 seconds."_s);
    QCOMPARE(window.shots().first().title, u"A1"_s);
    // A blank duration is valid and is stored as 0. The title typed before the refusal is saved
    // along with it.
    sheet->durationField()->setText(QString());
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    window.settle();
    QVERIFY(!window.view().shotSheet());
    // Saving an edited shot keeps its id, so it changes the stored shot instead of adding another.
    QCOMPARE(window.shots().first().id, id);
    QCOMPARE(window.shots().first().title, u"Edited"_s);
    QCOMPARE(window.shots().first().seconds, 0);
}

void TestStoryboardView::editorTakesAndRemovesAPicture()
{
    Window window;
    window.add(1, {u"A1"_s});
    window.view().editShot(window.shots().first());
    ShotSheet *sheet = window.view().shotSheet();
    QCOMPARE(sheet->imageButton()->text(), u"Import Image"_s);
    QVERIFY(sheet->removeButton()->isHidden());

    // A file that is no picture: a message, nothing changed.
    QTemporaryDir dir;
    // The name ends in .png but the content is text, so a check of the suffix alone would let it
    // through.
    QFile text(dir.filePath(u"notes.png"_s));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    window.chooser->answer = text.fileName();
    QTest::mouseClick(sheet->imageButton(), Qt::LeftButton);
    QCOMPARE(sheet->error(), u"The image could not be opened."_s);
    QCOMPARE(sheet->imageButton()->text(), u"Import Image"_s);
    // Cancelling the panel keeps the message.
    window.chooser->answer.reset();
    QTest::mouseClick(sheet->imageButton(), Qt::LeftButton);
    QCOMPARE(sheet->error(), u"The image could not be opened."_s);

    window.chooser->answer = writePicture(dir, u"frame.png"_s);
    QTest::mouseClick(sheet->imageButton(), Qt::LeftButton);
    QCOMPARE(sheet->error(), QString());
    QCOMPARE(sheet->imageButton()->text(), u"Replace Image"_s);
    QVERIFY(!sheet->removeButton()->isHidden());
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    window.settle();
    const std::optional<QByteArray> stored = window.shots().first().image;
    // These three bytes open a JPEG file. The chosen picture was a PNG, so the import stores a
    // re-encoded copy rather than the bytes of the file.
    QVERIFY(stored && stored->startsWith("\xFF\xD8\xFF"));

    window.view().editShot(window.shots().first());
    // Saving closed the first sheet, so the pointer has to be fetched again for the newly opened
    // one.
    sheet = window.view().shotSheet();
    QTest::mouseClick(sheet->removeButton(), Qt::LeftButton);
    QCOMPARE(sheet->imageButton()->text(), u"Import Image"_s);
    QVERIFY(sheet->removeButton()->isHidden());
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    window.settle();
    // Removal leaves no image at all, which is different from an image with empty data.
    QCOMPARE(window.shots().first().image, std::nullopt);
}

// A pipe chosen as the picture is refused at once, and a picture too large to decode is refused for
// its size, not its format: the sheet says why.
void TestStoryboardView::editorSaysWhyAPictureWasRefused_data()
{
    QTest::addColumn<QByteArray>("bytes"); // a pipe when empty
    QTest::addColumn<QString>("message");
    QTest::newRow("pipe") << QByteArray() << u"The image could not be opened: it is a pipe, not a file."_s;
    // The expected message groups its digits by the default locale, so the test does not depend on
    // the machine's language: 9000 may read "9,000" or "9.000".
    const QLocale locale;
    // 9000 × 7000 makes 63,000,000 pixels, and the message has to name both sides.
    QTest::newRow("PNG of 63 megapixels")
        << PictureTest::pngClaiming(9000, 7000)
        << u"The image is too large to open (%1 \u00d7 %2 pixels)."_s.arg(locale.toString(9000), locale.toString(7000));
}

void TestStoryboardView::editorSaysWhyAPictureWasRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    Window window;
    window.add(1, {u"A1"_s});
    window.view().editShot(window.shots().first());
    ShotSheet *sheet = window.view().shotSheet();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"frame.png"_s);
    // Filled for the pipe row alone. Declared after the folder, it is destroyed before the folder
    // that contains it.
    std::optional<PlantedFifo> fifo;
    if (bytes.isEmpty()) {
        fifo.emplace(path);
        QVERIFY(fifo->made());
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    window.chooser->answer = path;
    QTest::mouseClick(sheet->imageButton(), Qt::LeftButton);
    // An ordinary open for reading on a pipe waits until someone writes, which would freeze the
    // window. The refusal therefore has to come without the pipe being read.
    if (fifo)
        QVERIFY(!fifo->heldAReader());
    QCOMPARE(sheet->error(), message);
    QCOMPARE(sheet->imageButton()->text(), u"Import Image"_s);
}

void TestStoryboardView::droppingACardReordersItsGroup()
{
    Window window;
    const QList<QUuid> a = window.add(1, {u"A1"_s, u"A2"_s, u"A3"_s});
    const QUuid b = window.add(2, {u"B1"_s}).first();
    ShotGrid *grid = window.view().grid();
    // The first argument is the card dropped on, the text is the id of the shot being dragged. A1
    // dropped on A3 takes its place and the others move up: A1 A2 A3 becomes A2 A3 A1, with scene
    // 2 untouched.
    QVERIFY(drop(grid->card(a.at(2)), Json::uuidText(a.at(0))));
    window.settle();
    QCOMPARE(window.order(), u"A2 A3 A1 B1"_s);
    QCOMPARE(window.visibleTitles(), (QStringList{u"A2"_s, u"A3"_s, u"A1"_s, u"B1"_s}));
    // Refused: text that is no id, the card itself, another scene's card.
    QVERIFY(!drop(grid->card(a.at(1)), u"A1"_s));
    QVERIFY(!drop(grid->card(a.at(1)), Json::uuidText(a.at(1))));
    QVERIFY(!drop(grid->card(b), Json::uuidText(a.at(1))));
    // Two ids on separate lines are refused as well: the text as a whole has to be one id, not
    // merely begin with one.
    QVERIFY(!drop(grid->card(a.at(1)), Json::uuidText(a.at(1)).toLower() + u"\n"_s + Json::uuidText(b)));
    window.settle();
    QCOMPARE(window.order(), u"A2 A3 A1 B1"_s);
}

void TestStoryboardView::shotMenuMovesDuplicatesAndDeletes()
{
    Window window;
    const QList<QUuid> a = window.add(1, {u"A1"_s, u"A2"_s});
    ShotMenuButton *menu = window.view().grid()->card(a.at(0))->menuButton();
    // Fills the menu from the shot's present position and status. Call it before reading or
    // triggering actions, since the entries depend on both: A1 is first here, so Move Earlier is
    // off.
    menu->populate();
    QCOMPARE(menuTexts(menu->shotMenu()),
             (QStringList{u"Edit Shot"_s, u"Open Scene in Script"_s, u"Set Status"_s, u"-"_s, u"Move Earlier (off)"_s,
                          u"Move Later"_s, u"Duplicate Shot"_s, u"-"_s, u"Delete Shot"_s}));
    // Separators count as actions, so index 5 is Move Later, 6 is Duplicate Shot and the last is
    // Delete Shot. A new menu entry shifts these numbers.
    menu->shotMenu()->actions().at(5)->trigger();
    window.settle();
    QCOMPARE(window.order(), u"A2 A1"_s);

    // Set Status changes that alone.
    menu = window.view().grid()->card(a.at(0))->menuButton();
    menu->populate();
    // The outer index 2 is Set Status; index 2 in its submenu is Filmed.
    menu->shotMenu()->actions().at(2)->menu()->actions().at(2)->trigger();
    window.settle();
    QCOMPARE(window.shots().last().status, ShotStatus::filmed);

    // Duplicate opens the editor on a copy; only saving stores it.
    menu->populate();
    menu->shotMenu()->actions().at(6)->trigger();
    ShotSheet *sheet = window.view().shotSheet();
    QVERIFY(sheet);
    QCOMPARE(sheet->titleField()->text(), u"A1 Copy"_s);
    // A1 was filmed a moment ago, yet its copy starts as Planned: the status is not carried over.
    QCOMPARE(sheet->statusPicker()->currentText(), u"Planned"_s);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    window.settle();
    QCOMPARE(window.order(), u"A2 A1 A1 Copy"_s);

    // Delete asks first; Cancel keeps the shot.
    menu = window.view().grid()->card(a.at(1))->menuButton();
    menu->populate();
    menu->shotMenu()->actions().last()->trigger();
    QMessageBox *alert = window.view().deleteAlert();
    QVERIFY(alert);
    QCOMPARE(alert->text(), u"Delete this shot?"_s);
    QCOMPARE(alert->informativeText(), u"This removes the shot and its image from the project."_s);
    // The alert does not block: trigger() has already returned while it is open, so the test can
    // press its buttons from here.
    alert->button(QMessageBox::Cancel)->click();
    window.settle();
    QCOMPARE(window.order(), u"A2 A1 A1 Copy"_s);
    QVERIFY(!window.view().deleteAlert());
    window.view().askToDelete(window.shots().first());
    alert = window.view().deleteAlert();
    // The delete button is found by its label, because unlike Cancel it is not looked up as a
    // standard button.
    for (QAbstractButton *button : alert->buttons()) {
        if (button->text() == u"Delete Shot"_s)
            button->click();
    }
    window.settle();
    QCOMPARE(window.order(), u"A1 A1 Copy"_s);
}

void TestStoryboardView::quickAddStoresTemplateAndPastedShots()
{
    Window window;
    window.state().setStoryboardScope(StoryboardScope::scene(window.scene(2)));
    window.view().setStatusFilter(ShotStatus::filmed);
    window.settle();
    window.view().openQuickAdd(QuickAddMode::coverageTemplate);
    QuickShotsSheet *sheet = window.view().quickShotsSheet();
    QVERIFY(sheet);
    // Quick Add lists scenes by their whole heading, while the storyboard's own picker uses the
    // short name "2. Back Yard".
    QCOMPARE(sheet->scenePicker()->currentText(), u"2. EXT. BACK YARD - NIGHT"_s);
    QCOMPARE(sheet->addButton()->text(), u"Add 5 Shots"_s);
    // A preview line is the shot's title and its framing, separated by a bar.
    QCOMPARE(sheet->previewLines().first(), u"Master two-shot|Wide"_s);
    // The template selected on opening has five shots, the one at index 0 has four; the button's
    // count has to follow the choice.
    sheet->templatePicker()->setCurrentIndex(0);
    Q_EMIT sheet->templatePicker()->activated(0);
    QCOMPARE(sheet->addButton()->text(), u"Add 4 Shots"_s);
    QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
    window.settle();
    QVERIFY(!window.view().quickShotsSheet());
    // Four titles containing spaces: Establishing shot, Wide master, Medium coverage and Key
    // close-up.
    QCOMPARE(window.order(), u"Establishing shot Wide master Medium coverage Key close-up"_s);
    // Adding drops the Filmed filter, which could otherwise hide the shots just added; all four
    // must be visible.
    QCOMPARE(window.view().statusFilter(), std::nullopt);
    QCOMPARE(window.visibleTitles().size(), 4);

    // A pasted list, to no scene: the shots land among the unassigned ones.
    window.view().openQuickAdd(QuickAddMode::paste);
    sheet = window.view().quickShotsSheet();
    QCOMPARE(sheet->addButton()->text(), u"Add 0 Shots"_s);
    QVERIFY(!sheet->addButton()->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), sheet->listEditor());
    // Two shots from three lines: the blank one is skipped, the leading "1." and the bullet are
    // stripped, and the text after the tab becomes the action, here "dusk".
    sheet->listEditor()->setPlainText(u"1. Wide on the road\tdusk\n\n\u2022 Insert: keys"_s);
    QCOMPARE(sheet->addButton()->text(), u"Add 2 Shots"_s);
    // Index 0 assigns no scene. After adding, the view's scope moves from scene 2 to the
    // unassigned shots so that the new ones are in sight.
    sheet->scenePicker()->setCurrentIndex(0);
    Q_EMIT sheet->scenePicker()->activated(0);
    // Switching the source keeps the pasted text.
    sheet->setMode(QuickAddMode::coverageTemplate);
    sheet->setMode(QuickAddMode::paste);
    QCOMPARE(sheet->addButton()->text(), u"Add 2 Shots"_s);
    QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
    window.settle();
    QCOMPARE(window.state().storyboardScope(), StoryboardScope::unassigned());
    QCOMPARE(window.visibleTitles(), (QStringList{u"Wide on the road"_s, u"Insert: keys"_s}));
    // The four template shots hold indexes 0 to 3, so index 4 is the first pasted one.
    QCOMPARE(window.shots().at(4).action, u"dusk"_s);
}

void TestStoryboardView::presentationStepsAndFollowsShrinkingRows()
{
    Window window;
    const QList<QUuid> ids = window.add(1, {u"A1"_s, u"A2"_s, u"A3"_s});
    QTest::mouseClick(window.view().presentButton(), Qt::LeftButton);
    FramePresentation *presentation = window.view().presentation();
    QVERIFY(presentation);
    QCOMPARE(presentation->positionText(), u"1 of 3"_s);
    QCOMPARE(presentation->headingText(), u"01.01  \u00B7  INT. KITCHEN - DAY"_s);
    QVERIFY(!presentation->previousButton()->isEnabled());
    // Left on the first frame does nothing; it does not wrap round to the last. index() counts
    // from 0, while the position text counts from 1.
    QTest::keyClick(presentation, Qt::Key_Left);
    QCOMPARE(presentation->index(), 0);
    // Three presses for two steps: the index goes 0, 1, 2 and then stays at 2, shown as "3 of 3".
    QTest::keyClick(presentation, Qt::Key_Right);
    QTest::keyClick(presentation, Qt::Key_Right);
    QTest::keyClick(presentation, Qt::Key_Right);
    QCOMPARE(presentation->positionText(), u"3 of 3"_s);
    QCOMPARE(presentation->nameText(), u"A3"_s);
    QVERIFY(!presentation->nextButton()->isEnabled());

    // The last shot goes: the presentation stays inside the rows that are left.
    window.library->update([&](Draft &draft) { Storyboard::remove(draft, ids.at(2)); });
    window.settle();
    QCOMPARE(window.view().presentation(), presentation);
    QCOMPARE(presentation->positionText(), u"2 of 2"_s);
    QCOMPARE(presentation->nameText(), u"A2"_s);
    // A filter that hides everything closes it.
    window.view().setStatusFilter(ShotStatus::filmed);
    window.settle();
    QVERIFY(!window.view().presentation());

    window.view().setStatusFilter(std::nullopt);
    window.settle();
    QVERIFY(!window.view().presentation()); // rows coming back do not reopen it
    // Presenting again begins at the first row, not at A2 where the earlier run ended.
    window.view().present();
    presentation = window.view().presentation();
    QCOMPARE(presentation->positionText(), u"1 of 2"_s);
    QTest::keyClick(presentation, Qt::Key_Escape);
    window.settle();
    QVERIFY(!window.view().presentation());
}

// Sets up everything that could linger, namely list display, a status filter, an open sheet and a
// scope, then goes to the script and back to see which of them remain.
void TestStoryboardView::leavingTheWorkspaceStartsItAfresh()
{
    Window window;
    window.add(1, {u"A1"_s});
    window.view().setDisplay(StoryboardDisplay::list);
    window.view().setStatusFilter(ShotStatus::ready);
    window.view().openQuickAdd(QuickAddMode::paste);
    window.state().setStoryboardScope(StoryboardScope::scene(window.scene(1)));
    window.state().switchWorkspace(Workspace::script);
    window.settle();
    // The open sheet is gone as soon as the workspace is left, not just on the return.
    QVERIFY(!window.view().quickShotsSheet());
    window.state().switchWorkspace(Workspace::storyboard);
    window.settle();
    QCOMPARE(window.view().display(), StoryboardDisplay::frames);
    QCOMPARE(window.view().statusFilter(), std::nullopt);
    QVERIFY(window.view().displayButton(StoryboardDisplay::frames)->isChecked());
    // The scope is the window's and survives.
    QCOMPARE(window.state().storyboardScope(), StoryboardScope::scene(window.scene(1)));
    QCOMPARE(window.visibleTitles(), QStringList{u"A1"_s});
}

void TestStoryboardView::narrowWindowStacksTheHeader()
{
    Window window;
    QVERIFY(!window.view().isStacked());
    // The view itself is resized and asked straight away, without settling: the stacking has to be
    // decided during the resize. The switch lies somewhere between 420 and 1100 pixels of width.
    window.view().resize(420, 700);
    QVERIFY(window.view().isStacked());
    window.view().resize(1100, 700);
    QVERIFY(!window.view().isStacked());
}

void TestStoryboardView::everySymbolIsBundled()
{
    Window window;
    // Symbols are looked up by name at run time, so a missing one would not stop the build. The
    // names are plain C strings because QVERIFY2 takes one as its message and so reports which is
    // absent.
    for (const char *name : {"photo", "play", "chevron.left", "chevron.right", "photo.badge.plus", "list.bullet.rectangle",
                             "line.3.horizontal.decrease", "photo.on.rectangle.angled", "ellipsis", "checkmark", "plus",
                             "square.and.arrow.up"})
        QVERIFY2(Symbols::exists(QString::fromLatin1(name)), name);
}

void TestStoryboardView::aLongHeadingNeitherWidensTheSceneListsPastTheWindow_data()
{
    // Both rows run the same checks: false picks the storyboard's own scene picker, true the one
    // inside the Quick Add sheet.
    QTest::addColumn<bool>("quickAdd");
    QTest::newRow("the storyboard's scene filter") << false;
    QTest::newRow("Quick Add's scene") << true;
}

// Mend: one long heading made the open list as wide as the screen.
void TestStoryboardView::aLongHeadingNeitherWidensTheSceneListsPastTheWindow()
{
    QFETCH(bool, quickAdd);
    Window window;
    const QString heading = u"INT. THE EXTRAORDINARILY LONG AND WINDING CORRIDOR OF THE OLD HARBOR LIGHTHOUSE KEEPER'S "
                            u"COTTAGE AT THE EDGE OF THE WORLD WHERE NOBODY EVER GOES - NIGHT"_s;
    // Put in front of the source, the long heading becomes the first scene and the short ones
    // follow, so the last entry of either picker stays short.
    window.library->update([&](Draft &draft) { draft.source = heading + u"\n\nA hallway.\n\n"_s + draft.source; });
    // Narrower than the usual 1420, so that a list sized to the whole heading would overshoot the
    // window.
    window.studio->resize(900, 700);
    window.settle();
    QComboBox *picker = window.view().scopePicker();
    if (quickAdd) {
        window.view().openQuickAdd(QuickAddMode::coverageTemplate);
        QVERIFY(window.view().quickShotsSheet());
        picker = window.view().quickShotsSheet()->scenePicker();
    }
    QTRY_VERIFY(picker->isVisible());
    QTest::mouseClick(picker, Qt::LeftButton);
    // The popup is a window of its own around the list view; its width, not the view's, is what
    // the user sees.
    QWidget *list = picker->view()->window();
    QTRY_VERIFY(list->isVisible());
    // The list may be as wide as the picker or the popup limit, whichever is larger: a wide picker
    // is allowed a list of its own width.
    QVERIFY(list->width() <= std::max(picker->width(), StudioWidgets::Picker::popupWidthLimit));
    QVERIFY(list->width() <= window.studio->width());

    // The long heading is cut in the list and whole in its tooltip; a short one has none.
    int longRow = -1;
    for (int row = 0; row < picker->count(); ++row) {
        if (picker->itemText(row).contains(u"LIGHTHOUSE"_s, Qt::CaseInsensitive))
            longRow = row;
    }
    QVERIFY(longRow >= 0);
    QCOMPARE(picker->itemData(longRow, Qt::ToolTipRole).toString(), picker->itemText(longRow));
    // The last entry is "Unassigned" in one picker and the car scene in the other, both short
    // enough to need no tooltip.
    QVERIFY(picker->itemData(picker->count() - 1, Qt::ToolTipRole).toString().isEmpty());
    // Closes the popup before the window that owns the picker is destroyed.
    picker->hidePopup();
}

// Supplies main() with an application object and runs the slots. The .moc include after it is
// needed because a class with Q_OBJECT is defined in a source file rather than a header.
QTEST_MAIN(TestStoryboardView)
#include "tst_storyboardview.moc"

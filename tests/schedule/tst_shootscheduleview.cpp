// The Shoot Days tab driven offscreen: days, the day sheet and its calendar, drops between rows,
// row actions, the available scenes panel, removal and the exports.
#include "library/appearance.h"
#include "library/library.h"
#include "library/palette.h"
#include "library/savechooser.h"
#include "library/studiostate.h"
#include "planning/shootschedule.h"
#include "schedule/availablescenespanel.h"
#include "schedule/scenedrag.h"
#include "schedule/scheduledlist.h"
#include "schedule/scheduledrow.h"
#include "schedule/shootdatecalendar.h"
#include "schedule/shootdaysheet.h"
#include "schedule/shootscheduleview.h"
#include "widgets/studiowidgets.h"

#include <QKeySequence>
#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <ctime>
#include <memory>

using namespace Qt::StringLiterals;
using ShootSchedule::Grouping;

namespace {

const QString script = u"INT. KITCHEN - DAY\n\nSteam rises.\n\nTOM\nSmells good.\n\n"
                       "EXT. STREET - NIGHT\n\nANN\nTaxi!\n\n"
                       "INT. KITCHEN - NIGHT\n\nTOM\nLate again.\n\nANN\nAlways.\n\n"
                       "INT. ATTIC - DAY\n\nDust.\n\n"
                       "EXT. PIER - DUSK\n\nGulls circle over the water.\n"_s;

// Records what the exports asked for and cancels every panel.
struct RecordingChooser : SaveChooser {
    QStringList asked;
    std::optional<QString> chooseSaveFile(const SavePanel &panel) override
    {
        asked << u"file: "_s + panel.defaultName;
        return std::nullopt;
    }
    std::optional<QString> chooseFolder(const FolderPanel &panel) override
    {
        asked << u"folder: "_s + panel.title;
        return std::nullopt;
    }
    void reveal(const QString &) override {}
};

struct Fixture {
    QTemporaryDir folder;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<Library> library;
    std::unique_ptr<StudioState> state;
    std::shared_ptr<RecordingChooser> chooser = std::make_shared<RecordingChooser>();
    QList<ScriptScene> opened;
    QList<QUuid> boards;
    QList<QUuid> coverage;
    std::unique_ptr<ShootScheduleView> view;

    explicit Fixture(const QString &source = script)
    {
        settings = std::make_unique<QSettings>(folder.filePath(u"settings.ini"_s), QSettings::IniFormat);
        library = std::make_unique<Library>(folder.filePath(u"Inkwarden"_s));
        library->setSaveChooser(chooser);
        Draft draft;
        draft.title = u"Schedule"_s;
        draft.source = source;
        library->add(draft);
        state = std::make_unique<StudioState>(*library, settings.get());
        view = std::make_unique<ShootScheduleView>(
            *state,
            ShootScheduleView::Actions{[this](const ScriptScene &scene) { opened << scene; },
                                       [this](const QUuid &id) { boards << id; },
                                       [this](const QUuid &id) { coverage << id; }});
        view->resize(1100, 760);
        view->show();
        view->render();
    }

    QUuid id(int number) const { return library->draft().planning->sceneIDs.at(number - 1); }

    // Stores a day with the scenes (by number) and returns its id.
    QUuid addDay(const QString &name, QDate date, const QList<int> &scenes)
    {
        ShootDay day;
        day.name = name;
        day.date = Date::fromDateTime(date.startOfDay());
        for (int number : scenes)
            day.sceneIDs << id(number);
        library->update([&](Draft &draft) { ShootSchedule::saveDay(draft, day); });
        view->render();
        return day.id;
    }

    ShootDay day(const QUuid &dayID) const
    {
        for (const ShootDay &stored : ShootSchedule::days(library->draft())) {
            if (stored.id == dayID)
                return stored;
        }
        return {};
    }

    QString order(const QUuid &dayID) const
    {
        QStringList numbers;
        for (const QUuid &scene : day(dayID).sceneIDs)
            numbers << QString::number(library->draft().planning->sceneIDs.indexOf(scene) + 1);
        return numbers.join(u' ');
    }

    // Whether the widget is in view in the available scenes panel, or in the day's list.
    bool onScreen(const QWidget *widget) const
    {
        const QWidget *viewport = (view->list()->isAncestorOf(widget) ? view->rowsScrollArea()
                                                                       : view->availablePanel()->scrollArea())
                                      ->viewport();
        return QRect(widget->mapTo(viewport, QPoint(0, 0)), widget->size()).intersects(viewport->rect());
    }

    // The label of the available card holding the keyboard focus, else "".
    QString focusedCard() const
    {
        for (AvailableCard *card : view->availablePanel()->cards()) {
            if (card->isAncestorOf(QApplication::focusWidget()))
                return card->label();
        }
        return {};
    }

    QStringList rowLabels() const
    {
        QStringList labels;
        for (ScheduledRow *row : view->rows())
            labels << row->label();
        return labels;
    }
};

// Drags text over a widget and drops it, as the window system would; returns whether the drop was
// reported as accepted.
bool dropText(QWidget *target, const QString &text)
{
    QMimeData data;
    data.setText(text);
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

QAction *action(QMenu *menu, const QString &text)
{
    for (QAction *each : menu->actions()) {
        if (each->text() == text)
            return each;
    }
    return nullptr;
}

QStringList actionTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *each : menu->actions()) {
        if (!each->isSeparator())
            texts << each->text() + (each->isEnabled() ? QString() : u" (off)"_s);
    }
    return texts;
}

// A script of `count` scenes, each in a room of its own.
QString longScript(int count)
{
    QString source;
    for (int scene = 1; scene <= count; ++scene)
        source += u"INT. ROOM %1 - DAY\n\nDust.\n\n"_s.arg(scene);
    return source;
}

// Presses a key where the keyboard focus is.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// The scene a card or a row's handle drags.
QUuid draggedScene(const QWidget *widget)
{
    for (QObject *child : widget->children()) {
        if (auto *source = dynamic_cast<SceneDrag::Source *>(child))
            return source->scene();
    }
    return {};
}

// The room the list's scroll bar takes when shown, while it is hidden; else none.
int barRoom(const QScrollArea *scroll)
{
    const QScrollBar *bar = scroll->verticalScrollBar();
    return bar->isVisible() ? 0 : bar->sizeHint().width();
}

// The widget that takes a drop at the point of the viewport, as the window finds it.
QWidget *dropTargetAt(QWidget *viewport, const QPoint &at)
{
    QWidget *window = viewport->window();
    QWidget *under = window->childAt(viewport->mapTo(window, at));
    while (under && !under->acceptDrops())
        under = under->parentWidget();
    return under;
}

bool focusOnAButton()
{
    return qobject_cast<QAbstractButton *>(QApplication::focusWidget()) != nullptr;
}

// The sheet's section shows whole: no scroll bar, nothing below the fold.
bool showsWholeSection(const ShootDaySheet *sheet)
{
    const QScrollArea *scroll = sheet->scrollArea();
    return !scroll->verticalScrollBar()->isVisible() && scroll->widget()->height() <= scroll->viewport()->height();
}

} // namespace

class TestShootScheduleView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        StudioWidgets::initSymbols();
    }

    void withoutDaysOnlyNewShootDayIsOffered()
    {
        Fixture f;
        QCOMPARE(f.view->emptyTitle(), u"No shoot days yet"_s);
        QVERIFY(f.view->dayPicker()->isHidden());
        QVERIFY(f.view->coverageButton()->isHidden());
        QVERIFY(f.view->dayPrepButton()->isHidden());
        QVERIFY(f.view->moreExports()->isHidden());
        QVERIFY(f.view->newDayButton()->isVisible());
    }

    void newDayIsStoredOnlyWhenTheSheetIsSaved()
    {
        Fixture f;
        const Draft before = f.library->draft();
        f.view->newDayButton()->click();
        QVERIFY(f.view->sheet());
        QCOMPARE(f.view->sheet()->nameField()->text(), u"Day 1"_s);
        f.view->sheet()->cancelButton()->click();
        QVERIFY(!f.view->sheet());
        QVERIFY(!f.view->editing());
        QVERIFY(f.library->draft().planning == before.planning);

        f.view->newDayButton()->click();
        ShootDaySheet *sheet = f.view->sheet();
        sheet->nameField()->selectAll();
        QTest::keyClicks(sheet->nameField(), u"  Second Unit "_s);
        sheet->saveButton()->click();
        QVERIFY(!f.view->sheet());
        f.view->render();
        QCOMPARE(f.view->dayTitle(), u"Second Unit"_s);
        QCOMPARE(ShootSchedule::days(f.library->draft()).size(), 1);
        QCOMPARE(f.state->scheduleDay(), ShootSchedule::days(f.library->draft()).first().id);
        QVERIFY(!focusOnAButton());
    }

    void theSheetEditsACopyAndHandsItBackNormalised()
    {
        Fixture f;
        const QUuid dayID = f.addDay(u"Day 1"_s, QDate(2026, 6, 1), {1, 2});
        f.view->editCallTimesButton()->click();
        ShootDaySheet *sheet = f.view->sheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->section(), ShootDaySheet::Section::schedule);
        QTRY_VERIFY(showsWholeSection(sheet));
        QVERIFY(sheet->castCallField(u"ANN"_s) && sheet->castCallField(u"TOM"_s));
        QCOMPARE(sheet->castCallField(u"TOM"_s)->placeholderText(), u"Time TBD"_s);

        // Cast follow a typed crew call at once.
        sheet->crewCallForCast()->setChecked(true);
        QTest::keyClicks(sheet->crewCallField(), u"07:00"_s);
        QCOMPARE(sheet->castCallField(u"TOM"_s)->placeholderText(), u"Crew call · 07:00"_s);
        QTest::keyClicks(sheet->castCallField(u"ANN"_s), u"06:30"_s);

        // A budget the digits do not spell is no budget: nothing is said and "Save Day" stays on.
        QTest::keyClicks(sheet->budgetField(), u"3a2"_s);
        QCOMPARE(sheet->budgetField()->text(), u"32"_s);
        QTest::keyClicks(sheet->budgetField(), u"½"_s);
        QCOMPARE(sheet->budgetField()->text(), QString());
        QVERIFY(sheet->saveButton()->isEnabled());
        // Twelve digits typed one by one are the budget they spell; a pasted number too large for
        // any budget is none.
        QTest::keyClicks(sheet->budgetField(), u"999999999999"_s);
        QCOMPARE(sheet->budgetField()->text(), u"999999999999"_s);
        QGuiApplication::clipboard()->setText(u"99999999999999999999"_s);
        QTest::keyClick(sheet->budgetField(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(sheet->budgetField(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(sheet->budgetField()->text(), QString());
        QVERIFY(sheet->saveButton()->isEnabled());
        QTest::keyClicks(sheet->budgetField(), u"12"_s);
        QVERIFY(sheet->saveButton()->isEnabled());

        // A blank name keeps it off too; switching sections keeps every edit.
        sheet->nameField()->clear();
        QTest::keyClicks(sheet->nameField(), u"  "_s);
        QVERIFY(!sheet->saveButton()->isEnabled());
        QTest::keyClicks(sheet->nameField(), u"Pier "_s);
        // The section's "&" is shown, not taken as a shortcut marker.
        QVERIFY(QKeySequence::mnemonic(sheet->sectionButton(ShootDaySheet::Section::logistics)->text()).isEmpty());
        sheet->sectionButton(ShootDaySheet::Section::logistics)->click();
        QTRY_VERIFY(showsWholeSection(sheet));
        QCOMPARE(sheet->focusWidget(), sheet->addressField());
        QTest::keyClicks(sheet->addressField(), u"1 Harbour Rd"_s);
        sheet->sectionButton(ShootDaySheet::Section::schedule)->click();
        QCOMPARE(sheet->budgetField()->text(), u"12"_s);

        // Nothing is stored before "Save Day".
        QCOMPARE(f.day(dayID).name, u"Day 1"_s);
        QTest::keyClick(sheet->nameField(), Qt::Key_Return);
        QVERIFY(!f.view->sheet());
        const ShootDay saved = f.day(dayID);
        QCOMPARE(saved.name, u"Pier"_s);
        QCOMPARE(saved.crewCall, u"07:00"_s);
        QCOMPARE(saved.castUsesCrewCall, std::optional<bool>(true));
        QCOMPARE(saved.castCalls.value(u"ANN"_s), u"06:30"_s);
        QCOMPARE(saved.eighthsBudget, std::optional<int>(12));
        QCOMPARE(saved.address, u"1 Harbour Rd"_s);
        QCOMPARE(saved.sceneIDs.size(), 2);
        f.view->render();
        QCOMPARE(f.view->addressButton()->text(), u"1 Harbour Rd"_s);
    }

    void theDaySheetIsOpenWhileADayIsBeingEdited()
    {
        Fixture f;
        const QUuid dayID = f.addDay(u"Day 1"_s, QDate(2026, 6, 1), {1});
        f.view->editCallTimesButton()->click();
        QPointer<ShootDaySheet> first = f.view->sheet();
        QVERIFY(first && first->isVisible());
        QCOMPARE(f.view->editing()->id, dayID);
        f.view->render();
        QCOMPARE(f.view->sheet(), first.data());

        // A second request replaces the open sheet, on its own section.
        f.view->addressButton()->click();
        QPointer<ShootDaySheet> second = f.view->sheet();
        QVERIFY(second && second != first);
        QCOMPARE(second->section(), ShootDaySheet::Section::logistics);
        QTRY_VERIFY(!first);
        QVERIFY(f.view->editing());

        // The day deleted behind the sheet leaves it open on its copy.
        f.library->update([&](Draft &draft) { ShootSchedule::removeDay(draft, dayID); });
        f.view->render();
        QCOMPARE(f.view->sheet(), second.data());

        // The edit ending closes the sheet; the user closing it ends the edit.
        f.view->cancelEditing();
        QVERIFY(!f.view->sheet());
        QTRY_VERIFY(!second);
        f.view->newDayButton()->click();
        QPointer<ShootDaySheet> third = f.view->sheet();
        QVERIFY(third && f.view->editing());
        QTest::keyClick(third, Qt::Key_Escape);
        QVERIFY(!f.view->editing());
        QVERIFY(!f.view->sheet());
        QVERIFY(!focusOnAButton());
    }

    void aNewDayWithoutScenesHasTheShorterSchedulePage()
    {
        Fixture f;
        f.view->newDayButton()->click();
        QTRY_VERIFY(showsWholeSection(f.view->sheet()));
        QVERIFY(!f.view->sheet()->castCallField(u"TOM"_s));
        f.view->cancelEditing();
    }

    // The sheet is as tall as its content, the same on both sections, however the notes grow, and
    // scrolls only when it would outgrow its window.
    void theSheetGrowsWithItsContentUpToTheWindow()
    {
        QWidget window;
        window.resize(900, 760);
        window.show();
        ShootDay day;
        day.name = u"Day 1"_s;
        ShootDaySheet sheet(day, ShootDaySheet::Section::schedule, {u"ANN"_s}, {}, &window);
        sheet.show();
        QTRY_VERIFY(showsWholeSection(&sheet));
        const int height = sheet.height();
        sheet.sectionButton(ShootDaySheet::Section::logistics)->click();
        QTRY_VERIFY(showsWholeSection(&sheet));
        QCOMPARE(sheet.height(), height);
        const QString lines = u"Pier 4\nGate B\nAsk for Sam\nLoading bay\nNo parking"_s;
        for (QPlainTextEdit *field : {sheet.addressField(), sheet.parkingField(), sheet.notesField()})
            field->setPlainText(lines);
        QTRY_VERIFY(sheet.height() > height);
        QTRY_VERIFY(showsWholeSection(&sheet));
        const int grown = sheet.height();
        sheet.sectionButton(ShootDaySheet::Section::schedule)->click();
        QTRY_VERIFY(showsWholeSection(&sheet));
        QCOMPARE(sheet.height(), grown);

        QStringList crowd;
        for (int i = 1; i <= 30; ++i)
            crowd << u"EXTRA %1"_s.arg(i);
        ShootDaySheet crowded(day, ShootDaySheet::Section::schedule, crowd, {}, &window);
        crowded.show();
        QTRY_VERIFY(crowded.scrollArea()->verticalScrollBar()->isVisible());
        QCOMPARE(crowded.height(), window.height());
        crowded.sectionButton(ShootDaySheet::Section::logistics)->click();
        QTRY_VERIFY(showsWholeSection(&crowded));
        QCOMPARE(crowded.height(), window.height());
    }

    void theCalendarStoresTheStartOfTheDayAcrossDaylightSaving()
    {
        const QByteArray previous = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
        {
            Fixture f;
            const QUuid dayID = f.addDay(u"Day 1"_s, QDate(2026, 3, 28), {});
            // The stored date carries a time of day; the calendar shows its day and stays there.
            f.library->update([&](Draft &draft) {
                ShootSchedule::update(draft, dayID, [](ShootDay &day) {
                    day.date = Date::fromDateTime(QDateTime(QDate(2026, 3, 28), QTime(15, 30)));
                });
            });
            f.view->render();
            f.view->editCallTimesButton()->click();
            ShootDaySheet *sheet = f.view->sheet();
            ShootDateCalendar *calendar = sheet->calendar();
            QCOMPARE(calendar->selectedDate(), QDate(2026, 3, 28));

            // Across the change to summer time the day after next starts 47 hours later, at midnight.
            calendar->setSelectedDate(QDate(2026, 3, 30));
            QCOMPARE(sheet->day().date.toDateTime(), QDateTime(QDate(2026, 3, 30), QTime(0, 0)));
            const QDateTime midnight = QDateTime(QDate(2026, 3, 28), QTime(0, 0));
            QCOMPARE(midnight.secsTo(sheet->day().date.toDateTime()), 47 * 3600);
            sheet->saveButton()->click();
            const Date stored = f.day(dayID).date;
            QCOMPARE(stored.toDateTime().toUTC(), QDateTime(QDate(2026, 3, 29), QTime(22, 0), Qt::UTC));

            // A click on the day shown also settles a time of day to its start.
            f.view->editCallTimesButton()->click();
            sheet = f.view->sheet();
            sheet->calendar()->render();
            QCOMPARE(sheet->calendar()->selectedDate(), QDate(2026, 3, 30));
            f.view->cancelEditing();
        }
        if (previous.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", previous);
        tzset();
    }

    void aSceneDroppedBetweenRowsTakesItsPlace()
    {
        Fixture f;
        const QUuid dayID = f.addDay(u"Day 1"_s, QDate(2026, 6, 1), {1, 2, 3});
        QCOMPARE(f.rowLabels(), (QStringList{u"1. INT. KITCHEN - DAY"_s, u"2. EXT. STREET - NIGHT"_s,
                                              u"3. INT. KITCHEN - NIGHT"_s}));
        // The handle takes the press that starts a drag, and carries the scene's id as plain
        // upper-case text.
        ScheduledRow *last = f.view->rows().at(2);
        QCOMPARE(last->childAt(last->handle()->geometry().center()), last->handle());
        const std::unique_ptr<QMimeData> payload(SceneDrag::mimeData(f.id(3)));
        QCOMPARE(payload->text(), f.id(3).toString(QUuid::WithoutBraces).toUpper());

        // The last row dropped between the first and the second.
        QVERIFY(dropText(f.view->rows().at(1), payload->text()));
        QCOMPARE(f.order(dayID), u"1 3 2"_s);
        f.view->render();
        QCOMPARE(f.rowLabels().at(1), u"3. INT. KITCHEN - NIGHT"_s);

        // A drop that changes nothing is not reported as accepted, and the store is not touched.
        QSignalSpy changes(f.library.get(), &Library::changed);
        for (const auto &[row, text] : QList<std::pair<int, QString>>{
                 {1, ShootSchedule::payload(f.id(1))},   // the row just below
                 {0, ShootSchedule::payload(f.id(1))},   // its own row
                 {0, u"{"_s + ShootSchedule::payload(f.id(4)) + u'}'},  // braces
                 {0, ShootSchedule::payload(QUuid::createUuid())},      // no scene of this script
                 {0, u"INT. ATTIC"_s}}) {
            QVERIFY2(!dropText(f.view->rows().at(row), text), qPrintable(text));
        }
        QCOMPARE(changes.count(), 0);
        QCOMPARE(f.order(dayID), u"1 3 2"_s);

        // An available card dropped on the end zone joins the day at the end.
        AvailableCard *attic = f.view->availablePanel()->cards().at(0);
        QCOMPARE(attic->label(), u"4. INT. ATTIC - DAY"_s);
        QVERIFY(dropText(f.view->endZone(), ShootSchedule::payload(attic->sceneID())));
        QCOMPARE(f.order(dayID), u"1 3 2 4"_s);
        f.view->render();
        QCOMPARE(f.view->endZoneText(), u"Drop here to add to the end"_s);
    }

    void rowsShowTheSceneAndOfferItsActions()
    {
        Fixture f;
        const QUuid one = f.addDay(u"Day 1"_s, QDate(2026, 6, 1), {1, 2});
        ScheduledRow *first = f.view->rows().at(0);
        QCOMPARE(first->details(), (QStringList{u"TOM"_s, u"Needs breakdown  ·  Needs shot list"_s}));
        QVERIFY(!first->moveMenuButton()->isEnabled());
        QCOMPARE(first->moveMenuButton()->toolTip(), u"Create another shoot day to move this scene."_s);
        QCOMPARE(actionTexts(first->actionsMenu()), (QStringList{u"Move Earlier (off)"_s, u"Move Later"_s, u"Unassign"_s}));
        QCOMPARE(first->actionsButton()->accessibleName(), u"Schedule actions for 1. INT. KITCHEN - DAY"_s);

        first->scriptButton()->click();
        QCOMPARE(f.opened.size(), 1);
        QCOMPARE(f.opened.first().number, 1);
        first->storyboardButton()->click();
        QCOMPARE(f.boards, QList<QUuid>{f.id(1)});

        action(first->actionsMenu(), u"Move Later"_s)->trigger();
        QCOMPARE(f.order(one), u"2 1"_s);
        f.view->render();

        // A second day makes "Move to Day" possible; the note of a changed heading goes along.
        const QUuid two = f.addDay(u"Day 2"_s, QDate(2026, 6, 2), {});
        f.library->update([&](Draft &draft) {
            ShootSchedule::update(draft, one, [&](ShootDay &day) {
                day.scheduledHeadings = QMap<QUuid, QString>{{f.id(1), u"INT. HALL - DAY"_s}};
            });
        });
        f.view->render();
        ScheduledRow *kitchen = f.view->rows().at(1);
        QVERIFY(kitchen->details().contains(u"Scene heading changed"_s));
        QCOMPARE(actionTexts(kitchen->actionsMenu()),
                 (QStringList{u"Mark Heading Reviewed"_s, u"Move Earlier"_s, u"Move Later (off)"_s, u"Unassign"_s}));
        QVERIFY(kitchen->moveMenuButton()->isEnabled());
        Q_EMIT kitchen->moveMenu()->aboutToShow();  // the menu lists the days as it opens
        QCOMPARE(actionTexts(kitchen->moveMenu()), QStringList{u"Day 2 · Jun 2, 2026"_s});
        kitchen->moveMenu()->actions().first()->trigger();
        QCOMPARE(f.order(one), u"2"_s);
        QCOMPARE(f.order(two), u"1"_s);
        QCOMPARE(f.day(two).scheduledHeadings->value(f.id(1)), u"INT. HALL - DAY"_s);

        f.view->render();
        action(f.view->rows().at(0)->actionsMenu(), u"Unassign"_s)->trigger();
        QCOMPARE(f.order(one), QString());
        f.view->render();
        QCOMPARE(f.view->endZoneText(), u"Drop scenes here or use + to assign them."_s);
        QVERIFY(!f.view->scriptSidesButton()->isEnabled());
    }

    // Mend: a day of 2,000 scenes took seconds to open, a row made for every scene and all of them
    // deleted on every change of the day's order.
    void aLongDayMakesRowsOnlyForWhatIsInView()
    {
        Fixture f(longScript(400));
        QList<int> all;
        for (int number = 1; number <= 400; ++number)
            all << number;
        const QUuid dayID = f.addDay(u"Day 1"_s, QDate(2026, 6, 1), all);
        QCOMPARE(f.view->list()->labels().size(), 400);
        const auto made = [&] { return f.view->list()->findChildren<ScheduledRow *>().size(); };
        QVERIFY2(made() < 30, qPrintable(QString::number(made())));
        QCOMPARE(f.view->rows().constFirst()->label(), u"1. INT. ROOM 1 - DAY"_s);

        // Scrolled to the end, the rows handed on show their new scenes whole: texts, names, menus, drag.
        QScrollBar *bar = f.view->rowsScrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        ScheduledRow *last = f.view->rows().constLast();
        QCOMPARE(last->label(), u"400. INT. ROOM 400 - DAY"_s);
        QVERIFY(f.onScreen(last));
        QVERIFY(f.onScreen(f.view->endZone()));
        QCOMPARE(draggedScene(last->handle()), f.id(400));
        QCOMPARE(last->handle()->accessibleName(), u"Drag to reorder 400. INT. ROOM 400 - DAY"_s);
        QCOMPARE(last->actionsButton()->accessibleName(), u"Schedule actions for 400. INT. ROOM 400 - DAY"_s);
        QCOMPARE(actionTexts(last->actionsMenu()), (QStringList{u"Move Earlier"_s, u"Move Later (off)"_s, u"Unassign"_s}));
        QVERIFY2(made() < 30, qPrintable(QString::number(made())));
        last->scriptButton()->click();
        QCOMPARE(f.opened.constLast().number, 400);

        // The list paints the cards behind the rows, and the canvas between them, in both appearances.
        for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            f.view->setPalette(Palette::widgetPalette(scheme));
            const QImage image = f.view->list()->grab().toImage();
            const QRect box = last->geometry();
            QCOMPARE(image.pixelColor(box.center().x(), box.bottom() - 2), Palette::color(Palette::Color::card, scheme));
            QCOMPARE(image.pixelColor(box.center().x(), box.top() - ScheduledList::spacing / 2),
                     Palette::color(Palette::Color::canvas, scheme));
        }

        // A scene dropped on a row placed after scrolling goes just above that row's scene.
        ScheduledRow *target = f.view->rows().at(2);
        const QString above = target->label();
        QVERIFY(dropText(target, ShootSchedule::payload(f.id(1))));
        f.view->render();
        const QStringList labels = f.view->list()->labels();
        QCOMPARE(labels.at(labels.indexOf(above) - 1), u"1. INT. ROOM 1 - DAY"_s);
        QCOMPARE(labels.size(), 400);

        // The row holding the focus keeps it when scrolled away and when a render moves its scene.
        QApplication::setActiveWindow(f.view.get());
        QVERIFY(QTest::qWaitForWindowActive(f.view.get()));
        ScheduledRow *focused = f.view->row(f.id(390));
        focused->actionsButton()->setFocus();
        bar->setValue(0);
        action(focused->actionsMenu(), u"Move Earlier"_s)->trigger();
        f.view->render();
        QCOMPARE(f.view->list()->labels().indexOf(u"390. INT. ROOM 390 - DAY"_s) + 1,
                 f.view->list()->labels().indexOf(u"389. INT. ROOM 389 - DAY"_s));
        QCOMPARE(QApplication::focusWidget(), focused->actionsButton());
        QCOMPARE(focused->label(), u"390. INT. ROOM 390 - DAY"_s);
        // Tab goes on to the next row's first button, bringing it into view.
        press(Qt::Key_Tab);
        QVERIFY(f.onScreen(QApplication::focusWidget()));
        QCOMPARE(QApplication::focusWidget(), f.view->row(f.id(389))->scriptButton());
        Q_UNUSED(dayID);
    }

    // Mend: a drag never scrolled the day, so a scene could be dropped only among the rows on screen.
    void aDragHeldNearTheBottomEdgeScrollsTheDayAndDropsAtTheReachedRow()
    {
        Fixture f(longScript(42));
        QList<int> all;
        for (int number = 1; number <= 42; ++number)
            all << number;
        const QUuid dayID = f.addDay(u"Day 1"_s, QDate(2026, 6, 1), all);
        QScrollBar *bar = f.view->rowsScrollArea()->verticalScrollBar();
        QWidget *viewport = f.view->rowsScrollArea()->viewport();
        QCOMPARE(bar->value(), 0);

        // The first scene's handle dragged to just above the bottom edge, over the row there.
        QMimeData data;
        data.setText(ShootSchedule::payload(f.id(1)));
        const QPoint at(viewport->width() / 2, viewport->height() - 3);
        QWidget *hovered = dropTargetAt(viewport, at);
        QVERIFY(qobject_cast<ScheduledRow *>(hovered));
        const QString first = static_cast<ScheduledRow *>(hovered)->label();
        const QPoint local = hovered->mapFrom(viewport, at);
        QDragEnterEvent enter(local, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(hovered, &enter);
        QDragMoveEvent move(local, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(hovered, &move);

        // Held there, the day scrolls on by itself.
        QTRY_VERIFY(bar->value() > 2 * viewport->height());
        auto *reached = qobject_cast<ScheduledRow *>(dropTargetAt(viewport, at));
        QVERIFY(reached);
        const QString below = reached->label();
        const QUuid belowID = reached->sceneID();
        QVERIFY(below != first);

        // Let go there: the window hands the drop to the widget it last saw under the pointer, and
        // the scene still lands just above the row reached.
        QDropEvent drop(QPointF(hovered->mapFrom(viewport, at)), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(hovered, &drop);
        QVERIFY(drop.isAccepted());
        f.view->render();
        const QStringList labels = f.view->list()->labels();
        QCOMPARE(labels.size(), 42);
        QCOMPARE(labels.at(labels.indexOf(below) - 1), u"1. INT. ROOM 1 - DAY"_s);
        QCOMPARE(f.day(dayID).sceneIDs.indexOf(f.id(1)) + 1, f.day(dayID).sceneIDs.indexOf(belowID));
    }

    // Each row gets the height its own layout asks for, whatever its lines.
    void everyRowIsAsTallAsItsContent_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("cast");
        QTest::addColumn<bool>("headingChanged");
        QTest::addColumn<bool>("removed");
        QTest::newRow("short") << u"HALL"_s << 1 << false << false;
        QTest::newRow("heading of three lines")
            << u"OLD LIGHTHOUSE ON THE NORTHERN HEADLAND ABOVE THE BAY AT LOW TIDE WHERE THE GULLS NEST IN THE "
               "BROKEN LANTERN ROOM"_s
            << 1 << false << false;
        QTest::newRow("cast of two lines") << u"HALL"_s << 40 << false << false;
        QTest::newRow("one long word") << u"X"_s.repeated(120) << 1 << false << false;
        QTest::newRow("letters of another font") << u"茶室と庭園の古い家"_s.repeated(6) << 1 << false << false;
        QTest::newRow("heading changed") << u"HALL"_s << 1 << true << false;
        QTest::newRow("removed scene") << u"HALL"_s << 1 << false << true;
    }

    void everyRowIsAsTallAsItsContent()
    {
        QFETCH(QString, place);
        QFETCH(int, cast);
        QFETCH(bool, headingChanged);
        QFETCH(bool, removed);
        QString speakers;
        for (int i = 0; i < cast; ++i)
            speakers += u"BARTHOLOMEW %1\nHello.\n\n"_s.arg(i + 1);
        Fixture f(u"INT. KITCHEN - DAY\n\nSteam.\n\nINT. %1 - DAY\n\n%2EXT. PIER - NIGHT\n\nRain.\n\n"_s.arg(place, speakers));
        const QUuid dayID = f.addDay(u"Day 1"_s, QDate(2026, 6, 1), {1, 2, 3});
        f.library->update([&](Draft &draft) {
            ShootSchedule::update(draft, dayID, [&](ShootDay &day) {
                if (headingChanged)
                    day.scheduledHeadings = QMap<QUuid, QString>{{f.id(2), u"INT. SOMEWHERE ELSE - DAY"_s}};
                if (removed)
                    day.sceneIDs.insert(1, QUuid::createUuid());
            });
        });
        f.view->render();
        QApplication::processEvents();
        const ShootDay day = f.day(dayID);
        const QList<ShootScene> scenes = shootScenes(f.library->draft(), day);
        const QList<ScheduledRow *> shown = f.view->rows();
        QCOMPARE(shown.size(), scenes.size());
        for (qsizetype i = 0; i < shown.size(); ++i) {
            ScheduledRow *row = shown.at(i);
            QCOMPARE(row->width(), f.view->rowsScrollArea()->viewport()->width() - 2 * ScheduledList::margin);
            ScheduledRow fresh(*f.view);
            fresh.setScene(scenes.at(i), ShootSchedule::rowLines(scenes.at(i), day), int(i), day, {});
            QCOMPARE(row->height(), fresh.heightForWidth(row->width() - barRoom(f.view->rowsScrollArea())));
            QVERIFY(row->height() >= fresh.heightForWidth(row->width()));
            QCOMPARE(row->y(), i == 0 ? ScheduledList::margin : shown.at(i - 1)->geometry().bottom() + 1 + ScheduledList::spacing);
        }
        QCOMPARE(f.view->endZone()->y(), shown.constLast()->geometry().bottom() + 1 + ScheduledList::spacing);
    }

    void availableScenesAreFoundGroupedAndAdded()
    {
        Fixture f;
        const QUuid one = f.addDay(u"Day 1"_s, QDate(2026, 6, 1), {1});
        f.addDay(u"Day 2"_s, QDate(2026, 6, 2), {2});
        f.state->setScheduleDay(one);
        f.view->render();
        AvailableScenesPanel *panel = f.view->availablePanel();
        QCOMPARE(panel->shownLines(),
                 (QStringList{u"3. INT. KITCHEN - NIGHT"_s, u"4. INT. ATTIC - DAY"_s, u"5. EXT. PIER - DUSK"_s}));
        panel->unscheduledOnlyToggle()->setChecked(false);
        QCOMPARE(panel->shownLines().first(), u"2. EXT. STREET - NIGHT"_s);

        QTest::keyClicks(panel->queryField(), u"ann"_s);
        QCOMPARE(panel->shownLines(), (QStringList{u"2. EXT. STREET - NIGHT"_s, u"3. INT. KITCHEN - NIGHT"_s}));
        panel->queryField()->clear();

        panel->groupingPicker()->setCurrentIndex(2);
        Q_EMIT panel->groupingPicker()->activated(2);
        QCOMPARE(f.view->grouping(), ShootSchedule::Grouping::cast);
        QCOMPARE(panel->groupPickerTitle(), u"Cast"_s);
        QCOMPARE(panel->shownLines(),
                 (QStringList{u"# ANN"_s, u"2. EXT. STREET - NIGHT"_s, u"3. INT. KITCHEN - NIGHT"_s, u"# No cast listed"_s,
                              u"4. INT. ATTIC - DAY"_s, u"5. EXT. PIER - DUSK"_s, u"# TOM"_s, u"3. INT. KITCHEN - NIGHT"_s}));
        QVERIFY(panel->addGroupButton()->isHidden());
        const int ann = panel->groupPicker()->findText(u"ANN"_s);
        panel->groupPicker()->setCurrentIndex(ann);
        Q_EMIT panel->groupPicker()->activated(ann);
        QCOMPARE(panel->addGroupButton()->text(), u"Add 2 Scenes"_s);
        QCOMPARE(panel->shownLines(), (QStringList{u"# ANN"_s, u"2. EXT. STREET - NIGHT"_s, u"3. INT. KITCHEN - NIGHT"_s}));
        panel->addGroupButton()->click();
        QCOMPARE(f.order(one), u"1 2 3"_s);
        QCOMPARE(f.view->selectedGroup(), QString());
        f.view->render();
        QCOMPARE(panel->groupPicker()->currentText(), u"All"_s);

        // The "+" of a card adds the scene at the end and leaves it on its other days.
        panel->cards().first()->assignButton()->click();
        QCOMPARE(f.order(one), u"1 2 3 4"_s);

        // A chosen group that disappears returns the picker to "All".
        f.view->render();
        f.view->setSelectedGroup(u"No cast listed"_s);
        QCOMPARE(panel->addGroupButton()->text(), u"Add 1 Scenes"_s);
        panel->cards().first()->assignButton()->click();
        f.view->render();
        QCOMPARE(f.view->selectedGroup(), QString());
        QCOMPARE(panel->emptyText(), u"No available scenes match these filters."_s);
    }

    // Mend: a script of 2,000 scenes took seconds to open here, a card made for every scene.
    void aLongListMakesCardsOnlyForWhatIsInView()
    {
        Fixture f(longScript(400));
        const QUuid dayID = f.addDay(u"Day 1"_s, QDate(2026, 6, 1), {1});
        AvailableScenesPanel *panel = f.view->availablePanel();
        QCOMPARE(panel->shownLines().size(), 399);
        QCOMPARE(panel->shownLines().constLast(), u"400. INT. ROOM 400 - DAY"_s);
        const auto made = [&] { return panel->findChildren<AvailableCard *>().size(); };
        QVERIFY2(made() < 40, qPrintable(QString::number(made())));
        QCOMPARE(panel->cards().constFirst()->label(), u"2. INT. ROOM 2 - DAY"_s);

        // Scrolled to the end, the cards handed on show their new scenes whole: label, "+" and drag.
        QScrollBar *bar = panel->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        AvailableCard *last = panel->cards().constLast();
        QCOMPARE(last->label(), u"400. INT. ROOM 400 - DAY"_s);
        QVERIFY(f.onScreen(last));
        QCOMPARE(last->sceneID(), f.id(400));
        QCOMPARE(draggedScene(last), f.id(400));
        QCOMPARE(last->assignButton()->accessibleName(), u"Assign 400. INT. ROOM 400 - DAY"_s);
        QCOMPARE(last->assignButton()->toolTip(), u"Assign 400. INT. ROOM 400 - DAY"_s);
        QVERIFY2(made() < 40, qPrintable(QString::number(made())));
        last->assignButton()->click();
        QCOMPARE(f.order(dayID), u"1 400"_s);
        f.view->render();
        QCOMPARE(panel->shownLines().constLast(), u"399. INT. ROOM 399 - DAY"_s);
    }

    // Each card and heading gets the height its own layout asks for, whatever its text.
    void everyCardIsAsTallAsItsContent_data()
    {
        QTest::addColumn<QString>("place");
        QTest::newRow("short") << u"HALL"_s;
        QTest::newRow("two lines") << u"OLD LIGHTHOUSE ON THE HEADLAND"_s;
        QTest::newRow("more lines than are shown") << u"OLD LIGHTHOUSE ON THE NORTHERN HEADLAND ABOVE THE BAY AT LOW TIDE"_s;
        QTest::newRow("one long word") << u"X"_s.repeated(80);
        QTest::newRow("two lines of Latin-1 letters") << u"ÉCOLE DU NORD, À L'OUEST DE LA GARE"_s;
        QTest::newRow("letters beyond Latin-1") << u"ЗАМОК НА ХОЛМЕ НАД РЕКОЙ"_s;
        QTest::newRow("narrow and wide letters") << u"iiii lll WWWW MMMM iiii lll WWW"_s;
    }

    void everyCardIsAsTallAsItsContent()
    {
        QFETCH(QString, place);
        Fixture f(u"INT. KITCHEN - DAY\n\nSteam.\n\nINT. %1 - DAY\n\nDust.\n\nEXT. %1 - NIGHT\n\nRain.\n\n"_s.arg(place));
        f.addDay(u"Day 1"_s, QDate(2026, 6, 1), {1});
        AvailableScenesPanel *panel = f.view->availablePanel();
        for (Grouping grouping : {Grouping::script, Grouping::location}) {
            f.view->setGrouping(grouping);
            QApplication::processEvents();
            QList<QWidget *> shown = panel->list()->shownWidgets();
            QCOMPARE(shown.size(), grouping == Grouping::script ? 2 : 3);
            for (qsizetype i = 0; i < shown.size(); ++i) {
                QWidget *widget = shown.at(i);
                QCOMPARE(widget->width(), panel->scrollArea()->viewport()->width());
                // Measured at the width the scroll bar would leave, so that a bar coming or going
                // never changes a height.
                const int measured = widget->width() - barRoom(panel->scrollArea());
                int wanted = widget->heightForWidth(measured);
                int least = widget->heightForWidth(widget->width());
                if (auto *card = qobject_cast<AvailableCard *>(widget)) {
                    AvailableCard fresh(*f.view);
                    fresh.setScene(card->sceneID(), card->label());
                    wanted = fresh.heightForWidth(measured);
                    least = fresh.heightForWidth(widget->width());
                }
                QCOMPARE(widget->height(), wanted);
                QVERIFY(widget->height() >= least);
                QCOMPARE(widget->y(), i == 0 ? 0 : shown.at(i - 1)->geometry().bottom() + 1 + AvailableList::spacing);
            }
        }
    }

    // Mend: both lists showed an empty scroll bar, even with one scene or none.
    void theListsShowAScrollBarOnlyWithSomethingToScroll()
    {
        Fixture f(longScript(40));
        const QUuid dayID = f.addDay(u"Day 1"_s, QDate(2026, 6, 1), {1});
        QApplication::processEvents();
        const QScrollBar *dayBar = f.view->rowsScrollArea()->verticalScrollBar();
        const QScrollBar *availableBar = f.view->availablePanel()->scrollArea()->verticalScrollBar();
        QVERIFY(!dayBar->isVisible());
        QVERIFY(availableBar->isVisible());
        const int height = f.view->rows().constFirst()->height();

        // All the scenes on the day: its list scrolls, the available one is empty, and the first
        // row keeps its height as the bar takes its room.
        f.library->update([&](Draft &draft) {
            ShootSchedule::update(draft, dayID, [&](ShootDay &day) {
                for (int number = 2; number <= 40; ++number)
                    day.sceneIDs << f.id(number);
            });
        });
        f.view->render();
        QApplication::processEvents();
        QVERIFY(dayBar->isVisible());
        QVERIFY(!availableBar->isVisible());
        QCOMPARE(f.view->availablePanel()->emptyText(), u"No available scenes match these filters."_s);
        QCOMPARE(f.view->rows().constFirst()->height(), height);
    }

    void tabWalksTheCardsAndTheFocusedCardKeepsTheFocus()
    {
        // The day's rows are made before the cards, so they come first in the window's focus order.
        Fixture f(longScript(300));
        f.addDay(u"Day 1"_s, QDate(2026, 6, 1), {299, 300});
        QApplication::setActiveWindow(f.view.get());
        QVERIFY(QTest::qWaitForWindowActive(f.view.get()));
        AvailableScenesPanel *panel = f.view->availablePanel();

        // From "Unscheduled only", past the list itself, to the first card's "+" (not to the day's
        // rows), then card after card.
        panel->unscheduledOnlyToggle()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), panel->scrollArea());
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), panel->cards().constFirst()->assignButton());
        for (int i = 0; i < 150; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(f.focusedCard(), u"151. INT. ROOM 151 - DAY"_s);
        QVERIFY(f.onScreen(QApplication::focusWidget()));
        QCOMPARE(QApplication::focusWidget()->accessibleName(), u"Assign 151. INT. ROOM 151 - DAY"_s);
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(f.focusedCard(), u"150. INT. ROOM 150 - DAY"_s);

        // Scrolled away, the focused card keeps its "+"; so does a render that keeps its scene.
        QScrollBar *bar = panel->scrollArea()->verticalScrollBar();
        bar->setValue(0);
        QCOMPARE(f.focusedCard(), u"150. INT. ROOM 150 - DAY"_s);
        f.view->setQuery(u"ROOM 150"_s);
        QCOMPARE(f.focusedCard(), u"150. INT. ROOM 150 - DAY"_s);
        f.view->setQuery(QString());
        QCOMPARE(f.focusedCard(), u"150. INT. ROOM 150 - DAY"_s);
        press(Qt::Key_Tab);
        QCOMPARE(f.focusedCard(), u"151. INT. ROOM 151 - DAY"_s);
        QVERIFY(f.onScreen(QApplication::focusWidget()));

        // Space on it assigns the scene, which leaves the list; the focus goes to the list.
        press(Qt::Key_Space);
        f.view->render();
        QVERIFY(!panel->shownLines().contains(u"151. INT. ROOM 151 - DAY"_s));
        QCOMPARE(QApplication::focusWidget(), panel->scrollArea());
    }

    void theSummaryLineAndRemovingADay()
    {
        Fixture f;
        const QUuid one = f.addDay(u"Day 1"_s, QDate(2026, 6, 1), {1, 2});
        const QUuid two = f.addDay(u"Day 2"_s, QDate(2026, 6, 2), {3});
        f.library->update([&](Draft &draft) {
            ShootSchedule::update(draft, one, [](ShootDay &day) { day.eighthsBudget = 1; });
        });
        f.view->render();
        QCOMPARE(f.view->dayTitle(), u"Day 1"_s);
        QCOMPARE(f.view->summaryLine(), u"Jun 1, 2026  ·  2 scenes  ·  2 eighths  ·  OVER 1 budget  ·  2 to review"_s);
        QVERIFY(f.view->showsOverBudget());
        QCOMPARE(f.view->addressButton()->text(), u"Add Set Address…"_s);
        QCOMPARE(f.view->dayPicker()->count(), 2);
        QCOMPARE(f.view->dayPicker()->currentText(), u"Day 1 · Jun 1, 2026"_s);

        f.view->dayPrepButton()->click();
        f.view->scriptSidesButton()->click();
        QToolButton *more = f.view->moreExports();
        for (QAction *entry : more->menu()->actions())
            entry->trigger();
        f.view->coverageButton()->click();
        QCOMPARE(f.coverage, QList<QUuid>{one});
        QCOMPARE(f.chooser->asked.size(), 6);

        // Cancelling the confirmation keeps the day; confirming removes it and shows the next.
        f.view->removeButton()->click();
        QVERIFY(f.view->removalAlert());
        QCOMPARE(f.view->removalAlert()->text(), u"Remove shoot day?"_s);
        f.view->removalAlert()->button(QMessageBox::Cancel)->click();
        QVERIFY(!f.view->removing());
        QCOMPARE(ShootSchedule::days(f.library->draft()).size(), 2);
        f.view->removeButton()->click();
        for (QAbstractButton *button : f.view->removalAlert()->buttons()) {
            if (button->text() == u"Remove Shoot Day"_s)
                button->click();
        }
        QVERIFY(!f.view->removalAlert());
        QVERIFY(!focusOnAButton());
        f.view->render();
        QCOMPARE(ShootSchedule::days(f.library->draft()).size(), 1);
        QCOMPARE(f.view->dayTitle(), u"Day 2"_s);
        QCOMPARE(f.state->scheduleDay(), std::nullopt);
        Q_UNUSED(two);
    }
};

QTEST_MAIN(TestShootScheduleView)
#include "tst_shootscheduleview.moc"

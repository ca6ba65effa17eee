// The Stripboard tab and the DOOD tab driven offscreen: "+", day cards, drops, budgets, the target
// day, the strip menu, starting over when shown anew, and the day-out-of-days grid.
#include "library/library.h"
#include "library/palette.h"
#include "library/studiostate.h"
#include "planning/shootschedule.h"
#include "planning/stripboard.h"
#include "schedule/daycardview.h"
#include "schedule/dayoutofdaysgrid.h"
#include "schedule/dayoutofdaysview.h"
#include "schedule/scheduledock.h"
#include "schedule/stripboardview.h"
#include "schedule/striplist.h"
#include "widgets/studiowidgets.h"

#include <QComboBox>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Four scenes the tests refer to by number: 1 is INT / DAY with TOM, 2 is EXT / NIGHT with ANN, 3
// is INT / NIGHT with both, and 4 is INT / DAY with no speaker. Band counts, filter results and
// the cast grid below are worked out from this text, so changing a heading or a cue changes the
// numbers those tests expect.
const QString script = u"INT. KITCHEN - DAY\n\nSteam rises.\n\nTOM\nSmells good.\n\n"
                       "EXT. STREET - NIGHT\n\nANN\nTaxi!\n\n"
                       "INT. KITCHEN - NIGHT\n\nTOM\nLate again.\n\nANN\nAlways.\n\n"
                       "INT. ATTIC - DAY\n\nDust.\n"_s;

// One complete Stripboard tab over a throwaway library. The members are declared in the order they
// depend on each other, and C++ destroys them in reverse: the view goes before the state it refers
// to, the state before the library and settings, and the temporary folder last. The view's
// callbacks capture this, so a fixture has to stay at the address where it was built.
struct Fixture {
    QTemporaryDir folder;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<Library> library;
    std::unique_ptr<StudioState> state;
    // What the view asked its host to open, in order of the calls: scene numbers here, shoot day
    // ids in the list below. Tests compare whole lists, so a second, unwanted call fails them as
    // well.
    QList<int> opened;
    QList<std::optional<QUuid>> schedules;
    std::unique_ptr<StripboardView> view;

    // Builds settings, library, state and view in that order, since each later one is handed an
    // earlier one. The settings go to an INI file in the temporary folder, which keeps the user's
    // own settings out of the tests. The view is shown because clicks and isVisible() checks need
    // a visible window.
    explicit Fixture(const QString &source = script)
    {
        settings = std::make_unique<QSettings>(folder.filePath(u"settings.ini"_s), QSettings::IniFormat);
        library = std::make_unique<Library>(folder.filePath(u"Inkwarden"_s));
        Draft draft;
        draft.title = u"Strips"_s;
        draft.source = source;
        library->add(draft);
        state = std::make_unique<StudioState>(*library, settings.get());
        view = std::make_unique<StripboardView>(
            *state, StripboardView::Actions{[this](const ScriptScene &scene) { opened << scene.number; },
                                            [this](const std::optional<QUuid> &day) { schedules << day; }});
        view->resize(1100, 700);
        view->show();
        view->render();
    }

    // Turns a one-based scene number into the id the plan holds: 1 reads index 0. The number must
    // lie within the plan's scenes, and the plan must exist, as neither is checked.
    QUuid id(int number) const { return library->draft().planning->sceneIDs.at(number - 1); }
    QList<ShootDay> days() const { return ShootSchedule::days(library->draft()); }
    // Saves a day and draws the view again, then hands back the id under which the tests find the
    // day. It sets no budget, which the budget test relies on. Saving does not take a scene away
    // from another day, so two days can be given the same scene.
    QUuid addDay(const QString &name, QDate date, const QList<int> &scenes = {})
    {
        ShootDay day;
        day.name = name;
        // startOfDay() gives the first moment that exists on that date, which need not be 00:00
        // where the clocks change at midnight.
        day.date = Date::fromDateTime(date.startOfDay());
        for (int number : scenes)
            day.sceneIDs << id(number);
        library->update([&](Draft &draft) { ShootSchedule::saveDay(draft, day); });
        view->render();
        return day.id;
    }
    // The reverse of id(): lists a day's scenes by number in their stored order, such as "3 1". A
    // day without scenes gives an empty string and an unknown day gives "no day", so a test can
    // tell an emptied day from a lost one. An id that the plan lacks would show as 0, since
    // indexOf() returns -1.
    QString order(const QUuid &dayID) const
    {
        for (const ShootDay &day : days()) {
            if (day.id == dayID) {
                QStringList numbers;
                for (const QUuid &scene : day.sceneIDs)
                    numbers << QString::number(library->draft().planning->sceneIDs.indexOf(scene) + 1);
                return numbers.join(u' ');
            }
        }
        return u"no day"_s;
    }
    StripList &strips() const { return *view->stripList(); }
    ScheduleDock &dock() const { return *view->dock(); }
    // Searches the cards the dock has at this moment. The result is null when no card stands for
    // the day, and dropOn() needs a real card to send its events to.
    DayCardView *card(const QUuid &dayID) const
    {
        for (DayCardView *card : dock().cards()) {
            if (card->card().id == dayID)
                return card;
        }
        return nullptr;
    }
    // The index is the zero-based row of the strip, unlike the one-based number id() takes: in
    // script order clickPlus(2) presses the "+" of scene 3. The click goes to the viewport, whose
    // coordinates plusRect() uses, and the view is drawn again so that the next check sees the
    // result.
    void clickPlus(int index) const
    {
        QTest::mouseClick(strips().viewport(), Qt::LeftButton, {}, strips().plusRect(index).center());
        view->render();
    }
    // Delivers a drop of the texts to the card; whether it was accepted.
    bool dropOn(DayCardView *card, const QStringList &texts) const
    {
        // An empty list sends data with no text at all, while a list holding an empty string sends
        // empty text. Texts after the first are ignored.
        QMimeData data;
        if (!texts.isEmpty())
            data.setText(texts.first());
        // As the window system delivers it: enter, move, then the drop.
        const QPoint at(10, 10);
        // sendEvent() returns once the event is handled, so the events and the data they point to
        // can live on the stack. The answers to enter and move are not looked at: the drop is sent
        // whatever they were, and its own flag alone is the result.
        QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(card, &enter);
        QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(card, &move);
        QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(card, &drop);
        view->render();
        return drop.isAccepted();
    }
    QString payload(int number) const { return ShootSchedule::payload(id(number)); }
};

// The contrast ratio of two colours, as for text: 1 for the same lightness, 21 for black on white.
double contrast(QColor a, QColor b)
{
    // Undoes the gamma curve of each channel before weighting it, because contrast depends on the
    // light emitted and not on the stored channel values. The three weights add up to 1, so white
    // has luminance 1 and black 0.
    const auto luminance = [](QColor c) {
        const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double x = luminance(a) + 0.05;
    const double y = luminance(b) + 0.05;
    // The larger value is divided by the smaller, so the order of the arguments does not matter.
    // The 0.05 added to both keeps the divisor above zero: white and black give 1.05 / 0.05 = 21.
    return std::max(x, y) / std::min(x, y);
}

// Separators are left out, so a position in this list can differ from the position in
// menu->actions(). A test that triggers an action by index has to count the separators too.
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

} // namespace

// Each test builds its own fixture, so no library, settings or window state passes from one to the
// next and they can run singly or in any order.
class TestStripboardView : public QObject {
    Q_OBJECT

private slots:
    void aScriptWithoutScenesShowsTheEmptyStateAndNoDock()
    {
        // The source has no scene heading, so there is nothing to make a strip from. The summary
        // line is still written in this case and keeps its running time.
        Fixture fixture(u"Just a note.\n"_s);
        QCOMPARE(fixture.view->emptyTitle(), u"No scenes on the stripboard"_s);
        QVERIFY(!fixture.dock().isVisible());
        QVERIFY(fixture.view->summaryLine().endsWith(u" min"_s));
    }

    void plusStaysDisabledUntilTheDockMakesADay()
    {
        Fixture fixture;
        QCOMPARE(fixture.strips().strips().size(), 4);
        QVERIFY(!fixture.strips().canAssign());
        QCOMPARE(fixture.strips().assignToolTip(), u"Create a shoot day first"_s);
        QVERIFY(!fixture.dock().showsDays());
        // Without a day a click on "+" must do nothing. In particular it must not make a day by
        // itself, which the next check would show.
        fixture.clickPlus(0);
        QVERIFY(fixture.days().isEmpty());

        fixture.dock().newShootDayButton()->click();
        const QList<ShootDay> days = fixture.days();
        QCOMPARE(days.size(), 1);
        QCOMPARE(days.first().name, u"Day 1"_s);
        QCOMPARE(days.first().eighthsBudget, 32);
        // The new day is the target as soon as the button's click returns, before any drawing. The
        // dock and the strips are checked after render(), since they show what was last drawn.
        QCOMPARE(fixture.view->targetDay(), days.first().id);
        fixture.view->render();
        QVERIFY(fixture.dock().showsDays());
        QVERIFY(fixture.strips().canAssign());
        QCOMPARE(fixture.strips().assignToolTip(), u"Assign to Day 1"_s);

        // A day keeps the order of assignment, not the script's: pressing "+" on scene 3 and then
        // on scene 1 gives "3 1". Pressing it again on scene 3, already on the target day, moves
        // that scene to the end, giving "1 3" with no duplicate.
        fixture.clickPlus(2);
        fixture.clickPlus(0);
        QCOMPARE(fixture.order(days.first().id), u"3 1"_s);
        QCOMPARE(fixture.strips().strips().at(0).dayLabel(), u"Day 1"_s);
        QCOMPARE(fixture.strips().strips().at(1).dayLabel(), u"Unscheduled"_s);
        fixture.clickPlus(2);
        QCOMPARE(fixture.order(days.first().id), u"1 3"_s);
    }

    void aStaleTargetAssignsToTheFirstDayInsteadOfNothing()
    {
        Fixture fixture;
        // The later day is added first on purpose: "first" has to mean the earliest date, not the
        // first one saved. A random id then plays the target that no longer exists, and the
        // assignment both lands on 4 May and makes that day the target.
        const QUuid later = fixture.addDay(u"Day 2"_s, QDate(2026, 5, 5));
        const QUuid first = fixture.addDay(u"Day 1"_s, QDate(2026, 5, 4));
        fixture.view->setTargetDay(QUuid::createUuid());
        QVERIFY(fixture.strips().canAssign());
        QCOMPARE(fixture.strips().assignToolTip(), u"Assign to Day 1"_s);
        fixture.clickPlus(1);
        QCOMPARE(fixture.order(first), u"2"_s);
        QCOMPARE(fixture.order(later), QString());
        QCOMPARE(fixture.view->targetDay(), first);
    }

    void dropsOnCardsScheduleAndReportOnlyRealChanges()
    {
        Fixture fixture;
        const QUuid one = fixture.addDay(u"Day 1"_s, QDate(2026, 5, 4), {1, 2});
        const QUuid two = fixture.addDay(u"Day 2"_s, QDate(2026, 5, 5));
        QCOMPARE(fixture.view->targetDay(), one);

        // Dropping a scene on another day moves it: Day 1 goes from "1 2" to "2" and Day 2
        // receives "1". The day dropped on becomes the target.
        QVERIFY(fixture.dropOn(fixture.card(two), {fixture.payload(1)}));
        QCOMPARE(fixture.order(one), u"2"_s);
        QCOMPARE(fixture.order(two), u"1"_s);
        QCOMPARE(fixture.view->targetDay(), two);
        QVERIFY(fixture.card(two)->isTarget());

        // Already last on Day 1: nothing changes, so the drop is not accepted; the card is targeted.
        QVERIFY(!fixture.dropOn(fixture.card(one), {fixture.payload(2)}));
        QCOMPARE(fixture.order(one), u"2"_s);
        QCOMPARE(fixture.view->targetDay(), one);

        // Text that is no scene payload is refused before the target is touched, so Day 1 stays
        // the target. The drop above, with a valid payload but nothing to change, was also refused
        // yet did move the target.
        QVERIFY(!fixture.dropOn(fixture.card(two), {u"not a scene"_s}));
        QVERIFY(!fixture.dropOn(fixture.card(two), {QString()}));
        QCOMPARE(fixture.view->targetDay(), one);
        QCOMPARE(fixture.order(two), u"1"_s);
    }

    void cardsShowTheBudgetAndCycleIt()
    {
        Fixture fixture;
        const QUuid one = fixture.addDay(u"Day 1"_s, QDate(2026, 5, 4), {1, 2, 3});
        // This pointer is used again after several renders, so the test also depends on render()
        // keeping the card widget of a day that is still there.
        DayCardView *card = fixture.card(one);
        QVERIFY(card);
        QCOMPARE(card->budgetButton()->toolTip(), Stripboard::budgetHelp());
        const int eighths = card->card().eighths;
        QVERIFY(eighths > 0);
        QCOMPARE(fixture.dock().targetPicker()->currentText(), u"Day 1 \u00B7 %1/8"_s.arg(eighths));
        QStringList budgets;
        // The budget is optional, and "none" is a step of its own rather than a zero. The day
        // saved without a budget goes to 24 first, then by eights up to 48, and the fifth press
        // takes the limit away.
        for (int press = 0; press < 5; ++press) {
            card->budgetButton()->click();
            fixture.view->render();
            const std::optional<int> budget = fixture.days().first().eighthsBudget;
            budgets << (budget ? QString::number(*budget) : u"none"_s);
        }
        QCOMPARE(budgets.join(u' '), u"24 32 40 48 none"_s);

        card->openButton()->click();
        QCOMPARE(fixture.schedules, (QList<std::optional<QUuid>>{one}));
    }

    // A long day name over its budget is cut with an ellipsis and shown whole in the tooltip,
    // never cut mid-character by the picker's edge.
    void theTargetPickerShowsALongDayReadably()
    {
        Fixture fixture;
        fixture.addDay(u"Day 2 Interiors and the Long Night Exteriors"_s, QDate(2026, 5, 4), {1, 2, 3});
        // A budget of 0 is a real limit, unlike an absent one, so the three scenes put the day
        // over it and lengthen the picker's text with "OVER". The list sits in an optional, which
        // can be read here because addDay() has just stored a day.
        fixture.library->update([&](Draft &draft) {
            QList<ShootDay> days = *draft.planning->shootDays;
            days.first().eighthsBudget = 0;
            draft.planning->shootDays = days;
        });
        fixture.view->render();
        // The dock hands out a plain combo box; the cast reaches shownText(), the text as cut to
        // fit, which can be shorter than currentText().
        auto *picker = dynamic_cast<StudioWidgets::Picker *>(fixture.dock().targetPicker());
        QVERIFY(picker);
        QVERIFY(picker->currentText().contains(u"OVER"_s));
        const QString shown = picker->shownText();
        QVERIFY2(shown.endsWith(u'\u2026'), qPrintable(shown));
        QVERIFY(picker->currentText().startsWith(shown.chopped(1)));
        QCOMPARE(picker->toolTip(), picker->currentText());

        // A short name is shown whole, with no tooltip.
        fixture.library->update([&](Draft &draft) {
            QList<ShootDay> days = *draft.planning->shootDays;
            days.first().name = u"Day 2"_s;
            draft.planning->shootDays = days;
        });
        fixture.view->render();
        QCOMPARE(picker->shownText(), picker->currentText());
        QVERIFY(picker->toolTip().isEmpty());
    }

    void theTargetFollowsTheDaysAndStartsOverWhenShownAnew()
    {
        Fixture fixture;
        const QUuid one = fixture.addDay(u"Day 1"_s, QDate(2026, 5, 4));
        const QUuid two = fixture.addDay(u"Day 2"_s, QDate(2026, 5, 5));
        QCOMPARE(fixture.view->targetDay(), one);
        QTest::mouseClick(fixture.card(two), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(fixture.view->targetDay(), two);
        // The INT / DAY filter leaves scenes 1 and 4, hence two strips. Filter and sort are
        // changed here so that the return to their defaults after hiding and showing can be seen.
        fixture.view->setBandFilter(StripBand::intDay);
        fixture.view->setSort(Stripboard::Sort::eighths);
        QCOMPARE(fixture.strips().strips().size(), 2);

        // Removing the target day moves the target to the first day left, here Day 1.
        fixture.library->update([&](Draft &draft) { ShootSchedule::removeDay(draft, two); });
        fixture.view->render();
        QCOMPARE(fixture.view->targetDay(), one);

        // A new first day leaves a target that is still there alone.
        fixture.addDay(u"Day 0"_s, QDate(2026, 5, 1));
        QCOMPARE(fixture.view->targetDay(), one);

        // Showing the view again starts over without a call to render(): the target becomes the
        // first day by date, now Day 0, all bands return, and the order is the script's again.
        fixture.view->hide();
        fixture.view->show();
        QCOMPARE(fixture.view->targetDay(), fixture.days().first().id);
        QCOMPARE(fixture.view->bandFilter(), std::nullopt);
        QCOMPARE(fixture.view->sort(), Stripboard::Sort::script);
        QCOMPARE(fixture.strips().strips().size(), 4);

        // days() returns a list of its own, so removing days from the library does not disturb the
        // loop.
        for (const ShootDay &day : fixture.days())
            fixture.library->update([&](Draft &draft) { ShootSchedule::removeDay(draft, day.id); });
        fixture.view->render();
        QCOMPARE(fixture.view->targetDay(), std::nullopt);
        QVERIFY(!fixture.strips().canAssign());
        QVERIFY(!fixture.dock().showsDays());
    }

    void theStripMenuOpensAssignsAndUnassigns()
    {
        Fixture fixture;
        const QUuid one = fixture.addDay(u"Day 1"_s, QDate(2026, 5, 4), {2});
        const QUuid two = fixture.addDay(u"Day 2"_s, QDate(2026, 5, 5), {2});
        // Row 1 is scene 2, which both days hold. The menu gets no parent, so the test owns it and
        // the unique_ptr deletes it.
        std::unique_ptr<QMenu> menu(fixture.view->stripMenu(1, nullptr));
        QCOMPARE(menuTexts(menu.get()), (QStringList{u"Open in Script"_s, u"Show on Shoot Day"_s,
                                                     u"Unassign from Day 1"_s, u"Assign to Day 1"_s,
                                                     u"Assign to Day 2"_s}));
        menu->actions().first()->trigger();
        QCOMPARE(fixture.opened, QList<int>{2});
        // Index 2 is "Show on Shoot Day", although the list of texts has it at 1: a separator
        // follows the first action. For the same reason index 3 below is the unassign action. That
        // action names Day 1 alone but takes the scene off both days.
        menu->actions().at(2)->trigger();
        QCOMPARE(fixture.schedules, (QList<std::optional<QUuid>>{one}));
        menu->actions().at(3)->trigger();
        fixture.view->render();
        QCOMPARE(fixture.order(one), QString());
        QCOMPARE(fixture.order(two), QString());

        // A menu describes the moment it was made, so a new one is needed after the change. For an
        // unscheduled scene it offers neither showing nor unassigning, and assigning from it also
        // moves the target day.
        menu.reset(fixture.view->stripMenu(1, nullptr));
        QCOMPARE(menuTexts(menu.get()), (QStringList{u"Open in Script"_s, u"Assign to Day 1"_s, u"Assign to Day 2"_s}));
        menu->actions().last()->trigger();
        QCOMPARE(fixture.order(two), u"2"_s);
        QCOMPARE(fixture.view->targetDay(), two);
    }

    void selectingAStripSharesTheSelectedScene()
    {
        Fixture fixture;
        // Row 2 in script order is scene 3. The shared state holds the scene's number rather than
        // its row, so sorting by location may move the strip but must not change the selection.
        QTest::mouseClick(fixture.strips().viewport(), Qt::LeftButton, {}, fixture.strips().stripRect(2).center());
        QCOMPARE(fixture.state->selectedScene(), 3);
        fixture.view->setSort(Stripboard::Sort::location);
        fixture.view->render();
        QCOMPARE(fixture.state->selectedScene(), 3);
    }

    void aFocusedStripLooksFocusedOnEveryBand_data()
    {
        // The strip column is a row index: 0 is the EXT / DAY strip and 1 the INT / NIGHT strip of
        // the two-scene script used by the test.
        QTest::addColumn<ColorScheme>("scheme");
        QTest::addColumn<int>("strip");
        QTest::addColumn<bool>("selected");
        // The amber accent of Dark was all the ring there was, faint on a yellow or pale blue strip.
        QTest::newRow("ext day, dark") << ColorScheme::dark << 0 << false;
        QTest::newRow("ext day, light") << ColorScheme::light << 0 << false;
        QTest::newRow("int night, dark") << ColorScheme::dark << 1 << false;
        // The ring lay on the selection's outline, the same colour in the same place.
        QTest::newRow("selected, dark") << ColorScheme::dark << 1 << true;
        QTest::newRow("selected, light") << ColorScheme::light << 0 << true;
    }

    // Mend: the strip's focus ring was drawn in the accent where the selection draws its outline.
    void aFocusedStripLooksFocusedOnEveryBand()
    {
        QFETCH(ColorScheme, scheme);
        QFETCH(int, strip);
        QFETCH(bool, selected);
        Fixture fixture(u"EXT. FIELD - DAY\n\nWind.\n\nINT. CELLAR - NIGHT\n\nDust.\n"_s);
        fixture.view->setPalette(Palette::widgetPalette(scheme));
        // The other strip is the selected one unless this one is.
        fixture.state->setSelectedScene(selected ? strip + 1 : 2 - strip);
        fixture.view->render();
        QApplication::setActiveWindow(fixture.view.get());
        QVERIFY(QTest::qWaitForWindowActive(fixture.view.get()));
        StripList &strips = fixture.strips();
        // An activated window hands its first control the focus as Tab would: the list starts without it.
        strips.clearFocus();
        QVERIFY(!strips.hasFocus());
        QWidget *viewport = strips.viewport();
        const QImage before = viewport->grab().toImage();

        strips.setFocus(Qt::TabFocusReason);
        // Tab can also stop on a strip's "+", so reaching a strip may take several presses. The
        // limit of four ends the loop if the focus never arrives, and the comparison after it then
        // reports the failure.
        for (int step = 0; step < 4 && strips.focusedStrip() != strip; ++step)
            QTest::keyClick(&strips, Qt::Key_Tab);
        QCOMPARE(strips.focusedStrip(), strip);
        QVERIFY(!strips.focusesPlus());
        const QImage after = viewport->grab().toImage();

        // Down the middle of the strip's upper edge, where a ring crosses it: what the focus changes
        // stands out against the strip as a focus mark must (3:1).
        const QRect face = strips.stripRect(strip);
        const qreal ratio = viewport->devicePixelRatioF();
        // The grabbed image is in device pixels while the strip's rectangle is in logical ones. At
        // a ratio of 2, logical row 10 is read at pixel row 20.
        const auto point = [&](int y) { return QPointF(face.center().x() * ratio, y * ratio).toPoint(); };
        // The strip's own colour is taken from the image before the focus, seven rows below the
        // edge, so the ring cannot be mistaken for the fill.
        const QColor fill = before.pixelColor(point(face.top() + 7));
        double strongest = 1;
        // Pixels that did not change are skipped; otherwise the outline of a selected strip,
        // already there before the focus, could pass for the ring. If nothing changes, the value
        // stays at 1 and the test fails.
        for (int y = face.top(); y < face.top() + 9; ++y) {
            if (after.pixelColor(point(y)) != before.pixelColor(point(y)))
                strongest = std::max(strongest, contrast(after.pixelColor(point(y)), fill));
        }
        QVERIFY2(strongest >= 3, qPrintable(QString::number(strongest)));
    }

    void theLegendCountsEveryBandOfTheScript()
    {
        Fixture fixture;
        // The filter would leave a single strip, yet the legend still counts the whole script:
        // scenes 1 and 4, scene 3, and scene 2. EXT / DAY has no scene and gets no entry.
        fixture.view->setBandFilter(StripBand::extNight);
        QCOMPARE(fixture.dock().legendTexts(), (QStringList{u"INT / DAY 2"_s, u"INT / NIGHT 1"_s, u"EXT / NIGHT 1"_s}));
    }

    void theDayOutOfDaysGridMarksTheScheduledCast()
    {
        Fixture fixture;
        QList<std::optional<QUuid>> opened;
        // The grid view has its own callback list but shares the fixture's state, so days added
        // through the fixture reach it at its next render().
        DayOutOfDaysView dood(*fixture.state, [&](const std::optional<QUuid> &day) { opened << day; });
        dood.resize(900, 600);
        dood.show();
        dood.render();
        QCOMPARE(dood.emptyTitle(), u"No shoot days yet"_s);
        QCOMPARE(dood.subtitle(), u"Create shoot days to build a cast work grid."_s);
        QVERIFY(!dood.openButton()->isVisible());

        const QUuid one = fixture.addDay(u"Day 1"_s, QDate(2026, 5, 4), {1});
        fixture.addDay(u"Day 2"_s, QDate(2026, 5, 5), {2, 3});
        dood.render();
        QCOMPARE(dood.emptyTitle(), QString());
        QVERIFY(dood.subtitle().startsWith(u"2 cast  \u00B7  2 shoot days"_s));
        QCOMPARE(dood.grid()->rows().size(), 2);
        QCOMPARE(dood.grid()->rows().first().person, u"ANN"_s);
        // TOM speaks in scene 1 on Day 1 and in scene 3 on Day 2, so his two marks are start and
        // finish. ANN works on Day 2 alone and is still listed first.
        QCOMPARE(dood.grid()->rows().last().marks, (QList<DOODMark>{DOODMark::start, DOODMark::finish}));

        // The button opens the first day, and a click on a column header opens the day of that
        // column: index 1 is Day 2.
        dood.openButton()->click();
        QTest::mouseClick(dood.grid(), Qt::LeftButton, {}, dood.grid()->dayHeaderRect(1).center());
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.first(), one);
        QCOMPARE(opened.last(), fixture.days().last().id);
    }

    void theDayOutOfDaysGridSaysWhenNobodyIsCast()
    {
        Fixture fixture(u"INT. EMPTY ROOM - DAY\n\nNothing happens.\n"_s);
        fixture.addDay(u"Day 1"_s, QDate(2026, 5, 4), {1});
        // The callback is left empty, so the button may be looked at here but not pressed. It is
        // visible because a day exists, even though no one speaks in its scene.
        DayOutOfDaysView dood(*fixture.state, {});
        dood.show();
        dood.render();
        QCOMPARE(dood.emptyTitle(), u"No cast found"_s);
        QVERIFY(dood.openButton()->isVisible());
    }
};

// The views are widgets, so the test needs a full QApplication, which this macro creates. The moc
// output is included below because the class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(TestStripboardView)
#include "tst_stripboardview.moc"

// The Shoot Days tab of the Production workspace.
#include "schedule/shootscheduleview.h"

#include "library/appearance.h"
#include "library/library.h"
#include "library/schedulesearch.h"
#include "library/studiostate.h"
#include "schedule/availablescenespanel.h"
#include "schedule/scheduledlist.h"
#include "schedule/scheduledrow.h"
#include "widgets/studiowidgets.h"
#include "widgets/symbols.h"
#include "widgets/unavailableview.h"
#include "widgets/workspacepage.h"

#include <QComboBox>
#include <QEvent>
#include <QHideEvent>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;
using ShootSchedule::Grouping;

// Outside any namespace, as the resource system asks.
static void initScheduleSymbols()
{
    // A function-local static is initialised on the first call only, so the lambda registers the
    // resource once however many views are built.
    static const bool done = [] {
        Q_INIT_RESOURCE(schedulesymbols);
        return true;
    }();
    // The flag exists only for its initialiser and is not read, so this keeps the compiler from
    // warning about it.
    Q_UNUSED(done);
}

namespace {

// The day's summary line: muted, or the system red at 0.85 opacity while the day is over budget.
class SummaryLine : public QLabel {
public:
    explicit SummaryLine(QWidget *parent)
        : QLabel(parent)
    {
    }
    // Repaints only when the flag changes. The text is set separately through QLabel, so
    // renderDay() has to update both the text and the flag.
    void setOver(bool over)
    {
        if (m_over == over)
            return;
        m_over = over;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The colour is worked out at each paint from the current palette, so a switch between
        // light and dark needs no colour to be stored or refreshed.
        QColor color = Palette::of(Palette::Color::muted, palette());
        if (m_over) {
            const bool dark = Palette::schemeOf(palette()) == ColorScheme::dark;
            color = dark ? QColor(0xff, 0x45, 0x3a) : QColor(0xff, 0x3b, 0x30);
            color.setAlphaF(0.85);
        }
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(color);
        const QRect box = contentsRect();
        // Only the drawn text is shortened to fit. text() keeps the whole line, which is what
        // summaryLine() returns however narrow the column is.
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(text(), Qt::ElideRight, box.width()));
    }

private:
    bool m_over = false;
};

} // namespace

ShootScheduleView::ShootScheduleView(StudioState &state, Actions actions, QWidget *parent)
    : Fill(Palette::Color::canvas, parent)
    , m_state(state)
    , m_actions(std::move(actions))
{
    // Both symbol sets are registered before buildControls() and buildDayColumn() ask for their
    // first icons; an icon cannot be loaded from a resource that is not registered yet.
    initScheduleSymbols();
    initSymbols();
    setObjectName(u"shootSchedule"_s);
    WorkspacePage::Header header;
    header.margins = {24, 13, 24, 13};
    header.spacing = 9;
    WorkspacePage page = WorkspacePage::build(this, header,
                                              {u"calendar"_s, u"No shoot days yet"_s,
                                               u"Create a shoot day to start assigning scenes."_s});
    // The body is a stack of pages. The empty page comes with it, the day layout is added below as
    // another, and render() switches between them. Nothing is filled in here; titles, picker
    // entries and rows come from render().
    m_body = page.body;
    m_empty = page.empty;
    buildControls(page.controls);

    m_dayLayout = new QWidget(m_body);
    auto *dayRow = new QHBoxLayout(m_dayLayout);
    dayRow->setContentsMargins(0, 0, 0, 0);
    dayRow->setSpacing(0);
    // The day column has the only stretch factor in this row, so extra width goes to it before the
    // rule and the available scenes panel.
    dayRow->addWidget(buildDayColumn(), 1);
    dayRow->addWidget(new Rule(Qt::Vertical, m_dayLayout));
    m_panel = new AvailableScenesPanel(*this, m_dayLayout);
    dayRow->addWidget(m_panel);
    m_body->addWidget(m_dayLayout);
}

ShootScheduleView::~ShootScheduleView()
{
    // The sheet and the alert belong to this view's requests; they go with it.
    m_sheet.dismiss();
    // closeAlert() clears m_alert before it closes the alert, so the alert's finished handler
    // finds no match and does not run cancelRemoval() on a view that is being destroyed.
    closeAlert();
}

void ShootScheduleView::buildControls(QHBoxLayout *row)
{
    auto *pickerLabel = new Label(u"Shoot Day"_s, Palette::Color::text, this);
    m_dayPickerLabel = pickerLabel;
    row->addWidget(pickerLabel);
    m_dayPicker = new StudioWidgets::Picker(this);
    m_dayPicker->setAccessibleName(u"Shoot Day"_s);
    m_dayPicker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated is emitted for a user's choice only. render() clears, refills and selects in this
    // picker, and with currentIndexChanged each of those steps could come back here as a choice of
    // day.
    connect(m_dayPicker, &QComboBox::activated, this, [this](int index) {
        chooseDay(m_dayPicker->itemData(index).toUuid());
    });
    row->addWidget(m_dayPicker);
    row->addStretch();

    m_coverage = smallButton(u"Day Coverage"_s, this);
    m_coverage->setIcon(Symbols::themed(u"checklist"_s, Palette::Color::text, 13));
    connect(m_coverage, &QPushButton::clicked, this, [this] {
        // The day is looked up at the moment of the click, not when the button is built, so the
        // request goes out for the day shown now. Without a day or a callback the click does
        // nothing.
        if (const auto shown = day(); shown && m_actions.openCoverage)
            m_actions.openCoverage(shown->id);
    });
    row->addWidget(m_coverage);

    m_dayPrep = smallButton(u"Day Prep"_s, this);
    m_dayPrep->setDefault(false);
    m_dayPrep->setToolTip(u"Export packet, sides, cast sides, pulls, and coverage into one folder"_s);
    m_dayPrep->setIcon(Symbols::themed(u"folder.badge.gearshape"_s, Palette::Color::text, 13));
    connect(m_dayPrep, &QPushButton::clicked, this, &ShootScheduleView::exportDayPrep);
    row->addWidget(m_dayPrep);

    m_moreExports = new QToolButton(this);
    m_moreExports->setText(u"More Exports"_s);
    m_moreExports->setFont(systemFont(11));
    m_moreExports->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button has no action of its own, so a click anywhere on it opens the menu.
    m_moreExports->setPopupMode(QToolButton::InstantPopup);
    m_moreExports->setIcon(Symbols::themed(u"square.and.arrow.up"_s, Palette::Color::text, 13));
    auto *menu = new QMenu(m_moreExports);
    menu->addAction(u"Batch Cast Sides…"_s, this, &ShootScheduleView::exportBatchCastSides);
    menu->addAction(u"Coverage CSV…"_s, this, &ShootScheduleView::exportCoverageCSV);
    menu->addAction(u"Daily Packet PDF…"_s, this, [this] { exportShootDay(false); });
    menu->addAction(u"Script Sides PDF…"_s, this, [this] { exportShootDay(true); });
    m_moreExports->setMenu(menu);
    row->addWidget(m_moreExports);

    m_newDay = smallButton(u"New Shoot Day"_s, this);
    m_newDay->setIcon(Symbols::themed(u"plus"_s, Palette::Color::text, 13));
    connect(m_newDay, &QPushButton::clicked, this, &ShootScheduleView::newDay);
    row->addWidget(m_newDay);
}

QWidget *ShootScheduleView::buildDayColumn()
{
    auto *dayColumn = new QWidget(m_dayLayout);
    auto *column = new QVBoxLayout(dayColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(dayColumn);
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(15, 15, 15, 15);
    headerColumn->setSpacing(10);
    auto *top = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(5);
    m_title = new Label(QString(), Palette::Color::text, header);
    m_title->setFont(titleFont(24));
    m_title->setElided(true);
    titles->addWidget(m_title);
    m_summary = new SummaryLine(header);
    m_summary->setFont(systemFont(11));
    // A QLabel otherwise asks for at least the width of its whole text, which would stop the
    // column from shrinking. With a minimum of 1 the line can get narrow and is elided when
    // painted.
    m_summary->setMinimumWidth(1);
    titles->addWidget(m_summary);
    top->addLayout(titles, 1);
    m_remove = new IconButton(u"trash"_s, u"Remove Shoot Day"_s, 26, Palette::Color::muted,
                              [this] { requestRemoval(); }, header);
    top->addWidget(m_remove, 0, Qt::AlignTop);
    headerColumn->addLayout(top);

    m_address = new QPushButton(header);
    m_address->setFlat(true);
    m_address->setCursor(Qt::PointingHandCursor);
    m_address->setAutoDefault(false);
    m_address->setIcon(Symbols::themed(u"mappin"_s, Palette::Color::accent, 13));
    connect(m_address, &QPushButton::clicked, this, [this] { editDay(ShootDaySheet::Section::logistics); });
    headerColumn->addWidget(m_address, 0, Qt::AlignLeft);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(7);
    m_editCallTimes = smallButton(u"Edit Call Times"_s, header);
    m_editCallTimes->setToolTip(u"Edit day, call times, budget, and location details"_s);
    m_editCallTimes->setIcon(Symbols::themed(u"clock"_s, Palette::Color::text, 13));
    connect(m_editCallTimes, &QPushButton::clicked, this, [this] { editDay(ShootDaySheet::Section::schedule); });
    m_dayPrepPackage = smallButton(u"Day Prep Package"_s, header);
    m_dayPrepPackage->setToolTip(u"Packet + sides + cast sides + pulls + coverage CSV"_s);
    m_dayPrepPackage->setIcon(Symbols::themed(u"folder.badge.gearshape"_s, Palette::Color::text, 13));
    connect(m_dayPrepPackage, &QPushButton::clicked, this, &ShootScheduleView::exportDayPrep);
    m_scriptSides = smallButton(u"Script Sides"_s, header);
    m_scriptSides->setToolTip(u"Export the day's scenes as PDF"_s);
    m_scriptSides->setIcon(Symbols::themed(u"doc.text"_s, Palette::Color::text, 13));
    connect(m_scriptSides, &QPushButton::clicked, this, [this] { exportShootDay(true); });
    for (QPushButton *button : {m_editCallTimes, m_dayPrepPackage, m_scriptSides})
        buttons->addWidget(button);
    buttons->addStretch();
    headerColumn->addLayout(buttons);
    column->addWidget(header);
    column->addWidget(new Rule(Qt::Horizontal, dayColumn));

    m_rowsScroll = new QScrollArea(dayColumn);
    m_rowsScroll->setWidgetResizable(true);
    m_rowsScroll->setFrameShape(QFrame::NoFrame);
    m_rowsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area accepts focus by Tab and by click, and it is where settleFocus() puts the
    // focus once a sheet or an alert is gone.
    m_rowsScroll->setFocusPolicy(Qt::StrongFocus);
    m_list = new ScheduledList(*this, m_rowsScroll);
    m_rowsScroll->setWidget(m_list);
    column->addWidget(m_rowsScroll, 1);
    return dayColumn;
}

// --- rendering -------------------------------------------------------------------------------------

void ShootScheduleView::render()
{
    // Comes before the visibility and change checks, so the sheet is matched to m_editing even
    // when the rest of the rendering is skipped.
    followSheet();
    // Hidden inside its workspace, the tab catches up when it is shown again.
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    const Draft draft = m_state.library().draft();
    // These are the values whose change makes the view rebuild; if they equal the last set, the
    // rows and the picker stay as they are. A new setting that affects what is drawn must be added
    // here, or changing it will have no visible effect.
    const Inputs inputs{draft.id,    draft.source, draft.planning,    m_state.scheduleDay(),
                        m_grouping,  m_unscheduledOnly, m_query, m_selectedGroup};
    if (m_shown == inputs)
        return;
    // Stored before the day is rendered because renderPanel() writes the kept selection back
    // through m_shown, which must hold a value by then.
    m_shown = inputs;

    const QList<ShootDay> days = ShootSchedule::days(draft);
    // The stored id goes through shownDay(), just as in day(), so the page and the actions agree
    // on which day is meant.
    const std::optional<ShootDay> shown = ShootSchedule::shownDay(draft, m_state.scheduleDay());
    m_dayPickerLabel->setVisible(shown.has_value());
    m_dayPicker->setVisible(shown.has_value());
    m_coverage->setVisible(shown.has_value());
    m_dayPrep->setVisible(shown.has_value());
    m_moreExports->setVisible(shown.has_value());
    m_dayPicker->clear();
    for (const ShootDay &each : days)
        m_dayPicker->addItem(ShootSchedule::dayTitle(each), each.id);
    if (shown)
        m_dayPicker->setCurrentIndex(m_dayPicker->findData(shown->id));

    // Without a day the controls are already hidden and only the empty page is left to show. The
    // group ids are forgotten so that the next day's panel is not compared with a list from before
    // the empty page.
    if (!shown) {
        m_body->setCurrentWidget(m_empty);
        m_groupIDs.reset();
        return;
    }
    m_body->setCurrentWidget(m_dayLayout);
    renderDay(draft, *shown);
}

void ShootScheduleView::renderDay(const Draft &draft, const ShootDay &day)
{
    // The store's parsed script serves the day's rows and the available panel alike.
    const QList<ShootScene> scenes = shootScenes(draft, day, m_state.library().analysis().scenes);
    m_title->setText(day.name);
    const ShootSchedule::Summary summary = ShootSchedule::summary(draft, day, scenes);
    m_summary->setText(summary.line());
    m_overBudget = summary.over;
    // The cast holds because buildDayColumn() creates m_summary as a SummaryLine. Creating any
    // other label there would make this line undefined behaviour.
    static_cast<SummaryLine *>(m_summary)->setOver(summary.over);
    const ShootSchedule::AddressButton address = ShootSchedule::addressButton(day);
    m_address->setText(address.text);
    m_address->setToolTip(address.toolTip);
    m_scriptSides->setEnabled(ShootSchedule::hasLiveScenes(scenes));
    m_list->setDay(day, scenes, ShootSchedule::otherDays(draft, day.id));
    renderPanel(draft, day);
}

void ShootScheduleView::renderPanel(const Draft &draft, const ShootDay &day)
{
    // The panel's list is made in a fixed order: candidates for the day, then the search text,
    // then grouping. addSelectedGroup() repeats the same steps with the same settings, so a change
    // here must be made there too.
    const QList<ShootScene> available
        = ScheduleSearch::filter(ShootSchedule::candidates(draft, day, m_unscheduledOnly,
                                                           m_state.library().analysis().scenes),
                                 m_query);
    const QList<ShootSchedule::Group> groups = ShootSchedule::groups(available, m_grouping);
    const QStringList ids = ShootSchedule::groupIDs(groups);
    // keptGroup() compares the previous ids with the new ones, so m_groupIDs may be replaced only
    // after this call.
    m_selectedGroup = ShootSchedule::keptGroup(m_groupIDs, ids, m_selectedGroup);
    m_groupIDs = ids;
    // render() recorded the selection before keptGroup() could change it. If "B" was recorded and
    // an empty selection came back, the next render() would see a difference and rebuild
    // everything for nothing; writing the result back prevents that.
    m_shown->selectedGroup = m_selectedGroup;
    m_panel->render(groups);
}

QString ShootScheduleView::emptyTitle() const
{
    return m_body->currentWidget() == m_empty ? m_empty->title() : QString();
}

QString ShootScheduleView::dayTitle() const
{
    // The labels keep their last text when the empty page comes up, so the current page decides
    // whether that text still counts. summaryLine() does the same.
    return m_body->currentWidget() == m_dayLayout ? m_title->text() : QString();
}

QString ShootScheduleView::summaryLine() const
{
    return m_body->currentWidget() == m_dayLayout ? m_summary->text() : QString();
}

QAbstractButton *ShootScheduleView::removeButton() const
{
    return m_remove;
}

QList<ScheduledRow *> ShootScheduleView::rows() const
{
    return m_list->shownRows();
}

ScheduledRow *ShootScheduleView::row(const QUuid &sceneID)
{
    return m_list->reveal(sceneID);
}

QWidget *ShootScheduleView::endZone() const
{
    return m_list->endZone();
}

QString ShootScheduleView::endZoneText() const
{
    return m_list->endZoneText();
}

// --- view state ------------------------------------------------------------------------------------

void ShootScheduleView::setGrouping(Grouping grouping)
{
    if (m_grouping == grouping)
        return;
    m_grouping = grouping;
    // The selected id belongs to the old grouping's list, so it is dropped here. The filter and
    // search setters leave the selection alone and let keptGroup() decide during the render.
    m_selectedGroup.clear();
    render();
}

void ShootScheduleView::setUnscheduledOnly(bool only)
{
    if (m_unscheduledOnly == only)
        return;
    m_unscheduledOnly = only;
    render();
}

void ShootScheduleView::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    render();
}

void ShootScheduleView::setSelectedGroup(const QString &group)
{
    if (m_selectedGroup == group)
        return;
    m_selectedGroup = group;
    render();
}

// --- actions ---------------------------------------------------------------------------------------

std::optional<ShootDay> ShootScheduleView::day() const
{
    return ShootSchedule::shownDay(m_state.library().draft(), m_state.scheduleDay());
}

void ShootScheduleView::chooseDay(const QUuid &dayID)
{
    // Only the shared state changes here; the picker and the page follow at the next render().
    m_state.setScheduleDay(dayID);
}

// Runs the edit on a copy first and touches the library only if it returns true, so an edit that
// changes nothing causes no update. The edit therefore runs twice on success: it must give the
// same result both times and change nothing but the draft it is given.
bool ShootScheduleView::apply(const std::function<bool(Draft &)> &edit)
{
    Library &library = m_state.library();
    Draft probe = library.draft();
    if (!edit(probe))
        return false;
    library.update([&](Draft &draft) { edit(draft); });
    return true;
}

void ShootScheduleView::newDay()
{
    // A second request replaces an open sheet, even on the same day.
    m_sheet.dismiss();
    m_editSection = ShootDaySheet::Section::schedule;
    // The new day is held only as the editing request; saveDay() is what writes it to the library.
    m_editing = ShootSchedule::newDay(m_state.library().draft());
    followSheet();
}

void ShootScheduleView::editDay(ShootDaySheet::Section section)
{
    const std::optional<ShootDay> shown = day();
    if (!shown)
        return;
    // The open sheet goes first so that a request for the same day with the other section also
    // gets a new sheet, opened on that section.
    m_sheet.dismiss();
    m_editSection = section;
    m_editing = shown;
    followSheet();
}

void ShootScheduleView::followSheet()
{
    // The request, a builder and an ending callback go in together. The builder dereferences
    // m_editing, so it may run only while a request is set.
    m_sheet.follow(
        m_editing,
        [this] {
            // The store's parsed script: a full day of a long script is not parsed again.
            const QStringList people = ShootSchedule::people(m_state.library().draft(), *m_editing,
                                                             m_state.library().analysis().scenes);
            return new ShootDaySheet(*m_editing, m_editSection, people, [this](const ShootDay &day) { saveDay(day); },
                                     this);
        },
        [this] {
            // With the request cleared, the next render() does not ask for the same sheet again.
            m_editing.reset();
            settleFocus();
        });
}

void ShootScheduleView::saveDay(const ShootDay &day)
{
    // Updates the library directly instead of through apply(), so a save is written without a
    // trial run.
    m_state.library().update([&](Draft &draft) { ShootSchedule::saveDay(draft, day); });
    // The day is stored before it is selected, so the id already belongs to a day in the draft. It
    // is also read before cancelEditing() ends the sheet that handed the day over.
    m_state.setScheduleDay(day.id);
    cancelEditing();
}

void ShootScheduleView::cancelEditing()
{
    // Following an empty request is what takes the sheet down, so the request is cleared first.
    // Saving ends here too, since the sheet does not close itself.
    m_editing.reset();
    followSheet();
    settleFocus();
}

void ShootScheduleView::requestRemoval()
{
    const std::optional<ShootDay> shown = day();
    if (!shown)
        return;
    // An earlier alert is closed before the new day is noted. Its handlers no longer match
    // m_alert, so they cannot clear the new request.
    closeAlert();
    // The day is fixed when the question is asked, so the confirmed removal applies to it even if
    // another day is selected meanwhile.
    m_removing = shown;
    auto *alert = new QMessageBox(QMessageBox::NoIcon, u"Remove shoot day?"_s, u"Remove shoot day?"_s,
                                  QMessageBox::NoButton, this);
    alert->setInformativeText(u"This removes the assignments and call details for this day. The scenes stay in the project."_s);
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *cancel = alert->addButton(QMessageBox::Cancel);
    QPushButton *remove = alert->addButton(u"Remove Shoot Day"_s, QMessageBox::DestructiveRole);
    // Return picks Cancel, so removing the day takes a deliberate choice of the other button.
    alert->setDefaultButton(cancel);
    StudioWidgets::widenAlert(alert);
    m_alert = alert;
    // A click emits buttonClicked and then finished. The handler's path ends in closeAlert(),
    // which clears m_alert, so the later finished signal fails its check and the request is
    // settled once.
    connect(alert, &QMessageBox::buttonClicked, this, [this, alert, remove](QAbstractButton *button) {
        if (m_alert != alert)
            return;
        if (button == remove)
            confirmRemoval();
        else
            cancelRemoval();
    });
    // Closing the alert's window ends it without a button click, and that counts as Cancel.
    connect(alert, &QDialog::finished, this, [this, alert] {
        if (m_alert == alert)
            cancelRemoval();
    });
    // open() returns at once instead of waiting for an answer; the outcome arrives through the two
    // handlers above.
    alert->open();
}

void ShootScheduleView::confirmRemoval()
{
    if (m_removing) {
        // The id is copied so that the edit does not depend on m_removing while the library is
        // updating.
        const QUuid id = m_removing->id;
        apply([&](Draft &draft) { return ShootSchedule::removeDay(draft, id); });
    }
    cancelRemoval();
}

void ShootScheduleView::cancelRemoval()
{
    // Confirming ends here as well. The focus is moved last, once the modal alert has been closed.
    m_removing.reset();
    closeAlert();
    settleFocus();
}

void ShootScheduleView::closeAlert()
{
    if (QMessageBox *alert = m_alert) {
        // Cleared before close(), because closing emits finished straight away. If m_alert still
        // matched, that handler would call cancelRemoval() and come back in here.
        m_alert = nullptr;
        alert->close();
    }
}

void ShootScheduleView::settleFocus()
{
    // A hidden tab must not claim the focus, for instance when its sheet ends while another tab is
    // in front.
    if (isVisible())
        m_rowsScroll->setFocus(Qt::OtherFocusReason);
}

bool ShootScheduleView::drop(const QStringList &texts, const QUuid &dayID, const std::optional<QUuid> &before)
{
    return apply([&](Draft &draft) { return ShootSchedule::accept(draft, texts, dayID, before); });
}

bool ShootScheduleView::wouldTake(const QStringList &texts, const std::optional<QUuid> &before) const
{
    // Answers from the draft as it stands and changes nothing; drop() is the call that makes the
    // edit.
    return ShootSchedule::droppedScene(m_state.library().draft(), texts, before).has_value();
}

void ShootScheduleView::assign(const QUuid &sceneID)
{
    if (const std::optional<ShootDay> shown = day())
        apply([&](Draft &draft) { return ShootSchedule::place(draft, sceneID, shown->id, std::nullopt); });
}

void ShootScheduleView::addSelectedGroup()
{
    const std::optional<ShootDay> shown = day();
    if (!shown || m_selectedGroup.isEmpty())
        return;
    const Draft draft = m_state.library().draft();
    // The groups are worked out again from the current draft, so scenes added or moved since the
    // last render are taken into account. If the selected group has gone, nothing is added but the
    // selection is still cleared.
    const auto groups = ShootSchedule::groups(
        ScheduleSearch::filter(ShootSchedule::candidates(draft, *shown, m_unscheduledOnly,
                                                         m_state.library().analysis().scenes),
                               m_query),
        m_grouping);
    const std::optional<ShootSchedule::Group> chosen = ShootSchedule::group(groups, m_selectedGroup);
    if (chosen)
        apply([&](Draft &edited) { return ShootSchedule::addGroup(edited, *chosen, shown->id); });
    m_selectedGroup.clear();
    // Needed even when apply() changed nothing, because the cleared selection has to reach the
    // panel.
    render();
}

void ShootScheduleView::markHeadingReviewed(const QUuid &dayID, const QUuid &sceneID)
{
    apply([&](Draft &draft) { return ShootSchedule::markHeadingReviewed(draft, dayID, sceneID); });
}

void ShootScheduleView::moveScene(const QUuid &dayID, const QUuid &sceneID, int offset)
{
    // Like the other row actions, this takes the day from its caller instead of from day(), so it
    // edits that day whichever one is selected.
    apply([&](Draft &draft) { return ShootSchedule::moveScene(draft, dayID, sceneID, offset); });
}

void ShootScheduleView::unassign(const QUuid &dayID, const QUuid &sceneID)
{
    apply([&](Draft &draft) { return ShootSchedule::unassign(draft, dayID, sceneID); });
}

void ShootScheduleView::moveToDay(const QUuid &sceneID, const QUuid &fromDayID, const QUuid &toDayID)
{
    apply([&](Draft &draft) { return ShootSchedule::moveToDay(draft, sceneID, fromDayID, toDayID); });
}

void ShootScheduleView::openScene(const ScriptScene &scene)
{
    // The callbacks are optional; calling an empty std::function would throw, so a request without
    // one is dropped.
    if (m_actions.openScene)
        m_actions.openScene(scene);
}

void ShootScheduleView::openBoard(const QUuid &sceneID)
{
    if (m_actions.openBoard)
        m_actions.openBoard(sceneID);
}

void ShootScheduleView::exportDayPrep()
{
    // The export controls are hidden while there is no day, and the check also covers a call made
    // without them. The other exports follow the same pattern.
    if (const std::optional<ShootDay> shown = day())
        m_state.library().exportDayPrep(*shown);
}

void ShootScheduleView::exportBatchCastSides()
{
    if (const std::optional<ShootDay> shown = day())
        m_state.library().exportBatchCastSides(*shown);
}

void ShootScheduleView::exportCoverageCSV()
{
    if (const std::optional<ShootDay> shown = day())
        m_state.library().exportCoverageCSV(*shown);
}

void ShootScheduleView::exportShootDay(bool sides)
{
    // True asks for the script sides and false for the daily packet, as the menu entries are
    // wired.
    if (const std::optional<ShootDay> shown = day())
        m_state.library().exportShootDay(*shown, sides);
}

// --- appearance ------------------------------------------------------------------------------------

void ShootScheduleView::hideEvent(QHideEvent *event)
{
    // Leaving the tab ends its filters and grouping; minimising the window does not.
    if (!event->spontaneous())
        m_fresh = true;
    Fill::hideEvent(event);
}

void ShootScheduleView::showEvent(QShowEvent *event)
{
    Fill::showEvent(event);
    if (m_fresh) {
        m_fresh = false;
        // The fields are set directly because each setter would call render() for itself. Marking
        // the view stale instead gives one render for all the changes.
        m_grouping = Grouping::script;
        m_unscheduledOnly = true;
        m_query.clear();
        m_selectedGroup.clear();
        m_groupIDs.reset();
        m_stale = true;
    }
    // Qt already counts the widget as visible during its show event, so render() gets past its
    // visibility check. It may still stop early if nothing it draws from has changed.
    if (m_stale)
        render();
}


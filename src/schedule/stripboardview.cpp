// The Stripboard tab of the Production workspace.
#include "schedule/stripboardview.h"

#include "library/library.h"
#include "library/studiostate.h"
#include "planning/shootscene.h"
#include "schedule/scheduledock.h"
#include "schedule/striplist.h"
#include "widgets/studiowidgets.h"
#include "widgets/unavailableview.h"
#include "widgets/workspacepage.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QMenu>
#include <QShowEvent>
#include <QStackedWidget>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

// Outside any namespace, as the resource system asks.
void initStripboardSymbols()
{
    // The lambda initialises the static, so it runs on the first call only and later calls do not
    // register the resource again.
    static const bool done = [] {
        Q_INIT_RESOURCE(stripboardsymbols);
        return true;
    }();
    Q_UNUSED(done);
}

// Symbols are registered before any widget that draws them, and the page is built before m_board,
// which becomes a page of its body beside the empty state. No project data is read here: m_stale
// starts true, so the first show fills the view through render().
StripboardView::StripboardView(StudioState &state, Actions actions, QWidget *parent)
    : Fill(Palette::Color::canvas, parent)
    , m_state(state)
    , m_actions(std::move(actions))
{
    initStripboardSymbols();
    initSymbols();
    setObjectName(u"stripboard"_s);
    WorkspacePage::Header header;
    header.title = u"Stripboard"_s;
    header.subtitle = WorkspacePage::Subtitle::besideTitle;
    header.spacing = 10;
    WorkspacePage page = WorkspacePage::build(this, header,
                                              {u"rectangle.split.1x2"_s, u"No scenes on the stripboard"_s,
                                               u"Scene headings become color strips with page eighths."_s});
    m_summary = page.subtitle;
    m_summary->setObjectName(u"stripboardSummary"_s);
    m_body = page.body;
    m_empty = page.empty;
    buildControls(page.controls);

    m_board = new QWidget(m_body);
    auto *row = new QHBoxLayout(m_board);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The handlers receive an index into the rows shown at the moment of the call, so they look
    // the strip up then. They run only on later input, when m_strips has long been assigned. A
    // strip without a scene id is passed over by the second handler, since there is nothing to
    // schedule.
    m_strips = new StripList(StripList::Actions{
                                 [this](int index) { select(m_strips->strips().at(index).scene.number); },
                                 [this](int index) {
                                     if (const auto id = m_strips->strips().at(index).sceneID)
                                         assign(*id);
                                 },
                                 [this](int index, const QPoint &at) { openMenu(index, at); },
                             },
                             m_board);
    row->addWidget(m_strips, 1);
    row->addWidget(new Rule(Qt::Vertical, m_board));
    DayCardView::Actions card{
        [this](const QUuid &day) { setTargetDay(day); },
        [this](const QUuid &day) {
            if (m_actions.openSchedule)
                m_actions.openSchedule(day);
        },
        [this](const Stripboard::DayCard &shown) { cycleBudget(shown); },
        [this](const QStringList &texts) { return wouldTake(texts); },
        [this](const QStringList &texts, const QUuid &day) { return drop(texts, day); },
    };
    m_dock = new ScheduleDock(ScheduleDock::Actions{card, [this] { createDay(); }}, m_board);
    row->addWidget(m_dock);
    m_body->addWidget(m_board);
}

StripboardView::~StripboardView()
{
    // m_menu is a QPointer, so a menu that has already deleted itself reads as null and is
    // skipped.
    if (QMenu *menu = m_menu)
        menu->close();
}

void StripboardView::buildControls(QHBoxLayout *row)
{
    auto *filterLabel = new Label(u"Filter"_s, Palette::Color::text, this);
    filterLabel->setFont(systemFont(11));
    row->addWidget(filterLabel);
    m_filter = new StudioWidgets::Picker(this);
    m_filter->setAccessibleName(u"Filter"_s);
    m_filter->setFont(systemFont(11));
    m_filter->setFocusPolicy(Qt::TabFocus);
    // The item data -1 stands for no filter. The handler below turns it into an empty optional,
    // and render() turns an empty optional back into -1 to find this item.
    m_filter->addItem(u"All Bands"_s, -1);
    for (StripBand band : allStripBands())
        m_filter->addItem(rawValue(band), int(band));
    // activated fires when the user picks an item, not when render() calls setCurrentIndex(), so
    // bringing the picker in line with m_bandFilter cannot set off another filter change.
    connect(m_filter, &QComboBox::activated, this, [this](int index) {
        const int band = m_filter->itemData(index).toInt();
        setBandFilter(band < 0 ? std::nullopt : std::optional<StripBand>(StripBand(band)));
    });
    row->addWidget(m_filter);

    auto *sortLabel = new Label(u"Sort"_s, Palette::Color::text, this);
    sortLabel->setFont(systemFont(11));
    row->addWidget(sortLabel);
    m_sortPicker = new StudioWidgets::Picker(this);
    m_sortPicker->setAccessibleName(u"Sort"_s);
    m_sortPicker->setFont(systemFont(11));
    m_sortPicker->setFocusPolicy(Qt::TabFocus);
    for (Stripboard::Sort sort : Stripboard::allSorts())
        m_sortPicker->addItem(Stripboard::rawValue(sort), int(sort));
    connect(m_sortPicker, &QComboBox::activated, this,
            [this](int index) { setSort(Stripboard::Sort(m_sortPicker->itemData(index).toInt())); });
    row->addWidget(m_sortPicker);
}

// --- rendering -------------------------------------------------------------------------------------

void StripboardView::render()
{
    // While hidden, the request is only noted; showEvent() sees m_stale and renders once, however
    // many requests came in between.
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    Library &library = m_state.library();
    const Draft draft = library.draft();
    const ScriptAnalysis analysis = library.analysis();
    const Planning planning = draft.planning.value_or(Planning());
    const QList<ShootDay> days = sortedShootDays(planning);
    // The target follows the day list: the first day when there was none or it went away.
    const QList<QUuid> ids = Stripboard::dayIDs(days);
    // This compares the target with the day ids of the previous render, so it must come before
    // m_shownDayIDs is overwritten. It also comes before the inputs are gathered, so that a target
    // changed here counts as a change and is drawn.
    m_targetDay = Stripboard::keptTarget(m_targetDay, m_shownDayIDs, ids);
    m_shownDayIDs = ids;

    const Inputs inputs{draft.id, analysis.source, draft.planning, m_state.selectedScene(),
                        m_bandFilter, m_sort, m_targetDay};
    // Anything that affects the drawing has to be part of Inputs; a value left out would change
    // without the view following it.
    if (m_shown == inputs)
        return;
    m_shown = inputs;

    const QString summary = Stripboard::summaryLine(analysis);
    if (m_summary->text() != summary)
        m_summary->setText(summary);
    // The pickers are brought in line here because the filter and sort can also change from code,
    // through the setters or startOver().
    const int filterIndex = m_filter->findData(m_bandFilter ? int(*m_bandFilter) : -1);
    if (m_filter->currentIndex() != filterIndex)
        m_filter->setCurrentIndex(filterIndex);
    const int sortIndex = m_sortPicker->findData(int(m_sort));
    if (m_sortPicker->currentIndex() != sortIndex)
        m_sortPicker->setCurrentIndex(sortIndex);

    if (analysis.scenes.isEmpty()) {
        m_body->setCurrentWidget(m_empty);
        return;
    }
    m_body->setCurrentWidget(m_board);
    // The cached rows depend on the source text, filter and order only. Assigning a scene changes
    // just the planning, so the filtering, sorting and legend are kept and only the strips and day
    // cards are built again.
    if (!m_scriptRows || m_scriptRows->source != analysis.source || m_scriptRows->bandFilter != m_bandFilter
        || m_scriptRows->sort != m_sort) {
        // The filter narrows the visible strips but not the legend, which is taken from all the
        // scenes of the script.
        m_scriptRows = ScriptRows{analysis.source, m_bandFilter, m_sort,
                                  Stripboard::visible(analysis.scenes, m_bandFilter, m_sort),
                                  Stripboard::legend(analysis.scenes)};
    }
    // assign() finds its day with the same call, so the day named in the tooltip of "+" is the one
    // a click would use. Without a target, "+" is disabled in the list.
    const std::optional<ShootDay> target = Stripboard::assignTarget(days, m_targetDay);
    m_strips->setStrips(Stripboard::strips(planning, m_scriptRows->visible), m_state.selectedScene(),
                        target.has_value(), Stripboard::plusToolTip(target));
    m_dock->render(Stripboard::dayCards(planning, analysis.scenes), m_targetDay, m_scriptRows->legend);
}

QString StripboardView::summaryLine() const
{
    return m_summary->text();
}

QString StripboardView::emptyTitle() const
{
    return m_body->currentWidget() == m_empty ? m_empty->title() : QString();
}

// --- view state ------------------------------------------------------------------------------------

void StripboardView::setBandFilter(const std::optional<StripBand> &band)
{
    if (m_bandFilter == band)
        return;
    m_bandFilter = band;
    render();
}

void StripboardView::setSort(Stripboard::Sort sort)
{
    if (m_sort == sort)
        return;
    m_sort = sort;
    render();
}

void StripboardView::setTargetDay(const std::optional<QUuid> &dayID)
{
    if (m_targetDay == dayID)
        return;
    // The new value is provisional: render() passes it through keptTarget(), which may replace it
    // when the view is visible.
    m_targetDay = dayID;
    render();
}

void StripboardView::startOver()
{
    // This does not render; showEvent() does so afterwards. Clearing m_shown makes that render
    // draw in full, and clearing m_shownDayIDs lets the target be chosen as on a first render.
    // m_scriptRows may stay, as render() checks it against its own source, filter and order.
    m_bandFilter.reset();
    m_sort = Stripboard::Sort::script;
    m_targetDay.reset();
    m_shownDayIDs.reset();
    m_shown.reset();
    if (QMenu *menu = m_menu)
        menu->close();
}

// --- actions ---------------------------------------------------------------------------------------

bool StripboardView::apply(const std::function<bool(Draft &)> &edit)
{
    Library &library = m_state.library();
    // The edit can run twice, first on this copy and then on the stored draft. It must therefore
    // depend on the draft alone and give the same result both times, without side effects
    // elsewhere.
    Draft probe = library.draft();
    if (!edit(probe))
        return false;
    library.update([&](Draft &draft) { edit(draft); });
    return true;
}

void StripboardView::select(int sceneNumber)
{
    m_state.setSelectedScene(sceneNumber);
}

void StripboardView::assign(const QUuid &sceneID)
{
    const Draft draft = m_state.library().draft();
    // The days are read from the store rather than from the last render, so a day added or removed
    // since then is taken into account.
    const std::optional<ShootDay> target
        = Stripboard::assignTarget(sortedShootDays(draft.planning.value_or(Planning())), m_targetDay);
    if (!target) {
        createDay();
        return;
    }
    // The result is not needed: the day becomes the target even when the edit changed nothing.
    // This also fixes the target when m_targetDay was empty and the day was a fallback.
    apply([&](Draft &edited) { return Stripboard::assign(edited, sceneID, target->id); });
    setTargetDay(target->id);
}

void StripboardView::assignTo(const QUuid &sceneID, const QUuid &dayID)
{
    apply([&](Draft &edited) { return Stripboard::assign(edited, sceneID, dayID); });
    setTargetDay(dayID);
}

void StripboardView::unassign(const QUuid &sceneID)
{
    apply([&](Draft &edited) { return Stripboard::unassign(edited, sceneID); });
}

void StripboardView::createDay()
{
    std::optional<QUuid> made;
    // This bypasses apply(), whose trial run would create a day on the copy as well and leave made
    // to be written twice. Here the edit runs once, so made is the id of the stored day.
    m_state.library().update([&](Draft &draft) { made = Stripboard::createDay(draft); });
    // Nothing ran when no project is open.
    if (made)
        setTargetDay(*made);
}

void StripboardView::cycleBudget(const Stripboard::DayCard &card)
{
    apply([&](Draft &edited) { return Stripboard::cycleBudget(edited, card.id, card.budget); });
}

bool StripboardView::drop(const QStringList &texts, const QUuid &dayID)
{
    // A refused drop returns before the target is touched; an accepted one moves the target even
    // if the schedule stays as it was.
    if (!wouldTake(texts))
        return false;
    const bool changed = apply([&](Draft &edited) { return Stripboard::drop(edited, texts, dayID); });
    setTargetDay(dayID);
    return changed;
}

bool StripboardView::wouldTake(const QStringList &texts) const
{
    return Stripboard::droppedScene(m_state.library().draft(), texts).has_value();
}

QMenu *StripboardView::stripMenu(int index, QWidget *parent)
{
    // An index outside the current rows gives no menu, and openMenu() checks for that null.
    if (index < 0 || index >= m_strips->strips().size())
        return nullptr;
    const Stripboard::Strip strip = m_strips->strips().at(index);
    auto *menu = new QMenu(parent);
    // The actions capture copies of the scene and ids, not the index, because the rows may be
    // replaced while the menu is open.
    menu->addAction(u"Open in Script"_s, this, [this, scene = strip.scene] {
        if (m_actions.openScene)
            m_actions.openScene(scene);
    });
    // A scheduled strip in a project with two days gets five entries: open, show, unassign and two
    // assignments. An unscheduled one gets three, and a strip without a scene id only the first.
    if (strip.dayID && strip.sceneID) {
        menu->addSeparator();
        menu->addAction(u"Show on Shoot Day"_s, this, [this, day = *strip.dayID] {
            if (m_actions.openSchedule)
                m_actions.openSchedule(day);
        });
        menu->addAction(u"Unassign from %1"_s.arg(strip.dayName), this,
                        [this, scene = *strip.sceneID] { unassign(scene); });
    }
    if (strip.sceneID) {
        const Draft draft = m_state.library().draft();
        const QList<ShootDay> days = sortedShootDays(draft.planning.value_or(Planning()));
        if (!days.isEmpty())
            menu->addSeparator();
        for (const ShootDay &day : days) {
            menu->addAction(u"Assign to %1"_s.arg(day.name), this,
                            [this, scene = *strip.sceneID, id = day.id] { assignTo(scene, id); });
        }
    }
    return menu;
}

void StripboardView::openMenu(int index, const QPoint &globalPosition)
{
    // At most one context menu is tracked, so the earlier one is closed before m_menu is pointed
    // at the next.
    if (QMenu *open = m_menu)
        open->close();
    QMenu *menu = stripMenu(index, this);
    if (!menu)
        return;
    // popup() returns at once, so nothing here can delete the menu afterwards. It deletes itself
    // on closing, which also sets the QPointer to null.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu = menu;
    menu->popup(globalPosition);
}

// --- showing ---------------------------------------------------------------------------------------

void StripboardView::hideEvent(QHideEvent *event)
{
    // Leaving the tab ends its filter, sort and target day; minimising the window does not.
    if (!event->spontaneous())
        m_fresh = true;
    Fill::hideEvent(event);
}

void StripboardView::showEvent(QShowEvent *event)
{
    Fill::showEvent(event);
    if (m_fresh) {
        m_fresh = false;
        startOver();
        // Starting over must be followed by a render even if no request arrived while the tab was
        // hidden.
        m_stale = true;
    }
    if (m_stale)
        render();
}

void StripboardView::changeEvent(QEvent *event)
{
    // Everything here paints its colours when drawn; a new appearance only needs a repaint.
    if (event->type() == QEvent::PaletteChange)
        update();
    Fill::changeEvent(event);
}

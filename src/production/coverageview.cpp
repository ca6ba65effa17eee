// The Coverage tab: the day and status pickers, the search, the summary and the list of shots.
#include "production/coverageview.h"

#include "library/library.h"
#include "library/studiostate.h"
#include "production/coveragelist.h"
#include "production/coveragenotesheet.h"
#include "widgets/studiowidgets.h"
#include "widgets/unavailableview.h"
#include "widgets/workspacepage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QSignalBlocker>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

// The tracker's own symbols are compiled into the static UI library; the macro declares its
// loader at namespace scope, so this stays outside the anonymous namespace.
static void initCoverageSymbols()
{
    // A static local is initialised once, so further views skip the registration.
    static const bool done = [] {
        Q_INIT_RESOURCE(coveragesymbols);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// The fields of a shot that its row shows: a shot's picture changing shows nothing new here.
bool sameRow(const PlannedShot &a, const PlannedShot &b)
{
    // A field newly shown in the row must be compared here too, or a change to it alone would not
    // reach the list.
    return a.label == b.label && a.shot.id == b.shot.id && a.shot.title == b.shot.title
        && a.shot.status == b.shot.status && a.shot.preferredTake == b.shot.preferredTake
        && a.shot.coverageNotes == b.shot.coverageNotes;
}

// The shots as the tracker reads them: a shot's picture or camera notes changing changes nothing here.
bool sameShots(const QList<Shot> &a, const QList<Shot> &b)
{
    // Qt's lists share their data when copied. The same pointer and size mean the same shots,
    // which settles the common case of an unchanged draft without looking at one shot.
    if (a.size() == b.size() && a.constData() == b.constData())
        return true;
    // Given both ends, std::equal also answers false for lists of different length.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const Shot &one, const Shot &other) {
        return one.id == other.id && one.sceneID == other.sceneID && one.title == other.title
            && one.status == other.status && one.preferredTake == other.preferredTake
            && one.coverageNotes == other.coverageNotes;
    });
}

} // namespace

// --- CoverageView --------------------------------------------------------------------------------

CoverageView::CoverageView(StudioState &state, std::function<void(const QUuid &)> openBoard, QWidget *parent)
    : Fill(Palette::Color::canvas, parent)
    , m_state(state)
    , m_openBoard(std::move(openBoard))
{
    // The symbols are registered before the page that names one of them is built.
    initSymbols();
    initCoverageSymbols();
    WorkspacePage::Header header;
    header.subtitle = WorkspacePage::Subtitle::underControls;
    header.margins = {15, 15, 15, 15};
    header.spacing = 8;
    header.lineSpacing = 9;
    header.background = Palette::Color::top;
    // The empty state gets no texts yet; render sets them when there is nothing to list.
    WorkspacePage page = WorkspacePage::build(this, header, {u"checklist"_s, QString(), QString()});
    m_summary = page.subtitle;
    m_content = page.body;
    m_empty = page.empty;
    buildControls(page.controls);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(6);
    m_progress->setAccessibleName(u"Shots filmed"_s);
    page.lines->addWidget(m_progress);

    m_scroll = new QScrollArea(m_content);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list calls back with the row it shows. A status is changed by shot id, while editing
    // takes the whole row because the sheet starts from its texts.
    m_list = new CoverageList(
        m_scroll,
        {[this](const QUuid &scene) {
             if (m_openBoard)
                 m_openBoard(scene);
         },
         [this](const PlannedShot &row, ShotStatus status) { setStatus(row.shot.id, status); },
         [this](const PlannedShot &row) { editNotes(row); }});
    m_scroll->setWidget(m_list);
    m_content->addWidget(m_scroll);
    // Comes last because render writes to the summary, the progress bar, the pickers and the list,
    // which must all exist.
    render();
}

CoverageView::~CoverageView() = default;

// Leaving the tab returns the filter and search to their defaults. The chosen day is kept, as it
// lives in the studio state and not in this view.
void CoverageView::hideEvent(QHideEvent *event)
{
    Fill::hideEvent(event);
    if (event->spontaneous())
        return;  // the window was minimised, not the tab left
    // The members are set directly rather than through setFilter and setQuery, which would render
    // a tab that is being hidden.
    m_filter = CoverageFilter::outstanding;
    m_filterPicker->setCurrentIndex(0);
    m_query.clear();
    const QSignalBlocker quiet(m_search);
    m_search->clear();
    // With both records gone, the next render passes neither early return and fills the page
    // afresh.
    m_inputs.reset();
    m_shown.reset();
}

void CoverageView::buildControls(QHBoxLayout *row)
{
    auto *dayLabel = new QLabel(u"Shoot Day"_s, this);
    row->addWidget(dayLabel);
    m_day = new StudioWidgets::Picker(this);
    m_day->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_day->setAccessibleName(u"Shoot Day"_s);
    dayLabel->setBuddy(m_day);
    row->addWidget(m_day);
    row->addSpacing(8);
    auto *showLabel = new QLabel(u"Show"_s, this);
    row->addWidget(showLabel);
    m_filterPicker = new StudioWidgets::Picker(this);
    m_filterPicker->setAccessibleName(u"Show"_s);
    // The items follow allCoverageFilters, so an index in the picker is also an index in that
    // list; setFilter and the handler below depend on this.
    for (CoverageFilter filter : allCoverageFilters())
        m_filterPicker->addItem(rawValue(filter));
    showLabel->setBuddy(m_filterPicker);
    row->addWidget(m_filterPicker);
    row->addStretch(1);
    row->addSpacing(4);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(u"Find shot"_s);
    m_search->setAccessibleName(u"Find shot"_s);
    m_search->setClearButtonEnabled(true);
    m_search->setMaximumWidth(155);
    row->addWidget(m_search);

    connect(m_day, &QComboBox::activated, this, [this](int index) {
        // The first entry carries no id, so its data is invalid and stands for no particular day.
        const QVariant id = m_day->itemData(index);
        m_state.setCoverageDay(id.isValid() ? std::optional(id.toUuid()) : std::nullopt);
        render();
    });
    connect(m_filterPicker, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < allCoverageFilters().size())
            setFilter(allCoverageFilters().at(index));
    });
    connect(m_search, &QLineEdit::textChanged, this, &CoverageView::setQuery);
}

void CoverageView::setFilter(CoverageFilter filter)
{
    // The picker is moved even if the filter is unchanged. This does not emit activated, so it
    // cannot call back into setFilter.
    m_filterPicker->setCurrentIndex(int(allCoverageFilters().indexOf(filter)));
    if (m_filter == filter)
        return;
    m_filter = filter;
    render();
}

// Serves both typing and calls from code. From code, setText emits textChanged and enters this
// method again with the same text; that inner call stores the query and renders, and the outer one
// then finds it equal and returns. One render results.
void CoverageView::setQuery(const QString &query)
{
    if (m_search->text() != query)
        m_search->setText(query);
    if (m_query == query)
        return;
    m_query = query;
    render();
}

// Writes only to the library's draft. The shot is named by id because the row's copy of it may be
// older than the draft.
void CoverageView::setStatus(const QUuid &shotID, ShotStatus status)
{
    m_state.library().update(
        [&](Draft &draft) { Coverage::updateShot(draft, shotID, [status](Shot &shot) { shot.status = status; }); });
}

void CoverageView::renderDays(const Draft &draft)
{
    QList<std::pair<QUuid, QString>> days;
    if (draft.planning) {
        for (const ShootDay &day : sortedShootDays(*draft.planning))
            days.append({day.id, day.name});
    }
    // Refilling would close an open list and lose the selection, so it happens only when a day was
    // added, removed, moved or renamed.
    if (days != m_shownDays) {
        m_shownDays = days;
        m_day->clear();
        m_day->addItem(u"All Shoot Days & Unscheduled"_s);
        for (const auto &[id, name] : std::as_const(days))
            m_day->addItem(name, id);
    }
    const std::optional<QUuid> &chosen = m_state.coverageDay();
    // Entry 0 means all days, so the first day is at index 1. A day that is not found gives -1,
    // which the next line turns into 0.
    const int index = chosen ? m_day->findData(*chosen) : 0;
    m_day->setCurrentIndex(std::max(index, 0));
}

// Brings the page in line with the draft, with two early returns: one when nothing it reads has
// changed, and one when the result would look the same. It can therefore be called freely after
// any change.
void CoverageView::render()
{
    // Stands before the early returns, so the sheet is brought up to date even when the list needs
    // no work.
    followSheet();
    const Draft draft = m_state.library().draft();
    // A chosen day that was removed falls back to every day.
    std::optional<QUuid> dayID = m_state.coverageDay();
    if (dayID && !Coverage::chosenDay(draft, dayID)) {
        dayID.reset();
        m_state.setCoverageDay(std::nullopt);
    }
    renderDays(draft);

    // Gathers everything the groups are worked out from. Anything more that the page comes to
    // depend on must be added here and to same(), or render would return early on stale content.
    Inputs inputs{draft.source, {}, {}, {}, {}, draft.planning.has_value(), dayID, m_filter, m_query};
    if (draft.planning) {
        inputs.sceneIDs = draft.planning->sceneIDs;
        inputs.shots = draft.planning->shots;
        inputs.shootDays = draft.planning->shootDays;
        inputs.anchors = draft.planning->anchors;
    }
    if (m_inputs && same(*m_inputs, inputs))
        return;
    // Recorded before the second check, so that changed inputs with the same visible result are
    // not worked through again next time.
    m_inputs = std::move(inputs);

    const QList<Coverage::Group> groups = Coverage::groups(draft, dayID);
    // The summary counts all the groups of the chosen day, while the filter and the search narrow
    // only the visible ones. Searching therefore does not move the progress.
    Shown shown{dayID, Coverage::summary(groups), Coverage::visible(groups, m_filter, m_query), {}};
    if (shown.groups.isEmpty())
        shown.empty = Coverage::emptyState(shown.summary);
    if (m_shown && same(*m_shown, shown))
        return;

    const Coverage::Summary &summary = shown.summary;
    m_summary->setText(summary.text());
    m_progress->setVisible(summary.total > 0);
    // A range from 0 to 0 would turn the bar into a busy indicator, hence at least 1. With 12
    // shots of which 5 are filmed, the range is 0 to 12 and the value 5.
    m_progress->setRange(0, std::max(summary.total, 1));
    m_progress->setValue(summary.filmed);
    // The rows in view show the new shots at once; the widgets are kept, so a picker that asked
    // for this render lives on.
    m_list->setGroups(shown.groups);
    if (shown.groups.isEmpty()) {
        m_empty->setContent(u"checklist"_s, shown.empty.first, shown.empty.second);
        m_content->setCurrentWidget(m_empty);
    } else {
        m_content->setCurrentWidget(m_scroll);
    }
    // Moved only at the end, because summary refers into shown.
    m_shown = std::move(shown);
}

bool CoverageView::same(const Inputs &a, const Inputs &b)
{
    // The short comparisons come first and the shots, compared field by field, last.
    return a.planned == b.planned && a.day == b.day && a.filter == b.filter && a.query == b.query
        && a.sceneIDs == b.sceneIDs && a.shootDays == b.shootDays && a.anchors == b.anchors && a.source == b.source
        && sameShots(a.shots, b.shots);
}

bool CoverageView::same(const Shown &a, const Shown &b)
{
    // Equal group counts are established here, which lets the loop use one index for both lists.
    if (a.day != b.day || !(a.summary == b.summary) || a.empty != b.empty || a.groups.size() != b.groups.size())
        return false;
    for (qsizetype g = 0; g < a.groups.size(); ++g) {
        const Coverage::Group &one = a.groups.at(g);
        const Coverage::Group &other = b.groups.at(g);
        if (one.id != other.id || one.heading != other.heading || one.opensBoard != other.opensBoard
            || !std::equal(one.shots.cbegin(), one.shots.cend(), other.shots.cbegin(), other.shots.cend(), sameRow))
            return false;
    }
    return true;
}

QString CoverageView::summaryText() const
{
    return m_summary->text();
}

std::pair<QString, QString> CoverageView::emptyTexts() const
{
    // While the list is showing, the empty state may still hold older texts, so a pair of empty
    // strings is returned instead.
    if (m_content->currentWidget() != m_empty)
        return {};
    return {m_empty->title(), m_empty->description()};
}

void CoverageView::editNotes(const PlannedShot &row)
{
    // A second request replaces an open sheet, even on the same shot.
    m_sheet.dismiss();
    // m_editing is what decides whether a sheet is open; followSheet acts on it.
    m_editing = row;
    followSheet();
}

void CoverageView::cancelEditing()
{
    m_editing.reset();
    followSheet();
}

// Matches the sheet to m_editing. The first function builds a sheet for the row being edited and
// the second clears m_editing, so that a closed sheet is not opened again by the next render.
void CoverageView::followSheet()
{
    m_sheet.follow(
        m_editing,
        [this] {
            // The id is copied into the callback because m_editing can be cleared while the sheet
            // still exists.
            const QUuid id = m_editing->id();
            return new CoverageNoteSheet(
                *m_editing, [this, id](const QString &take, const QString &notes) { return saveNotes(id, take, notes); },
                this);
        },
        [this] { m_editing.reset(); });
}

// The answer goes back to CoverageNoteSheet::save: false makes it show its message, true means the
// notes are stored and the sheet has been told to close.
bool CoverageView::saveNotes(const QUuid &shotID, const QString &take, const QString &notes)
{
    // A shot deleted while its sheet was open: nothing to store into, and the sheet keeps the text.
    if (!Coverage::hasShot(m_state.library().draft(), shotID))
        return false;
    m_state.library().update([&](Draft &draft) { Coverage::saveNotes(draft, shotID, take, notes); });
    // Clears m_editing once the notes are stored, which is how the sheet gets closed after a save.
    cancelEditing();
    return true;
}

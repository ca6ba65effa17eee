// The Production workspace's frame: header, tab picker, filter field, tab router and tag removal.
#include "production/productionview.h"

#include "library/library.h"
#include "library/production.h"
#include "library/studiostate.h"
#include "memos/memoaudio.h"
#include "memos/voicememospanel.h"
#include "production/charactercastpanel.h"
#include "production/continuitypanel.h"
#include "production/coveragenotesheet.h"  // the coverage view hands out its open sheet
#include "production/coverageview.h"
#include "production/locationbiblepanel.h"
#include "production/scenebreakdownview.h"
#include "production/taggeditemsview.h"
#include "schedule/dayoutofdaysview.h"
#include "schedule/shootscheduleview.h"
#include "schedule/stripboardview.h"
#include "widgets/readingorder.h"
#include "widgets/studiowidgets.h"
#include "widgets/symbols.h"
#include "widgets/unavailableview.h"

#include <QAbstractScrollArea>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace StudioWidgets;
using namespace Qt::StringLiterals;

// The symbols only the production views show, compiled into the static UI library.
static void initProductionSymbolResources()
{
    Q_INIT_RESOURCE(productionsymbols);
}

namespace {

QFont serifFont(qreal points)
{
    QFont font(u"DejaVu Serif"_s);
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(int(points));
    return font;
}

} // namespace

ProductionView::ProductionView(StudioState &state, QWidget *parent)
    : Fill(Palette::Color::canvas, parent)
    , m_state(state)
{
    static const bool symbols = [] {
        initProductionSymbolResources();
        return true;
    }();
    Q_UNUSED(symbols);
    setObjectName(u"production"_s);
    ReadingOrder::follow(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(new Rule(Qt::Horizontal, this));
    m_content = new QStackedWidget(this);
    column->addWidget(m_content, 1);
    applyAppearance();
}

ProductionView::~ProductionView() = default;

QWidget *ProductionView::buildHeader()
{
    auto *header = new Fill(Palette::Color::top, this);
    header->setObjectName(u"productionHeader"_s);
    auto *rows = new QVBoxLayout(header);
    rows->setContentsMargins(29, 23, 29, 15);
    rows->setSpacing(18);

    auto *first = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(6);
    auto *title = new Label(u"Production"_s, Palette::Color::text, header);
    title->setFont(serifFont(35));
    titles->addWidget(title);
    m_statistics = new Label(QString(), Palette::Color::muted, header);
    m_statistics->setObjectName(u"productionStatistics"_s);
    m_statistics->setFont(systemFont(12));
    m_statistics->setElided(true);
    titles->addWidget(m_statistics);
    first->addLayout(titles, 1);
    m_export = new QPushButton(u"Export Breakdown"_s, header);
    m_export->setFont(systemFont(11));
    m_export->setFocusPolicy(Qt::TabFocus);
    m_export->setIcon(Symbols::themedAtSize(u"square.and.arrow.up"_s, Palette::Color::text, 12));
    connect(m_export, &QPushButton::clicked, this, &ProductionView::exportBreakdown);
    first->addWidget(m_export, 0, Qt::AlignTop);
    rows->addLayout(first);

    auto *second = new QHBoxLayout;
    second->setSpacing(5);
    auto *segments = new QWidget(header);
    segments->setObjectName(u"productionPicker"_s);
    segments->setAccessibleName(u"Production report"_s);
    auto *segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    m_picker = new QButtonGroup(this);
    m_picker->setExclusive(true);
    for (ProductionReport report : allProductionReports()) {
        auto *segment = new QToolButton(segments);
        segment->setText(rawValue(report));
        segment->setCheckable(true);
        segment->setFont(systemFont(11));
        segment->setFocusPolicy(Qt::TabFocus);
        segment->setToolButtonStyle(Qt::ToolButtonTextOnly);
        segment->installEventFilter(this);
        m_picker->addButton(segment, int(report));
        segmentRow->addWidget(segment);
    }
    connect(m_picker, &QButtonGroup::idClicked, this, [this](int id) {
        m_state.setProductionTab(ProductionReport(id));
        // The segments take no focus from a click: the keyboard goes to the chosen tab's content,
        // as it does on entering the workspace, once the window has shown it.
        QTimer::singleShot(0, this, [this] {
            if (QWidget *view = mainView(); view && isVisible())
                view->setFocus(Qt::OtherFocusReason);
        });
    });
    second->addWidget(segments);
    second->addStretch(1);

    m_filterRow = new Fill(Palette::Color::rail, header);
    m_filterRow->setObjectName(u"productionFilter"_s);
    m_filterRow->setMinimumWidth(70);
    m_filterRow->setMaximumWidth(160);
    auto *filter = new QHBoxLayout(m_filterRow);
    filter->setContentsMargins(7, 7, 7, 7);
    filter->setSpacing(5);
    filter->addWidget(new Symbol(u"magnifyingglass"_s, Palette::Color::muted, 11, m_filterRow));
    m_filter = new QLineEdit(m_filterRow);
    m_filter->setFrame(false);
    m_filter->setFont(systemFont(11));
    m_filter->setClearButtonEnabled(false);
    connect(m_filter, &QLineEdit::textEdited, this, &ProductionView::setQuery);
    filter->addWidget(m_filter, 1);
    // Its room is kept on the tabs without a filter, so the tab row does not move between tabs.
    QSizePolicy keepRoom = m_filterRow->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_filterRow->setSizePolicy(keepRoom);
    second->addWidget(m_filterRow);
    rows->addLayout(second);
    return header;
}

void ProductionView::applyAppearance()
{
    QPalette field = m_filter->palette();
    field.setColor(QPalette::Base, Qt::transparent);
    field.setColor(QPalette::Text, Palette::of(Palette::Color::text, palette()));
    field.setColor(QPalette::PlaceholderText, Palette::of(Palette::Color::muted, palette()));
    m_filter->setPalette(field);
}

void ProductionView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        applyAppearance();
    Fill::changeEvent(event);
}

void ProductionView::hideEvent(QHideEvent *event)
{
    // Leaving the workspace ends this view's life as far as the user can tell: its filters and a
    // pending confirmation do not come back with it. Minimising the window does not count.
    if (!event->spontaneous())
        m_fresh = true;
    Fill::hideEvent(event);
}

void ProductionView::render()
{
    const ProductionReport tab = m_state.productionTab();
    // Coming back to the memos, by their tab or by the workspace, is a new panel: its target is the
    // selected scene again, its title and note are empty and no deletion waits.
    const bool memosEntered = tab == ProductionReport::memos && (m_fresh || m_shownTab != tab);
    if (m_fresh) {
        m_fresh = false;
        m_query.clear();
        m_department.reset();
        closeAlert();
        m_pendingRemoval.reset();
        m_shownTab = tab;
    } else if (m_shownTab != tab) {
        m_query.clear();  // every tab starts unfiltered; the department filter stays
        m_shownTab = tab;
    }

    const Draft draft = m_state.library().draft();
    const QString statistics = Production::statisticsLine(draft, m_state.library().analysis());
    if (statistics != m_shownStatistics) {
        m_shownStatistics = statistics;
        m_statistics->setText(statistics);
        m_statistics->setToolTip(statistics);
    }
    if (QAbstractButton *segment = m_picker->button(int(tab)); segment && !segment->isChecked())
        segment->setChecked(true);
    // The row is one Tab stop, on the tab shown: the group otherwise kept the stop on whichever
    // segment last held the keyboard (Memos, reached from behind), whatever tab was shown.
    for (QAbstractButton *segment : m_picker->buttons()) {
        const Qt::FocusPolicy policy = segment->isChecked() ? Qt::TabFocus : Qt::NoFocus;
        if (segment->focusPolicy() != policy)
            segment->setFocusPolicy(policy);
    }
    m_filterRow->setVisible(Production::hasFilter(tab));
    if (Production::hasFilter(tab)) {
        m_filter->setPlaceholderText(Production::filterPlaceholder(tab));
        if (m_filter->text() != m_query)
            m_filter->setText(m_query);
    }

    // A new project starts the memo panel afresh too (its recorder and fields belong to the old one).
    // The old panel saves a recording still running as it goes.
    if (draft.id != m_shownProject || memosEntered) {
        m_shownProject = draft.id;
        if (const Tab memos = m_tabs.take(ProductionReport::memos); memos.view) {
            m_content->removeWidget(memos.view);
            memos.view->deleteLater();
        }
    }
    renderTab();
}

void ProductionView::renderTab()
{
    const ProductionReport report = m_state.productionTab();
    auto found = m_tabs.find(report);
    if (found == m_tabs.end()) {
        Tab made = makeTab(report);
        m_content->addWidget(made.view);
        found = m_tabs.insert(report, made);
    }
    if (m_content->currentWidget() != found->view)
        m_content->setCurrentWidget(found->view);
    if (found->render)
        found->render();
}

// The one place where each tab gets its view. A view is made the first time its tab is shown and
// kept; while its tab is shown, `render` runs once per window render (Studio::render, once per
// turn of the event loop), so a view reads the store there and returns early when its inputs are
// unchanged. Views reach the project through m_state.library() and the window's view state
// through m_state; the actions above (openScene, openSchedule, ...) are what they may ask of the
// window. To plug a view in, replace its placeholder line, e.g.
//     case ProductionReport::dood: return tab(new DayOutOfDaysView(m_state, m_content));
ProductionView::Tab ProductionView::makeTab(ProductionReport report)
{
    switch (report) {
    case ProductionReport::scenes: return tab(new SceneBreakdownView(*this, m_content));
    case ProductionReport::cast: {
        auto *panel = new CharacterCastPanel(*this, m_content);
        return Tab{panel, [this, panel] {
                       panel->setQuery(m_query);
                       panel->render();
                   }};
    }
    case ProductionReport::locations: {
        auto *panel = new LocationBiblePanel(*this, m_content);
        return Tab{panel, [this, panel] {
                       panel->setQuery(m_query);
                       panel->render();
                   }};
    }
    case ProductionReport::items: return tab(new TaggedItemsView(*this, m_content));
    case ProductionReport::stripboard:
        return tab(new StripboardView(m_state,
                                      {[this](const ScriptScene &scene) { openScene(scene); },
                                       [this](const std::optional<QUuid> &day) { openSchedule(day); }},
                                      m_content));
    case ProductionReport::dood:
        return tab(new DayOutOfDaysView(m_state, [this](const std::optional<QUuid> &day) { openSchedule(day); },
                                        m_content));
    case ProductionReport::schedule:
        return tab(new ShootScheduleView(m_state,
                                         {[this](const ScriptScene &scene) { openScene(scene); },
                                          [this](const QUuid &scene) { openBoard(scene); },
                                          [this](const QUuid &day) { openCoverage(day); }},
                                         m_content));
    case ProductionReport::coverage:
        return tab(new CoverageView(m_state, [this](const QUuid &scene) { openBoard(scene); }, m_content));
    case ProductionReport::continuity: return tab(new ContinuityPanel(*this, m_content));
    case ProductionReport::memos: {
        // New memos go under the selected scene, else the project; the panel decides how it follows.
        const auto attachment = [this] {
            return VoiceMemos::forSelectedScene(m_state.library().draft(), m_state.selectedScene());
        };
        auto *panel = new VoiceMemosPanel(m_state.library(), attachment(), {}, sharedMemoAudio(), m_content);
        return Tab{panel, [panel, attachment] {
                       panel->setRequestedAttachment(attachment());
                       panel->render();
                   }};
    }
    }
    return placeholder(report, u"doc.text"_s, rawValue(report), QString());
}

ProductionView::Tab ProductionView::placeholder(ProductionReport report, const QString &symbol, const QString &title,
                                                const QString &description)
{
    auto *view = new UnavailableView(symbol, title, description, m_content);
    view->setObjectName(u"production."_s + rawValue(report));
    return Tab{view, {}};
}

void ProductionView::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    if (m_filter->text() != query)
        m_filter->setText(query);
    renderTab();
}

void ProductionView::setDepartment(const std::optional<BreakdownDepartment> &department)
{
    if (m_department == department)
        return;
    m_department = department;
    renderTab();
}

void ProductionView::requestRemoval(const BreakdownTagRow &row)
{
    closeAlert();
    m_pendingRemoval = row;
    // Sheets here show no title bar, so the title is also the alert's main text.
    m_alert = new QMessageBox(QMessageBox::Warning, u"Remove this tag?"_s, u"Remove this tag?"_s,
                              QMessageBox::NoButton, this);
    m_alert->setWindowModality(Qt::WindowModal);
    m_alert->setInformativeText(
        u"This removes the link to \u201C%1\u201D at this occurrence."_s.arg(row.item.name));
    QPushButton *cancel = m_alert->addButton(QMessageBox::Cancel);
    QPushButton *remove = m_alert->addButton(u"Remove Tag"_s, QMessageBox::DestructiveRole);
    m_alert->setDefaultButton(cancel);
    m_alert->setEscapeButton(cancel);
    StudioWidgets::widenAlert(m_alert);
    // Only the destructive button removes; every other way out (Cancel, Escape, closing) does not.
    connect(m_alert, &QMessageBox::finished, this, [this, alert = m_alert, remove] {
        if (m_alert != alert)
            return;
        if (alert->clickedButton() == remove)
            confirmRemoval();
        else
            cancelRemoval();
    });
    m_alert->open();
}

void ProductionView::confirmRemoval()
{
    if (m_pendingRemoval) {
        const QUuid id = m_pendingRemoval->id();
        m_state.library().update([&id](Draft &draft) {
            if (draft.planning && draft.planning->tagCatalog)
                draft.planning->tagCatalog->remove(id);
        });
    }
    m_pendingRemoval.reset();
    closeAlert();
}

void ProductionView::cancelRemoval()
{
    m_pendingRemoval.reset();
    closeAlert();
}

void ProductionView::closeAlert()
{
    if (!m_alert)
        return;
    QMessageBox *alert = m_alert;
    m_alert = nullptr;
    alert->disconnect(this);
    alert->close();
    alert->deleteLater();
}

void ProductionView::openScene(const ScriptScene &scene)
{
    m_state.setSelectedScene(scene.number);
    m_state.switchWorkspace(Workspace::script);
    m_state.requestEditor(EditorCommand::jump(scene.range));
}

void ProductionView::openBoard(const QUuid &sceneID)
{
    m_state.setStoryboardScope(StoryboardScope::scene(sceneID));
    m_state.switchWorkspace(Workspace::storyboard);
}

void ProductionView::openTag(const BreakdownTagRow &row)
{
    // A tag whose scene is gone has nowhere to show.
    if (!row.scene)
        return;
    const ScriptScene &scene = *row.scene;
    m_state.setSelectedScene(scene.number);
    m_state.switchWorkspace(Workspace::script);
    const std::optional<TextRange> &range = row.tag.range;
    if (range && range->location >= 0 && range->length >= 0 && range->location + range->length <= scene.range.length)
        m_state.requestEditor(EditorCommand::find(TextRange{scene.range.location + range->location, range->length}));
    else
        m_state.requestEditor(EditorCommand::jump(scene.range));
}

void ProductionView::relinkTag(const BreakdownTagRow &row)
{
    m_state.relinkTag(row);
}

void ProductionView::openCharacter(const QString &name)
{
    m_state.setCharacterFocus(CharacterFocus{name});
}

void ProductionView::exportCastSides(const QString &name)
{
    m_state.library().exportCastSides(name, std::nullopt);
}

void ProductionView::openSchedule(const std::optional<QUuid> &day)
{
    m_state.setScheduleDay(day);
    m_state.setProductionTab(ProductionReport::schedule);
}

void ProductionView::openCoverage(const QUuid &day)
{
    m_state.setCoverageDay(day);
    m_state.setProductionTab(ProductionReport::coverage);
}

void ProductionView::exportBreakdown()
{
    m_state.library().exportAs(Library::Format::breakdownCSV);
}

QString ProductionView::statisticsLine() const
{
    return m_statistics->text();
}

QAbstractButton *ProductionView::tabButton(ProductionReport tab) const
{
    return m_picker->button(int(tab));
}

bool ProductionView::showsFilter() const
{
    return !m_filterRow->isHidden();
}

QWidget *ProductionView::mainView() const
{
    QWidget *shown = m_content->currentWidget();
    if (!shown)
        return nullptr;
    for (auto *area : shown->findChildren<QAbstractScrollArea *>()) {
        if (area->isVisible() && area->isEnabled() && (area->focusPolicy() & Qt::TabFocus))
            return area;
    }
    return shown;
}

QWidget *ProductionView::tabView(ProductionReport tab) const
{
    return m_tabs.value(tab).view;
}

bool ProductionView::eventFilter(QObject *watched, QEvent *event)
{
    auto *segment = qobject_cast<QAbstractButton *>(watched);
    if (event->type() != QEvent::KeyPress || !segment || m_picker->id(segment) < 0)
        return Fill::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier))
        return false;
    int step = 0;
    if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Up)
        step = -1;
    else if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Down)
        step = 1;
    else
        return false;
    const QList<ProductionReport> &reports = allProductionReports();
    const qsizetype at = reports.indexOf(ProductionReport(m_picker->id(segment))) + step;
    if (at >= 0 && at < reports.size()) {
        m_state.setProductionTab(reports.at(at));
        if (QAbstractButton *beside = m_picker->button(int(reports.at(at))))
            beside->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

bool ProductionView::focusNextPrevChild(bool next)
{
    // Parts built later (a tab's content, cards scrolled into view) stand last in the window's
    // focus order.
    return ReadingOrder::step(this, next) || Fill::focusNextPrevChild(next);
}

// The Storyboard workspace.
#include "storyboard/storyboardview.h"

#include "library/library.h"
#include "library/studiostate.h"
#include "storyboard/frameimage.h"
#include "storyboard/imagefilechooser.h"
#include "storyboard/shotgrid.h"
#include "storyboard/storyboardfonts.h"
#include "widgets/dragscroll.h"
#include "widgets/readingorder.h"
#include "widgets/studiowidgets.h"
#include "widgets/symbols.h"
#include "widgets/toolsymbols.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

namespace {

// Shows the storyboard of the current draft and carries out what its cards, rows and menus ask
// for. A request either changes the draft through Library::update() or is stored in m_editing,
// m_quickAdding, m_presenting or m_deleting, after which followSheets() hands it to the matching
// sheet holder. render() gathers what the page depends on into Inputs and refreshes header, rows
// and grid only when that differs from m_shown. Filters and display are therefore set first and
// rendered afterwards.
constexpr int sideMargin = 29;
constexpr int maxWidth = 1270;

// The empty state's panel: the card colour in a rounded rectangle with a 1-point line inside its edge.
class EmptyPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // A 1-point pen reaches half a point to each side of its path. Insetting the path by 0.5
        // makes the line cover 0 to 1 inside the edge instead of -0.5 to 0.5, where half would be
        // cut off.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
        painter.fillPath(shape, Palette::of(Palette::Color::card, palette()));
        painter.setPen(QPen(Palette::of(Palette::Color::line, palette()), 1));
        painter.drawPath(shape);
    }
};

// Centres a child at most `maxWidth` wide, with the side margins outside that width.
QWidget *centred(QWidget *child, QWidget *parent, int top, int bottom)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(sideMargin, top, sideMargin, bottom);
    // The child has stretch 1 against 0 for the spacers, so it takes all the width up to its
    // maximum and only the rest goes to the sides. In a box 1500 wide, 1500 - 58 = 1442 remain
    // inside the margins; the child gets 1270 and each side 86 more.
    row->addStretch(0);
    child->setParent(box);
    child->setMaximumWidth(maxWidth);
    row->addWidget(child, 1);
    row->addStretch(0);
    return box;
}

void setSymbol(QAbstractButton *button, const QString &symbol)
{
    button->setIcon(Symbols::themed(symbol, Palette::Color::text, 12));
}

} // namespace

// Builds the widget tree once: the header, a rule and a stack with the empty state as page 0 and
// the scrolled grid as page 1. render() and emptyTitle() rely on those two indexes. No shots are
// read here; the texts and rows arrive with render().
StoryboardView::StoryboardView(StudioState &state, QWidget *parent)
    : Fill(Palette::Color::canvas, parent)
    , m_state(state)
    , m_chooser(std::make_shared<ImageFileChooser>(this, state.settings()))
{
    initSymbols();
    initStoryboardSymbols();
    initToolSymbols();
    setObjectName(u"storyboard"_s);
    ReadingOrder::follow(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(new Rule(Qt::Horizontal, this));

    m_pages = new QStackedWidget(this);
    auto *emptyScroll = new QScrollArea(m_pages);
    emptyScroll->setFrameShape(QFrame::NoFrame);
    emptyScroll->setWidgetResizable(true);
    emptyScroll->setWidget(buildEmptyState());
    m_pages->addWidget(emptyScroll);

    m_contentScroll = new QScrollArea(m_pages);
    m_contentScroll->setObjectName(u"storyboardContent"_s);
    m_contentScroll->setFrameShape(QFrame::NoFrame);
    m_contentScroll->setWidgetResizable(true);
    m_contentScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown: a bar that came and went would change the width, the columns and the height.
    m_contentScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Created without a parent; setWidget() below makes the scroll area its owner.
    m_grid = new ShotGrid(*this, m_contentScroll);
    m_contentScroll->setWidget(m_grid);
    // A frame dragged to a place out of view scrolls the frames (and the shot list) to it.
    DragScroll::follow(m_contentScroll);
    m_pages->addWidget(m_contentScroll);
    column->addWidget(m_pages, 1);
}

QWidget *StoryboardView::mainView() const
{
    return m_pages->currentWidget();
}

StoryboardView::~StoryboardView()
{
    // The sheets are children of window(), not of this view, and their callbacks capture `this`,
    // so they have to be closed before the view is gone.
    closeSheets();
}

// Keeps the title block and the buttons as two separate widgets in m_firstLine, so that
// arrangeHeader() can place them beside or below each other. The counts, the scope items and the
// status text stay unset until render() fills them.
QWidget *StoryboardView::buildHeader()
{
    auto *band = new Fill(Palette::Color::top, this);
    auto *outer = new QHBoxLayout(band);
    outer->setContentsMargins(sideMargin, 23, sideMargin, 15);
    auto *content = new QWidget(band);
    content->setMaximumWidth(maxWidth);
    outer->addStretch(0);
    outer->addWidget(content, 1);
    outer->addStretch(0);
    auto *lines = new QVBoxLayout(content);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(21);

    m_titleBlock = new QWidget(content);
    auto *titles = new QVBoxLayout(m_titleBlock);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(5);
    auto *title = new Label(u"Storyboard"_s, Palette::Color::text, m_titleBlock);
    title->setFont(StoryboardFonts::serif(35));
    titles->addWidget(title);
    m_counts = new Label(QString(), Palette::Color::muted, m_titleBlock);
    m_counts->setObjectName(u"storyboardCounts"_s);
    m_counts->setFont(systemFont(12));
    titles->addWidget(m_counts);

    m_actions = new QWidget(content);
    auto *actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(12);
    m_export = new QPushButton(u"Export PDF"_s, m_actions);
    m_export->setToolTip(u"Export the full storyboard"_s);
    m_export->setFont(systemFont(11));
    setSymbol(m_export, u"square.and.arrow.up"_s);
    // Only the format is passed on, neither m_rows nor the filters of this view.
    connect(m_export, &QPushButton::clicked, this,
            [this] { m_state.library().exportAs(ExportFormat::storyboardPDF); });
    actions->addWidget(m_export);
    m_present = new QPushButton(u"Present"_s, m_actions);
    m_present->setFont(systemFont(11));
    setSymbol(m_present, u"play"_s);
    connect(m_present, &QPushButton::clicked, this, &StoryboardView::present);
    actions->addWidget(m_present);
    m_quickAdd = new QToolButton(m_actions);
    m_quickAdd->setText(u"Quick Add"_s);
    m_quickAdd->setFont(systemFont(11, QFont::DemiBold));
    m_quickAdd->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_quickAdd->setPopupMode(QToolButton::InstantPopup);
    m_quickAdd->setAutoRaise(true);
    setSymbol(m_quickAdd, u"list.bullet.rectangle"_s);
    auto *quick = new QMenu(m_quickAdd);
    quick->addAction(u"Paste a Shot List\u2026"_s, this, [this] { openQuickAdd(QuickAddMode::paste); });
    quick->addAction(u"Use a Coverage Template\u2026"_s, this,
                     [this] { openQuickAdd(QuickAddMode::coverageTemplate); });
    m_quickAdd->setMenu(quick);
    actions->addWidget(m_quickAdd);
    m_add = new QPushButton(u"Add Shot"_s, m_actions);
    m_add->setDefault(false);
    m_add->setAutoDefault(false);
    setSymbol(m_add, u"plus"_s);
    connect(m_add, &QPushButton::clicked, this, &StoryboardView::newShot);
    actions->addWidget(m_add);
    // Has to follow the last addWidget() above, since it pins the minimum to the width of the
    // complete set of buttons and keeps the layout from squeezing them.
    m_actions->setMinimumWidth(m_actions->sizeHint().width());

    m_firstLine = new QBoxLayout(QBoxLayout::LeftToRight);
    m_firstLine->setSpacing(12);
    m_firstLine->addWidget(m_titleBlock);
    m_firstLine->addStretch(1);
    m_firstLine->addWidget(m_actions);
    lines->addLayout(m_firstLine);

    auto *filters = new QHBoxLayout;
    filters->setSpacing(10);
    m_scope = new StudioWidgets::Picker(content);
    m_scope->setFixedWidth(166);
    m_scope->setAccessibleName(u"Storyboard scene"_s);
    // `activated` comes only from a pick by the user. Refilling the picker in fillScopes() and
    // selecting an item in render() therefore do not write a scope back into the state.
    connect(m_scope, &QComboBox::activated, this, [this](int index) {
        if (const auto *choice = at_safe(m_scopeChoices, index))
            m_state.setStoryboardScope(choice->scope);
    });
    filters->addWidget(m_scope);
    m_statusMenu = new QToolButton(content);
    m_statusMenu->setFont(systemFont(11, QFont::Medium));
    m_statusMenu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_statusMenu->setPopupMode(QToolButton::InstantPopup);
    m_statusMenu->setAutoRaise(true);
    setSymbol(m_statusMenu, u"line.3.horizontal.decrease"_s);
    m_statusMenu->setAccessibleName(u"Shot status filter"_s);
    auto *statuses = new QMenu(m_statusMenu);
    statuses->addAction(u"All Statuses"_s, this, [this] { setStatusFilter(std::nullopt); });
    statuses->addSeparator();
    for (ShotStatus status : allShotStatuses())
        statuses->addAction(rawValue(status), this, [this, status] { setStatusFilter(status); });
    m_statusMenu->setMenu(statuses);
    filters->addWidget(m_statusMenu);
    filters->addStretch(1);
    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    m_displays = new QButtonGroup(this);
    m_displays->setExclusive(true);
    for (StoryboardDisplay display : allStoryboardDisplays()) {
        auto *segment = new QPushButton(rawValue(display), content);
        segment->setCheckable(true);
        segment->setAutoDefault(false);
        segment->setFont(systemFont(11));
        segment->setAccessibleDescription(u"Storyboard view"_s);
        // The enum value serves as the button's id; displayButton() and the idClicked handler
        // below depend on that.
        m_displays->addButton(segment, int(display));
        segments->addWidget(segment);
    }
    m_displays->button(int(StoryboardDisplay::frames))->setChecked(true);
    // idClicked reports clicks only, so setChecked() in setDisplay() and render() does not lead
    // back here.
    connect(m_displays, &QButtonGroup::idClicked, this, [this](int id) { setDisplay(StoryboardDisplay(id)); });
    filters->addLayout(segments);
    lines->addLayout(filters);
    return band;
}

// Builds the page without a title or button text, because both depend on the draft and the status
// filter and are set in render().
QWidget *StoryboardView::buildEmptyState()
{
    auto *panel = new EmptyPanel(this);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(42, 42, 42, 42);
    column->setSpacing(12);
    column->setAlignment(Qt::AlignHCenter);
    m_emptySymbol = new Symbol(u"photo.on.rectangle.angled"_s, Palette::Color::amber, 28, panel);
    column->addWidget(m_emptySymbol, 0, Qt::AlignHCenter);
    m_emptyTitle = new Label(QString(), Palette::Color::text, panel);
    m_emptyTitle->setObjectName(u"emptyTitle"_s);
    m_emptyTitle->setFont(StoryboardFonts::serif(22));
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    column->addWidget(m_emptyTitle);
    m_emptyHint = new Label(u"Add a reference image, camera setup, and action for the shot."_s,
                            Palette::Color::muted, panel);
    m_emptyHint->setFont(systemFont(12));
    m_emptyHint->setAlignment(Qt::AlignCenter);
    m_emptyHint->setWordWrap(true);
    column->addWidget(m_emptyHint);
    m_emptyAction = new QPushButton(panel);
    m_emptyAction->setAutoDefault(false);
    // One button with two meanings, decided by m_status at the moment of the click. render() picks
    // its text and icon by the same test, so the two places have to change together.
    connect(m_emptyAction, &QPushButton::clicked, this, [this] {
        if (m_status)
            setStatusFilter(std::nullopt);
        else
            newShot();
    });
    column->addWidget(m_emptyAction, 0, Qt::AlignHCenter);

    auto *page = new Fill(Palette::Color::canvas, this);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(centred(panel, page, 23, 23));
    outer->addStretch(1);
    return page;
}

// The cast holds because buildHeader() puts only QPushButtons into the group. A display that got
// no button there would give null.
QPushButton *StoryboardView::displayButton(StoryboardDisplay display) const
{
    return static_cast<QPushButton *>(m_displays->button(int(display)));
}

void StoryboardView::setDisplay(StoryboardDisplay display)
{
    m_display = display;
    // A click has already checked its button, a call from code has not.
    displayButton(display)->setChecked(true);
    render();
}

void StoryboardView::setStatusFilter(const std::optional<ShotStatus> &status)
{
    m_status = status;
    render();
}

// Brings the page in line with the library, the state and the view's own filter and display.
// Whatever the page comes to depend on has to be added to Inputs too, or a change of it alone
// would stop at the comparison and stay invisible.
void StoryboardView::render()
{
    // Stands before the early return, because a request can be set or cleared while the rows stay
    // the same, and its sheet still has to follow.
    followSheets();
    Library &library = m_state.library();
    const Draft draft = library.draft();
    Inputs inputs;
    // A draft without a plan leaves the shots and scene ids empty.
    if (draft.planning) {
        inputs.shots = draft.planning->shots;
        inputs.sceneIDs = draft.planning->sceneIDs;
    }
    inputs.scenes = library.analysis().scenes;
    inputs.scope = m_state.storyboardScope();
    inputs.status = m_status;
    inputs.display = m_display;
    inputs.title = draft.title;
    if (m_shown == inputs)
        return;
    // Has to be worked out before m_shown is replaced at the end. It spares the scope picker a
    // refill when, say, only a shot's status has changed.
    const bool scenesChanged = !m_shown || m_shown->scenes != inputs.scenes || m_shown->sceneIDs != inputs.sceneIDs;

    m_rows = Storyboard::rows(draft, inputs.scenes, inputs.scope, inputs.status);
    m_counts->setText(Storyboard::countsLine(draft));
    m_present->setEnabled(!m_rows.isEmpty());
    if (scenesChanged || !m_scopesFilled)
        fillScopes(inputs.scenes, inputs.sceneIDs);
    // Needed after every refill, because clearing the picker loses its selection, and also when
    // only the scope has changed.
    m_scope->setCurrentIndex(Storyboard::scopeIndex(m_scopeChoices, inputs.scope));
    m_statusMenu->setText(m_status ? rawValue(*m_status) : u"All Statuses"_s);
    displayButton(m_display)->setChecked(true);

    if (m_rows.isEmpty()) {
        m_emptyTitle->setText(Storyboard::emptyTitle(draft));
        // With a filter on, shots may exist but be hidden, so the page offers to clear the filter
        // instead of explaining how to add a shot.
        m_emptyHint->setVisible(!m_status);
        m_emptyAction->setText(m_status ? u"Clear Status Filter"_s : u"Add Shot"_s);
        if (m_status)
            m_emptyAction->setIcon(QIcon());
        else
            setSymbol(m_emptyAction, u"plus"_s);
        m_pages->setCurrentIndex(0);
    } else {
        m_pages->setCurrentIndex(1);
    }
    // Also runs with an empty list, while the other page is in front, so the grid does not hold on
    // to the previous rows.
    m_grid->setRows(m_rows, m_display);
    if (m_presentation)
        m_presentation->setRows(m_rows, draft.title); // closes it when no row is left
    m_shown = inputs;
}

// Fills the list of choices and the picker's items together and in the same order, because a
// picked index is looked up in m_scopeChoices.
void StoryboardView::fillScopes(const QList<ScriptScene> &scenes, const QList<QUuid> &sceneIDs)
{
    m_scopeChoices = Storyboard::scopeChoices(scenes, sceneIDs);
    m_scope->clear();
    for (const Storyboard::ScopeChoice &choice : std::as_const(m_scopeChoices))
        m_scope->addItem(choice.title);
    m_scopesFilled = true;
}

// Puts back the display and the status filter but leaves the scope, which belongs to the state.
// Clearing m_shown makes the next render() do a full pass even if its inputs equal the last ones;
// nothing is drawn anew until then.
void StoryboardView::reset()
{
    closeSheets();
    m_display = StoryboardDisplay::frames;
    m_status.reset();
    m_shown.reset();
}

// Clears the requests as well as the sheets, since a request left standing would ask for its sheet
// again at the next followSheets().
void StoryboardView::closeSheets()
{
    // Without their closing handlers: closing here is not the user's answer.
    m_editing.reset();
    m_quickAdding.reset();
    m_presenting = false;
    m_deleting.reset();
    m_shotSheet.dismiss();
    m_quickSheet.dismiss();
    m_presentation.dismiss();
    m_deleteAlert.dismiss();
}

// Gives each sheet holder its request, a function that builds the sheet and a function that clears
// the request. Code that sets a request calls this right away, and render() calls it each time.
// The builders read the request and the library when they run, so a new sheet starts from the
// current draft.
void StoryboardView::followSheets()
{
    m_shotSheet.follow(
        m_editing,
        [this] {
            const Draft draft = m_state.library().draft();
            // The shot sheet takes its scene choices from these lists while it is being built, so
            // scenes added later do not show up in a sheet that is already open.
            const QList<QUuid> sceneIDs = draft.planning ? draft.planning->sceneIDs : QList<QUuid>();
            return new ShotSheet(*m_editing, m_state.library().analysis().scenes, sceneIDs,
                                 [this](const Shot &finished) { save(finished); }, *m_chooser, window());
        },
        [this] { m_editing.reset(); });
    m_quickSheet.follow(
        m_quickAdding,
        [this] {
            const Draft draft = m_state.library().draft();
            const QList<QUuid> sceneIDs = draft.planning ? draft.planning->sceneIDs : QList<QUuid>();
            return new QuickShotsSheet(
                m_state.storyboardScope().scopedScene(), m_quickAdding->mode, m_state.library().analysis().scenes,
                sceneIDs,
                [this](const std::optional<QUuid> &sceneID, const QList<Shot> &shots) { addShots(sceneID, shots); },
                window());
        },
        [this] { m_quickAdding.reset(); });
    // The rows passed here are only the starting set; render() hands later ones to the open
    // presentation.
    m_presentation.follow(
        m_presenting,
        [this] { return new FramePresentation(m_rows, m_state.library().draft().title, window()); },
        [this] { m_presenting = false; });
    m_deleteAlert.follow(
        m_deleting,
        [this] {
            // Sheets on this platform show no title bar, so the title is also the alert's main text.
            auto *alert = new QMessageBox(QMessageBox::NoIcon, u"Delete this shot?"_s, u"Delete this shot?"_s,
                                          QMessageBox::NoButton, window());
            alert->setInformativeText(u"This removes the shot and its image from the project."_s);
            QPushButton *cancel = alert->addButton(QMessageBox::Cancel);
            QPushButton *confirm = alert->addButton(u"Delete Shot"_s, QMessageBox::DestructiveRole);
            // Cancel answers both Return and Escape, so deleting takes a deliberate choice of the
            // other button.
            alert->setDefaultButton(cancel);
            alert->setEscapeButton(cancel);
            StudioWidgets::widenAlert(alert);
            // Copied so that the deletion does not depend on m_deleting, which the closing handler
            // clears.
            const QUuid id = *m_deleting;
            connect(alert, &QMessageBox::buttonClicked, this, [this, confirm, id](QAbstractButton *button) {
                if (button == confirm)
                    deleteConfirmed(id);
            });
            return alert;
        },
        [this] { m_deleting.reset(); });
}

ShotSheet *StoryboardView::shotSheet() const
{
    return m_shotSheet.get();
}

QuickShotsSheet *StoryboardView::quickShotsSheet() const
{
    return m_quickSheet.get();
}

FramePresentation *StoryboardView::presentation() const
{
    return m_presentation.get();
}

QMessageBox *StoryboardView::deleteAlert() const
{
    return m_deleteAlert.get();
}

QString StoryboardView::countsLine() const
{
    return m_counts->text();
}

// The label keeps its last text while the grid is in front, so the current page decides whether
// there is a title to report.
QString StoryboardView::emptyTitle() const
{
    return m_pages->currentIndex() == 0 ? m_emptyTitle->text() : QString();
}

bool StoryboardView::isStacked() const
{
    return m_firstLine->direction() == QBoxLayout::TopToBottom;
}

// Passes the current scope and status filter on to the new shot, which then goes to the editor and
// not yet into the draft.
void StoryboardView::newShot()
{
    editShot(Storyboard::newShot(m_state.storyboardScope(), m_status));
}

// New, duplicated and existing shots all come this way. Only the request is stored; the draft is
// first touched by save().
void StoryboardView::editShot(const Shot &shot)
{
    m_editing = shot;
    followSheets();
}

void StoryboardView::save(const Shot &shot)
{
    // The edit captures the shot by reference, which relies on update() running it before it
    // returns. The other updates in this file do the same.
    m_state.library().update([&](Draft &draft) { Storyboard::save(draft, shot); });
}

// Selects the scene and switches the workspace before asking for the jump, so the request is made
// with the script in front. If the switch hides this view, hideEvent() resets it on the way.
void StoryboardView::openScene(const ScriptScene &scene)
{
    m_state.setSelectedScene(scene.number);
    m_state.switchWorkspace(Workspace::script);
    m_state.requestEditor(EditorCommand::jump(scene.range));
}

void StoryboardView::setShotStatus(const Shot &shot, ShotStatus status)
{
    m_state.library().update([&](Draft &draft) { Storyboard::setStatus(draft, shot, status); });
}

bool StoryboardView::reorderShot(const QUuid &source, const QUuid &target)
{
    Library &library = m_state.library();
    // Tested before update(), so a refused move causes no update at all and the caller learns of
    // it from the result.
    if (!Storyboard::canReorder(library.draft(), source, target))
        return false;
    library.update([&](Draft &draft) { Storyboard::reorder(draft, source, target); });
    return true;
}

// The copy goes to the editor first, so cancelling there leaves no duplicate behind.
void StoryboardView::duplicateShot(const Shot &shot)
{
    editShot(Storyboard::duplicate(shot));
}

// Keeps only the id, so that a confirmed deletion works on the draft of that moment and not on the
// shot as it was when the question was asked.
void StoryboardView::askToDelete(const Shot &shot)
{
    m_deleting = shot.id;
    followSheets();
}

void StoryboardView::deleteConfirmed(const QUuid &shotID)
{
    m_state.library().update([&](Draft &draft) { Storyboard::remove(draft, shotID); });
}

// Asks the whole draft and not m_rows, so the view's scope and status filter play no part in the
// answer.
Storyboard::Neighbours StoryboardView::neighbours(const Shot &shot) const
{
    return Storyboard::neighbours(m_state.library().draft(), shot);
}

void StoryboardView::openQuickAdd(QuickAddMode mode)
{
    m_quickAdding = QuickAddRequest{mode};
    followSheets();
}

// Stores the shots first, then moves the scope to their scene, or to the unassigned shots without
// one, and drops the status filter, which might hide them. Clearing the request before render()
// lets the followSheets() inside it see that quick add is done.
void StoryboardView::addShots(const std::optional<QUuid> &sceneID, const QList<Shot> &shots)
{
    m_state.library().update([&](Draft &draft) { Storyboard::addShots(draft, shots); });
    m_state.setStoryboardScope(sceneID ? StoryboardScope::scene(*sceneID) : StoryboardScope::unassigned());
    m_status.reset();
    m_quickAdding.reset();
    render();
}

// render() disables the button when there are no rows; the test here covers calls that do not come
// from it.
void StoryboardView::present()
{
    if (m_rows.isEmpty())
        return;
    m_presenting = true;
    followSheets();
}

// reset() also closes the sheets, which belong to the window and would not disappear along with
// this view.
void StoryboardView::hideEvent(QHideEvent *event)
{
    // Leaving the workspace (not a minimised window) starts it afresh next time.
    if (!event->spontaneous())
        reset();
    Fill::hideEvent(event);
}

void StoryboardView::resizeEvent(QResizeEvent *event)
{
    Fill::resizeEvent(event);
    arrangeHeader();
}

void StoryboardView::arrangeHeader()
{
    // Side by side whenever both fit, stacked otherwise; decided anew at every size.
    const int available = std::min(maxWidth, width() - 2 * sideMargin);
    // The 34 points between the blocks are the 12-point spacing on both sides of the stretch plus
    // a gap of at least 10. With a title of 180 and buttons of 420, 634 are needed: a view 692
    // wide offers 692 - 58 = 634 and keeps them side by side, one of 690 offers 632 and stacks
    // them.
    const int needed = m_titleBlock->sizeHint().width() + 12 + 10 + 12 + m_actions->sizeHint().width();
    const auto direction = needed <= available ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_firstLine->direction() != direction)
        m_firstLine->setDirection(direction);
}

// The reading order is tried first; the focus order of the base class is used only when that step
// returns false.
bool StoryboardView::focusNextPrevChild(bool next)
{
    // Parts built later (a tab's content, cards scrolled into view) stand last in the window's
    // focus order.
    return ReadingOrder::step(this, next) || Fill::focusNextPrevChild(next);
}

/*
 * Turns the project state into the left column and sends clicks and keys in it back to that state.
 * Sidebar::render() reads the draft, analysis and view state, filters the scenes, and either has
 * SceneList lay out new rows or only refreshes the visible ones, before marking the current scene
 * and scrolling to a new selection. SceneList describes rows by position and kind, and its base
 * class LazyColumn gets widgets for them through makeWidget and fillWidget. A click travels from
 * the button through SceneRow and SceneList callbacks to StudioState or the library. SceneRow
 * widgets are reused, so their callbacks read the scene at the time of the call.
 */
#include "studio/sidebar.h"

#include "library/library.h"
#include "library/studiofigures.h"
#include "library/studiostate.h"
#include "widgets/symbols.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include <utility>

using namespace StudioWidgets;

namespace {

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

// Fills the whole rectangle first, then draws the outline over it; a fully transparent stroke
// skips the outline. The painter is left with antialiasing on and with a changed pen and brush, so
// set these again before drawing anything else with it.
void drawRoundedFill(QPainter &painter, const QRectF &rect, qreal radius, const QColor &fill, const QColor &stroke)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, radius, radius);
    if (stroke.alpha() > 0) {
        // Stroked inside the edge.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(stroke, 1));
        // A pen one unit wide straddles its path. Insetting by 0.5 makes it cover 0 to 1 instead
        // of -0.5 to 0.5, which the widget's edge would clip. The radius shrinks equally, from 7
        // to 6.5 for example, to keep the corners parallel to the fill.
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    }
}

// The project card: the face of the project menu.
class ProjectCard : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    // The base class is not called, so the style draws no frame, text or menu arrow here. The
    // tile, names and chevron are child widgets that Sidebar's constructor lays over this
    // background.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        drawRoundedFill(painter, rect(), 7, Palette::of(Palette::Color::card, palette()),
                        Palette::of(Palette::Color::line, palette()));
        if (hasFocus())
            paintFocusRing(painter, QRectF(rect()), 7, palette());
    }
};

// The document symbol on its tinted tile.
class DocumentTile : public QWidget {
public:
    explicit DocumentTile(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(30, 32);
        // Lets presses fall through to the card below, which opens the menu.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor accent = Palette::of(Palette::Color::accent, palette());
        drawRoundedFill(painter, rect(), 5, withAlpha(accent, 0.12), Qt::transparent);
        const int size = 15;
        // Centred with integer division: in the 30 by 32 tile the 15 unit symbol starts at 7, 8.
        painter.drawPixmap((width() - size) / 2, (height() - size) / 2,
                           Symbols::pixmap(QStringLiteral("doc.text"), accent, size, devicePixelRatioF()));
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------- //

// The scene button: badge, location and heading; drawn without button styling.
class SceneRow::Button : public QAbstractButton {
public:
    Button(SceneRow *row)
        : QAbstractButton(row)
        , m_row(row)
    {
        // A click keeps the keyboard on the row, so the list's keys work from there.
        setFocusPolicy(Qt::StrongFocus);
        // The button is built inside the row's constructor, before the row has been given a scene,
        // so this name comes from a default scene. SceneRow::setScene supplies the real one.
        setAccessibleName(row->scene().title);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return {160, 7 + 30 + 7}; }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The keypad modifier is deliberately not among those tested, so Enter on the number pad
        // still counts as plain. With any tested modifier held, the key goes straight to the base
        // class.
        const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier));
        // The list is asked before the base class, because QAbstractButton has its own handling of
        // arrow keys and would otherwise move the focus by its own rules.
        if (plain && m_row->onListKey && m_row->onListKey(event->key()))
            return;
        if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            // Opens the row as a click does (Space does already, as on any button).
            if (!event->isAutoRepeat())
                click();
            // Repeats from a held key are consumed too, so holding Return opens the scene once and
            // the repeats go no further.
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        const ScriptScene &scene = m_row->scene();
        const bool current = m_row->isCurrent();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = Palette::of(Palette::Color::accent, palette());
        const QColor muted = Palette::of(Palette::Color::muted, palette());
        const QColor text = Palette::of(Palette::Color::text, palette());

        // In a row 44 high the badge starts at y = (44 - 24) / 2 = 10.
        const QRectF badge(7, (height() - 24) / 2.0, 25, 24);
        painter.setPen(Qt::NoPen);
        painter.setBrush(current ? withAlpha(accent, 0.13) : Palette::of(Palette::Color::card, palette()));
        painter.drawRoundedRect(badge, 4, 4);
        painter.setFont(monospacedFont(10, QFont::Medium));
        painter.setPen(current ? accent : muted);
        painter.drawText(badge, Qt::AlignCenter, StudioFigures::sceneBadge(scene.number));

        const qreal left = badge.right() + 9;
        // The room left for text after the badge and its gap, less 7 at the right edge. The badge
        // ends at 32 and the text starts at 41, so a button 200 wide leaves 152. A very narrow
        // button gives 0 rather than a negative width.
        const int available = qMax(0, int(width() - left - 7));
        const QFont titleFont = systemFont(12, current ? QFont::DemiBold : QFont::Normal);
        const QFont headingFont = monospacedFont(8, QFont::Medium);
        const QFontMetrics titleMetrics(titleFont);
        const QFontMetrics headingMetrics(headingFont);
        // The two lines and the gap of 4 are centred as one block, using the measured font
        // heights, so larger system fonts stay centred as well.
        const qreal block = titleMetrics.height() + 4 + headingMetrics.height();
        const qreal top = (height() - block) / 2;
        painter.setFont(titleFont);
        painter.setPen(text);
        painter.drawText(QRectF(left, top, available, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         titleMetrics.elidedText(StudioFigures::capitalizedWords(scene.location()), Qt::ElideRight,
                                                 available));
        painter.setFont(headingFont);
        painter.setPen(muted);
        painter.drawText(QRectF(left, top + titleMetrics.height() + 4, available, headingMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         headingMetrics.elidedText(scene.title, Qt::ElideRight, available));
        if (hasFocus())
            paintFocusRing(painter, QRectF(rect()), 6, palette());
    }

private:
    SceneRow *m_row;
};

// Whether the row has a bookmark button is settled here for the widget's whole life. That is why
// the list keeps two kinds of row: a plain one cannot later be handed to a scene that needs the
// button.
SceneRow::SceneRow(bool hasSceneID, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_button = new Button(this);
    // The callback is looked up at each click, so it may be assigned after construction, as
    // SceneList::makeWidget does.
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        if (onChoose)
            onChoose();
    });
    row->addWidget(m_button, 1);
    if (hasSceneID) {
        // Starts without a label; setBookmarked supplies it, since the label names the scene's
        // number.
        m_bookmark = new IconButton(QStringLiteral("bookmark"), QString(), 24, Palette::Color::muted,
                                    [this] {
                                        if (onToggleBookmark)
                                            onToggleBookmark();
                                    },
                                    this);
        row->addWidget(m_bookmark);
        row->addSpacing(4);
    }
}

void SceneRow::setScene(const ScriptScene &scene)
{
    if (m_scene == scene)
        return;
    // A key moves the range of every later scene: such a row leads to the new range but is not
    // repainted, as it shows only the number and the heading.
    const bool shownChanged = scene.number != m_scene.number || scene.title != m_scene.title;
    m_scene = scene;
    if (!shownChanged)
        return;
    m_button->setAccessibleName(scene.title);
    m_button->update();
}

// Must follow setScene, as the label is made from the stored scene's number. That number is part
// of the remembered pair because a reused row may go from bookmarked scene 4 to bookmarked scene
// 9: the symbol stays but the label must change. Nothing is remembered at first, so the first call
// always applies. Rows without a bookmark button ignore the call.
void SceneRow::setBookmarked(bool bookmarked)
{
    if (!m_bookmark || m_bookmarkShown == std::pair{bookmarked, m_scene.number})
        return;
    m_bookmarkShown = std::pair{bookmarked, m_scene.number};
    const QString number = QString::number(m_scene.number);
    m_bookmark->setSymbol(bookmarked ? QStringLiteral("bookmark.fill") : QStringLiteral("bookmark"),
                          bookmarked ? Palette::Color::accent : Palette::Color::muted);
    m_bookmark->setLabel(bookmarked ? tr("Remove Bookmark from Scene ") + number : tr("Bookmark Scene ") + number);
}

void SceneRow::setCurrent(bool current)
{
    if (m_current == current)
        return;
    m_current = current;
    update();
    // The row paints the tint and outline while the button paints the badge colours and title
    // weight, so both are asked to repaint.
    m_button->update();
}

void SceneRow::paintEvent(QPaintEvent *)
{
    if (!m_current)
        return;
    QPainter painter(this);
    const QColor accent = Palette::of(Palette::Color::accent, palette());
    // Painted on the row itself, beneath its children, so the highlight spans the scene button and
    // the bookmark button alike.
    drawRoundedFill(painter, rect(), 6, withAlpha(accent, 0.09), withAlpha(accent, 0.23));
}

// ---------------------------------------------------------------------------------------------- //

SceneList::SceneList(QScrollArea *scroll, QWidget *parent)
    : LazyColumn(scroll, parent)
{
    setObjectName(QStringLiteral("sceneList"));
    setAutoFillBackground(false);
}

void SceneList::setScenes(const QList<ScriptScene> &scenes, const QSet<int> &bookmarks, qsizetype withIDs)
{
    m_scenes = scenes;
    m_bookmarks = bookmarks;
    m_withIDs = withIDs;
    layOut();
}

// Valid only while the same scene numbers are listed in the same order with the same ids, since
// row positions and kinds are left as they are. Rows out of view need no work now: they are filled
// from m_scenes when they get a widget.
void SceneList::updateScenes(const QList<ScriptScene> &scenes)
{
    m_scenes = scenes;
    for (SceneRow *row : shownRows())
        fillWidget(row, rowHolding(row));
}

void SceneList::setCurrent(int sceneNumber)
{
    // Kept for rows that come into view later, which fillWidget marks by comparing with this
    // number.
    m_current = sceneNumber;
    for (SceneRow *row : shownRows())
        row->setCurrent(row->scene().number == sceneNumber);
}

// Gives null when the scene is not listed, for example when the bookmark filter leaves it out.
SceneRow *SceneList::reveal(int sceneNumber)
{
    const qsizetype row = indexOf(sceneNumber);
    return row < 0 ? nullptr : static_cast<SceneRow *>(LazyColumn::reveal(row));
}

bool SceneList::moveFocus(const SceneRow *from, int key)
{
    const qsizetype at = rowHolding(from);
    if (at < 0 || m_scenes.isEmpty())
        return false;
    // Whole rows that fit in view, at 44 + 3 = 47 each: a view 470 high pages by 10. The minimum
    // of 1 keeps the page keys moving in a view lower than one row.
    const qsizetype page = std::max(1, visibleArea().height() / (rowHeight + spacing));
    qsizetype target = at;
    switch (key) {
    case Qt::Key_Up: target = at - 1; break;
    case Qt::Key_Down: target = at + 1; break;
    case Qt::Key_PageUp: target = at - page; break;
    case Qt::Key_PageDown: target = at + page; break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = m_scenes.size() - 1; break;
    default: return false;
    }
    // Steps beyond either end stop at the end: Page Down by 10 from row 3 of 8 gives 13, held to
    // row 7.
    target = std::clamp<qsizetype>(target, 0, m_scenes.size() - 1);
    // Made (or found) and scrolled into view first: rows out of view have no widget.
    auto *row = static_cast<SceneRow *>(LazyColumn::reveal(target));
    if (row && target != at)
        row->sceneButton()->setFocus(Qt::OtherFocusReason);
    // Also true when the focus had nowhere to go, so an arrow pressed at the end of the list is
    // consumed and does not reach the base button's own focus handling.
    return true;
}

QList<SceneRow *> SceneList::shownRows() const
{
    QList<SceneRow *> rows;
    for (QWidget *widget : shownWidgets())
        rows.append(static_cast<SceneRow *>(widget));
    return rows;
}

// The callbacks capture the row and ask it for its scene when they run. Capturing the scene itself
// would go stale as soon as the widget is filled for another one.
QWidget *SceneList::makeWidget(int kind)
{
    auto *row = new SceneRow(kind == bookmarkableKind, this);
    row->onChoose = [this, row] {
        if (onChoose)
            onChoose(row->scene());
    };
    row->onToggleBookmark = [this, row] {
        if (onToggleBookmark)
            onToggleBookmark(row->scene().number);
    };
    row->onListKey = [this, row](int key) { return moveFocus(row, key); };
    return row;
}

void SceneList::fillWidget(QWidget *widget, qsizetype row)
{
    auto *sceneRow = static_cast<SceneRow *>(widget);
    const ScriptScene &scene = m_scenes.at(row);
    // The scene goes first, because setBookmarked builds its label from the number stored here.
    sceneRow->setScene(scene);
    sceneRow->setBookmarked(m_bookmarks.contains(scene.number));
    sceneRow->setCurrent(scene.number == m_current);
}

void SceneList::widthChanged()
{
    layOut();
}

// Computes each row's rectangle from the current width and hands the whole set to LazyColumn, so
// it has to run again whenever the width, the listed scenes or the number of ids changes.
void SceneList::layOut()
{
    const int width = std::max(0, this->width() - 2 * margin);
    QList<Row> rows;
    rows.reserve(m_scenes.size());
    int y = 0;
    for (const ScriptScene &scene : std::as_const(m_scenes)) {
        // Ids belong to the first scenes of the script, and numbers start at 1: with 5 ids, scenes
        // 1 to 5 can be bookmarked and scene 6 cannot. The scene's number is used, not its place
        // in the list, which may be filtered.
        const bool hasID = scene.number - 1 < m_withIDs;
        // The same scene keeps its widget across new rows while it holds the focus.
        rows.append(Row{QRect(margin, y, width, rowHeight), hasID ? bookmarkableKind : plainKind,
                        QUuid(uint(scene.number), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), true});
        y += rowHeight + spacing;
    }
    // The gap after the last row is taken off: three rows start at 0, 47 and 94 and leave y at
    // 141, so the content is 138 high. An empty list has to be 0, not -3.
    setRows(std::move(rows), m_scenes.isEmpty() ? 0 : y - spacing);
}

qsizetype SceneList::rowEntered(bool next) const
{
    const qsizetype current = indexOf(m_current);
    return current >= 0 ? current : rowInView(next);
}

qsizetype SceneList::indexOf(int sceneNumber) const
{
    // Listed in script order, so the numbers only grow.
    const auto found = std::lower_bound(m_scenes.cbegin(), m_scenes.cend(), sceneNumber,
                                        [](const ScriptScene &scene, int number) { return scene.number < number; });
    // The search stops at the first number not below the one wanted, which need not be equal. In a
    // filtered list of 2, 5, 9, scene 5 is at position 1, while 6 stops at 9 and gives -1.
    return found != m_scenes.cend() && found->number == sceneNumber ? found - m_scenes.cbegin() : -1;
}

// ---------------------------------------------------------------------------------------------- //

Sidebar::Sidebar(StudioState &state, Binding<bool> showsLibrary, QWidget *parent)
    : Fill(Palette::Color::rail, parent)
    , m_state(state)
    , m_showsLibrary(std::move(showsLibrary))
{
    setObjectName(QStringLiteral("sidebar"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // PROJECT
    auto *projectLabel = new QWidget(this);
    auto *projectLabelRow = new QHBoxLayout(projectLabel);
    projectLabelRow->setContentsMargins(17, 22, 17, 11);
    projectLabelRow->addWidget(sectionLabel(tr("PROJECT"), QStringLiteral("folder"), projectLabel));
    projectLabelRow->addStretch(1);
    column->addWidget(projectLabel);

    auto *projectBox = new QWidget(this);
    auto *projectBoxRow = new QHBoxLayout(projectBox);
    projectBoxRow->setContentsMargins(13, 0, 13, 22);
    m_project = new ProjectCard(projectBox);
    m_project->setObjectName(QStringLiteral("projectMenu"));
    m_project->setPopupMode(QToolButton::InstantPopup);
    m_project->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_project->setMenu(new QMenu(m_project));
    // The menu is refilled each time it is about to open, so it needs no update when drafts are
    // added, renamed or selected.
    connect(m_project->menu(), &QMenu::aboutToShow, this, &Sidebar::rebuildProjectMenu);
    auto *card = new QHBoxLayout(m_project);
    card->setContentsMargins(8, 8, 8, 8);
    card->setSpacing(10);
    card->addWidget(new DocumentTile(m_project));
    auto *names = new QVBoxLayout();
    names->setSpacing(3);
    m_projectTitle = new Label(QString(), Palette::Color::text, m_project);
    m_projectTitle->setFont(systemFont(12, QFont::DemiBold));
    m_projectAuthor = new Label(QString(), Palette::Color::muted, m_project);
    m_projectAuthor->setFont(systemFont(10));
    for (Label *label : {m_projectTitle, m_projectAuthor}) {
        // As with the tile, presses on the names must reach the card.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setElided(true);
        names->addWidget(label);
    }
    card->addLayout(names, 1);
    card->addWidget(new Symbol(QStringLiteral("chevron.up.chevron.down"), Palette::Color::muted, 8, m_project));
    // The tile's height of 32 plus the card's margins of 8 above and below.
    m_project->setFixedHeight(32 + 16);
    projectBoxRow->addWidget(m_project);
    column->addWidget(projectBox);
    column->addWidget(new Rule(Qt::Horizontal, this));

    // SCENES
    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(17, 10, 17, 10);
    QWidget *section = sectionLabel(tr("SCENES"), QStringLiteral("list.bullet"), header);
    // Found by object name so that render() can switch the title between scenes and bookmarks; the
    // name must match the one sectionLabel gives its label.
    m_header = section->findChild<Label *>(QStringLiteral("sectionTitle"));
    headerRow->addWidget(section);
    headerRow->addStretch(1);
    m_count = new Label(QString(), Palette::Color::muted, header);
    m_count->setFont(monospacedFont(10));
    headerRow->addWidget(m_count);
    // The click only flips the state; the symbol, label and listed rows follow in render().
    m_filter = new IconButton(QStringLiteral("bookmark"), tr("Show Bookmarked Scenes"), 22, Palette::Color::muted,
                              [this] { m_state.setBookmarkedScenesOnly(!m_state.bookmarkedScenesOnly()); }, header);
    headerRow->addWidget(m_filter);
    headerRow->addWidget(new IconButton(QStringLiteral("magnifyingglass"), tr("Go to Scene (%1)").arg(QKeySequence(Qt::CTRL | Qt::Key_J).toString(QKeySequence::NativeText)), 22,
                                        Palette::Color::muted, [this] { m_state.setShowScenePicker(true); }, header));
    m_add = new IconButton(QStringLiteral("plus"), tr("Add Scene"), 22, Palette::Color::muted,
                           [this] { m_state.addScene(); }, header);
    headerRow->addWidget(m_add);
    column->addWidget(header);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Left unfilled so that the sidebar's own rail colour shows behind the rows.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_list = new SceneList(m_scroll);
    m_list->onChoose = [this](const ScriptScene &scene) { m_state.chooseScene(scene); };
    m_list->onToggleBookmark = [this](int number) {
        m_state.library().update([number](Draft &draft) {
            if (!draft.planning)
                return;
            // Scene numbers start at 1 and the id list at 0, so scene 3 uses entry 2. Without an
            // entry there is nothing to toggle.
            if (const QUuid *id = at_safe(draft.planning->sceneIDs, qsizetype(number) - 1))
                draft.planning->toggleBookmark(*id);
        });
    };
    m_scroll->setWidget(m_list);
    column->addWidget(m_scroll, 1);

    // Padded by a box of its own: the label's own contents margins were lost, leaving the text flush left.
    m_emptyBox = new QWidget(this);
    auto *emptyRow = new QVBoxLayout(m_emptyBox);
    emptyRow->setContentsMargins(17, 17, 17, 17);
    m_empty = new Label(QString(), Palette::Color::muted, m_emptyBox);
    m_empty->setFont(systemFont(12));
    m_empty->setWordWrap(true);
    emptyRow->addWidget(m_empty);
    column->addWidget(m_emptyBox);

    column->addWidget(new Rule(Qt::Horizontal, this));

    auto *bottom = new QWidget(this);
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(13, 11, 13, 11);
    auto *newScript = new QPushButton(tr("New Script"), bottom);
    newScript->setObjectName(QStringLiteral("newScript"));
    newScript->setIcon(Symbols::themed(QStringLiteral("plus.rectangle"), Palette::Color::muted, 14));
    newScript->setFont(systemFont(11));
    connect(newScript, &QPushButton::clicked, this, [this] { m_state.setProjectEdit(ProjectEdit{}); });
    bottomRow->addWidget(newScript);
    bottomRow->addStretch(1);
    bottomRow->addSpacing(4);
    bottomRow->addWidget(new IconButton(QStringLiteral("square.and.arrow.down"), tr("Import Screenplay"), 26,
                                        Palette::Color::muted, [this] { importScreenplay(); }, bottom));
    column->addWidget(bottom);
}

void Sidebar::importScreenplay()
{
    // The library view is closed only after an import that succeeded, and only if the binding has
    // a setter.
    if (m_state.library().importDraft() && m_showsLibrary.set)
        m_showsLibrary.set(false);
}

void Sidebar::rebuildProjectMenu()
{
    QMenu *menu = m_project->menu();
    // Drops the entries from the last opening; otherwise each opening would add the whole list
    // again.
    menu->clear();
    Library &library = m_state.library();
    const QUuid current = library.draft().id;
    for (const Draft &draft : library.drafts()) {
        // Copied because the action runs long after the loop's draft reference has gone.
        const QUuid id = draft.id;
        // A single ampersand in a menu text marks a shortcut letter and is not shown, so it is
        // doubled: "Salt && Pepper" reads as "Salt & Pepper". The replacement works on a copy,
        // leaving the title untouched.
        QAction *item = menu->addAction(QString(draft.title).replace(QLatin1Char('&'), QStringLiteral("&&")),
                                        this, [this, id] { m_state.library().select(id); });
        if (id == current)
            item->setIcon(Symbols::themed(QStringLiteral("checkmark"), Palette::Color::text, 14));
    }
    menu->addSeparator();
    menu->addAction(tr("Edit Screenplay Details…"), this,
                    [this] { m_state.setProjectEdit(ProjectEdit{m_state.library().draft()}); });
    menu->addAction(tr("New Screenplay…"), this, [this] { m_state.setProjectEdit(ProjectEdit{}); });
    menu->addAction(tr("Import Screenplay…"), this, [this] { importScreenplay(); });
}

// Brings the whole column in line with the state and can be called repeatedly. The order matters:
// rows are set first, then the current mark, then the scroll, since the last two look scenes up in
// the list just given.
void Sidebar::render()
{
    Library &library = m_state.library();
    const Draft draft = library.draft();
    m_projectTitle->setText(draft.title);
    // Only a project without any author text shows the placeholder; one space is an author.
    m_projectAuthor->setText(draft.author.isEmpty() ? tr("Screenplay") : draft.author);

    const QSet<int> bookmarks = draft.planning ? draft.planning->bookmarkedSceneNumbers() : QSet<int>();
    const bool only = m_state.bookmarkedScenesOnly();
    const QList<ScriptScene> scenes = library.analysis().scenes;
    QList<ScriptScene> listed;
    for (const ScriptScene &scene : scenes) {
        if (!only || bookmarks.contains(scene.number))
            listed.append(scene);
    }
    m_header->setText(only ? tr("BOOKMARKS") : tr("SCENES"));
    // Counts the listed scenes, so with the filter on it is the number of bookmarked scenes found
    // in the script.
    m_count->setText(QString::number(listed.size()));
    m_filter->setSymbol(only ? QStringLiteral("bookmark.fill") : QStringLiteral("bookmark"),
                        only ? Palette::Color::accent : Palette::Color::muted);
    m_filter->setLabel(only ? tr("Show All Scenes") : tr("Show Bookmarked Scenes"));
    m_empty->setText(only ? tr("No bookmarked scenes.") : tr("Add a scene heading to begin."));
    m_emptyBox->setVisible(listed.isEmpty());

    const qsizetype ids = draft.planning ? draft.planning->sceneIDs.size() : 0;
    // Typing changes the scenes' texts and ranges on every key; the rows are rebuilt only when
    // which scenes are listed, their bookmarks or which of them have ids changed.
    const auto hasID = [ids](const ScriptScene &scene) { return scene.number - 1 < ids; };
    QList<std::pair<int, bool>> shape;
    shape.reserve(listed.size());
    // With scenes 1 to 3 and two ids this gives (1, true), (2, true), (3, false). When scene 3
    // receives its id the last entry flips, forcing new rows, because that row needs the kind with
    // a bookmark button.
    for (const ScriptScene &scene : std::as_const(listed))
        shape.append({scene.number, hasID(scene)});
    // Bookmarks are compared separately because updateScenes does not pass them on; without this a
    // toggled bookmark would keep its old symbol.
    if (shape != m_builtShape || bookmarks != m_builtBookmarks)
        m_list->setScenes(listed, bookmarks, ids);
    else
        m_list->updateScenes(listed);
    m_builtShape = shape;
    m_builtBookmarks = bookmarks;

    // The storyboard marks its scope's scene; every other workspace the selected scene.
    int current = m_state.selectedScene();
    if (m_state.workspace() == Workspace::storyboard) {
        const std::optional<QUuid> scoped = m_state.storyboardScope().scopedScene();
        const qsizetype at = scoped && draft.planning ? draft.planning->sceneIDs.indexOf(*scoped) : -1;
        // Turns a position in the id list back into a scene number: position 4 is scene 5. An
        // unscoped storyboard, or a scope whose id is not in the list, gives 0, which marks no
        // row.
        current = at < 0 ? 0 : int(at + 1);
    }
    m_list->setCurrent(current);

    // Scrolls only when the selection has changed, so renders caused by typing do not pull the
    // list back after the user has scrolled it. Coming from 0, no selection seen yet, the new one
    // is recorded without scrolling.
    if (m_state.selectedScene() != m_lastSelected) {
        const bool first = m_lastSelected == 0;
        m_lastSelected = m_state.selectedScene();
        if (!first)
            m_list->reveal(m_lastSelected);
    }
}

SceneRow *Sidebar::row(int sceneNumber) const
{
    for (SceneRow *row : m_list->shownRows()) {
        if (row->scene().number == sceneNumber)
            return row;
    }
    return nullptr;
}

QString Sidebar::headerTitle() const
{
    return m_header->text();
}

QString Sidebar::countText() const
{
    return m_count->text();
}

QString Sidebar::emptyMessage() const
{
    // isHidden reflects the box's own flag set in render(), so the answer is right even while the
    // sidebar itself is not on screen, when isVisible would be false.
    return m_emptyBox->isHidden() ? QString() : m_empty->text();
}

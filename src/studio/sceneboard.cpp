/*
 * Shows the script's scenes as a scrolling grid of cards and turns presses on them into changes of
 * the library or the studio state. SceneBoardView::render reads the draft and the analysed scenes,
 * works out facts for each scene, filters the two lists in step and hands them to SceneGrid. The
 * grid gives each kept scene a row, and fills a card widget from its lists when LazyColumn needs
 * that row on screen. A card holds a copy of the scene and facts it was last filled with, and its
 * buttons act on that copy. Edits don't write to the cards: a new value appears when render runs
 * again.
 */
#include "studio/sceneboard.h"

#include "library/library.h"
#include "library/studiofigures.h"
#include "library/studiostate.h"

#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/readingorder.h"
#include "widgets/symbols.h"

#include "widgets/toolsymbols.h"

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

// Moves a scene by step places: -1 from the earlier button, +1 from the later one. The move is
// planned against the current draft and analysis, not the card's copy alone, and when there is no
// valid plan neither the draft nor the selection changes.
void moveScene(StudioState &state, const ScriptScene &scene, int step)
{
    Library &library = state.library();
    const auto move = SceneBoard::plannedMove(library.draft(), scene, step, library.analysis().scenes);
    if (!move)
        return;
    library.update([&](Draft &draft) { SceneBoard::applyMove(draft, *move); });
    // Selection is held as a scene number, so it is set to the scene's new place once the draft
    // has changed; otherwise the mark could be left with whichever scene took the old number.
    state.setSelectedScene(move->to);
}

// An empty status clears the mark: the card's Unmarked entry passes nullopt. The scene is named by
// its id, as its number changes when scenes move.
void markRewrite(StudioState &state, const QUuid &sceneID, const std::optional<RewriteStatus> &status)
{
    state.library().update([&](Draft &draft) { SceneBoard::markRewrite(draft, sceneID, status); });
}

namespace {

// A borderless button of a symbol and a text in one named colour, picked when painted. Drawn by
// hand, as a style sheet would keep the colours of the appearance it was first polished in.
class PlainButton : public QPushButton {
public:
    PlainButton(const QString &text, const QString &symbol, Palette::Color color, qreal points, QWidget *parent)
        : QPushButton(text, parent)
        , m_symbol(symbol)
        , m_color(color)
    {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setFont(systemFont(points, QFont::Medium));
    }

    // Symbol, gap and text side by side, plus 2 points of slack each way. A text 80 wide in a font
    // 15 high gives 12 + 5 + 80 + 2 = 99 by max(12, 15) + 2 = 17. It is the minimum size too, so a
    // layout doesn't squeeze the text.
    QSize sizeHint() const override
    {
        return {glyph + gap + fontMetrics().horizontalAdvance(text()) + 2, std::max(glyph, fontMetrics().height()) + 2};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QColor color = Palette::of(m_color, palette());
        // The darker colour no longer matches the kept picture, so a press draws the symbol again
        // and so does the release; the cache holds one colour at a time.
        if (isDown())
            color = color.darker(130);
        QPainter painter(this);
        // Drawn from its picture once per colour: a board of cards repaints dozens of these at a time.
        if (color != m_drawnColor || devicePixelRatioF() != m_drawnRatio) {
            m_drawn = Symbols::pixmap(m_symbol, color, glyph, devicePixelRatioF());
            m_drawnColor = color;
            m_drawnRatio = devicePixelRatioF();
        }
        painter.drawPixmap(0, (height() - glyph) / 2, m_drawn);
        painter.setPen(color);
        painter.setFont(font());
        painter.drawText(rect().adjusted(glyph + gap, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
        // Since the base class's painting is replaced entirely, the focus mark has to be drawn
        // here or keyboard users would see none.
        if (hasFocus())
            paintFocusRing(painter, QRectF(rect()), 3, palette());
    }

private:
    // sizeHint and paintEvent both measure with these two, so the text fits the space that was
    // asked for.
    static constexpr int glyph = 12;
    static constexpr int gap = 5;
    QString m_symbol;
    Palette::Color m_color;
    QPixmap m_drawn;
    QColor m_drawnColor;
    // No screen has a ratio of 0, so the first paint makes the picture.
    qreal m_drawnRatio = 0;
};

QPushButton *plainButton(const QString &text, const QString &symbol, Palette::Color color, qreal points,
                         QWidget *parent)
{
    return new PlainButton(text, symbol, color, points, parent);
}

} // namespace

// Builds the empty card; setScene fills it. hasSceneID fixes for the card's whole life whether it
// has the status menu and the storyboard button, so the other methods test m_status and m_shots
// before using them, and the grid keeps the two sorts of card apart by kind.
SceneCard::SceneCard(StudioState &state, bool hasSceneID, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setFixedHeight(SceneGrid::cardHeight);
    setMinimumWidth(SceneGrid::minCardWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    // Tighter than the 10 points the card was drawn with elsewhere: with this desktop's taller
    // line heights, 10 would squeeze the second heading line and the third text line out.
    column->setSpacing(6);

    // The buttons act on the scene the card shows when they are pressed: the card moves on to
    // other scenes as the board scrolls.
    auto *top = new QHBoxLayout;
    m_badge = new Label(QString(), Palette::Color::accent, this);
    QFont badgeFont = monospacedFont(9, QFont::DemiBold);
    badgeFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    m_badge->setFont(badgeFont);
    top->addWidget(m_badge);
    top->addStretch();
    m_earlier = new IconButton(u"arrow.up.left"_s, u"Move Scene Earlier"_s, 22, Palette::Color::muted,
                               [this] { moveScene(m_state, m_scene, -1); }, this);
    m_later = new IconButton(u"arrow.down.right"_s, u"Move Scene Later"_s, 22, Palette::Color::muted,
                             [this] { moveScene(m_state, m_scene, +1); }, this);
    top->addWidget(m_earlier);
    top->addWidget(m_later);
    column->addLayout(top);

    m_heading = new Label(QString(), Palette::Color::text, this);
    m_heading->setFont(titleFont(19));
    m_heading->setLineLimit(2);
    column->addWidget(m_heading);

    if (hasSceneID) {
        m_status = new QToolButton(this);
        m_status->setAutoRaise(true);
        m_status->setPopupMode(QToolButton::InstantPopup);
        m_status->setFont(systemFont(10));
        m_status->setFixedHeight(QFontMetrics(m_status->font()).height() + 4);
        tintStatus();
        auto *menu = new QMenu(m_status);
        menu->addAction(u"Unmarked"_s, this, [this] {
            // The id is read when the entry is picked, not captured when the menu is built,
            // because setScene may have given the card another scene since. It is empty until the
            // first fill.
            if (m_facts.sceneID)
                markRewrite(m_state, *m_facts.sceneID, std::nullopt);
        });
        for (RewriteStatus status : allRewriteStatuses()) {
            menu->addAction(rawValue(status), this, [this, status] {
                if (m_facts.sceneID)
                    markRewrite(m_state, *m_facts.sceneID, status);
            });
        }
        m_status->setMenu(menu);
        // The open menu held the pointer, so the button never heard it leave; a card kept for the
        // next render (or handed to another scene) would stay raised as if hovered.
        connect(menu, &QMenu::aboutToHide, m_status, [status = m_status] {
            // Waits for the event loop, so the check runs after the menu has finished hiding.
            // underMouse reads Qt's stored flag while the cursor's position is the real one; the
            // flag is cleared only when the two disagree. With the button as the timer's context,
            // nothing runs if it is deleted first.
            QTimer::singleShot(0, status, [status] {
                if (status->underMouse() && !status->rect().contains(status->mapFromGlobal(QCursor::pos()))) {
                    status->setAttribute(Qt::WA_UnderMouse, false);
                    status->update();
                }
            });
        });
        column->addWidget(m_status, 0, Qt::AlignLeft);
    }

    m_text = new Label(QString(), Palette::Color::muted, this);
    m_text->setFont(systemFont(12));
    m_text->setLineLimit(3);
    m_text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The stretch gives the text whatever height is left, which holds the bottom row at the card's
    // foot even when the text is short.
    column->addWidget(m_text, 1, Qt::AlignTop);

    auto *bottom = new QHBoxLayout;
    m_open = plainButton(u"Open in Script"_s, u"doc.text"_s, Palette::Color::accent, 11, this);
    // The range is the one the scene had when the card was last filled, so the jump relies on the
    // card having been refilled after the script changed.
    connect(m_open, &QPushButton::clicked, this, [this] {
        m_state.setSelectedScene(m_scene.number);
        m_state.switchWorkspace(Workspace::script);
        m_state.requestEditor(EditorCommand::jump(m_scene.range));
    });
    bottom->addWidget(m_open);
    bottom->addStretch();
    m_eighths = new Label(QString(), Palette::Color::muted, this);
    m_eighths->setFont(monospacedFont(10));
    bottom->addWidget(m_eighths);
    if (hasSceneID) {
        m_shots = plainButton(SceneBoard::shotLabel(0), u"photo.on.rectangle"_s, Palette::Color::muted, 10, this);
        m_shots->setToolTip(u"Open scene storyboard"_s);
        connect(m_shots, &QPushButton::clicked, this, [this] {
            if (!m_facts.sceneID)
                return;
            m_state.setStoryboardScope(StoryboardScope::scene(*m_facts.sceneID));
            m_state.switchWorkspace(Workspace::storyboard);
        });
        bottom->addWidget(m_shots);
    }
    column->addLayout(bottom);
}

// Hands the card to a scene, whether a new one or the same one with new facts. sceneCount is the
// whole script's, not the number of cards shown: if a filter leaves scenes 3 and 7 of 10, card 7
// is judged against 10 and can still move later.
void SceneCard::setScene(const ScriptScene &scene, const SceneBoard::CardFacts &facts, qsizetype sceneCount)
{
    m_scene = scene;
    m_facts = facts;
    m_badge->setText(SceneBoard::cardBadge(scene.number));
    m_earlier->setEnabled(SceneBoard::canMoveEarlier(scene.number));
    m_later->setEnabled(SceneBoard::canMoveLater(scene.number, sceneCount));
    m_heading->setText(StudioFigures::capitalizedWords(scene.heading()));
    if (m_status) {
        m_status->setText(facts.status ? rawValue(*facts.status) : u"Set Rewrite Status"_s);
        m_status->setAccessibleName(u"Rewrite status for scene %1"_s.arg(scene.number));
    }
    m_text->setText(SceneBoard::cardText(scene, facts));
    m_eighths->setText(scene.eighthsLabel());
    if (m_shots) {
        const QString shots = SceneBoard::shotLabel(facts.shotCount);
        if (m_shots->text() != shots) {
            m_shots->setText(shots);
            // Its width follows its text.
            m_shots->updateGeometry();
        }
    }
}

// The grid calls this for each shown card on every render, so an unchanged mark returns early and
// saves the repaint.
void SceneCard::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

// Takes the accent from the card's palette and changes just the button's text colour, leaving its
// other colours alone. The new palette goes to the button and not to the card, so calling this
// from the card's changeEvent doesn't set it off again.
void SceneCard::tintStatus()
{
    if (!m_status)
        return;
    QPalette tinted = m_status->palette();
    tinted.setColor(QPalette::ButtonText, Palette::of(Palette::Color::accent, palette()));
    m_status->setPalette(tinted);
}

void SceneCard::changeEvent(QEvent *event)
{
    // The status menu is a standard control: its text colour is set again for the new appearance.
    if (event->type() == QEvent::PaletteChange)
        tintStatus();
    QWidget::changeEvent(event);
}

QString SceneCard::text() const
{
    return m_text->text();
}

void SceneCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(Palette::of(Palette::Color::card, palette()));
    QColor border = m_selected ? Palette::of(Palette::Color::accent, palette()) : Palette::of(Palette::Color::line, palette());
    if (m_selected)
        border.setAlphaF(0.44);
    painter.setPen(QPen(border, 1));
    painter.drawRoundedRect(box, 8, 8);
}

SceneGrid::SceneGrid(StudioState &state, QScrollArea *scroll, QWidget *parent)
    : LazyColumn(scroll, parent)
    , m_state(state)
{
    setObjectName(u"sceneGrid"_s);
    setMinimumWidth(minCardWidth);
}

// The two lists must be equally long and in the same order, since row i reads both. When the
// numbers, ids and total are unchanged, as after an edit to a heading, the shown cards are
// refilled in place; when a scene is added, moved or filtered out, the rows are laid out again.
void SceneGrid::setScenes(const QList<ScriptScene> &scenes, const QList<SceneBoard::CardFacts> &facts,
                          qsizetype sceneCount)
{
    // Compared before the members are overwritten below. The sizes are tested first, which keeps
    // the indexing into the old lists within range.
    bool sameCards = scenes.size() == m_scenes.size() && sceneCount == m_sceneCount;
    for (qsizetype i = 0; sameCards && i < scenes.size(); ++i) {
        sameCards = scenes.at(i).number == m_scenes.at(i).number
            && facts.at(i).sceneID == m_facts.at(i).sceneID;
    }
    // Stored before layOut or fillWidget runs, because both read the scenes and facts from these
    // members.
    m_scenes = scenes;
    m_facts = facts;
    m_sceneCount = sceneCount;
    if (!sameCards || rows().size() != m_scenes.size()) {
        layOut();
        return;
    }
    for (QWidget *card : shownWidgets())
        fillWidget(card, rowHolding(card));
}

// The number is kept as well as passed on, so that a card made later by scrolling gets its mark
// from fillWidget.
void SceneGrid::setSelected(int sceneNumber)
{
    m_selected = sceneNumber;
    for (SceneCard *card : shownCards())
        card->setSelected(card->scene().number == sceneNumber);
}

QList<SceneCard *> SceneGrid::shownCards() const
{
    QList<SceneCard *> cards;
    // The cast holds because makeWidget creates nothing but SceneCards.
    for (QWidget *widget : shownWidgets())
        cards.append(static_cast<SceneCard *>(widget));
    return cards;
}

// Returns null when the filters have left the scene out. With scenes 2, 5 and 9 shown, 5 is found
// at row 1; 6 lands on 9, which doesn't match; 10 runs off the end.
SceneCard *SceneGrid::reveal(int sceneNumber)
{
    // Shown in script order, so the numbers only grow.
    const auto found = std::lower_bound(m_scenes.cbegin(), m_scenes.cend(), sceneNumber,
                                        [](const ScriptScene &scene, int number) { return scene.number < number; });
    if (found == m_scenes.cend() || found->number != sceneNumber)
        return nullptr;
    return static_cast<SceneCard *>(LazyColumn::reveal(found - m_scenes.cbegin()));
}

// The kind comes from layOut, which picks plannedKind for a scene with an id, so a widget's
// controls match the rows it can serve.
QWidget *SceneGrid::makeWidget(int kind)
{
    return new SceneCard(m_state, kind == plannedKind, this);
}

// Sets the mark along with the contents: a reused card may still carry the selection of the scene
// it showed before.
void SceneGrid::fillWidget(QWidget *widget, qsizetype row)
{
    auto *card = static_cast<SceneCard *>(widget);
    card->setScene(m_scenes.at(row), m_facts.at(row), m_sceneCount);
    card->setSelected(m_scenes.at(row).number == m_selected);
}

// The number of columns and each card's width depend on the grid's width, so the rows are placed
// afresh.
void SceneGrid::widthChanged()
{
    layOut();
}

QUuid SceneGrid::keyOf(qsizetype index) const
{
    // A card keeps the keyboard with its scene's id as the scene moves; one without an id by its number.
    if (const auto &id = m_facts.at(index).sceneID)
        return *id;
    // The number goes in the id's first field and the rest stays zero, so each numbered scene has
    // its own key. Unlike an id, this key doesn't follow a scene that moves.
    return QUuid(uint(m_scenes.at(index).number), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

void SceneGrid::layOut()
{
    // Adaptive columns: as many of at least 205 points as fit, 12 points apart, sharing the width.
    const int available = std::max(minCardWidth, width());
    // n cards need n widths but n - 1 gaps, so one gap is added to the width before dividing. At
    // 650 wide, 662 / 217 gives 3 columns. The lower bound of 1 keeps the divisions below from
    // dividing by zero.
    m_columns = std::max(1, (available + spacing) / (minCardWidth + spacing));
    QList<Row> rows;
    rows.reserve(m_scenes.size());
    for (qsizetype i = 0; i < m_scenes.size(); ++i) {
        const int column = int(i % m_columns);
        const int top = int(i / m_columns) * (cardHeight + spacing);
        // Both edges come from the full width instead of a rounded card width, so leftover points
        // are spread out and the last card ends flush. At 650 in 3 columns the cards run 0 to 208,
        // 220 to 429 and 441 to 650: widths 208, 209 and 209, with gaps of 12.
        const int left = column * (available + spacing) / m_columns;
        const int right = (column + 1) * (available + spacing) / m_columns - spacing;
        rows.append(Row{QRect(left, top, right - left, cardHeight), m_facts.at(i).sceneID ? plannedKind : plainKind,
                        keyOf(i), true});
    }
    // Rounds up, so a part-filled line counts: 7 scenes in 3 columns make (7 + 2) / 3 = 3 lines.
    const qsizetype lines = (m_scenes.size() + m_columns - 1) / m_columns;
    // The last line has no gap below it. An empty board is set to 0 separately, as the formula
    // would give a negative height.
    setRows(std::move(rows), lines == 0 ? 0 : int(lines) * (cardHeight + spacing) - spacing);
}

// Builds the controls once and leaves the project's contents to render. The controls write to the
// studio state, and render brings their texts back from it.
SceneBoardView::SceneBoardView(StudioState &state, QWidget *parent)
    : Fill(Palette::Color::canvas, parent)
    , m_state(state)
{
    initToolSymbols();
    setObjectName(u"sceneBoard"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    // The content takes the viewport's width, so narrowing the window reaches the grid and changes
    // its columns; that is why no horizontal bar is needed.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scroll);

    auto *content = new Fill(Palette::Color::canvas, m_scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(27, 27, 27, 27);
    column->setSpacing(21);

    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(6);
    auto *title = new Label(u"Scene Board"_s, Palette::Color::text, content);
    title->setFont(titleFont(33));
    titles->addWidget(title);
    m_header = new Label(QString(), Palette::Color::muted, content);
    m_header->setFont(systemFont(12));
    titles->addWidget(m_header);
    header->addLayout(titles);
    header->addStretch();
    auto *add = new QPushButton(u"Add Scene"_s, content);
    add->setIcon(Symbols::themed(u"plus"_s, Palette::Color::text, 12));
    connect(add, &QPushButton::clicked, this, [this] { m_state.addScene(); });
    header->addWidget(add);
    column->addLayout(header);

    auto *filters = new QHBoxLayout;
    m_query = new QLineEdit(content);
    m_query->setPlaceholderText(u"Find scene, cast or story beat"_s);
    m_query->setMaximumWidth(290);
    // textEdited fires for the user's typing and not for setText, so render can put a query into
    // the field without sending it back to the state.
    connect(m_query, &QLineEdit::textEdited, this, [this](const QString &text) { m_state.setBoardQuery(text); });
    filters->addWidget(m_query);
    m_filter = new QToolButton(content);
    m_filter->setPopupMode(QToolButton::InstantPopup);
    m_filter->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_filter->setIcon(Symbols::themed(u"line.3.horizontal.decrease.circle"_s, Palette::Color::text, 14));
    m_filter->setAccessibleName(u"Filter rewrite status"_s);
    auto *menu = new QMenu(m_filter);
    // Each entry sets both the status and the unmarked flag, so picking one cancels the other and
    // the menu can't leave the two filters active together.
    menu->addAction(u"All Statuses"_s, this, [this] {
        m_state.setBoardStatus(std::nullopt);
        m_state.setBoardUnmarkedOnly(false);
    });
    menu->addAction(u"Unmarked"_s, this, [this] {
        m_state.setBoardStatus(std::nullopt);
        m_state.setBoardUnmarkedOnly(true);
    });
    for (RewriteStatus status : allRewriteStatuses()) {
        menu->addAction(rawValue(status), this, [this, status] {
            m_state.setBoardStatus(status);
            m_state.setBoardUnmarkedOnly(false);
        });
    }
    m_filter->setMenu(menu);
    filters->addWidget(m_filter);
    filters->addStretch();
    column->addLayout(filters);

    m_empty = new Label(QString(), Palette::Color::muted, content);
    column->addWidget(m_empty);

    m_grid = new SceneGrid(m_state, m_scroll, content);
    column->addWidget(m_grid);
    // Takes up the spare height, so a short board stays at the top instead of being spread down
    // the view.
    column->addStretch(1);
    m_scroll->setWidget(content);
    // Tab walks the header's controls, then the cards, as they stand on screen; installed after the
    // grid's own filter, so Tab from the board itself reaches Add Scene before the first card.
    ReadingOrder::follow(this);
    m_scroll->installEventFilter(this);
}

QString SceneBoardView::headerLine() const
{
    return m_header->text();
}

QString SceneBoardView::emptyText() const
{
    // isHidden asks whether the label itself was hidden, so the answer holds even while the whole
    // board is off screen, where isVisible would be false.
    return m_empty->isHidden() ? QString() : m_empty->text();
}

QWidget *SceneBoardView::mainView() const
{
    return m_scroll;
}

QList<SceneCard *> SceneBoardView::cards() const
{
    return m_grid->shownCards();
}

qsizetype SceneBoardView::cardCount() const
{
    return m_grid->cardCount();
}

// Brings the board in line with the library and the studio state, and can be called as often as
// needed: unchanged scenes, facts and filters skip the refill.
void SceneBoardView::render()
{
    Library &library = m_state.library();
    const Draft draft = library.draft();
    const QList<ScriptScene> scenes = library.analysis().scenes;
    const SceneBoard::Filter filter{m_state.boardQuery(), m_state.boardStatus(), m_state.boardUnmarkedOnly()};

    m_header->setText(SceneBoard::headerLine(scenes.size(), draft.title));
    // Setting a text moves the cursor to its end. While the user types, the state already holds
    // the same query, so the field is left alone and the cursor stays put.
    if (m_query->text() != filter.query)
        m_query->setText(filter.query);
    m_filter->setText(SceneBoard::filterTitle(filter));

    // Choosing a scene changes only which card is marked; the cards are filled again only when
    // what they show or which of them the filters keep has changed.
    const QList<SceneBoard::CardFacts> facts = SceneBoard::allFacts(draft, scenes);
    // The full lists are compared, before filtering, together with the filter itself, as a change
    // in any of the three can alter which cards are kept or what they say.
    if (scenes != m_shownScenes || facts != m_shownFacts || filter != m_shownFilter) {
        m_shownScenes = scenes;
        m_shownFacts = facts;
        m_shownFilter = filter;
        QList<ScriptScene> kept;
        QList<SceneBoard::CardFacts> keptFacts;
        for (qsizetype i = 0; i < scenes.size(); ++i) {
            if (!SceneBoard::passes(scenes.at(i), facts.at(i), filter))
                continue;
            // Added in pairs, which keeps the two lists in step as setScenes requires.
            kept.append(scenes.at(i));
            keptFacts.append(facts.at(i));
        }
        // The total before filtering goes along, since the move buttons work on places in the
        // whole script.
        m_grid->setScenes(kept, keptFacts, scenes.size());
        m_empty->setText(SceneBoard::emptyText(scenes.size()));
        m_empty->setVisible(kept.isEmpty());
    }
    // Outside the block above, so a change of selection alone still reaches the cards; after it,
    // so cards just laid out get the current mark.
    m_grid->setSelected(m_state.selectedScene());
}

bool SceneBoardView::focusNextPrevChild(bool next)
{
    // Cards scrolled into view are made last, so the window's own focus order would put them after
    // every other view's controls.
    return ReadingOrder::step(this, next) || Fill::focusNextPrevChild(next);
}

// Handles Tab while the scroll area itself has the focus. Tab steps forward; Backtab, or Tab with
// Shift, steps back. With Ctrl, Alt or Meta held the key is left to its usual handling, as it is
// when step finds nowhere to go and returns false.
bool SceneBoardView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && m_scroll->hasFocus())
            return ReadingOrder::step(this, key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
    }
    return Fill::eventFilter(watched, event);
}

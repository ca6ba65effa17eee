#include "studio/sceneboard.h"

#include "library/library.h"
#include "library/studiofigures.h"
#include "library/studiostate.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/symbols.h"

#include "widgets/toolsymbols.h"

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

void moveScene(StudioState &state, const ScriptScene &scene, int step)
{
    Library &library = state.library();
    const auto move = SceneBoard::plannedMove(library.draft(), scene, step, library.analysis().scenes);
    if (!move)
        return;
    library.update([&](Draft &draft) { SceneBoard::applyMove(draft, *move); });
    state.setSelectedScene(move->to);
}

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

    QSize sizeHint() const override
    {
        return {glyph + gap + fontMetrics().horizontalAdvance(text()) + 2, std::max(glyph, fontMetrics().height()) + 2};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QColor color = Palette::of(m_color, palette());
        if (isDown())
            color = color.darker(130);
        QPainter painter(this);
        painter.drawPixmap(0, (height() - glyph) / 2, Symbols::pixmap(m_symbol, color, glyph, devicePixelRatioF()));
        painter.setPen(color);
        painter.setFont(font());
        painter.drawText(rect().adjusted(glyph + gap, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
        if (hasFocus())
            paintFocusRing(painter, QRectF(rect()), 3, palette());
    }

private:
    static constexpr int glyph = 12;
    static constexpr int gap = 5;
    QString m_symbol;
    Palette::Color m_color;
};

QPushButton *plainButton(const QString &text, const QString &symbol, Palette::Color color, qreal points,
                         QWidget *parent)
{
    return new PlainButton(text, symbol, color, points, parent);
}

} // namespace

SceneCard::SceneCard(StudioState &state, const ScriptScene &scene, const SceneBoard::CardFacts &facts,
                     qsizetype sceneCount, bool selected, QWidget *parent)
    : QWidget(parent)
    , m_scene(scene)
    , m_selected(selected)
{
    setFixedHeight(195);
    setMinimumWidth(205);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    // Tighter than the 10 points the card was drawn with elsewhere: with this desktop's taller
    // line heights, 10 would squeeze the second heading line and the third text line out.
    column->setSpacing(6);

    auto *top = new QHBoxLayout;
    auto *badge = new Label(SceneBoard::cardBadge(scene.number), Palette::Color::accent, this);
    QFont badgeFont = monospacedFont(9, QFont::DemiBold);
    badgeFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    badge->setFont(badgeFont);
    top->addWidget(badge);
    top->addStretch();
    m_earlier = new IconButton(u"arrow.up.left"_s, u"Move Scene Earlier"_s, 22, Palette::Color::muted,
                               [&state, scene] { moveScene(state, scene, -1); }, this);
    m_later = new IconButton(u"arrow.down.right"_s, u"Move Scene Later"_s, 22, Palette::Color::muted,
                             [&state, scene] { moveScene(state, scene, +1); }, this);
    m_earlier->setEnabled(SceneBoard::canMoveEarlier(scene.number));
    m_later->setEnabled(SceneBoard::canMoveLater(scene.number, sceneCount));
    top->addWidget(m_earlier);
    top->addWidget(m_later);
    column->addLayout(top);

    auto *heading = new Label(StudioFigures::capitalizedWords(scene.heading()), Palette::Color::text, this);
    heading->setFont(titleFont(19));
    heading->setLineLimit(2);
    m_heading = heading;
    column->addWidget(heading);

    if (facts.sceneID) {
        const QUuid id = *facts.sceneID;
        m_status = new QToolButton(this);
        m_status->setAutoRaise(true);
        m_status->setPopupMode(QToolButton::InstantPopup);
        m_status->setText(facts.status ? rawValue(*facts.status) : u"Set Rewrite Status"_s);
        m_status->setFont(systemFont(10));
        m_status->setAccessibleName(u"Rewrite status for scene "_s + QString::number(scene.number));
        m_status->setFixedHeight(QFontMetrics(m_status->font()).height() + 4);
        tintStatus();
        auto *menu = new QMenu(m_status);
        menu->addAction(u"Unmarked"_s, this, [&state, id] { markRewrite(state, id, std::nullopt); });
        for (RewriteStatus status : allRewriteStatuses())
            menu->addAction(rawValue(status), this, [&state, id, status] { markRewrite(state, id, status); });
        m_status->setMenu(menu);
        column->addWidget(m_status, 0, Qt::AlignLeft);
    }

    m_text = new Label(SceneBoard::cardText(scene, facts), Palette::Color::muted, this);
    m_text->setFont(systemFont(12));
    m_text->setLineLimit(3);
    m_text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    column->addWidget(m_text, 1, Qt::AlignTop);

    auto *bottom = new QHBoxLayout;
    m_open = plainButton(u"Open in Script"_s, u"doc.text"_s, Palette::Color::accent, 11, this);
    connect(m_open, &QPushButton::clicked, this, [&state, scene] {
        state.setSelectedScene(scene.number);
        state.switchWorkspace(Workspace::script);
        state.requestEditor(EditorCommand::jump(scene.range));
    });
    bottom->addWidget(m_open);
    bottom->addStretch();
    auto *eighths = new Label(scene.eighthsLabel(), Palette::Color::muted, this);
    eighths->setFont(monospacedFont(10));
    bottom->addWidget(eighths);
    if (facts.sceneID) {
        m_shots = plainButton(SceneBoard::shotLabel(facts.shotCount), u"photo.on.rectangle"_s, Palette::Color::muted,
                              10, this);
        m_shots->setToolTip(u"Open scene storyboard"_s);
        connect(m_shots, &QPushButton::clicked, this, [&state, id = *facts.sceneID] {
            state.setStoryboardScope(StoryboardScope::scene(id));
            state.switchWorkspace(Workspace::storyboard);
        });
        bottom->addWidget(m_shots);
    }
    column->addLayout(bottom);
}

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

SceneBoardView::SceneBoardView(StudioState &state, QWidget *parent)
    : Fill(Palette::Color::canvas, parent)
    , m_state(state)
{
    initToolSymbols();
    setObjectName(u"sceneBoard"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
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
    connect(m_query, &QLineEdit::textEdited, this, [this](const QString &text) { m_state.setBoardQuery(text); });
    filters->addWidget(m_query);
    m_filter = new QToolButton(content);
    m_filter->setPopupMode(QToolButton::InstantPopup);
    m_filter->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_filter->setIcon(Symbols::themed(u"line.3.horizontal.decrease.circle"_s, Palette::Color::text, 14));
    m_filter->setAccessibleName(u"Filter rewrite status"_s);
    auto *menu = new QMenu(m_filter);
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

    m_grid = new QWidget(content);
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(12);
    column->addWidget(m_grid);
    column->addStretch(1);
    m_scroll->setWidget(content);
}

QString SceneBoardView::headerLine() const
{
    return m_header->text();
}

QString SceneBoardView::emptyText() const
{
    return m_empty->isHidden() ? QString() : m_empty->text();
}

QWidget *SceneBoardView::mainView() const
{
    return m_scroll;
}

void SceneBoardView::render()
{
    Library &library = m_state.library();
    const Draft draft = library.draft();
    const QList<ScriptScene> scenes = library.analysis().scenes;
    const SceneBoard::Filter filter{m_state.boardQuery(), m_state.boardStatus(), m_state.boardUnmarkedOnly()};

    m_header->setText(SceneBoard::headerLine(scenes.size(), draft.title));
    if (m_query->text() != filter.query)
        m_query->setText(filter.query);
    m_filter->setText(SceneBoard::filterTitle(filter));

    // Cards go later, not at once: the click that changed the board may still be running in one.
    for (SceneCard *card : std::as_const(m_cards)) {
        m_gridLayout->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    for (const ScriptScene &scene : scenes) {
        const SceneBoard::CardFacts facts = SceneBoard::facts(draft, scene);
        if (!SceneBoard::passes(scene, facts, filter))
            continue;
        m_cards.append(new SceneCard(m_state, scene, facts, scenes.size(), scene.number == m_state.selectedScene(),
                                     m_grid));
    }
    m_empty->setText(SceneBoard::emptyText(scenes.size()));
    m_empty->setVisible(m_cards.isEmpty());
    m_columns = 0;
    layoutCards();
}

void SceneBoardView::resizeEvent(QResizeEvent *event)
{
    Fill::resizeEvent(event);
    layoutCards();
}

void SceneBoardView::layoutCards()
{
    // Adaptive columns: as many of at least 205 points as fit, 12 points apart.
    const int available = std::max(205, m_scroll->viewport()->width() - 54);
    const int columns = std::max(1, (available + 12) / (205 + 12));
    if (columns == m_columns && !m_cards.isEmpty() && m_gridLayout->count() == m_cards.size())
        return;
    m_columns = columns;
    for (SceneCard *card : std::as_const(m_cards))
        m_gridLayout->removeWidget(card);
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        m_gridLayout->addWidget(m_cards.at(i), int(i / columns), int(i % columns));
        m_cards.at(i)->show();
    }
    for (int c = 0; c < columns; ++c)
        m_gridLayout->setColumnStretch(c, 1);
}

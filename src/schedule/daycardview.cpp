// A day card of the schedule dock.
#include "schedule/daycardview.h"

#include "library/appearance.h"
#include "library/palette.h"
#include "schedule/scenedrag.h"
#include "widgets/studiowidgets.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using StudioWidgets::systemFont;

namespace {

// Paints one day's card by hand and hosts two real buttons below the painted rows. New data comes
// in through setCard, which stores the card and the target flag, moves the buttons when the budget
// rows come or go, and asks for a repaint; paintEvent then draws from the stored values. The
// layout margins and the painter both use these constants, so a change to one side has to be made
// on the other. Clicks and drops leave through the callbacks in m_actions, each of which may be
// empty and is tested before it is called.
constexpr int inset = 8;
constexpr int headerHeight = 16;
constexpr int barHeight = 4;
constexpr int budgetTextHeight = 12;
constexpr int rowSpacing = 6;

// The system red of the appearance in force, at the opacity asked for.
QColor red(const QPalette &palette, qreal opacity)
{
    QColor color = Palette::schemeOf(palette) == ColorScheme::dark ? QColor(0xff, 0x45, 0x3a) : QColor(0xff, 0x3b, 0x30);
    color.setAlphaF(float(opacity));
    return color;
}

QPushButton *miniButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setFont(systemFont(10));
    button->setAutoDefault(false);
    // Tab reaches the button, but a click on it leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

DayCardView::DayCardView(Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    setObjectName(u"dayCard"_s);
    setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    // The top margin keeps the buttons clear of the painted header: 8 + 16 + 6 = 30 pixels. It has
    // no room for the budget rows yet, which setCard adds.
    column->setContentsMargins(inset, inset + headerHeight + rowSpacing, inset, inset);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    m_open = miniButton(u"Open"_s, this);
    // The card is read at the time of the click, so the button follows whichever day setCard
    // stored last.
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (m_actions.open)
            m_actions.open(m_card.id);
    });
    m_budget = miniButton(u"Budget"_s, this);
    m_budget->setToolTip(Stripboard::budgetHelp());
    connect(m_budget, &QPushButton::clicked, this, [this] {
        if (m_actions.cycleBudget)
            m_actions.cycleBudget(m_card);
    });
    buttons->addWidget(m_open);
    buttons->addWidget(m_budget);
    buttons->addStretch(1);
    column->addLayout(buttons);
    // The target is a child of this widget and is deleted with it. With an empty callback the &&
    // gives false, so the drag or drop is ignored.
    new SceneDrag::Target(
        this, [this](const QStringList &texts) { return m_actions.wouldTake && m_actions.wouldTake(texts); },
        [this](const QStringList &texts) { return m_actions.drop && m_actions.drop(texts, m_card.id); });
}

void DayCardView::setCard(const Stripboard::DayCard &card, bool target)
{
    if (card == m_card && target == m_target)
        return;
    // Has to be worked out before m_card is overwritten; afterwards both sides would be the same
    // card and the buttons would never move.
    const bool budgetRows = card.showsBudget() != m_card.showsBudget();
    m_card = card;
    m_target = target;
    setAccessibleName(card.name);
    if (budgetRows) {
        // Must add up to the rows paintEvent draws: 30 without a budget, and 30 + 4 + 6 + 12 + 6 =
        // 58 with one.
        const int top = inset + headerHeight + rowSpacing
            + (card.showsBudget() ? barHeight + rowSpacing + budgetTextHeight + rowSpacing : 0);
        layout()->setContentsMargins(inset, top, inset, inset);
    }
    update();
}

void DayCardView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colors = palette();
    // The half pixel puts the centre of the one-pixel pen inside the widget, so the outline is not
    // cut in half at the edges.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = Palette::of(m_target ? Palette::Color::accent : Palette::Color::card, colors);
    if (m_target)
        fill.setAlphaF(0.12f);
    QColor border = Palette::of(m_target ? Palette::Color::accent : Palette::Color::line, colors);
    if (m_target)
        border.setAlphaF(0.45f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(shape, 6, 6);

    const int width = this->width() - 2 * inset;
    const QRect header(inset, inset, width, headerHeight);
    const QFont eighthsFont = systemFont(10);
    const QString eighths = m_card.eighthsText();
    // The eighths are measured first because they are drawn whole, and the name is elided to what
    // they leave. On a card 200 wide the row is 184; eighths 30 wide and the gap of 8 leave 146
    // for the name.
    const int eighthsWidth = QFontMetrics(eighthsFont).horizontalAdvance(eighths);
    const QFont nameFont = systemFont(12, QFont::DemiBold);
    painter.setFont(nameFont);
    painter.setPen(Palette::of(Palette::Color::text, colors));
    painter.drawText(header.adjusted(0, 0, -eighthsWidth - 8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(nameFont).elidedText(m_card.name, Qt::ElideRight, width - eighthsWidth - 8));
    painter.setFont(eighthsFont);
    painter.setPen(m_card.over ? red(colors, 0.85) : Palette::of(Palette::Color::muted, colors));
    painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, eighths);

    if (!m_card.showsBudget())
        return;
    // QRect::bottom() is the last row inside the rectangle, here 8 + 16 - 1 = 23, hence the + 1:
    // the bar starts at 30.
    const QRectF track(inset, header.bottom() + 1 + rowSpacing, width, barHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::of(Palette::Color::line, colors));
    painter.drawRoundedRect(track, barHeight / 2.0, barHeight / 2.0);
    const QRectF filled(track.left(), track.top(), track.width() * m_card.filled(), barHeight);
    if (filled.width() > 0) {
        painter.setBrush(m_card.over ? red(colors, 0.8) : Palette::of(Palette::Color::accent, colors));
        painter.drawRoundedRect(filled, barHeight / 2.0, barHeight / 2.0);
    }
    const QFont budgetFont = systemFont(9);
    painter.setFont(budgetFont);
    painter.setPen(m_card.over ? red(colors, 0.85) : Palette::of(Palette::Color::muted, colors));
    // The bottom of a QRectF is its true edge, 34 here, so no + 1 is needed. The text runs from 40
    // to 52, and one more spacing gives the 58 at which the buttons start.
    painter.drawText(QRect(inset, int(track.bottom()) + rowSpacing, width, budgetTextHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(budgetFont).elidedText(m_card.budgetText(), Qt::ElideRight, width));
}

void DayCardView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_actions.choose)
        m_actions.choose(m_card.id);
    // The base class ignores the press, which lets it travel on to the parent widget.
    QWidget::mousePressEvent(event);
}

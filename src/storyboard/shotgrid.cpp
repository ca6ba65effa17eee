// The content of the Storyboard workspace: frame cards or list rows, built as they come into view.
#include "storyboard/shotgrid.h"

#include "library/palette.h"
#include "storyboard/framecard.h"
#include "storyboard/shotlistrow.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>

namespace {
// The least space left and right of the content; topMargin is also kept free below the last row.
constexpr int sideMargin = 29;
constexpr int topMargin = 23;
} // namespace

ShotGrid::ShotGrid(StoryboardActions &actions, QScrollArea *scroll, QWidget *parent)
    : QWidget(parent)
    , m_actions(actions)
    , m_scroll(scroll)
{
    // Scrolling changes the value, and a new viewport or content height changes the range; either
    // can bring other rows into view.
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &ShotGrid::placeVisible);
    connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &ShotGrid::placeVisible);
}

void ShotGrid::setRows(const QList<StoryboardRow> &rows, StoryboardDisplay display)
{
    if (display != m_display) {
        // Cards and list rows are different classes, so none can be reused in the other display.
        // keys() returns a copy, which lets dropWidget remove entries during the loop.
        for (const QUuid &id : m_widgets.keys())
            dropWidget(id);
        m_display = display;
    } else {
        QSet<QUuid> kept;
        for (const StoryboardRow &row : rows)
            kept.insert(row.id());
        for (const QUuid &id : m_widgets.keys()) {
            if (!kept.contains(id))
                dropWidget(id);
        }
    }
    m_rows = rows;
    // Built widgets show their shot's new state at once; the rest when they come into view.
    for (const StoryboardRow &row : std::as_const(m_rows)) {
        if (QWidget *widget = m_widgets.value(row.id())) {
            if (auto *card = qobject_cast<FrameCard *>(widget))
                card->setRow(row);
            else
                static_cast<ShotListRow *>(widget)->setRow(row);
        }
    }
    m_laidOutWidth = -1;
    relayout();
}

// Returns null for a shot whose card has not been built yet. The cast relies on setRows dropping
// all widgets whenever the display changes.
FrameCard *ShotGrid::card(const QUuid &shotID) const
{
    return m_display == StoryboardDisplay::frames ? static_cast<FrameCard *>(m_widgets.value(shotID)) : nullptr;
}

ShotListRow *ShotGrid::listRow(const QUuid &shotID) const
{
    return m_display == StoryboardDisplay::list ? static_cast<ShotListRow *>(m_widgets.value(shotID)) : nullptr;
}

void ShotGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The boxes depend on the width alone. When relayout raises the minimum height and the widget
    // grows, the width is unchanged and only the visible rows are placed again.
    if (width() != m_laidOutWidth)
        relayout();
    else
        placeVisible();
}

// Computes a box for each row without building widgets, so the full height is known for scrolling
// while placeVisible builds just the rows near the screen.
void ShotGrid::relayout()
{
    m_laidOutWidth = width();
    const int content = std::max(minCardWidth, std::min(maxContentWidth, width() - 2 * sideMargin));
    const int left = std::max(sideMargin, (width() - content) / 2);
    m_boxes.clear();
    m_boxes.reserve(m_rows.size());
    int bottom = topMargin;
    if (m_display == StoryboardDisplay::frames) {
        // n columns need only n - 1 gaps, hence the extra gap in the sum. With a minimum width of
        // 300 and a gap of 20, say, a content of 1000 gives 1020 / 320 = 3 columns, each (1000 -
        // 40) / 3 = 320 wide.
        m_columns = std::max(1, (content + gap) / (minCardWidth + gap));
        const int cardWidth = (content - gap * (m_columns - 1)) / m_columns;
        int top = topMargin;
        for (qsizetype start = 0; start < m_rows.size(); start += m_columns) {
            int rowHeight = 0;
            for (qsizetype i = start; i < std::min(m_rows.size(), start + m_columns); ++i) {
                const int height = FrameCard::heightFor(m_rows.at(i).shot, cardWidth);
                m_boxes.append(QRect(left + int(i - start) * (cardWidth + gap), top, cardWidth, height));
                // Cards in one row may differ in height; the tallest decides where the next row
                // starts.
                rowHeight = std::max(rowHeight, height);
            }
            bottom = top + rowHeight;
            top = bottom + gap;
        }
        m_panel = QRect();
    } else {
        m_columns = 1;
        int top = topMargin;
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            m_boxes.append(QRect(left, top, content, ShotListRow::rowHeight));
            // One point of divider between rows, none after the last.
            top += ShotListRow::rowHeight + (i + 1 < m_rows.size() ? 1 : 0);
        }
        bottom = top;
        m_panel = m_rows.isEmpty() ? QRect() : QRect(left, topMargin, content, bottom - topMargin);
    }
    setMinimumHeight(bottom + topMargin);
    placeVisible();
    update();
}

void ShotGrid::placeVisible()
{
    // Once setRows has stored new rows, the boxes are out of date until relayout rebuilds them and
    // calls this again.
    if (m_boxes.size() != m_rows.size())
        return;
    // What is on screen, with one screen more on either side so scrolling finds cards ready.
    const int viewport = m_scroll->viewport()->height();
    // With a viewport of 800 scrolled to 1000, the range is 200 to 2600, while 1000 to 1800 is on
    // screen.
    const int top = m_scroll->verticalScrollBar()->value() - viewport;
    const int bottom = top + 3 * viewport;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const QRect &box = m_boxes.at(i);
        const bool near = box.bottom() >= top && box.top() <= bottom;
        const QUuid id = m_rows.at(i).id();
        QWidget *widget = m_widgets.value(id);
        // A widget that has left the range is hidden but kept, so scrolling back shows it without
        // building it again.
        if (!near) {
            if (widget)
                widget->hide();
            continue;
        }
        if (!widget) {
            widget = widgetFor(m_rows.at(i));
            // Stood before the widget of the next row built, so Tab meets the cards in row order.
            for (qsizetype next = i + 1; next < m_rows.size(); ++next) {
                if (QWidget *later = m_widgets.value(m_rows.at(next).id())) {
                    widget->stackUnder(later);
                    break;
                }
            }
        }
        if (widget->geometry() != box)
            widget->setGeometry(box);
        widget->show();
    }
}

// Call it only for a shot without a widget: inserting under an id already present would replace
// the pointer to the older one.
QWidget *ShotGrid::widgetFor(const StoryboardRow &row)
{
    QWidget *widget;
    if (m_display == StoryboardDisplay::frames) {
        auto *card = new FrameCard(m_actions, this);
        card->setRow(row);
        widget = card;
    } else {
        auto *line = new ShotListRow(m_actions, this);
        line->setRow(row);
        widget = line;
    }
    m_widgets.insert(row.id(), widget);
    return widget;
}

// The id leaves m_widgets at once, so a new widget can be built for the same shot before the old
// one is deleted.
void ShotGrid::dropWidget(const QUuid &id)
{
    // Later, not now: the click or drop that changed the rows may still be running in it.
    if (QWidget *widget = m_widgets.take(id)) {
        widget->hide();
        widget->deleteLater();
    }
}

void ShotGrid::paintEvent(QPaintEvent *)
{
    if (m_display != StoryboardDisplay::list || m_panel.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Moved out by half a pixel, so the one-pixel outline falls on whole pixels just outside the
    // rows.
    shape.addRoundedRect(QRectF(m_panel).adjusted(-0.5, -0.5, 0.5, 0.5), 8, 8);
    painter.fillPath(shape, Palette::of(Palette::Color::card, palette()));
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor line = Palette::of(Palette::Color::line, palette());
    for (qsizetype i = 0; i + 1 < m_boxes.size(); ++i) {
        const QRect &box = m_boxes.at(i);
        // bottom() is the last pixel inside a box, so the divider fills the pixel relayout left
        // free. A box at 23 that is 50 high ends at 72; the line is at 73 and the next box starts
        // at 74.
        painter.fillRect(QRect(box.left(), box.bottom() + 1, box.width(), 1), line);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(line, 1));
    painter.drawPath(shape);
}

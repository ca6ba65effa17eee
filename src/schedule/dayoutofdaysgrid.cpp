// The DOOD tab's painted grid.
#include "schedule/dayoutofdaysgrid.h"

#include "library/palette.h"
#include "widgets/studiowidgets.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

using namespace Qt::StringLiterals;
using StudioWidgets::monospacedFont;
using StudioWidgets::systemFont;

namespace {

// Draws a table with days across and people down, using a painter and no child widgets. setGrid
// keeps the rows and the few day fields it needs, fixes the widget's size to fit the table and
// asks for a repaint. Size, painting and hit testing share the same column and row geometry, so a
// click lands on the header that was drawn there. Hovering, clicking and tooltips find their day
// through dayHeaderAt.
constexpr int padding = 18;
constexpr int spacing = 6;
constexpr int castWidth = 140;
constexpr int dayWidth = 72;
constexpr int countWidth = 40;
constexpr int headerHeight = 28;
constexpr int rowHeight = 26;

int dayLeft(int column)
{
    // Column 0 starts at 18 + 140 + 6 = 164 and each further one 78 to the right, so column 2 is
    // at 320. The index one past the last day gives the left edge of the count column.
    return padding + castWidth + spacing + column * (dayWidth + spacing);
}

} // namespace

DayOutOfDaysGrid::DayOutOfDaysGrid(std::function<void(const QUuid &)> openDay, QWidget *parent)
    : QWidget(parent)
    , m_openDay(std::move(openDay))
{
    setObjectName(u"doodGrid"_s);
    // Without tracking, Qt reports moves only while a button is held, and the pointer would not
    // change on hovering over a header.
    setMouseTracking(true);
}

void DayOutOfDaysGrid::setGrid(const QList<ShootDay> &days, const QList<DayOutOfDays::Row> &rows)
{
    // Only the id and the two header texts are compared, so an edit to a day that leaves these and
    // the rows alone causes no repaint.
    QList<Day> shown;
    shown.reserve(days.size());
    for (const ShootDay &day : days)
        shown.append(Day{day.id, day.name, day.dateLabel()});
    if (shown == m_days && rows == m_rows)
        return;
    m_days = shown;
    m_rows = rows;
    // sizeHint reads m_days and m_rows, so this has to come after both are stored. The update is
    // still needed, as changed marks can leave the size as it was.
    setFixedSize(sizeHint());
    update();
}

QSize DayOutOfDaysGrid::sizeHint() const
{
    const int width = dayLeft(int(m_days.size())) + countWidth + padding;
    // rowTop of the row past the end includes a gap below the last row, which is taken off again.
    // Two rows give 116 - 6 + 18 = 128; no rows give 52 - 6 + 18 = 64, the header with its
    // padding.
    return {width, rowTop(int(m_rows.size())) - spacing + padding};
}

int DayOutOfDaysGrid::rowTop(int row) const
{
    return padding + headerHeight + spacing + row * (rowHeight + spacing);
}

QRect DayOutOfDaysGrid::dayHeaderRect(int column) const
{
    return QRect(dayLeft(column), padding, dayWidth, headerHeight);
}

int DayOutOfDaysGrid::dayHeaderAt(const QPoint &point) const
{
    // The gaps between headers belong to no day: column 0 covers x from 164 to 235, column 1
    // starts at 242, and a point at 238 gives -1.
    for (int column = 0; column < m_days.size(); ++column) {
        if (dayHeaderRect(column).contains(point))
            return column;
    }
    return -1;
}

void DayOutOfDaysGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colors = palette();
    const QColor text = Palette::of(Palette::Color::text, colors);
    const QColor muted = Palette::of(Palette::Color::muted, colors);
    const QColor amber = Palette::of(Palette::Color::amber, colors);

    const QFont headFont = systemFont(10, QFont::DemiBold);
    painter.setFont(headFont);
    painter.setPen(text);
    painter.drawText(QRect(padding, padding, castWidth, headerHeight), Qt::AlignLeft | Qt::AlignVCenter, u"Cast"_s);
    painter.drawText(QRect(dayLeft(int(m_days.size())), padding, countWidth, headerHeight),
                     Qt::AlignRight | Qt::AlignVCenter, u"Days"_s);
    const QFont dayFont = systemFont(9, QFont::DemiBold);
    const QFontMetrics dayMetrics(dayFont);
    painter.setFont(dayFont);
    for (int column = 0; column < m_days.size(); ++column) {
        const QRect cell = dayHeaderRect(column);
        const Day &day = m_days.at(column);
        const int lineHeight = dayMetrics.height();
        const int top = cell.top() + (cell.height() - 2 * lineHeight - 2) / 2;
        painter.setPen(text);
        painter.drawText(QRect(cell.left(), top, cell.width(), lineHeight), Qt::AlignCenter,
                         dayMetrics.elidedText(day.name, Qt::ElideRight, cell.width()));
        painter.setPen(muted);
        painter.drawText(QRect(cell.left(), top + lineHeight + 2, cell.width(), lineHeight), Qt::AlignCenter,
                         dayMetrics.elidedText(day.dateLabel, Qt::ElideRight, cell.width()));
    }

    const QFont nameFont = systemFont(11, QFont::DemiBold);
    const QFontMetrics nameMetrics(nameFont);
    const QFont markFont = monospacedFont(11, QFont::Bold);
    const QFont countFont = monospacedFont(11);
    QColor workFill = amber;
    workFill.setAlphaF(0.12f);
    QColor emptyInk = muted;
    emptyInk.setAlphaF(0.35f);
    const QColor card = Palette::of(Palette::Color::card, colors);
    for (int row = 0; row < m_rows.size(); ++row) {
        const int top = rowTop(row);
        // Skips rows outside the area to be redrawn, so scrolling a long cast list does not paint
        // all of it.
        if (top > event->rect().bottom() || top + rowHeight < event->rect().top())
            continue;
        const DayOutOfDays::Row &entry = m_rows.at(row);
        painter.setFont(nameFont);
        painter.setPen(text);
        painter.drawText(QRect(padding, top, castWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         nameMetrics.elidedText(entry.person, Qt::ElideRight, castWidth));
        painter.setFont(markFont);
        // A mark is placed by its index alone, so a row's marks must be in the same order as the
        // days given to setGrid.
        for (int column = 0; column < entry.marks.size(); ++column) {
            const DOODMark mark = entry.marks.at(column);
            const QRectF cell(dayLeft(column), top, dayWidth, rowHeight);
            const bool works = mark != DOODMark::empty;
            painter.setPen(Qt::NoPen);
            painter.setBrush(works ? workFill : card);
            painter.drawRoundedRect(cell, 4, 4);
            painter.setPen(works ? amber : emptyInk);
            painter.drawText(cell, Qt::AlignCenter, rawValue(mark));
        }
        painter.setFont(countFont);
        painter.setPen(muted);
        painter.drawText(QRect(dayLeft(int(m_days.size())), top, countWidth, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(entry.count()));
    }
}

void DayOutOfDaysGrid::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(dayHeaderAt(event->position().toPoint()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void DayOutOfDaysGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // The point of release picks the day; the place of the press plays no part.
    const int column = dayHeaderAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && column >= 0 && m_openDay)
        m_openDay(m_days.at(column).id);
    QWidget::mouseReleaseEvent(event);
}

bool DayOutOfDaysGrid::event(QEvent *event)
{
    // The headers are painted, not widgets with tooltips of their own, so the text is looked up
    // here from the pointer's position.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int column = dayHeaderAt(help->pos());
        if (column < 0) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // Passing the header's rectangle makes Qt hide the tip once the pointer leaves it, so
            // a day's name does not linger over its neighbour.
            QToolTip::showText(help->globalPos(), u"Open "_s + m_days.at(column).name, this, dayHeaderRect(column));
        }
        return true;
    }
    return QWidget::event(event);
}

// The stripboard's painted strip list.
#include "schedule/striplist.h"

#include "library/palette.h"
#include "planning/strippalette.h"
#include "schedule/scenedrag.h"
#include "widgets/dragscroll.h"
#include "widgets/studiowidgets.h"
#include "widgets/symbols.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

using namespace Qt::StringLiterals;
using StudioWidgets::monospacedFont;
using StudioWidgets::systemFont;

// Paints one row per strip directly on the viewport and turns mouse, keyboard, drag and tooltip
// events into row indexes for callbacks. setStrips() supplies rows and selection; input only
// reports through m_actions, and the display follows with the next setStrips(). stripRect(),
// plusRect() and stripAt() share one geometry, shifted by the scroll value, so painting and hit
// testing agree. Keyboard position is one number, m_focusStop: twice the row index for a strip,
// one more for its "+", -1 for none. A press held in m_pressed ends as a click on release or as a
// drag.
StripList::StripList(Actions actions, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_actions(std::move(actions))
    , m_plus(Symbols::themed(u"plus.circle.fill"_s, Palette::Color::amber, 16))
{
    setObjectName(u"stripList"_s);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(stripHeight / 2);
    DragScroll::follow(this);
}

void StripList::setStrips(const QList<Stripboard::Strip> &strips, int selectedScene, bool canAssign,
                          const QString &assignToolTip)
{
    // Equal data returns early, which avoids a repaint and also leaves a press in progress alone.
    if (strips == m_strips && selectedScene == m_selected && canAssign == m_canAssign
        && assignToolTip == m_assignToolTip)
        return;
    m_strips = strips;
    m_selected = selectedScene;
    m_canAssign = canAssign;
    m_assignToolTip = assignToolTip;
    // The remembered index may now belong to another strip, so a click or drag that has begun is
    // dropped.
    m_pressed = -1;
    // A stop that no longer exists falls back to its own strip if that row remains: when "+" of
    // row 3 goes away, 7 & ~1 gives 6, the strip itself. If the row is gone too, the position is
    // cleared.
    if (m_focusStop >= 0 && !isStop(m_focusStop))
        m_focusStop = m_focusStop / 2 < m_strips.size() ? m_focusStop & ~1 : -1;
    updateScrollRange();
    viewport()->update();
}

// The result is in viewport coordinates, so the top is negative for rows scrolled off above. The
// index is not checked. In a viewport narrower than both margins the width is held at zero.
QRect StripList::stripRect(int index) const
{
    const int top = margin + index * (stripHeight + spacing) - verticalScrollBar()->value();
    const int width = viewport()->width() - 2 * margin;
    return QRect(margin, top, std::max(0, width), stripHeight);
}

QRect StripList::plusRect(int index) const
{
    // A row without a scene id has no "+". The empty rectangle contains no point, so callers can
    // test it without a check of their own.
    if (index < 0 || index >= m_strips.size() || !m_strips.at(index).sceneID)
        return {};
    const QRect row = stripRect(index);
    // QRect::right() is the last pixel inside, hence the + 1: for a row from 0 to 299 and a
    // plusWidth of 30, the area starts at 270 and ends at 299.
    return QRect(row.right() + 1 - plusWidth, row.top(), plusWidth, row.height());
}

int StripList::stripAt(const QPoint &point) const
{
    // This is the inverse of stripRect(). Negative values must be refused before dividing, since
    // integer division rounds toward zero and would place a point just above the list in row 0.
    const int y = point.y() + verticalScrollBar()->value() - margin;
    if (y < 0 || point.x() < margin || point.x() >= viewport()->width() - margin)
        return -1;
    const int index = y / (stripHeight + spacing);
    // The remainder tells a strip from the gap below it. If stripHeight were 50 and spacing 6, y =
    // 110 would give row 1 with a remainder of 54, which lies in the gap and counts as no strip.
    if (index >= m_strips.size() || y % (stripHeight + spacing) >= stripHeight)
        return -1;
    return index;
}

void StripList::updateScrollRange()
{
    // Each row brings a gap, but none follows the last row, so one spacing is taken off. With a
    // margin of 10, heights of 50 and gaps of 6, two rows need 20 + 112 - 6 = 126 pixels.
    const int content = m_strips.isEmpty() ? 0 : 2 * margin + int(m_strips.size()) * (stripHeight + spacing) - spacing;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
}

void StripList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void StripList::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Palette::of(Palette::Color::canvas, palette()));
    if (m_strips.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the strips in view are drawn.
    const int offset = verticalScrollBar()->value() - margin;
    // Near the top the offset is negative because of the margin, so the first row is held at 0.
    // The last row is held at the end of the list when the viewport reaches below it.
    const int first = std::max(0, offset / (stripHeight + spacing));
    const int last = std::min(int(m_strips.size()) - 1, (offset + viewport()->height()) / (stripHeight + spacing));
    for (int index = first; index <= last; ++index)
        paintStrip(painter, index);
}

QPixmap StripList::stripFace(StripBand band, bool selected, const QSize &size) const
{
    const QColor accent = Palette::of(Palette::Color::accent, palette());
    const qreal ratio = viewport()->devicePixelRatioF();
    // The key names everything the picture depends on. A new accent colour, size or screen scale
    // therefore leads to a new entry instead of an outdated face; anything else that comes to
    // affect the drawing must be added.
    const QString key = u"%1/%2/%3x%4/%5/%6"_s.arg(int(band)).arg(selected).arg(size.width()).arg(size.height())
                            .arg(accent.rgba()).arg(ratio);
    if (const auto found = m_faces.constFind(key); found != m_faces.constEnd())
        return *found;
    // Resizing creates a new entry for every width, so the cache is emptied once it holds 49 faces
    // and fills again with those in use.
    if (m_faces.size() > 48)
        m_faces.clear();

    // The extra row of pixels holds the shadow, which is the same shape drawn one pixel lower.
    QPixmap face(QSize(size.width(), size.height() + 1) * ratio);
    face.setDevicePixelRatio(ratio);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fillColor = StripPalette::fill(band);
    // Insetting by half a pixel centres the one-pixel outline on whole pixels and keeps it inside
    // the face.
    const QRectF shape = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath rounded;
    rounded.addRoundedRect(shape, 6, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 20));
    painter.drawPath(rounded.translated(0, 1));
    QColor background = fillColor;
    background.setAlphaF(selected ? 1.0f : 0.92f);
    painter.setBrush(background);
    painter.drawPath(rounded);
    painter.save();
    // An unselected body is slightly transparent, so painting the fill again over the left 10
    // pixels gives a denser edge. On a selected strip the body is already opaque and the edge does
    // not stand out.
    painter.setClipRect(QRectF(0, 0, 10, size.height()));
    painter.setBrush(fillColor);
    painter.drawPath(rounded);
    painter.restore();
    painter.setBrush(Qt::NoBrush);
    if (selected) {
        // The selection outline is two pixels wide, so it is inset by a full pixel to avoid being
        // cut off at the border.
        painter.setPen(QPen(accent, 2));
        QPainterPath inside;
        inside.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1), 5, 5);
        painter.drawPath(inside);
    } else {
        painter.setPen(QPen(QColor(0, 0, 0, 31), 1));
        painter.drawPath(rounded);
    }
    painter.end();
    m_faces.insert(key, face);
    return face;
}

void StripList::paintStrip(QPainter &painter, int index)
{
    const Stripboard::Strip &strip = m_strips.at(index);
    const StripBand band = strip.scene.stripBand();
    const QColor ink = StripPalette::ink(band);
    const bool selected = strip.scene.number == m_selected;
    QRect face = stripRect(index);
    // The face stops short of the "+" area, which lies on the plain canvas beside it. Rows without
    // an id use the full width.
    if (strip.sceneID)
        face.setRight(face.right() - plusWidth);

    painter.drawPixmap(face.topLeft(), stripFace(band, selected, face.size()));

    // Number, heading over the secondary line, eighths and day, left to right.
    const QRect content = face.adjusted(10 + 12, 10, -12, -10);
    painter.setPen(ink);
    painter.setFont(monospacedFont(12, QFont::Bold));
    painter.drawText(QRect(content.left(), content.top(), 28, content.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     strip.number());
    // The number, eighths and day have fixed widths and the heading takes what remains. For
    // content from 0 to 499, the day starts at 404, the eighths at 352 and the text at 40, which
    // leaves 352 - 8 - 40 = 304 pixels for the heading. In a narrow list this stops at zero.
    const int dayWidth = 96;
    const int eighthsWidth = 40;
    const QRect dayBox(content.right() + 1 - dayWidth, content.top(), dayWidth, content.height());
    const QRect eighthsBox(dayBox.left() - 12 - eighthsWidth, content.top(), eighthsWidth, content.height());
    const int textLeft = content.left() + 28 + 12;
    const int textWidth = std::max(0, eighthsBox.left() - 8 - textLeft);

    QFont heading = systemFont(12, QFont::DemiBold);
    painter.setFont(heading);
    const QFontMetrics headingMetrics(heading);
    const QFont secondary = systemFont(10);
    const QFontMetrics secondaryMetrics(secondary);
    // Both lines and the 3 pixels between them are centred as one block, using the real font
    // heights.
    const int linesHeight = headingMetrics.height() + 3 + secondaryMetrics.height();
    const int headingTop = content.top() + (content.height() - linesHeight) / 2;
    painter.drawText(QRect(textLeft, headingTop, textWidth, headingMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     headingMetrics.elidedText(strip.scene.title, Qt::ElideRight, textWidth));
    QColor faded = ink;
    faded.setAlphaF(0.72f);
    painter.setPen(faded);
    painter.setFont(secondary);
    painter.drawText(QRect(textLeft, headingTop + headingMetrics.height() + 3, textWidth, secondaryMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     secondaryMetrics.elidedText(strip.secondaryLine(), Qt::ElideRight, textWidth));

    painter.setPen(ink);
    painter.setFont(monospacedFont(11, QFont::Bold));
    painter.drawText(eighthsBox, Qt::AlignRight | Qt::AlignVCenter, strip.scene.eighthsLabel());
    QColor dayInk = ink;
    dayInk.setAlphaF(0.75f);
    painter.setPen(dayInk);
    const QFont dayFont = systemFont(10, QFont::Medium);
    painter.setFont(dayFont);
    painter.drawText(dayBox, Qt::AlignRight | Qt::AlignVCenter,
                     QFontMetrics(dayFont).elidedText(strip.dayLabel(), Qt::ElideRight, dayWidth));

    if (strip.sceneID) {
        const QRect box = plusRect(index);
        m_plus.paint(&painter, QRect(box.left() + 6, box.center().y() - 8, 16, 16), Qt::AlignCenter,
                   m_canAssign ? QIcon::Normal : QIcon::Disabled);
    }
    if (hasFocus() && focusedStrip() == index) {
        if (focusesPlus()) {
            const QRect box = plusRect(index);
            StudioWidgets::paintFocusRing(painter, QRectF(box.left() + 3, box.center().y() - 11, 22, 22), 11,
                                          palette());
        } else {
            // In the band's ink, inside the selection's outline: the accent is the selection's colour
            // and, in Dark, amber on a yellow strip.
            StudioWidgets::paintFocusRing(painter, QRectF(face).adjusted(3, 3, -3, -3), 4, ink);
        }
    }
}

bool StripList::isStop(int stop) const
{
    const int index = stop / 2;
    if (stop < 0 || index >= m_strips.size())
        return false;
    // Even stops are strips and exist for each row; odd stops are "+" and exist only where the row
    // has a scene id and assigning is possible.
    return stop % 2 == 0 || (m_strips.at(index).sceneID && m_canAssign);
}

int StripList::stopInView(bool first) const
{
    if (m_strips.isEmpty())
        return -1;
    const int offset = verticalScrollBar()->value();
    const int row = stripHeight + spacing;
    const int top = std::clamp(offset / row, 0, int(m_strips.size()) - 1);
    // The bottom row is the last one that fits completely above the viewport's lower edge. If none
    // does, as in a very low window, the clamp falls back to the top row.
    const int bottom = std::clamp((offset + viewport()->height() - margin - stripHeight) / row, top,
                                  int(m_strips.size()) - 1);
    if (first)
        return 2 * top;
    return isStop(2 * bottom + 1) ? 2 * bottom + 1 : 2 * bottom;
}

void StripList::focusStop(int stop)
{
    m_focusStop = stop;
    const QRect row = stripRect(stop / 2);
    QScrollBar *bar = verticalScrollBar();
    // Scrolling moves just far enough to show the row with a margin beyond it, and a row already
    // in view causes none. The scroll bar limits the value to its range at either end.
    if (row.top() < 0)
        bar->setValue(bar->value() + row.top() - margin);
    else if (row.bottom() > viewport()->height())
        bar->setValue(bar->value() + row.bottom() - viewport()->height() + margin);
    viewport()->update();
}

bool StripList::focusNextPrevChild(bool next)
{
    if (hasFocus()) {
        int stop = m_focusStop;
        if (stop < 0) {
            stop = stopInView(next);
        } else {
            // Places that cannot take the focus are skipped: from stop 6, Tab goes to 8 when row 3
            // has no usable "+". The loop also ends on leaving the list at either end.
            do
                stop += next ? 1 : -1;
            while (stop >= 0 && stop / 2 < m_strips.size() && !isStop(stop));
        }
        if (isStop(stop)) {
            focusStop(stop);
            return true;
        }
        // No stop is left in this direction, so the position is cleared and the base class moves
        // the focus to another widget.
        m_focusStop = -1;
        viewport()->update();
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void StripList::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Arriving by Tab stands on the first place in view (the last by Backtab); a click on its strip.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        const int stop = stopInView(event->reason() == Qt::TabFocusReason);
        // An empty list has no stop, so it takes the focus without a position.
        if (stop >= 0)
            focusStop(stop);
    }
    viewport()->update();
}

void StripList::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void StripList::keyPressEvent(QKeyEvent *event)
{
    // Combinations with Ctrl, Alt or Meta are left to the base class, so they neither move the
    // position nor trigger an action.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const int index = focusedStrip();
    if (plain && index >= 0) {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const int to = index + (event->key() == Qt::Key_Down ? 1 : -1);
            // Moving from a "+" stays in that column where the next row has a usable one, and
            // otherwise lands on the strip. At the first or last row the key is consumed without
            // effect, so it does not scroll the list.
            if (to >= 0 && to < m_strips.size())
                focusStop(2 * to + (focusesPlus() && isStop(2 * to + 1) ? 1 : 0));
            return;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Holding the key down acts once; the repeats are swallowed.
            if (event->isAutoRepeat())
                return;
            if (focusesPlus()) {
                if (m_canAssign && m_actions.assign)
                    m_actions.assign(index);
            } else if (m_actions.select) {
                m_actions.select(index);
            }
            return;
        case Qt::Key_Menu:
            if (m_actions.openMenu)
                m_actions.openMenu(index, viewport()->mapToGlobal(stripRect(index).center()));
            return;
        default:
            break;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void StripList::mousePressEvent(QMouseEvent *event)
{
    // A button other than the left clears the pending press, so its release cannot count as a
    // click.
    m_pressed = event->button() == Qt::LeftButton ? stripAt(event->position().toPoint()) : -1;
    m_pressedPlus = m_pressed >= 0 && plusRect(m_pressed).contains(event->position().toPoint());
    // The keys go on from the strip (or "+") clicked.
    if (m_pressed >= 0 && isStop(2 * m_pressed + (m_pressedPlus ? 1 : 0))) {
        m_focusStop = 2 * m_pressed + (m_pressedPlus ? 1 : 0);
        viewport()->update();
    }
    // The press point serves twice: as the start of the drag distance and as the drag picture's
    // hot spot.
    m_pressPoint = event->position().toPoint();
    QAbstractScrollArea::mousePressEvent(event);
}

void StripList::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const int hovered = stripAt(point);
    viewport()->setCursor(hovered >= 0 && plusRect(hovered).contains(point) ? Qt::PointingHandCursor
                                                                              : Qt::OpenHandCursor);
    if (m_pressed >= 0 && (event->buttons() & Qt::LeftButton)
        && (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        const int dragged = m_pressed;
        // The press is cleared before the drag begins, so the button release that ends the drag is
        // not taken as a click as well.
        m_pressed = -1;
        startDrag(dragged);
        return;
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void StripList::mouseReleaseEvent(QMouseEvent *event)
{
    // The index is copied and cleared first, because a callback may lead to setStrips() and change
    // the rows.
    const int pressed = m_pressed;
    m_pressed = -1;
    if (pressed >= 0 && event->button() == Qt::LeftButton && stripAt(event->position().toPoint()) == pressed) {
        const bool onPlus = plusRect(pressed).contains(event->position().toPoint());
        // Press and release must fall on the same part of the same row. Pressing the strip and
        // releasing on its "+", or the reverse, does nothing.
        if (onPlus && m_pressedPlus) {
            if (m_canAssign && m_actions.assign)
                m_actions.assign(pressed);
        } else if (!onPlus && !m_pressedPlus && m_actions.select) {
            m_actions.select(pressed);
        }
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void StripList::startDrag(int index)
{
    const Stripboard::Strip strip = m_strips.at(index);
    // A strip without an id carries empty text, which every drop refuses.
    QMimeData *data = strip.sceneID ? SceneDrag::mimeData(*strip.sceneID) : new QMimeData;
    if (!strip.sceneID)
        data->setText(QString());
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    const QRect row = stripRect(index);
    drag->setPixmap(viewport()->grab(row));
    // This keeps the picture under the pointer at the spot where the row was gripped.
    drag->setHotSpot(m_pressPoint - row.topLeft());
    // exec() returns when the drag ends. Its result is not used, because the list does not move
    // rows itself; a drop that changes the schedule shows up through setStrips().
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void StripList::contextMenuEvent(QContextMenuEvent *event)
{
    const int index = stripAt(viewport()->mapFrom(this, event->pos()));
    // Margins and gaps belong to no row and open no menu.
    if (index >= 0 && m_actions.openMenu)
        m_actions.openMenu(index, event->globalPos());
}

bool StripList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int index = stripAt(help->pos());
        if (index < 0) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        const bool onPlus = plusRect(index).contains(help->pos());
        const QRect area = onPlus ? plusRect(index) : stripRect(index);
        // Passing the area makes the tip disappear when the pointer leaves it, so moving between a
        // strip and its "+" does not keep the wrong text on screen.
        QToolTip::showText(help->globalPos(), onPlus ? m_assignToolTip : m_strips.at(index).toolTip(), viewport(), area);
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

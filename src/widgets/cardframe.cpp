// Rounded cards painted with the palette's colours at paint time.
#include "widgets/cardframe.h"

#include <QPainter>
#include <QPainterPath>

CardFrame::CardFrame(Palette::Color fill, qreal radius, std::optional<Palette::Color> border, QWidget *parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_radius(radius)
    , m_border(border)
{
}

void CardFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border is drawn inside the card's edge, so it takes no room from the neighbours.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(shape, m_radius, m_radius);
    painter.fillPath(path, Palette::of(m_fill, palette()));
    if (m_border) {
        painter.setPen(QPen(Palette::of(*m_border, palette()), 1));
        painter.drawPath(path);
    }
}

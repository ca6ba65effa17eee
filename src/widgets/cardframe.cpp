// Rounded cards painted with the palette's colours at paint time.
#include "widgets/cardframe.h"

#include "widgets/studiowidgets.h"

#include <QPainter>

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
    // The border is drawn inside the card's edge, so it takes no room from the neighbours.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    StudioWidgets::fillCard(painter, shape, m_radius, Palette::of(m_fill, palette()));
    if (m_border) {
        painter.setPen(QPen(Palette::of(*m_border, palette()), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(shape, m_radius, m_radius);
    }
}

// Rounded cards painted with the palette's colours at paint time.
#include "widgets/cardframe.h"

#include "widgets/studiowidgets.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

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

QVBoxLayout *cardHeading(const QStringList &texts, QWidget *card)
{
    using StudioWidgets::Label;
    auto *heading = new QVBoxLayout;
    heading->setSpacing(4);
    auto *title = new Label(texts.value(0), Palette::Color::text, card);
    QFont serif(QStringLiteral("DejaVu Serif"));
    serif.setStyleHint(QFont::Serif);
    serif.setPixelSize(18);
    title->setFont(serif);
    heading->addWidget(title);
    auto *counts = new Label(texts.value(1), Palette::Color::muted, card);
    counts->setFont(StudioWidgets::systemFont(11));
    heading->addWidget(counts);
    if (!texts.value(2).isEmpty()) {
        auto *summary = new Label(texts.value(2), Palette::Color::amber, card);
        summary->setFont(StudioWidgets::systemFont(11));
        summary->setWordWrap(true);
        summary->setMaximumHeight(QFontMetrics(summary->font()).lineSpacing() * 2 + 2);
        heading->addWidget(summary);
    }
    return heading;
}

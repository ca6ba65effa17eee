// A flat button that is only text.
#include "widgets/textbutton.h"

#include "widgets/studiowidgets.h"

#include <QPainter>

namespace {
// The gap in pixels between the two lines. sizeHint() reserves it and paintEvent() skips it, so
// both must use the same value or the subtitle is drawn outside the height asked for.
constexpr int lineSpacing = 4;
}

TextButton::TextButton(const QFont &font, Palette::Color color, QWidget *parent)
    : QAbstractButton(parent)
    , m_color(color)
{
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TextButton::setSubtitle(const QString &subtitle, const QFont &font, Palette::Color color)
{
    m_subtitleFont = font;
    m_subtitleColor = color;
    setLines(text(), subtitle);
}

void TextButton::setLines(const QString &text, const QString &subtitle)
{
    if (text == this->text() && subtitle == m_subtitle)
        return;
    // Compared before m_subtitle is overwritten below. Only a subtitle appearing or going away
    // adds or removes a line of height; replacing one non-empty subtitle by another keeps it.
    const bool reshaped = subtitle.isEmpty() != m_subtitle.isEmpty();
    setText(text);
    m_subtitle = subtitle;
    if (reshaped)
        updateGeometry();
    update();
}

QSize TextButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    int height = metrics.height();
    int width = metrics.horizontalAdvance(text());
    if (!m_subtitle.isEmpty()) {
        const QFontMetrics small(m_subtitleFont);
        height += lineSpacing + small.height();
        width = std::max(width, small.horizontalAdvance(m_subtitle));
    }
    // The wider line decides: a text 80 wide over a subtitle 120 wide gives 122, and line heights
    // of 20 and 14 give 20 + 4 + 14 = 38.
    return {width + 2, height};
}

QSize TextButton::minimumSizeHint() const
{
    // No minimum width, so a layout may squeeze the button and paintEvent() cuts the text; the
    // full height is kept.
    return {0, sizeHint().height()};
}

void TextButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor color = Palette::of(m_color, palette());
    // Pressing fades only the first line, an opaque colour going to 0.7 alpha; the subtitle sets
    // its own pen further down.
    if (isDown())
        color.setAlphaF(color.alphaF() * 0.7);
    painter.setPen(color);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    // A single line is centred: 20 high in a button of 30, it starts at 5. With a subtitle the
    // text starts at the top edge.
    const int top = m_subtitle.isEmpty() ? (height() - metrics.height()) / 2 : 0;
    painter.drawText(QRect(0, top, width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(text(), Qt::ElideRight, width()));
    if (!m_subtitle.isEmpty()) {
        const QFontMetrics small(m_subtitleFont);
        painter.setFont(m_subtitleFont);
        painter.setPen(Palette::of(m_subtitleColor, palette()));
        painter.drawText(QRect(0, metrics.height() + lineSpacing, width(), small.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         small.elidedText(m_subtitle, Qt::ElideRight, width()));
    }
    if (hasFocus())
        StudioWidgets::paintFocusRing(painter, QRectF(rect()), 3, palette());
}

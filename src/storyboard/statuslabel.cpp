// The status chip of a shot.
#include "storyboard/statuslabel.h"

#include "widgets/studiowidgets.h"
#include "widgets/symbols.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// Paints a small mark and the status text side by side and asks the layout for just the room they
// need. Both sizeHint() and paintEvent() rely on text(), chipFont() and these two constants, so a
// change to the drawing has to be matched in the size. setStatus() renews the accessible name, the
// size and the picture together.
constexpr int markWidth = 8;
constexpr int spacing = 4;

QFont chipFont()
{
    return StudioWidgets::systemFont(9, QFont::DemiBold);
}

} // namespace

StatusLabel::StatusLabel(ShotStatus status, QWidget *parent)
    : QWidget(parent)
    , m_status(status)
{
    StudioWidgets::initSymbols();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text());
}

void StatusLabel::setStatus(ShotStatus status)
{
    if (status == m_status)
        return;
    m_status = status;
    setAccessibleName(text());
    // The new text may be wider or narrower, so the layout has to ask sizeHint() again; update()
    // alone would repaint at the old size.
    updateGeometry();
    update();
}

QString StatusLabel::text() const
{
    return rawValue(m_status);
}

Palette::Color StatusLabel::colorOf(ShotStatus status)
{
    switch (status) {
    case ShotStatus::planned: return Palette::Color::muted;
    case ShotStatus::filmed: return Palette::Color::text;
    case ShotStatus::ready:
    case ShotStatus::anotherTake:
    case ShotStatus::pickup: return Palette::Color::amber;
    }
    // The switch has no default label, so a status added later without a case of its own ends up
    // here and reads muted.
    return Palette::Color::muted;
}

QSize StatusLabel::sizeHint() const
{
    const QFontMetrics metrics(chipFont());
    // A text 40 points wide gives 8 + 4 + 40 + 1 = 53. The height never falls below that of the
    // mark.
    return {markWidth + spacing + metrics.horizontalAdvance(text()) + 1, std::max(markWidth, metrics.height())};
}

void StatusLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = Palette::of(colorOf(m_status), palette());
    const qreal middle = height() / 2.0;
    if (m_status == ShotStatus::filmed) {
        painter.drawPixmap(QPointF(0, middle - markWidth / 2.0),
                           Symbols::pixmap(u"checkmark"_s, color, markWidth, devicePixelRatioF()));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        // The dot spans 2 to 6, the middle of the 8-point mark column, so the text starts at 12
        // with either mark.
        painter.drawEllipse(QRectF(2, middle - 2, 4, 4));
    }
    painter.setPen(color);
    painter.setFont(chipFont());
    painter.drawText(QRect(markWidth + spacing, 0, width() - markWidth - spacing, height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
}

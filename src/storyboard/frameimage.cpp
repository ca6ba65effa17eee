// The reference frame of a shot.
#include "storyboard/frameimage.h"

#include "library/palette.h"
#include "storyboard/framepictures.h"
#include "widgets/studiowidgets.h"
#include "widgets/symbols.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

// Paints a shot's picture, or a placeholder while there is none to draw, with an optional badge on
// top. No image is kept here: each paintEvent asks FramePictures for the shot at m_side, and its
// decoded signal brings a repaint once more is ready. That signal is connected only between
// showEvent and hideEvent. The symbol resources are registered from the constructor, before any
// painting, and the function static makes that happen once however many frames exist.
void initStoryboardSymbols()
{
    // Compiled into the static UI library; without this the linker could drop them.
    static const bool done = [] {
        Q_INIT_RESOURCE(storyboardsymbols);
        return true;
    }();
    Q_UNUSED(done);
}

FrameImage::FrameImage(int side, QWidget *parent)
    : QWidget(parent)
    , m_side(side)
{
    StudioWidgets::initSymbols();
    initStoryboardSymbols();
    setAccessibleName(u"No reference image"_s);
}

void FrameImage::setShot(const Shot &shot)
{
    if (shot == m_shot)
        return;
    m_shot = shot;
    // Follows whether the shot has a picture, not whether it is decoded yet, so the name need not
    // change when a decode arrives.
    setAccessibleName(FramePictures::hasPicture(shot) ? u"Reference frame for "_s + shot.name()
                                                      : u"No reference image"_s);
    update();
}

void FrameImage::setCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void FrameImage::setBadge(const QString &badge)
{
    if (badge == m_badge)
        return;
    m_badge = badge;
    update();
}

bool FrameImage::showsPicture() const
{
    return FramePictures::instance().picture(m_shot, m_side).state == FramePictures::State::ready;
}

void FrameImage::showEvent(QShowEvent *event)
{
    follow(true);
    QWidget::showEvent(event);
}

void FrameImage::hideEvent(QHideEvent *event)
{
    follow(false);
    QWidget::hideEvent(event);
}

void FrameImage::follow(bool follows)
{
    // Only frames on screen repaint when a decode arrives.
    if (follows == bool(m_decoded))
        return;
    if (follows)
        m_decoded = connect(&FramePictures::instance(), &FramePictures::decoded, this, qOverload<>(&QWidget::update));
    else
        disconnect(m_decoded);
}

void FrameImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    if (m_radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(area, m_radius, m_radius);
        painter.setClipPath(clip);
    }
    const FramePictures::Picture picture = FramePictures::instance().picture(m_shot, m_side);
    if (picture.state == FramePictures::State::ready) {
        // Fill: scale until both sides are covered, centre, and let the clip cut the overflow.
        const QSizeF size = QSizeF(picture.image.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        // A 400 by 400 picture in a 320 by 180 frame scales to 320 by 320 and starts at 90 - 160 =
        // -70, losing 70 at top and bottom.
        const QRectF target(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2,
                            size.width(), size.height());
        painter.drawImage(target, picture.image);
    } else {
        painter.fillRect(area, Palette::of(Palette::Color::rail, palette()));
        // The symbol is kept for a shot without a picture; any other unready state shows the bare
        // fill.
        if (picture.state == FramePictures::State::none) {
            // Half the shorter side, held between 8 and 25: a height of 180 gives 25, 30 gives 15
            // and 10 gives 8.
            const int glyph = std::min(25, std::max(8, int(std::min(area.width(), area.height())) / 2));
            const QPixmap symbol = Symbols::pixmap(u"photo"_s, Palette::of(Palette::Color::muted, palette()), glyph,
                                                   devicePixelRatioF());
            painter.drawPixmap(QPointF(area.center().x() - glyph / 2.0, area.center().y() - glyph / 2.0), symbol);
        }
    }
    if (!m_badge.isEmpty()) {
        painter.setClipping(false);
        const QFont font = StudioWidgets::monospacedFont(10, QFont::DemiBold);
        painter.setFont(font);
        const QFontMetrics metrics(font);
        // The padding is 7 at each side and 5 above and below, so text 20 by 13 gets a box 34 by
        // 23.
        const QRectF box(8, 8, metrics.horizontalAdvance(m_badge) + 14, metrics.height() + 10);
        QColor shade(Qt::black);
        shade.setAlphaF(0.69);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawRoundedRect(box, 4, 4);
        // The box was filled without a pen; text is drawn with the pen, so it needs one again.
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, m_badge);
    }
}

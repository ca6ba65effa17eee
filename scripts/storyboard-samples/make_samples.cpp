// Draws the four sample storyboard frames of the built-in project. They are generated, not
// photographed, so the repository ships no third-party artwork. Run scripts/make-storyboard-samples.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cstdio>
#include <functional>

namespace {

// The scenes below place their shapes by literal coordinates in this 640 by 360 space, so a new
// size would mean moving those shapes too.
constexpr int width = 640;
constexpr int height = 360;

// Covers just the rows above horizonY. The callers fill the rest themselves, because a new QImage
// starts with undefined pixels and a row left out would show garbage.
void sky(QPainter &p, QColor top, QColor horizon, int horizonY)
{
    QLinearGradient g(0, 0, 0, horizonY);
    g.setColorAt(0, top);
    g.setColorAt(1, horizon);
    p.fillRect(0, 0, width, horizonY, g);
}

// The shape is laid out in its own units with `at` as the top left corner: 104 wide, and 38 high
// down to the bottom of the wheels. At scale 0.9 from y 244, the wheels therefore end at 244 + 38
// * 0.9 = 278.2. Saving and restoring the painter keeps the move and scale from reaching what the
// caller draws next.
void wagon(QPainter &p, QPointF at, double scale, QColor body)
{
    p.save();
    p.translate(at);
    p.scale(scale, scale);
    QPainterPath shell;
    shell.moveTo(0, 30);
    shell.lineTo(0, 14);
    shell.lineTo(18, 12);
    shell.lineTo(30, 0);
    shell.lineTo(96, 0);
    shell.lineTo(100, 14);
    shell.lineTo(104, 30);
    shell.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(shell);
    p.setBrush(QColor(170, 196, 214));
    p.drawPolygon(QPolygonF({QPointF(32, 3), QPointF(58, 3), QPointF(58, 12), QPointF(24, 12)}));
    p.drawRect(QRectF(62, 3, 30, 9));
    p.setBrush(QColor(28, 28, 30));
    p.drawEllipse(QPointF(22, 30), 8, 8);
    p.drawEllipse(QPointF(82, 30), 8, 8);
    // The driver's door stands open.
    p.setBrush(body.darker(130));
    p.drawPolygon(QPolygonF({QPointF(32, 13), QPointF(18, 6), QPointF(16, 26), QPointF(32, 28)}));
    p.restore();
}

QImage saltFlats()
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int horizon = 190;
    sky(p, QColor(52, 66, 112), QColor(246, 190, 140), horizon);
    // The sun is centred on the horizon and the fill stops there, so just its upper half shows.
    // Its outer colour differs in alpha alone, which fades the glow without tinting the sky.
    QRadialGradient sun(QPointF(470, horizon), 120);
    sun.setColorAt(0, QColor(255, 236, 190, 230));
    sun.setColorAt(1, QColor(255, 236, 190, 0));
    p.fillRect(0, 0, width, horizon, sun);
    QLinearGradient ground(0, horizon, 0, height);
    ground.setColorAt(0, QColor(226, 218, 210));
    ground.setColorAt(1, QColor(250, 247, 242));
    p.fillRect(0, horizon, width, height - horizon, ground);
    // Cracks in the salt crust.
    QRandomGenerator generator(1);
    // The constant seed gives the same sequence on each run. Drawing another number anywhere in
    // the loop would shift all the cracks after it.
    auto *random = &generator;
    p.setPen(QPen(QColor(205, 196, 188), 1));
    for (int i = 0; i < 140; ++i) {
        // bounded(170) gives 0 to 169, so y runs from 194 to 363. The painter clips whatever falls
        // below the picture.
        const double y = horizon + 4 + random->bounded(height - horizon);
        const double x = random->bounded(width);
        // Cracks lengthen towards the viewer, for perspective: at y 194 one reaches at most 1.6
        // pixels sideways, at y 290 up to 40.
        const double spread = (y - horizon) * 0.4;
        p.drawLine(QPointF(x, y), QPointF(x + spread * (random->bounded(2.0) - 1), y + random->bounded(4.0)));
    }
    // The dead-straight road to the vanishing point.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 70, 76));
    // Both ends are centred on x 320, 4 pixels wide at the horizon and 300 at the bottom edge. The
    // dashed centre line relies on that same x.
    p.drawPolygon(QPolygonF({QPointF(318, horizon), QPointF(322, horizon), QPointF(470, height), QPointF(170, height)}));
    p.setPen(QPen(QColor(240, 220, 120), 2, Qt::DashLine));
    p.drawLine(QPointF(320, horizon), QPointF(320, height));
    wagon(p, QPointF(372, 244), 0.9, QColor(140, 92, 58));
    return image;
}

QImage stationWagon()
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Windscreen onto the flats, then the dashboard.
    sky(p, QColor(120, 150, 190), QColor(236, 220, 200), 170);
    p.fillRect(0, 170, width, 40, QColor(232, 226, 218));
    // Overlaps the pale strip above from y 200, and the rounded edge drawn next starts at 190, so
    // the flats stay visible from 170 to 190.
    p.fillRect(0, 200, width, height - 200, QColor(44, 38, 36));
    p.setBrush(QColor(60, 52, 48));
    p.setPen(Qt::NoPen);
    // Running 20 pixels past both sides puts the rounded corners, 18 in radius, outside the
    // picture.
    p.drawRoundedRect(QRectF(-20, 190, width + 40, 40), 18, 18);
    // The unfolded map in her hands.
    p.save();
    // Moving before rotating tilts the map about its own origin at (320, 270). The coordinates up
    // to restore() are relative to that point.
    p.translate(320, 270);
    p.rotate(-6);
    p.setBrush(QColor(236, 228, 204));
    p.drawRect(QRectF(-170, -70, 340, 150));
    p.setPen(QPen(QColor(200, 190, 166), 1));
    // Folds fall at -136, -68, 0, 68 and 136, which leaves four panels of 68 and a half panel of
    // 34 at either edge of the 340 wide sheet.
    for (int i = -2; i <= 2; ++i)
        p.drawLine(QPointF(i * 68, -70), QPointF(i * 68, 80));
    p.setPen(QPen(QColor(120, 130, 150), 3));
    p.drawLine(QPointF(-160, 40), QPointF(150, -40));
    p.setPen(QPen(QColor(96, 140, 100), 2));
    p.drawLine(QPointF(-120, -60), QPointF(-40, 70));
    p.setPen(QPen(QColor(200, 30, 36), 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(60, -12), 26, 18);
    p.restore();
    // Hands at the edges of the map.
    p.setBrush(QColor(206, 160, 130));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(150, 330), 34, 22);
    p.drawEllipse(QPointF(490, 306), 34, 22);
    return image;
}

QImage serviceRoad()
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int horizon = 200;
    sky(p, QColor(150, 186, 222), QColor(236, 236, 228), horizon);
    p.fillRect(0, horizon, width, height - horizon, QColor(198, 186, 160));
    p.setBrush(QColor(120, 116, 110));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(300, horizon), QPointF(340, horizon), QPointF(600, height), QPointF(40, height)}));
    // The rear-view mirror: the road behind, and no wagon on it.
    const QRectF mirror(360, 40, 240, 96);
    p.setBrush(QColor(30, 30, 32));
    p.drawRoundedRect(mirror.adjusted(-8, -8, 8, 8), 26, 26);
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(mirror, 20, 20);
    // Keeps the square-cornered reflection inside the rounded glass. The restore() further down
    // has to lift this clip, or the mount drawn above the mirror would not appear.
    p.setClipPath(clip);
    QLinearGradient reflection(0, mirror.top(), 0, mirror.bottom());
    reflection.setColorAt(0, QColor(170, 200, 228));
    reflection.setColorAt(0.55, QColor(230, 230, 222));
    // Two stops this close make a hard edge instead of a blend: the reflected horizon.
    reflection.setColorAt(0.56, QColor(200, 190, 166));
    reflection.setColorAt(1, QColor(186, 176, 150));
    p.fillRect(mirror, reflection);
    p.setBrush(QColor(110, 106, 100));
    const double mid = mirror.center().x();
    // Repeats the 0.55 of the gradient stop, so the reflected road starts on the horizon: 40 + 96
    // * 0.55 = 92.8. Change the two together.
    const double line = mirror.top() + mirror.height() * 0.55;
    p.drawPolygon(QPolygonF({QPointF(mid - 3, line), QPointF(mid + 3, line), QPointF(mid + 60, mirror.bottom()),
                             QPointF(mid - 60, mirror.bottom())}));
    p.restore();
    p.setBrush(QColor(30, 30, 32));
    p.drawRect(QRectF(470, 0, 12, 34));
    return image;
}

QImage motel()
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    image.fill(QColor(18, 20, 28));
    // The wall of keys behind the desk, a hook and a brass key per slot.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 10; ++column) {
            const QPointF hook(150 + column * 36, 50 + row * 40);
            p.setPen(QPen(QColor(80, 70, 50), 2));
            p.drawPoint(hook);
            p.save();
            p.translate(hook);
            // Gives the keys an uneven hang without random numbers. The column adds -8, 0 or 8
            // degrees and the row -5 or 5, so the first key turns by -13. The origin is at the
            // hook, so the key swings about it.
            p.rotate((column % 3 - 1) * 8 + (row % 2 ? 5 : -5));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(176, 140, 60));
            p.drawRect(QRectF(-2, 2, 4, 18));
            p.drawEllipse(QPointF(0, 22), 5, 5);
            p.restore();
        }
    }
    // The desk and the one lamp.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 44, 30));
    p.drawRect(QRectF(60, 240, 520, 120));
    QRadialGradient glow(QPointF(470, 220), 220);
    glow.setColorAt(0, QColor(255, 214, 140, 170));
    glow.setColorAt(1, QColor(255, 214, 140, 0));
    // Painted over the keys and desk so that it lights them, and before the lamp, whose own
    // colours stay untinted.
    p.fillRect(image.rect(), glow);
    p.setBrush(QColor(40, 34, 30));
    p.drawRect(QRectF(466, 200, 8, 40));
    p.setBrush(QColor(240, 210, 150));
    p.drawPolygon(QPolygonF({QPointF(446, 204), QPointF(494, 204), QPointF(482, 176), QPointF(458, 176)}));
    return image;
}

} // namespace

// Returns 2 for a wrong argument count, 1 at the first frame that can't be written and 0 when all
// are saved. Frames saved before a failure stay in the folder, which must already exist, as
// nothing here creates it.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const std::pair<const char *, std::function<QImage()>> frames[] = {
        {"salt-flats", saltFlats}, {"station-wagon", stationWagon}, {"service-road", serviceRoad}, {"motel", motel}};
    for (const auto &[name, draw] : frames) {
        QImageWriter writer(folder.filePath(QString::fromLatin1(name) + QStringLiteral(".jpg")), "jpeg");
        writer.setQuality(82);
        // A frame is drawn just before it is saved, so a failure also spares drawing the ones
        // after it.
        if (!writer.write(draw())) {
            std::fprintf(stderr, "%s: %s\n", name, qPrintable(writer.errorString()));
            return 1;
        }
    }
    return 0;
}

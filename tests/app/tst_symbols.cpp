/*
 * Checks that symbol pictures are found, drawn in the requested colour and reused between calls.
 * Fixed-colour pictures are read pixel by pixel straight from the pixmap, while themed icons go
 * through drawnColour(), which reduces a 32 by 32 canvas to its dominant colour for comparison
 * with the palette. The themed check changes the palette of the whole application, which the other
 * tests share, and puts the earlier one back at its end.
 */
#include "widgets/symbols.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// The most common opaque colour an icon draws at 32 pixels.
QColor drawnColour(const QIcon &icon, QIcon::Mode mode = QIcon::Normal)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, image.rect(), Qt::AlignCenter, mode);
    painter.end();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor pixel = image.pixelColor(x, y); pixel.alpha() > 200)
                ++counts[pixel.rgb()];
    // pixel.rgb() carries alpha 255, so 0 is never a key in counts. The contains() test therefore
    // makes the first entry replace it, and from then on only a larger count wins.
    QRgb best = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (!counts.contains(best) || it.value() > counts.value(best))
            best = it.key();
    // With no pixel above alpha 200 the result is an invalid colour, which keeps "nothing solid
    // drawn" apart from black.
    return counts.isEmpty() ? QColor() : QColor(best);
}

} // namespace

class TestSymbols : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The bundled pictures must survive linking the static library into the program.
    void bundledSymbolsDrawInTheirColour_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"books.vertical", "magnifyingglass", "plus", "square.and.arrow.down"})
            QTest::newRow(name) << QString(name);
    }
    void bundledSymbolsDrawInTheirColour()
    {
        QFETCH(QString, name);
        QVERIFY(Symbols::exists(name));
        const QImage image = Symbols::pixmap(name, QColor(0x20, 0x5D, 0xA3), 32).toImage();
        QCOMPARE(image.size(), QSize(32, 32));
        bool painted = false;
        for (int y = 0; y < image.height() && !painted; ++y) {
            for (int x = 0; x < image.width() && !painted; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                painted = pixel.alpha() == 255 && pixel.rgb() == QColor(0x20, 0x5D, 0xA3).rgb();
            }
        }
        QVERIFY(painted);
    }

    // One icon, made once, draws in the colour of whichever appearance is in force when painted.
    void themedIconFollowsTheApplicationPalette()
    {
        const QPalette before = QApplication::palette();
        const QIcon icon = Symbols::themed(QStringLiteral("magnifyingglass"), Palette::Color::text);
        // Returning to light after dark shows that a picture painted for one scheme does not stick
        // to the icon.
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark, ColorScheme::light}) {
            QApplication::setPalette(Palette::widgetPalette(scheme));
            QCOMPARE(drawnColour(icon).rgb(), Palette::color(Palette::Color::text, scheme).rgb());
        }
        QApplication::setPalette(Palette::widgetPalette(ColorScheme::dark));
        // A disabled icon has no pixel above alpha 200, so drawnColour() finds nothing to count.
        QCOMPARE(drawnColour(icon, QIcon::Disabled), QColor());
        QApplication::setPalette(before);
    }

    void aSymbolIsDrawnOncePerLook()
    {
        const QString name = QStringLiteral("magnifyingglass");
        const QPixmap first = Symbols::pixmap(name, QColor(0x20, 0x5D, 0xA3), 24);
        // Equal cache keys mean both pixmaps share the same data, so the second call handed back
        // the first picture.
        QCOMPARE(Symbols::pixmap(name, QColor(0x20, 0x5D, 0xA3), 24).cacheKey(), first.cacheKey());
        // Another colour, size or density is another picture.
        for (const QPixmap &other : {Symbols::pixmap(name, QColor(0xC0, 0x20, 0x20), 24),
                                     Symbols::pixmap(name, QColor(0x20, 0x5D, 0xA3), 32),
                                     Symbols::pixmap(name, QColor(0x20, 0x5D, 0xA3), 24, 2.0)})
            QVERIFY(other.cacheKey() != first.cacheKey());
        // size() counts device pixels: 24 at density 2.0 gives 48.
        QCOMPARE(Symbols::pixmap(name, QColor(0x20, 0x5D, 0xA3), 24, 2.0).size(), QSize(48, 48));
    }

    void unknownSymbolDrawsNothing()
    {
        QVERIFY(!Symbols::exists("no.such.symbol"));
        QVERIFY(Symbols::pixmap("no.such.symbol", Qt::black, 16).isNull());
    }
};

QTEST_MAIN(TestSymbols)
#include "tst_symbols.moc"

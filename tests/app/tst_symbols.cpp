#include "app/symbols.h"

#include <QImage>
#include <QtTest>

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

    void unknownSymbolDrawsNothing()
    {
        QVERIFY(!Symbols::exists("no.such.symbol"));
        QVERIFY(Symbols::pixmap("no.such.symbol", Qt::black, 16).isNull());
    }
};

QTEST_MAIN(TestSymbols)
#include "tst_symbols.moc"

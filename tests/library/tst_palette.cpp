/*
 * Checks the colour palette and the appearance setting against fixed expected values. Qt Test
 * finds the private slots through the meta-object and runs them in declaration order, and a slot
 * ending in _data fills the rows that the slot of the same name then fetches one at a time. The
 * tests share no state, since each builds its own palettes or settings. Colours are checked first,
 * then the path from stored text to appearance to colour scheme.
 */
#include "library/appearance.h"
#include "library/palette.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using Palette::Color;

class TestPalette : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void table_data()
    {
        // The enum travels as an int, so the column needs no metatype for Color; table() casts it
        // back.
        QTest::addColumn<int>("name");
        QTest::addColumn<QColor>("light");
        QTest::addColumn<QColor>("dark");
        const auto row = [](const char *label, Color name, QColor light, QColor dark) {
            QTest::newRow(label) << int(name) << light << dark;
        };
        // Marks colours that draw nothing in the dark scheme; same() looks only at the alpha of
        // such values.
        const QColor clear(Qt::transparent);
        row("rail", Color::rail, QColor(0xF4F4F4), QColor(0x111111));
        row("top", Color::top, QColor(0xFAFAFA), QColor(0x161616));
        row("canvas", Color::canvas, QColor(0xE7E7E7), QColor(0x1A1A1A));
        row("card", Color::card, QColor(0xFFFFFF), QColor(0x242424));
        row("line", Color::line, QColor(0xD0D0D0), QColor(0x3C3C3C));
        row("text", Color::text, QColor(0x1F1F1F), QColor(0xF6F6F6));
        row("muted", Color::muted, QColor(0x565656), QColor(0xADADAD));
        row("accent", Color::accent, QColor(0x205DA3), QColor(0xF4BF6B));
        row("amber", Color::amber, QColor(0x85510F), QColor(0xF4BF6B));
        row("amberPressed", Color::amberPressed, QColor(0x6B3E0A), QColor(0xC99C56));
        row("onAmber", Color::onAmber, QColor(0xFFFFFF), QColor(0x141414));
        row("paperEdge", Color::paperEdge, QColor(0xD4D4D4), clear);
        // The alpha is 0.12 * 255 = 30.6, which rounds to 31.
        row("paperShadow", Color::paperShadow, QColor(0, 0, 0, qRound(0.12 * 255)), clear);
        const QColor ink = QColor::fromRgbF(0.08f, 0.08f, 0.08f);
        const QColor muted = QColor::fromRgbF(0.38f, 0.38f, 0.38f);
        row("ink", Color::ink, ink, ink);
        row("paper", Color::paper, QColor(Qt::white), QColor(Qt::white));
        row("paperMuted", Color::paperMuted, muted, muted);
        row("red", Color::red, QColor(0xFF3B30), QColor(0xFF453A));
        row("green", Color::green, QColor(0x34C759), QColor(0x30D158));
    }
    void table()
    {
        QFETCH(int, name);
        QFETCH(QColor, light);
        QFETCH(QColor, dark);
        // Compares at 8 bits per channel, so 0.08 counts as 20 out of 255. Two fully transparent
        // colours are equal whatever their red, green and blue.
        const auto same = [](const QColor &a, const QColor &b) {
            return a.rgba() == b.rgba() || (a.alpha() == 0 && b.alpha() == 0);
        };
        QVERIFY(same(Palette::color(Color(name), ColorScheme::light), light));
        QVERIFY(same(Palette::color(Color(name), ColorScheme::dark), dark));
        // A drawing appearance that matches neither scheme draws the light value.
        QVERIFY(same(Palette::color(Color(name), std::nullopt), light));
    }

    // The table above has one row for each of these 18 colours. A new colour needs both a row
    // there and a higher count here, because the table alone can't notice a missing row.
    void everyColourIsListed() { QCOMPARE(Palette::allColors().size(), 18); }

    void inkIsNearBlack()
    {
        const QColor ink = Palette::color(Color::ink, ColorScheme::dark);
        // Tighter than the 8-bit check in table(): ink rounded to 20/255 is about 0.0784, which is
        // 0.0016 off and fails, while QColor's 16-bit channels stay within the tolerance.
        QVERIFY(qAbs(ink.redF() - 0.08f) < 1e-4f);
        QCOMPARE(ink.red(), ink.blue());
        QCOMPARE(ink.alphaF(), 1.0f);
    }

    // Widgets read their scheme back from the palette the application gives them.
    void widgetPaletteRoundTrips()
    {
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            const QPalette palette = Palette::widgetPalette(scheme);
            QCOMPARE(Palette::schemeOf(palette), scheme);
            QCOMPARE(Palette::of(Color::card, palette), Palette::color(Color::card, scheme));
            QCOMPARE(palette.color(QPalette::Window), Palette::color(Color::canvas, scheme));
        }
    }

    void appearanceRawValues_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("expected"); // -1: no case
        QTest::newRow("System") << "System" << int(StudioAppearance::system);
        QTest::newRow("Light") << "Light" << int(StudioAppearance::light);
        QTest::newRow("Dark") << "Dark" << int(StudioAppearance::dark);
        QTest::newRow("lower case") << "dark" << -1;
        QTest::newRow("upper case") << "LIGHT" << -1;
        QTest::newRow("other") << "Sepia" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void appearanceRawValues()
    {
        QFETCH(QString, raw);
        QFETCH(int, expected);
        const auto parsed = parseStudioAppearance(raw);
        // Tells "no case" from a match by sign, so the enum values must not be negative.
        QCOMPARE(parsed.has_value(), expected >= 0);
        if (parsed) {
            QCOMPARE(int(*parsed), expected);
            // Writing the parsed value back must give the same text, or a saved setting would not
            // load again.
            QCOMPARE(rawValue(*parsed), raw);
        }
    }

    void colourSchemes()
    {
        QCOMPARE(colorScheme(StudioAppearance::system), std::nullopt);
        QCOMPARE(colorScheme(StudioAppearance::light), ColorScheme::light);
        QCOMPARE(colorScheme(StudioAppearance::dark), ColorScheme::dark);
        QCOMPARE(effectiveColorScheme(StudioAppearance::system, ColorScheme::light), ColorScheme::light);
        // An explicit choice wins over the system scheme, which counts only for the system
        // appearance.
        QCOMPARE(effectiveColorScheme(StudioAppearance::light, ColorScheme::dark), ColorScheme::light);
        QCOMPARE(allStudioAppearances(),
                 QList<StudioAppearance>({StudioAppearance::system, StudioAppearance::light,
                                          StudioAppearance::dark}));
    }

    void storedSetting()
    {
        // Declared before the settings so that it is destroyed after them; QSettings may still
        // write its file when it is destroyed.
        QTemporaryDir dir;
        QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
        // Nothing is stored yet, so this is the default. Unknown text and a number fall back to
        // dark in the same way below.
        QCOMPARE(storedAppearance(settings), StudioAppearance::dark);
        storeAppearance(settings, StudioAppearance::system);
        QCOMPARE(settings.value("studio.appearance").toString(), "System");
        QCOMPARE(storedAppearance(settings), StudioAppearance::system);
        settings.setValue("studio.appearance", "Sepia");
        QCOMPARE(storedAppearance(settings), StudioAppearance::dark);
        settings.setValue("studio.appearance", 2);
        QCOMPARE(storedAppearance(settings), StudioAppearance::dark);
    }

    void systemSchemeFollowsThePortalThenThePalette()
    {
        const QPalette dark = Palette::widgetPalette(ColorScheme::dark);
        const QPalette light = Palette::widgetPalette(ColorScheme::light);
        // The palette passed here is the opposite of the expected result, which proves that portal
        // values 1 and 2 override it. With 0, no value or an unknown 7, the palette decides.
        QCOMPARE(systemColorScheme(1u, light), ColorScheme::dark);
        QCOMPARE(systemColorScheme(2u, dark), ColorScheme::light);
        QCOMPARE(systemColorScheme(0u, dark), ColorScheme::dark);
        QCOMPARE(systemColorScheme(0u, light), ColorScheme::light);
        QCOMPARE(systemColorScheme(std::nullopt, dark), ColorScheme::dark);
        QCOMPARE(systemColorScheme(7u, light), ColorScheme::light);
    }
};

// Starts only a QCoreApplication, which is enough for QColor and QPalette values; a test that
// creates a widget would need a different main.
QTEST_GUILESS_MAIN(TestPalette)
#include "tst_palette.moc"

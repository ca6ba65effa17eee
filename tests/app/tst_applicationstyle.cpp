#include "app/applicationstyle.h"
#include "library/palette.h"

#include <QApplication>
#include <QImage>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestApplicationStyle : public QObject {
    Q_OBJECT
private slots:
    void checkedSegmentStandsOut_data();
    void checkedSegmentStandsOut();
};

namespace {

QColor middle(QToolButton &button)
{
    const QImage image = button.grab().toImage();
    // Left of the text, where only the panel is drawn.
    return image.pixelColor(4, image.height() / 2);
}

int distance(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

} // namespace

void TestApplicationStyle::checkedSegmentStandsOut_data()
{
    QTest::addColumn<ColorScheme>("scheme");
    QTest::newRow("light") << ColorScheme::light;
    QTest::newRow("dark") << ColorScheme::dark;
}

// A picker's chosen segment must read as chosen in both appearances.
void TestApplicationStyle::checkedSegmentStandsOut()
{
    QFETCH(ColorScheme, scheme);
    ApplicationStyle style;
    QToolButton button;
    button.setStyle(&style);
    button.setPalette(Palette::widgetPalette(scheme));
    button.setText(u"Production"_s);
    button.setCheckable(true);
    button.resize(120, 28);

    const QColor unchecked = middle(button);
    button.setChecked(true);
    const QColor checked = middle(button);
    QVERIFY2(distance(checked, unchecked) > 60,
             qPrintable(u"%1 against %2"_s.arg(checked.name(), unchecked.name())));
}

QTEST_MAIN(TestApplicationStyle)
#include "tst_applicationstyle.moc"

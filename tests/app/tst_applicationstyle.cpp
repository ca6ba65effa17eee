#include "library/palette.h"
#include "widgets/applicationstyle.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestApplicationStyle : public QObject {
    Q_OBJECT
private slots:
    void checkedSegmentStandsOut_data();
    void checkedSegmentStandsOut();
    void untickedCheckBoxShowsOnACard_data();
    void untickedCheckBoxShowsOnACard();
    void dropDownMarkHasARoomOfItsOwn_data();
    void dropDownMarkHasARoomOfItsOwn();
    void scrollBarHandleStandsOffItsTrackInBothAppearances();
    void oneLineFieldShowsItsEdge_data();
    void oneLineFieldShowsItsEdge();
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

// How far a scroll bar's handle, at its top, stands off the empty track below it.
int handleAgainstTrack(ColorScheme scheme)
{
    ApplicationStyle style;
    QScrollBar bar(Qt::Vertical);
    bar.setStyle(&style);
    bar.setPalette(Palette::widgetPalette(scheme));
    bar.setRange(0, 300);
    bar.setPageStep(100);
    bar.resize(14, 400);
    const QImage image = bar.grab().toImage();
    return distance(image.pixelColor(7, 60), image.pixelColor(7, 340));
}

} // namespace

// Mend: in the dark appearance the handle was a shade off the track and hard to find.
void TestApplicationStyle::scrollBarHandleStandsOffItsTrackInBothAppearances()
{
    const int light = handleAgainstTrack(ColorScheme::light);
    const int dark = handleAgainstTrack(ColorScheme::dark);
    QVERIFY2(light > 20, qPrintable(QString::number(light)));
    QVERIFY2(dark >= light, qPrintable(u"dark %1, light %2"_s.arg(dark).arg(light)));
}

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

void TestApplicationStyle::untickedCheckBoxShowsOnACard_data()
{
    checkedSegmentStandsOut_data();
}

// The rewrite sheet's list draws its boxes on cards: an unticked box must show its edge there.
void TestApplicationStyle::untickedCheckBoxShowsOnACard()
{
    QFETCH(ColorScheme, scheme);
    ApplicationStyle style;
    const QPalette palette = Palette::widgetPalette(scheme);
    const QColor card = Palette::color(Palette::Color::card, scheme);
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(card);
    QStyleOptionButton box;
    box.rect = QRect(4, 4, 16, 16);
    box.state = QStyle::State_Enabled | QStyle::State_Off;
    box.palette = palette;
    {
        QPainter painter(&image);
        style.drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter);
    }
    int strongest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            strongest = std::max(strongest, distance(image.pixelColor(x, y), card));
    }
    QVERIFY2(strongest > 120, qPrintable(u"edge differs from the card by %1"_s.arg(strongest)));
}

void TestApplicationStyle::oneLineFieldShowsItsEdge_data()
{
    checkedSegmentStandsOut_data();
}

// Mend: an unfocused one-line field on a dark sheet (a location's Power) showed no edge at all.
void TestApplicationStyle::oneLineFieldShowsItsEdge()
{
    QFETCH(ColorScheme, scheme);
    ApplicationStyle style;
    QLineEdit field;
    field.setStyle(&style);
    field.setPalette(Palette::widgetPalette(scheme));
    field.resize(200, 28);
    const QImage image = field.grab().toImage();
    const QColor window = field.palette().color(QPalette::Window);
    // The field's top edge, in the middle of its width: the window around it is drawn too.
    int edge = 0;
    for (int y = 0; y < 2; ++y)
        edge = std::max(edge, distance(image.pixelColor(100, y), window));
    QVERIFY2(edge > 60, qPrintable(u"edge differs from the window by %1"_s.arg(edge)));
}

void TestApplicationStyle::dropDownMarkHasARoomOfItsOwn_data()
{
    QTest::addColumn<ColorScheme>("scheme");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("raised");
    QTest::newRow("Move to Day, light") << ColorScheme::light << u"Move to Day"_s << false;
    QTest::newRow("More Exports, dark") << ColorScheme::dark << u"More Exports"_s << false;
    QTest::newRow("toolbar's Export, dark") << ColorScheme::dark << u"Export"_s << true;
    QTest::newRow("Record for, light") << ColorScheme::light << u"Scene 12"_s << true;
}

// Mend: a menu button's drop-down mark sat on the last letter of its label.
void TestApplicationStyle::dropDownMarkHasARoomOfItsOwn()
{
    QFETCH(ColorScheme, scheme);
    QFETCH(QString, text);
    QFETCH(bool, raised);
    ApplicationStyle style;
    const QPalette palette = Palette::widgetPalette(scheme);
    const auto make = [&](QToolButton &button, bool menu) {
        button.setStyle(&style);
        button.setPalette(palette);
        button.setText(text);
        button.setAutoRaise(raised);
        if (menu) {
            button.setPopupMode(QToolButton::InstantPopup);
            button.setMenu(new QMenu(&button));
        }
        button.resize(button.sizeHint());
    };
    QToolButton plain;
    make(plain, false);
    QToolButton menu;
    make(menu, true);
    QCOMPARE(menu.width(), plain.width() + ApplicationStyle::dropDownRoom);

    // Where text or mark is drawn: the columns whose pixels stand out from the button's middle row
    // at its left end, where only the button's surface shows.
    const QImage image = menu.grab().toImage();
    const QColor surface = image.pixelColor(2, image.height() / 2);
    QList<bool> inked;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 3; y < image.height() - 3 && !ink; ++y)
            ink = distance(image.pixelColor(x, y), surface) > 150;
        inked << ink;
    }
    const int room = image.width() - ApplicationStyle::dropDownRoom;
    // The mark is drawn in its room, and the label ends before it with a blank column between.
    QVERIFY(inked.mid(room).contains(true));
    int lastLabel = -1;
    for (int x = 0; x < room; ++x) {
        if (inked.at(x))
            lastLabel = x;
    }
    QVERIFY(lastLabel > 0);
    int firstMark = room;
    while (firstMark < inked.size() && !inked.at(firstMark))
        ++firstMark;
    QVERIFY2(firstMark > lastLabel + 1, qPrintable(u"label ends at %1, mark starts at %2"_s.arg(lastLabel).arg(firstMark)));
}

QTEST_MAIN(TestApplicationStyle)
#include "tst_applicationstyle.moc"

// Every control of the widget kit that takes the keyboard focus shows a mark of it, in both
// appearances: reached by Tab, it is drawn visibly otherwise than without the focus.
#include "library/palette.h"
#include "widgets/applicationstyle.h"
#include "widgets/scenechips.h"
#include "widgets/studiowidgets.h"
#include "widgets/symbols.h"
#include "widgets/textbutton.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

namespace {

// Builds the control into the host's layout and gives the widget of it that takes the focus.
using Make = std::function<QWidget *(QWidget *host)>;

// How many pixels of the widget differ clearly between two pictures of the host.
int changedPixels(const QImage &before, const QImage &after, const QRect &box)
{
    int changed = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor a = before.pixelColor(x, y);
            const QColor b = after.pixelColor(x, y);
            const int difference = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                             std::abs(a.blue() - b.blue())});
            if (difference >= 60)
                ++changed;
        }
    }
    return changed;
}

} // namespace

class TestFocusMarks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setStyle(new ApplicationStyle);
        initSymbols();
    }

    void controlsShowTheFocus_data()
    {
        QTest::addColumn<Make>("make");
        QTest::newRow("symbol button (an available scene's +)") << Make([](QWidget *host) -> QWidget * {
            return new IconButton(u"plus.circle"_s, u"Assign 1. INT. KITCHEN - DAY"_s, 20, Palette::Color::accent,
                                  {}, host);
        });
        QTest::newRow("text button") << Make([](QWidget *host) -> QWidget * {
            auto *button = new TextButton(systemFont(13, QFont::DemiBold), Palette::Color::text, host);
            button->setText(u"Wide on the door"_s);
            return button;
        });
        QTest::newRow("small button") << Make([](QWidget *host) -> QWidget * {
            return smallButton(u"Script"_s, host);
        });
        QTest::newRow("menu button") << Make([](QWidget *host) -> QWidget * {
            auto *button = new QToolButton(host);
            button->setText(u"Move to Day"_s);
            button->setPopupMode(QToolButton::InstantPopup);
            button->setMenu(new QMenu(button));
            return button;
        });
        // Mend: Fusion marked a focused raised tool button with a faint square, all but invisible
        // on the dark appearance.
        QTest::newRow("card button (an inspector cast row's)") << Make([](QWidget *host) -> QWidget * {
            auto *button = new QToolButton(host);
            button->setAutoRaise(true);
            button->setFixedSize(22, 22);
            button->setIcon(Symbols::themed(u"person.text.rectangle"_s, Palette::Color::muted, 11));
            return button;
        });
        QTest::newRow("segment (a production tab)") << Make([](QWidget *host) -> QWidget * {
            auto *button = new QToolButton(host);
            button->setText(u"Locations"_s);
            button->setCheckable(true);
            button->setFocusPolicy(Qt::TabFocus);
            return button;
        });
        QTest::newRow("row button") << Make([](QWidget *host) -> QWidget * {
            auto *button = new RowButton(host);
            auto *row = new QHBoxLayout(button);
            row->addWidget(new Label(u"Breakdown"_s, Palette::Color::text, button));
            return button;
        });
        QTest::newRow("chip") << Make([](QWidget *host) -> QWidget * {
            ScriptScene scene;
            scene.number = 4;
            scene.title = u"INT. ATTIC - DAY"_s;
            // The row takes the focus and marks its current chip: the row is just as wide as the chip.
            auto *chips = new SceneChips({scene}, [](const ScriptScene &) {}, host);
            chips->setFixedWidth(chips->chipRect(0).width());
            return chips;
        });
        QTest::newRow("picker") << Make([](QWidget *host) -> QWidget * {
            auto *picker = new Picker(host);
            picker->addItems({u"Day 1"_s, u"Day 2"_s});
            return picker;
        });
        QTest::newRow("list that scrolls") << Make([](QWidget *host) -> QWidget * {
            auto *scroll = new QScrollArea(host);
            scroll->setFrameShape(QFrame::NoFrame);
            auto *content = new Fill(Palette::Color::canvas);
            content->setMinimumSize(120, 400);
            scroll->setWidget(content);
            scroll->setFixedSize(160, 120);
            return scroll;
        });
    }

    void controlsShowTheFocus()
    {
        QFETCH(Make, make);
        for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            Fill host(Palette::Color::card);
            host.setPalette(Palette::widgetPalette(scheme));
            auto *row = new QHBoxLayout(&host);
            row->setContentsMargins(12, 12, 12, 12);
            QWidget *control = make(&host);
            if (control->parentWidget() == &host)
                row->addWidget(control);
            host.show();
            QApplication::setActiveWindow(&host);
            QVERIFY(QTest::qWaitForWindowActive(&host));
            // The window gives its first control the focus as it opens.
            if (QWidget *focused = QApplication::focusWidget())
                focused->clearFocus();
            QApplication::processEvents();
            const QImage before = host.grab().toImage();
            // By Tab, as the user reaches it.
            for (int step = 0; step < 4 && QApplication::focusWidget() != control; ++step)
                QTest::keyClick(&host, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), control);
            QApplication::processEvents();
            const QImage after = host.grab().toImage();
            const QRect box(control->mapTo(&host, QPoint(0, 0)), control->size());
            const int changed = changedPixels(before, after, box);
            QVERIFY2(changed >= box.width() + box.height(),
                     qPrintable(u"%1 pixels changed on the %2 appearance"_s.arg(changed).arg(
                         scheme == ColorScheme::dark ? u"dark"_s : u"light"_s)));
        }
    }
};

QTEST_MAIN(TestFocusMarks)
#include "tst_focusmarks.moc"

#include "app/readingwindow.h"

#include "app/inkwardenapp.h"
#include "app/systemappearance.h"
#include "library/appearance.h"
#include "library/palette.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QVBoxLayout>

ReadingWindow::ReadingWindow(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Inkwarden"));
    setObjectName(QStringLiteral("readingWindow"));
    const QSettings settings;
    const SystemAppearance system;
    // The palette the application's window will take, so the switch from this one is not a flash.
    QApplication::setPalette(
        Palette::widgetPalette(effectiveColorScheme(storedAppearance(settings), system.scheme())));
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Reading the library…"), this);
    label->setObjectName(QStringLiteral("readingLabel"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);

    // Placed as the application's window will be.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const int title = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        const QMargins frame(0, title + 8, 0, 0);
        const QRect available = screen->availableGeometry();
        const QSize size = InkwardenApp::defaultSize(available, frame);
        resize(size);
        const QSize outer = size.grownBy(frame);
        move(available.x() + qMax(0, (available.width() - outer.width()) / 2),
             available.y() + qMax(0, (available.height() - outer.height()) / 2));
    }
}

void ReadingWindow::present()
{
    show();
    // Twice: once to map the window, once to paint what the window manager exposed.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

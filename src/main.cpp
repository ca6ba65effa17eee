#include "app/inkwardenapp.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Inkwarden"));
    QApplication::setApplicationName(QStringLiteral("Inkwarden"));
    QApplication::setApplicationVersion(QStringLiteral(INKWARDEN_VERSION));
    // One style everywhere, so the named colours look the same on every desktop.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    InkwardenApp app;
    app.show();
    return application.exec();
}

#include "app/inkwardenapp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Inkwarden"));
    QApplication::setApplicationName(QStringLiteral("Inkwarden"));
    InkwardenApp app;
    app.show();
    return application.exec();
}

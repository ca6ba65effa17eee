#include "app/inkwardenapp.h"

#include <QtTest>

class TestWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensOneTitledWindow()
    {
        InkwardenApp app;
        app.show();
        QMainWindow *window = app.window();
        QCOMPARE(window->windowTitle(), QStringLiteral("Inkwarden"));
        QCOMPARE(window->size(), QSize(1420, 920));
        QCOMPARE(window->minimumSize(), QSize(900, 650));
    }
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"

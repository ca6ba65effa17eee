#include "app/updatecard.h"
#include "library/appupdates.h"
#include "library/helpers_fakeupdates.h"

#include <QLabel>
#include <QtTest>

class TestUpdateCard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsAnAnnouncedUpdateUntilSetAside()
    {
        auto owned = std::make_unique<FakeUpdateBackend>();
        FakeUpdateBackend *backend = owned.get();
        AppUpdates updates(std::move(owned));
        QWidget host;
        host.resize(1000, 700);
        UpdateCard card(&updates, &host);
        host.show();
        QVERIFY(!card.shows());
        QVERIFY(!card.isVisible());

        backend->scheduledCheckFinds("2.1");
        QVERIFY(card.shows());
        QVERIFY(card.isVisible());
        QCOMPARE(card.messageLabel()->text(), "Inkwarden 2.1 is ready to install.");
        QCOMPARE(card.accessibleName(), "Inkwarden 2.1 is available");
        // It slides in from the bottom edge to 18 from the trailing edge and 40 from the bottom.
        QCOMPARE(card.width(), 300);
        QCOMPARE(card.geometry().right() + 1, 1000 - 18);
        QVERIFY(card.geometry().bottom() + 1 > 700 - 40);
        QTRY_COMPARE(card.geometry().bottom() + 1, 700 - 40);
        host.resize(1200, 800);
        QCOMPARE(card.geometry().right() + 1, 1200 - 18);
        QCOMPARE(card.geometry().bottom() + 1, 800 - 40);

        // "Update Now" is the same user-initiated check as the menu item, and changes nothing else.
        card.updateNowButton()->click();
        QCOMPARE(backend->userChecks, 1);
        QVERIFY(card.isVisible());

        card.laterButton()->click();
        QCOMPARE(card.dismissed(), QString("2.1"));
        QVERIFY(!card.shows());
        QTRY_VERIFY(!card.isVisible()); // after sliding out
        backend->scheduledCheckFinds("2.1");
        QVERIFY(!card.shows());
        QVERIFY(!card.isVisible());
        backend->scheduledCheckFinds("2.2");
        QVERIFY(card.isVisible());
        QCOMPARE(card.messageLabel()->text(), "Inkwarden 2.2 is ready to install.");

        // The backend showing the update itself takes the card away.
        updates.willHandleShowingUpdate(true, UpdateItem{"2.2", {}});
        QVERIFY(!card.shows());
        QTRY_VERIFY(!card.isVisible());
        // Announced again while sliding out, it comes straight back.
        backend->scheduledCheckFinds("2.3");
        QVERIFY(card.isVisible());
        updates.willFinishUpdateSession();
        backend->scheduledCheckFinds("2.4");
        QTRY_COMPARE(card.geometry().bottom() + 1, 800 - 40);
        QTest::qWait(250); // past any slide out that was running
        QVERIFY(card.isVisible());
    }
};

QTEST_MAIN(TestUpdateCard)
#include "tst_updatecard.moc"

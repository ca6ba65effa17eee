// The sheet lifecycle every window sheet shares: open while requested, closed when the request goes.
#include "widgets/followedsheet.h"

#include <QtTest>

#include <QDialog>
#include <QUuid>
#include <QWidget>

namespace {

struct Request {
    QUuid id;
};

} // namespace

class TestFollowedSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sheetFollowsItsRequestByIdentity()
    {
        QWidget window;
        window.show();
        FollowedSheet<QDialog> sheet;
        std::optional<Request> request;
        int built = 0;
        int finished = 0;
        const auto follow = [&] {
            sheet.follow(request, [&] { ++built; return new QDialog(&window); }, [&] { ++finished; request.reset(); });
        };

        follow();
        QVERIFY(!sheet);
        request = Request{QUuid::createUuid()};
        follow();
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QDialog *first = sheet;
        follow();
        QCOMPARE(sheet.get(), first);
        QCOMPARE(built, 1);

        // A new request replaces the sheet; the old one goes without clearing anything.
        QPointer<QDialog> replaced = first;
        request = Request{QUuid::createUuid()};
        follow();
        QCOMPARE(built, 2);
        QVERIFY(sheet.get() != first);
        QCOMPARE(finished, 0);
        QTRY_VERIFY(!replaced);

        // The request going away closes the sheet, again without its closing handler.
        QPointer<QDialog> second = sheet.get();
        request.reset();
        follow();
        QVERIFY(!sheet);
        QCOMPARE(finished, 0);
        QTRY_VERIFY(!second);

        // The user closing the sheet clears the request.
        request = Request{QUuid::createUuid()};
        follow();
        sheet->reject();
        QVERIFY(!sheet);
        QCOMPARE(finished, 1);
        QVERIFY(!request);
    }

    void switchedRequestOpensAndClosesOnce()
    {
        QWidget window;
        window.show();
        FollowedSheet<QDialog> sheet;
        int built = 0;
        for (bool requested : {true, true, false, false, true}) {
            sheet.follow(requested, [&] { ++built; return new QDialog(&window); });
            QCOMPARE(bool(sheet), requested);
        }
        QCOMPARE(built, 2);
    }
};

QTEST_MAIN(TestFollowedSheet)
#include "tst_followedsheet.moc"

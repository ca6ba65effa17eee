/*
 * Checks how AppUpdates sits between the program and an update backend, with a fake backend that
 * counts calls and plays the notices. Constructing AppUpdates starts the backend and makes it the
 * backend's delegate; from then on, state flows back through canCheck and available, each with a
 * change signal. Requests go the other way through check(). The cases drive the fake or call the
 * delegate methods directly, then compare counters, values and numbers of signals.
 */
#include "library/appupdates.h"
#include "library/helpers_fakeupdates.h"

#include <QSignalSpy>
#include <QtTest>

class TestAppUpdates : public QObject {
    Q_OBJECT
private:
    // AppUpdates takes ownership of the fake. The plain pointer is taken before the move and stays
    // usable only as long as the returned AppUpdates lives, so a case must keep both.
    static std::pair<std::unique_ptr<AppUpdates>, FakeUpdateBackend *> make(bool canCheck, bool automatic)
    {
        auto backend = std::make_unique<FakeUpdateBackend>();
        backend->canCheck = canCheck;
        backend->automatic = automatic;
        FakeUpdateBackend *raw = backend.get();
        return {std::make_unique<AppUpdates>(std::move(backend)), raw};
    }

private Q_SLOTS:
    void launchStartsTheBackendAndChecksWhenAutomatic_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::newRow("automatic") << true;
        QTest::newRow("manual") << false;
    }
    void launchStartsTheBackendAndChecksWhenAutomatic()
    {
        QFETCH(bool, automatic);
        // Checking is switched off here, yet the automatic row still expects one background check:
        // the launch goes by the automatic setting alone.
        auto [updates, backend] = make(false, automatic);
        QCOMPARE(backend->starts, 1);
        QCOMPARE(backend->backgroundChecks, automatic ? 1 : 0);
        QCOMPARE(backend->userChecks, 0);
        QCOMPARE(backend->delegate(), updates.get());
        QCOMPARE(updates->controller(), backend);
        QVERIFY(!updates->canCheck());
        QCOMPARE(updates->available(), std::nullopt);
    }

    void canCheckFollowsTheBackend()
    {
        auto [updates, backend] = make(true, false);
        QVERIFY(updates->canCheck()); // the current value, taken at once
        QSignalSpy spy(updates.get(), &AppUpdates::canCheckChanged);
        backend->setCanCheck(false);
        QVERIFY(!updates->canCheck());
        backend->setCanCheck(true);
        QVERIFY(updates->canCheck());
        // One signal for each change, off and on again; the value taken at construction came
        // before the spy.
        QCOMPARE(spy.size(), 2);
    }

    void delegateAnswers()
    {
        auto [updates, backend] = make(false, false);
        QVERIFY(updates->supportsGentleScheduledUpdateReminders());
        // Refusing leaves a scheduled find to the program, which is how available gets set in the
        // next case.
        QVERIFY(!updates->shouldHandleShowingScheduledUpdate(UpdateItem{"2.1", {}}, true));
    }

    // available moves only through the notices: set by a scheduled find that the program shows,
    // cleared by the backend showing it itself, by user attention and by the end of the session.
    void availableFollowsTheNotices()
    {
        auto [updates, backend] = make(true, true);
        QSignalSpy spy(updates.get(), &AppUpdates::availableChanged);
        QVERIFY(backend->scheduledCheckFinds("2.1"));
        QCOMPARE(updates->available(), AppUpdates::Available{"2.1"});

        // True says that the backend shows the update itself, so the program's own notice has to
        // go.
        updates->willHandleShowingUpdate(true, UpdateItem{"2.1", {}});
        QCOMPARE(updates->available(), std::nullopt);

        backend->scheduledCheckFinds("2.2");
        QCOMPARE(updates->available(), AppUpdates::Available{"2.2"});
        updates->didReceiveUserAttention(UpdateItem{"2.2", {}});
        QCOMPARE(updates->available(), std::nullopt);

        backend->scheduledCheckFinds("2.3");
        updates->willFinishUpdateSession();
        QCOMPARE(updates->available(), std::nullopt);
        // Three finds set the value and three notices clear it, which makes six changes.
        QCOMPARE(spy.size(), 6);
    }

    void checkAsksForAUserInitiatedCheckOnly()
    {
        auto [updates, backend] = make(true, false);
        // Puts a version in place first, to show that check() leaves it alone.
        backend->scheduledCheckFinds("2.1");
        updates->check();
        QCOMPARE(backend->userChecks, 1);
        QCOMPARE(backend->backgroundChecks, 0);
        // Nothing else changes until a notice says so.
        QCOMPARE(updates->available(), AppUpdates::Available{"2.1"});
    }
};

QTEST_GUILESS_MAIN(TestAppUpdates)
#include "tst_appupdates.moc"

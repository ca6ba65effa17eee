/*
 * Checks that quitting, or closing the window, saves first and goes ahead only if the save
 * succeeds or the user insists. QuitGuard is given one hook that saves and reports through a Done
 * callback, and one that quits; here both merely count their calls. Most tests use hooks(), which
 * answers within the call, so results can be checked right after a request. The last test keeps
 * the callback and answers later, to examine the window in between.
 */
#include "app/quitguard.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QtTest>

// Quitting while the last changes cannot be saved: the user hears why and decides.
class TestQuitGuard : public QObject {
    Q_OBJECT
private:
    // What the next save reports: empty for success, otherwise the reason it failed. It is read at
    // each save, so a test can change the outcome between two attempts.
    std::optional<QString> m_failure;
    int m_saves = 0;
    int m_quits = 0;

    QuitGuard::Hooks hooks()
    {
        return {[this](const QuitGuard::Done &done) {
                    ++m_saves;
                    done(m_failure);
                },
                [this] { ++m_quits; }};
    }

    // Compares the whole label, so the text passed in must match the button's exactly; null means
    // no button has it.
    static QAbstractButton *button(QMessageBox *box, const QString &text)
    {
        for (QAbstractButton *candidate : box->buttons()) {
            if (candidate->text() == text)
                return candidate;
        }
        return nullptr;
    }

private Q_SLOTS:
    void init()
    {
        m_failure.reset();
        m_saves = 0;
        m_quits = 0;
    }

    void savedWorkQuitsAtOnce()
    {
        QMainWindow window;
        QuitGuard guard(hooks(), &window);
        guard.requestQuit();
        QCOMPARE(m_saves, 1);
        QCOMPARE(m_quits, 1);
        QVERIFY(!guard.alert());
    }

    void failedSaveAsksAndRetries()
    {
        QMainWindow window;
        window.show();
        QuitGuard guard(hooks(), &window);
        m_failure = QStringLiteral("The file “Library.json” could not be written: No space left on device.");
        guard.requestQuit();
        QCOMPARE(m_quits, 0);
        // A QPointer turns null if the box is deleted, so a box that the guard replaces leaves no
        // dangling pointer here.
        QPointer<QMessageBox> alert = guard.alert();
        QVERIFY(alert);
        QTRY_VERIFY(alert->isVisible());
        QVERIFY(alert->informativeText().contains(QLatin1String("No space left on device")));
        QVERIFY(alert->informativeText().contains(QLatin1String("changes since the last save are lost")));

        // Still failing: asked again, nothing quits.
        button(alert, QStringLiteral("Try Again"))->click();
        QTRY_COMPARE(m_saves, 2);
        // The alert is fetched from the guard again, since the failed retry may have put up a
        // different box.
        QTRY_VERIFY(guard.alert());
        QCOMPARE(m_quits, 0);

        // Room again: the retry saves and quits.
        m_failure.reset();
        button(guard.alert(), QStringLiteral("Try Again"))->click();
        QTRY_COMPARE(m_quits, 1);
        // The three saves are the first request, the retry that failed and the retry that
        // succeeded.
        QCOMPARE(m_saves, 3);
    }

    void closingTheWindowAsksToo_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("quits");
        QTest::addColumn<bool>("stillOpen");
        // The window stays open even after "Quit Anyway", because the quit hook only counts and
        // closes nothing.
        QTest::newRow("quit anyway") << "Quit Anyway" << 1 << true;
        QTest::newRow("cancel") << "Cancel" << 0 << true;
    }

    void closingTheWindowAsksToo()
    {
        QFETCH(QString, choice);
        QFETCH(int, quits);
        QFETCH(bool, stillOpen);
        QMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QuitGuard guard(hooks(), &window);
        m_failure = QStringLiteral("No space left on device");
        // close() returns false when the close event is refused. The save has failed within this
        // call, so the alert is already there on return.
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QVERIFY(guard.alert());
        button(guard.alert(), choice)->click();
        QCOMPARE(m_quits, quits);
        QCOMPARE(window.isVisible(), stillOpen);
        if (quits > 0) {
            // Once the user chose to quit anyway, the window closes without asking again.
            QVERIFY(window.close());
            // Still the one save from the first close: the second close goes through without
            // trying again.
            QCOMPARE(m_saves, 1);
        }
    }

    // A save that takes its time: the window says so and takes no input, a second quit or close
    // starts nothing, and the save's outcome quits or asks.
    void theWindowWaitsForTheFinalSaveWithoutTakingInput_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("quits");
        // An empty failure text stands for a save that succeeds; it is turned into an empty
        // optional when the callback is called.
        QTest::newRow("written") << QString() << 1;
        QTest::newRow("the disk is full") << QStringLiteral("No space left on device") << 0;
    }

    void theWindowWaitsForTheFinalSaveWithoutTakingInput()
    {
        QFETCH(QString, failure);
        QFETCH(int, quits);
        QMainWindow window;
        auto *field = new QLineEdit(&window);
        window.setCentralWidget(field);
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Declared before the guard, whose save hook refers to it, so that it is destroyed after
        // the guard.
        QuitGuard::Done pending;
        QuitGuard guard({[&](QuitGuard::Done done) {
                             ++m_saves;
                             // Keeps the callback instead of calling it, which leaves the save
                             // running until the test decides its outcome.
                             pending = std::move(done);
                         },
                         [this] { ++m_quits; }},
                        &window);
        // With the focus in the field, the keys sent later would end up in its text if the window
        // still took input.
        field->setFocus();
        guard.requestQuit();
        QVERIFY(guard.isSaving());
        QCOMPARE(m_quits, 0);
        auto *cover = window.findChild<QLabel *>(QStringLiteral("savingCover"));
        QVERIFY(cover);
        QVERIFY(cover->isVisible());
        QCOMPARE(cover->text(), QStringLiteral("Saving the library…"));
        QCOMPARE(cover->geometry(), window.rect());
        // Read in the text colour, not greyed out as the window it covers.
        QCOMPARE(cover->palette().color(QPalette::Disabled, QPalette::WindowText),
                 window.palette().color(QPalette::Active, QPalette::WindowText));
        window.resize(700, 500);
        // Retried, as the cover may follow the new window size only once events are handled.
        QTRY_COMPARE(cover->geometry(), window.rect());

        QTest::keyClicks(field, QStringLiteral("late"));
        QCOMPARE(field->text(), QString());
        QVERIFY(!window.close());
        guard.requestQuit();
        // Leaves time for a save or quit that was merely put off, so the counts below would show
        // it.
        QTest::qWait(50);
        QCOMPARE(m_saves, 1);
        QCOMPARE(m_quits, 0);

        // Ends the save from outside requestQuit(), as a slow save would. With no failure the
        // guard quits at once; with one it asks instead.
        pending(failure.isEmpty() ? std::nullopt : std::optional<QString>(failure));
        QCOMPARE(m_quits, quits);
        QVERIFY(!guard.isSaving());
        // Input is given back on both outcomes, so the user can go on working after a failed save.
        QVERIFY(window.isEnabled());
        // Retried because the cover may be removed a little later than the callback returns.
        QTRY_VERIFY(!window.findChild<QLabel *>(QStringLiteral("savingCover")));
        // Exactly one of the two happens: the guard has quit, or an alert is up.
        QCOMPARE(bool(guard.alert()), quits == 0);
        if (guard.alert())
            QVERIFY(guard.alert()->informativeText().contains(failure));
    }
};

// The tests create widgets, which need a full QApplication.
QTEST_MAIN(TestQuitGuard)
#include "tst_quitguard.moc"

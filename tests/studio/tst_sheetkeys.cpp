// Return runs a sheet's default button wherever the focus is in the sheet.
#include "helpers_studio.h"

#include "production/breakdowntagsheet.h"
#include "production/characterbiblesheet.h"
#include "production/coveragenotesheet.h"
#include "production/locationbiblepanel.h"
#include "revisions/rewritemode.h"
#include "schedule/shootdaysheet.h"
#include "storyboard/shotsheet.h"
#include "studio/projectdetailssheet.h"
#include "studio/rewriteview.h"
#include "studio/snapshotnamesheet.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Answers as a user who cancels the picture dialog would, and counts how often it was asked. The
// count shows whether a key press reached the choosing of a picture.
class FakeChooser : public StoryboardImage::Chooser {
public:
    int asked = 0;
    std::optional<QString> choosePicture(const QString &, const QStringList &) override
    {
        ++asked;
        return std::nullopt;
    }
};

// The builders rely on this text: MARA is the character whose bible is opened, and "door" is the
// word searched for.
const QString script = u"INT. KITCHEN - NIGHT\n\nMARA waits by the door.\n\nMARA\nLate again.\n"_s;

// Builds one sheet, its form filled so that its default button is enabled.
using Build = std::function<QDialog *(StudioFixture &, FakeChooser &)>;

// The push buttons a user can reach in the sheet, the default one left out.
QList<QPushButton *> otherButtons(QDialog *sheet)
{
    // Pending events are handled first, so that visibility and enabled state are current when the
    // buttons are sorted out.
    QCoreApplication::processEvents();
    QList<QPushButton *> buttons;
    for (QPushButton *button : sheet->findChildren<QPushButton *>()) {
        if (!button->isDefault() && button->isVisible() && button->isEnabled())
            buttons.append(button);
    }
    return buttons;
}

// The other controls a user can reach in the sheet by Tab, where Return is no key of their own: all
// but buttons and the fields that take Return as a new line.
QList<QWidget *> fields(QDialog *sheet)
{
    QCoreApplication::processEvents();
    QList<QWidget *> fields;
    for (QWidget *widget : sheet->findChildren<QWidget *>()) {
        // A control in another window, such as a list's popup, is left out by comparing its window
        // with the sheet. One with a focus proxy is left out because focusing it would focus the
        // proxy, which would then be tried twice.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled()
            && widget->window() == sheet && !widget->focusProxy() && !qobject_cast<QAbstractButton *>(widget)
            && !qobject_cast<QTextEdit *>(widget) && !qobject_cast<QPlainTextEdit *>(widget))
            fields.append(widget);
    }
    return fields;
}

// A disabled default button is returned too; the tests check that it is enabled, so that case
// fails there by name and isn't taken for a missing button.
QPushButton *defaultButton(QDialog *sheet)
{
    for (QPushButton *button : sheet->findChildren<QPushButton *>()) {
        if (button->isDefault() && button->isVisible())
            return button;
    }
    return nullptr;
}

} // namespace

// Both tests work in two passes. A probe sheet is built first to learn how many controls there
// are, then a new sheet is built for each one and the control is picked by its index. This rests
// on a builder giving the same controls in the same order each time.
class TestSheetKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The builders hand over a sheet without a parent, and the tests own it through a unique_ptr.
    // The other test uses these same rows, so a sheet added here is covered by both.
    void returnRunsTheDefaultButtonWhereverTheFocusIs_data()
    {
        QTest::addColumn<Build>("build");
        QTest::newRow("Shot Details") << Build([](StudioFixture &fixture, FakeChooser &chooser) -> QDialog * {
            const QList<ScriptScene> scenes = fixture.library->analysis().scenes;
            Shot shot;
            shot.title = u"Wide on the door"_s;
            shot.image = QByteArray("picture");  // so that Remove is offered
            return new ShotSheet(shot, scenes, {QUuid::createUuid()}, [](const Shot &) {}, chooser);
        });
        QTest::newRow("tag") << Build([](StudioFixture &, FakeChooser &) -> QDialog * {
            auto *sheet = new BreakdownTagSheet(u"door"_s, 2, {}, [](const QString &, BreakdownDepartment, bool) {});
            sheet->nameField()->setText(u"Door"_s);
            return sheet;
        });
        QTest::newRow("coverage notes") << Build([](StudioFixture &, FakeChooser &) -> QDialog * {
            // The callback returns true because this sheet's callback reports a result, unlike
            // those of the other sheets here.
            return new CoverageNoteSheet(PlannedShot{u"01.01"_s, Shot{}}, [](const QString &, const QString &) { return true; });
        });
        QTest::newRow("location bible") << Build([](StudioFixture &, FakeChooser &) -> QDialog * {
            LocationBibleEntry entry;
            entry.name = u"KITCHEN"_s;
            return new LocationBibleSheet(entry, [](const LocationBibleEntry &) {});
        });
        QTest::newRow("character bible") << Build([](StudioFixture &fixture, FakeChooser &) -> QDialog * {
            return new CharacterBibleSheet(*fixture.library, u"MARA"_s, [](const ScriptScene &) {}, [](const QString &) {});
        });
        QTest::newRow("shoot day") << Build([](StudioFixture &, FakeChooser &) -> QDialog * {
            ShootDay day;
            day.name = u"Day 1"_s;
            return new ShootDaySheet(day, ShootDaySheet::Section::schedule, {u"MARA"_s}, [](const ShootDay &) {});
        });
        QTest::newRow("project details") << Build([](StudioFixture &, FakeChooser &) -> QDialog * {
            // No details are passed in, so the title has to be filled by hand before the sheet can
            // be accepted.
            auto *sheet = new ProjectDetailsSheet(std::nullopt, [](const ProjectDetails &) {});
            sheet->titleField()->setText(u"Pilot"_s);
            return sheet;
        });
        QTest::newRow("find & replace") << Build([](StudioFixture &fixture, FakeChooser &) -> QDialog * {
            // "door" occurs once in the script, which gives the replacement something to work on.
            return new RewriteView(*fixture.library, RewriteMode::replace, u"door"_s);
        });
        QTest::newRow("snapshot name") << Build([](StudioFixture &, FakeChooser &) -> QDialog * {
            return new SnapshotNameSheet(false, u"Draft two"_s, [](const QString &) {});
        });
    }
    void returnRunsTheDefaultButtonWhereverTheFocusIs()
    {
        QFETCH(Build, build);
        FakeChooser chooser;

        // Which buttons the sheet offers, and that it has a default one.
        auto probeFixture = std::make_unique<StudioFixture>();
        probeFixture->open(script);
        std::unique_ptr<QDialog> probe(build(*probeFixture, chooser));
        probe->show();
        // A widget gets the keyboard focus only in an active window, so the focus checks depend on
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(probe.get()));
        QVERIFY(defaultButton(probe.get()));
        const qsizetype count = otherButtons(probe.get()).size();
        // With no other button the loop below would not run and the row would pass without testing
        // anything.
        QVERIFY(count > 0);
        // The probe is removed before the next sheet is shown, so that two sheets don't compete
        // for activation.
        probe.reset();

        // Each on a fresh sheet and project, since the default button may close the one and change the other.
        for (qsizetype i = 0; i < count; ++i) {
            StudioFixture fixture;
            fixture.open(script);
            // Declared after the fixture, so the sheet is destroyed before the project it may
            // refer to.
            std::unique_ptr<QDialog> sheet(build(fixture, chooser));
            sheet->show();
            QVERIFY(QTest::qWaitForWindowActive(sheet.get()));
            const QList<QPushButton *> others = otherButtons(sheet.get());
            // The index i stands for the same button only while the numbers agree.
            QCOMPARE(others.size(), count);
            QPushButton *focused = others.at(i);
            // A button that shows just an icon has no text, so its accessible name identifies it
            // in the messages.
            const QString name = focused->text().isEmpty() ? focused->accessibleName() : focused->text();
            // Found before the focus moves. In a QDialog, an auto-default button becomes the
            // default one when it gets the focus, so asking afterwards could return the focused
            // button itself.
            QPushButton *fallback = defaultButton(sheet.get());
            QVERIFY(fallback && fallback->isEnabled());
            focused->setFocus(Qt::TabFocusReason);
            QVERIFY(focused->hasFocus());
            QSignalSpy focusedClicks(focused, &QAbstractButton::clicked);
            QSignalSpy defaultClicks(fallback, &QAbstractButton::clicked);
            // Set back to zero after the sheet is built, so that the count covers this key press
            // alone.
            chooser.asked = 0;
            QTest::keyClick(focused, Qt::Key_Return);
            QVERIFY2(focusedClicks.isEmpty(), qPrintable(u"Return pressed %1"_s.arg(name)));
            // Exactly one click is expected: none means Return was lost, two would mean it was
            // handled twice.
            QVERIFY2(defaultClicks.size() == 1,
                     qPrintable(u"Return with %1 focused did not press %2"_s.arg(name, fallback->text())));
            QCOMPARE(chooser.asked, 0);
        }
    }

    void returnInAFieldRunsTheDefaultButton_data()
    {
        // Qt Test pairs a data function with its test by name, so this one passes on the rows of
        // the other.
        returnRunsTheDefaultButtonWhereverTheFocusIs_data();
    }

    // Mend: Return in the shoot day sheet's calendar did nothing.
    void returnInAFieldRunsTheDefaultButton()
    {
        QFETCH(Build, build);
        FakeChooser chooser;
        auto probeFixture = std::make_unique<StudioFixture>();
        probeFixture->open(script);
        std::unique_ptr<QDialog> probe(build(*probeFixture, chooser));
        probe->show();
        QVERIFY(QTest::qWaitForWindowActive(probe.get()));
        // Class names are kept, not pointers, because the probe's widgets are gone by the time a
        // message needs them. They also give the number of rounds; a sheet without such fields has
        // none.
        QStringList names;
        for (QWidget *field : fields(probe.get()))
            names << QString::fromLatin1(field->metaObject()->className());
        probe.reset();

        for (qsizetype i = 0; i < names.size(); ++i) {
            StudioFixture fixture;
            fixture.open(script);
            std::unique_ptr<QDialog> sheet(build(fixture, chooser));
            sheet->show();
            QVERIFY(QTest::qWaitForWindowActive(sheet.get()));
            const QList<QWidget *> reachable = fields(sheet.get());
            // As with the buttons, an index is meaningful only if the new sheet has as many fields
            // as the probe.
            QCOMPARE(reachable.size(), names.size());
            QWidget *field = reachable.at(i);
            QPushButton *fallback = defaultButton(sheet.get());
            QVERIFY(fallback && fallback->isEnabled());
            field->setFocus(Qt::TabFocusReason);
            // Confirms that the field took the focus, as otherwise the key press would say nothing
            // about Return typed by a user there.
            QVERIFY(field->hasFocus());
            QSignalSpy defaultClicks(fallback, &QAbstractButton::clicked);
            QTest::keyClick(field, Qt::Key_Return);
            // The default button must be pressed exactly once, even from a field that handles keys
            // itself.
            QVERIFY2(defaultClicks.size() == 1, qPrintable(u"Return in the %1 did not press %2"_s.arg(names.at(i), fallback->text())));
        }
    }
};

QTEST_MAIN(TestSheetKeys)
#include "tst_sheetkeys.moc"

/*
 * Qt Test cases for the scene picker, the snapshot and project sheets, and the figures shown in
 * the inspector. Rules that need no window are checked by calling the static functions directly.
 * The widgets are built with a lambda that records what they hand back, then driven by key presses
 * and clicks. Each test makes its own objects, so none relies on another having run; only the
 * default locale is shared, and the test that changes it puts it back.
 */
#include "library/inspectorfigures.h"
#include "model/analysis.h"
#include "studio/projectdetailssheet.h"
#include "studio/scenepicker.h"
#include "studio/snapshotnamesheet.h"
#include "widgets/studiowidgets.h"

#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Writes a screenplay and parses it, so the scenes carry whatever numbers the analysis gives them.
// The tests count on 1 to count in script order. The words here decide the expected lists in the
// picker tests, so changing a heading or name means checking those rows.
QList<ScriptScene> numberedScenes(int count)
{
    QString source;
    for (int n = 1; n <= count; ++n) {
        // Scenes 3 and 12 are the odd ones out: "mar" meets MARIA in the cast of 12 and MARKET in
        // the heading of 3. Neither has "room" in its heading.
        if (n == 12)
            source += u"INT. KITCHEN - NIGHT\n\nMARIA\nHi.\n\n"_s;
        else if (n == 3)
            source += u"EXT. MARKET - DAY\n\nJOSÉ\nHola.\n\n"_s;
        else
            source += u"INT. ROOM "_s + QString::number(n) + u" - DAY\n\nSomething happens.\n\n"_s;
    }
    return ScriptAnalysis(source).scenes;
}

// Reduces scenes to their numbers, keeping the order, so a comparison checks sequence as well as
// membership.
QList<int> numbers(const QList<ScriptScene> &scenes)
{
    QList<int> result;
    for (const ScriptScene &scene : scenes)
        result.append(scene.number);
    return result;
}

} // namespace

class TestStudioSheets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pickerResults_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("bookmarksOnly");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("empty lists all") << QString() << false << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        // The spaces around the number are ignored, and a number alone picks that one scene.
        QTest::newRow("number") << u" 12 "_s << false << QList<int>{12};
        QTest::newRow("hash number") << u"#12"_s << false << QList<int>{12};
        QTest::newRow("leading zero") << u"012"_s << false << QList<int>{12};
        QTest::newRow("plus sign") << u"+12"_s << false << QList<int>{12};
        QTest::newRow("negative") << u"-1"_s << false << QList<int>{};
        QTest::newRow("hash zero") << u"#0"_s << false << QList<int>{};
        QTest::newRow("missing number") << u"99"_s << false << QList<int>{};
        // Scene 12 exists, but pickerResults bookmarks only 2 and 5, so the filter applies to
        // number searches too.
        QTest::newRow("not bookmarked") << u"12"_s << true << QList<int>{};
        QTest::newRow("bookmarked") << u"2"_s << true << QList<int>{2};
        // Number and word must both fit: scene 12 is the kitchen, while scene 11 in the next row
        // is a room and drops out.
        QTest::newRow("hash number and word") << u"#12 kitchen"_s << false << QList<int>{12};
        QTest::newRow("hash number and other word") << u"#11 kitchen"_s << false << QList<int>{};
        // Next to another word, a bare 1 also finds 10 and 11. Scene 12 is left out because its
        // heading has no "room".
        QTest::newRow("bare number among words") << u"room 1"_s << false << QList<int>{1, 10, 11};
        QTest::newRow("hash alone") << u"#"_s << false << QList<int>{};
        QTest::newRow("cast and heading") << u"mar"_s << false << QList<int>{3, 12};
        QTest::newRow("accents ignored") << u"jose"_s << false << QList<int>{3};
        // Too large for a 64-bit integer, so it must find nothing rather than wrap round to some
        // scene.
        QTest::newRow("huge number") << u"99999999999999999999"_s << false << QList<int>{};
    }
    void pickerResults()
    {
        QFETCH(QString, query);
        QFETCH(bool, bookmarksOnly);
        QFETCH(QList<int>, shown);
        QCOMPARE(numbers(ScenePicking::results(numberedScenes(12), {2, 5}, bookmarksOnly, query)), shown);
    }

    // moved() takes and returns scene numbers, while currentIndex() returns a zero-based position.
    // With no highlight the first scene counts as current, so a step down gives 2 and a step up
    // stays at 1. Both ends stop instead of wrapping.
    void pickerHighlight()
    {
        const QList<ScriptScene> three = numberedScenes(3);
        QCOMPARE(ScenePicking::moved(three, std::nullopt, +1), 2);
        QCOMPARE(ScenePicking::moved(three, 2, +1), 3);
        QCOMPARE(ScenePicking::moved(three, 3, +1), 3);
        QCOMPARE(ScenePicking::moved(three, std::nullopt, -1), 1);
        QCOMPARE(ScenePicking::moved(three, 42, +1), 2); // not listed: counts from the first
        QCOMPARE(ScenePicking::moved({}, std::nullopt, +1), std::nullopt);
        QCOMPARE(ScenePicking::currentIndex(three, 3), 2);
        // A scene that isn't listed falls back to the first row; only an empty list has no index
        // at all.
        QCOMPARE(ScenePicking::currentIndex(three, 9), 0);
        QCOMPARE(ScenePicking::currentIndex({}, 1), std::nullopt);
    }

    // The cases fix which message wins: a script without scenes comes before the bookmark filter,
    // and a search text comes before the bookmark message.
    void pickerMessages()
    {
        QCOMPARE(ScenePicking::emptyMessage(false, true, false), u"Add a scene heading to your script first."_s);
        QCOMPARE(ScenePicking::emptyMessage(true, true, false), u"No bookmarked scenes."_s);
        QCOMPARE(ScenePicking::emptyMessage(true, true, true), u"No scenes match your search."_s);
        QCOMPARE(ScenePicking::emptyMessage(true, false, false), u"No scenes match your search."_s);
    }

    // The steps build on each other: opened grows to 3, then 4, and must stay at two entries
    // through the empty search and Escape.
    void pickerKeysAndOpen()
    {
        QList<int> opened;
        ScenePicker picker(numberedScenes(4), {3}, [&](const ScriptScene &scene) { opened.append(scene.number); });
        picker.show();
        // Rows are padded around their text, and a bookmarked row says so.
        const QRect row = picker.list()->visualItemRect(picker.list()->item(0));
        QVERIFY2(row.height() >= 2 * 9 + QFontMetrics(StudioWidgets::systemFont(12)).height(),
                 qPrintable(QString::number(row.height())));
        QCOMPARE(picker.list()->item(2)->data(Qt::AccessibleDescriptionRole).toString(), u"Bookmarked"_s);
        QCOMPARE(picker.list()->item(1)->data(Qt::AccessibleDescriptionRole).toString(), QString());

        QCOMPARE(picker.currentScene()->number, 1);
        // The keys go to the search field, yet the list highlight moves from 1 to 3 and the field
        // stays empty, so a user can type and choose without changing focus.
        QTest::keyClick(picker.searchField(), Qt::Key_Down);
        QTest::keyClick(picker.searchField(), Qt::Key_Down);
        QCOMPARE(picker.currentScene()->number, 3);
        QVERIFY(picker.searchField()->text().isEmpty());
        QTest::keyClick(picker.searchField(), Qt::Key_Return);
        QCOMPARE(opened, QList<int>{3});
        QVERIFY(picker.isVisible()); // the caller closes it

        // Typing returns the highlight to the first result.
        QTest::keyClicks(picker.searchField(), u"room"_s);
        QCOMPARE(picker.currentScene()->number, 1);

        // A click opens its own row, whichever row is highlighted.
        picker.list()->itemClicked(picker.list()->item(2));
        // With "room" typed the rows are scenes 1, 2 and 4, so the row at index 2 is scene 4
        // although the highlight is on 1.
        QCOMPARE(opened.last(), 4);

        // This adds to the text already there, making "roomzzz". Return must then open nothing.
        QTest::keyClicks(picker.searchField(), u"zzz"_s);
        QVERIFY(!picker.openButton()->isEnabled());
        QCOMPARE(picker.messageLabel()->text(), u"No scenes match your search."_s);
        QTest::keyClick(picker.searchField(), Qt::Key_Return);
        QCOMPARE(opened.size(), 2);

        // The text has to go first, or it would still hide scene 3 once the bookmark filter is on.
        picker.searchField()->clear();
        picker.bookmarksToggle()->setChecked(true);
        QCOMPARE(numbers(picker.results()), QList<int>{3});
        QTest::keyClick(picker.searchField(), Qt::Key_Escape);
        QVERIFY(!picker.isVisible());
        QCOMPARE(opened.size(), 2);
    }

    void snapshotSheet()
    {
        QStringList saved;
        SnapshotNameSheet sheet(false, QString(), [&](const QString &name) { saved.append(name); });
        QCOMPARE(sheet.heading()->text(), u"Save Snapshot"_s);
        QCOMPARE(sheet.saveButton()->text(), u"Save Snapshot"_s);
        sheet.open();
        QTest::keyClicks(sheet.nameField(), u"  First pass "_s);
        QTest::keyClick(sheet.nameField(), Qt::Key_Return);
        // The name arrives with its spaces, so any trimming is up to the receiver. The sheet also
        // stays open after saving, until it is closed separately.
        QCOMPARE(saved, QStringList{u"  First pass "_s});
        QVERIFY(sheet.isVisible());
        QTest::keyClick(sheet.nameField(), Qt::Key_Escape);
        QVERIFY(!sheet.isVisible());
        QCOMPARE(saved.size(), 1);

        SnapshotNameSheet rename(true, u"Old"_s, [&](const QString &name) { saved.append(name); });
        QCOMPARE(rename.heading()->text(), u"Rename Snapshot"_s);
        QCOMPARE(rename.saveButton()->text(), u"Save Changes"_s);
        QCOMPARE(rename.nameField()->text(), u"Old"_s);
        // An empty name can be saved and reaches the callback as an empty string. The previous
        // entry was not empty, so a missing call would show.
        rename.nameField()->clear();
        rename.saveButton()->click();
        QCOMPARE(saved.last(), QString());
    }

    // Form texts are trimmed at both ends. A blank title gets the default name, and a blank
    // contact becomes no value rather than an empty string.
    void projectDetailsCleaning()
    {
        const ProjectDetails details =
            ProjectDetails::fromForm(u"  \n"_s, u" Ann "_s, ProjectFormat::series, u" BLUE "_s, u"  "_s, u"\nNovel\n"_s);
        QCOMPARE(details.title, u"Untitled Screenplay"_s);
        QCOMPARE(details.author, u"Ann"_s);
        const Draft draft = details.newDraft();
        QCOMPARE(draft.title, u"Untitled Screenplay"_s);
        QCOMPARE(draft.draftLabel, u"BLUE"_s);
        QCOMPARE(draft.contact, std::nullopt);
        QCOMPARE(draft.basedOn, u"Novel"_s);
        QCOMPARE(draft.projectFormat, ProjectFormat::series);
        QCOMPARE(draft.goal, 500);
        QVERIFY(draft.source.isEmpty());
        QVERIFY(!draft.planning);
    }

    void projectDetailsSheetCreates()
    {
        std::optional<ProjectDetails> saved;
        // Passing no draft puts the sheet in create mode; projectDetailsSheetEdits passes one and
        // gets the edit wording and filled fields.
        ProjectDetailsSheet sheet(std::nullopt, [&](const ProjectDetails &details) { saved = details; });
        QCOMPARE(sheet.heading()->text(), u"New Screenplay"_s);
        QCOMPARE(sheet.saveButton()->text(), u"Create Screenplay"_s);
        QCOMPARE(sheet.formatPicker()->currentText(), u"Unspecified"_s);
        sheet.open();
        QTest::keyClicks(sheet.titleField(), u" Harbour "_s);
        // Return submits from the author field too, and unlike the snapshot sheet this one closes
        // itself after saving.
        QTest::keyClick(sheet.authorField(), Qt::Key_Return);
        QVERIFY(saved);
        QCOMPARE(saved->title, u"Harbour"_s);
        QCOMPARE(saved->format, std::nullopt);
        QVERIFY(!sheet.isVisible());
    }

    void projectDetailsSheetEdits()
    {
        Draft draft;
        draft.title = u"Harbour"_s;
        draft.author = u"Ann"_s;
        draft.projectFormat = ProjectFormat::movie;
        draft.contact = u"ann@example.org"_s;
        draft.source = u"INT. DOCK - DAY\n"_s;
        draft.notes = u"keep"_s;
        std::optional<ProjectDetails> saved;
        ProjectDetailsSheet sheet(draft, [&](const ProjectDetails &details) { saved = details; });
        QCOMPARE(sheet.heading()->text(), u"Edit Screenplay"_s);
        QCOMPARE(sheet.saveButton()->text(), u"Save Changes"_s);
        QCOMPARE(sheet.titleField()->text(), u"Harbour"_s);
        QCOMPARE(sheet.contactField()->text(), u"ann@example.org"_s);
        QCOMPARE(sheet.formatPicker()->currentText(), u"Movie"_s);

        sheet.open();
        QTest::keyClick(sheet.titleField(), Qt::Key_Escape);
        // Still unset after Escape, so the value checked further down can only come from the save
        // button. The same sheet can be opened again.
        QVERIFY(!saved);

        sheet.open();
        // Index 0 is the unspecified format, which is saved as no value.
        sheet.formatPicker()->setCurrentIndex(0);
        sheet.contactField()->clear();
        sheet.saveButton()->click();
        QVERIFY(saved);
        // Applying the details clears the format and contact but must leave the script and notes
        // as they were.
        saved->applyTo(draft);
        QCOMPARE(draft.projectFormat, std::nullopt);
        QCOMPARE(draft.contact, std::nullopt);
        QCOMPARE(draft.source, u"INT. DOCK - DAY\n"_s);
        QCOMPARE(draft.notes, u"keep"_s);
    }

    void wordGoal()
    {
        QCOMPARE(InspectorFigures::goalFraction(0, 500), 0.0);
        QCOMPARE(InspectorFigures::goalFraction(250, 500), 0.5);
        QCOMPARE(InspectorFigures::goalFraction(900, 500), 1.0);
        // Goals of zero or less must not divide by zero or go negative: one word already fills the
        // bar, and the result never exceeds 1.
        QCOMPARE(InspectorFigures::goalFraction(1, 0), 1.0);
        QCOMPARE(InspectorFigures::goalFraction(1, -4), 1.0);
        QCOMPARE(InspectorFigures::goalFraction(1, 1), 1.0);
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(InspectorFigures::goalPresets(), (QList<int>{250, 500, 1000, 2000, 5000, 10000, 20000}));
        QCOMPARE(InspectorFigures::goalWords(1000, QLocale(QLocale::English, QLocale::UnitedStates)), u"1,000 words"_s);
        QCOMPARE(InspectorFigures::goalAccessibilityValue(120, 1000), u"120 of 1000 words"_s);
        QCOMPARE(InspectorFigures::castFigures(42, 3), u"42 w \u00b7 3 sc"_s);
        // The letter is an E plus a combining accent, two code units. Taking just the first would
        // lose the accent.
        QCOMPARE(InspectorFigures::badgeLetter(u"E\u0301LODIE"_s), u"E\u0301"_s);
        QCOMPARE(InspectorFigures::badgeLetter(u"X"_s), u"X"_s);
    }

    // Without a name the date becomes the title and the subtitle leaves it out, so it isn't shown
    // twice. With a name, the subtitle carries both date and time.
    void snapshotRows()
    {
        Snapshot quick;
        QCOMPARE(InspectorFigures::snapshotTitle(quick), DateFormat::abbreviatedDate(quick.date));
        QVERIFY(!InspectorFigures::snapshotSubtitle(quick).contains(DateFormat::abbreviatedDate(quick.date)));
        Snapshot named;
        named.name = u"Table read"_s;
        QCOMPARE(InspectorFigures::snapshotTitle(named), u"Table read"_s);
        QCOMPARE(InspectorFigures::snapshotSubtitle(named), DateFormat::abbreviatedDateShortTime(named.date));
    }

    // Rows give hours and minutes, also in locales whose short time style writes seconds.
    void snapshotRowsShowNoSeconds_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("C locale (08:10:29 before)") << QLocale::c();
        QTest::newRow("US English") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    }
    void snapshotRowsShowNoSeconds()
    {
        QFETCH(QLocale, locale);
        const QLocale before;
        QLocale::setDefault(locale);
        Snapshot snapshot;
        // 29 occurs nowhere else in this date and time, so finding it in the text means seconds
        // were written.
        snapshot.date = Date::fromDateTime(QDateTime(QDate(2026, 12, 16), QTime(8, 10, 29)));
        const QString quick = InspectorFigures::snapshotSubtitle(snapshot);
        snapshot.name = u"Table read"_s;
        const QString named = InspectorFigures::snapshotSubtitle(snapshot);
        // Restored before the checks, because a failing QVERIFY2 returns at once and would leave
        // the changed locale for later tests.
        QLocale::setDefault(before);
        for (const QString &text : {quick, named}) {
            // Looking for "8:10" accepts both 8:10 and 08:10, since locales differ on the leading
            // zero.
            QVERIFY2(text.contains(u"8:10"_s) && !text.contains(u"29"_s), qPrintable(text));
        }
    }
};

// Supplies main() with the application object the widgets need. The moc include below is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestStudioSheets)
#include "tst_studiosheets.moc"

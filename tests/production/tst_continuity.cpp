/*
 * Checks the warnings drawn from a planned draft: tags and shots that lost their scene, shoot days
 * over budget, with many moves or too close together, and long scenes without a story beat.
 * Helpers write scripts of a known length or word count, and describe() turns warnings into text,
 * leaving out the random ids so that lists can be compared. The table tests keep the other rules
 * quiet, so an expected list holds the one flag under test or nothing. The last test lets the
 * rules fire together and fixes their order. The time zone is set before the tests run because one
 * rule counts calendar days.
 */
#include "helpers_project.h"
#include "planning/continuity.h"

#include <QtTest>

#include <ctime>

using namespace ProductionFixtures;

namespace {

// A scene of about the given eighths: one-word action lines ("Beat.") fill it out.
QString sized(const QString &heading, int eighths)
{
    QString text = heading + u"\n\n"_qs;
    // The heading and the blank line after it are the 2 taken off. Three eighths give int(20.25) -
    // 2 = 18 action lines, four give 25 and six give 38.
    const int lines = int(eighths * 6.75) - 2;
    for (int i = 0; i < lines; ++i)
        text += u"Beat.\n"_qs;
    return text;
}

// A scene with no action line whose body has the given number of words (cue included).
QString spoken(const QString &heading, int words)
{
    QStringList dialogue;
    // Starts at 1 because the cue ANN is one of the words: 121 asks for 120 times "word".
    for (int i = 1; i < words; ++i)
        dialogue << u"word"_qs;
    return heading + u"\n\nANN\n"_qs + dialogue.join(u' ') + u"\n"_qs;
}

QString describe(const ContinuityWarning &w)
{
    // A warning tied to no scene shows "-" in place of the number.
    return rawValue(w.severity) + u" | "_qs + w.title + u" | "_qs + w.detail + u" | "_qs
        + (w.sceneNumber ? QString::number(*w.sceneNumber) : u"-"_qs);
}

QStringList describe(const QList<ContinuityWarning> &warnings)
{
    QStringList list;
    for (const ContinuityWarning &w : warnings)
        list << describe(w);
    return list;
}

QStringList titles(const QList<ContinuityWarning> &warnings)
{
    QStringList list;
    for (const ContinuityWarning &w : warnings)
        list << w.title;
    return list;
}

ShootDay day(const QString &name, const QDateTime &when, const QList<QUuid> &scenes)
{
    ShootDay made;
    made.name = name;
    made.date = Date::fromDateTime(when);
    made.sceneIDs = scenes;
    return made;
}

// Built before initTestCase() sets the time zone. The tests that use it plan a single day and
// expect texts without a date, so the zone does not affect them.
const QDateTime monday(QDate(2026, 5, 4), QTime(8, 0));

} // namespace

class TestContinuity : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // New York rules, spelled out so no time zone database is needed.
        qputenv("TZ", "EST5EDT,M3.2.0,M11.1.0");
        // Makes the C library read TZ again. Under these rules the clocks go forward on the second
        // Sunday of March, 8 March in 2026, the date the spring rows of turnaround_data() are
        // built around.
        tzset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void severities()
    {
        QStringList raw;
        for (ContinuityWarning::Severity s : allContinuityWarningSeverities())
            raw << rawValue(s);
        QCOMPARE(raw, (QStringList{u"Info"_qs, u"Warning"_qs, u"Critical"_qs}));
        QCOMPARE(parseContinuityWarningSeverity(u"Critical"_qs), ContinuityWarning::Severity::critical);
        // Parsing is strict about case: the raw value is accepted and its lower-case form is not.
        QVERIFY(!parseContinuityWarningSeverity(u"critical"_qs));

        // Both warnings have the same contents, yet they must differ in id and so compare unequal.
        // That is why the other tests compare text and not warnings.
        const ContinuityWarning a(ContinuityWarning::Severity::info, u"t"_qs, u"d"_qs, 3);
        const ContinuityWarning b(ContinuityWarning::Severity::info, u"t"_qs, u"d"_qs, 3);
        QVERIFY(a.id != b.id);
        // Random ids of the standard form, as QUuid::createUuid() makes them.
        QCOMPARE(a.id.version(), QUuid::Random);
        QCOMPARE(a.id.variant(), QUuid::DCE);
        QVERIFY(!a.id.isNull());
        QVERIFY(!(a == b));
        QVERIFY(a == a);
    }

    void nothingWithoutPlan()
    {
        Draft draft;
        // 300 words without an action line are enough for a story beat flag. The same source gives
        // one warning once it is planned, so the empty result above it comes from the missing plan
        // and not from a harmless script.
        draft.source = spoken(u"INT. ROOM - DAY"_qs, 300);
        QVERIFY(Continuity::warnings(draft).isEmpty());
        QCOMPARE(Continuity::warnings(planned(draft.source)).size(), 1);
    }

    void tagsAndShots()
    {
        Draft draft = planned(u"INT. KITCHEN - DAY\n\nA hat.\n\nEXT. STREET - NIGHT\n\nA hat.\n"_qs);
        Planning &planning = *draft.planning;
        const QUuid gone = QUuid::createUuid();
        SceneAnchor anchor;
        anchor.title = u"EXT. OLD PIER - NIGHT"_qs;
        // Gives the removed scene its old heading, which the expected tag texts repeat after
        // "Removed scene".
        planning.anchors.insert(gone, anchor);

        BreakdownItem hat, bag;
        hat.name = u"Hat"_qs;
        bag.name = u"Bag"_qs;
        BreakdownCatalog catalog;
        catalog.items = {hat, bag};
        const auto tagOf = [](const BreakdownItem &item, const QUuid &scene, std::optional<TextRange> range) {
            BreakdownTag t;
            t.itemID = item.id;
            t.sceneID = scene;
            t.range = range;
            return t;
        };
        // The heading takes 18 characters and the two line breaks 2 more, so "hat" in "A hat."
        // starts at 22, and that tag is not flagged. The first tag has a range too but its scene
        // is gone, which is enough for a flag.
        catalog.tags = {tagOf(hat, gone, TextRange{0, 3}), tagOf(hat, planning.sceneIDs[1], std::nullopt),
                        tagOf(hat, planning.sceneIDs[0], TextRange{22, 3}), tagOf(bag, gone, std::nullopt)};
        planning.tagCatalog = catalog;

        Shot wide, loose, assigned;
        wide.title = u"Wide master"_qs;
        wide.sceneID = gone;
        assigned.sceneID = planning.sceneIDs[0];
        // One shot is on a removed scene, one on a current scene and one on none. The first and
        // last are flagged in the order stored here, and the one without a title appears as
        // "Untitled Shot".
        planning.shots = {wide, assigned, loose};

        // Bag comes before Hat, and Hat in scene 2 before Hat in the removed scene, although the
        // catalog lists them otherwise: the warnings follow the display order of tag rows.
        QCOMPARE(describe(Continuity::warnings(draft)),
                 (QStringList{
                     u"Warning | Tag needs review | \u201CBag\u201D in Removed scene \u00B7 EXT. OLD PIER - NIGHT no "
                     "longer matches the linked script text. | -"_qs,
                     u"Warning | Tag needs review | \u201CHat\u201D in 02 \u00B7 EXT. STREET - NIGHT no longer matches "
                     "the linked script text. | 2"_qs,
                     u"Warning | Tag needs review | \u201CHat\u201D in Removed scene \u00B7 EXT. OLD PIER - NIGHT no "
                     "longer matches the linked script text. | -"_qs,
                     u"Warning | Unassigned shot | \u201CWide master\u201D is not linked to a current scene. | -"_qs,
                     u"Warning | Unassigned shot | \u201CUntitled Shot\u201D is not linked to a current scene. | -"_qs,
                 }));
    }

    void budget_data()
    {
        QTest::addColumn<QList<int>>("scheduled");  // scene numbers; 0 is a scene that left the script
        QTest::addColumn<std::optional<int>>("budget");
        QTest::addColumn<QString>("detail");  // empty: no flag
        // Scenes 1 to 3 are 3, 4 and 6 eighths long.
        QTest::newRow("over") << QList<int>{1, 2, 0, 3} << std::optional<int>(12)
                              << u"13 eighths scheduled vs budget of 12 (~1.6 pages)."_qs;
        // Reaching the budget is allowed; the flag needs a total above it.
        QTest::newRow("exactly") << QList<int>{1, 2, 3} << std::optional<int>(13) << QString();
        // A budget of zero or less gives no flag, the same as having none, although 13 eighths are
        // scheduled.
        QTest::newRow("zero budget") << QList<int>{1, 2, 3} << std::optional<int>(0) << QString();
        QTest::newRow("negative budget") << QList<int>{1, 2, 3} << std::optional<int>(-4) << QString();
        QTest::newRow("no budget") << QList<int>{1, 2, 3} << std::optional<int>() << QString();
        // 1.25 and 0.75 pages round to even as C does.
        QTest::newRow("tie rounds down") << QList<int>{1, 2, 1} << std::optional<int>(9)
                                         << u"10 eighths scheduled vs budget of 9 (~1.2 pages)."_qs;
        QTest::newRow("tie rounds up") << QList<int>{1, 1} << std::optional<int>(1)
                                       << u"6 eighths scheduled vs budget of 1 (~0.8 pages)."_qs;
    }
    void budget()
    {
        QFETCH(QList<int>, scheduled);
        QFETCH(std::optional<int>, budget);
        QFETCH(QString, detail);
        // The scenes share the place KITCHEN, so the order of the day cannot add a company move
        // flag. The extra line break leaves a blank line before the next heading.
        Draft draft = planned(sized(u"INT. KITCHEN - DAY"_qs, 3) + u"\n"_qs + sized(u"INT. KITCHEN - NIGHT"_qs, 4)
                              + u"\n"_qs + sized(u"INT. KITCHEN - DUSK"_qs, 6));
        const QList<ScriptScene> scenes = scriptScenes(draft);
        QCOMPARE(scenes.size(), 3);
        // The rows of the table rest on these lengths, so they are checked before the rule is.
        QCOMPARE((QList<qint64>{scenes[0].eighths, scenes[1].eighths, scenes[2].eighths}), (QList<qint64>{3, 4, 6}));
        QList<QUuid> ids;
        for (int n : scheduled)
            ids << (n == 0 ? QUuid::createUuid() : draft.planning->sceneIDs.at(n - 1));
        ShootDay d = day(u"Day 1"_qs, monday, ids);
        d.eighthsBudget = budget;
        draft.planning->shootDays = QList<ShootDay>{d};

        const QStringList expected = detail.isEmpty()
            ? QStringList{}
            : QStringList{u"Critical | Day 1 over page budget | "_qs + detail + u" | -"_qs};
        QCOMPARE(describe(Continuity::warnings(draft)), expected);
    }

    void companyMoves_data()
    {
        QTest::addColumn<QList<int>>("scheduled");  // 1 KITCHEN, 2 STREET, 3 KITCHEN at night, 0 removed
        QTest::addColumn<QStringList>("titles");
        // Kitchen, street, kitchen, street is three changes of place, the fewest that raise the
        // flag; the next row has two and stays silent.
        QTest::newRow("three moves") << QList<int>{1, 2, 3, 2} << QStringList{u"Day 1 has 3 company moves"_qs};
        QTest::newRow("two moves") << QList<int>{1, 2, 3} << QStringList{};
        QTest::newRow("removed scenes take no part") << QList<int>{1, 0, 2, 0, 1, 0, 2} << QStringList{u"Day 1 has 3 company moves"_qs};
        // Without the removed scene the day reads kitchen, kitchen, street, kitchen. Day and night
        // in one place are not a move, so two moves remain.
        QTest::newRow("removed scene between the same place") << QList<int>{1, 0, 3, 2, 1} << QStringList{};
        QTest::newRow("four moves") << QList<int>{2, 1, 2, 1, 2} << QStringList{u"Day 1 has 4 company moves"_qs};
    }
    void companyMoves()
    {
        QFETCH(QList<int>, scheduled);
        QFETCH(QStringList, titles);
        Draft draft = planned(u"INT. KITCHEN - DAY\n\nA.\n\nEXT. STREET - DAY\n\nB.\n\nINT. KITCHEN - NIGHT\n\nC.\n"_qs);
        QList<QUuid> ids;
        for (int n : scheduled)
            ids << (n == 0 ? QUuid::createUuid() : draft.planning->sceneIDs.at(n - 1));
        draft.planning->shootDays = QList<ShootDay>{day(u"Day 1"_qs, monday, ids)};
        const QList<ContinuityWarning> warnings = Continuity::warnings(draft);
        // QFETCH names the variable after its column, so the local titles hides the helper
        // function; the leading :: reaches the function.
        QCOMPARE(::titles(warnings), titles);
        for (const ContinuityWarning &w : warnings) {
            QCOMPARE(w.severity, ContinuityWarning::Severity::info);
            QCOMPARE(w.detail, u"Many location changes in one day slow production. Consider regrouping by location."_qs);
            QVERIFY(!w.sceneNumber);
        }
    }

    void turnaround_data()
    {
        // Scenes: 1 EXT night, 2 INT day, 3 I/E day, 4 OTHER, 5 INT night, 6 EXT day; 0 removed.
        QTest::addColumn<QList<int>>("first");
        QTest::addColumn<QDateTime>("firstDate");
        QTest::addColumn<QList<int>>("second");
        QTest::addColumn<QDateTime>("secondDate");
        QTest::addColumn<bool>("flagged");
        const QDateTime mon(QDate(2026, 5, 4), QTime(18, 0));
        const QDateTime tue(QDate(2026, 5, 5), QTime(6, 0));
        const QDateTime wedEarly(QDate(2026, 5, 6), QTime(0, 30));
        // Just the scenes at the meeting point count: Monday ends on scene 1, an exterior night,
        // and Tuesday starts on scene 2, an interior day.
        QTest::newRow("next calendar day") << QList<int>{2, 1} << mon << QList<int>{2, 1} << tue << true;
        // From Monday 23:00 to Wednesday 00:30 is 25.5 hours, but the dates are two days apart, so
        // there is no flag.
        QTest::newRow("two calendar days, even when close in hours")
            << QList<int>{1} << mon.addSecs(5 * 3600) << QList<int>{6} << wedEarly << false;
        QTest::newRow("same day") << QList<int>{5} << mon << QList<int>{6} << mon.addSecs(3600) << true;
        // With equal times the name has to decide. The days are stored with Day 2 first, and in
        // that order the earlier day would end on scene 6, a day scene, and nothing would be
        // flagged.
        QTest::newRow("same instant") << QList<int>{5} << mon << QList<int>{6} << mon << true;
        QTest::newRow("next starts I/E") << QList<int>{1} << mon << QList<int>{3, 2} << tue << false;
        QTest::newRow("next starts OTHER") << QList<int>{1} << mon << QList<int>{4} << tue << false;
        QTest::newRow("previous ends by day") << QList<int>{1, 2} << mon << QList<int>{2} << tue << false;
        // The removed scenes are passed over at both ends, which leaves scene 1 followed by scene
        // 6.
        QTest::newRow("removed scenes skipped") << QList<int>{1, 0} << mon << QList<int>{0, 6} << tue << true;
        // With no scene left in the first day there is nothing to say it ended at night.
        QTest::newRow("previous has no linked scene") << QList<int>{0} << mon << QList<int>{2} << tue << false;
        // Across the spring change: Saturday late to Sunday late is one calendar day (23 hours later
        // plus a bit), Saturday late to Monday just after midnight two.
        QTest::newRow("spring change, next day")
            << QList<int>{1} << QDateTime(QDate(2026, 3, 7), QTime(23, 30)) << QList<int>{2}
            << QDateTime(QDate(2026, 3, 8), QTime(23, 50)) << true;
        // One hour is skipped, so just 23 hours 40 minutes pass between the two starts. Counting
        // elapsed time in place of dates would treat them as less than a day apart and raise a
        // flag.
        QTest::newRow("spring change, two days")
            << QList<int>{1} << QDateTime(QDate(2026, 3, 7), QTime(23, 30)) << QList<int>{2}
            << QDateTime(QDate(2026, 3, 9), QTime(0, 10)) << false;
    }
    void turnaround()
    {
        QFETCH(QList<int>, first);
        QFETCH(QDateTime, firstDate);
        QFETCH(QList<int>, second);
        QFETCH(QDateTime, secondDate);
        QFETCH(bool, flagged);
        Draft draft = planned(u"EXT. PIER - NIGHT\n\nA.\n\nINT. KITCHEN - DAY\n\nB.\n\nINT./EXT. CAR - DAY\n\nC.\n\n"
                              ".MONTAGE\n\nD.\n\nINT. ATTIC - NIGHT\n\nE.\n\nEXT. FIELD - DAY\n\nF.\n"_qs);
        const QList<ScriptScene> scenes = scriptScenes(draft);
        QCOMPARE(scenes.size(), 6);
        // The leading period makes MONTAGE a heading with neither INT nor EXT. The "next starts
        // OTHER" row depends on this band, so it is checked first.
        QCOMPARE(scenes[3].stripBand(), StripBand::other);
        const auto ids = [&](const QList<int> &numbers) {
            QList<QUuid> list;
            for (int n : numbers)
                list << (n == 0 ? QUuid::createUuid() : draft.planning->sceneIDs.at(n - 1));
            return list;
        };
        // Stored in reverse: the rule follows the sorted order.
        draft.planning->shootDays = QList<ShootDay>{day(u"Day 2"_qs, secondDate, ids(second)),
                                                    day(u"Day 1"_qs, firstDate, ids(first))};
        const QList<ContinuityWarning> warnings = Continuity::warnings(draft);
        const QStringList expected = flagged
            ? QStringList{u"Warning | Tight turnaround into Day 2 | Previous day ends on night work and the next day "
                          "starts day exterior/interior within one calendar day. | -"_qs}
            : QStringList{};
        QCOMPARE(describe(warnings), expected);
    }

    void emptyDayBreaksThePair()
    {
        Draft draft = planned(u"EXT. PIER - NIGHT\n\nA.\n\nINT. KITCHEN - DAY\n\nB.\n"_qs);
        const QList<QUuid> &ids = draft.planning->sceneIDs;
        const QDateTime mon(QDate(2026, 5, 4), QTime(18, 0));
        // Day 1 ends on an exterior night and Day 2 starts on an interior day two minutes later,
        // which would be flagged if they were neighbours. The empty Day 1b sorts between them, and
        // the rule does not look past it.
        draft.planning->shootDays = QList<ShootDay>{day(u"Day 1"_qs, mon, {ids[0]}),
                                                    day(u"Day 1b"_qs, mon.addSecs(60), {}),
                                                    day(u"Day 2"_qs, mon.addSecs(120), {ids[1]})};
        QVERIFY(Continuity::warnings(draft).isEmpty());
    }

    void storyBeat_data()
    {
        QTest::addColumn<QString>("fourth");  // the fourth scene's text
        QTest::addColumn<std::optional<QString>>("beat");
        QTest::addColumn<bool>("flagged");
        const QString longScene = spoken(u"INT. HALL - NIGHT"_qs, 121);
        // The flag starts above 120 words: 121 raise it, while the 120 of the next row do not. An
        // unset beat means that no breakdown is stored for the scene.
        QTest::newRow("121 words, no action line, no breakdown") << longScene << std::optional<QString>() << true;
        QTest::newRow("120 words") << spoken(u"INT. HALL - NIGHT"_qs, 120) << std::optional<QString>() << false;
        QTest::newRow("with a story beat") << longScene << std::optional<QString>(u"Ann decides."_qs) << false;
        QTest::newRow("beat of white space") << longScene << std::optional<QString>(u"  \n "_qs) << true;
        // Unlike the first row, a breakdown is stored here but its beat is empty, which counts as
        // no beat.
        QTest::newRow("empty breakdown") << longScene << std::optional<QString>(QString()) << true;
        QTest::newRow("with a summary")
            << QString(longScene).replace(u"ANN\n"_qs, u"She waits.\n\nANN\n"_qs) << std::optional<QString>() << false;
    }
    void storyBeat()
    {
        QFETCH(QString, fourth);
        QFETCH(std::optional<QString>, beat);
        QFETCH(bool, flagged);
        // The first three scenes are a few words long and have an action line, so a flag can come
        // just from the fourth.
        Draft draft = planned(u"INT. A - DAY\n\nA.\n\nINT. B - DAY\n\nB.\n\nINT. C - DAY\n\nC.\n\n"_qs + fourth);
        QCOMPARE(draft.planning->sceneIDs.size(), 4);
        if (beat) {
            Breakdown b;
            b.storyBeat = *beat;
            draft.planning->breakdowns.insert(draft.planning->sceneIDs[3], b);
        }
        const QStringList expected =
            flagged ? QStringList{u"Info | Scene 4 needs a story beat | INT. HALL - NIGHT | 4"_qs} : QStringList{};
        QCOMPARE(describe(Continuity::warnings(draft)), expected);
        // Passing in scenes that are already parsed must give the same warnings as letting the
        // call parse the draft itself.
        QCOMPARE(describe(Continuity::warnings(draft, scriptScenes(draft))), expected);

        // A scene past the end of the plan's ids is never flagged.
        draft.planning->sceneIDs.removeLast();
        QVERIFY(Continuity::warnings(draft).isEmpty());
    }

    void ruleOrder()
    {
        // Every rule fires, each twice where it can; the list is in rule order, days sorted.
        const QString source = u"EXT. PIER - NIGHT\n\nA.\n\nINT. KITCHEN - DAY\n\nB.\n\n"_qs
            + spoken(u"INT. HALL - NIGHT"_qs, 130) + u"\n"_qs + spoken(u"EXT. YARD - NIGHT"_qs, 130);
        Draft draft = planned(source);
        Planning &p = *draft.planning;
        const QList<QUuid> ids = p.sceneIDs;
        BreakdownItem item;
        item.name = u"Hat"_qs;
        BreakdownTag lost;
        lost.itemID = item.id;
        // The range is left unset, so this tag needs review although its scene is still in the
        // script.
        lost.sceneID = ids[1];
        p.tagCatalog = BreakdownCatalog{{item}, {lost}};
        Shot loose;
        loose.title = u"Loose"_qs;
        p.shots = {loose};
        const QDateTime mon(QDate(2026, 5, 4), QTime(18, 0));
        // Scenes 2, 1, 2, 1, 3 make four moves and end on an interior night; Day 2 below makes
        // four as well and ends on an exterior night. A budget of one eighth is exceeded by either
        // day.
        ShootDay a = day(u"Day 10"_qs, mon, {ids[1], ids[0], ids[1], ids[0], ids[2]});
        a.eighthsBudget = 1;
        ShootDay b = day(u"Day 2"_qs, mon, {ids[0], ids[1], ids[0], ids[1], ids[3]});
        b.eighthsBudget = 1;
        ShootDay c = day(u"Day 3"_qs, mon.addDays(1), {ids[1]});
        // Stored as Day 10, Day 3, Day 2 and expected as Day 2, Day 10, Day 3. The date comes
        // first, which puts Day 3 last; at the same instant the names decide, with their numbers
        // read by value.
        p.shootDays = QList<ShootDay>{a, c, b};
        // The tight turnarounds follow from that order: Day 2 ends on scene 4 at night and Day 10
        // starts on scene 2 by day, then Day 10 ends on scene 3 at night and Day 3 starts on scene
        // 2.
        QCOMPARE(titles(Continuity::warnings(draft)),
                 (QStringList{u"Tag needs review"_qs, u"Unassigned shot"_qs, u"Day 2 over page budget"_qs,
                              u"Day 10 over page budget"_qs, u"Day 2 has 4 company moves"_qs,
                              u"Day 10 has 4 company moves"_qs, u"Tight turnaround into Day 10"_qs, u"Tight turnaround into Day 3"_qs,
                              u"Scene 3 needs a story beat"_qs, u"Scene 4 needs a story beat"_qs}));
    }
};

QTEST_GUILESS_MAIN(TestContinuity)
#include "tst_continuity.moc"

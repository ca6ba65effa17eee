// The day-out-of-days grid: who is in it, in which order, and the marks of each day.
#include "planning/dayoutofdays.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using DayOutOfDays::Row;

namespace {

// The number has to be the scene's place in the list counted from 1, because Project::id() turns a
// number into an id by position. The text range keeps its default, since these scenes go straight
// to the matrix and no script is parsed.
ScriptScene scene(int number, const QStringList &cast)
{
    ScriptScene made;
    made.number = number;
    made.title = u"INT. ROOM %1 - DAY"_s.arg(number);
    made.cast = cast;
    return made;
}

// Stands in for the cue list of a script. Empty names are passed on as they are, so a test can
// check that the matrix drops them.
QList<CharacterStat> characters(const QStringList &names)
{
    QList<CharacterStat> stats;
    for (const QString &name : names) {
        CharacterStat stat;
        stat.name = name;
        stats.append(stat);
    }
    return stats;
}

// "SW W · WF (3)".
QString marks(const Row &row)
{
    // The count is asked from the row and not taken from the texts, so marks and total are checked
    // against each other: SW and WF give "SW WF (2)". A row without marks gives just "(0)".
    QStringList texts;
    for (DOODMark mark : row.marks)
        texts.append(rawValue(mark));
    texts.append(u"(%1)"_s.arg(row.count()));
    return texts.join(u' ');
}

// A project of parsed scenes with ids, and days holding scenes by number ("1 3", "" for none),
// all on consecutive dates in the order given.
struct Project {
    // The draft's source stays empty, so the scenes are kept beside it and handed to the matrix
    // separately.
    QList<ScriptScene> scenes;
    Draft draft;

    Project(const QList<ScriptScene> &parsed, const QStringList &days) : scenes(parsed)
    {
        draft.planning = Planning();
        // The ids have to exist before the days are built, because id() reads them for each scene
        // number below.
        for (qsizetype i = 0; i < scenes.size(); ++i)
            draft.planning->sceneIDs.append(QUuid::createUuid());
        QList<ShootDay> stored;
        for (qsizetype d = 0; d < days.size(); ++d) {
            ShootDay day;
            day.name = u"Day %1"_s.arg(d + 1);
            // Day d falls on June d + 1, so a project can have at most 30 days before the date
            // becomes invalid.
            day.date = Date::fromDateTime(QDateTime(QDate(2026, 6, int(d) + 1), QTime(0, 0)));
            // Skipping empty parts is what makes "" a day without scenes. Otherwise the split
            // would give one empty text, read as number 0, and id(0) would look up position -1.
            for (const QString &number : days.at(d).split(u' ', Qt::SkipEmptyParts))
                day.sceneIDs.append(id(number.toInt()));
            stored.append(day);
        }
        draft.planning->shootDays = stored;
    }
    // Numbers run from 1 to the count of ids; at() does not accept a position outside the list.
    QUuid id(int number) const { return draft.planning->sceneIDs.at(number - 1); }
    // Without cues, the people in the grid come from scene casts and breakdowns alone.
    QList<Row> rows(const QStringList &cues = {}) const
    {
        return DayOutOfDays::matrix(draft, scenes, characters(cues));
    }
};

QString grid(const QList<Row> &rows)
{
    QStringList lines;
    for (const Row &row : rows)
        lines.append(row.person + u": "_s + marks(row));
    return lines.join(u" | "_s);
}

} // namespace

class TestDayOutOfDays : public QObject {
    Q_OBJECT

private slots:
    void marksParseOnlyTheirOwnTexts()
    {
        for (DOODMark mark : allDOODMarks())
            QCOMPARE(parseDOODMark(rawValue(mark)), mark);
        // The mark for no work is a middle dot, which is why the full stop below must not parse,
        // just as lower-case "sw" must not.
        QCOMPARE(rawValue(DOODMark::empty), u"\u00B7"_s);
        QCOMPARE(parseDOODMark(u"sw"_s), std::nullopt);
        QCOMPARE(parseDOODMark(u"."_s), std::nullopt);
    }

    void marksFollowTheWorkingDays_data()
    {
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QString>("grid");
        // Scene 1 has ANN, scene 2 BO, scene 3 ANN and BO.
        QTest::newRow("days 1, 2 and 4 of four: start, work, gap, finish")
            << QStringList{u"1"_s, u"3"_s, QString(), u"1"_s}
            << u"ANN: SW W \u00B7 WF (3) | BO: \u00B7 SWF \u00B7 \u00B7 (1)"_s;
        // Only BO is in scene 2, so the third day is both first and last and reads SWF, while ANN
        // keeps a row of four empty marks.
        QTest::newRow("a single day of four") << QStringList{QString(), QString(), u"2"_s, QString()}
                                              << u"ANN: \u00B7 \u00B7 \u00B7 \u00B7 (0) | BO: \u00B7 \u00B7 SWF \u00B7 (1)"_s;
        // ANN is in scenes 1 and 3 and so starts on the first day and finishes on the second. BO
        // is in scene 3 alone, which makes the second day SWF.
        QTest::newRow("both days of two") << QStringList{u"1"_s, u"3"_s} << u"ANN: SW WF (2) | BO: \u00B7 SWF (1)"_s;
        QTest::newRow("no days: rows without marks") << QStringList() << u"ANN: (0) | BO: (0)"_s;
        QTest::newRow("an empty day is nobody's first or last")
            << QStringList{QString(), u"1"_s, QString(), u"3"_s, QString()}
            << u"ANN: \u00B7 SW \u00B7 WF \u00B7 (2) | BO: \u00B7 \u00B7 \u00B7 SWF \u00B7 (1)"_s;
    }

    void marksFollowTheWorkingDays()
    {
        QFETCH(QStringList, days);
        QFETCH(QString, grid);
        const Project project({scene(1, {u"ANN"_s}), scene(2, {u"BO"_s}), scene(3, {u"ANN"_s, u"BO"_s})}, days);
        // The leading :: picks the function, which the fetched column of the same name hides here.
        QCOMPARE(::grid(project.rows({u"ANN"_s, u"BO"_s})), grid);
    }

    void castComesFromCuesBreakdownsAndRemovedScenes()
    {
        Project project({scene(1, {u"ANN"_s}), scene(2, {})}, {u"1"_s, u"2"_s});
        // Only in a breakdown's cast; upper-cased there.
        project.draft.planning->breakdowns[project.id(2)].cast = u"ferris, ann"_s;
        // A scene that left the script still brings its breakdown's cast.
        const QUuid removed = QUuid::createUuid();
        // The plan now has three ids for two parsed scenes, so this last one has no scene of the
        // script behind it.
        project.draft.planning->sceneIDs.append(removed);
        project.draft.planning->breakdowns[removed].cast = u"Gus"_s;
        (*project.draft.planning->shootDays)[1].sceneIDs.append(removed);
        // A cue on no scheduled scene gets a row of nothing; an empty name gets none.
        QCOMPARE(grid(project.rows({u"ZED"_s, QString(), u"ANN"_s})),
                 u"ANN: SW WF (2) | FERRIS: \u00B7 SWF (1) | GUS: \u00B7 SWF (1) | ZED: \u00B7 \u00B7 (0)"_s);
    }

    void namesDifferingInCaseAreTwoPeopleAndCanonicalFormsOne()
    {
        // The same name in two encodings: one code point for the accented letter, or a plain E
        // followed by a combining accent. The two scenes must join into one row that works both
        // days, shown in the composed form.
        const QString composed = u"JOS\u00C9"_s;
        const QString decomposed = u"JOSE\u0301"_s;
        const Project project({scene(1, {u"McCOY"_s, composed}), scene(2, {u"MCCOY"_s, decomposed})},
                              {u"1"_s, u"2"_s});
        // Plain order puts upper-case letters first: "MC" before "Mc".
        QCOMPARE(grid(project.rows({u"McCOY"_s})),
                 u"JOS\u00C9: SW WF (2) | MCCOY: \u00B7 SWF (1) | McCOY: SWF \u00B7 (1)"_s);
    }

    void daysOfOneDateGoByNameAsTheyAreShown()
    {
        Project project({scene(1, {u"ANN"_s}), scene(2, {u"BO"_s})}, {u"1"_s, u"2"_s});
        QList<ShootDay> &days = *project.draft.planning->shootDays;
        days[0].name = u"Day 10"_s;
        days[1].name = u"Day 2"_s;
        // With equal dates the name decides, and its number counts as a number: "Day 2" comes
        // before "Day 10", although plain text order would turn them round. BO's day, stored
        // second, is therefore the first column.
        days[1].date = days[0].date;
        QCOMPARE(grid(project.rows()), u"ANN: \u00B7 SWF (1) | BO: SWF \u00B7 (1)"_s);
    }

    void noPlanMeansNoDaysAndTheCuesStill()
    {
        // This draft has no planning at all, unlike a Project with an empty list of days. The row
        // stays, with no marks.
        Draft draft;
        const QList<Row> rows = DayOutOfDays::matrix(draft, {scene(1, {u"ANN"_s})}, characters({u"ANN"_s}));
        QCOMPARE(grid(rows), u"ANN: (0)"_s);
        QVERIFY(DayOutOfDays::matrix(draft, {}, {}).isEmpty());
    }

    void subtitleCountsCastAndDays()
    {
        QCOMPARE(DayOutOfDays::subtitle(7, 4),
                 u"7 cast  \u00B7  4 shoot days  \u00B7  W work \u00B7 SW start \u00B7 WF finish \u00B7 SWF only day"_s);
        // With no days the hint replaces the whole line, the cast count included.
        QCOMPARE(DayOutOfDays::subtitle(3, 0), u"Create shoot days to build a cast work grid."_s);
    }
};

QTEST_GUILESS_MAIN(TestDayOutOfDays)
#include "tst_dayoutofdays.moc"

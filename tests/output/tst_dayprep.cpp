/*
 * Checks what is produced for one shoot day: CSV sheets, packet entries, summary text and the
 * package folder that gathers them. The first slots pin each sheet to literal text built from
 * productionFixture(); the package slots then compare the written files with what the same sheet
 * functions return, so a wrong sheet and a wrong package fail in different places. Slots build
 * their own fixture and write into a temporary folder of their own. They share just the data
 * folder and trash path, which initTestCase() has to set before a package is written.
 */
#include "exchange/dayprep.h"
#include "exchange/planningexport.h"
#include "exchange/reportpdf.h"
#include "exchange/scriptpdf.h"
#include "helpers_pdf.h"
#include "helpers_project.h"

#include <QDirIterator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Folders are listed as entries too, so an empty folder in a package still shows, and hidden
// leftovers show as well. Paths are relative to the folder, which keeps the random temporary name
// out of the expected lists.
QStringList listing(const QString &folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(QDir(folder).relativeFilePath(it.next()));
    // The iterator gives entries in whatever order the file system has them; sorting makes the
    // comparison stable.
    paths.sort();
    return paths;
}

// A file that cannot be opened reads as empty, so a missing file fails the comparison with its
// expected content instead of stopping here.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the slots in declaration order on one object. Changes a slot makes to its fixture
// stay in its local copy and do not reach the next slot.
class TestDayPrep : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A data folder of this test's own, so that its trash is not shared with tests running
        // at the same time.
        QVERIFY(m_data.isValid());
        // This has to come before the location is asked for in the next step and before the first
        // package is written, since Qt derives the data location from this variable.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
        m_trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
        // Proves that the variable took effect. Without this, a platform that ignores it would
        // have the replaced package looked for, and put, in the user's own trash.
        QVERIFY(m_trash.startsWith(m_data.path()));
    }

    // The project sheet keeps a scene's props as typed, stray commas and spaces included, and
    // appends the tagged item: "chair,, lamp , table" plus "Knife (needs review)". The day's pull
    // sheet splits that same text into items. The story beat '=1+1 carries a leading apostrophe,
    // which makes a spreadsheet show it as text instead of computing it. A scene without shots
    // counts 0 and is still listed.
    void sceneBreakdown()
    {
        const ProductionFixture f = productionFixture();
        QCOMPARE(PlanningExport::breakdownCSV(f.draft),
                 QByteArray("\"Scene\",\"Heading\",\"Location\",\"Interior/Exterior\",\"Time\",\"Eighths\",\"Words\",\"Cast\","
                            "\"Story Beat\",\"Props\",\"Wardrobe & Makeup\",\"Sound\",\"Production Notes\",\"Shots\",\"Extras\",\"Effects\"\r\n"
                            "\"1\",\"INT. KITCHEN - NIGHT\",\"KITCHEN\",\"INT.\",\"NIGHT\",\"1\",\"2\",\"WREN\",\"'=1+1\","
                            "\"chair,, lamp , table, Knife (needs review)\",\"\",\"\",\"Quiet on set\",\"1\",\"\",\"\"\r\n"
                            "\"2\",\"EXT. ROAD - DAY\",\"ROAD\",\"EXT.\",\"DAY\",\"1\",\"5\",\"DRIVER, ODA\",\"A car passes.\","
                            "\"Lamp\",\"coat\",\"\",\"\",\"1\",\"\",\"\"\r\n"
                            "\"3\",\"INT. ATTIC - NIGHT\",\"ATTIC\",\"INT.\",\"NIGHT\",\"1\",\"1\",\"\",\"Dust.\","
                            "\"\",\"\",\"\",\"\",\"0\",\"\",\"\"\r\n"));
        // A project without planning still lists its scenes; the caller's project stays unprepared.
        Draft bare;
        // Only the script text is set, so the scene number and heading in the row can come from
        // nowhere but the source.
        bare.source = QStringLiteral("INT. KITCHEN - NIGHT\n\nRain.\n");
        QVERIFY(PlanningExport::breakdownCSV(bare).contains("\"1\",\"INT. KITCHEN - NIGHT\""));
        QVERIFY(!bare.planning);
        Draft empty;
        // Rows end in CR LF, so one line end means the header row and nothing after it.
        QCOMPARE(PlanningExport::breakdownCSV(empty).count("\r\n"), 1);
    }

    // The same rows feed two outputs that number scenes differently: the CSV writes scene 1 as
    // "1", while a report entry pads it to "01".
    void taggedItems()
    {
        const ProductionFixture f = productionFixture();
        QCOMPARE(PlanningExport::taggedItemsCSV(breakdownTagRows(f.draft)),
                 QByteArray("\"Department\",\"Item\",\"Scene\",\"Heading\",\"Script Text\",\"Status\"\r\n"
                            "\"Props\",\"Knife\",\"1\",\"INT. KITCHEN - NIGHT\",\"knife\",\"Needs Review\"\r\n"
                            "\"Props\",\"Lamp\",\"2\",\"EXT. ROAD - DAY\",\"car\",\"Linked\"\r\n"));
        // With no department chosen the title has to name it, as in "Knife · Props". With one
        // chosen, the subtitle already says it and the title is the bare item, as "Lamp" below.
        const QList<PlanningExport::ReportEntry> all = PlanningExport::taggedItemsEntries(breakdownTagRows(f.draft), std::nullopt);
        QCOMPARE(all.first(), (PlanningExport::ReportEntry{
                                  QStringLiteral("Knife \u00b7 Props"),
                                  QStringLiteral("01 \u00b7 INT. KITCHEN - NIGHT \u00b7 Needs Review \u2014 \u201cknife\u201d")}));
        const auto props = PlanningExport::taggedItemsEntries(breakdownTagRows(f.draft), BreakdownDepartment::props);
        QCOMPARE(props.at(1).title, QStringLiteral("Lamp"));
        // No rows still give one entry, with an empty title, so that a report is not blank.
        QCOMPARE(PlanningExport::taggedItemsEntries({}, std::nullopt),
                 (QList<PlanningExport::ReportEntry>{{QString(), QStringLiteral("No tagged items.")}}));
        QCOMPARE(PlanningExport::taggedItemsSubtitle(std::nullopt), QStringLiteral("All Departments \u00b7 Tagged Items"));
        QCOMPARE(PlanningExport::taggedItemsSubtitle(BreakdownDepartment::wardrobe),
                 QStringLiteral("Wardrobe & Makeup \u00b7 Tagged Items"));
    }

    // The three sheets treat the removed scene differently. The breakdown leaves it out but keeps
    // the positions of the others, giving Order 1 and 3. The shot list and the pull sheet keep its
    // rows in their place in the day, with "?" as the scene number, because its shots and props
    // still need attention. In the pull sheet the kitchen's "chair,, lamp , table, Knife (needs
    // review)" becomes four rows: the piece between the two commas is empty and gives none.
    void daySheets()
    {
        const ProductionFixture f = productionFixture();
        // The removed second scene leaves a gap in Order.
        QCOMPARE(DayPrep::dayBreakdownCSV(f.draft, f.day),
                 QByteArray("\"Order\",\"Scene\",\"Heading\",\"Location\",\"Time\",\"Eighths\",\"Cast\",\"Story Beat\","
                            "\"Props\",\"Wardrobe\",\"Sound\",\"Notes\"\r\n"
                            "\"1\",\"2\",\"EXT. ROAD - DAY\",\"ROAD\",\"DAY\",\"1\",\"DRIVER, ODA\",\"A car passes.\","
                            "\"Lamp\",\"coat\",\"\",\"\"\r\n"
                            "\"3\",\"1\",\"INT. KITCHEN - NIGHT\",\"KITCHEN\",\"NIGHT\",\"1\",\"WREN\",\"'=1+1\","
                            "\"chair,, lamp , table, Knife (needs review)\",\"\",\"\",\"Quiet on set\"\r\n"));
        // Rows follow the day's scene order, 2 before 1, not the script's. Lens, seconds and
        // preferred take are empty fields when unset, so the columns stay aligned.
        QCOMPARE(DayPrep::dayShotListCSV(f.draft, f.day),
                 QByteArray("\"Scene\",\"Shot\",\"Title\",\"Framing\",\"Move\",\"Lens\",\"Seconds\",\"Status\","
                            "\"Preferred Take\",\"Notes\"\r\n"
                            "\"2\",\"02.01\",\"Car\",\"Wide\",\"Locked\",\"\",\"5\",\"Ready\",\"2\",\"\"\r\n"
                            "\"?\",\"U.02\",\"Lost\",\"Wide\",\"Locked\",\"\",\"\",\"Planned\",\"\",\"\"\r\n"
                            "\"1\",\"01.01\",\"Sink\",\"Close-up\",\"Locked\",\"50mm\",\"\",\"Planned\",\"\",\"\"\r\n"));
        // Empty pieces between commas are dropped and every item is trimmed.
        QCOMPARE(DayPrep::dayPullSheetCSV(f.draft, f.day),
                 QByteArray("\"Department\",\"Item\",\"Scene\",\"Heading\",\"Source\"\r\n"
                            "\"Props\",\"Lamp\",\"2\",\"EXT. ROAD - DAY\",\"Breakdown/Tags\"\r\n"
                            "\"Wardrobe & Makeup\",\"coat\",\"2\",\"EXT. ROAD - DAY\",\"Breakdown/Tags\"\r\n"
                            "\"Props\",\"rope\",\"?\",\"INT. CELLAR - DAY\",\"Breakdown/Tags\"\r\n"
                            "\"Props\",\"chair\",\"1\",\"INT. KITCHEN - NIGHT\",\"Breakdown/Tags\"\r\n"
                            "\"Props\",\"lamp\",\"1\",\"INT. KITCHEN - NIGHT\",\"Breakdown/Tags\"\r\n"
                            "\"Props\",\"table\",\"1\",\"INT. KITCHEN - NIGHT\",\"Breakdown/Tags\"\r\n"
                            "\"Props\",\"Knife (needs review)\",\"1\",\"INT. KITCHEN - NIGHT\",\"Breakdown/Tags\"\r\n"));
        // Without planning: headers alone.
        Draft bare;
        // The day still lists its scenes, but a draft without planning gives no row for them, not
        // even a "?" row.
        QCOMPARE(DayPrep::dayShotListCSV(bare, f.day).count("\r\n"), 1);
        QCOMPARE(DayPrep::dayPullSheetCSV(bare, f.day).count("\r\n"), 1);
        QCOMPARE(DayPrep::dayBreakdownCSV(bare, f.day).count("\r\n"), 1);
    }

    // Entries come in a fixed order: call details, cast calls, then one for each scene of the day,
    // the removed one included. That makes 2 + 3 = 5 here.
    void dailyPacket()
    {
        ProductionFixture f = productionFixture();
        // Blank text counts as no text: the call details below hold the crew call and no parking
        // line.
        f.day.parking = QStringLiteral("   ");
        const QList<PlanningExport::ReportEntry> entries = PlanningExport::shootDayEntries(f.draft, f.day);
        QCOMPARE(entries.size(), 5);
        QCOMPARE(entries.at(0), (PlanningExport::ReportEntry{QStringLiteral("Call Details"),
                                                             QStringLiteral("Crew call (local time): 07:00")}));
        // The names are gathered from the day's scenes, and a performer without a call time is
        // still listed, with TBD, so that nobody is missing from the calls.
        QCOMPARE(entries.at(1),
                 (PlanningExport::ReportEntry{QStringLiteral("Cast Calls"),
                                              QStringLiteral("DRIVER \u00b7 Call time TBD\nODA \u00b7 Call time TBD\nWREN \u00b7 08:00")}));
        // The first number is the position in the day, the second the scene's number in the
        // script: scene 2 is shot first.
        QCOMPARE(entries.at(2).title, QStringLiteral("1  |  2. EXT. ROAD - DAY"));
        // Fields without content get no line at all, so sound and notes are absent. The same goes
        // inside the shot line: this shot has no lens, and the seconds follow the move directly.
        QCOMPARE(entries.at(2).text,
                 QStringLiteral("Cast: DRIVER, ODA\nStory beat: A car passes.\nProps: Lamp\nWardrobe & Makeup: coat\n"
                                "02.01 Car \u00b7 Wide  \u00b7  Locked  \u00b7  5s \u00b7 Ready\nPreferred take: 2"));
        // The script no longer has this scene, so it has no number to show; its heading survives
        // and it keeps position 2.
        QCOMPARE(entries.at(3).title, QStringLiteral("2  |  Removed scene \u00b7 INT. CELLAR - DAY"));
        QCOMPARE(entries.at(3).text, QStringLiteral("Review: Scene removed from the script\nProps: rope\n"
                                                    "U.02 Lost \u00b7 Wide  \u00b7  Locked \u00b7 Planned"));
        // The date part comes from the day itself, so that just the order and the separators are
        // pinned, not how a date is written.
        QCOMPARE(PlanningExport::shootDaySubtitle(f.day),
                 QStringLiteral("Day 1 \u00b7 ") + f.day.dateLabel() + QStringLiteral(" \u00b7 Daily Production Packet"));

        // A day without scenes or calls has neither a Call Details nor a Cast Calls entry; one
        // placeholder stands for the whole packet.
        ShootDay empty;
        empty.name = QStringLiteral("Day 9");
        QCOMPARE(PlanningExport::shootDayEntries(f.draft, empty),
                 (QList<PlanningExport::ReportEntry>{{QStringLiteral("Scenes"), QStringLiteral("No scenes assigned.")}}));
    }

    void summaryText()
    {
        const ProductionFixture f = productionFixture();
        // The removed scene counts neither as a scene nor in eighths: 2 scenes of 1 eighth each
        // give 2. The two empty lines after the cast enclose the place of the budget and the
        // notes, both unset here. The flag is the Knife tag of the kitchen scene.
        QCOMPARE(DayPrep::summary(f.draft, f.day),
                 QStringLiteral("Wren \u2014 Day 1 \u2014 ") + f.day.dateLabel() + QStringLiteral("\n"
                                "Crew call: 07:00\n"
                                "Address: TBD\n"
                                "Scenes: 2\n"
                                "Eighths: 2\n"
                                "Cast: DRIVER, ODA, WREN\n"
                                "\n"
                                "\n"
                                "Continuity flags for this day: 1\n"
                                "- [Warning] Tag needs review: \u201cKnife\u201d in 01 \u00b7 INT. KITCHEN - NIGHT no longer "
                                "matches the linked script text.\n"));
    }

    // Covers the optional parts of the summary: the budget and notes between the two empty lines,
    // and the section on changed headings, which comes last.
    void summaryWithBudgetNotesAndHeadingChanges()
    {
        ProductionFixture f = productionFixture();
        // The day has 2 eighths, well under 12, so the budget is printed without adding a flag and
        // the count below stays at 1.
        f.day.eighthsBudget = 12;
        f.day.notes = QStringLiteral("Bring rain gear\nand lamps");
        // Unlike the parking line of the packet, a blank address is printed as it is: the space
        // after the colon plus these two make the three spaces expected below. TBD stands for an
        // address that is not set.
        f.day.address = QStringLiteral("  ");
        // The road was scheduled under another heading than the script has now. The kitchen has no
        // recorded heading, so it is not reported as changed.
        f.day.scheduledHeadings = QMap<QUuid, QString>{{f.road, QStringLiteral("EXT. LANE - DAY")}};
        // The planning holds its own copy of each day, so the edited day has to be put back for
        // both to agree.
        f.draft.planning->shootDays = QList<ShootDay>{f.day};
        const QString text = DayPrep::summary(f.draft, f.day);
        QVERIFY(text.contains(QStringLiteral("Address:   \nScenes: 2\n")));
        QVERIFY(text.contains(QStringLiteral("Cast: DRIVER, ODA, WREN\n\nEighths budget: 12\nNotes: Bring rain gear\nand lamps\n\n"
                                             "Continuity flags for this day: 1\n")));
        // endsWith also checks that nothing follows this section, and that the road's shot is
        // listed as one to look at again.
        QVERIFY(text.endsWith(QStringLiteral("matches the linked script text.\n\nScene heading changes to review\n"
                                             "Scene 2. EXT. ROAD - DAY\nScheduled as: EXT. LANE - DAY\n"
                                             "Current script: EXT. ROAD - DAY\nShots to review: 02.01 Car\n")));
    }

    void flagsFollowTheDayNotItsName()
    {
        // "Day 10" is over budget; "Day 1" must not collect its flag although its name is a prefix.
        ProductionFixture f = productionFixture();
        ShootDay tenth;
        tenth.name = QStringLiteral("Day 10");
        tenth.date = Date::fromDateTime(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
        // Two scenes of 1 eighth each make 2 against a budget of 1, which raises the page budget
        // flag.
        tenth.sceneIDs = {f.attic, f.kitchen};
        tenth.eighthsBudget = 1;
        ShootDay first = f.day;
        first.sceneIDs = {f.road};
        f.draft.planning->shootDays = QList<ShootDay>{first, tenth};
        // The kitchen belongs to the tenth day, so its Knife tag would add a second flag and spoil
        // the count of one below.
        f.draft.planning->tagCatalog.reset();

        // The scenes are passed in along with the day, so a caller that has already looked them up
        // need not do it again.
        const QList<ContinuityWarning> ofTenth = DayPrep::flags(f.draft, tenth, DayPrep::presentScenes(f.draft, tenth));
        QCOMPARE(ofTenth.size(), 1);
        QCOMPARE(ofTenth.first().title, QStringLiteral("Day 10 over page budget"));
        QVERIFY(DayPrep::flags(f.draft, first, DayPrep::presentScenes(f.draft, first)).isEmpty());
        // No flags are written as the word None, not as 0.
        QVERIFY(DayPrep::summary(f.draft, first).contains(QStringLiteral("Continuity flags for this day: None\n")));
    }

    // Checks the package's name, its exact set of files, that they hold the sheets, and what a
    // second export does to the first.
    void packageFolder()
    {
        const ProductionFixture f = productionFixture();
        QTemporaryDir parent;
        const PackageFolder::Result result = DayPrep::writePackage(f.draft, f.day, parent.path());
        // The error has to be ruled out first, since the path is dereferenced from here on.
        QVERIFY2(!result.error, qPrintable(result.error.value_or(QString())));
        // The folder is named after the project's title and the day's name, directly inside the
        // chosen folder.
        QCOMPARE(*result.path, QDir(parent.path()).filePath(QStringLiteral("Wren - Day 1 - Day Prep")));
        // DRIVER comes only from a breakdown's cast field: no cue, no sides.
        QCOMPARE(listing(*result.path),
                 (QStringList{QStringLiteral("00-Call-Sheet-Summary.txt"), QStringLiteral("01-Daily-Packet.pdf"),
                              QStringLiteral("02-Script-Sides.pdf"), QStringLiteral("03-Cast-Sides"),
                              QStringLiteral("03-Cast-Sides/ODA.pdf"), QStringLiteral("03-Cast-Sides/WREN.pdf"),
                              QStringLiteral("04-Day-Breakdown.csv"), QStringLiteral("05-Shot-List.csv"),
                              QStringLiteral("06-Department-Pulls.csv"), QStringLiteral("07-Coverage-Editorial.csv")}));
        // Comparing with the sheet function is enough here, as its text is pinned by the slots
        // above.
        QCOMPARE(QString::fromUtf8(readAll(*result.path + QStringLiteral("/00-Call-Sheet-Summary.txt"))),
                 DayPrep::summary(f.draft, f.day));
        QCOMPARE(readAll(*result.path + QStringLiteral("/07-Coverage-Editorial.csv")),
                 PlanningExport::coverageCSV(f.draft, f.day));
        QCOMPARE(readAll(*result.path + QStringLiteral("/04-Day-Breakdown.csv")), DayPrep::dayBreakdownCSV(f.draft, f.day));
        // Reading a PDF needs outside tools. Where they are missing this part is skipped and the
        // replacing below is still tested.
        if (PdfProbe::available()) {
            const QByteArray packet = readAll(*result.path + QStringLiteral("/01-Daily-Packet.pdf"));
            QCOMPARE(PdfProbe::info(packet, QStringLiteral("Pages")), QStringLiteral("1"));
            QVERIFY(PdfProbe::text(packet).contains(QStringLiteral("Cast Calls")));
            QVERIFY(PdfProbe::text(readAll(*result.path + QStringLiteral("/03-Cast-Sides/WREN.pdf"))).contains(QStringLiteral("Stay.")));
        }

        // A second export replaces the package whole; the first goes to the trash.
        const PackageFolder::Result again = DayPrep::writePackage(f.draft, f.day, parent.path());
        QVERIFY(!again.error);
        // One entry means that the second export took the same name, without a number added, and
        // left no working folder behind, hidden or not.
        QCOMPARE(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("Wren - Day 1 - Day Prep")});
        // The trash keeps moved items under "files". The name is unchanged because no package of
        // this name was trashed before this one.
        QVERIFY(QFileInfo::exists(m_trash + QStringLiteral("/files/Wren - Day 1 - Day Prep/00-Call-Sheet-Summary.txt")));
    }

    void packageFilesAreThoseEachSheetMakesAlone()
    {
        // The package reads the script once for every file; each file must still be what its sheet
        // gives on its own, also for a scene on two days, one that left the script and an unknown id.
        ProductionFixture f = productionFixture();
        // Five entries: the road twice, the scene that left the script, an id that belongs to no
        // scene, and the kitchen.
        f.day.sceneIDs = {f.road, f.gone, QUuid::createUuid(), f.kitchen, f.road};
        // Puts the day over budget, so that the flags depend on the page count as well as on the
        // tags.
        f.day.eighthsBudget = 1;
        ShootDay second;
        second.name = QStringLiteral("Day 2");
        second.date = Date::fromDateTime(QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
        // The kitchen is on both days, so work shared between files must not mix up the two.
        second.sceneIDs = {f.kitchen, f.attic};
        f.draft.planning->shootDays = QList<ShootDay>{f.day, second};
        QTemporaryDir parent;
        const PackageFolder::Result result = DayPrep::writePackage(f.draft, f.day, parent.path());
        QVERIFY2(!result.error, qPrintable(result.error.value_or(QString())));
        const QString summary = DayPrep::summary(f.draft, f.day);
        // The Knife tag and the budget make two. Checking the count first makes sure that the
        // comparison below covers a summary with flags in it.
        QVERIFY(summary.contains(QStringLiteral("Continuity flags for this day: 2\n")));
        QCOMPARE(QString::fromUtf8(readAll(*result.path + QStringLiteral("/00-Call-Sheet-Summary.txt"))), summary);
        QCOMPARE(readAll(*result.path + QStringLiteral("/04-Day-Breakdown.csv")), DayPrep::dayBreakdownCSV(f.draft, f.day));
        QCOMPARE(readAll(*result.path + QStringLiteral("/05-Shot-List.csv")), DayPrep::dayShotListCSV(f.draft, f.day));
        QCOMPARE(readAll(*result.path + QStringLiteral("/06-Department-Pulls.csv")),
                 DayPrep::dayPullSheetCSV(f.draft, f.day));
        QCOMPARE(readAll(*result.path + QStringLiteral("/07-Coverage-Editorial.csv")),
                 PlanningExport::coverageCSV(f.draft, f.day));
        // PDFs are compared by their text, because the bytes can differ between two runs, for
        // instance in the creation time.
        if (PdfProbe::available()) {
            QCOMPARE(PdfProbe::text(readAll(*result.path + QStringLiteral("/01-Daily-Packet.pdf"))),
                     PdfProbe::text(*PlanningExport::shootDayPDF(f.draft, f.day)));
            QCOMPARE(PdfProbe::text(readAll(*result.path + QStringLiteral("/02-Script-Sides.pdf"))),
                     PdfProbe::text(*ScriptPDF::makeSides(f.draft, f.day)));
            // A set drops the repeated road: five entries become four ids.
            const QSet<QUuid> ids(f.day.sceneIDs.cbegin(), f.day.sceneIDs.cend());
            QCOMPARE(PdfProbe::text(readAll(*result.path + QStringLiteral("/03-Cast-Sides/WREN.pdf"))),
                     PdfProbe::text(*ScriptPDF::makeCastSides(f.draft, QStringLiteral("WREN"), ids)));
        }
    }

    // A day without scenes still gives a complete package, apart from the script sides, which
    // would have no pages.
    void emptyDayPackage()
    {
        ProductionFixture f = productionFixture();
        ShootDay day;
        day.name = QStringLiteral("Day 2");
        QTemporaryDir parent;
        const PackageFolder::Result result = DayPrep::writePackage(f.draft, day, parent.path());
        QVERIFY(!result.error);
        // The cast folder is made although nobody has sides, and the CSV files are there too.
        QCOMPARE(listing(*result.path),
                 (QStringList{QStringLiteral("00-Call-Sheet-Summary.txt"), QStringLiteral("01-Daily-Packet.pdf"),
                              QStringLiteral("03-Cast-Sides"), QStringLiteral("04-Day-Breakdown.csv"),
                              QStringLiteral("05-Shot-List.csv"), QStringLiteral("06-Department-Pulls.csv"),
                              QStringLiteral("07-Coverage-Editorial.csv")}));
        const QString summary = QString::fromUtf8(readAll(*result.path + QStringLiteral("/00-Call-Sheet-Summary.txt")));
        // Unset values read TBD and counts read 0, while the cast line stays with nothing after
        // its colon and space.
        QVERIFY(summary.contains(QStringLiteral("\nCrew call: TBD\nAddress: TBD\nScenes: 0\nEighths: 0\nCast: \n\n\n")));
    }

    // Titles, day names and cue names all end up in file names, so none may add a folder level,
    // climb out of the chosen folder, hide a file or overwrite another.
    void unsafeNames()
    {
        ProductionFixture f = productionFixture();
        f.draft.title = QStringLiteral("../Up/Out");
        // In Fountain a leading @ forces a character cue, which lets these names through. A/B and
        // A-B become the same file name once the slash is replaced.
        f.draft.source = QStringLiteral("INT. KITCHEN - NIGHT\n\n@A/B\nOne.\n\n@A-B\nTwo.\n\n@.HIDDEN\nThree.\n");
        // The new source has one heading, so the planning gets exactly one scene id to go with it.
        f.draft.planning->sceneIDs = {f.kitchen};
        ShootDay day;
        day.name = QStringLiteral("Day/1");
        day.sceneIDs = {f.kitchen};
        QTemporaryDir parent;
        const PackageFolder::Result result = DayPrep::writePackage(f.draft, day, parent.path());
        QVERIFY(!result.error);
        // Slashes become hyphens, turning "../Up/Out" into "..-Up-Out", and the leading dots then
        // go, leaving "-Up-Out".
        QCOMPARE(QFileInfo(*result.path).fileName(), QStringLiteral("-Up-Out - Day-1 - Day Prep"));
        // The package lies directly in the chosen folder, not above it or in a subfolder.
        QCOMPARE(QFileInfo(*result.path).absolutePath(), QFileInfo(parent.path()).absoluteFilePath());
        // Hidden files are asked for, so that a ".HIDDEN.pdf" would be seen and fail the
        // comparison.
        const QStringList files = QDir(*result.path + QStringLiteral("/03-Cast-Sides")).entryList(QDir::Files | QDir::Hidden);
        // The second A-B gets a number instead of replacing the first. It sorts first because a
        // space comes before a dot.
        QCOMPARE(files, (QStringList{QStringLiteral("A-B 2.pdf"), QStringLiteral("A-B.pdf"), QStringLiteral("HIDDEN.pdf")}));
    }

private:
    // Deleted with the test object, and the trash inside it too.
    QTemporaryDir m_data;
    QString m_trash;
};

// Laying out text for a PDF needs Qt's fonts, and those need a GUI application object.
QTEST_MAIN(TestDayPrep)
#include "tst_dayprep.moc"

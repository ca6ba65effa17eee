/*
 * Compares the shot coverage report with exact CSV text, for all shots and for a single shoot day.
 * The fixture pairs a script of two scenes with four shots, two of which belong to no scene in the
 * script. Its shots are stored out of script order, so the tests also show how rows are sorted and
 * numbered.
 */
#include "exchange/planningexport.h"

#include <QtTest>

namespace {

struct Fixture {
    Draft draft;
    // A new id for each Fixture, so shots and days must take their ids from the same object.
    QUuid kitchen = QUuid::createUuid();
    QUuid road = QUuid::createUuid();
};

Shot shot(const QString &title, std::optional<QUuid> scene)
{
    Shot result;
    result.title = title;
    result.sceneID = scene;
    return result;
}

Fixture fixture()
{
    Fixture f;
    f.draft.title = QStringLiteral("Wren");
    f.draft.source = QStringLiteral("INT. KITCHEN - NIGHT\n\nWREN\nStay.\n\nEXT. ROAD - DAY\n\nA car.\n");
    Planning planning;
    planning.sceneIDs = {f.kitchen, f.road};
    Shot wide = shot(QStringLiteral("Wide on the road"), f.road);
    wide.preferredTake = QStringLiteral("3");
    // Begins with an equals sign and contains quotes, so the report must add an apostrophe in
    // front and also double the quotes.
    wide.coverageNotes = QStringLiteral("=HYPERLINK(\"x\")");
    // An empty title appears in the report as "Untitled Shot".
    Shot close = shot(QString(), f.kitchen);
    close.framing = Framing::close;
    close.movement = CameraMove::push;
    close.lens = QStringLiteral("50mm");
    close.seconds = 4;
    close.status = ShotStatus::filmed;
    planning.shots = {wide, shot(QStringLiteral("Loose"), std::nullopt), close,
                      shot(QStringLiteral("Gone"), QUuid::createUuid())};
    f.draft.planning = planning;
    return f;
}

} // namespace

class TestCsvReports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void coverageOfAllShots()
    {
        const Fixture f = fixture();
        // Shots are numbered within their scene, so the kitchen shot is 01.01 although it is
        // stored third. A shot with no scene and one with an unknown scene share the "U" count.
        // The bytes c2 b7 are a middle dot in UTF-8.
        QCOMPARE(PlanningExport::coverageCSV(f.draft, std::nullopt),
                 QByteArray("\"Scene\",\"Shot\",\"Title\",\"Status\",\"Preferred Take\",\"Coverage Notes\",\"Camera\",\"Seconds\"\r\n"
                            "\"1\",\"01.01\",\"Untitled Shot\",\"Filmed\",\"\",\"\",\"Close-up  \xc2\xb7  Push in  \xc2\xb7  50mm  \xc2\xb7  4s\",\"4\"\r\n"
                            "\"2\",\"02.01\",\"Wide on the road\",\"Planned\",\"3\",\"'=HYPERLINK(\"\"x\"\")\",\"Wide  \xc2\xb7  Locked\",\"\"\r\n"
                            "\"Unassigned\",\"U.01\",\"Loose\",\"Planned\",\"\",\"\",\"Wide  \xc2\xb7  Locked\",\"\"\r\n"
                            "\"Unassigned\",\"U.02\",\"Gone\",\"Planned\",\"\",\"\",\"Wide  \xc2\xb7  Locked\",\"\"\r\n"));
    }

    void coverageOfOneDay()
    {
        const Fixture f = fixture();
        ShootDay day;
        day.name = QStringLiteral("Day 1");
        day.sceneIDs = {f.road, f.kitchen};
        // Script order, not shooting order; shots without a scheduled scene are left out.
        const QList<QByteArray> lines = PlanningExport::coverageCSV(f.draft, day).split('\n');
        // Four pieces: the header, two shots, and the empty piece after the last line end.
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines.at(1).startsWith("\"1\",\"01.01\""));
        QVERIFY(lines.at(2).startsWith("\"2\",\"02.01\""));

        // A day without scenes gives only the header; it must not be taken for "no day", which
        // reports all shots.
        ShootDay empty;
        QCOMPARE(PlanningExport::coverageCSV(f.draft, empty),
                 QByteArray("\"Scene\",\"Shot\",\"Title\",\"Status\",\"Preferred Take\",\"Coverage Notes\",\"Camera\",\"Seconds\"\r\n"));
        Draft bare;
        // A draft without a plan gives the same bare header.
        QCOMPARE(PlanningExport::coverageCSV(bare, std::nullopt), PlanningExport::coverageCSV(f.draft, empty));
    }
};

QTEST_GUILESS_MAIN(TestCsvReports)
#include "tst_csvreports.moc"

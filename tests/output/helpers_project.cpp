/*
 * Builds a small project with its production plan for output tests, and waits for a library's
 * export to end. The fixture creates the scene ids first, since the plan, the breakdowns, shots,
 * tags and shoot day refer to scenes by them. The finished plan is copied into the draft last.
 */
#include "helpers_project.h"

#include "library/library.h"

#include <QTest>

namespace {

Shot shot(const QString &title, std::optional<QUuid> scene)
{
    Shot result;
    result.title = title;
    result.sceneID = scene;
    return result;
}

} // namespace

ProductionFixture productionFixture()
{
    ProductionFixture f;
    f.kitchen = QUuid::createUuid();
    f.road = QUuid::createUuid();
    f.attic = QUuid::createUuid();
    f.gone = QUuid::createUuid();
    f.draft.title = QStringLiteral("Wren");
    f.draft.author = QStringLiteral("Ann Author");
    f.draft.source = QStringLiteral("INT. KITCHEN - NIGHT\n\nWREN\nStay.\n\n"
                                    "EXT. ROAD - DAY\n\nA car passes.\n\nODA\nGo.\n\n"
                                    "INT. ATTIC - NIGHT\n\nDust.\n");
    Planning planning;
    // The ids stand in the order of the headings in the source. The id "gone" is left out, as its
    // scene has no heading there.
    planning.sceneIDs = {f.kitchen, f.road, f.attic};
    SceneAnchor cellar;
    cellar.title = QStringLiteral("INT. CELLAR - DAY");
    planning.anchors.insert(f.gone, cellar);

    Breakdown kitchen;
    kitchen.storyBeat = QStringLiteral("=1+1");
    // Has an empty entry and uneven blanks, as a list typed by hand may.
    kitchen.props = QStringLiteral("chair,, lamp , table");
    kitchen.notes = QStringLiteral("Quiet on set");
    planning.breakdowns.insert(f.kitchen, kitchen);
    Breakdown road;
    road.cast = QStringLiteral("Driver");
    road.wardrobe = QStringLiteral("coat");
    planning.breakdowns.insert(f.road, road);
    Breakdown gone;
    gone.props = QStringLiteral("rope");
    planning.breakdowns.insert(f.gone, gone);

    Shot sink = shot(QStringLiteral("Sink"), f.kitchen);
    sink.framing = Framing::close;
    sink.lens = QStringLiteral("50mm");
    Shot car = shot(QStringLiteral("Car"), f.road);
    car.seconds = 5;
    car.status = ShotStatus::ready;
    car.preferredTake = QStringLiteral("2");
    // The shots are deliberately not in script order: road, no scene, kitchen, then the scene that
    // left the script.
    planning.shots = {car, shot(QStringLiteral("Loose"), std::nullopt), sink, shot(QStringLiteral("Lost"), f.gone)};

    BreakdownCatalog catalog;
    BreakdownItem knife;
    knife.name = QStringLiteral("Knife");
    BreakdownItem lamp;
    lamp.name = QStringLiteral("Lamp");
    catalog.items = {knife, lamp};
    BreakdownTag knifeTag;
    // Tags refer to items by id, so each tag takes the id of an item already built.
    knifeTag.itemID = knife.id;
    knifeTag.sceneID = f.kitchen;
    knifeTag.excerpt = QStringLiteral("knife");
    BreakdownTag lampTag;
    lampTag.itemID = lamp.id;
    lampTag.sceneID = f.road;
    lampTag.excerpt = QStringLiteral("car");
    lampTag.range = TextRange{18, 3};
    catalog.tags = {knifeTag, lampTag};
    planning.tagCatalog = catalog;

    f.day.name = QStringLiteral("Day 1");
    f.day.date = Date::fromDateTime(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    f.day.sceneIDs = {f.road, f.gone, f.kitchen};
    f.day.crewCall = QStringLiteral("07:00");
    f.day.castCalls.insert(QStringLiteral("WREN"), QStringLiteral("08:00"));
    // This is a copy. A later change to f.day does not reach the day inside the draft.
    planning.shootDays = QList<ShootDay>{f.day};

    f.draft.planning = planning;
    return f;
}

bool exportFinished(Library &library)
{
    // qWaitFor keeps processing events while it waits, so the worker's result can be delivered. It
    // returns true at once when nothing is being exported, so start the export first.
    return QTest::qWaitFor([&] { return !library.exporting(); }, 60000);
}

// Planned projects for the Production benchmarks: a script of many scenes with a cast and a shoot
// day, and breakdown tags repeated over a few items.
#pragma once

#include "model/breakdowncatalog.h"
#include "model/draft.h"
#include "planning/projectplanning.h"
#include "planning/shootschedule.h"

#include "dice.h"

#include <QString>
#include <QStringList>
#include <QUuid>

// A script of `scenes` scenes over 300 locations with a cast of 200, planned, with one shoot day
// holding `scheduled` of its scenes: what the Cast, Locations, Shoot Days and Continuity tabs list.
inline Draft scriptPlan(int scenes, int scheduled = 20)
{
    using namespace Qt::StringLiterals;
    Dice dice(41);
    QString source;
    for (int scene = 1; scene <= scenes; ++scene) {
        source += u"%1. WAREHOUSE %2 - %3\n\n"_s.arg(dice.roll(2) ? u"INT"_s : u"EXT"_s)
                      .arg(dice.roll(300))
                      .arg(dice.roll(2) ? u"DAY"_s : u"NIGHT"_s);
        source += u"Rain on the glass. The lantern sits by the radio.\n\n"_s;
        for (int exchange = 0; exchange < 3; ++exchange) {
            source += u"WITNESS %1\nYou said you would be home by six. It is nearly nine.\n\n"_s.arg(dice.roll(200));
            source += u"WITNESS %1\nThe roads were flooded past the bridge.\n\n"_s.arg(dice.roll(200));
        }
    }
    Draft draft;
    draft.title = u"Long Night"_s;
    draft.source = source;
    preparePlanning(draft);
    ShootDay day = ShootSchedule::newDay(draft);
    day.name = u"Day 1"_s;
    day.sceneIDs = draft.planning->sceneIDs.mid(0, scheduled);
    ShootSchedule::saveDay(draft, day);
    return draft;
}

// A script of `scenes` scenes whose four leads each speak in about nine scenes of ten, with a
// witness or two beside them: each lead's Cast card holds a chip for most scenes of the script.
inline Draft leadsPlan(int scenes)
{
    using namespace Qt::StringLiterals;
    Dice dice(43);
    const QStringList leads{u"MARA"_s, u"JONAH"_s, u"THEO"_s, u"ILSE"_s};
    QString source;
    for (int scene = 1; scene <= scenes; ++scene) {
        source += u"%1. HARBOUR OFFICE %2 - NIGHT\n\nRain on the glass. The lantern sits by the radio.\n\n"_s
                      .arg(dice.roll(2) ? u"INT"_s : u"EXT"_s)
                      .arg(dice.roll(40));
        for (const QString &lead : leads) {
            if (dice.roll(10) < 9)
                source += u"%1\nThe roads were flooded past the bridge.\n\n"_s.arg(lead);
        }
        source += u"WITNESS %1\nYou said you would be home by six.\n\n"_s.arg(dice.roll(30));
    }
    Draft draft;
    draft.title = u"Harbour Lights"_s;
    draft.source = source;
    preparePlanning(draft);
    return draft;
}

// Four props tagged `tags` times over a planned draft of at least three scenes: half the tags in
// the first scene, a quarter in each of the next two.
inline void tagRepeatedly(Draft &draft, int tags)
{
    using namespace Qt::StringLiterals;
    BreakdownCatalog catalog;
    const QStringList names{u"station wagon"_s, u"radio"_s, u"map"_s, u"brass keys"_s};
    for (const QString &name : names)
        catalog.items.append(BreakdownItem{QUuid::createUuid(), name, BreakdownDepartment::props});
    catalog.tags.reserve(tags);
    for (int i = 0; i < tags; ++i) {
        const int scene = i % 4 < 2 ? 0 : i % 4 - 1;
        const BreakdownItem &item = catalog.items.at(i % 4);
        BreakdownTag tag;
        tag.itemID = item.id;
        tag.sceneID = draft.planning->sceneIDs.at(scene);
        tag.excerpt = item.name;
        tag.range = TextRange{i % 7, 4};
        catalog.tags.append(tag);
    }
    draft.planning->tagCatalog = catalog;
}

// Re-pairing a plan's stable scene ids with the scenes of a changed script.
#pragma once

#include "model/analysis.h"
#include "model/planning.h"

#include <QList>
#include <QHash>
#include <QString>
#include <QUuid>

#include <optional>

// A heading a scene had and the one it has now.
struct HeadingChange {
    QString former;
    QString now;
};

// Notes on each shoot day that schedules a changed scene the heading it was scheduled under: only
// the first change after scheduling, and none for a change of letter case alone. Once the scene has
// that heading again (an edit undone), the day has nothing left to recall and the entry goes.
void noteFormerHeadings(std::optional<QList<ShootDay>> &shootDays, const QHash<QUuid, HeadingChange> &changes);

// Re-pairs the stable ids with freshly parsed scenes by what is remembered of them, where no edit
// tells where the scenes went: by remembered title and summary, by title, by position, by the
// anchor of a scene that left earlier, else a new id. Notes on shoot days the heading a scheduled
// scene had before the change, and forgets it when the scene has that heading again. Preferred ids
// as many as the scenes are taken as given; callers pass distinct ids.
void relink(Planning &planning, const QList<ScriptScene> &scenes, const std::optional<QList<QUuid>> &preferredIDs);

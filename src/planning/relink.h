// Re-pairing a plan's stable scene ids with the scenes of a changed script.
#pragma once

#include "model/planning.h"

#include <QList>
#include <QUuid>

#include <optional>

// Re-pairs the stable ids with freshly parsed scenes after the script changed: by remembered
// title and summary, by title, by position, by the anchor of a scene that left earlier, else a
// new id. Also notes on shoot days the heading a scheduled scene had before an edit changed it.
// Preferred ids as many as the scenes are taken as given; callers pass distinct ids.
void relink(Planning &planning, const QList<ScriptScene> &scenes, const std::optional<QList<QUuid>> &preferredIDs);

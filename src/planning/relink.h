// Re-pairing a plan's stable scene ids with the scenes of a changed script.
#pragma once

#include "model/analysis.h"
#include "model/planning.h"

#include <QList>
#include <QStringView>
#include <QUuid>

#include <optional>

// What a caller knows of the change the scenes come from: the script the plan was linked to and
// its scenes (paired with the plan's ids by position), the script of the new scenes and, for a
// typed edit, where the two texts differ. The texts must outlive the call.
struct ScriptChange {
    QStringView before;
    const QList<ScriptScene> *previousScenes = nullptr;
    QStringView after;
    std::optional<ScriptAnalysis::Edit> edit;
};

// The most scenes an edit took out that the plan remembers (`Planning::departedScenes`).
inline constexpr qsizetype rememberedDepartures = 64;

// What recognises a scene's text below its heading: a short hash of that text, trimmed.
QString sceneFingerprint(QStringView script, const ScriptScene &scene);

// Re-pairs the stable ids with freshly parsed scenes after the script changed: scenes a typed
// edit left untouched keep their ids; then by remembered title and summary, by title, by position,
// by the place and text of a scene an edit took out lately, by the anchor of a scene that left
// earlier, else a new id. Notes on shoot days the heading a scheduled scene had before an edit
// changed it, and forgets it when the scene has that heading again. With `change`, the ids the
// relink drops are remembered as departed scenes. Preferred ids as many as the scenes are taken as
// given; callers pass distinct ids.
void relink(Planning &planning, const QList<ScriptScene> &scenes, const std::optional<QList<QUuid>> &preferredIDs,
            const ScriptChange *change = nullptr);

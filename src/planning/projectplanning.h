#pragma once

#include "model/analysis.h"
#include "model/draft.h"
#include "model/screenplay.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <optional>

// The planning operations of a project: its plan is created once and kept attached to the right
// scenes while the script changes.

// The parsed scenes of the project's script.
QList<ScriptScene> scriptScenes(const Draft &draft);

// Creates the plan of a project that has none, with a stable id for every scene; the built-in
// sample also gets its sample shots and breakdowns. An existing plan is never rebuilt.
void preparePlanning(Draft &draft);

// Replaces the script text: relinks the scene ids (to the preferred ids when given) and, when
// asked and the project has tags, moves or drops the tag ranges the edit touched. Callers that
// already parsed either text pass its scenes: `previousScenes` must be those of the current
// source, `updatedScenes` those of the new text; with both, `edit` (where the two texts differ,
// as the analysis of the new text found it) spares comparing the scenes it did not reach.
void replaceScript(Draft &draft, const QString &text, const std::optional<QList<QUuid>> &sceneIDs = std::nullopt,
                   bool trackTagChanges = true, const std::optional<QList<ScriptScene>> &previousScenes = std::nullopt,
                   const std::optional<QList<ScriptScene>> &updatedScenes = std::nullopt,
                   const std::optional<ScriptAnalysis::Edit> &edit = std::nullopt);

// Saves the current script (with its scene ids and the tags' ranges) as the newest snapshot; a
// blank name stores none.
void takeSnapshot(Draft &draft, const QString &name = QString());
// Gives tags back the ranges a snapshot kept for them, where their scene is in the script and their
// excerpt stands at that range; other tags stay as they are.
void restoreTagRanges(Draft &draft, const QMap<QUuid, TextRange> &ranges);
// Renames a snapshot; a blank name removes its name. An unknown id changes nothing.
void renameSnapshot(Draft &draft, const QUuid &snapshotID, const QString &name);

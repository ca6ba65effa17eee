#pragma once

#include "model/analysis.h"
#include "model/draft.h"
#include "model/screenplay.h"
#include "planning/scenemarks.h"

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

// The runs of an edit known as one span: [head, oldEnd) of the text became [head, newEnd).
ScriptRuns runsOf(const ScriptAnalysis::Edit &span, bool keystroke = false);
// The one span that holds every run of an edit that grew the text by `growth`; the whole text, of
// `length` before, when there are none.
ScriptAnalysis::Edit spanOf(const QList<Screenplay::TextSplice> &runs, qsizetype length, qsizetype growth);

// Replaces the script text. Scene ids and tag ranges move with the text through the edit's runs
// (see followEdit), where `runs` tell them. Without runs, with preferred ids, or with a plan whose
// ids do not pair with the scenes, the ids are paired by what is remembered of the scenes instead
// (see relink), and, when asked and the project has tags, the scene texts are compared for the tag
// ranges. Callers that already parsed either text pass its scenes:
// `previousScenes` must be those of the current source, `updatedScenes` those of the new text.
void replaceScript(Draft &draft, const QString &text, const std::optional<QList<QUuid>> &sceneIDs = std::nullopt,
                   bool trackTagChanges = true, const std::optional<QList<ScriptScene>> &previousScenes = std::nullopt,
                   const std::optional<QList<ScriptScene>> &updatedScenes = std::nullopt,
                   const std::optional<ScriptRuns> &runs = std::nullopt);

// Saves the current script (with its scene ids and the tags' ranges) as the newest snapshot; a
// blank name stores none.
void takeSnapshot(Draft &draft, const QString &name = QString());
// Gives tags back the ranges a snapshot kept for them, where their scene is in the script and their
// excerpt stands at that range; other tags stay as they are.
void restoreTagRanges(Draft &draft, const QMap<QUuid, TextRange> &ranges);
// Gives back the marks of scene ids that a snapshot kept waiting for their line, for the ids that
// have no scene in the restored script.
void restoreSceneMarks(Draft &draft, const QList<SceneMark> &marks);
// Renames a snapshot; a blank name removes its name. An unknown id changes nothing.
void renameSnapshot(Draft &draft, const QUuid &snapshotID, const QString &name);

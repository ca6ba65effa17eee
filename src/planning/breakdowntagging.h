#pragma once

#include "model/breakdowncatalog.h"
#include "model/common.h"
#include "model/draft.h"
#include "model/screenplay.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// What a selection of script text would be tagged as.
struct TagSelection {
    QUuid sceneID;
    QString excerpt;           // the selection without surrounding white space
    TextRange relativeRange;   // the excerpt's range from the start of its scene
};

// Tagging script text as breakdown items. Ranges are UTF-16 ranges of the project's script;
// `scenes`, when given, must be the parsed scenes of the current script (it saves a parse).

// The scene, excerpt and scene-relative range of a selection, or nothing when it cannot be tagged:
// empty after trimming, spanning a line end or two scenes, before the first heading, or in a
// project without a plan.
std::optional<TagSelection> tagSelection(const Draft &draft, const TextRange &selection,
                                         const std::optional<QList<ScriptScene>> &scenes = std::nullopt);

// Where the selected item could be tagged in its scene: the whole-word, case-insensitive
// occurrences of the excerpt (absolute ranges, text order), or just the selection when it is not
// itself such an occurrence. Empty when the selection cannot be tagged.
QList<TextRange> matchingTagRanges(const Draft &draft, const TextRange &selection);

// Tags the selection as an item of the department (reusing an item of that name), or relinks the
// tag `replacing` to it. False when nothing could be tagged; true otherwise, also when the tag
// already existed.
bool tag(Draft &draft, const TextRange &selection, const QString &name, BreakdownDepartment department,
         const std::optional<QUuid> &replacing = std::nullopt,
         const std::optional<QList<ScriptScene>> &scenes = std::nullopt);

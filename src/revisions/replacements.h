// Applying a set of replacements to a project's script, keeping scene ids and breakdown tags on their text.
#pragma once

#include "model/analysis.h"
#include "model/draft.h"
#include "model/scriptreplacement.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace Screenplay {

// The whole lines the replacement touches, before and after it, each trimmed of line ends at both
// ends (spaces stay). The range must lie inside the text.
std::pair<QString, QString> replacementPreview(const ScriptReplacement &replacement, const QString &text);

} // namespace Screenplay

// The replacements in text order.
QList<ScriptReplacement> sortedReplacements(QList<ScriptReplacement> replacements);

// Whether the set fits the text (see replacedText), found without making the new text.
bool replacementsFit(const QString &source, const QList<ScriptReplacement> &replacements);

// The text with every replacement made, or nothing when the set does not fit the text: a
// replacement that is empty, overlaps another or reaches past the end refuses the whole set.
// Replacements that touch are fine; an empty set gives the text itself.
std::optional<QString> replacedText(const QString &source, const QList<ScriptReplacement> &replacements);

// The scene starts of `replaced`, the text the sorted, fitting set made of `source`, from the
// source's own scene starts: a heading line no replacement reached only moves, and only the lines
// the replacements wrote are read, so a long script is not read through again. The same as
// Screenplay::sceneStarts(replaced).
QList<qsizetype> replacedSceneStarts(const QString &source, const QString &replaced,
                                     const QList<ScriptReplacement> &sorted, const QList<qsizetype> &sourceStarts);

// Applies the whole set to the project's script, or nothing of it (see replacedText). Scene ids and
// tags move with their text through the replacements as through any edit: a heading the set
// rewrote keeps its id, and a tag whose words it replaced needs review until they stand there
// again. True when the script changed. `read` is the caller's
// analysis of the script, when it has one: its scenes spare reading the script again, and it is
// used only when it read this very text (the two share their data).
bool applyReplacements(Draft &draft, const QList<ScriptReplacement> &replacements,
                       const ScriptAnalysis *read = nullptr);

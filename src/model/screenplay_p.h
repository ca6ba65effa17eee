#pragma once

// Internal to the text model: the scene builder with word counts the caller already has, and the
// key under which names count as the same.

#include "model/screenplay.h"

namespace ScreenplayDetail {

// Screenplay::scenes with the words of each line given (one per line), so that the analysis counts
// every line's words once.
QList<ScriptScene> scenes(const QList<ScriptLine> &lines, qsizetype length, const QList<int> *lineWords);

// Names that differ only in Unicode normalisation are one name.
QString nameKey(const QString &name);

} // namespace ScreenplayDetail

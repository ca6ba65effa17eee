// The rules of the continuity panel: its header line, severity badges and the scene a warning opens.
#pragma once

#include "model/screenplay.h"
#include "planning/continuity.h"

#include <QList>
#include <QString>

#include <optional>

namespace ContinuityReport {

// "3 items to review across tags, schedule, and coverage.", or "No flags right now." for none.
QString headerLine(qsizetype warnings);
// "INFO", "WARNING", "CRITICAL".
QString badge(ContinuityWarning::Severity severity);
// The parsed scene the warning names, when the script still has a scene at that number.
std::optional<ScriptScene> scene(const ContinuityWarning &warning, const QList<ScriptScene> &scenes);

} // namespace ContinuityReport

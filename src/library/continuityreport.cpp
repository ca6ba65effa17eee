// The continuity panel's texts and its scene lookup.
#include "library/continuityreport.h"

#include "model/common.h"
#include "model/strings.h"

using namespace Qt::StringLiterals;

namespace ContinuityReport {

// Supplies texts for a count and a severity, and finds the scene a warning points to; each
// function works from its arguments alone.
QString headerLine(qsizetype warnings)
{
    if (warnings == 0)
        return u"No flags right now."_s;
    return u"%1 items to review across tags, schedule, and coverage."_s.arg(warnings);
}

QString badge(ContinuityWarning::Severity severity)
{
    return Strings::upper(rawValue(severity));
}

std::optional<ScriptScene> scene(const ContinuityWarning &warning, const QList<ScriptScene> &scenes)
{
    if (!warning.sceneNumber)
        return std::nullopt;
    // The number counts from one and is used as a position: 3 reads index 2. Null means no scene
    // stands there.
    const ScriptScene *found = at_safe(scenes, qsizetype(*warning.sceneNumber) - 1);
    return found ? std::optional<ScriptScene>(*found) : std::nullopt;
}

} // namespace ContinuityReport

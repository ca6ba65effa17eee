#pragma once

#include "model/draft.h"
#include "model/screenplay.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace Continuity {

// A new random id for a warning, of the form QUuid::createUuid() makes, drawn from the
// application's securely seeded generator rather than from the system for each one: a long
// script's reading makes hundreds of warnings, and asking the system each time costs more than
// the reading.
QUuid newWarningID();

} // namespace Continuity

// One production-continuity flag. Every warning is made with a new id.
struct ContinuityWarning {
    enum class Severity { info, warning, critical };

    QUuid id = Continuity::newWarningID();
    Severity severity = Severity::info;
    QString title;
    QString detail;
    std::optional<int> sceneNumber;  // when the flag is about one scene
    std::optional<QUuid> shootDayID; // when the flag is about one shoot day (names of days may repeat)

    ContinuityWarning(Severity severity, const QString &title, const QString &detail,
                      std::optional<int> sceneNumber, std::optional<QUuid> shootDayID = std::nullopt)
        : severity(severity), title(title), detail(detail), sceneNumber(sceneNumber), shootDayID(shootDayID)
    {
    }

    friend bool operator==(const ContinuityWarning &, const ContinuityWarning &) = default;
};

QString rawValue(ContinuityWarning::Severity severity);
std::optional<ContinuityWarning::Severity> parseContinuityWarningSeverity(const QString &raw);
const QList<ContinuityWarning::Severity> &allContinuityWarningSeverities();

namespace Continuity {

// The project's flags in rule order: tags that need review, unassigned shots, days over budget,
// days with many company moves, tight turnarounds, long scenes without a story beat. Empty without
// a plan. `scenes`, when given, must be the parsed scenes of the project's current script.
QList<ContinuityWarning> warnings(const Draft &draft, const std::optional<QList<ScriptScene>> &scenes = std::nullopt);

} // namespace Continuity

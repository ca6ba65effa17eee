#pragma once

#include "model/draft.h"
#include "model/shootday.h"

#include <QByteArray>
#include <optional>

// The production plan as comma-separated reports (every cell guarded against formulas).
namespace PlanningExport {

// The shots with their scene position, label, status, takes and notes, in storyboard order: of
// the whole project, or only the shots of the day's scheduled scenes.
QByteArray coverageCSV(const Draft &draft, const std::optional<ShootDay> &day);

} // namespace PlanningExport

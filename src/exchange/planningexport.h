#pragma once

#include "model/draft.h"
#include "model/shootday.h"
#include "planning/breakdowntagrows.h"

#include <QByteArray>
#include <optional>

// The production plan as comma-separated reports (every cell guarded against formulas).
namespace PlanningExport {

// One row per scene of the script: heading parts, length, cast, beat, departments, notes, shots.
// A project without planning is reported as if its plan had been prepared (on a copy).
QByteArray breakdownCSV(const Draft &draft);

// One row per given tag row: department, item, scene, heading, script text, link status.
QByteArray taggedItemsCSV(const QList<BreakdownTagRow> &rows);

// The shots with their scene position, label, status, takes and notes, in storyboard order: of
// the whole project, or only the shots of the day's scheduled scenes.
QByteArray coverageCSV(const Draft &draft, const std::optional<ShootDay> &day);

} // namespace PlanningExport

// The search of the Shoot Days tab's available scenes: heading, cast names or the scene's number.
#pragma once

#include "planning/shootscene.h"

#include <QList>
#include <QString>

namespace ScheduleSearch {

// An empty query keeps every scene. Otherwise the query as typed (not trimmed) must occur in the
// heading or a cast name, ignoring case and accents, or equal the scene's number in decimal (a
// scene that left the script counts as number 0).
bool matches(const ShootScene &scene, const QString &query);
// The scenes that match, order kept.
QList<ShootScene> filter(const QList<ShootScene> &scenes, const QString &query);

} // namespace ScheduleSearch

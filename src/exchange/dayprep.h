#pragma once

#include "exchange/packagefolder.h"
#include "model/draft.h"
#include "model/shootday.h"
#include "planning/shootscene.h"
#include "planning/continuity.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The day prep package: everything a crew needs for one shoot day, in one folder.
namespace DayPrep {

// The day's scheduled scenes still in the script, in shooting order.
QList<ShootScene> presentScenes(const Draft &draft, const ShootDay &day);
// The cast of the present scenes, each name once, in plain order.
QStringList cast(const QList<ShootScene> &present);
// The project's continuity flags that concern the day: about one of its present scenes, or about
// the day itself.
QList<ContinuityWarning> flags(const Draft &draft, const ShootDay &day, const QList<ShootScene> &present);
// The text of "00-Call-Sheet-Summary.txt".
QString summary(const Draft &draft, const ShootDay &day);

// The three day sheets (every cell guarded against formulas, as every report is).
QByteArray dayBreakdownCSV(const Draft &draft, const ShootDay &day);
QByteArray dayShotListCSV(const Draft &draft, const ShootDay &day);
QByteArray dayPullSheetCSV(const Draft &draft, const ShootDay &day);

// Writes the package's files into the folder, creating it when missing. The message of the
// failed step, or nothing.
std::optional<QString> write(const Draft &draft, const ShootDay &day, const QString &folder);

// The package folder's name: project title, day name and "Day Prep", one safe path component.
QString packageName(const Draft &draft, const ShootDay &day);
// Writes the package as a whole into the parent folder: built aside, swapped in when complete,
// an earlier package of the same name moved to the trash.
PackageFolder::Result writePackage(const Draft &draft, const ShootDay &day, const QString &parent);

} // namespace DayPrep

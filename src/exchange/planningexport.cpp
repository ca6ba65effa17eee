#include "exchange/planningexport.h"

#include "exchange/csv.h"

namespace PlanningExport {
namespace {

QString secondsCell(int seconds)
{
    return seconds >= 1 ? QString::number(seconds) : QString();
}

} // namespace

QByteArray coverageCSV(const Draft &draft, const std::optional<ShootDay> &day)
{
    const Planning planning = draft.planning.value_or(Planning());
    QList<QStringList> rows{{QStringLiteral("Scene"), QStringLiteral("Shot"), QStringLiteral("Title"),
                             QStringLiteral("Status"), QStringLiteral("Preferred Take"),
                             QStringLiteral("Coverage Notes"), QStringLiteral("Camera"), QStringLiteral("Seconds")}};
    for (const LabelledShot &labelled : planning.shotsWithLabels()) {
        const Shot &shot = labelled.shot;
        if (day && !(shot.sceneID && day->sceneIDs.contains(*shot.sceneID)))
            continue;
        const qsizetype position = shot.sceneID ? planning.sceneIDs.indexOf(*shot.sceneID) : -1;
        rows.append({position >= 0 ? QString::number(position + 1) : QStringLiteral("Unassigned"), labelled.label,
                     shot.name(), rawValue(shot.status), shot.preferredTake.value_or(QString()),
                     shot.coverageNotes.value_or(QString()), shot.cameraDetails(), secondsCell(shot.seconds)});
    }
    return Csv::write(rows);
}

} // namespace PlanningExport

/*
 * Turns the planning data of a draft into three CSV tables: the scene breakdown, the tagged items
 * and the shot coverage. Each builder starts a list of rows with its header row, appends one row
 * of strings per record it reports and hands the whole table to Csv::write. Header and rows are
 * matched by position alone, so a column added to one has to be added at the same place in the
 * other. The builders share no state and leave their inputs unchanged.
 */
#include "exchange/planningexport.h"

#include "exchange/csv.h"
#include "planning/shootscene.h"
#include "planning/projectplanning.h"

#include <QHash>
#include <QSet>

namespace PlanningExport {
namespace {

QString secondsCell(int seconds)
{
    // Zero and negative durations give an empty cell, so the coverage table shows a blank and not
    // "0".
    return seconds >= 1 ? QString::number(seconds) : QString();
}

} // namespace

QByteArray breakdownCSV(const Draft &draft)
{
    // The draft is const and preparePlanning works on the draft it is given, so it gets a copy;
    // shootScenes below then reads the prepared one.
    Draft prepared = draft;
    preparePlanning(prepared);
    QList<QStringList> rows{{QStringLiteral("Scene"), QStringLiteral("Heading"), QStringLiteral("Location"),
                             QStringLiteral("Interior/Exterior"), QStringLiteral("Time"), QStringLiteral("Eighths"),
                             QStringLiteral("Words"), QStringLiteral("Cast"), QStringLiteral("Story Beat"),
                             QStringLiteral("Props"), QStringLiteral("Wardrobe & Makeup"), QStringLiteral("Sound"),
                             QStringLiteral("Production Notes"), QStringLiteral("Shots"), QStringLiteral("Extras"),
                             QStringLiteral("Effects")}};
    // Without planning an empty id list is passed on, so the optional is not dereferenced.
    const QList<QUuid> ids = prepared.planning ? prepared.planning->sceneIDs : QList<QUuid>();
    for (const ShootScene &entry : shootScenes(prepared, ids)) {
        // Number, heading and length are read through the script scene, so an entry without one
        // gives no row.
        if (!entry.scene)
            continue;
        const ScriptScene &scene = *entry.scene;
        rows.append({QString::number(scene.number), scene.title, scene.location(), scene.setting(), scene.time(),
                     QString::number(scene.eighths), QString::number(scene.words),
                     entry.cast().join(QStringLiteral(", ")), entry.storyBeat(),
                     entry.departmentDetails(BreakdownDepartment::props),
                     entry.departmentDetails(BreakdownDepartment::wardrobe),
                     entry.departmentDetails(BreakdownDepartment::sound), entry.breakdown.notes,
                     QString::number(entry.shots.size()), entry.departmentDetails(BreakdownDepartment::extras),
                     entry.departmentDetails(BreakdownDepartment::effects)});
    }
    return Csv::write(rows);
}

QByteArray taggedItemsCSV(const QList<BreakdownTagRow> &rows)
{
    QList<QStringList> table{{QStringLiteral("Department"), QStringLiteral("Item"), QStringLiteral("Scene"),
                              QStringLiteral("Heading"), QStringLiteral("Script Text"), QStringLiteral("Status")}};
    for (const BreakdownTagRow &row : rows) {
        table.append({rawValue(row.item.department), row.item.name,
                      row.scene ? QString::number(row.scene->number) : QString(), row.heading, row.tag.excerpt,
                      row.needsReview() ? QStringLiteral("Needs Review") : QStringLiteral("Linked")});
    }
    return Csv::write(table);
}

QByteArray coverageCSV(const Draft &draft, const std::optional<ShootDay> &day)
{
    const Planning planning = draft.planning.value_or(Planning());
    QList<QStringList> rows{{QStringLiteral("Scene"), QStringLiteral("Shot"), QStringLiteral("Title"),
                             QStringLiteral("Status"), QStringLiteral("Preferred Take"),
                             QStringLiteral("Coverage Notes"), QStringLiteral("Camera"), QStringLiteral("Seconds")}};
    // Each scene id's first place in the script, found once rather than searched for every shot.
    QHash<QUuid, qsizetype> positions;
    positions.reserve(planning.sceneIDs.size());
    // Runs from the back so that the lowest position is inserted last and wins: for ids A, B, A
    // the inserts are A=2, B=1, A=0, which leaves A at 0.
    for (qsizetype k = planning.sceneIDs.size() - 1; k >= 0; --k)
        positions.insert(planning.sceneIDs.at(k), k);
    const QList<LabelledShot> shots
        = day ? planning.shotsWithLabels(QSet<QUuid>(day->sceneIDs.cbegin(), day->sceneIDs.cend()))
              : planning.shotsWithLabels();
    for (const LabelledShot &labelled : shots) {
        const Shot &shot = labelled.shot;
        // A shot without a scene id and one whose id is not in the plan both become -1 and print
        // "Unassigned"; position 0 prints as scene 1.
        const qsizetype position = shot.sceneID ? positions.value(*shot.sceneID, -1) : -1;
        rows.append({position >= 0 ? QString::number(position + 1) : QStringLiteral("Unassigned"), labelled.label,
                     shot.name(), rawValue(shot.status), shot.preferredTake.value_or(QString()),
                     shot.coverageNotes.value_or(QString()), shot.cameraDetails(), secondsCell(shot.seconds)});
    }
    return Csv::write(rows);
}

} // namespace PlanningExport

/*
 * Turns one shoot day into a folder of PDFs, CSV sheets and a text summary. writePackage() names
 * the folder and gives PackageFolder::replace() a callback that fills it through write(). There
 * prepare() runs once, and its lines, scenes and entries feed the PDFs, three of the sheets and
 * the summary. An entry whose scene has left the script has an empty `scene`, so code either works
 * on the list that present() has filtered or tests `scene` before using it. The public summary and
 * CSV functions return single pieces of the package without writing anything.
 */
#include "exchange/dayprep.h"

#include "exchange/csv.h"
#include "exchange/planningexport.h"
#include "exchange/reportpdf.h"
#include "exchange/safename.h"
#include "exchange/scriptpdf.h"
#include "planning/shootscene.h"
#include "model/strings.h"

#include <QDir>
#include <QSet>

#include <algorithm>

namespace DayPrep {
namespace {

// Zero and negative lengths leave the cell blank, so an unset 0 is not printed as a duration.
QString secondsCell(int seconds)
{
    return seconds >= 1 ? QString::number(seconds) : QString();
}

// The question mark lets rows of a scene that has left the script stay in a sheet, where there is
// no number to print.
QString sceneCell(const ShootScene &entry)
{
    return entry.scene ? QString::number(entry.scene->number) : QStringLiteral("?");
}

} // namespace

namespace {

// What the package's files read of the project, worked out once for all of them: the script read
// into lines and scenes, and the day's scheduled scenes.
struct Prepared {
    QList<ScriptLine> lines;
    QList<ScriptScene> scenes;
    QList<ShootScene> entries;  // in shooting order, scenes that left the script included
};

Prepared prepare(const Draft &draft, const ShootDay &day)
{
    Prepared prepared;
    // The order is fixed: the scenes are made from these lines, and the entries from those scenes.
    // All three describe the same draft.source and go stale together when it changes.
    prepared.lines = Screenplay::lines(draft.source);
    prepared.scenes = Screenplay::scenes(prepared.lines, draft.source.size());
    prepared.entries = shootScenes(draft, day, prepared.scenes);
    return prepared;
}

// Keeps the shooting order. Callers dereference `scene` on the result without testing it, so no
// entry without a scene may get through.
QList<ShootScene> present(const QList<ShootScene> &entries)
{
    QList<ShootScene> kept;
    for (const ShootScene &entry : entries) {
        if (entry.scene)
            kept.append(entry);
    }
    return kept;
}

// `scenes`, when given, are the parsed scenes of the project's current script.
QList<ContinuityWarning> dayFlags(const Draft &draft, const ShootDay &day, const QList<ShootScene> &present,
                                  const std::optional<QList<ScriptScene>> &scenes)
{
    QSet<int> numbers;
    for (const ShootScene &entry : present)
        numbers.insert(entry.scene->number);
    QList<ContinuityWarning> result;
    for (const ContinuityWarning &warning : Continuity::warnings(draft, scenes)) {
        // A warning with a scene number is judged by that number alone, even if its shootDayID
        // names another day. One without a number must carry this day's id. With scenes 4 and 7
        // present, a warning about scene 7 is kept and one about scene 9 is dropped.
        const bool ofScene = warning.sceneNumber && numbers.contains(*warning.sceneNumber);
        const bool ofDay = !warning.sceneNumber && warning.shootDayID == day.id;
        if (ofScene || ofDay)
            result.append(warning);
    }
    return result;
}

QString summaryText(const Draft &draft, const ShootDay &day, const Prepared &prepared)
{
    const QList<ShootScene> kept = present(prepared.entries);
    // Only scenes still in the script count. The sum stays in eighths and is not turned into
    // pages: scenes of 3 and 8 eighths print as 11.
    qint64 eighths = 0;
    for (const ShootScene &entry : kept)
        eighths += entry.scene->eighths;

    QStringList lines;
    lines.append(draft.title + QStringLiteral(" \u2014 ") + day.name + QStringLiteral(" \u2014 ") + day.dateLabel());
    lines.append(QStringLiteral("Crew call: ") + (day.crewCall.isEmpty() ? QStringLiteral("TBD") : day.crewCall));
    lines.append(QStringLiteral("Address: ") + (day.address.isEmpty() ? QStringLiteral("TBD") : day.address));
    lines.append(QStringLiteral("Scenes: ") + QString::number(kept.size()));
    lines.append(QStringLiteral("Eighths: ") + QString::number(eighths));
    lines.append(QStringLiteral("Cast: ") + dayCast(kept).join(QStringLiteral(", ")));
    lines.append(QString());
    if (day.eighthsBudget)
        lines.append(QStringLiteral("Eighths budget: ") + QString::number(*day.eighthsBudget));
    if (!day.notes.isEmpty())
        lines.append(QStringLiteral("Notes: ") + day.notes);
    // Closes the optional budget and notes block. When the day has neither, this line and the one
    // before the block leave two blank lines in a row.
    lines.append(QString());

    // Passing the scenes from prepare() keeps these flags on the same reading of the script as the
    // counts above.
    const QList<ContinuityWarning> flagged = dayFlags(draft, day, kept, prepared.scenes);
    lines.append(QStringLiteral("Continuity flags for this day: ")
                 + (flagged.isEmpty() ? QStringLiteral("None") : QString::number(flagged.size())));
    for (const ContinuityWarning &warning : flagged) {
        lines.append(QStringLiteral("- [") + rawValue(warning.severity) + QStringLiteral("] ") + warning.title
                     + QStringLiteral(": ") + warning.detail);
    }

    QStringList changes;
    for (const ShootScene &entry : kept) {
        // A scene without a revision adds nothing, and the section's heading is printed only when
        // at least one scene has one.
        if (const auto revision = entry.scheduleRevision(day))
            changes.append(QStringLiteral("Scene ") + entry.label() + QLatin1Char('\n') + *revision);
    }
    if (!changes.isEmpty()) {
        lines.append(QString());
        lines.append(QStringLiteral("Scene heading changes to review"));
        lines.append(changes.join(QStringLiteral("\n\n")));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QByteArray breakdownSheet(const QList<ShootScene> &entries)
{
    QList<QStringList> rows{{QStringLiteral("Order"), QStringLiteral("Scene"), QStringLiteral("Heading"),
                             QStringLiteral("Location"), QStringLiteral("Time"), QStringLiteral("Eighths"),
                             QStringLiteral("Cast"), QStringLiteral("Story Beat"), QStringLiteral("Props"),
                             QStringLiteral("Wardrobe"), QStringLiteral("Sound"), QStringLiteral("Notes")}};
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const ShootScene &entry = entries.at(i);
        if (!entry.scene)
            continue;
        const ScriptScene &scene = *entry.scene;
        // Order is the entry's place in the whole schedule, counting skipped scenes: if the second
        // of three has left the script, the rows are numbered 1 and 3.
        rows.append({QString::number(i + 1), QString::number(scene.number), scene.title, scene.location(),
                     scene.time(), QString::number(scene.eighths), entry.cast().join(QStringLiteral(", ")),
                     entry.storyBeat(), entry.departmentDetails(BreakdownDepartment::props),
                     entry.departmentDetails(BreakdownDepartment::wardrobe),
                     entry.departmentDetails(BreakdownDepartment::sound), entry.breakdown.notes});
    }
    return Csv::write(rows);
}

QByteArray shotListSheet(const QList<ShootScene> &entries)
{
    QList<QStringList> rows{{QStringLiteral("Scene"), QStringLiteral("Shot"), QStringLiteral("Title"),
                             QStringLiteral("Framing"), QStringLiteral("Move"), QStringLiteral("Lens"),
                             QStringLiteral("Seconds"), QStringLiteral("Status"), QStringLiteral("Preferred Take"),
                             QStringLiteral("Notes")}};
    // Unlike the breakdown sheet, this one keeps entries whose scene is gone, so their planned
    // shots are still listed, with "?" as the scene.
    for (const ShootScene &entry : entries) {
        for (const PlannedShot &planned : entry.shots) {
            const Shot &shot = planned.shot;
            rows.append({sceneCell(entry), planned.label, shot.name(), rawValue(shot.framing), rawValue(shot.movement),
                         shot.lens, secondsCell(shot.seconds), rawValue(shot.status),
                         shot.preferredTake.value_or(QString()), shot.coverageNotes.value_or(QString())});
        }
    }
    return Csv::write(rows);
}

QByteArray pullSheet(const QList<ShootScene> &entries)
{
    QList<QStringList> rows{{QStringLiteral("Department"), QStringLiteral("Item"), QStringLiteral("Scene"),
                             QStringLiteral("Heading"), QStringLiteral("Source")}};
    for (const ShootScene &entry : entries) {
        for (BreakdownDepartment department : allBreakdownDepartments()) {
            const QString line = entry.departmentDetails(department);
            // One row for each comma-separated piece: "lamp, , rope," gives lamp and rope.
            // SkipEmptyParts drops the empty end, and the test after trimming drops the piece that
            // holds only a space. Repeats are not merged, so an item needed in two scenes gets two
            // rows.
            for (const QString &piece : line.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString item = piece.trimmed();
                if (item.isEmpty())
                    continue;
                rows.append({rawValue(department), item, sceneCell(entry), entry.heading,
                             QStringLiteral("Breakdown/Tags")});
            }
        }
    }
    return Csv::write(rows);
}

} // namespace

QList<ShootScene> presentScenes(const Draft &draft, const ShootDay &day)
{
    return present(shootScenes(draft, day));
}

// This signature carries no parsed scenes, so Continuity::warnings() is called without them;
// summaryText() passes the ones it already has. The caller's list must hold only entries with a
// scene, as presentScenes() returns it.
QList<ContinuityWarning> flags(const Draft &draft, const ShootDay &day, const QList<ShootScene> &present)
{
    return dayFlags(draft, day, present, std::nullopt);
}

QString summary(const Draft &draft, const ShootDay &day)
{
    return summaryText(draft, day, prepare(draft, day));
}

// This and the next two functions call shootScenes() anew each time. write() calls the sheet
// builders directly with the entries it already holds.
QByteArray dayBreakdownCSV(const Draft &draft, const ShootDay &day)
{
    return breakdownSheet(shootScenes(draft, day));
}

QByteArray dayShotListCSV(const Draft &draft, const ShootDay &day)
{
    return shotListSheet(shootScenes(draft, day));
}

QByteArray dayPullSheetCSV(const Draft &draft, const ShootDay &day)
{
    return pullSheet(shootScenes(draft, day));
}

// Stops at the first failure and returns its message, leaving the files written so far in the
// folder. A missing PDF is reported with the general PDF failure message.
std::optional<QString> write(const Draft &draft, const ShootDay &day, const QString &folder)
{
    const QDir dir(folder);
    if (const auto failure = PackageFolder::makeFolder(folder))
        return failure;
    // One reading of the script serves every file below.
    const Prepared prepared = prepare(draft, day);
    const QList<ShootScene> kept = present(prepared.entries);

    const auto packet = PlanningExport::shootDayPDF(draft, day, prepared.entries);
    if (!packet)
        return Pdf::writeFailure();
    if (const auto failure = PackageFolder::writeFile(dir.filePath(QStringLiteral("01-Daily-Packet.pdf")), *packet))
        return failure;

    // A day with no scene left in the script gets no sides file, which is no failure; the packet
    // and the sheets are still written.
    if (!kept.isEmpty()) {
        const auto sides = ScriptPDF::makeSides(draft, day, prepared.lines);
        if (!sides)
            return Pdf::writeFailure();
        if (const auto failure = PackageFolder::writeFile(dir.filePath(QStringLiteral("02-Script-Sides.pdf")), *sides))
            return failure;
    }

    // Made before any sides are, so the folder exists even when no cast member gets a file.
    const QString castFolder = dir.filePath(QStringLiteral("03-Cast-Sides"));
    if (const auto failure = PackageFolder::makeFolder(castFolder))
        return failure;
    const QSet<QUuid> sceneIDs(day.sceneIDs.cbegin(), day.sceneIDs.cend());
    // Lives across the whole loop, because a file name can only be kept unique against those given
    // out before it. A name without sides is skipped earlier and takes none.
    QSet<QString> used;
    for (const QString &name : dayCast(kept)) {
        // A name from a breakdown's cast field alone has no cue to print: it gets no file.
        const auto sides = ScriptPDF::makeCastSides(draft, name, sceneIDs, prepared.lines, prepared.scenes);
        if (!sides)
            continue;
        const QString fileName = SafeName::unique(name, QStringLiteral("pdf"), QStringLiteral("Cast"), used);
        const auto path = SafeName::inside(castFolder, fileName);
        // Without a path inside the cast folder the export ends here, rather than writing the file
        // elsewhere.
        if (!path)
            return Pdf::writeFailure();
        if (const auto failure = PackageFolder::writeFile(*path, *sides))
            return failure;
    }

    // The sheets get all entries, not `kept`: the breakdown skips missing scenes itself, while
    // shots and pulls show them as "?". All four are built in memory before the first is written.
    const QList<std::pair<QString, QByteArray>> sheets{
        {QStringLiteral("04-Day-Breakdown.csv"), breakdownSheet(prepared.entries)},
        {QStringLiteral("05-Shot-List.csv"), shotListSheet(prepared.entries)},
        {QStringLiteral("06-Department-Pulls.csv"), pullSheet(prepared.entries)},
        {QStringLiteral("07-Coverage-Editorial.csv"), PlanningExport::coverageCSV(draft, day)}};
    for (const auto &[name, bytes] : sheets) {
        if (const auto failure = PackageFolder::writeFile(dir.filePath(name), bytes))
            return failure;
    }
    // The summary is written last despite its 00 prefix, so it is there only when every step
    // before it has succeeded.
    return PackageFolder::writeFile(dir.filePath(QStringLiteral("00-Call-Sheet-Summary.txt")),
                                    summaryText(draft, day, prepared).toUtf8());
}

// Made from the titles alone, with no date or counter, so exporting the same day again gives the
// same name and replaces the earlier package.
QString packageName(const Draft &draft, const ShootDay &day)
{
    return SafeName::component(draft.title + QStringLiteral(" - ") + day.name + QStringLiteral(" - Day Prep"),
                               QStringLiteral("Day Prep"));
}

// The callback holds `draft` and `day` by reference, so it must not be kept or run after this call
// returns.
PackageFolder::Result writePackage(const Draft &draft, const ShootDay &day, const QString &parent)
{
    return PackageFolder::replace(parent, packageName(draft, day),
                                  [&](const QString &folder) { return write(draft, day, folder); });
}

} // namespace DayPrep

/*
 * Sorts a plan's shots into one group per scene, counts them by status, narrows them by filter and
 * search text, and writes status or note changes back to the draft. groups() builds the list that
 * summary() and visible() both start from; summary() needs it before visible() has dropped shots,
 * or the totals shrink with the filter, and emptyState() reads that total. The groups hold copies
 * of the stored shots, so after updateShot() or saveNotes() changes the draft they must be built
 * again to show it.
 */
#include "library/coverage.h"

#include "model/strings.h"
#include "planning/projectplanning.h"
#include "revisions/search.h"

#include <QHash>
#include <QSet>

#include <vector>

using namespace Qt::StringLiterals;

QString rawValue(CoverageFilter filter)
{
    switch (filter) {
    case CoverageFilter::outstanding: return u"Outstanding"_s;
    case CoverageFilter::all: return u"All Shots"_s;
    case CoverageFilter::filmed: return u"Filmed"_s;
    case CoverageFilter::anotherTake: return u"Needs Another Take"_s;
    case CoverageFilter::pickup: return u"Pickups"_s;
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler that
    // checks enum switches can point out a filter added without a text.
    return {};
}

std::optional<CoverageFilter> parseCoverageFilter(const QString &raw)
{
    // Matches against the list below, so a new filter must be added there as well as in rawValue()
    // to be parsed.
    return parseAmong(allCoverageFilters(), raw);
}

const QList<CoverageFilter> &allCoverageFilters()
{
    static const QList<CoverageFilter> all{CoverageFilter::outstanding, CoverageFilter::all, CoverageFilter::filmed,
                                           CoverageFilter::anotherTake, CoverageFilter::pickup};
    return all;
}

namespace Coverage {

QString Summary::text() const
{
    // Each arg() fills the lowest marker still left, so the order of the calls must follow %1 to
    // %4.
    return u"%1 of %2 filmed  \u00B7  %3 need another take  \u00B7  %4 pickups"_s.arg(filmed).arg(total).arg(
        anotherTake).arg(pickups);
}

std::optional<ShootDay> chosenDay(const Draft &draft, const std::optional<QUuid> &dayID)
{
    if (!dayID || !draft.planning || !draft.planning->shootDays)
        return std::nullopt;
    for (const ShootDay &day : *draft.planning->shootDays) {
        if (day.id == *dayID)
            return day;
    }
    // An id that matches no stored day ends the same way as no id, so groups() then falls back to
    // the whole plan.
    return std::nullopt;
}

QList<Group> groups(const Draft &draft, const std::optional<QUuid> &dayID)
{
    QList<Group> result;
    if (!draft.planning)
        return result;
    const Planning &planning = *draft.planning;
    const std::optional<ShootDay> day = chosenDay(draft, dayID);
    // The plan's own scene list, kept apart from the day's: it decides opensBoard and, without a
    // day, which shots are unassigned.
    const QSet<QUuid> current(planning.sceneIDs.cbegin(), planning.sceneIDs.cend());
    const QList<ScriptScene> scenes = scriptScenes(draft);
    const QHash<QUuid, qsizetype> positions = scenePositions(planning, scenes);

    const QList<QUuid> &sceneIDs = day ? day->sceneIDs : planning.sceneIDs;
    // A day may hold a scene that left the script: its shots, labelled as unassigned, stay with it.
    const QSet<QUuid> wanted(sceneIDs.cbegin(), sceneIDs.cend());

    // Each shot is copied once, from the labelled list into its group; a plan of many thousand
    // shots is otherwise mostly spent copying them. A scene id the plan lists twice has its shots
    // labelled under each place: each shot is taken once, under the first.
    QList<LabelledShot> labelled = planning.shotsWithLabels();
    QHash<QUuid, QList<qsizetype>> byScene;
    byScene.reserve(wanted.size());
    QSet<QUuid> listed;
    listed.reserve(labelled.size());
    for (qsizetype i = 0; i < labelled.size(); ++i) {
        const Shot &shot = labelled.at(i).shot;
        if (!shot.sceneID || !wanted.contains(*shot.sceneID) || listed.contains(shot.id))
            continue;
        listed.insert(shot.id);
        // Stores the position instead of the shot, so labelled must keep its size and order until
        // the moves below. Appending in labelled order keeps the shots of a scene in that order
        // too.
        byScene[*shot.sceneID].append(i);
    }

    QSet<QUuid> grouped;
    for (const QUuid &sceneID : sceneIDs) {
        // A repeated id would find the same positions again, and their shots have already been
        // moved out.
        if (grouped.contains(sceneID))
            continue;
        grouped.insert(sceneID);
        // The position is an index into scenes, so both must come from the same script. A scene
        // that is no longer there leaves the pointer null, and the heading is then worked out
        // without it.
        const auto position = positions.constFind(sceneID);
        const ScriptScene *scene = position == positions.constEnd() ? nullptr : &scenes.at(*position);
        ShootScene named;
        named.id = sceneID;
        if (scene)
            named.scene = *scene;
        named.heading = sceneHeading(planning, sceneID, scene);
        // The label is read only after the id, scene and heading of named are filled in.
        Group group{sceneID, named.label(), {}, current.contains(sceneID)};
        const QList<qsizetype> indices = byScene.value(sceneID);
        group.shots.reserve(indices.size());
        for (qsizetype i : indices)
            group.shots.append(PlannedShot{std::move(labelled[i].label), std::move(labelled[i].shot)});
        result.append(std::move(group));
    }
    // A day's list ends here: a shot left over belongs to another scene or to none, not to this
    // day.
    if (day)
        return result;
    // Unassigned as the plan counts it (no scene, or one no longer listed).
    Group unassigned{std::nullopt, u"Unassigned"_s, {}, false};
    // Without a day, wanted and current hold the same ids, so the shots moved out above are ones
    // whose scene is in current, and the test below passes over them.
    for (LabelledShot &entry : labelled) {
        if (!entry.shot.sceneID || !current.contains(*entry.shot.sceneID))
            unassigned.shots.append(PlannedShot{std::move(entry.label), std::move(entry.shot)});
    }
    if (!unassigned.shots.isEmpty())
        result.append(std::move(unassigned));
    return result;
}

// Planned and ready shots add to the total alone, so the other figures need not sum to it: 12
// shots with 3 filmed, 1 needing another take and no pickups leave 8 that show only in the total.
Summary summary(const QList<Group> &groups)
{
    Summary counts;
    for (const Group &group : groups) {
        for (const PlannedShot &row : group.shots) {
            ++counts.total;
            switch (row.shot.status) {
            case ShotStatus::filmed: ++counts.filmed; break;
            case ShotStatus::anotherTake: ++counts.anotherTake; break;
            case ShotStatus::pickup: ++counts.pickups; break;
            case ShotStatus::planned:
            case ShotStatus::ready: break;
            }
        }
    }
    return counts;
}

bool keeps(CoverageFilter filter, ShotStatus status)
{
    switch (filter) {
    // Outstanding means anything not filmed, so a shot needing another take or a pickup passes
    // here as well as under its own filter.
    case CoverageFilter::outstanding: return status != ShotStatus::filmed;
    case CoverageFilter::all: return true;
    case CoverageFilter::filmed: return status == ShotStatus::filmed;
    case CoverageFilter::anotherTake: return status == ShotStatus::anotherTake;
    case CoverageFilter::pickup: return status == ShotStatus::pickup;
    }
    return true;
}

namespace {

bool found(const QString &query, const QString &text)
{
    return !Screenplay::search(query, text).isEmpty();
}

} // namespace

QList<Group> visible(const QList<Group> &groups, CoverageFilter filter, const QString &query)
{
    QList<Group> result;
    std::vector<char> kept;
    for (const Group &group : groups) {
        // A matching heading lets the whole scene through the search, but each shot must still
        // pass the status filter. An empty query counts as a match, so found() is never asked
        // about one.
        const bool headingMatches = query.isEmpty() || found(query, group.heading);
        // The buffer is reused from group to group; assign() sizes it for this one and clears the
        // marks of the last.
        kept.assign(size_t(group.shots.size()), 0);
        qsizetype count = 0;
        for (qsizetype i = 0; i < group.shots.size(); ++i) {
            const PlannedShot &row = group.shots.at(i);
            if (keeps(filter, row.shot.status)
                && (headingMatches || found(query, row.label) || found(query, row.shot.name()))) {
                kept[size_t(i)] = 1;
                ++count;
            }
        }
        if (count == 0)
            continue;
        // Counting first makes this shortcut possible and gives the exact size to reserve
        // otherwise: with 5 shots and 2 kept, only those 2 are copied.
        if (count == group.shots.size()) {
            result.append(group);  // shares the shots, copying none
            continue;
        }
        Group shown{group.id, group.heading, {}, group.opensBoard};
        shown.shots.reserve(count);
        for (qsizetype i = 0; i < group.shots.size(); ++i) {
            if (kept[size_t(i)])
                shown.shots.append(group.shots.at(i));
        }
        result.append(std::move(shown));
    }
    return result;
}

// Meant for an empty visible list: if the unfiltered total is above zero, the filter or the query
// must have hidden the shots.
std::pair<QString, QString> emptyState(const Summary &summary)
{
    if (summary.total == 0)
        return {u"No shots to track"_s, u"Add shots in Storyboard to track coverage here."_s};
    return {u"No matching shots"_s, u"Change the status filter or search terms."_s};
}

std::optional<QString> takeLine(const Shot &shot)
{
    // Both tests are needed, because saveNotes() stores a cleared field as an empty text, not as
    // no value.
    if (!shot.preferredTake || shot.preferredTake->isEmpty())
        return std::nullopt;
    return u"Preferred take: "_s + *shot.preferredTake;
}

std::optional<QString> notesLine(const Shot &shot)
{
    if (!shot.coverageNotes || shot.coverageNotes->isEmpty())
        return std::nullopt;
    return *shot.coverageNotes;
}

QString statusLabel(const Shot &shot)
{
    return u"Status for "_s + shot.name();
}

QString noteTitle(const PlannedShot &row)
{
    return row.label + u" \u00B7 "_s + row.shot.name();
}

bool hasShot(const Draft &draft, const QUuid &shotID)
{
    if (!draft.planning)
        return false;
    for (const Shot &shot : draft.planning->shots) {
        if (shot.id == shotID)
            return true;
    }
    return false;
}

// The change runs before this returns, on the shot inside the draft, so it must not add or remove
// shots there. True means the shot was found, even if the change altered nothing.
bool updateShot(Draft &draft, const QUuid &shotID, const std::function<void(Shot &)> &change)
{
    if (!draft.planning)
        return false;
    for (Shot &shot : draft.planning->shots) {
        if (shot.id == shotID) {
            change(shot);
            return true;
        }
    }
    return false;
}

namespace {

QString trimmed(const QString &text)
{
    return Strings::nilIfEmpty(text).value_or(QString());
}

} // namespace

bool saveNotes(Draft &draft, const QUuid &shotID, const QString &take, const QString &notes)
{
    const QString cleanTake = trimmed(take);
    const QString cleanNotes = trimmed(notes);
    // Both fields are overwritten together, so a caller changing one must pass the other's present
    // text or it is cleared.
    return updateShot(draft, shotID, [&](Shot &shot) {
        shot.preferredTake = cleanTake;
        shot.coverageNotes = cleanNotes;
    });
}

} // namespace Coverage

#include "library/coverage.h"

#include "model/strings.h"
#include "revisions/search.h"

#include <QSet>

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
    return {};
}

std::optional<CoverageFilter> parseCoverageFilter(const QString &raw)
{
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
    return std::nullopt;
}

QList<Group> groups(const Draft &draft, const std::optional<QUuid> &dayID)
{
    QList<Group> result;
    if (!draft.planning)
        return result;
    const Planning &planning = *draft.planning;
    const std::optional<ShootDay> day = chosenDay(draft, dayID);
    const QSet<QUuid> current(planning.sceneIDs.cbegin(), planning.sceneIDs.cend());
    // A scene id the plan lists twice would bring its group, and its shots, twice (the labelled
    // shot list repeats them under each place): each group and each shot is taken once.
    QSet<QUuid> grouped;
    QSet<QUuid> listed;
    for (const ShootScene &scene : shootScenes(draft, day ? day->sceneIDs : planning.sceneIDs)) {
        if (grouped.contains(scene.id))
            continue;
        grouped.insert(scene.id);
        Group group{scene.id, scene.label(), {}, current.contains(scene.id)};
        for (const PlannedShot &row : scene.shots) {
            if (!listed.contains(row.shot.id)) {
                listed.insert(row.shot.id);
                group.shots.append(row);
            }
        }
        result.append(std::move(group));
    }
    if (day)
        return result;
    Group unassigned{std::nullopt, u"Unassigned"_s, {}, false};
    for (const LabelledShot &labelled : planning.shotsWithLabels()) {
        if (planning.isUnassigned(labelled.shot))
            unassigned.shots.append(PlannedShot{labelled.label, labelled.shot});
    }
    if (!unassigned.shots.isEmpty())
        result.append(unassigned);
    return result;
}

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
    for (const Group &group : groups) {
        const bool headingMatches = query.isEmpty() || found(query, group.heading);
        Group kept{group.id, group.heading, {}, group.opensBoard};
        for (const PlannedShot &row : group.shots) {
            if (!keeps(filter, row.shot.status))
                continue;
            if (headingMatches || found(query, row.label) || found(query, row.shot.name()))
                kept.shots.append(row);
        }
        if (!kept.shots.isEmpty())
            result.append(std::move(kept));
    }
    return result;
}

std::pair<QString, QString> emptyState(const Summary &summary)
{
    if (summary.total == 0)
        return {u"No shots to track"_s, u"Add shots in Storyboard to track coverage here."_s};
    return {u"No matching shots"_s, u"Change the status filter or search terms."_s};
}

std::optional<QString> takeLine(const Shot &shot)
{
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
    return updateShot(draft, shotID, [&](Shot &shot) {
        shot.preferredTake = cleanTake;
        shot.coverageNotes = cleanNotes;
    });
}

} // namespace Coverage

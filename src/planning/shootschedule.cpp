// The rules and edits behind the Shoot Days tab.
#include "planning/shootschedule.h"

#include "model/strings.h"
#include "planning/breakdowntagrows.h"
#include "planning/projectplanning.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ShootSchedule {

QString rawValue(Grouping grouping)
{
    switch (grouping) {
    case Grouping::script:
        return u"Script Order"_s;
    case Grouping::location:
        return u"By Location"_s;
    case Grouping::cast:
        return u"By Cast"_s;
    }
    // Reached only for a value outside the enumerators. With no default label, a compiler can
    // still warn when a new enumerator has no case above.
    return {};
}

// The titles are matched against allGroupings, so a grouping missing from that list cannot be
// parsed even if rawValue names it.
std::optional<Grouping> parseGrouping(const QString &raw)
{
    return parseAmong(allGroupings(), raw);
}

const QList<Grouping> &allGroupings()
{
    // Built once on the first call and kept until the program ends, so callers may hold the
    // returned reference.
    static const QList<Grouping> all{Grouping::script, Grouping::location, Grouping::cast};
    return all;
}

// --- days ---------------------------------------------------------------------------------------

QList<ShootDay> days(const Draft &draft)
{
    // The result is a sorted copy: changing it does not touch the plan. Edits go through saveDay,
    // removeDay or the functions built on update.
    return draft.planning ? sortedShootDays(*draft.planning) : QList<ShootDay>();
}

std::optional<ShootDay> shownDay(const Draft &draft, const std::optional<QUuid> &selectedID)
{
    const QList<ShootDay> sorted = days(draft);
    if (sorted.isEmpty())
        return std::nullopt;
    // A selected id that matches no day, for instance after that day was removed, falls through to
    // the first day instead of showing nothing.
    if (selectedID) {
        for (const ShootDay &day : sorted) {
            if (day.id == *selectedID)
                return day;
        }
    }
    return sorted.first();
}

ShootDay newDay(const Draft &draft)
{
    return ShootDay::next(days(draft));
}

void saveDay(Draft &draft, const ShootDay &day)
{
    // An existing day is replaced in place, so its position in the stored list does not change;
    // the search stops at the first match.
    if (draft.planning && draft.planning->shootDays) {
        for (ShootDay &stored : *draft.planning->shootDays) {
            if (stored.id == day.id) {
                stored = day;
                return;
            }
        }
    }
    // The plan has to exist before the lines below dereference it. The day list is optional in its
    // own right, so a plan without one gets an empty list before the append.
    preparePlanning(draft);
    if (!draft.planning->shootDays)
        draft.planning->shootDays.emplace();
    draft.planning->shootDays->append(day);
}

bool removeDay(Draft &draft, const QUuid &dayID)
{
    if (!draft.planning || !draft.planning->shootDays)
        return false;
    return draft.planning->shootDays->removeIf([&](const ShootDay &day) { return day.id == dayID; }) > 0;
}

// --- edits of one day ---------------------------------------------------------------------------

bool update(Draft &draft, const QUuid &dayID, const std::function<void(ShootDay &)> &change)
{
    if (!draft.planning)
        return false;
    // Stays false when no stored day has the id, because the callback then never runs.
    bool changed = false;
    updateShootDay(*draft.planning, dayID, [&](ShootDay &day) {
        // The day is compared by value before and after, so a change that ends where it began
        // reports false. The functions below that call update inherit this meaning of their
        // result.
        const ShootDay before = day;
        change(day);
        changed = !(day == before);
    });
    return changed;
}

bool place(Draft &draft, const QUuid &sceneID, const QUuid &dayID, const std::optional<QUuid> &before)
{
    return update(draft, dayID, [&](ShootDay &day) { day.place(sceneID, before); });
}

bool addGroup(Draft &draft, const Group &group, const QUuid &dayID)
{
    return update(draft, dayID, [&](ShootDay &day) {
        for (const ShootScene &scene : group.scenes) {
            // Scenes already on the day keep their position. With A on the day and a group of B,
            // A, C, the day becomes A, B, C. The test reads the day as it grows, so a scene listed
            // twice in the group is added once.
            if (!day.sceneIDs.contains(scene.id))
                day.place(scene.id, std::nullopt);
        }
    });
}

bool markHeadingReviewed(Draft &draft, const QUuid &dayID, const QUuid &sceneID)
{
    return update(draft, dayID, [&](ShootDay &day) {
        // A day without recorded headings is left as it is, and update then reports no change.
        if (day.scheduledHeadings)
            day.scheduledHeadings->remove(sceneID);
    });
}

bool moveScene(Draft &draft, const QUuid &dayID, const QUuid &sceneID, int offset)
{
    return update(draft, dayID, [&](ShootDay &day) { day.move(sceneID, offset); });
}

bool unassign(Draft &draft, const QUuid &dayID, const QUuid &sceneID)
{
    return update(draft, dayID, [&](ShootDay &day) { day.unassign(sceneID); });
}

bool moveToDay(Draft &draft, const QUuid &sceneID, const QUuid &fromDayID, const QUuid &toDayID)
{
    if (!draft.planning)
        return false;
    // A transfer can touch two days, so update, which watches a single day, cannot tell whether
    // anything changed. The whole list is kept for comparison instead; Qt's implicit sharing makes
    // this copy cheap until the plan's list is written to.
    const auto before = draft.planning->shootDays;
    transferScene(*draft.planning, sceneID, fromDayID, toDayID);
    return draft.planning->shootDays != before;
}

// --- drag and drop ------------------------------------------------------------------------------

QString payload(const QUuid &sceneID)
{
    // Without braces the text has 32 digits and 4 hyphens, the 36 characters parsePayload
    // requires.
    return sceneID.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> parsePayload(const QString &text)
{
    // The form is checked by hand first because QUuid::fromString is more lenient and also accepts
    // an id in braces.
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The hyphens follow groups of 8, 4, 4 and 4 digits: index 8, then 8+5=13, 18 and 23.
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        // A hyphen position accepts only a hyphen, and every other position only a hexadecimal
        // digit.
        if (hyphen ? c != u'-' : !hex)
            return std::nullopt;
    }
    // The nil id names no scene.
    const QUuid id = QUuid::fromString(text);
    if (id.isNull())
        return std::nullopt;
    return id;
}

std::optional<QUuid> droppedScene(const Draft &draft, const QStringList &texts, const std::optional<QUuid> &before)
{
    if (texts.isEmpty())
        return std::nullopt;
    const std::optional<QUuid> id = parsePayload(texts.first());
    // Dropping a scene onto its own row is refused here, before place is asked to put it in front
    // of itself.
    if (!id || (before && *before == *id))
        return std::nullopt;
    // Refuses an id that is well formed but not in this plan's scene list, such as one dragged
    // from another project.
    if (!draft.planning || !draft.planning->sceneIDs.contains(*id))
        return std::nullopt;
    return id;
}

bool accept(Draft &draft, const QStringList &texts, const QUuid &dayID, const std::optional<QUuid> &before)
{
    const std::optional<QUuid> id = droppedScene(draft, texts, before);
    return id && place(draft, *id, dayID, before);
}

// --- available scenes ---------------------------------------------------------------------------

QList<ShootScene> candidates(const Draft &draft, const ShootDay &day, bool unscheduledOnly,
                             const std::optional<QList<ScriptScene>> &scenes)
{
    if (!draft.planning)
        return {};
    QSet<QUuid> scheduled;
    for (const ShootDay &stored : days(draft)) {
        for (const QUuid &id : stored.sceneIDs)
            scheduled.insert(id);
    }
    // Taken from the day passed in, not from its stored copy, so scenes on a day that is not saved
    // yet are left out too.
    const QSet<QUuid> onDay(day.sceneIDs.cbegin(), day.sceneIDs.cend());
    QList<QUuid> kept;
    for (const QUuid &id : draft.planning->sceneIDs) {
        // With scenes A, B, C, A on this day and B on another, the result is B and C, or only C
        // when unscheduledOnly is set.
        if (onDay.contains(id) || (unscheduledOnly && scheduled.contains(id)))
            continue;
        kept.append(id);
    }
    return scenes ? shootScenes(draft, kept, *scenes) : shootScenes(draft, kept);
}

// Empties byKey while it builds the groups, since take removes each list from the map. Each key
// must occur once in order; a repeated key would give a second group with no scenes.
static QList<Group> sortedGroups(const QStringList &order, QMap<QString, QList<ShootScene>> &byKey)
{
    QStringList keys = order;
    std::stable_sort(keys.begin(), keys.end(), Strings::plainLess);
    QList<Group> result;
    result.reserve(keys.size());
    for (const QString &key : keys)
        result.append(Group{key, byKey.take(key)});
    return result;
}

QList<Group> groups(const QList<ShootScene> &scenes, Grouping grouping)
{
    // Tested before the script grouping, so no scenes means no groups rather than one empty group.
    if (scenes.isEmpty())
        return {};
    if (grouping == Grouping::script)
        return {Group{QString(), scenes}};

    // Holds each key once, in the order first met; the stable sort in sortedGroups keeps that
    // order for keys that compare equal.
    QStringList order;
    QMap<QString, QList<ShootScene>> byKey;
    const auto add = [&](const QString &key, const ShootScene &scene) {
        auto found = byKey.find(key);
        if (found == byKey.end()) {
            order.append(key);
            found = byKey.insert(key, {});
        }
        found->append(scene);
    };
    for (const ShootScene &scene : scenes) {
        if (grouping == Grouping::location) {
            // Removed scenes and blank locations share one placeholder key, which is sorted among
            // the real locations.
            const QString location = scene.scene ? scene.scene->location().trimmed() : QString();
            add(location.isEmpty() ? u"Unknown location"_s : location, scene);
        } else {
            // A scene joins one group per cast name, so group sizes can add up to more than the
            // number of scenes. Scenes with Anna and Ben, and with Ben alone, give Anna 1 scene
            // and Ben 2.
            const QStringList cast = scene.cast();
            if (cast.isEmpty())
                add(u"No cast listed"_s, scene);
            for (const QString &name : cast)
                add(name, scene);
        }
    }
    return sortedGroups(order, byKey);
}

QStringList groupIDs(const QList<Group> &groups)
{
    QStringList ids;
    ids.reserve(groups.size());
    for (const Group &group : groups)
        ids.append(group.id);
    return ids;
}

std::optional<Group> group(const QList<Group> &groups, const QString &id)
{
    for (const Group &group : groups) {
        if (group.id == id)
            return group;
    }
    return std::nullopt;
}

QString addGroupLabel(const Group &group)
{
    return u"Add %1 Scenes"_s.arg(group.scenes.size());
}

// --- rows and the day column --------------------------------------------------------------------

QString dayTitle(const ShootDay &day)
{
    // Passing both strings in one arg call fills the markers together, so a "%2" typed in a day's
    // name is not mistaken for a marker.
    return u"%1 · %2"_s.arg(day.name, day.dateLabel());
}

QList<ShootDay> otherDays(const Draft &draft, const QUuid &dayID)
{
    QList<ShootDay> others = days(draft);
    others.removeIf([&](const ShootDay &day) { return day.id == dayID; });
    return others;
}

std::optional<QString> shotsFilmed(const ShootScene &scene)
{
    if (scene.shots.isEmpty())
        return std::nullopt;
    const auto filmed = std::count_if(scene.shots.cbegin(), scene.shots.cend(), [](const PlannedShot &planned) {
        return planned.shot.status == ShotStatus::filmed;
    });
    return u"%1 of %2 shots filmed"_s.arg(filmed).arg(scene.shots.size());
}

RowLines rowLines(const ShootScene &scene, const ShootDay &day)
{
    // The values are matched to the members of RowLines by position. Several are plain strings, so
    // swapping two would still compile and show text on the wrong line.
    return RowLines{scene.label(),
                    scene.cast().join(u", "_s),
                    shotsFilmed(scene).value_or(QString()),
                    scene.warnings().join(u"  ·  "_s),
                    scene.scheduleRevision(day),
                    scene.scene.has_value()};
}

QStringList people(const Draft &draft, const ShootDay &day)
{
    return dayCast(shootScenes(draft, day));
}

QStringList people(const Draft &draft, const ShootDay &day, const QList<ScriptScene> &scenes)
{
    if (!draft.planning)
        return {};
    // Only each scene's cast is needed (as ShootScene::cast merges it), not its tags and shots.
    const Planning &planning = *draft.planning;
    // Maps a scene id to its index in scenes, so the map is valid only with this same list.
    const QHash<QUuid, qsizetype> positions = scenePositions(planning, scenes);
    QStringList names;
    QSet<QString> seen;
    for (const QUuid &id : day.sceneIDs) {
        const auto position = positions.constFind(id);
        // A scene with no position, such as one removed from the script, still adds the names in
        // its breakdown; one with no breakdown still adds its speaking characters.
        const QStringList cues = position == positions.constEnd() ? QStringList() : scenes.at(*position).cast;
        for (const QString &name : planning.breakdowns.value(id).castIncluding(cues)) {
            if (!seen.contains(name)) {
                seen.insert(name);
                names.append(name);
            }
        }
    }
    std::sort(names.begin(), names.end(), Strings::plainLess);
    return names;
}

QString address(const ShootDay &day)
{
    return day.address.trimmed();
}

QString keptGroup(const std::optional<QStringList> &listedIDs, const QStringList &ids, const QString &picked)
{
    // If Anna and Ben were listed and now only Ben is, a pick of Anna is dropped. With no earlier
    // listing Anna is kept, even though no group has that key.
    if (listedIDs && *listedIDs != ids && !ids.contains(picked))
        return QString();
    return picked;
}

AddressButton addressButton(const ShootDay &day)
{
    const QString text = address(day);
    // The address is already trimmed, so one made only of spaces counts as missing.
    if (text.isEmpty())
        return {u"Add Set Address\u2026"_s, u"Add the set address and parking details"_s};
    return {text, u"Edit set address and parking details"_s};
}

QString endZoneText(const QList<ShootScene> &scenes)
{
    return scenes.isEmpty() ? u"Drop scenes here or use + to assign them."_s : u"Drop here to add to the end"_s;
}

bool hasLiveScenes(const QList<ShootScene> &scenes)
{
    return std::any_of(scenes.cbegin(), scenes.cend(), [](const ShootScene &scene) { return scene.scene.has_value(); });
}

QString Summary::line() const
{
    QString budgetPart;
    // Tests whether a budget is set, not its value, so a budget of 0 reads "budget 0" or "OVER 0
    // budget", not "no budget".
    if (!budget)
        budgetPart = u"no budget"_s;
    else if (over)
        budgetPart = u"OVER %1 budget"_s.arg(*budget);
    else
        budgetPart = u"budget %1"_s.arg(*budget);
    return QStringList{dateLabel, u"%1 scenes"_s.arg(scenes), u"%1 eighths"_s.arg(eighths), budgetPart,
                       u"%1 to review"_s.arg(toReview)}
        .join(u"  ·  "_s);
}

Summary summary(const Draft &, const ShootDay &day, const QList<ShootScene> &scenes)
{
    // The eighths of the day's scenes still in the script, from the records at hand.
    qint64 eighths = 0;
    // The scenes must be the records of this same day; they are not checked against its list.
    for (const ShootScene &scene : scenes) {
        if (scene.scene)
            eighths += scene.scene->eighths;
    }
    // The comparison with the budget is left to dayBudgetStatus, so this line follows the same
    // rule as its other callers.
    const DayBudgetStatus status = dayBudgetStatus(day, eighths);
    Summary result;
    result.dateLabel = day.dateLabel();
    result.eighths = status.eighths;
    result.budget = status.budget;
    result.over = status.over;
    for (const ShootScene &scene : scenes) {
        if (scene.scene)
            ++result.scenes;
        // A scene with both warnings and a changed heading counts once. Two current scenes without
        // notes and a removed one with a warning give 2 scenes and 1 to review.
        if (!scene.warnings().isEmpty() || scene.scheduleRevision(day))
            ++result.toReview;
    }
    return result;
}

} // namespace ShootSchedule

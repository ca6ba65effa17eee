/*
 * Joins the scenes read from a draft's text with the plan's breakdowns, tags and shots, giving one
 * ShootScene per asked scene id, and edits which shoot day holds which scene. Ids are matched to
 * scenes through scenePositions; an id without a scene still gets an entry, and the ShootScene
 * methods test for that before they read the scene. The day functions change the plan in place and
 * do nothing when an id they need is unknown. A heading recorded when a scene was scheduled moves
 * with it between days, which lets scheduleRevision still report the change.
 */
#include "planning/shootscene.h"

#include "model/screenplay.h"
#include "model/strings.h"
#include "planning/projectplanning.h"

#include <QHash>
#include <QSet>

#include <algorithm>

QString ShootScene::label() const
{
    if (!scene)
        return QStringLiteral("Removed scene \u00B7 ") + heading;
    return QString::number(scene->number) + QStringLiteral(". ") + heading;
}

QString ShootScene::storyBeat() const
{
    // A story beat of blanks only falls back to the script's summary; otherwise it is returned as
    // typed, outer spaces included.
    if (!breakdown.storyBeat.trimmed().isEmpty())
        return breakdown.storyBeat;
    return scene ? scene->summary : QString();
}

QStringList ShootScene::cast() const
{
    return breakdown.castIncluding(scene ? scene->cast : QStringList());
}

bool ShootScene::hasBreakdown() const
{
    // Tags that need review do not count, so a scene with no other details gets both "Needs
    // breakdown" and "Tags need review" from warnings().
    return breakdown.hasDetails()
        || std::any_of(tags.cbegin(), tags.cend(), [](const BreakdownTagRow &row) { return !row.needsReview(); });
}

// Lists the typed text first, then the tagged items it does not name, sorted by name. With props
// typed as "Lamp, rope" and tags Rope and Knife, Knife needing review, the result is "Lamp, rope,
// Knife (needs review)". If Rope needed review as well, "Review link for Rope" would follow, since
// its name is already there but its tag still wants attention.
QString ShootScene::departmentDetails(BreakdownDepartment department) const
{
    QString manual;
    switch (department) {
    case BreakdownDepartment::props: manual = breakdown.props; break;
    case BreakdownDepartment::wardrobe: manual = breakdown.wardrobe; break;
    case BreakdownDepartment::sound: manual = breakdown.sound; break;
    // These two have no typed text here, so their list comes from the tags alone.
    case BreakdownDepartment::extras:
    case BreakdownDepartment::effects: break;
    }
    const QString typed = manual.trimmed();

    // The names typed into the text, so that a tagged item it already names is not listed twice.
    QSet<QString> listed;
    qsizetype pieceStart = 0;
    // Runs one step past the last character so that the final piece, which no separator ends, is
    // taken too. For "Lamp; rope" the pieces are closed at 4 and at 10, the length.
    for (qsizetype i = 0; i <= typed.size(); ++i) {
        if (i < typed.size() && typed[i] != u',' && typed[i] != u';' && typed[i] != u'\n')
            continue;
        qsizetype from = pieceStart, to = i;
        while (from < to && (typed[from] == u' ' || typed[from] == u'\t'))
            ++from;
        while (to > from && (typed[to - 1] == u' ' || typed[to - 1] == u'\t'))
            --to;
        listed.insert(Strings::lower(typed.mid(from, to - from)));
        pieceStart = i + 1;
    }

    QStringList parts;
    if (!typed.isEmpty())
        parts.append(typed);

    struct Group {
        QString key;
        QString name;
        bool review = false;
    };
    QList<Group> groups;
    // Maps a lowercased name to its place in groups; an index stays valid while the list grows,
    // where a pointer might not.
    QHash<QString, qsizetype> groupIndex;
    for (const BreakdownTagRow &row : tags) {
        if (row.item.department != department)
            continue;
        const QString key = Strings::lower(row.item.name);
        const auto found = groupIndex.constFind(key);
        if (found == groupIndex.constEnd()) {
            groupIndex.insert(key, groups.size());
            groups.append(Group{key, row.item.name, row.needsReview()});
        } else {
            // One tag in need of review marks the whole group, whose name keeps the spelling of
            // its first tag.
            groups[*found].review = groups[*found].review || row.needsReview();
        }
    }
    // Sorting moves the groups, so the places held in groupIndex are stale from here on and must
    // not be used again.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group &a, const Group &b) { return Strings::plainLess(a.key, b.key); });

    for (const Group &group : groups) {
        if (!listed.contains(group.key)) {
            listed.insert(group.key);
            parts.append(group.review ? group.name + QStringLiteral(" (needs review)") : group.name);
        } else if (group.review) {
            parts.append(QStringLiteral("Review link for ") + group.name);
        }
    }
    return parts.join(QStringLiteral(", "));
}

// Describes a heading that changed since the scene was put on the day, one fact per line. No text
// comes back when the scene left the script, when the day recorded no heading for it, or when the
// two headings differ in case only.
std::optional<QString> ShootScene::scheduleRevision(const ShootDay &day) const
{
    if (!scene || !day.scheduledHeadings)
        return std::nullopt;
    const auto recorded = day.scheduledHeadings->constFind(id);
    if (recorded == day.scheduledHeadings->constEnd() || Strings::caseInsensitiveEquals(scene->title, *recorded))
        return std::nullopt;

    QStringList lines{QStringLiteral("Scheduled as: ") + *recorded, QStringLiteral("Current script: ") + scene->title};
    QStringList review;
    for (const BreakdownTagRow &row : tags) {
        // An item tagged several times in the scene is named once.
        if (row.needsReview() && !review.contains(row.item.name))
            review.append(row.item.name);
    }
    if (!review.isEmpty()) {
        std::sort(review.begin(), review.end(), Strings::plainLess);
        lines.append(QStringLiteral("Tags to review: ") + review.join(QStringLiteral(", ")));
    }
    if (!shots.isEmpty()) {
        QStringList named;
        for (const PlannedShot &planned : shots)
            named.append(planned.label + u' ' + planned.shot.name());
        lines.append(QStringLiteral("Shots to review: ") + named.join(QStringLiteral(", ")));
    }
    return lines.join(u'\n');
}

QStringList ShootScene::warnings() const
{
    // A removed scene gets this warning alone; the checks below would only ask for work on a scene
    // that is gone.
    if (!scene)
        return {QStringLiteral("Scene removed from the script")};
    QStringList list;
    if (!hasBreakdown())
        list.append(QStringLiteral("Needs breakdown"));
    if (shots.isEmpty())
        list.append(QStringLiteral("Needs shot list"));
    if (std::any_of(tags.cbegin(), tags.cend(), [](const BreakdownTagRow &row) { return row.needsReview(); }))
        list.append(QStringLiteral("Tags need review"));
    return list;
}

QList<ShootScene> shootScenes(const Draft &draft, const QList<QUuid> &sceneIDs)
{
    // Tested before the text is read, so a draft without a plan costs no parsing.
    if (!draft.planning)
        return {};
    return shootScenes(draft, sceneIDs, Screenplay::scenes(draft.source));
}

QList<ShootScene> shootScenes(const Draft &draft, const QList<QUuid> &sceneIDs, const QList<ScriptScene> &scenes)
{
    QList<ShootScene> result;
    if (!draft.planning)
        return result;
    const Planning &planning = *draft.planning;
    // The values are indexes into the list passed in, so that list has to hold the scenes of this
    // draft's current text; another list would pair ids with the wrong scenes.
    const QHash<QUuid, qsizetype> positions = scenePositions(planning, scenes);
    // Tags and shots of the asked scenes only: a day's dozen scenes need not join a whole project's.
    const QSet<QUuid> wanted(sceneIDs.cbegin(), sceneIDs.cend());

    QHash<QUuid, QList<BreakdownTagRow>> tagsByScene;
    for (const BreakdownTagRow &row : breakdownTagRows(draft, scenes, wanted))
        tagsByScene[row.tag.sceneID].append(row);

    // Shots without a scene id belong to no scene record.
    QHash<QUuid, QList<PlannedShot>> shotsByScene;
    for (const LabelledShot &labelled : planning.shotsWithLabels(wanted))
        shotsByScene[*labelled.shot.sceneID].append(PlannedShot{labelled.label, labelled.shot});

    result.reserve(sceneIDs.size());
    // The result has one entry per asked id in the asked order, repeats included, so callers can
    // match the two lists by index.
    for (const QUuid &sceneID : sceneIDs) {
        const auto position = positions.constFind(sceneID);
        const ScriptScene *scene = position == positions.constEnd() ? nullptr : &scenes.at(*position);
        result.append(ShootScene{sceneID, scene ? std::optional<ScriptScene>(*scene) : std::nullopt,
                                 sceneHeading(planning, sceneID, scene), planning.breakdowns.value(sceneID),
                                 tagsByScene.value(sceneID), shotsByScene.value(sceneID)});
    }
    return result;
}

QList<ShootScene> shootScenes(const Draft &draft, const ShootDay &day)
{
    return shootScenes(draft, day.sceneIDs);
}

QList<ShootScene> shootScenes(const Draft &draft, const ShootDay &day, const QList<ScriptScene> &scenes)
{
    return shootScenes(draft, day.sceneIDs, scenes);
}

qint64 dayEighths(const Draft &draft, const ShootDay &day)
{
    if (!draft.planning)
        return 0;
    // Only the scenes' lengths are needed, not their tags and shots.
    const QList<ScriptScene> scenes = Screenplay::scenes(draft.source);
    const QHash<QUuid, qsizetype> positions = scenePositions(*draft.planning, scenes);
    qint64 eighths = 0;
    // Ids without a scene in the script add nothing, and an id listed twice counts twice.
    for (const QUuid &id : day.sceneIDs) {
        if (const auto found = positions.constFind(id); found != positions.constEnd())
            eighths += scenes.at(*found).eighths;
    }
    return eighths;
}

DayBudgetStatus dayBudgetStatus(const Draft &draft, const ShootDay &day)
{
    return dayBudgetStatus(day, dayEighths(draft, day));
}

DayBudgetStatus dayBudgetStatus(const ShootDay &day, qint64 eighths)
{
    DayBudgetStatus status;
    status.eighths = eighths;
    status.budget = day.eighthsBudget;
    // A day that exactly fills its budget is not over it: with a budget of 40, 40 eighths pass and
    // 41 are over. Without a budget a day is never over.
    status.over = day.eighthsBudget && *day.eighthsBudget < status.eighths;
    return status;
}

QList<ShootDay> sortedShootDays(const Planning &planning)
{
    // Works on a copy, so the plan keeps its own order. Days equal in date and name stay in that
    // order too.
    QList<ShootDay> days = planning.shootDays.value_or(QList<ShootDay>());
    std::stable_sort(days.begin(), days.end(), [](const ShootDay &a, const ShootDay &b) {
        if (a.date != b.date)
            return a.date < b.date;
        return Strings::localizedStandardLess(a.name, b.name);
    });
    return days;
}

// The pointer leads into the plan's own list, so it holds only until days are added or removed.
// With no list or no match it is null.
static ShootDay *dayWithID(Planning &planning, const QUuid &dayID)
{
    if (!planning.shootDays)
        return nullptr;
    for (ShootDay &day : *planning.shootDays) {
        if (day.id == dayID)
            return &day;
    }
    return nullptr;
}

// The change is applied to the stored day itself, and is not called when no day has the id.
void updateShootDay(Planning &planning, const QUuid &dayID, const std::function<void(ShootDay &)> &change)
{
    if (ShootDay *day = dayWithID(planning, dayID))
        change(*day);
}

// Moves a scene from one day to another. Everything is checked before the first change, so a
// refused move leaves both days as they were.
void transferScene(Planning &planning, const QUuid &sceneID, const QUuid &fromDayID, const QUuid &toDayID)
{
    if (fromDayID == toDayID || !planning.sceneIDs.contains(sceneID))
        return;
    ShootDay *from = dayWithID(planning, fromDayID);
    ShootDay *to = dayWithID(planning, toDayID);
    if (!from || !to || !from->sceneIDs.contains(sceneID))
        return;
    // When the target day already holds the scene, its place and recorded heading there stay, and
    // the scene only leaves the source day.
    if (!to->sceneIDs.contains(sceneID)) {
        to->place(sceneID, std::nullopt);
        // A pending "heading changed" note travels with the scene: the target day scheduled it
        // under the same old heading.
        if (from->scheduledHeadings) {
            const auto recorded = from->scheduledHeadings->constFind(sceneID);
            if (recorded != from->scheduledHeadings->constEnd()) {
                if (!to->scheduledHeadings)
                    to->scheduledHeadings.emplace();
                to->scheduledHeadings->insert(sceneID, *recorded);
            }
        }
    }
    // Comes last, so that the recorded heading has been copied before the source day lets go of
    // the scene.
    from->unassign(sceneID);
}

// Makes the given day the only one that holds the scene, taking it off all others. An unknown
// scene or day is refused before anything is removed, so the scene cannot end up on no day by
// mistake.
void assignScene(Planning &planning, const QUuid &sceneID, const QUuid &dayID)
{
    if (!planning.sceneIDs.contains(sceneID) || !planning.shootDays)
        return;
    QList<ShootDay> &days = *planning.shootDays;
    const auto target = std::find_if(days.begin(), days.end(), [&](const ShootDay &d) { return d.id == dayID; });
    if (target == days.end())
        return;
    const qsizetype targetIndex = target - days.begin();
    // A pending "heading changed" note travels with the scene, as it does on a transfer.
    std::optional<QString> note;
    for (qsizetype i = 0; i < days.size(); ++i) {
        if (i == targetIndex)
            continue;
        // The first day in list order that holds the scene and has a heading recorded for it
        // supplies the note; later ones are ignored. It is read before the scene is taken off that
        // day.
        if (!note && days[i].scheduledHeadings && days[i].sceneIDs.contains(sceneID)) {
            const auto recorded = days[i].scheduledHeadings->constFind(sceneID);
            if (recorded != days[i].scheduledHeadings->constEnd())
                note = *recorded;
        }
        days[i].unassign(sceneID);
    }
    ShootDay &day = days[targetIndex];
    // Has to be tested before the scene is placed, as afterwards the day would always hold it. A
    // day that already had the scene keeps its own record, or its lack of one.
    if (note && !day.sceneIDs.contains(sceneID)) {
        if (!day.scheduledHeadings)
            day.scheduledHeadings.emplace();
        day.scheduledHeadings->insert(sceneID, *note);
    }
    day.place(sceneID, std::nullopt);
}

void unassignScene(Planning &planning, const QUuid &sceneID)
{
    if (!planning.shootDays)
        return;
    // Goes through all the days, since nothing here keeps a scene from standing on several.
    for (ShootDay &day : *planning.shootDays)
        day.unassign(sceneID);
}

QStringList dayCast(const QList<ShootScene> &scenes)
{
    QStringList names;
    QSet<QString> seen;
    for (const ShootScene &entry : scenes) {
        for (const QString &name : entry.cast()) {
            // Names are compared exactly, so spellings that differ in case are listed separately.
            // The set only speeds up this test; the order comes from the sort below.
            if (!seen.contains(name)) {
                seen.insert(name);
                names.append(name);
            }
        }
    }
    std::sort(names.begin(), names.end(), Strings::plainLess);
    return names;
}

/*
 * Joins the tags of a draft's catalog with their items and current scenes, and sorts them for
 * display. The public row functions hand a scene filter and a review flag to tagRows, which finds
 * scenes through scenePositions, builds the rows, sorts small keys and moves the rows into that
 * order. Rows hold copies of tag, item and scene, so they stay valid after the draft or scene list
 * is gone. BreakdownTagRowInputs gathers what the rows depend on, so that two states can be
 * compared without building rows.
 */
#include "planning/breakdowntagrows.h"

#include "model/strings.h"
#include "planning/projectplanning.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <tuple>

bool BreakdownTagRow::needsReview() const
{
    return !scene || !tag.range;
}

QString BreakdownTagRow::sceneLabel() const
{
    if (!scene)
        return QStringLiteral("Removed scene \u00B7 ") + heading;
    // Padding is to two digits at least: scene 7 shows as "07", scene 112 as "112".
    return QString::asprintf("%02d", scene->number) + QStringLiteral(" \u00B7 ") + heading;
}

QHash<QUuid, qsizetype> scenePositions(const Planning &planning, const QList<ScriptScene> &scenes)
{
    QHash<QUuid, qsizetype> positions;
    // Only positions present in both lists pair up. With five ids and three scenes, the last two
    // ids get no position, and their tags are shown as belonging to removed scenes.
    const qsizetype count = std::min(planning.sceneIDs.size(), scenes.size());
    positions.reserve(count);
    // Inserting replaces, so walking backwards leaves each id at its first position.
    for (qsizetype k = count - 1; k >= 0; --k)
        positions.insert(planning.sceneIDs.at(k), k);
    return positions;
}

QString sceneHeading(const Planning &planning, const QUuid &sceneID, const ScriptScene *scene)
{
    if (scene)
        return scene->title;
    const auto anchor = planning.anchors.constFind(sceneID);
    if (anchor != planning.anchors.constEnd())
        return anchor->title;
    return QStringLiteral("Unknown scene");
}

BreakdownTagRowInputs BreakdownTagRowInputs::of(const Draft &draft, const QList<ScriptScene> &scenes)
{
    // Without a plan, the catalog, ids and anchors stay empty and only the scenes are set.
    BreakdownTagRowInputs inputs;
    if (draft.planning) {
        inputs.catalog = draft.planning->tagCatalog;
        inputs.sceneIDs = draft.planning->sceneIDs;
        inputs.anchors = draft.planning->anchors;
    }
    inputs.scenes = scenes;
    return inputs;
}

QList<BreakdownTagRow> breakdownTagRows(const Draft &draft)
{
    // Checked before the call below so that a draft without a catalog is not parsed for nothing.
    if (!draft.planning || !draft.planning->tagCatalog)
        return {};
    return breakdownTagRows(draft, scriptScenes(draft));
}

namespace {

// The rows of the tags on the given scenes (all without), only those that need review when asked,
// in display order.
QList<BreakdownTagRow> tagRows(const Draft &draft, const QList<ScriptScene> &scenes, const QSet<QUuid> *sceneIDs,
                               bool reviewOnly)
{
    QList<BreakdownTagRow> rows;
    if (!draft.planning || !draft.planning->tagCatalog)
        return rows;
    const Planning &planning = *draft.planning;
    const BreakdownCatalog &catalog = *planning.tagCatalog;
    const QHash<QUuid, qsizetype> positions = scenePositions(planning, scenes);

    // Looked up by id for each tag instead of scanning the items. The first item wins when an id
    // is repeated, and the pointers refer to the draft's own catalog, which must not change during
    // this call.
    QHash<QUuid, const BreakdownItem *> items;
    for (const BreakdownItem &item : catalog.items) {
        if (!items.contains(item.id))
            items.insert(item.id, &item);
    }

    QList<BreakdownTagRow> found;
    // With a scene filter the number of rows is unknown and may be far below the number of tags.
    if (!sceneIDs)
        found.reserve(catalog.tags.size());
    for (const BreakdownTag &tag : catalog.tags) {
        if (sceneIDs && !sceneIDs->contains(tag.sceneID))
            continue;
        // The lookup gives null for an unknown id, and a tag whose item is not in the catalog gets
        // no row.
        const BreakdownItem *item = items.value(tag.itemID);
        if (!item)
            continue;
        const auto position = positions.constFind(tag.sceneID);
        const ScriptScene *scene = position == positions.constEnd() ? nullptr : &scenes.at(*position);
        // This is BreakdownTagRow::needsReview turned around, tested before a row is built; the
        // two must stay in step.
        if (reviewOnly && scene && tag.range)
            continue;
        found.append(BreakdownTagRow{tag, *item, scene ? std::optional<ScriptScene>(*scene) : std::nullopt,
                                     sceneHeading(planning, tag.sceneID, scene)});
    }

    // The order is item name (localized), department (plain order of raw values), scene number with
    // removed scenes last, range location with lost ranges last. Each row's place in it is worked out
    // once: collating names inside the comparison would repeat it n log n times. Names come from a
    // handful of items, so they are ranked among themselves, equal-collating names sharing a rank.
    QHash<QString, int> nameRank;
    // The zero is a placeholder: this pass only collects the distinct names, and the ranks follow
    // once they are sorted.
    for (const BreakdownTagRow &row : std::as_const(found))
        nameRank.insert(row.item.name, 0);
    QStringList names = nameRank.keys();
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return Strings::localizedStandardCompare(a, b) < 0; });
    // The rank rises only where neighbours collate differently: "Lamp", "lamp" and "Rope" get 0, 0
    // and 1. Giving the first two different ranks would keep department and scene from deciding
    // between them.
    for (qsizetype i = 0, rank = 0; i < names.size(); ++i) {
        if (i > 0 && Strings::localizedStandardCompare(names.at(i - 1), names.at(i)) != 0)
            ++rank;
        nameRank.insert(names.at(i), int(rank));
    }
    // A sorted copy, so that a department's index in it is its rank.
    QList<BreakdownDepartment> departments = allBreakdownDepartments();
    std::sort(departments.begin(), departments.end(), [](BreakdownDepartment a, BreakdownDepartment b) {
        return Strings::plainLess(rawValue(a), rawValue(b));
    });

    // Holds the sort values of one row and the row's index in found, so sorting shifts a few
    // numbers instead of whole rows.
    struct Key {
        int name;
        qsizetype department;
        int scene;          // removed scenes last
        qsizetype location; // lost ranges last
        qsizetype index;

        bool operator<(const Key &other) const
        {
            // The index is left out so that rows alike in all four values count as equal.
            return std::tie(name, department, scene, location) < std::tie(other.name, other.department, other.scene,
                                                                          other.location);
        }
    };
    QList<Key> keys;
    keys.reserve(found.size());
    for (qsizetype i = 0; i < found.size(); ++i) {
        const BreakdownTagRow &row = found.at(i);
        // The maximum values push removed scenes and lost ranges behind every real number and
        // location.
        keys.append(Key{nameRank.value(row.item.name), departments.indexOf(row.item.department),
                        row.scene ? row.scene->number : std::numeric_limits<int>::max(),
                        row.tag.range ? row.tag.range->location : std::numeric_limits<qsizetype>::max(), i});
    }
    // The sort must be stable: equal keys then keep the order of the catalog's tags.
    std::stable_sort(keys.begin(), keys.end());
    rows.reserve(found.size());
    // Each index occurs once, so each row is moved out once, and found is not read afterwards.
    for (const Key &key : std::as_const(keys))
        rows.append(std::move(found[key.index]));
    return rows;
}

} // namespace

QList<BreakdownTagRow> breakdownTagRows(const Draft &draft, const QList<ScriptScene> &scenes)
{
    return tagRows(draft, scenes, nullptr, false);
}

QList<BreakdownTagRow> breakdownTagRowsNeedingReview(const Draft &draft, const QList<ScriptScene> &scenes)
{
    return tagRows(draft, scenes, nullptr, true);
}

QList<BreakdownTagRow> breakdownTagRows(const Draft &draft, const QList<ScriptScene> &scenes,
                                        const QSet<QUuid> &sceneIDs)
{
    // An empty set selects no rows, unlike the null pointer above, which means no filter.
    return tagRows(draft, scenes, &sceneIDs, false);
}

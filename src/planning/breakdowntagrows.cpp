#include "planning/breakdowntagrows.h"

#include "model/strings.h"
#include "planning/projectplanning.h"

#include <algorithm>

bool BreakdownTagRow::needsReview() const
{
    return !scene || !tag.range;
}

QString BreakdownTagRow::sceneLabel() const
{
    if (!scene)
        return QStringLiteral("Removed scene \u00B7 ") + heading;
    return QString::asprintf("%02d", scene->number) + QStringLiteral(" \u00B7 ") + heading;
}

QHash<QUuid, qsizetype> scenePositions(const Planning &planning, const QList<ScriptScene> &scenes)
{
    QHash<QUuid, qsizetype> positions;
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

QList<BreakdownTagRow> breakdownTagRows(const Draft &draft)
{
    if (!draft.planning || !draft.planning->tagCatalog)
        return {};
    return breakdownTagRows(draft, scriptScenes(draft));
}

QList<BreakdownTagRow> breakdownTagRows(const Draft &draft, const QList<ScriptScene> &scenes)
{
    QList<BreakdownTagRow> rows;
    if (!draft.planning || !draft.planning->tagCatalog)
        return rows;
    const Planning &planning = *draft.planning;
    const BreakdownCatalog &catalog = *planning.tagCatalog;
    const QHash<QUuid, qsizetype> positions = scenePositions(planning, scenes);

    QHash<QUuid, const BreakdownItem *> items;
    for (const BreakdownItem &item : catalog.items) {
        if (!items.contains(item.id))
            items.insert(item.id, &item);
    }

    rows.reserve(catalog.tags.size());
    for (const BreakdownTag &tag : catalog.tags) {
        const BreakdownItem *item = items.value(tag.itemID);
        if (!item)
            continue;
        const auto position = positions.constFind(tag.sceneID);
        const ScriptScene *scene = position == positions.constEnd() ? nullptr : &scenes.at(*position);
        rows.append(BreakdownTagRow{tag, *item, scene ? std::optional<ScriptScene>(*scene) : std::nullopt,
                                    sceneHeading(planning, tag.sceneID, scene)});
    }

    std::stable_sort(rows.begin(), rows.end(), [](const BreakdownTagRow &a, const BreakdownTagRow &b) {
        if (const int byName = Strings::localizedStandardCompare(a.item.name, b.item.name))
            return byName < 0;
        if (a.item.department != b.item.department)
            return Strings::plainLess(rawValue(a.item.department), rawValue(b.item.department));
        if (bool(a.scene) != bool(b.scene))
            return bool(a.scene);
        if (a.scene && a.scene->number != b.scene->number)
            return a.scene->number < b.scene->number;
        if (bool(a.tag.range) != bool(b.tag.range))
            return bool(a.tag.range);
        return a.tag.range && a.tag.range->location < b.tag.range->location;
    });
    return rows;
}

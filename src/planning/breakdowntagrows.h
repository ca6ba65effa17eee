#pragma once

#include "model/breakdowncatalog.h"
#include "model/draft.h"
#include "model/screenplay.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// A tag joined with its item, its current scene and a heading, for display. Never stored.
struct BreakdownTagRow {
    BreakdownTag tag;
    BreakdownItem item;
    std::optional<ScriptScene> scene;  // absent when the scene has left the script
    QString heading;

    const QUuid &id() const { return tag.id; }
    // True when the scene has left the script or the tag lost its range.
    bool needsReview() const;
    // "07 · INT. KITCHEN - DAY", or "Removed scene · " and the heading.
    QString sceneLabel() const;
};

// Where each stable scene id stands in the current script: the index of the parsed scene it pairs
// with by position. An id listed twice keeps its first position.
QHash<QUuid, qsizetype> scenePositions(const Planning &planning, const QList<ScriptScene> &scenes);

// The heading shown for a scene id: the scene's title, else the title last anchored for the id,
// else "Unknown scene".
QString sceneHeading(const Planning &planning, const QUuid &sceneID, const ScriptScene *scene);

// What the rows read of a project and its parsed scenes: equal inputs give equal rows. Lists the
// project has not changed share their data with the ones kept, so comparing costs next to nothing.
struct BreakdownTagRowInputs {
    std::optional<BreakdownCatalog> catalog;
    QList<QUuid> sceneIDs;
    QMap<QUuid, SceneAnchor> anchors;
    QList<ScriptScene> scenes;

    static BreakdownTagRowInputs of(const Draft &draft, const QList<ScriptScene> &scenes);
    friend bool operator==(const BreakdownTagRowInputs &, const BreakdownTagRowInputs &) = default;
};

// The project's tag rows in display order: item name (localized), department (raw value, plain),
// scene number (removed scenes last), range location (lost ranges last); otherwise catalog order.
QList<BreakdownTagRow> breakdownTagRows(const Draft &draft);
// The same, for callers that already parsed the project's current script into these scenes.
QList<BreakdownTagRow> breakdownTagRows(const Draft &draft, const QList<ScriptScene> &scenes);
// Only the rows that need review (the scene left the script or the tag lost its range), in the
// order they have among all rows.
QList<BreakdownTagRow> breakdownTagRowsNeedingReview(const Draft &draft, const QList<ScriptScene> &scenes);
// Only the rows of tags on the given scene ids, in the order they have among all rows.
QList<BreakdownTagRow> breakdownTagRows(const Draft &draft, const QList<ScriptScene> &scenes,
                                        const QSet<QUuid> &sceneIDs);

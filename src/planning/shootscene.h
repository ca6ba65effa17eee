#pragma once

#include "model/draft.h"
#include "model/planning.h"
#include "model/screenplay.h"
#include "model/shootday.h"
#include "planning/breakdowntagrows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

// A shot with its display label ("03.12", or "U.01" when it belongs to no current scene).
struct PlannedShot {
    QString label;
    Shot shot;

    const QUuid &id() const { return shot.id; }
};

// A scheduled scene joined with what production attached to it. Assembled on demand, never stored.
struct ShootScene {
    QUuid id;                          // the planning scene id
    std::optional<ScriptScene> scene;  // absent when the id no longer pairs with a scene
    QString heading;
    Breakdown breakdown;
    QList<BreakdownTagRow> tags;       // in tag-row order
    QList<PlannedShot> shots;          // in labelled-shot order

    // "12. INT. KITCHEN - DAY", or "Removed scene · " and the heading.
    QString label() const;
    // The breakdown's beat, else the scene's summary, else "".
    QString storyBeat() const;
    // The breakdown's cast merged with the scene's speaking characters.
    QStringList cast() const;
    // A breakdown with details, or at least one tag that needs no review.
    bool hasBreakdown() const;
    // The department's typed text followed by the tagged items it does not already name.
    QString departmentDetails(BreakdownDepartment department) const;
    // When the scene's heading changed since it was scheduled on the day: what it was, what it is,
    // and the tags and shots to look at again.
    std::optional<QString> scheduleRevision(const ShootDay &day) const;
    QStringList warnings() const;
};

// One record per id, in the given order (an id given twice gives two records). The work grows with
// the scenes asked for and the project's scene and shot lists, not with its tags.
QList<ShootScene> shootScenes(const Draft &draft, const QList<QUuid> &sceneIDs);
// The same, for callers that already parsed the project's current script into these scenes.
QList<ShootScene> shootScenes(const Draft &draft, const QList<QUuid> &sceneIDs, const QList<ScriptScene> &scenes);
// The scenes of a day, in shooting order.
QList<ShootScene> shootScenes(const Draft &draft, const ShootDay &day);
QList<ShootScene> shootScenes(const Draft &draft, const ShootDay &day, const QList<ScriptScene> &scenes);

// The eighths of a day's scenes that are still in the script.
qint64 dayEighths(const Draft &draft, const ShootDay &day);

// Everyone called for these scenes, each name once, in plain order.
QStringList dayCast(const QList<ShootScene> &scenes);

struct DayBudgetStatus {
    qint64 eighths = 0;  // a day may hold one long scene many times
    std::optional<qint64> budget;
    bool over = false;  // a budget is set and the day holds more than it
};
DayBudgetStatus dayBudgetStatus(const Draft &draft, const ShootDay &day);
// The same, for a caller that already summed the day's eighths.
DayBudgetStatus dayBudgetStatus(const ShootDay &day, qint64 eighths);

// Scheduling operations on the plan. Each leaves the plan unchanged when its ids do not fit.

// The shoot days by date, equal dates by the localized order of their names; stored order kept.
QList<ShootDay> sortedShootDays(const Planning &planning);
// Applies the change to the first day with the id.
void updateShootDay(Planning &planning, const QUuid &dayID, const std::function<void(ShootDay &)> &change);
// Moves a current scene from one day to the end of another, with its pending heading note.
void transferScene(Planning &planning, const QUuid &sceneID, const QUuid &fromDayID, const QUuid &toDayID);
// Schedules a current scene at the end of a day and takes it off every other day.
void assignScene(Planning &planning, const QUuid &sceneID, const QUuid &dayID);
// Takes a scene (current or not) off every day.
void unassignScene(Planning &planning, const QUuid &sceneID);

// The rules behind the Stripboard tab and its schedule dock: which strips show in which order and
// what they say, the header's summary, the target day, the day cards with their page budgets, the
// band legend, and the edits the strips and the dock make to a project.
#pragma once

#include "model/analysis.h"
#include "model/draft.h"
#include "model/planning.h"
#include "model/screenplay.h"
#include "model/shootday.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace Stripboard {

// The order of the strips; the raw value is the "Sort" picker's title.
enum class Sort { script, eighths, location };
QString rawValue(Sort sort);
// Exactly the three titles.
std::optional<Sort> parseSort(const QString &raw);
const QList<Sort> &allSorts();

// The budget a day made in the dock starts with: four pages.
inline constexpr int newDayBudget = 32;

// --- header and strips --------------------------------------------------------------------------

// "0 pages", "9.5 pages" below ten, "12 pages" from ten on.
QString pagesText(double pages);
// The whole script: "96 eighths  ·  12 pages  ·  ~12 min".
QString summaryLine(const ScriptAnalysis &analysis);

// The scenes shown as strips: those of the band (all without one), in the chosen order. Longest
// First and By Location break every tie by scene number; a scene without location comes first.
QList<ScriptScene> visible(const QList<ScriptScene> &scenes, const std::optional<StripBand> &band, Sort sort);

// One strip: a parsed scene with its planning id, its first shoot day in date order and its cast.
struct Strip {
    ScriptScene scene;
    std::optional<QUuid> sceneID;  // none when the plan has fewer ids than the script has scenes
    std::optional<QUuid> dayID;
    QString dayName;
    QStringList cast;              // the breakdown's cast merged with the cues, else the cues

    // "07"; all digits from 100 on.
    QString number() const;
    // The cast and the summary, those that are not empty, joined by "  ·  ".
    QString secondaryLine() const;
    // The day's name, or "Unscheduled".
    QString dayLabel() const;
    // "Scene 7: 3/8 · INT / DAY", and the cast on a second line when there is one.
    QString toolTip() const;
    // The drag payload: the scene id in upper case, or "" without one.
    QString payload() const;

    friend bool operator==(const Strip &, const Strip &) = default;
};
// The strips of the given scenes, in the given order. Linear in scenes and scheduled entries.
QList<Strip> strips(const Planning &planning, const QList<ScriptScene> &scenes);

// --- the target day -----------------------------------------------------------------------------

QList<QUuid> dayIDs(const QList<ShootDay> &sortedDays);
// The target after a render: the first day when there was none or it left the list, else kept.
// `shownIDs` is none on the first render after the stripboard is shown: a set target then stays
// even if it names no day (the next change of the list repairs it).
std::optional<QUuid> keptTarget(const std::optional<QUuid> &target, const std::optional<QList<QUuid>> &shownIDs,
                                const QList<QUuid> &ids);
// The day "+" assigns to: the target when it names a stored day, else the first day in date order,
// else none, so a stale target never leaves "+" enabled but dead.
std::optional<ShootDay> assignTarget(const QList<ShootDay> &sortedDays, const std::optional<QUuid> &target);
// "Assign to Day 2", or "Create a shoot day first" when there is no day to assign to.
QString plusToolTip(const std::optional<ShootDay> &assignTarget);

// --- edits; each returns whether the project changed ---------------------------------------------

// The scene leaves every other day and goes to the end of the day. Nothing without a plan, for an
// id that is not a scene of the plan, or for a day that is not stored.
bool assign(Draft &draft, const QUuid &sceneID, const QUuid &dayID);
// Takes the scene off every day.
bool unassign(Draft &draft, const QUuid &sceneID);
// Creates the plan when needed and appends the next day ("Day N", a day after the latest date)
// with a budget of 32 eighths; returns its id.
QUuid createDay(Draft &draft);
// none → 24 → 32 → 40 → 48 → none; any other value (0, 30) goes back to none.
std::optional<qint64> nextBudget(const std::optional<qint64> &budget);
// The hover help of the "Budget" button; names every step of the cycle.
QString budgetHelp();
// Stores the budget after `shown` on the day. Nothing without a plan or such a day.
bool cycleBudget(Draft &draft, const QUuid &dayID, const std::optional<qint64> &shown);
// The scene a drop on a day card carries: the first text only, a UUID, a scene of the plan.
std::optional<QUuid> droppedScene(const Draft &draft, const QStringList &texts);
// Assigns the dropped scene to the day; true only when that changed the project, so a drop that
// changed nothing is not reported as accepted.
bool drop(Draft &draft, const QStringList &texts, const QUuid &dayID);

// --- the dock -----------------------------------------------------------------------------------

// One day card and its entry in the "Target day" picker.
struct DayCard {
    QUuid id;
    QString name;
    qint64 eighths = 0;  // of the day's scenes still in the script
    std::optional<qint64> budget;
    bool over = false;

    // "Day 2 · 11/8", "Day 2 · 11/32", "Day 2 · OVER 40/32".
    QString pickerLabel() const;
    // "11/8".
    QString eighthsText() const;
    // A budget of at least one eighth draws a bar and its text.
    bool showsBudget() const;
    // How much of the bar is filled, 0 to 1.
    double filled() const;
    // "Budget 32 eighths · 21 free" or "Over budget by 8 eighths"; "" without a bar.
    QString budgetText() const;

    friend bool operator==(const DayCard &, const DayCard &) = default;
};
// The cards of the sorted days; the eighths come from the given parsed scenes.
QList<DayCard> dayCards(const Planning &planning, const QList<ScriptScene> &scenes);

// A band with the number of scenes in it; bands without scenes have no row.
struct LegendRow {
    StripBand band = StripBand::other;
    int count = 0;
    friend bool operator==(const LegendRow &, const LegendRow &) = default;
};
QList<LegendRow> legend(const QList<ScriptScene> &scenes);

} // namespace Stripboard

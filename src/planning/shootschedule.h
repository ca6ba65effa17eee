// The rules and edits behind the Shoot Days tab: the day shown, saving and removing days, the scenes
// still available and their groups, drops, the scheduled rows' actions and the day's summary line.
#pragma once

#include "model/draft.h"
#include "model/shootday.h"
#include "planning/shootscene.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

namespace ShootSchedule {

// How the available scenes are grouped; the raw value is the "Group" picker's title.
enum class Grouping { script, location, cast };
QString rawValue(Grouping grouping);
// Exactly the three titles.
std::optional<Grouping> parseGrouping(const QString &raw);
const QList<Grouping> &allGroupings();

// One group of available scenes: its key ("" for script order) and its scenes in available order.
struct Group {
    QString id;
    QList<ShootScene> scenes;
};

// --- days -------------------------------------------------------------------------------------

// The project's shoot days in date order, ties by name; none without a plan.
QList<ShootDay> days(const Draft &draft);
// The day the tab shows: the one with the selected id, else the first in date order, else none.
std::optional<ShootDay> shownDay(const Draft &draft, const std::optional<QUuid> &selectedID);
// The unstored day "New Shoot Day" opens the sheet with.
ShootDay newDay(const Draft &draft);
// Stores a day handed back by the day sheet: replaces the stored day with its id whole, or, when
// no day has that id, creates the plan if needed and appends the day.
void saveDay(Draft &draft, const ShootDay &day);
// Removes every day with the id; false when none was stored.
bool removeDay(Draft &draft, const QUuid &dayID);

// --- edits of one day; each returns whether the project changed -------------------------------

// Applies the change to the stored day with the id. Nothing without a plan or such a day.
bool update(Draft &draft, const QUuid &dayID, const std::function<void(ShootDay &)> &change);
// Puts the scene on the day just before the target (at the end without one or when the target is
// not on the day); the scene stays on every other day.
bool place(Draft &draft, const QUuid &sceneID, const QUuid &dayID, const std::optional<QUuid> &before);
// Appends the group's scenes that the day does not hold yet, in group order.
bool addGroup(Draft &draft, const Group &group, const QUuid &dayID);
// Forgets the heading the scene had when it was scheduled on the day (an emptied record stays).
bool markHeadingReviewed(Draft &draft, const QUuid &dayID, const QUuid &sceneID);
// Swaps the scene with its neighbour one place earlier (-1) or later (+1).
bool moveScene(Draft &draft, const QUuid &dayID, const QUuid &sceneID, int offset);
// Takes the scene and its recorded heading off this day only.
bool unassign(Draft &draft, const QUuid &dayID, const QUuid &sceneID);
// Moves a current scene to the end of another day (or leaves it where it stands there) with its
// pending heading note, and takes it off the first day.
bool moveToDay(Draft &draft, const QUuid &sceneID, const QUuid &fromDayID, const QUuid &toDayID);

// --- drag and drop ----------------------------------------------------------------------------

// The payload of a dragged scene: its id in upper case without braces.
QString payload(const QUuid &sceneID);
// The id in a payload: exactly 36 characters in the 8-4-4-4-12 form, hexadecimal digits of either
// case; braces, spaces or anything else refuse it.
std::optional<QUuid> parsePayload(const QString &text);
// The scene a drop may place: the first text only, a UUID, not the target itself and a scene id of
// the current script.
std::optional<QUuid> droppedScene(const Draft &draft, const QStringList &texts, const std::optional<QUuid> &before);
// Places a dropped scene on the day; true only when the drop changed the day.
bool accept(Draft &draft, const QStringList &texts, const QUuid &dayID, const std::optional<QUuid> &before);

// --- available scenes -------------------------------------------------------------------------

// The scenes that can still go on the day, in script order: not on the day already and, when
// unscheduledOnly, on no day at all. Includes no search; none without a plan.
// `scenes`, when given, must be the parsed scenes of the project's current script.
QList<ShootScene> candidates(const Draft &draft, const ShootDay &day, bool unscheduledOnly,
                             const std::optional<QList<ScriptScene>> &scenes = std::nullopt);
// The groups of the available scenes; location and cast groups sorted by key in plain order.
QList<Group> groups(const QList<ShootScene> &scenes, Grouping grouping);
QStringList groupIDs(const QList<Group> &groups);
// The first group with the key, or none.
std::optional<Group> group(const QList<Group> &groups, const QString &id);
// The picked group once the groups are listed again: a key that no group has any longer returns the
// picker to "All" (""); the first listing, and a listing of the same keys, keep the pick.
QString keptGroup(const std::optional<QStringList> &listedIDs, const QStringList &ids, const QString &picked);
// "Add 3 Scenes".
QString addGroupLabel(const Group &group);

// --- rows and the day column ------------------------------------------------------------------

// "Day 2 · Dec 16, 2026": a day in pickers and menus.
QString dayTitle(const ShootDay &day);
// The other days in date order, for "Move to Day".
QList<ShootDay> otherDays(const Draft &draft, const QUuid &dayID);
// "1 of 3 shots filmed"; none for a scene without shots.
std::optional<QString> shotsFilmed(const ShootScene &scene);
// The texts of a scheduled scene's row on the day; an empty line is not shown.
struct RowLines {
    QString label;
    QString cast;      // the names, ", " between them
    QString shots;     // as `shotsFilmed` gives it
    QString warnings;  // "  ·  " between them
    std::optional<QString> revision;  // while the heading changed since the scene was scheduled
    bool live = false;  // still in the script: the row offers to open it
};
RowLines rowLines(const ShootScene &scene, const ShootDay &day);
// Everyone in the cast of the day's scenes, once each, in plain order (the day sheet's people).
QStringList people(const Draft &draft, const ShootDay &day);
// The same from the scenes of the project's script as already parsed (the store's analysis).
QStringList people(const Draft &draft, const ShootDay &day, const QList<ScriptScene> &scenes);
// The set address trimmed of white space and line ends.
QString address(const ShootDay &day);
// The day column's address button: the address as `address` gives it, or "Add Set Address…" while
// it is blank; the tooltip says which the button does.
struct AddressButton {
    QString text;
    QString toolTip;
};
AddressButton addressButton(const ShootDay &day);
// The drop zone under the day's rows: how to fill an empty day, else that a drop goes to the end.
QString endZoneText(const QList<ShootScene> &scenes);
// Whether a scene of the day is still in the script (script sides need one).
bool hasLiveScenes(const QList<ShootScene> &scenes);

// The figures of the day's summary line.
struct Summary {
    QString dateLabel;
    int scenes = 0;        // still in the script
    qint64 eighths = 0;    // of those scenes
    std::optional<qint64> budget;
    bool over = false;
    int toReview = 0;      // with warnings or a changed heading, removed scenes included

    // "Dec 16, 2026  ·  3 scenes  ·  12 eighths  ·  budget 16  ·  1 to review".
    QString line() const;
    friend bool operator==(const Summary &, const Summary &) = default;
};
// The figures of the day from its shoot scenes (`shootScenes` of the day), which they are summed from.
Summary summary(const Draft &draft, const ShootDay &day, const QList<ShootScene> &scenes);

} // namespace ShootSchedule

// The rules of the Storyboard workspace: which shots it shows, its counts and labels, and every
// change it makes to the planned shots.
#pragma once

#include "library/storyboardscope.h"
#include "model/draft.h"
#include "model/planning.h"
#include "model/screenplay.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <utility>

// One visible shot: its label over the whole plan, the shot, and the parsed scene paired with its
// scene id (none for a shot without a scene or with an id that pairs with no parsed scene).
struct StoryboardRow {
    QString label;
    Shot shot;
    std::optional<ScriptScene> scene;

    const QUuid &id() const { return shot.id; }
    friend bool operator==(const StoryboardRow &, const StoryboardRow &) = default;
};

// The two layouts of the workspace; the raw value is the segment's title.
enum class StoryboardDisplay { frames, list };
QString rawValue(StoryboardDisplay display);
const QList<StoryboardDisplay> &allStoryboardDisplays();

// The two sources of the quick-add sheet; the raw value is the segment's title.
enum class QuickAddMode { paste, coverageTemplate };
QString rawValue(QuickAddMode mode);
const QList<QuickAddMode> &allQuickAddModes();

namespace Storyboard {

// The k-th parsed scene with the k-th planning id, for as many pairs as the shorter list has.
QList<std::pair<ScriptScene, QUuid>> pairedScenes(const QList<ScriptScene> &scenes, const QList<QUuid> &sceneIDs);

// The visible rows: the labelled shots of the plan (scene by scene, then the unassigned ones) that
// the scope admits and that have the filter's status. A project without a plan shows none.
QList<StoryboardRow> rows(const Draft &draft, const QList<ScriptScene> &scenes, const StoryboardScope &scope,
                          const std::optional<ShotStatus> &status);

// "12 shots  ·  3 ready  ·  1 filmed", over the whole plan whatever the scope and filter.
QString countsLine(const Draft &draft);
// The empty state's title: an empty plan invites the first shot, a filtered one says nothing matches.
QString emptyTitle(const Draft &draft);
// A row's place: its parsed scene's location as written, or "Unassigned".
QString location(const StoryboardRow &row);
// The presentation's scene line: "03.02  ·  INT. KITCHEN - DAY", or the label and "Unassigned".
QString presentationHeading(const StoryboardRow &row);
// "3 of 8".
QString position(int index, int count);

// An entry of the scope picker: its text and the scope it chooses.
struct ScopeChoice {
    QString title;
    StoryboardScope scope;
    friend bool operator==(const ScopeChoice &, const ScopeChoice &) = default;
};
// "All Scenes", then "12. Kitchen" for each paired scene (its location, each word capitalised),
// then "Unassigned".
QList<ScopeChoice> scopeChoices(const QList<ScriptScene> &scenes, const QList<QUuid> &sceneIDs);
// The first entry showing the scope; -1 for a scene the picker does not list.
int scopeIndex(const QList<ScopeChoice> &choices, const StoryboardScope &scope);

// An entry of a sheet's scene picker: its text and the planning scene id (none for "Unassigned").
struct SceneChoice {
    QString title;
    std::optional<QUuid> sceneID;
    friend bool operator==(const SceneChoice &, const SceneChoice &) = default;
};
// The shot editor's: "Unassigned", then "12. Kitchen" for each paired scene (its location, each
// word capitalised).
QList<SceneChoice> shotSceneChoices(const QList<ScriptScene> &scenes, const QList<QUuid> &sceneIDs);
// The quick-add sheet's: "Unassigned", then "12. INT. KITCHEN - DAY" for each paired scene.
QList<SceneChoice> quickAddSceneChoices(const QList<ScriptScene> &scenes, const QList<QUuid> &sceneIDs);
// The first entry with the scene ("Unassigned" for none); -1 for an id the picker does not list.
int sceneChoiceIndex(const QList<SceneChoice> &choices, const std::optional<QUuid> &sceneID);

// Two shots of one scene, or two shots that belong to no scene of the plan.
bool sameGroup(const Planning &planning, const Shot &a, const Shot &b);

// A new shot for the editor: in the scoped scene and with the filtered status, when set.
Shot newShot(const StoryboardScope &scope, const std::optional<ShotStatus> &status);
// The editor's copy of a shot: a new id, " Copy" after its name, finished statuses back to planned,
// no preferred take or coverage notes; scene, picture and camera settings kept.
Shot duplicate(const Shot &shot);

// Stores a shot: replaces the shot of the same id in place, else appends it. A project without a
// plan gets one first, so nothing the user made is dropped.
void save(Draft &draft, const Shot &shot);
// Stores a copy of the shot with only its status changed, as `save` does.
void setStatus(Draft &draft, const Shot &shot, ShotStatus status);
// Appends new shots in the given order, preparing the plan first when the project has none.
void addShots(Draft &draft, const QList<Shot> &shots);
// Removes every shot with this id; nothing without a plan.
void remove(Draft &draft, const QUuid &shotID);

// Whether a shot can take the place of another: two different shots of the plan, of one group.
bool canReorder(const Draft &draft, const QUuid &source, const QUuid &target);
// Moves the source shot to the target's place (after a later target, before an earlier one) and
// says whether it moved; refused cases change nothing.
bool reorder(Draft &draft, const QUuid &source, const QUuid &target);
// The neighbours a shot can move to within its group over the whole plan (filters play no part):
// none before the first and after the last of the group.
struct Neighbours {
    std::optional<QUuid> earlier;
    std::optional<QUuid> later;
};
Neighbours neighbours(const Draft &draft, const Shot &shot);

// The dragged text when it names a shot: exactly one UUID in its 36-character form.
std::optional<QUuid> droppedShot(const QString &text);

// The seconds of the editor's duration field: blank is 0; else an optional sign and ASCII digits,
// from 0 to 86400. Nothing for anything else.
std::optional<int> parseDuration(const QString &text);
// The duration field's text for a shot: its seconds, or empty when it has none.
QString durationText(int seconds);
// The scene the editor's picker shows: the shot's scene id while it is one of the plan's ids.
std::optional<QUuid> pickedScene(const Shot &shot, const QList<QUuid> &sceneIDs);
// The editor's heading: the shot's title as typed, "Shot Details" while it is empty.
QString editorHeading(const Shot &shot);
// The editor's picture button: "Replace Image" for a shot with a picture, else "Import Image".
QString imageButtonTitle(const Shot &shot);
// What the editor's "Save Shot" makes of its fields: the shot to store, its title trimmed and its
// seconds read from the duration field; or, when the field holds no duration, no shot and the message.
struct FinishedShot {
    std::optional<Shot> shot;
    QString error;
};
FinishedShot finishShot(const Shot &edited, const QString &duration);

// The quick-add button: "Add Shot" for one row, else "Add n Shots".
QString addTitle(qsizetype rows);
// Adding needs a row and a scene that is unassigned or one of the plan's.
bool canAdd(const std::optional<QUuid> &sceneID, const QList<QUuid> &sceneIDs, qsizetype rows);

// The frame a presentation shows after its rows changed: the same position while it exists, else
// the last row; none when no row is left (the presentation then closes).
std::optional<int> presentedIndex(int index, qsizetype count);

} // namespace Storyboard

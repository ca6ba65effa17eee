// The rules of the Storyboard workspace.
#include "library/storyboard.h"

#include "library/studiofigures.h"
#include "model/json.h"
#include "planning/projectplanning.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

QString rawValue(StoryboardDisplay display)
{
    switch (display) {
    case StoryboardDisplay::frames: return u"Frames"_s;
    case StoryboardDisplay::list: return u"Shot List"_s;
    }
    return {};
}

const QList<StoryboardDisplay> &allStoryboardDisplays()
{
    static const QList<StoryboardDisplay> all{StoryboardDisplay::frames, StoryboardDisplay::list};
    return all;
}

QString rawValue(QuickAddMode mode)
{
    switch (mode) {
    case QuickAddMode::paste: return u"Paste a List"_s;
    case QuickAddMode::coverageTemplate: return u"Coverage Template"_s;
    }
    return {};
}

const QList<QuickAddMode> &allQuickAddModes()
{
    static const QList<QuickAddMode> all{QuickAddMode::paste, QuickAddMode::coverageTemplate};
    return all;
}

namespace Storyboard {

namespace {

const Planning &planningOf(const Draft &draft)
{
    // A shared empty plan lets the readers below go without a null check. With a plan present, the
    // reference is good only while the draft keeps that plan.
    static const Planning empty;
    return draft.planning ? *draft.planning : empty;
}

qsizetype indexOf(const QList<Shot> &shots, const QUuid &id)
{
    for (qsizetype i = 0; i < shots.size(); ++i) {
        if (shots.at(i).id == id)
            return i;
    }
    return -1;
}

} // namespace

QList<std::pair<ScriptScene, QUuid>> pairedScenes(const QList<ScriptScene> &scenes, const QList<QUuid> &sceneIDs)
{
    QList<std::pair<ScriptScene, QUuid>> pairs;
    // Scenes and ids are matched by position, and the shorter list sets the limit: five scenes
    // with three ids give three pairs.
    const qsizetype count = std::min(scenes.size(), sceneIDs.size());
    pairs.reserve(count);
    for (qsizetype k = 0; k < count; ++k)
        pairs.append({scenes.at(k), sceneIDs.at(k)});
    return pairs;
}

namespace {

QString locationTitle(const ScriptScene &scene)
{
    // The number is filled in before the location, so a percent sign in the location is not taken
    // for a place marker.
    return u"%1. %2"_s.arg(scene.number).arg(StudioFigures::capitalizedWords(scene.location()));
}

} // namespace

QList<ScopeChoice> scopeChoices(const QList<ScriptScene> &scenes, const QList<QUuid> &sceneIDs)
{
    QList<ScopeChoice> choices{{u"All Scenes"_s, StoryboardScope::all()}};
    for (const auto &[scene, id] : pairedScenes(scenes, sceneIDs))
        choices.append({locationTitle(scene), StoryboardScope::scene(id)});
    choices.append({u"Unassigned"_s, StoryboardScope::unassigned()});
    return choices;
}

// Gives -1 when the scope's scene is no longer among the choices, so callers must handle that
// before using it as an index.
int scopeIndex(const QList<ScopeChoice> &choices, const StoryboardScope &scope)
{
    for (qsizetype i = 0; i < choices.size(); ++i) {
        if (choices.at(i).scope == scope)
            return int(i);
    }
    return -1;
}

QList<SceneChoice> shotSceneChoices(const QList<ScriptScene> &scenes, const QList<QUuid> &sceneIDs)
{
    QList<SceneChoice> choices{{u"Unassigned"_s, std::nullopt}};
    for (const auto &[scene, id] : pairedScenes(scenes, sceneIDs))
        choices.append({locationTitle(scene), id});
    return choices;
}

// Differs from shotSceneChoices() in showing the scene's title rather than its location.
QList<SceneChoice> quickAddSceneChoices(const QList<ScriptScene> &scenes, const QList<QUuid> &sceneIDs)
{
    QList<SceneChoice> choices{{u"Unassigned"_s, std::nullopt}};
    for (const auto &[scene, id] : pairedScenes(scenes, sceneIDs))
        choices.append({u"%1. %2"_s.arg(scene.number).arg(scene.title), id});
    return choices;
}

int sceneChoiceIndex(const QList<SceneChoice> &choices, const std::optional<QUuid> &sceneID)
{
    for (qsizetype i = 0; i < choices.size(); ++i) {
        // Two empty optionals compare equal, so no scene finds the leading "Unassigned" entry at
        // index 0.
        if (choices.at(i).sceneID == sceneID)
            return int(i);
    }
    return -1;
}

// Lists the shots in plan order, leaving out those of another status or outside the scope, with
// the scene each belongs to. A shot can lack a scene here without counting as unassigned: its id
// may be in the plan beyond the last parsed scene.
QList<StoryboardRow> rows(const Draft &draft, const QList<ScriptScene> &scenes, const StoryboardScope &scope,
                          const std::optional<ShotStatus> &status)
{
    const Planning &planning = planningOf(draft);
    // One map, so each shot finds its scene without a search; an id seen twice keeps its first scene.
    QHash<QUuid, const ScriptScene *> paired;
    const qsizetype count = std::min(scenes.size(), planning.sceneIDs.size());
    paired.reserve(count);
    for (qsizetype k = 0; k < count; ++k) {
        if (!paired.contains(planning.sceneIDs.at(k)))
            paired.insert(planning.sceneIDs.at(k), &scenes.at(k));
    }
    // Holds the plan's ids in full, where the map above stops at the shorter of the two lists.
    const QSet<QUuid> current(planning.sceneIDs.cbegin(), planning.sceneIDs.cend());

    QList<StoryboardRow> visible;
    // Labels are made from the whole plan before filtering, so a shot keeps its label whatever the
    // view shows.
    for (const LabelledShot &labelled : planning.shotsWithLabels()) {
        const Shot &shot = labelled.shot;
        if (status && shot.status != *status)
            continue;
        const bool unassigned = !shot.sceneID || !current.contains(*shot.sceneID);
        switch (scope.kind) {
        case StoryboardScope::Kind::all: break;
        case StoryboardScope::Kind::scene:
            if (shot.sceneID != scope.sceneID)
                continue;
            break;
        case StoryboardScope::Kind::unassigned:
            if (!unassigned)
                continue;
            break;
        }
        std::optional<ScriptScene> scene;
        if (shot.sceneID) {
            // A missing id gives a null pointer. The scene is copied into the row because the map
            // points into the caller's list.
            if (const ScriptScene *found = paired.value(*shot.sceneID))
                scene = *found;
        }
        visible.append({labelled.label, shot, scene});
    }
    return visible;
}

QString countsLine(const Draft &draft)
{
    const Planning &planning = planningOf(draft);
    return u"%1 shots  \u00B7  %2 ready  \u00B7  %3 filmed"_s.arg(planning.shots.size())
        .arg(planning.readyCount())
        .arg(planning.filmedCount());
}

QString emptyTitle(const Draft &draft)
{
    return planningOf(draft).shots.isEmpty() ? u"Plan your first shot"_s : u"No shots match this view"_s;
}

QString location(const StoryboardRow &row)
{
    return row.scene ? row.scene->location() : u"Unassigned"_s;
}

QString presentationHeading(const StoryboardRow &row)
{
    // Both texts go in with one call, so a percent sign in the first is not read as a marker for
    // the second.
    return u"%1  \u00B7  %2"_s.arg(row.label, row.scene ? row.scene->title : u"Unassigned"_s);
}

QString position(int index, int count)
{
    // The index counts from 0: index 2 of 8 reads "3 of 8".
    return u"%1 of %2"_s.arg(index + 1).arg(count);
}

// Decides which shots can be reordered among each other. The last test lets two shots with
// different scene ids share a group when the plan counts both as unassigned.
bool sameGroup(const Planning &planning, const Shot &a, const Shot &b)
{
    if (!a.sceneID && !b.sceneID)
        return true;
    if (a.sceneID && b.sceneID && *a.sceneID == *b.sceneID)
        return true;
    return planning.isUnassigned(a) && planning.isUnassigned(b);
}

Shot newShot(const StoryboardScope &scope, const std::optional<ShotStatus> &status)
{
    Shot shot;
    shot.sceneID = scope.scopedScene();
    // rows() hides shots of another status, so taking on the filter's status keeps the new shot in
    // view.
    if (status)
        shot.status = *status;
    return shot;
}

Shot duplicate(const Shot &shot)
{
    Shot copy = shot;
    // With its own id the copy is added by save() rather than written over the original.
    copy.id = QUuid::createUuid();
    copy.title = shot.name() + u" Copy"_s;
    // A copy has not been shot yet, so a status past ready falls back to planned, and the chosen
    // take and coverage notes are cleared with it.
    if (copy.status != ShotStatus::planned && copy.status != ShotStatus::ready)
        copy.status = ShotStatus::planned;
    copy.preferredTake.reset();
    copy.coverageNotes.reset();
    return copy;
}

void save(Draft &draft, const Shot &shot)
{
    // Must come first: the plan is dereferenced on the next line, and a draft may not have one
    // yet.
    preparePlanning(draft);
    QList<Shot> &shots = draft.planning->shots;
    const qsizetype at = indexOf(shots, shot.id);
    // Replacing in place keeps the shot's position, which is what the plan's order rests on.
    if (at >= 0)
        shots[at] = shot;
    else
        shots.append(shot);
}

// Writes back the whole shot passed in, not just its status, so the caller should pass a current
// copy. One that is not in the plan is added.
void setStatus(Draft &draft, const Shot &shot, ShotStatus status)
{
    Shot changed = shot;
    changed.status = status;
    save(draft, changed);
}

void addShots(Draft &draft, const QList<Shot> &shots)
{
    preparePlanning(draft);
    // Appends without looking for ids already present, unlike save(), so the shots must bring new
    // ids.
    draft.planning->shots.append(shots);
}

void remove(Draft &draft, const QUuid &shotID)
{
    if (!draft.planning)
        return;
    // An id that is not in the plan changes nothing.
    draft.planning->shots.removeIf([&](const Shot &shot) { return shot.id == shotID; });
}

bool canReorder(const Draft &draft, const QUuid &source, const QUuid &target)
{
    if (source == target)
        return false;
    const Planning &planning = planningOf(draft);
    const qsizetype s = indexOf(planning.shots, source);
    const qsizetype t = indexOf(planning.shots, target);
    // Both indexes are tested before at() is used, which must not be given -1.
    return s >= 0 && t >= 0 && sameGroup(planning, planning.shots.at(s), planning.shots.at(t));
}

// In A B C D, moving A onto C gives B C A D, and moving D onto B gives A D B C. The indexes are
// those of the full list, so shots of other groups in between are passed over as well. Returns
// false with the draft unchanged when the move is not allowed.
bool reorder(Draft &draft, const QUuid &source, const QUuid &target)
{
    if (!draft.planning || !canReorder(draft, source, target))
        return false;
    QList<Shot> &shots = draft.planning->shots;
    // The target's index from before the removal: a later target ends up before the shot, an
    // earlier one after it.
    shots.move(indexOf(shots, source), indexOf(shots, target));
    return true;
}

Neighbours neighbours(const Draft &draft, const Shot &shot)
{
    const Planning &planning = planningOf(draft);
    // The group is gathered in plan order, so for b in a, b, c the neighbours are a and c. At
    // either end the missing side stays empty.
    QList<QUuid> group;
    for (const Shot &other : planning.shots) {
        if (sameGroup(planning, shot, other))
            group.append(other.id);
    }
    const qsizetype p = std::max<qsizetype>(0, group.indexOf(shot.id));
    Neighbours found;
    if (p > 0)
        found.earlier = group.at(p - 1);
    if (p + 1 < group.size())
        found.later = group.at(p + 1);
    return found;
}

std::optional<QUuid> droppedShot(const QString &text)
{
    return Json::parseUuid(text);
}

// Empty text means 0 seconds, while no value means the text is not a usable duration, so callers
// must test for presence and not for zero.
std::optional<int> parseDuration(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    qsizetype i = 0;
    bool negative = false;
    if (trimmed.at(0) == u'+' || trimmed.at(0) == u'-') {
        negative = trimmed.at(0) == u'-';
        ++i;
    }
    // A sign with nothing after it is refused.
    if (i == trimmed.size())
        return std::nullopt;
    // ASCII digits only; a run of digits stops at the first value past the limit, so it never overflows.
    int value = 0;
    for (; i < trimmed.size(); ++i) {
        const char16_t c = trimmed.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + int(c - u'0');
        // "90000" passes 9, 90, 900 and 9000 and is refused at 90000, while "86400" is accepted.
        if (value > 86400)
            return std::nullopt;
    }
    // "-0" passes as 0 and "-5" is refused.
    if (negative && value != 0)
        return std::nullopt;
    return value;
}

QString durationText(int seconds)
{
    // Zero shows as an empty field, which parseDuration() reads back as 0.
    return seconds >= 1 ? QString::number(seconds) : QString();
}

// A shot whose scene is no longer listed is shown as having none; the shot itself keeps its id.
std::optional<QUuid> pickedScene(const Shot &shot, const QList<QUuid> &sceneIDs)
{
    if (shot.sceneID && sceneIDs.contains(*shot.sceneID))
        return shot.sceneID;
    return std::nullopt;
}

QString editorHeading(const Shot &shot)
{
    return shot.title.isEmpty() ? u"Shot Details"_s : shot.title;
}

QString imageButtonTitle(const Shot &shot)
{
    return shot.imageData() ? u"Replace Image"_s : u"Import Image"_s;
}

FinishedShot finishShot(const Shot &edited, const QString &duration)
{
    const std::optional<int> seconds = parseDuration(duration);
    // Tests whether there is a value, so a duration of 0 goes through. On failure the result
    // carries the message and no shot.
    if (!seconds)
        return {std::nullopt, u"Enter a duration from 0 to 86,400 seconds."_s};
    Shot finished = edited;
    finished.title = finished.title.trimmed();
    finished.seconds = *seconds;
    return {finished, QString()};
}

QString addTitle(qsizetype rows)
{
    return rows == 1 ? u"Add Shot"_s : u"Add %1 Shots"_s.arg(rows);
}

bool canAdd(const std::optional<QUuid> &sceneID, const QList<QUuid> &sceneIDs, qsizetype rows)
{
    // Having no scene is a valid choice, but a scene that was picked must still be in the list
    // when the shots are added.
    return rows > 0 && (!sceneID || sceneIDs.contains(*sceneID));
}

std::optional<int> presentedIndex(int index, qsizetype count)
{
    // The empty case is handled first because clamp needs its upper bound to be no lower than 0.
    // With five shots, index 7 becomes 4 and -1 becomes 0.
    if (count <= 0)
        return std::nullopt;
    return int(std::clamp<qsizetype>(index, 0, count - 1));
}

} // namespace Storyboard

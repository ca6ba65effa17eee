/*
 * Builds a project's plan from its script and carries that plan through script edits and snapshot
 * restores. Most work pairs two parallel lists by position: the k-th scene id in the plan belongs
 * to the k-th scene found in the text, so both must be read from the same state of the draft. A
 * script replacement first makes sure a plan exists, then takes one of two paths: follow the
 * edit's runs, or pair the scenes again and compare their texts for the tags. Snapshots copy ids,
 * tag ranges and waiting marks out of the plan, and the restore functions put back what still fits
 * the script.
 */
#include "planning/projectplanning.h"

#include "planning/relink.h"
#include "planning/scenemarks.h"
#include "planning/taglinks.h"

#include <QHash>
#include <QSet>

namespace {

// The order matters: addSampleShots gives entry k to scene k, so moving an entry attaches it to
// another scene.
QList<Shot> sampleShots()
{
    const auto shot = [](const char *title, const char *action, Framing framing, CameraMove movement,
                         const char *lens, int seconds, ShotStatus status, const char *sample) {
        Shot made;
        made.title = QString::fromUtf8(title);
        made.action = QString::fromUtf8(action);
        made.framing = framing;
        made.movement = movement;
        made.lens = QString::fromUtf8(lens);
        made.seconds = seconds;
        made.status = status;
        made.sampleImage = QString::fromUtf8(sample);
        return made;
    };
    return {
        shot("The road at first light", "Hold the empty horizon. Let the wagon read on the second beat.",
             Framing::establishing, CameraMove::locked, "24 mm", 8, ShotStatus::ready, "salt-flats"),
        shot("A place with no name",
             "Follow Wren\u2019s hands as she unfolds the map. Push in until the red circle fills the frame.",
             Framing::close, CameraMove::push, "50 mm", 6, ShotStatus::planned, "station-wagon"),
        shot("The missing wagon", "Stay on the empty reflection after Wren looks away.", Framing::insert,
             CameraMove::locked, "85 mm", 4, ShotStatus::planned, "service-road"),
        shot("Keys in the dark", "Let the light establish the desk before the keys begin to move.", Framing::wide,
             CameraMove::locked, "35 mm", 7, ShotStatus::planned, "motel"),
    };
}

// Ordered by scene like the sample shots; preparePlanning stores entry k under the k-th scene id.
QList<Breakdown> sampleBreakdowns()
{
    const auto breakdown = [](const char *beat, const char *cast, const char *props, const char *sound) {
        Breakdown made;
        made.storyBeat = QString::fromUtf8(beat);
        made.cast = QString::fromUtf8(cast);
        made.props = QString::fromUtf8(props);
        made.sound = QString::fromUtf8(sound);
        return made;
    };
    return {
        breakdown("Establish the road and the abandoned wagon.", "", "Station wagon", "Radio bleed"),
        breakdown("Wren searches for anyone who still remembers the road.", "", "Folded map, car radio",
                  "Static, voice-over"),
        breakdown("The reflection contradicts what Wren can see with her own eyes.", "Wren",
                  "Station wagon, rearview mirror", ""),
        breakdown("The empty lobby seems to answer her.", "", "Brass keys, desk lamp", ""),
    };
}

// The sample shots, the k-th attached to the k-th scene.
void addSampleShots(Planning &planning)
{
    QList<Shot> shots = sampleShots();
    // The shorter list decides: with two scenes and four samples, two shots remain and the others
    // are dropped, so no shot is stored without a scene.
    const qsizetype count = std::min(shots.size(), planning.sceneIDs.size());
    shots.resize(count);
    for (qsizetype k = 0; k < count; ++k)
        shots[k].sceneID = planning.sceneIDs.at(k);
    planning.shots = shots;
}

// Each scene's text, from its heading to the next heading, by its stable id, as a view into the
// script. Only the ids in `wanted` are looked at: tag repair needs the texts of tagged scenes alone.
QHash<QUuid, QStringView> sceneTextByID(const QString &source, const QList<QUuid> &ids,
                                        const QList<ScriptScene> &scenes, const QSet<QUuid> &wanted)
{
    QHash<QUuid, QStringView> texts;
    // The lists may differ in length; ids or scenes beyond the shorter one have no partner and get
    // no text.
    const qsizetype count = std::min(ids.size(), scenes.size());
    for (qsizetype k = 0; k < count; ++k) {
        const QUuid &id = ids.at(k);
        // An id that occurs twice keeps the text of its first scene, since a second insert would
        // overwrite it.
        if (!wanted.contains(id) || texts.contains(id))
            continue;
        const TextRange &range = scenes.at(k).range;
        // The view owns no characters, so the string passed as `source` must outlive the returned
        // hash and stay unmodified.
        texts.insert(id, QStringView(source).mid(range.location, range.length));
    }
    return texts;
}

// What replacing the script reads of a text it was not given the scenes of: the headings, ranges
// and first action lines that pair scenes with their ids, without reading every line.
QList<ScriptScene> outlines(const QString &text)
{
    return Screenplay::sceneOutlines(text);
}

} // namespace

// Turns the span's end offsets into lengths counted from its head: head 10, oldEnd 14, newEnd 17
// becomes position 10, 4 characters removed, 7 put in their place.
ScriptRuns runsOf(const ScriptAnalysis::Edit &span, bool keystroke)
{
    return ScriptRuns{{{span.head, span.oldEnd - span.head, span.newEnd - span.head}}, keystroke};
}

// The runs must be in ascending order with positions in the old text, because just the first and
// last are read. Runs at 10 removing 2 and at 30 removing 5, with growth 3, give head 10, oldEnd
// 35 and newEnd 38; unchanged text between the runs falls inside the span.
ScriptAnalysis::Edit spanOf(const QList<Screenplay::TextSplice> &runs, qsizetype length, qsizetype growth)
{
    const qsizetype head = runs.isEmpty() ? 0 : runs.first().position;
    const qsizetype oldEnd = runs.isEmpty() ? length : runs.last().position + runs.last().removed;
    return {head, oldEnd, oldEnd + growth};
}

QList<ScriptScene> scriptScenes(const Draft &draft)
{
    return Screenplay::scenes(draft.source);
}

void preparePlanning(Draft &draft)
{
    if (draft.planning)
        return;
    Planning planning;
    // Must come before the samples are added: it fills sceneIDs, which both sample lists are
    // attached to by position.
    relink(planning, scriptScenes(draft), std::nullopt);
    const Draft &sample = Draft::sample();
    // Title and text must both match, so a sample project that was renamed or edited before its
    // plan was made gets no sample records.
    if (draft.title == sample.title && draft.source == sample.source) {
        addSampleShots(planning);
        const QList<Breakdown> breakdowns = sampleBreakdowns();
        const qsizetype count = std::min(breakdowns.size(), planning.sceneIDs.size());
        for (qsizetype k = 0; k < count; ++k)
            planning.breakdowns.insert(planning.sceneIDs.at(k), breakdowns.at(k));
    }
    draft.planning = std::move(planning);
}

void replaceScript(Draft &draft, const QString &text, const std::optional<QList<QUuid>> &sceneIDs,
                   bool trackTagChanges, const std::optional<QList<ScriptScene>> &previousScenes,
                   const std::optional<QList<ScriptScene>> &updatedScenes, const std::optional<ScriptRuns> &runs)
{
    // The same text with ids given still goes on, since those ids may change the pairing of the
    // scenes.
    if (text == draft.source && !sceneIDs)
        return;
    // Runs while the draft still holds the old text, so a plan made here gets ids for the old
    // scenes, which the steps below then carry over.
    preparePlanning(draft);

    // The old script and ids stay alive (shared, not copied) for the views into it.
    const QString previousSource = draft.source;
    const QList<QUuid> previousIDs = draft.planning->sceneIDs;
    const QList<ScriptScene> oldScenes = previousScenes ? *previousScenes : outlines(previousSource);
    // The runs of the edit as its maker knows them. Where nobody does, the scenes are recognised by
    // what is remembered of them, and the rest is carried through the span where the texts differ.
    const bool edited = runs && runsFit(runs->runs, previousSource.size(), text.size());
    // Runs that do not fit the two text lengths are ignored and a single differing span is
    // computed instead. Equal texts, possible here when ids are given, yield no runs at all.
    const ScriptRuns known = edited ? *runs
        : text == previousSource    ? ScriptRuns{}
                                    : runsOf(ScriptAnalysis::difference(previousSource, text));

    draft.source = text;
    const QList<ScriptScene> scenes = updatedScenes ? *updatedScenes : outlines(text);
    // This path hands trackTagChanges on to followEdit and returns, so the text comparison below
    // is never reached from it.
    if (!sceneIDs && edited && marksFollow(*draft.planning, oldScenes)) {
        followEdit(*draft.planning, previousSource, oldScenes, draft.source, scenes, known, trackTagChanges);
        return;
    }
    // Ids given, no edit known, or a plan that does not pair with the scenes: they are paired by
    // what is remembered of them, and the scene texts are compared for the tags.
    relink(*draft.planning, scenes, sceneIDs);
    carryWaitingMarks(*draft.planning, known.runs, previousSource);
    const std::optional<BreakdownCatalog> &catalog = draft.planning->tagCatalog;
    // Scene ids and waiting marks are already up to date here; what remains concerns tags alone.
    if (!trackTagChanges || !catalog || catalog->tags.isEmpty())
        return;
    const std::optional<ScriptAnalysis::Edit> span = known.runs.isEmpty() || previousIDs.isEmpty()
        ? std::nullopt
        : std::optional(spanOf(known.runs, previousSource.size(), text.size() - previousSource.size()));

    const QList<QUuid> &ids = draft.planning->sceneIDs;
    const qsizetype n = ids.size();
    // Equal counts and an identical id order are what let index k name the same scene in both
    // texts.
    if (span && oldScenes.size() == n && scenes.size() == n && previousIDs == ids) {
        // Every scene kept its id: only the scenes the edit reached can have other text.
        const qsizetype delta = span->newEnd - span->oldEnd;
        QHash<QUuid, QStringView> before;
        QHash<QUuid, QStringView> after;
        for (qsizetype k = 0; k < n; ++k) {
            const TextRange &old = oldScenes.at(k).range;
            const TextRange &now = scenes.at(k).range;
            // A scene is skipped when its length is unchanged and it lies wholly before the span
            // at the same place, or wholly after it and shifted by delta. With head 100, oldEnd
            // 110 and newEnd 115, delta is 5: a scene at 110 now at 115 is skipped, while one
            // covering 90 to 130 is compared.
            const bool untouched = old.length == now.length
                && ((old.end() <= span->head && now.location == old.location)
                    || (old.location >= span->oldEnd && now.location == old.location + delta));
            if (untouched)
                continue;
            before.insert(ids.at(k), QStringView(previousSource).mid(old.location, old.length));
            after.insert(ids.at(k), QStringView(draft.source).mid(now.location, now.length));
        }
        // The two hashes lack the untouched scenes, so the set of current ids is passed along with
        // them.
        updateLinksFromViews(*draft.planning->tagCatalog, before, after, &sceneIDSet(ids));
        return;
    }
    // Ids moved: every tagged scene is compared, from the ids and scenes before the change.
    QSet<QUuid> tagged;
    for (const BreakdownTag &tag : draft.planning->tagCatalog->tags)
        tagged.insert(tag.sceneID);
    // Each text is read with the ids of its own time. By now the plan holds the new pairing, and
    // using it with the old scenes could give an id another scene's text.
    const QHash<QUuid, QStringView> old = sceneTextByID(previousSource, previousIDs, oldScenes, tagged);
    const QHash<QUuid, QStringView> now = sceneTextByID(draft.source, ids, scenes, tagged);
    updateLinksFromViews(*draft.planning->tagCatalog, old, now);
}

void takeSnapshot(Draft &draft, const QString &name)
{
    Snapshot snapshot;
    snapshot.source = draft.source;
    if (draft.planning) {
        snapshot.sceneIDs = draft.planning->sceneIDs;
        if (draft.planning->tagCatalog) {
            QMap<QUuid, TextRange> ranges;
            // Tags without a range are left out, so restoreTagRanges finds no entry for them and
            // leaves them alone.
            for (const BreakdownTag &tag : std::as_const(draft.planning->tagCatalog->tags)) {
                if (tag.range)
                    ranges.insert(tag.id, *tag.range);
            }
            if (!ranges.isEmpty())
                snapshot.tagRanges = std::move(ranges);
        }
    }
    if (draft.planning)
        snapshot.sceneMarks = draft.planning->sceneMarks;
    snapshot.name = Snapshot::cleanedName(name);
    // Newest first: the list is kept in that order by adding at the front.
    draft.snapshots.prepend(snapshot);
}

void restoreTagRanges(Draft &draft, const QMap<QUuid, TextRange> &ranges)
{
    if (ranges.isEmpty() || !draft.planning || !draft.planning->tagCatalog)
        return;
    const QList<ScriptScene> scenes = scriptScenes(draft);
    QHash<QUuid, TextRange> sceneRanges;
    const qsizetype count = std::min(scenes.size(), draft.planning->sceneIDs.size());
    // Goes backwards because insert overwrites: if an id repeats, the first scene's range is
    // written last and stays.
    for (qsizetype k = count - 1; k >= 0; --k)
        sceneRanges.insert(draft.planning->sceneIDs.at(k), scenes.at(k).range);
    const QStringView source(draft.source);
    for (BreakdownTag &tag : draft.planning->tagCatalog->tags) {
        const auto kept = ranges.constFind(tag.id);
        const auto scene = sceneRanges.constFind(tag.sceneID);
        if (kept == ranges.cend() || scene == sceneRanges.cend() || tag.range == *kept)
            continue;
        const TextRange range = *kept;
        // Kept ranges count from the start of their scene, and the bounds are tested first because
        // sliced() requires a range inside the text. For a scene at 200 with length 80, a range at
        // 10 of length 5 reads 210 to 215, while one at 78 of length 5 ends at 83 and is skipped.
        if (range.location < 0 || range.length <= 0 || range.end() > scene->length
            || source.sliced(scene->location + range.location, range.length) != tag.excerpt)
            continue;
        // The range and the lost range change together, so a tag given its place back no longer
        // carries the lost one.
        tag.range = range;
        tag.lostRange.reset();
    }
}

void restoreSceneMarks(Draft &draft, const QList<SceneMark> &marks)
{
    if (marks.isEmpty() || !draft.planning)
        return;
    Planning &planning = *draft.planning;
    const QSet<QUuid> &current = sceneIDSet(planning.sceneIDs);
    // The plan's present marks go in first and their ids are noted, so a snapshot's mark never
    // replaces a newer one for the same id. A location equal to the text's length is accepted, as
    // the end of the script is a valid place.
    QList<SceneMark> merged = planning.sceneMarks.value_or(QList<SceneMark>());
    QSet<QUuid> marked;
    for (const SceneMark &mark : std::as_const(merged))
        marked.insert(mark.id);
    for (const SceneMark &mark : marks) {
        // Only ids still waiting for their line: a scene's own id is at its heading.
        if (current.contains(mark.id) || marked.contains(mark.id) || mark.location < 0
            || mark.location > draft.source.size())
            continue;
        merged.append(mark);
        marked.insert(mark.id);
    }
    // Appended marks may lie before existing ones, so the merged list is put back in text order.
    std::sort(merged.begin(), merged.end(), [](const SceneMark &a, const SceneMark &b) { return a.location < b.location; });
    // An empty result is stored as no list rather than as an empty one.
    if (merged.isEmpty())
        planning.sceneMarks.reset();
    else
        planning.sceneMarks = std::move(merged);
}

void renameSnapshot(Draft &draft, const QUuid &snapshotID, const QString &name)
{
    for (Snapshot &snapshot : draft.snapshots) {
        if (snapshot.id == snapshotID) {
            snapshot.name = Snapshot::cleanedName(name);
            return;
        }
    }
}

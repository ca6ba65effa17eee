/*
 * Pairs parsed scenes with the draft's plan to get what the cards show, filters them on the
 * result, and words the labels. Scene numbers count from 1 and index the plan's id list from 0;
 * the id found there is then the key to status, story beat and shots. A move takes two steps:
 * plannedMove works out the new text without touching the draft, and applyMove writes it, so the
 * plan must be applied to the draft it was made from.
 */
#include "studio/sceneboardlogic.h"

#include "planning/projectplanning.h"
#include "revisions/search.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace SceneBoard {

namespace {

// Case- and accent-insensitive containment, the same test the find bar uses.
bool containsText(const QString &text, const QString &query)
{
    return !Screenplay::search(query, text).isEmpty();
}

// A card's facts from the plan, its shots counted by `shotCount`: nothing for a scene beyond the
// plan's ids.
template<typename ShotCount>
CardFacts factsAt(const Planning &planning, const ScriptScene &scene, ShotCount shotCount)
{
    CardFacts result;
    // Scene 3 reads entry 2 of the id list. Number 0, or one past the end, gives empty facts
    // instead of an out-of-range read.
    const qsizetype index = scene.number - 1;
    if (index < 0 || index >= planning.sceneIDs.size())
        return result;
    const QUuid id = planning.sceneIDs.at(index);
    result.sceneID = id;
    if (planning.rewriteStatuses) {
        const auto found = planning.rewriteStatuses->constFind(id);
        if (found != planning.rewriteStatuses->constEnd())
            result.status = found.value();
    }
    const auto breakdown = planning.breakdowns.constFind(id);
    if (breakdown != planning.breakdowns.constEnd())
        result.storyBeat = breakdown->storyBeat;
    result.shotCount = shotCount(id);
    return result;
}

} // namespace

CardFacts facts(const Draft &draft, const ScriptScene &scene)
{
    if (!draft.planning)
        return {};
    return factsAt(*draft.planning, scene, [&](const QUuid &id) { return draft.planning->shotCountFor(id); });
}

QList<CardFacts> allFacts(const Draft &draft, const QList<ScriptScene> &scenes)
{
    QList<CardFacts> result;
    result.reserve(scenes.size());
    if (!draft.planning) {
        // One default entry per scene even without a plan, since shownScenes reads the facts by
        // the scene's index.
        result.resize(scenes.size());
        return result;
    }
    const Planning &planning = *draft.planning;
    QHash<QUuid, int> shots;
    for (const Shot &shot : planning.shots) {
        if (shot.sceneID)
            ++shots[*shot.sceneID];
    }
    for (const ScriptScene &scene : scenes)
        result.append(factsAt(planning, scene, [&](const QUuid &id) { return shots.value(id); }));
    return result;
}

// The status tests come first and must both hold, so unmarkedOnly together with a status keeps
// nothing. After them one hit in title, summary, story beat or a cast name is enough.
bool passes(const ScriptScene &scene, const CardFacts &facts, const Filter &filter)
{
    if (filter.unmarkedOnly && facts.status)
        return false;
    if (filter.status && facts.status != filter.status)
        return false;
    if (filter.query.isEmpty())
        return true;
    if (containsText(scene.title, filter.query) || containsText(scene.summary, filter.query)
        || containsText(facts.storyBeat, filter.query))
        return true;
    for (const QString &name : scene.cast) {
        if (containsText(name, filter.query))
            return true;
    }
    // Compared whole and without padding: "7" finds scene 7 but not 17 by number, and "07" finds
    // neither this way.
    return filter.query == QString::number(scene.number);
}

QList<ScriptScene> shownScenes(const Draft &draft, const QList<ScriptScene> &scenes, const Filter &filter)
{
    QList<ScriptScene> shown;
    const QList<CardFacts> facts = allFacts(draft, scenes);
    for (qsizetype i = 0; i < scenes.size(); ++i) {
        if (passes(scenes.at(i), facts.at(i), filter))
            shown.append(scenes.at(i));
    }
    return shown;
}

QString filterTitle(const Filter &filter)
{
    if (filter.unmarkedOnly)
        return u"Unmarked"_s;
    if (filter.status)
        return rawValue(*filter.status);
    return u"All Statuses"_s;
}

QString headerLine(qsizetype sceneCount, const QString &title)
{
    return QString::number(sceneCount) + (sceneCount == 1 ? u" scene"_s : u" scenes"_s) + u" in "_s + title;
}

QString emptyText(qsizetype sceneCount)
{
    return sceneCount > 0 ? u"No scenes match these filters."_s : u"Your scene headings will appear here."_s;
}

QString cardText(const ScriptScene &scene, const CardFacts &facts)
{
    if (!facts.storyBeat.isEmpty())
        return facts.storyBeat;
    if (!scene.summary.isEmpty())
        return scene.summary;
    return u"No action yet"_s;
}

QString cardBadge(int number)
{
    // Pads to two digits but cuts nothing off: 123 gives "SCENE 123".
    return u"SCENE "_s + QString::asprintf("%02d", number);
}

QString shotLabel(int count)
{
    return QString::number(count) + (count == 1 ? u" shot"_s : u" shots"_s);
}

std::optional<Move> plannedMove(const Draft &draft, const ScriptScene &scene, int step,
                                const QList<ScriptScene> &scenes)
{
    const auto moved = Screenplay::moveScene(scene, step, draft.source, scenes);
    if (!moved)
        return std::nullopt;
    return Move{moved->first, scene.number, moved->second};
}

void applyMove(Draft &draft, const Move &move)
{
    // Stays empty for a draft without a plan. Otherwise it is a copy, so the new order reaches the
    // draft only through replaceScript, together with the new text. A move from 2 to 3 swaps
    // entries 1 and 2.
    std::optional<QList<QUuid>> ids;
    if (draft.planning) {
        ids = draft.planning->sceneIDs;
        const qsizetype a = move.from - 1;
        const qsizetype b = move.to - 1;
        // A stored plan can hold fewer ids than there are scenes; swapping then would fail or
        // mismatch, so the ids go over as they are and the relink pairs them by their anchors.
        if (a >= 0 && b >= 0 && a < ids->size() && b < ids->size())
            ids->swapItemsAt(a, b);
    }
    replaceScript(draft, move.text, ids, true);
}

void markRewrite(Draft &draft, const QUuid &sceneID, const std::optional<RewriteStatus> &status)
{
    if (!draft.planning)
        return;
    // Edits a copy, starting from an empty map when none is stored, and writes it back whole.
    // Setting replaces an earlier status; clearing a scene that has none removes nothing.
    QMap<QUuid, RewriteStatus> statuses = draft.planning->rewriteStatuses.value_or(QMap<QUuid, RewriteStatus>());
    if (status)
        statuses.insert(sceneID, *status);
    else
        statuses.remove(sceneID);
    draft.planning->rewriteStatuses = statuses;
}

} // namespace SceneBoard

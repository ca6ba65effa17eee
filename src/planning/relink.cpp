#include "planning/relink.h"

#include "model/strings.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <tuple>
#include <utility>

namespace {

// Texts that share their storage are equal without comparing: unchanged scenes keep the very
// strings their anchors were made from.
bool sameText(const QString &a, const QString &b)
{
    return (a.size() == b.size() && a.constData() == b.constData()) || a == b;
}

// Both lengths are compared before either text: they stand beside the anchor and the scene, the
// texts each in a block of their own.
bool sameAnchor(const SceneAnchor &anchor, const ScriptScene &scene)
{
    return anchor.title.size() == scene.title.size() && anchor.summary.size() == scene.summary.size()
        && sameText(anchor.title, scene.title) && sameText(anchor.summary, scene.summary);
}

// The scenes the plan was last linked to, with the plan's ids and anchors as they were then.
// Holding them keeps their data alive, so ids and anchors still sharing it are unchanged since; and
// scenes an edit left alone share their texts with these, so they compare without reading them.
// Typing then checks the link, and relinks the one scene it changed, without going through every
// scene's anchor.
struct LinkedScenes {
    QList<QUuid> ids;
    QMap<QUuid, SceneAnchor> anchors;
    QList<ScriptScene> scenes;

    bool holds(const Planning &planning) const
    {
        return !scenes.isEmpty() && ids.size() == planning.sceneIDs.size()
            && ids.constData() == planning.sceneIDs.constData() && anchors.isSharedWith(planning.anchors);
    }
};
thread_local LinkedScenes lastLinked;

// Only a link with distinct ids is remembered: only then do the matching passes give each id back.
void rememberLink(const Planning &planning, const QList<ScriptScene> &scenes)
{
    lastLinked = {planning.sceneIDs, planning.anchors, scenes};
}

// Both lengths are compared before either text: they stand in the lists themselves, the texts
// each in a block of their own.
bool sameScene(const ScriptScene &a, const ScriptScene &b)
{
    return a.title.size() == b.title.size() && a.summary.size() == b.summary.size() && sameText(a.title, b.title)
        && sameText(a.summary, b.summary);
}

// The scenes whose heading or first action line differ from those of the last link, when the plan
// still holds that link: none, one (its position), or more (-2).
std::optional<qsizetype> changedSinceLastLink(const Planning &planning, const QList<ScriptScene> &scenes)
{
    if (!lastLinked.holds(planning) || lastLinked.scenes.size() != scenes.size())
        return std::nullopt;
    qsizetype changed = -1;
    for (qsizetype k = 0; k < scenes.size(); ++k) {
        if (!sameScene(lastLinked.scenes.at(k), scenes.at(k))) {
            if (changed >= 0)
                return -2;
            changed = k;
        }
    }
    return changed;
}

// Every edit that leaves the number of scenes, their headings and first action lines alone.
bool alreadyLinked(const Planning &planning, const QList<ScriptScene> &scenes)
{
    if (planning.sceneIDs.size() != scenes.size())
        return false;
    for (qsizetype k = 0; k < scenes.size(); ++k) {
        const auto anchor = planning.anchors.constFind(planning.sceneIDs.at(k));
        if (anchor == planning.anchors.cend() || !sameAnchor(*anchor, scenes.at(k)))
            return false;
    }
    return true;
}

// One scene of the last link changed its heading or first action line. When no other scene had its
// old anchor or has its new one, every matching pass gives every id back to its scene: the first
// two find each unchanged scene's own id first in its queue, and the changed scene keeps its id by
// title or by position. Only its anchor changes then.
bool relinkOneScene(Planning &planning, const QList<ScriptScene> &scenes, qsizetype changed)
{
    const QList<ScriptScene> &linked = lastLinked.scenes;
    const ScriptScene &was = linked.at(changed);
    const ScriptScene &now = scenes.at(changed);
    for (qsizetype k = 0; k < linked.size(); ++k) {
        if (k != changed && (sameScene(linked.at(k), was) || sameScene(linked.at(k), now)))
            return false;
    }
    const QUuid id = planning.sceneIDs.at(changed);
    if (planning.shootDays && !planning.shootDays->isEmpty() && !Strings::caseInsensitiveEquals(was.title, now.title))
        noteFormerHeadings(planning.shootDays, {{id, {was.title, now.title}}});
    // The last link lets go of the anchors before one is rewritten, so that they are not copied for it.
    lastLinked = {};
    planning.anchors.insert(id, SceneAnchor(now));
    rememberLink(planning, scenes);
    return true;
}

// The positions of the previous ids that share one key, in list order, chained through `next` (one
// link per position) rather than kept in a list of their own, with a cursor past those already
// placed. Ids are only ever added to the used set, so whatever lies before the cursor stays used:
// each id is passed once.
struct Queue {
    qsizetype first = -1;
    qsizetype last = -1;

    void append(QList<qsizetype> &next, qsizetype position)
    {
        if (last >= 0)
            next[last] = position;
        else
            first = position;
        last = position;
    }

    std::optional<QUuid> takeFirstUnused(const QList<QUuid> &ids, const QList<qsizetype> &next, const QSet<QUuid> &used)
    {
        while (first >= 0 && used.contains(ids.at(first)))
            first = next.at(first);
        if (first < 0)
            return std::nullopt;
        const QUuid &id = ids.at(first);
        first = next.at(first);
        return id;
    }
};

// Anchors that share a key, with how many of them are still unused.
struct Candidates {
    QList<QUuid> ids;
    qsizetype unused = 0;

    // The one unused id, when there is exactly one.
    std::optional<QUuid> single(const QSet<QUuid> &used) const
    {
        if (unused != 1)
            return std::nullopt;
        for (const QUuid &id : ids) {
            if (!used.contains(id))
                return id;
        }
        return std::nullopt;
    }
};

using TitleAndSummary = std::pair<QString, QString>;

// An id's place in the order of the anchors' map (QUuid's own: variant, then the fields in turn),
// worked out once: sorting a long script's ids with QUuid's comparison costs two calls into the
// library for every comparison.
struct IdOrder {
    int variant = 0;
    uint data1 = 0;
    uint data23 = 0;
    quint64 data4 = 0;

    IdOrder() = default;
    explicit IdOrder(const QUuid &id)
        : variant(int(id.variant())), data1(id.data1), data23(uint(id.data2) << 16 | id.data3)
    {
        for (uchar byte : id.data4)
            data4 = data4 << 8 | byte;
    }
    friend bool operator<(const IdOrder &a, const IdOrder &b)
    {
        return std::tie(a.variant, a.data1, a.data23, a.data4) < std::tie(b.variant, b.data1, b.data23, b.data4);
    }
};

} // namespace

// A scheduled scene whose heading changed keeps, on each day, the heading it was scheduled under:
// only the first change after scheduling is recorded. Once the scene has that heading again (an
// edit undone), the day has nothing left to recall and the entry goes.
void noteFormerHeadings(std::optional<QList<ShootDay>> &shootDays, const QHash<QUuid, HeadingChange> &changes)
{
    if (!shootDays || changes.isEmpty())
        return;
    for (ShootDay &day : *shootDays) {
        for (const QUuid &id : std::as_const(day.sceneIDs)) {
            const auto change = changes.constFind(id);
            if (change == changes.cend())
                continue;
            const bool recorded = day.scheduledHeadings && day.scheduledHeadings->contains(id);
            if (recorded) {
                if (Strings::caseInsensitiveEquals(day.scheduledHeadings->value(id), change->now)) {
                    day.scheduledHeadings->remove(id);
                    if (day.scheduledHeadings->isEmpty())
                        day.scheduledHeadings.reset();
                }
                continue;
            }
            if (Strings::caseInsensitiveEquals(change->former, change->now))
                continue;
            if (!day.scheduledHeadings)
                day.scheduledHeadings.emplace();
            day.scheduledHeadings->insert(id, change->former);
        }
    }
}

void relink(Planning &planning, const QList<ScriptScene> &scenes, const std::optional<QList<QUuid>> &preferredIDs)
{
    if (!preferredIDs) {
        const std::optional<qsizetype> changed = changedSinceLastLink(planning, scenes);
        if (changed == -1) {
            // The newest scenes share their texts with the next ones an edit makes.
            lastLinked.scenes = scenes;
            return;
        }
        if (changed >= 0 && relinkOneScene(planning, scenes, *changed))
            return;
        if (!changed && alreadyLinked(planning, scenes)) {
            if (QSet<QUuid>(planning.sceneIDs.cbegin(), planning.sceneIDs.cend()).size() == planning.sceneIDs.size())
                rememberLink(planning, scenes);
            return;
        }
    }
    // Let go of the ids and anchors of the last link before they are rewritten, so that they are
    // not copied for it.
    lastLinked = {};

    // The anchors by hash, for matching: ordering lookups in the map compare ids field by field,
    // which cost more than the matching itself on long scripts.
    QHash<QUuid, const SceneAnchor *> anchorOf;

    const qsizetype n = scenes.size();
    QList<std::optional<QUuid>> placed(n);
    // Sized once: growing a set of ids by rehashing cost more on a long script than the matching.
    QSet<QUuid> used;
    const QList<QUuid> &previous = preferredIDs ? *preferredIDs : planning.sceneIDs;

    const auto place = [&](qsizetype k, const QUuid &id) {
        placed[k] = id;
        used.insert(id);
    };

    if (preferredIDs && preferredIDs->size() == n) {
        // Nothing is matched after these: the set of used ids is not needed.
        for (qsizetype k = 0; k < n; ++k)
            placed[k] = preferredIDs->at(k);
    } else {
        used.reserve(n);
        anchorOf.reserve(planning.anchors.size());
        for (auto it = planning.anchors.cbegin(); it != planning.anchors.cend(); ++it)
            anchorOf.insert(it.key(), &it.value());

        // Passes 1 and 2: the first unused id of the previous list whose anchor matches, found
        // through the previous ids grouped by title in list order. Titles repeat seldom: only the
        // ids of a title that repeats are grouped by summary as well, so that a summary is read
        // once a scene's title is found, and hashed only where that title repeats.
        // Keyed by views into the anchors, which stay as they are until every id is placed.
        QHash<QStringView, Queue> byTitle;
        QHash<std::pair<QStringView, QStringView>, Queue> byAnchor;
        byTitle.reserve(previous.size());
        QList<qsizetype> nextByAnchor(previous.size(), -1);
        QList<qsizetype> nextByTitle(previous.size(), -1);
        QList<const SceneAnchor *> anchorAt(previous.size(), nullptr);
        for (qsizetype i = 0; i < previous.size(); ++i) {
            const SceneAnchor *anchor = anchorOf.value(previous.at(i));
            if (!anchor)
                continue;
            anchorAt[i] = anchor;
            byTitle[anchor->title].append(nextByTitle, i);
        }
        for (auto it = byTitle.cbegin(); it != byTitle.cend(); ++it) {
            if (it->first == it->last)
                continue;
            for (qsizetype i = it->first; i >= 0; i = nextByTitle.at(i))
                byAnchor[{anchorAt.at(i)->title, anchorAt.at(i)->summary}].append(nextByAnchor, i);
        }
        // Each scene's title is looked up once, for both passes.
        QList<Queue *> titled(n, nullptr);
        for (qsizetype k = 0; k < n; ++k) {
            if (placed.at(k))
                continue;
            const ScriptScene &scene = scenes.at(k);
            const auto title = byTitle.find(QStringView(scene.title));
            if (title == byTitle.end())
                continue;
            titled[k] = &*title;
            if (title->first != title->last) {
                const auto queue = byAnchor.find({scene.title, scene.summary});
                if (queue == byAnchor.end())
                    continue;
                if (const std::optional<QUuid> id = queue->takeFirstUnused(previous, nextByAnchor, used))
                    place(k, *id);
                continue;
            }
            // The title's one id: pass 2 passes over it once it is used.
            const qsizetype only = title->last;
            if (sameText(anchorAt.at(only)->summary, scene.summary) && !used.contains(previous.at(only)))
                place(k, previous.at(only));
        }
        for (qsizetype k = 0; k < n; ++k) {
            if (placed.at(k) || !titled.at(k))
                continue;
            if (const std::optional<QUuid> id = titled.at(k)->takeFirstUnused(previous, nextByTitle, used))
                place(k, *id);
        }

        // Pass 3: by position, when the number of scenes did not change.
        if (previous.size() == n) {
            for (qsizetype k = 0; k < n; ++k) {
                if (!placed.at(k) && !used.contains(previous.at(k)))
                    place(k, previous.at(k));
            }
        }

        // Pass 4: a scene that left the script earlier and came back, recognised by the anchor its
        // id kept; only an unambiguous candidate is taken. The orphans are grouped once by title
        // and summary and by summary, each group counting its unused members.
        const bool anyEmpty = std::any_of(placed.cbegin(), placed.cend(), [](const auto &slot) { return !slot; });
        if (anyEmpty) {
            const QSet<QUuid> previousSet(previous.cbegin(), previous.cend());
            QHash<TitleAndSummary, Candidates> orphansByAnchor;
            QHash<QString, Candidates> orphansBySummary;
            for (auto it = planning.anchors.cbegin(); it != planning.anchors.cend(); ++it) {
                if (previousSet.contains(it.key()) || used.contains(it.key()))
                    continue;
                Candidates &byBoth = orphansByAnchor[{it->title, it->summary}];
                byBoth.ids.append(it.key());
                ++byBoth.unused;
                Candidates &bySummary = orphansBySummary[it->summary];
                bySummary.ids.append(it.key());
                ++bySummary.unused;
            }
            QHash<QString, int> summaryCounts;
            for (const ScriptScene &scene : scenes)
                ++summaryCounts[scene.summary];
            for (qsizetype k = 0; k < n; ++k) {
                if (placed.at(k))
                    continue;
                const ScriptScene &scene = scenes.at(k);
                const auto both = orphansByAnchor.constFind({scene.title, scene.summary});
                const bool anyByBoth = both != orphansByAnchor.cend() && both->unused > 0;
                std::optional<QUuid> orphan;
                if (anyByBoth) {
                    orphan = both->single(used);
                } else if (!scene.summary.isEmpty() && summaryCounts.value(scene.summary) == 1) {
                    const auto bySummary = orphansBySummary.constFind(scene.summary);
                    if (bySummary != orphansBySummary.cend())
                        orphan = bySummary->single(used);
                }
                if (!orphan)
                    continue;
                place(k, *orphan);
                const SceneAnchor &anchor = *anchorOf.value(*orphan);
                --orphansByAnchor[{anchor.title, anchor.summary}].unused;
                --orphansBySummary[anchor.summary].unused;
            }
        }
    }

    QList<QUuid> linked;
    linked.reserve(n);
    for (const std::optional<QUuid> &slot : placed)
        linked.append(slot ? *slot : QUuid::createUuid());
    anchorOf.clear();

    // The scenes in the order of their ids, walked alongside the map of anchors: each anchor is
    // reached once, in the map's own order, with no lookup. Scenes sharing an id (only preferred
    // ids may repeat) stand together in scene order.
    QList<qsizetype> byID(n);
    std::iota(byID.begin(), byID.end(), qsizetype(0));
    QList<IdOrder> order;
    order.reserve(n);
    for (const QUuid &id : std::as_const(linked))
        order.append(IdOrder(id));
    std::stable_sort(byID.begin(), byID.end(), [&order](qsizetype a, qsizetype b) { return order.at(a) < order.at(b); });
    // Only scheduled scenes have their former headings noted: the others' headings are not read.
    QSet<QUuid> scheduled;
    if (planning.shootDays) {
        for (const ShootDay &day : std::as_const(*planning.shootDays)) {
            for (const QUuid &id : day.sceneIDs)
                scheduled.insert(id);
        }
    }
    const bool noteHeadings = !scheduled.isEmpty();
    QHash<QUuid, HeadingChange> formerTitles;
    // The scenes whose anchor is missing or differs, each id's last scene only: with repeated
    // preferred ids the last scene wins.
    QList<qsizetype> changed;
    auto anchor = planning.anchors.cbegin();
    for (qsizetype first = 0; first < n;) {
        const QUuid &id = linked.at(byID.at(first));
        qsizetype last = first;
        while (last + 1 < n && linked.at(byID.at(last + 1)) == id)
            ++last;
        while (anchor != planning.anchors.cend() && anchor.key() < id)
            ++anchor;
        const SceneAnchor *was = anchor != planning.anchors.cend() && anchor.key() == id ? &anchor.value() : nullptr;
        if (was && noteHeadings && scheduled.contains(id)) {
            for (qsizetype j = first; j <= last; ++j) {
                const QString &title = scenes.at(byID.at(j)).title;
                if (!sameText(was->title, title) && !Strings::caseInsensitiveEquals(was->title, title)) {
                    formerTitles.insert(id, {was->title, title});
                    break;
                }
            }
        }
        if (!was || !sameAnchor(*was, scenes.at(byID.at(last))))
            changed.append(byID.at(last));
        first = last + 1;
    }
    if (noteHeadings)
        noteFormerHeadings(planning.shootDays, formerTitles);

    // Only the anchors that changed are written. Many of them are merged into a new map in one
    // ordered pass (changed is in id order), rather than looked up one by one in a copy of the old.
    if (changed.size() <= 16 || changed.size() * 8 < planning.anchors.size()) {
        for (qsizetype k : std::as_const(changed))
            planning.anchors.insert(linked.at(k), SceneAnchor(scenes.at(k)));
    } else {
        QMap<QUuid, SceneAnchor> merged;
        qsizetype next = 0;
        for (auto it = planning.anchors.cbegin(); it != planning.anchors.cend(); ++it) {
            for (; next < changed.size() && linked.at(changed.at(next)) < it.key(); ++next)
                merged.insert(merged.cend(), linked.at(changed.at(next)), SceneAnchor(scenes.at(changed.at(next))));
            if (next < changed.size() && linked.at(changed.at(next)) == it.key()) {
                merged.insert(merged.cend(), it.key(), SceneAnchor(scenes.at(changed.at(next))));
                ++next;
            } else {
                merged.insert(merged.cend(), it.key(), it.value());
            }
        }
        for (; next < changed.size(); ++next)
            merged.insert(merged.cend(), linked.at(changed.at(next)), SceneAnchor(scenes.at(changed.at(next))));
        planning.anchors = std::move(merged);
    }
    planning.sceneIDs = std::move(linked);
    // Ids placed by matching are distinct: the plan is now linked to these scenes.
    if (!preferredIDs)
        rememberLink(planning, scenes);
}

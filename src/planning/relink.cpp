#include "planning/planning.h"

#include "model/strings.h"

#include <QHash>
#include <QSet>

namespace {

bool sameAnchor(const SceneAnchor &anchor, const ScriptScene &scene)
{
    return anchor.title == scene.title && anchor.summary == scene.summary;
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

} // namespace

void Planning::relink(const QList<ScriptScene> &scenes, const std::optional<QList<QUuid>> &preferredIDs)
{
    if (!preferredIDs && alreadyLinked(*this, scenes))
        return;

    const qsizetype n = scenes.size();
    QList<std::optional<QUuid>> placed(n);
    QSet<QUuid> used;
    const QList<QUuid> &previous = preferredIDs ? *preferredIDs : sceneIDs;

    const auto place = [&](qsizetype k, const QUuid &id) {
        placed[k] = id;
        used.insert(id);
    };

    if (preferredIDs && preferredIDs->size() == n) {
        for (qsizetype k = 0; k < n; ++k)
            place(k, preferredIDs->at(k));
    } else {
        // Passes 1 and 2: the first unused id of the previous list whose anchor matches.
        const auto matchPrevious = [&](bool withSummary) {
            for (qsizetype k = 0; k < n; ++k) {
                if (placed.at(k))
                    continue;
                const ScriptScene &scene = scenes.at(k);
                for (const QUuid &id : previous) {
                    if (used.contains(id))
                        continue;
                    const auto anchor = anchors.constFind(id);
                    if (anchor == anchors.cend() || anchor->title != scene.title)
                        continue;
                    if (withSummary && anchor->summary != scene.summary)
                        continue;
                    place(k, id);
                    break;
                }
            }
        };
        matchPrevious(true);
        matchPrevious(false);

        // Pass 3: by position, when the number of scenes did not change.
        if (previous.size() == n) {
            for (qsizetype k = 0; k < n; ++k) {
                if (!placed.at(k) && !used.contains(previous.at(k)))
                    place(k, previous.at(k));
            }
        }

        // Pass 4: a scene that left the script earlier and came back, recognised by the anchor its
        // id kept; only an unambiguous candidate is taken.
        const QSet<QUuid> previousSet(previous.cbegin(), previous.cend());
        QHash<QString, int> summaryCounts;
        for (const ScriptScene &scene : scenes)
            ++summaryCounts[scene.summary];
        for (qsizetype k = 0; k < n; ++k) {
            if (placed.at(k))
                continue;
            const ScriptScene &scene = scenes.at(k);
            // The unused orphans matching the scene: how many, and the last one seen.
            const auto orphans = [&](bool withTitle) {
                std::pair<int, QUuid> found{0, QUuid()};
                for (auto it = anchors.cbegin(); it != anchors.cend(); ++it) {
                    if (it->summary != scene.summary || (withTitle && it->title != scene.title))
                        continue;
                    if (previousSet.contains(it.key()) || used.contains(it.key()))
                        continue;
                    found = {found.first + 1, it.key()};
                }
                return found;
            };
            auto [count, orphan] = orphans(true);
            if (count == 0 && !scene.summary.isEmpty() && summaryCounts.value(scene.summary) == 1)
                std::tie(count, orphan) = orphans(false);
            if (count == 1)
                place(k, orphan);
        }
    }

    QList<QUuid> linked;
    linked.reserve(n);
    for (const std::optional<QUuid> &slot : placed)
        linked.append(slot ? *slot : QUuid::createUuid());

    // A scheduled scene whose heading changed keeps, on each day, the heading it was scheduled
    // under: only the first change after scheduling is recorded.
    if (shootDays && !shootDays->isEmpty()) {
        QHash<QUuid, QString> formerTitles;
        for (qsizetype k = 0; k < n; ++k) {
            const QUuid &id = linked.at(k);
            const auto anchor = anchors.constFind(id);
            if (anchor == anchors.cend() || formerTitles.contains(id))
                continue;
            if (!Strings::caseInsensitiveEquals(anchor->title, scenes.at(k).title))
                formerTitles.insert(id, anchor->title);
        }
        if (!formerTitles.isEmpty()) {
            for (ShootDay &day : *shootDays) {
                for (const QUuid &id : std::as_const(day.sceneIDs)) {
                    const auto former = formerTitles.constFind(id);
                    if (former == formerTitles.cend())
                        continue;
                    if (!day.scheduledHeadings)
                        day.scheduledHeadings.emplace();
                    if (!day.scheduledHeadings->contains(id))
                        day.scheduledHeadings->insert(id, *former);
                }
            }
        }
    }

    for (qsizetype k = 0; k < n; ++k)
        anchors.insert(linked.at(k), SceneAnchor(scenes.at(k)));
    sceneIDs = std::move(linked);
}

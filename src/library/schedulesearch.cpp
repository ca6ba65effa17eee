// The search of the Shoot Days tab's available scenes.
#include "library/schedulesearch.h"

#include "revisions/search.h"

namespace ScheduleSearch {

static bool contains(const QString &text, const QString &query)
{
    // One hit is enough. The query goes in ahead of the text, the reverse of this helper's own
    // order.
    return !Screenplay::search(query, text, false).isEmpty();
}

bool matches(const ShootScene &scene, const QString &query)
{
    if (query.isEmpty())
        return true;
    if (contains(scene.heading, query))
        return true;
    for (const QString &name : scene.cast()) {
        if (contains(name, query))
            return true;
    }
    // The number must match whole and as written: "1" does not find scene 12 here, nor does "07"
    // find scene 7.
    return QString::number(scene.scene ? scene.scene->number : 0) == query;
}

QList<ShootScene> filter(const QList<ShootScene> &scenes, const QString &query)
{
    if (query.isEmpty())
        return scenes;
    QList<ShootScene> kept;
    for (const ShootScene &scene : scenes) {
        if (matches(scene, query))
            kept.append(scene);
    }
    return kept;
}

} // namespace ScheduleSearch

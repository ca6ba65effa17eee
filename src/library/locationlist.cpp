// The location panel's grouping, filter and texts.
#include "library/locationlist.h"

#include "library/studiofigures.h"
#include "model/bibles.h"
#include "model/strings.h"
#include "revisions/search.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace LocationList {

namespace {

// The result of the search is used only as a yes or no: one hit anywhere in the text is enough,
// and an empty result means no match. Note the order, query first and text second, the reverse of
// this function's own.
bool contains(const QString &text, const QString &query)
{
    return !Screenplay::search(query, text).isEmpty();
}

} // namespace

QList<Location> locations(const Draft &draft, const QList<ScriptScene> &scenes, const QString &query)
{
    QList<Location> all;
    // Maps a name to its position in the list, not to a pointer, since appending to the list can
    // move its elements. Names are compared exactly. Headings at KITCHEN, HALL and KITCHEN give
    // positions 0 and 1, and the third scene joins the entry at 0.
    QHash<QString, qsizetype> indexOf;
    for (const ScriptScene &scene : scenes) {
        const QString name = scene.location();
        const auto found = indexOf.constFind(name);
        if (found != indexOf.constEnd()) {
            all[*found].scenes.append(scene);
            continue;
        }
        // The size is read before the append, so it is the position the new entry is about to
        // take.
        indexOf.insert(name, all.size());
        all.append(Location{name, {scene}});
    }
    QList<Location> kept;
    for (const Location &location : std::as_const(all)) {
        // The bible is looked up only for a name that did not match.
        if (query.isEmpty() || contains(location.name, query)
            || contains(locationBibleEntry(draft, location.name).address, query))
            kept.append(location);
    }
    // Until here the list is in order of first appearance in the script. Only the locations are
    // sorted; the scenes inside each keep the order they came in.
    std::sort(kept.begin(), kept.end(),
              [](const Location &a, const Location &b) { return Strings::plainLess(a.name, b.name); });
    return kept;
}

QString countsLine(const Location &location)
{
    // The sum stays in eighths and is not turned into pages: two scenes of 8 eighths each read as
    // 16 eighths.
    qint64 eighths = 0;
    for (const ScriptScene &scene : location.scenes)
        eighths += scene.eighths;
    return u"%1 scenes \u00B7 %2 eighths"_s.arg(location.scenes.size()).arg(eighths);
}

QString summary(const LocationBibleEntry &entry)
{
    QStringList parts;
    // The order of this list is the order of the parts in the text.
    for (const QString *field : {&entry.address, &entry.parking, &entry.power}) {
        if (const std::optional<QString> text = Strings::nilIfEmpty(*field))
            parts << *text;
    }
    return parts.join(u"  \u00B7  "_s);
}

QList<Card> cards(const Draft &draft, const QList<ScriptScene> &scenes, const QString &query)
{
    QList<Card> cards;
    for (const Location &location : locations(draft, scenes, query)) {
        const LocationBibleEntry entry = locationBibleEntry(draft, location.name);
        cards.append({location.name, StudioFigures::capitalizedWords(location.name), countsLine(location),
                      entry.hasDetails() ? summary(entry) : QString(), location.scenes});
    }
    return cards;
}

} // namespace LocationList

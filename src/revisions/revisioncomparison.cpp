#include "revisions/revisioncomparison.h"

#include "model/strings.h"
#include "planning/projectplanning.h"
#include "planning/relink.h"
#include "planning/shootscene.h"
#include "revisions/difference.h"

#include <vector>

using namespace Qt::StringLiterals;

size_t qHash(const RevisionKey &key, size_t seed)
{
    return qHashMulti(seed, key.id.value_or(QUuid()), key.id.has_value(), key.occurrence);
}

QString RevisionChange::heading() const
{
    if (after && after->scene)
        return after->scene->title;
    if (before && before->scene)
        return before->scene->title;
    return u"Before the First Scene"_s;
}

QString RevisionChange::summary() const
{
    if (!before)
        return u"Added"_s;
    if (!after)
        return u"Removed"_s;
    if (!reordered)
        return u"Edited"_s;
    return before->text == after->text ? u"Moved"_s : u"Edited and Moved"_s;
}

QString RevisionChange::impact() const
{
    QStringList parts;
    if (tagCount >= 1)
        parts.append(tagCount == 1 ? u"1 tag"_s : u"%1 tags"_s.arg(tagCount));
    if (shotCount >= 1)
        parts.append(shotCount == 1 ? u"1 shot"_s : u"%1 shots"_s.arg(shotCount));
    if (!shootDays.isEmpty())
        parts.append(u"Scheduled: "_s + shootDays.join(u", "_s));
    return parts.join(u"  \u00B7  "_s);
}

namespace {

bool isLineEnd(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QStringView trimmedLineEnds(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isLineEnd(text.at(start)))
        ++start;
    while (end > start && isLineEnd(text.at(end - 1)))
        --end;
    return text.sliced(start, end - start);
}

// One version: its text and where its scenes start, found from the heading lines alone. Scenes
// are parsed in full only when pairing by heading needs them; otherwise only the few that changed
// are read, each from its own lines.
struct Version {
    QString text;
    QList<qsizetype> starts;
    std::optional<QList<ScriptScene>> parsed;
    QList<QUuid> ids;

    explicit Version(const QString &source) : text(source), starts(Screenplay::sceneStarts(source)) {}

    qsizetype count() const { return starts.size(); }
    qsizetype end(qsizetype k) const { return k + 1 < starts.size() ? starts.at(k + 1) : text.size(); }
    const QList<ScriptScene> &scenes()
    {
        if (!parsed)
            parsed = Screenplay::scenes(text);
        return *parsed;
    }
    ScriptScene scene(qsizetype k) const
    {
        return parsed ? parsed->at(k) : Screenplay::sceneAt(text, starts.at(k), end(k), int(k + 1));
    }
    // The text before the first scene (k = -1) or of scene k, trimmed of line ends at both ends.
    QStringView trimmed(qsizetype k) const
    {
        const qsizetype from = k < 0 ? 0 : starts.at(k);
        const qsizetype to = k < 0 ? (starts.isEmpty() ? text.size() : starts.first()) : end(k);
        return trimmedLineEnds(QStringView(text).sliced(from, to - from));
    }
    RevisionPart part(qsizetype k) const
    {
        return RevisionPart{k < 0 ? std::nullopt : std::optional(scene(k)), trimmed(k).toString()};
    }
};

bool trusted(const std::optional<QList<QUuid>> &ids, const Version &version)
{
    return ids && ids->size() == version.count();
}

QList<QUuid> relinked(Planning &scratch, const QList<ScriptScene> &scenes)
{
    relink(scratch, scenes, std::nullopt);
    return scratch.sceneIDs;
}

// The keys of one version in order, with the scene each stands for (-1 for the text before the
// first scene); later appearances of a repeated id are keyed apart rather than overwriting the first.
QList<std::pair<RevisionKey, qsizetype>> keyed(const Version &version)
{
    QList<std::pair<RevisionKey, qsizetype>> keys;
    if (!version.trimmed(-1).isEmpty())
        keys.append({RevisionKey{}, -1});
    QHash<QUuid, int> seen;
    const qsizetype count = std::min(version.count(), version.ids.size());
    keys.reserve(count + 1);
    seen.reserve(count);
    for (qsizetype k = 0; k < count; ++k) {
        const QUuid &id = version.ids.at(k);
        keys.append({RevisionKey{id, seen[id]++}, k});
    }
    return keys;
}

// Every key of both versions numbered once, so that pairing, moves and the order of the changes
// work on numbers: a key is hashed once per version however often it is asked about.
struct Pairing {
    static constexpr qsizetype absent = -2;
    QList<RevisionKey> keys;         // by number
    QList<qsizetype> before;         // scene of the From version under each number, or absent
    QList<qsizetype> after;          // the same for the To version
    QList<int> beforeOrder;          // numbers in From order
    QList<int> afterOrder;           // numbers in To order

    Pairing(const QList<std::pair<RevisionKey, qsizetype>> &from, const QList<std::pair<RevisionKey, qsizetype>> &to)
    {
        QHash<RevisionKey, int> numbers;
        numbers.reserve(from.size() + to.size());
        const auto number = [&](const RevisionKey &key) {
            const auto found = numbers.constFind(key);
            if (found != numbers.cend())
                return *found;
            const int next = int(keys.size());
            numbers.insert(key, next);
            keys.append(key);
            before.append(absent);
            after.append(absent);
            return next;
        };
        for (const auto &[key, scene] : from) {
            const int n = number(key);
            before[n] = scene;
            beforeOrder.append(n);
        }
        for (const auto &[key, scene] : to) {
            const int n = number(key);
            after[n] = scene;
            afterOrder.append(n);
        }
    }

    bool shared(int n) const { return before.at(n) != absent && after.at(n) != absent; }
};

// The shared scenes that changed place: those a shortest edit script from the From order to the
// To order has to insert.
std::vector<bool> movedKeys(const Pairing &pairing)
{
    std::vector<int> f;
    std::vector<int> t;
    for (int n : pairing.beforeOrder) {
        if (pairing.keys.at(n).id && pairing.shared(n))
            f.push_back(n);
    }
    for (int n : pairing.afterOrder) {
        if (pairing.keys.at(n).id && pairing.shared(n))
            t.push_back(n);
    }
    std::vector<bool> moved(size_t(pairing.keys.size()), false);
    for (qsizetype j : Difference::between(f, t).insertions)
        moved[size_t(t[size_t(j)])] = true;
    return moved;
}

// What the current project files under each scene id.
struct Impact {
    QHash<QUuid, int> tags;
    QHash<QUuid, int> shots;
    QHash<QUuid, QStringList> days;
};

Impact impactOf(const Planning &planning)
{
    Impact impact;
    if (planning.tagCatalog) {
        for (const BreakdownTag &tag : planning.tagCatalog->tags)
            ++impact.tags[tag.sceneID];
    }
    for (const Shot &shot : planning.shots) {
        if (shot.sceneID)
            ++impact.shots[*shot.sceneID];
    }
    for (const ShootDay &day : sortedShootDays(planning)) {
        QSet<QUuid> listed;
        for (const QUuid &id : day.sceneIDs) {
            if (!listed.contains(id)) {
                listed.insert(id);
                impact.days[id].append(day.name);
            }
        }
    }
    return impact;
}

} // namespace

QList<RevisionChange> revisionChanges(const Draft &draft, const std::optional<Snapshot> &from,
                                      const std::optional<Snapshot> &to)
{
    const Planning planning = draft.planning.value_or(Planning());
    // The current script is read once, however many roles it plays.
    std::optional<Version> current;
    const auto currentVersion = [&]() -> Version & {
        if (!current)
            current.emplace(draft.source);
        return *current;
    };
    std::optional<Version> fromVersion;
    std::optional<Version> toVersion;
    if (from)
        fromVersion.emplace(from->source.toString());
    if (to)
        toVersion.emplace(to->source.toString());
    Version &before = from ? *fromVersion : currentVersion();
    Version &after = to ? *toVersion : currentVersion();
    const std::optional<QList<QUuid>> beforeListed = from ? from->sceneIDs : std::optional(planning.sceneIDs);
    const std::optional<QList<QUuid>> afterListed = to ? to->sceneIDs : std::optional(planning.sceneIDs);

    // Pairing: a list the version can be trusted with is kept; the other side is recognised
    // against it by heading and summary, on scratch plannings thrown away afterwards.
    const bool beforeTrusted = trusted(beforeListed, before);
    const bool afterTrusted = trusted(afterListed, after);
    QList<QUuid> beforeIDs;
    QList<QUuid> afterIDs;
    if (beforeTrusted && afterTrusted) {
        beforeIDs = *beforeListed;
        afterIDs = *afterListed;
    } else if (beforeTrusted) {
        Planning scratch;
        relink(scratch, before.scenes(), beforeListed);
        beforeIDs = *beforeListed;
        afterIDs = relinked(scratch, after.scenes());
    } else if (afterTrusted) {
        Planning scratch;
        relink(scratch, after.scenes(), afterListed);
        afterIDs = *afterListed;
        beforeIDs = relinked(scratch, before.scenes());
    } else {
        Planning scratch;
        const QList<ScriptScene> &currentScenes = currentVersion().scenes();
        if (currentScenes.size() == planning.sceneIDs.size())
            relink(scratch, currentScenes, planning.sceneIDs);
        afterIDs = relinked(scratch, after.scenes());
        Planning second;
        relink(second, after.scenes(), afterIDs);
        beforeIDs = relinked(second, before.scenes());
    }
    // Set after pairing: the two sides may be one version (the current script on both).
    before.ids = beforeIDs;
    const QList<std::pair<RevisionKey, qsizetype>> beforeKeys = keyed(before);
    after.ids = afterIDs;
    const QList<std::pair<RevisionKey, qsizetype>> afterKeys = keyed(after);
    const Pairing pairing(beforeKeys, afterKeys);
    const std::vector<bool> moved = movedKeys(pairing);

    // The text before the first scene, then the To scenes in order, then the removed ones.
    QList<int> order;
    order.reserve(pairing.keys.size());
    for (int n = 0; n < pairing.keys.size(); ++n) {
        if (!pairing.keys.at(n).id)
            order.append(n);
    }
    for (int n : pairing.afterOrder) {
        if (pairing.keys.at(n).id)
            order.append(n);
    }
    for (int n : pairing.beforeOrder) {
        if (pairing.keys.at(n).id && pairing.after.at(n) == Pairing::absent)
            order.append(n);
    }

    // The current script's scene under a key: read from the pairing when a side is the current
    // script under the plan's own ids, else from the plan's ids.
    std::optional<QHash<RevisionKey, qsizetype>> currentScenes;
    const auto currentScene = [&](int n) -> std::optional<qsizetype> {
        if (current && &after == &*current && after.ids == planning.sceneIDs) {
            const qsizetype k = pairing.after.at(n);
            return k >= 0 ? std::optional(k) : std::nullopt;
        }
        if (current && &before == &*current && before.ids == planning.sceneIDs) {
            const qsizetype k = pairing.before.at(n);
            return k >= 0 ? std::optional(k) : std::nullopt;
        }
        if (!currentScenes) {
            currentScenes.emplace();
            QHash<QUuid, int> seen;
            const qsizetype count = std::min(currentVersion().count(), planning.sceneIDs.size());
            for (qsizetype k = 0; k < count; ++k) {
                const QUuid &id = planning.sceneIDs.at(k);
                currentScenes->insert(RevisionKey{id, seen[id]++}, k);
            }
        }
        const auto found = currentScenes->constFind(pairing.keys.at(n));
        return found == currentScenes->cend() ? std::nullopt : std::optional(*found);
    };

    std::optional<Impact> impact;
    QList<RevisionChange> changes;
    for (int n : std::as_const(order)) {
        const RevisionKey &key = pairing.keys.at(n);
        const qsizetype beforeScene = pairing.before.at(n);
        const qsizetype afterScene = pairing.after.at(n);
        const bool hasBefore = beforeScene != Pairing::absent;
        const bool hasAfter = afterScene != Pairing::absent;
        const bool isMoved = moved[size_t(n)];
        if (hasBefore && hasAfter && !isMoved && before.trimmed(beforeScene) == after.trimmed(afterScene))
            continue;
        RevisionChange change;
        change.id = key.id;
        change.occurrence = key.occurrence;
        if (hasBefore)
            change.before = before.part(beforeScene);
        if (hasAfter)
            change.after = after.part(afterScene);
        change.reordered = isMoved;
        // The plan files its tags, shots and days under an id once: they go with its first appearance.
        if (key.id && key.occurrence == 0) {
            if (!impact)
                impact = impactOf(planning);
            change.tagCount = impact->tags.value(*key.id);
            change.shotCount = impact->shots.value(*key.id);
            change.shootDays = impact->days.value(*key.id);
        }
        if (key.id) {
            // A side that is the current script has read that scene already.
            if (const std::optional<qsizetype> scene = currentScene(n)) {
                if (current && &after == &*current && hasAfter && *scene == afterScene)
                    change.currentScene = change.after->scene;
                else if (current && &before == &*current && hasBefore && *scene == beforeScene)
                    change.currentScene = change.before->scene;
                else
                    change.currentScene = currentVersion().scene(*scene);
            }
        }
        changes.append(std::move(change));
    }
    return changes;
}

namespace RevisionComparison {

std::optional<Snapshot> version(const Draft &draft, const std::optional<QUuid> &snapshotID)
{
    if (!snapshotID)
        return std::nullopt;
    for (const Snapshot &snapshot : draft.snapshots) {
        if (snapshot.id == *snapshotID)
            return snapshot;
    }
    return std::nullopt;
}

std::optional<QUuid> initialFrom(const Draft &draft, const std::optional<QUuid> &requested)
{
    if (requested)
        return version(draft, requested) ? requested : std::nullopt;
    if (draft.snapshots.isEmpty())
        return std::nullopt;
    return draft.snapshots.first().id;
}

QList<RevisionChange> shown(const QList<RevisionChange> &changes, bool productionOnly)
{
    if (!productionOnly)
        return changes;
    QList<RevisionChange> result;
    for (const RevisionChange &change : changes) {
        if (!change.impact().isEmpty())
            result.append(change);
    }
    return result;
}

QString countLabel(qsizetype count)
{
    return count == 1 ? u"1 change"_s : u"%1 changes"_s.arg(count);
}

QString emptyTitle(bool productionOnly)
{
    return productionOnly ? u"No production impact"_s : u"No changes between these versions"_s;
}

QString detailLine(const RevisionChange &change)
{
    QStringList parts{change.summary()};
    if (const QString impact = change.impact(); !impact.isEmpty())
        parts.append(impact);
    return parts.join(u"  \u00B7  "_s);
}

std::optional<QString> headingChange(const RevisionChange &change)
{
    if (!change.before || !change.after || !change.before->scene || !change.after->scene)
        return std::nullopt;
    const QString &from = change.before->scene->title;
    const QString &to = change.after->scene->title;
    if (Strings::caseInsensitiveEquals(from, to))
        return std::nullopt;
    return u"%1 \u2192 %2"_s.arg(from, to);
}

std::optional<QString> sceneMove(const RevisionChange &change)
{
    if (!change.reordered || !change.before || !change.after || !change.before->scene || !change.after->scene)
        return std::nullopt;
    return u"Scene %1 \u2192 %2"_s.arg(change.before->scene->number).arg(change.after->scene->number);
}

SideBySide sideBySide(const QString &before, const QString &after)
{
    const QStringList beforeLines = Difference::splitLines(before);
    const QStringList afterLines = Difference::splitLines(after);
    const Difference::Script script = Difference::lines(beforeLines, afterLines);
    SideBySide result;
    result.before.reserve(beforeLines.size());
    for (const QString &line : beforeLines)
        result.before.append(MarkedLine{line, false});
    result.after.reserve(afterLines.size());
    for (const QString &line : afterLines)
        result.after.append(MarkedLine{line, false});
    for (qsizetype i : script.removals)
        result.before[i].marked = true;
    for (qsizetype j : script.insertions)
        result.after[j].marked = true;
    return result;
}

QString rowText(const MarkedLine &line, bool before)
{
    const QString text = line.text.isEmpty() ? u" "_s : line.text;
    if (!line.marked)
        return text;
    return (before ? u"\u2212 "_s : u"+ "_s) + text;
}

} // namespace RevisionComparison

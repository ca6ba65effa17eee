#include "revisions/revisioncomparison.h"

#include "planning/shootscene.h"
#include "model/strings.h"
#include "planning/projectplanning.h"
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

QString trimmedLineEnds(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isLineEnd(text.at(start)))
        ++start;
    while (end > start && isLineEnd(text.at(end - 1)))
        --end;
    return text.sliced(start, end - start).toString();
}

// One version, parsed, with the scene ids it is compared under.
struct Version {
    QString text;
    QList<ScriptScene> scenes;
    QList<QUuid> ids;
};

Version parsed(const QString &text)
{
    return Version{text, Screenplay::scenes(Screenplay::lines(text), text.size()), {}};
}

bool trusted(const std::optional<QList<QUuid>> &ids, const Version &version)
{
    return ids && ids->size() == version.scenes.size();
}

QList<QUuid> relinked(Planning &scratch, const QList<ScriptScene> &scenes)
{
    scratch.relink(scenes, std::nullopt);
    return scratch.sceneIDs;
}

// The scene texts of one version in order, each under its key; later appearances of a repeated id
// are keyed apart rather than overwriting the first.
struct Parts {
    QList<RevisionKey> order;
    QHash<RevisionKey, RevisionPart> parts;
};

Parts revisionParts(const Version &version)
{
    Parts result;
    const qsizetype first = version.scenes.isEmpty() ? version.text.size() : version.scenes.first().range.location;
    const QString preamble = trimmedLineEnds(QStringView(version.text).first(first));
    if (!preamble.isEmpty()) {
        result.order.append(RevisionKey{});
        result.parts.insert(RevisionKey{}, RevisionPart{std::nullopt, preamble});
    }
    QHash<QUuid, int> seen;
    const qsizetype count = std::min(version.scenes.size(), version.ids.size());
    for (qsizetype k = 0; k < count; ++k) {
        const ScriptScene &scene = version.scenes.at(k);
        const QUuid &id = version.ids.at(k);
        const RevisionKey key{id, seen[id]++};
        const TextRange range = scene.range;
        result.order.append(key);
        result.parts.insert(key, RevisionPart{scene, trimmedLineEnds(QStringView(version.text).sliced(
                                                         range.location, range.length))});
    }
    return result;
}

// The shared scenes that changed place: those a shortest edit script from the From order to the
// To order has to insert.
QSet<RevisionKey> movedKeys(const Parts &from, const Parts &to)
{
    QHash<RevisionKey, int> tokens;
    for (const RevisionKey &key : to.order) {
        if (key.id && from.parts.contains(key))
            tokens.insert(key, int(tokens.size()));
    }
    std::vector<int> f;
    std::vector<int> t;
    QList<RevisionKey> toShared;
    for (const RevisionKey &key : from.order) {
        if (const auto token = tokens.constFind(key); token != tokens.cend())
            f.push_back(*token);
    }
    for (const RevisionKey &key : to.order) {
        if (const auto token = tokens.constFind(key); token != tokens.cend()) {
            t.push_back(*token);
            toShared.append(key);
        }
    }
    QSet<RevisionKey> moved;
    for (qsizetype j : Difference::between(f, t).insertions)
        moved.insert(toShared.at(j));
    return moved;
}

// What the current project files under each scene id.
struct Impact {
    QHash<QUuid, int> tags;
    QHash<QUuid, int> shots;
    QHash<QUuid, QStringList> days;
    QHash<RevisionKey, ScriptScene> current;
};

Impact impactOf(const Planning &planning, const QList<ScriptScene> &currentScenes)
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
    QHash<QUuid, int> seen;
    const qsizetype count = std::min(currentScenes.size(), planning.sceneIDs.size());
    for (qsizetype k = 0; k < count; ++k) {
        const QUuid &id = planning.sceneIDs.at(k);
        impact.current.insert(RevisionKey{id, seen[id]++}, currentScenes.at(k));
    }
    return impact;
}

} // namespace

QList<RevisionChange> revisionChanges(const Draft &draft, const std::optional<Snapshot> &from,
                                      const std::optional<Snapshot> &to)
{
    const Planning planning = draft.planning.value_or(Planning());
    // The current script is parsed once, however many roles it plays.
    std::optional<Version> current;
    const auto currentVersion = [&]() -> const Version & {
        if (!current)
            current = parsed(draft.source);
        return *current;
    };
    Version before = from ? parsed(from->source) : currentVersion();
    Version after = to ? parsed(to->source) : currentVersion();
    const std::optional<QList<QUuid>> beforeListed = from ? from->sceneIDs : std::optional(planning.sceneIDs);
    const std::optional<QList<QUuid>> afterListed = to ? to->sceneIDs : std::optional(planning.sceneIDs);

    // Pairing: a list the version can be trusted with is kept; the other side is recognised
    // against it by heading and summary, on scratch plannings thrown away afterwards.
    const bool beforeTrusted = trusted(beforeListed, before);
    const bool afterTrusted = trusted(afterListed, after);
    if (beforeTrusted && afterTrusted) {
        before.ids = *beforeListed;
        after.ids = *afterListed;
    } else if (beforeTrusted) {
        Planning scratch;
        scratch.relink(before.scenes, beforeListed);
        before.ids = *beforeListed;
        after.ids = relinked(scratch, after.scenes);
    } else if (afterTrusted) {
        Planning scratch;
        scratch.relink(after.scenes, afterListed);
        after.ids = *afterListed;
        before.ids = relinked(scratch, before.scenes);
    } else {
        Planning scratch;
        const QList<ScriptScene> &currentScenes = currentVersion().scenes;
        if (currentScenes.size() == planning.sceneIDs.size())
            scratch.relink(currentScenes, planning.sceneIDs);
        after.ids = relinked(scratch, after.scenes);
        Planning second;
        second.relink(after.scenes, after.ids);
        before.ids = relinked(second, before.scenes);
    }

    const Parts beforeParts = revisionParts(before);
    const Parts afterParts = revisionParts(after);
    const QSet<RevisionKey> moved = movedKeys(beforeParts, afterParts);

    QList<RevisionKey> keys{RevisionKey{}};
    for (const RevisionKey &key : afterParts.order) {
        if (key.id)
            keys.append(key);
    }
    for (const RevisionKey &key : beforeParts.order) {
        if (key.id && !afterParts.parts.contains(key))
            keys.append(key);
    }

    const Impact impact = impactOf(planning, currentVersion().scenes);
    QList<RevisionChange> changes;
    for (const RevisionKey &key : std::as_const(keys)) {
        const auto beforePart = beforeParts.parts.constFind(key);
        const auto afterPart = afterParts.parts.constFind(key);
        const bool hasBefore = beforePart != beforeParts.parts.cend();
        const bool hasAfter = afterPart != afterParts.parts.cend();
        const bool isMoved = moved.contains(key);
        if (!hasBefore && !hasAfter)
            continue;
        if (hasBefore && hasAfter && beforePart->text == afterPart->text && !isMoved)
            continue;
        RevisionChange change;
        change.id = key.id;
        change.occurrence = key.occurrence;
        if (hasBefore)
            change.before = *beforePart;
        if (hasAfter)
            change.after = *afterPart;
        change.reordered = isMoved;
        // The plan files its tags, shots and days under an id once: they go with its first appearance.
        if (key.id && key.occurrence == 0) {
            change.tagCount = impact.tags.value(*key.id);
            change.shotCount = impact.shots.value(*key.id);
            change.shootDays = impact.days.value(*key.id);
        }
        if (key.id) {
            if (const auto scene = impact.current.constFind(key); scene != impact.current.cend())
                change.currentScene = *scene;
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

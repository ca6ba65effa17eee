#include "planning/scenemarks.h"

#include "planning/relink.h"

#include <QByteArrayView>
#include <QCryptographicHash>
#include <QHash>
#include <QSet>

#include <algorithm>

using Screenplay::TextSplice;

namespace {

// The runs of an edit with how much the text grew before each, and which of them took out a line end.
class Runs {
public:
    Runs(const QList<TextSplice> &runs, QStringView before, QStringView after = {})
        : m_runs(runs), m_before(before), m_after(after)
    {
        m_growth.reserve(runs.size() + 1);
        qsizetype sum = 0;
        m_growth.append(0);
        for (const TextSplice &run : runs)
            m_growth.append(sum += run.added - run.removed);
        m_overLines.fill(-1, runs.size());
    }

    qsizetype size() const { return m_runs.size(); }
    const TextSplice &at(qsizetype i) const { return m_runs.at(i); }
    qsizetype growthBefore(qsizetype i) const { return m_growth.at(i); }
    // Where the run starts in the text after the edit.
    qsizetype newStart(qsizetype i) const { return m_runs.at(i).position + m_growth.at(i); }

    // The first run that ends after `p`: `p` lies before it, or inside what it removed. A run that
    // only adds text at `p` ends there, so it counts as before `p`: text put in at a mark goes
    // before the mark.
    qsizetype after(qsizetype p) const
    {
        return std::partition_point(m_runs.cbegin(), m_runs.cend(),
                                    [p](const TextSplice &run) { return run.position + run.removed <= p; })
            - m_runs.cbegin();
    }
    bool inside(qsizetype i, qsizetype p) const { return i < m_runs.size() && m_runs.at(i).position <= p; }

    // Where `p` stands after the edit. Inside a run's removed text it stands where the same offset
    // stands in what replaced it, or just after that when the replacement is shorter.
    qsizetype carried(qsizetype p) const
    {
        const qsizetype i = after(p);
        if (inside(i, p))
            return newStart(i) + std::min(p - m_runs.at(i).position, m_runs.at(i).added);
        return p + m_growth.at(i);
    }

    // The same, except that text put in right at `p` comes after it: where a text was taken out is
    // where it comes back, the text put in there starting at that place.
    qsizetype carriedLeft(qsizetype p) const
    {
        qsizetype i = after(p);
        if (i > 0 && m_runs.at(i - 1).removed == 0 && m_runs.at(i - 1).position == p)
            --i;
        if (inside(i, p))
            return newStart(i) + std::min(p - m_runs.at(i).position, m_runs.at(i).added);
        return p + m_growth.at(i);
    }

    // Whether the text the run removed held a line end: its marks then leave with it.
    bool overLines(qsizetype i) const
    {
        if (m_overLines.at(i) < 0) {
            const TextSplice &run = m_runs.at(i);
            m_overLines[i] = m_before.sliced(run.position, run.removed).contains(u'\n') ? 1 : 0;
        }
        return m_overLines.at(i) == 1;
    }

    // Where a mark at offset `offset` of what the run removed stands in what it put in: in the part
    // both keep at their start or their end, with its text; in a part that differs, at the same
    // offset, unless that part held a line end. Nothing when the mark leaves with the text.
    std::optional<qsizetype> replaced(qsizetype i, qsizetype offset, bool inPlace) const
    {
        const TextSplice &run = m_runs.at(i);
        const QStringView removed = m_before.sliced(run.position, run.removed);
        const QStringView put = m_after.sliced(newStart(i), run.added);
        const qsizetype shorter = std::min(removed.size(), put.size());
        qsizetype prefix = 0;
        while (prefix < shorter && removed.at(prefix) == put.at(prefix))
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < shorter && removed.at(removed.size() - 1 - suffix) == put.at(put.size() - 1 - suffix))
            ++suffix;
        const qsizetype head = std::min(prefix, shorter - suffix);
        const qsizetype tail = std::min(suffix, shorter - prefix);
        if (offset < head)
            return offset;
        if (offset >= removed.size() - tail)
            return put.size() - (removed.size() - offset);
        const QStringView gone = removed.sliced(head, removed.size() - tail - head);
        const QStringView in = put.sliced(head, put.size() - tail - head);
        if (!gone.contains(u'\n')) {
            // Its line goes on after what was replaced: the mark stays on that line, the last of what
            // was put in.
            const qsizetype lastLine = in.lastIndexOf(u'\n') + 1;
            return head + lastLine + std::min(offset - head, in.size() - lastLine);
        }
        if (!inPlace) {
            // The last line of what was removed goes on after it, as the last line put in does: a
            // mark there stays on that line (how an edit over a heading's start is undone).
            const qsizetype goneLast = gone.lastIndexOf(u'\n') + 1;
            if (offset - head < goneLast)
                return std::nullopt;
            const qsizetype lastLine = in.lastIndexOf(u'\n') + 1;
            return head + lastLine + std::min(offset - head - goneLast, in.size() - lastLine);
        }
        // The line of the same rank among those put in, at the same column where it is that long.
        const qsizetype rank = gone.first(offset - head).count(u'\n');
        const qsizetype column = offset - head - (gone.first(offset - head).lastIndexOf(u'\n') + 1);
        qsizetype start = 0;
        for (qsizetype k = 0; k < rank; ++k) {
            const qsizetype end = in.indexOf(u'\n', start);
            if (end < 0)
                return std::nullopt;
            start = end + 1;
        }
        const qsizetype end = in.indexOf(u'\n', start);
        return head + start + std::min(column, (end < 0 ? in.size() : end) - start);
    }

    // Whether the run removed all of a line's text and put nothing in its place: the marks on it
    // then leave with that text, as they would with its line.
    bool emptiesLine(qsizetype i) const
    {
        const TextSplice &run = m_runs.at(i);
        const qsizetype end = run.position + run.removed;
        return run.added == 0 && run.removed > 0 && (run.position == 0 || m_before.at(run.position - 1) == u'\n')
            && (end == m_before.size() || m_before.at(end) == u'\n');
    }

private:
    const QList<TextSplice> &m_runs;
    QStringView m_before;
    QStringView m_after;
    QList<qsizetype> m_growth;
    mutable QList<int> m_overLines;
};

QString digestOf(QStringView text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char *>(text.utf16()), text.size() * 2),
                                 QCryptographicHash::Sha1)
            .toHex());
}

// A scene id's mark while an edit is carried.
struct LiveMark {
    QUuid id;
    qsizetype at = 0;
    int rank = 0;  // among marks on one place: 0 an id that had a heading here, 1 a waiting id, 2 one given back
};

// In text order, and by rank among marks on one place.
bool byPlace(const LiveMark &a, const LiveMark &b)
{
    return a.at != b.at ? a.at < b.at : a.rank < b.rank;
}

// What becomes of a tag of a scene the edit reached.
struct PlacedTag {
    enum Kind { linked, touched, unplaced };
    qsizetype index = 0;
    Kind kind = linked;
    qsizetype at = 0;  // where its words stand now (linked), or where the edit left them (touched)
    qsizetype length = 0;
};

qsizetype lineEndFrom(QStringView text, qsizetype from)
{
    const qsizetype end = text.indexOf(u'\n', from);
    return end < 0 ? text.size() : end;
}

bool sameRange(const ScriptScene &a, const ScriptScene &b) { return a.range == b.range; }

// The longest text taken out that typing it again where it left gives back its marks.
constexpr qsizetype retypedLength = 1000;

} // namespace

const QSet<QUuid> &sceneIDSet(const QList<QUuid> &ids)
{
    struct Made {
        QList<QUuid> ids;  // held, so that its storage is not reused by another list
        QSet<QUuid> set;
    };
    thread_local Made made;
    if (made.ids.constData() != ids.constData() || made.ids.size() != ids.size() || made.ids.isEmpty()) {
        made.ids = ids;
        made.set = QSet<QUuid>(ids.cbegin(), ids.cend());
    }
    return made.set;
}

qsizetype carriedThrough(const QList<TextSplice> &runs, qsizetype position)
{
    return Runs(runs, {}).carriedLeft(position);
}

bool runsFit(const QList<TextSplice> &runs, qsizetype before, qsizetype after)
{
    qsizetype end = 0;
    qsizetype growth = 0;
    for (const TextSplice &run : runs) {
        if (run.position < end || run.removed < 0 || run.added < 0 || run.removed + run.added == 0
            || run.position + run.removed > before)
            return false;
        end = run.position + run.removed;
        growth += run.added - run.removed;
    }
    return !runs.isEmpty() && before + growth == after;
}

bool marksFollow(const Planning &planning, const QList<ScriptScene> &oldScenes)
{
    return planning.sceneIDs.size() == oldScenes.size() && sceneIDSet(planning.sceneIDs).size() == planning.sceneIDs.size();
}

void followEdit(Planning &planning, QStringView before, const QList<ScriptScene> &oldScenes, QStringView after,
                const QList<ScriptScene> &newScenes, const ScriptRuns &edit, bool trackTags)
{
    const Runs runs(edit.runs, before, after);
    const qsizetype head = edit.runs.first().position;
    const qsizetype oldEnd = edit.runs.last().position + edit.runs.last().removed;
    const qsizetype delta = runs.growthBefore(runs.size());
    const QList<QUuid> ids = planning.sceneIDs;
    const QSet<QUuid> &current = sceneIDSet(ids);
    const qsizetype n0 = oldScenes.size();
    const qsizetype n1 = newScenes.size();

    // The scenes the edit reached: those before it keep their text and heading, those after it
    // only move. Both ends are found by halving, with the odd step past a scene the parse moved.
    qsizetype f = std::partition_point(oldScenes.cbegin(), oldScenes.cend(),
                                       [head](const ScriptScene &scene) { return scene.range.end() < head; })
        - oldScenes.cbegin();
    f = std::min(f, n1);
    while (f > 0 && !sameRange(oldScenes.at(f - 1), newScenes.at(f - 1)))
        --f;
    const qsizetype firstAfter = std::partition_point(oldScenes.cbegin() + f, oldScenes.cend(),
                                                      [oldEnd](const ScriptScene &scene) {
                                                          return scene.range.location <= oldEnd;
                                                      })
        - oldScenes.cbegin();
    qsizetype s = std::min(n0 - firstAfter, n1 - f);
    const auto moved = [&](qsizetype k) {
        const TextRange &was = oldScenes.at(n0 - k).range;
        const TextRange &now = newScenes.at(n1 - k).range;
        return now.location == was.location + delta && now.length == was.length;
    };
    while (s > 0 && !moved(s))
        --s;
    const qsizetype oldLast = n0 - s;
    const qsizetype newLast = n1 - s;

    QHash<QUuid, qsizetype> windowScene;  // old position of each id the edit reached
    windowScene.reserve(oldLast - f);
    for (qsizetype k = f; k < oldLast; ++k)
        windowScene.insert(ids.at(k), k);

    // Every mark the edit can move: the reached scenes' own, and the ids waiting for a line; marks of
    // scenes it did not reach only move with the text.
    QList<LiveMark> live;
    QList<SceneMark> kept;  // marks not at their heading's start, carried
    QHash<QUuid, qsizetype> exception;
    const QList<SceneMark> marks = planning.sceneMarks.value_or(QList<SceneMark>());
    for (const SceneMark &mark : marks) {
        if (mark.location < 0 || mark.location > before.size())
            continue;
        if (windowScene.contains(mark.id))
            exception.insert(mark.id, mark.location);
        else if (current.contains(mark.id))
            kept.append({mark.id, runs.carried(mark.location)});
        else
            live.append({mark.id, qsizetype(mark.location), 1});
    }
    for (qsizetype k = f; k < oldLast; ++k)
        live.append({ids.at(k), exception.value(ids.at(k), oldScenes.at(k).range.location), 0});
    // Of marks at one place the owner goes first, wherever they go, so that it owns the line again.
    std::stable_sort(live.begin(), live.end(), byPlace);

    // What the removed runs take out, by run.
    QHash<qsizetype, TakenText> taken;
    const auto takeOut = [&](qsizetype i) -> TakenText & {
        auto it = taken.find(i);
        if (it == taken.end()) {
            TakenText text;
            text.location = runs.newStart(i);
            text.length = runs.at(i).removed;
            it = taken.insert(i, text);
        }
        return *it;
    };
    QList<LiveMark> carried;
    carried.reserve(live.size());
    for (const LiveMark &mark : std::as_const(live)) {
        const qsizetype i = runs.after(mark.at);
        if (!runs.inside(i, mark.at)) {
            carried.append({mark.id, mark.at + runs.growthBefore(i), mark.rank});
            continue;
        }
        // Removed text takes its marks along when it held a line end or all of a line's text;
        // otherwise they stay on the line, where the text ends. Replaced text hands them on.
        const qsizetype offset = mark.at - runs.at(i).position;
        std::optional<qsizetype> into;
        if (runs.at(i).added > 0)
            into = runs.replaced(i, offset, edit.inPlace);
        else if (!runs.overLines(i) && !runs.emptiesLine(i))
            into = 0;
        if (into)
            carried.append({mark.id, runs.newStart(i) + *into, mark.rank});
        else
            takeOut(i).scenes.append({mark.id, offset});
    }

    QHash<QUuid, qsizetype> tagIndex;
    const auto indexOfTag = [&](const QUuid &id) -> qsizetype {
        if (!planning.tagCatalog)
            return -1;
        if (tagIndex.isEmpty()) {
            const QList<BreakdownTag> &tags = planning.tagCatalog->tags;
            tagIndex.reserve(tags.size());
            for (qsizetype i = 0; i < tags.size(); ++i)
                tagIndex.insert(tags.at(i).id, i);
        }
        return tagIndex.value(id, -1);
    };
    // The linked tags of the reached scenes, by where their words stand in the whole text. A tag
    // whose words the edit changed needs review; one whose words it took out whole goes with them.
    const bool withTags = trackTags && planning.tagCatalog && !planning.tagCatalog->tags.isEmpty();
    QList<PlacedTag> placed;
    // A tag's words, where they stand in the text before: carried along, or touched by the edit.
    const auto placeWords = [&](qsizetype index, const QUuid &id, const TextRange &words) {
        const qsizetype x = words.location;
        const qsizetype j = runs.after(x);
        if (j < runs.size() && runs.at(j).position < words.end()) {
            // Where its words stood against the text taken out, so that they are found again when
            // that text comes back, wholly or partly under them.
            const TextSplice &run = runs.at(j);
            if (run.removed > 0)
                takeOut(j).tags.append({id, {x - run.position, words.length}});
            placed.append({index, PlacedTag::touched, runs.carried(x), words.length});
        } else {
            placed.append({index, PlacedTag::linked, x + runs.growthBefore(j), words.length});
        }
    };
    if (withTags) {
        const QList<BreakdownTag> &tags = planning.tagCatalog->tags;
        std::optional<QUuid> runScene;
        qsizetype scene = -1;
        for (qsizetype i = 0; i < tags.size(); ++i) {
            const BreakdownTag &tag = tags.at(i);
            if (!tag.range)
                continue;
            // Tags of one scene mostly stand together: each run of them looks its scene up once.
            if (runScene != tag.sceneID) {
                runScene = tag.sceneID;
                scene = windowScene.value(tag.sceneID, -1);
            }
            if (scene < 0)
                continue;
            const TextRange &range = oldScenes.at(scene).range;
            const TextRange words = *tag.range;
            if (words.location < 0 || words.length <= 0 || words.end() > range.length)
                placed.append({i, PlacedTag::unplaced});
            else
                placeWords(i, tag.id, {range.location + words.location, words.length});
        }
    }

    // Tags whose words stood before the first heading move the same way.
    if (planning.tagMarks && planning.tagCatalog) {
        for (const TagMark &mark : std::as_const(*planning.tagMarks)) {
            const qsizetype index = indexOfTag(mark.id);
            if (index >= 0 && mark.range.location >= 0 && mark.range.length > 0 && mark.range.end() <= before.size())
                placeWords(index, mark.id, mark.range);
        }
    }

    // Text that an edit took out and that stands again gives back its marks: text put in (by a key
    // only where it left, otherwise where it left first, else the newest such), and a line's text
    // typed again where it left.
    QList<TakenText> stored = planning.takenTexts.value_or(QList<TakenText>());
    for (TakenText &text : stored)
        text.location = runs.carriedLeft(text.location);
    QSet<QUuid> inUse;  // ids with a live mark in the reached text
    for (const LiveMark &mark : std::as_const(carried))
        inUse.insert(mark.id);
    QHash<qsizetype, PlacedTag> givenBack;
    QSet<qsizetype> consumedTaken;
    QList<bool> consumedStored(stored.size(), false);
    // What a text could not give back where it came back (an id in use, a tag whose words stand whole
    // only where the text stood before) stays with it for its next return.
    QList<TakenText> leftovers;
    const auto giveBack = [&](const TakenText &text, qsizetype at, const QString &digest) {
        // What stays waits where the text stands now: taken out from there again, it joins what
        // that takes out.
        TakenText left = text;
        left.location = at;
        left.digest = digest;
        left.scenes.clear();
        left.tags.clear();
        for (const SceneMark &mark : text.scenes) {
            if (mark.location < 0 || mark.location > text.length)
                continue;
            if (inUse.contains(mark.id) || (current.contains(mark.id) && !windowScene.contains(mark.id))) {
                left.scenes.append(mark);
                continue;
            }
            inUse.insert(mark.id);
            carried.append({mark.id, at + qsizetype(mark.location), 2});
        }
        for (const TagMark &mark : text.tags) {
            // A tag partly outside the text comes back only where its words stand whole again.
            const qsizetype index = indexOfTag(mark.id);
            const qsizetype start = at + mark.range.location;
            if (index < 0 || mark.range.length <= 0)
                continue;
            if (start >= 0 && start + mark.range.length <= after.size()
                && after.sliced(start, mark.range.length) == QStringView(planning.tagCatalog->tags.at(index).excerpt))
                givenBack.insert(index, {index, PlacedTag::linked, start, mark.range.length});
            else
                left.tags.append(mark);
        }
        if (!left.scenes.isEmpty() || !left.tags.isEmpty())
            leftovers.append(std::move(left));
    };
    // Every run is matched where it stands first, so that a text put in again at its own place is
    // never given another's; then, only for what was put in elsewhere (a paste, a drop), the newest.
    QList<bool> putBack(runs.size(), false);
    for (int pass = 0; pass < 2; ++pass) {
        const bool samePlace = pass == 0;
        if (!samePlace && (edit.keystroke || edit.inPlace))
            break;
        for (qsizetype j = 0; j < runs.size(); ++j) {
            const TextSplice &run = runs.at(j);
            if (run.added == 0 || putBack.at(j))
                continue;
            const qsizetype at = runs.newStart(j);
            QString putDigest;
            const auto same = [&](const TakenText &text, std::optional<qsizetype> from) {
                if (text.length != run.added || (samePlace && text.location != at))
                    return false;
                if (putDigest.isEmpty())
                    putDigest = digestOf(after.sliced(at, run.added));
                return (from ? digestOf(before.sliced(runs.at(*from).position, runs.at(*from).removed)) : text.digest)
                    == putDigest;
            };
            for (auto it = taken.cbegin(); it != taken.cend() && !putBack.at(j); ++it) {
                if (it.key() != j && !consumedTaken.contains(it.key()) && same(*it, it.key())) {
                    consumedTaken.insert(it.key());
                    giveBack(*it, at, putDigest);
                    putBack[j] = true;
                }
            }
            for (qsizetype e = 0; e < stored.size() && !putBack.at(j); ++e) {
                if (!consumedStored.at(e) && same(stored.at(e), {})) {
                    consumedStored[e] = true;
                    giveBack(stored.at(e), at, stored.at(e).digest);
                    putBack[j] = true;
                }
            }
        }
    }
    const qsizetype newHead = runs.newStart(0);
    const qsizetype newEnd = oldEnd + delta;
    for (qsizetype e = 0; e < stored.size(); ++e) {
        const TakenText &text = stored.at(e);
        if (consumedStored.at(e) || text.length <= 0 || text.length > retypedLength || text.location > newEnd
            || text.location + text.length < newHead || text.location + text.length > after.size())
            continue;
        const QStringView standing = after.sliced(text.location, text.length);
        if (standing.contains(u'\n') || digestOf(standing) != text.digest)
            continue;
        consumedStored[e] = true;
        giveBack(text, text.location, text.digest);
    }

    // Each heading line the edit reached owns the id whose mark stands at its start, else its first;
    // every other mark waits for a line of its own.
    std::stable_sort(carried.begin(), carried.end(), byPlace);
    QList<QUuid> reached(newLast - f);
    QList<bool> owned(newLast - f, false);
    QList<SceneMark> waiting;
    qsizetype next = 0;
    for (qsizetype j = f; j < newLast; ++j) {
        const qsizetype start = newScenes.at(j).range.location;
        const qsizetype end = lineEndFrom(after, start);
        for (; next < carried.size() && carried.at(next).at < start; ++next)
            waiting.append({carried.at(next).id, carried.at(next).at});
        std::optional<qsizetype> owner;
        for (qsizetype m = next; m < carried.size() && carried.at(m).at <= end; ++m) {
            if (!owner || (carried.at(m).at == start && carried.at(*owner).at != start))
                owner = m;
        }
        for (; next < carried.size() && carried.at(next).at <= end; ++next) {
            if (owner && next == *owner)
                continue;
            waiting.append({carried.at(next).id, carried.at(next).at});
        }
        if (!owner)
            continue;
        const LiveMark &mark = carried.at(*owner);
        reached[j - f] = mark.id;
        owned[j - f] = true;
        if (mark.at != start)
            kept.append({mark.id, mark.at});
    }
    for (; next < carried.size(); ++next)
        waiting.append({carried.at(next).id, carried.at(next).at});

    // Headings without a mark are new, unless (not typed) they are a scene that left the script
    // with its heading and first action line, and only one did.
    QHash<std::pair<QString, QString>, QList<QUuid>> orphans;
    bool orphansRead = false;
    for (qsizetype j = f; j < newLast; ++j) {
        if (owned.at(j - f))
            continue;
        const ScriptScene &scene = newScenes.at(j);
        if (!edit.keystroke) {
            if (!orphansRead) {
                orphansRead = true;
                QSet<QUuid> held = inUse;
                for (const SceneMark &mark : std::as_const(waiting))
                    held.insert(mark.id);
                for (const TakenText &text : std::as_const(stored))
                    for (const SceneMark &mark : text.scenes)
                        held.insert(mark.id);
                for (const TakenText &text : std::as_const(taken))
                    for (const SceneMark &mark : text.scenes)
                        held.insert(mark.id);
                for (auto it = planning.anchors.cbegin(); it != planning.anchors.cend(); ++it) {
                    if (!current.contains(it.key()) && !held.contains(it.key()))
                        orphans[{it->title, it->summary}].append(it.key());
                }
            }
            auto found = orphans.find({scene.title, scene.summary});
            if (found != orphans.end() && found->size() == 1) {
                reached[j - f] = found->takeFirst();
                continue;
            }
        }
        reached[j - f] = QUuid::createUuid();
    }

    // The ids, then the anchors and the headings the shoot days were scheduled under.
    const bool sameIDs = newLast == oldLast && std::equal(reached.cbegin(), reached.cend(), ids.cbegin() + f);
    if (!sameIDs) {
        QList<QUuid> linked;
        linked.reserve(n1);
        linked.append(ids.first(f));
        linked.append(reached);
        linked.append(ids.sliced(oldLast));
        planning.sceneIDs = std::move(linked);
    }
    const bool scheduled = planning.shootDays && !planning.shootDays->isEmpty();
    QHash<QUuid, HeadingChange> headings;
    QHash<QUuid, qsizetype> newScene;  // new position of each id of the reached scenes
    for (qsizetype j = f; j < newLast; ++j) {
        const QUuid &id = reached.at(j - f);
        newScene.insert(id, j);
        const ScriptScene &scene = newScenes.at(j);
        const auto anchor = planning.anchors.constFind(id);
        if (anchor != planning.anchors.cend() && anchor->title == scene.title && anchor->summary == scene.summary)
            continue;
        if (scheduled && anchor != planning.anchors.cend() && anchor->title != scene.title)
            headings.insert(id, {anchor->title, scene.title});
        planning.anchors.insert(id, SceneAnchor(scene));
    }
    if (!headings.isEmpty())
        noteFormerHeadings(planning.shootDays, headings);

    // Tags belong to the scene that holds their words now; before the first heading they stand in none.
    if (planning.tagCatalog && (!placed.isEmpty() || !givenBack.isEmpty() || planning.tagMarks)) {
        const auto sceneHolding = [&](qsizetype at) -> qsizetype {
            const auto it = std::partition_point(newScenes.cbegin() + f, newScenes.cbegin() + newLast,
                                                 [at](const ScriptScene &scene) { return scene.range.location <= at; });
            return it - newScenes.cbegin() - 1;
        };
        QList<TagMark> outside;
        const auto place = [&](const PlacedTag &where) {
            const BreakdownTag &was = planning.tagCatalog->tags.at(where.index);
            BreakdownTag tag = was;
            switch (where.kind) {
            case PlacedTag::unplaced:
                tag.range.reset();
                tag.lostRange.reset();
                break;
            case PlacedTag::linked: {
                const qsizetype k = sceneHolding(where.at);
                tag.range.reset();
                tag.lostRange.reset();
                if (k < f) {
                    outside.append({tag.id, {where.at, where.length}});
                } else {
                    tag.sceneID = reached.at(k - f);
                    tag.range = TextRange{where.at - newScenes.at(k).range.location, where.length};
                }
                break;
            }
            case PlacedTag::touched: {
                // It keeps its scene, and where its words stood in it, to be found there again.
                tag.range.reset();
                tag.lostRange = was.range;
                const auto scene = newScene.constFind(tag.sceneID);
                if (scene != newScene.cend()) {
                    const TextRange &range = newScenes.at(*scene).range;
                    if (where.at >= range.location && where.at <= range.end())
                        tag.lostRange = TextRange{where.at - range.location, where.length};
                }
                break;
            }
            }
            if (!(tag == was))
                planning.tagCatalog->tags[where.index] = std::move(tag);
        };
        for (const PlacedTag &where : std::as_const(placed)) {
            if (!givenBack.contains(where.index))
                place(where);
        }
        for (const PlacedTag &where : std::as_const(givenBack))
            place(where);
        if (outside.isEmpty())
            planning.tagMarks.reset();
        else
            planning.tagMarks = std::move(outside);

        // A tag that lost its words earlier takes them again where they stood in its scene, once they
        // stand there again.
        QSet<qsizetype> touchedNow;
        for (const PlacedTag &where : std::as_const(placed))
            touchedNow.insert(where.index);
        const QList<BreakdownTag> &tags = planning.tagCatalog->tags;
        for (qsizetype i = 0; i < tags.size(); ++i) {
            const BreakdownTag &tag = tags.at(i);
            if (tag.range || !tag.lostRange || touchedNow.contains(i) || givenBack.contains(i))
                continue;
            auto scene = newScene.constFind(tag.sceneID);
            if (scene == newScene.cend()) {
                // Its scene left with this edit: where its words stood goes with the text, to the
                // scene that holds that place now.
                const auto old = windowScene.constFind(tag.sceneID);
                if (old == windowScene.cend())
                    continue;
                const TextRange &was = oldScenes.at(*old).range;
                const qsizetype x = was.location + tag.lostRange->location;
                if (tag.lostRange->location < 0 || x > was.end())
                    continue;
                const qsizetype at = runs.carried(x);
                const qsizetype k = sceneHolding(at);
                if (k < f)
                    continue;
                BreakdownTag &moved = planning.tagCatalog->tags[i];
                moved.sceneID = reached.at(k - f);
                moved.lostRange = TextRange{at - newScenes.at(k).range.location, tag.lostRange->length};
                scene = newScene.constFind(moved.sceneID);
            }
            const TextRange &range = newScenes.at(*scene).range;
            const TextRange lost = *tag.lostRange;
            if (lost.location < 0 || lost.length <= 0 || lost.location + tag.excerpt.size() > range.length
                || after.sliced(range.location + lost.location, tag.excerpt.size()) != QStringView(tag.excerpt))
                continue;
            BreakdownTag &found = planning.tagCatalog->tags[i];
            found.range = TextRange{lost.location, tag.excerpt.size()};
            found.lostRange.reset();
        }
    }

    // The marks that are not at their heading's start, in text order.
    if (waiting.size() > rememberedWaitingScenes)
        waiting.resize(rememberedWaitingScenes);
    kept.append(waiting);
    // Stable, so that of marks at one place the last owner stays first and owns the line again.
    std::stable_sort(kept.begin(), kept.end(), [](const SceneMark &a, const SceneMark &b) { return a.location < b.location; });
    if (kept.isEmpty())
        planning.sceneMarks.reset();
    else if (kept != marks)
        planning.sceneMarks = std::move(kept);

    // Texts taken out, newest first.
    QList<TakenText> texts;
    for (auto it = taken.begin(); it != taken.end(); ++it) {
        if (consumedTaken.contains(it.key()))
            continue;
        it->digest = digestOf(before.sliced(runs.at(it.key()).position, runs.at(it.key()).removed));
        texts.append(std::move(*it));
    }
    std::sort(texts.begin(), texts.end(), [](const TakenText &a, const TakenText &b) { return a.location < b.location; });
    texts.append(leftovers);
    for (qsizetype e = 0; e < stored.size() && texts.size() < rememberedTakenTexts; ++e) {
        if (!consumedStored.at(e))
            texts.append(std::move(stored[e]));
    }
    // The same text taken out again where marks of it still wait is one text with all its marks.
    for (qsizetype e = 0; e < texts.size(); ++e) {
        for (qsizetype later = texts.size() - 1; later > e; --later) {
            TakenText &older = texts[later];
            TakenText &newer = texts[e];
            if (older.location != newer.location || older.length != newer.length || older.digest != newer.digest)
                continue;
            for (const SceneMark &mark : std::as_const(older.scenes)) {
                if (std::none_of(newer.scenes.cbegin(), newer.scenes.cend(),
                                 [&](const SceneMark &m) { return m.id == mark.id; }))
                    newer.scenes.append(mark);
            }
            for (const TagMark &mark : std::as_const(older.tags)) {
                if (std::none_of(newer.tags.cbegin(), newer.tags.cend(), [&](const TagMark &m) { return m.id == mark.id; }))
                    newer.tags.append(mark);
            }
            texts.removeAt(later);
        }
    }
    if (texts.size() > rememberedTakenTexts)
        texts.resize(rememberedTakenTexts);
    if (texts.isEmpty())
        planning.takenTexts.reset();
    else if (!planning.takenTexts || texts != *planning.takenTexts)
        planning.takenTexts = std::move(texts);
}

void carryWaitingMarks(Planning &planning, const QList<TextSplice> &list, QStringView before)
{
    const Runs runs(list, before);
    const QSet<QUuid> &current = sceneIDSet(planning.sceneIDs);
    if (planning.sceneMarks) {
        QList<SceneMark> waiting;
        for (const SceneMark &mark : std::as_const(*planning.sceneMarks)) {
            if (current.contains(mark.id) || mark.location < 0 || mark.location > before.size())
                continue;
            const qsizetype i = runs.after(mark.location);
            if (runs.inside(i, mark.location))
                continue;
            waiting.append({mark.id, mark.location + runs.growthBefore(i)});
        }
        if (waiting.isEmpty())
            planning.sceneMarks.reset();
        else
            planning.sceneMarks = std::move(waiting);
    }
    if (planning.takenTexts) {
        for (TakenText &text : *planning.takenTexts)
            text.location = runs.carriedLeft(text.location);
    }
    planning.tagMarks.reset();
}

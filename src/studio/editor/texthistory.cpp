#include "studio/editor/texthistory.h"

#include "model/strings.h"
#include "revisions/difference.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace {

// A text seen as its lines, each with its "\n"; the last line is given one too, so that every line
// ends alike. `starts` holds where each line starts and, last, the length plus one.
struct Lines {
    QStringView text;
    std::vector<qsizetype> starts;

    Lines(QStringView text, qsizetype from, qsizetype to) : text(text)
    {
        for (qsizetype at = from; at < to; ) {
            starts.push_back(at);
            const qsizetype end = text.indexOf(u'\n', at);
            at = end < 0 || end >= to ? to : end + 1;
        }
        starts.push_back(to);
    }
    qsizetype size() const { return qsizetype(starts.size()) - 1; }
    // A line without its line end.
    QStringView line(qsizetype i) const
    {
        const qsizetype start = starts[size_t(i)];
        return text.sliced(start, std::min(starts[size_t(i) + 1] - 1, text.size()) - start);
    }
};

// Numbers the distinct lines of both texts (equal lines, equal numbers) in one open table keyed by
// the lines' hashes, each hit compared in full. The table holds numbers only, so that it stays
// small for a long script.
class LineNumbers {
public:
    explicit LineNumbers(qsizetype lines) : m_slots(std::bit_ceil(size_t(std::max<qsizetype>(lines, 8)) * 2), 0) {}

    int number(QStringView line)
    {
        const size_t hash = lineHash(line);
        const size_t mask = m_slots.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            const quint32 slot = m_slots[at];
            if (slot == 0) {
                m_hashes.push_back(hash);
                m_lines.push_back(line);
                m_slots[at] = quint32(m_hashes.size());
                return int(m_hashes.size()) - 1;
            }
            if (m_hashes[slot - 1] == hash && m_lines[slot - 1] == line)
                return int(slot) - 1;
        }
    }
    int count() const { return int(m_hashes.size()); }

private:
    // A quick hash, four units at a time: a hit is compared in full anyway.
    static size_t lineHash(QStringView line)
    {
        const char16_t *units = line.utf16();
        qsizetype left = line.size();
        quint64 hash = 0x9e3779b97f4a7c15ULL ^ quint64(left);
        for (; left >= 4; left -= 4, units += 4) {
            quint64 word;
            std::memcpy(&word, units, sizeof word);
            hash = (hash ^ word) * 0xff51afd7ed558ccdULL;
            hash ^= hash >> 32;
        }
        quint64 word = 0;
        std::memcpy(&word, units, size_t(left) * sizeof(char16_t));
        hash = (hash ^ word) * 0xc4ceb9fe1a85ec53ULL;
        return size_t(hash ^ (hash >> 29));
    }

    std::vector<quint32> m_slots;  // a line's number plus one, 0 for none
    std::vector<size_t> m_hashes;
    std::vector<QStringView> m_lines;
};

// The line positions removed from `a` and inserted from `b` (ascending), as Difference::between
// gives them, but first anchored on the lines found once on each side (in the longest run that
// keeps their order), so that a difference between two long texts is worked out between anchors
// a scene or so apart: a change of many scattered lines costs about one pass.
void lineEdits(const std::vector<int> &a, const std::vector<int> &b, int distinct, QList<qsizetype> &removals,
               QList<qsizetype> &insertions)
{
    std::vector<int> inA(size_t(distinct), 0);
    std::vector<int> inB(size_t(distinct), 0);
    std::vector<qsizetype> whereB(size_t(distinct), 0);
    for (const int token : a)
        ++inA[size_t(token)];
    for (size_t j = 0; j < b.size(); ++j) {
        ++inB[size_t(b[j])];
        whereB[size_t(b[j])] = qsizetype(j);
    }
    std::vector<std::pair<qsizetype, qsizetype>> unique;
    for (size_t i = 0; i < a.size(); ++i) {
        if (inA[size_t(a[i])] == 1 && inB[size_t(a[i])] == 1)
            unique.emplace_back(qsizetype(i), whereB[size_t(a[i])]);
    }
    // The longest run of unique pairs rising on both sides (patience sorting).
    std::vector<size_t> tails;
    std::vector<qsizetype> before(unique.size(), -1);
    for (size_t k = 0; k < unique.size(); ++k) {
        const auto place = std::lower_bound(tails.begin(), tails.end(), unique[k].second,
                                            [&](size_t t, qsizetype y) { return unique[t].second < y; });
        if (place != tails.begin())
            before[k] = qsizetype(*(place - 1));
        if (place == tails.end())
            tails.push_back(k);
        else
            *place = k;
    }
    std::vector<std::pair<qsizetype, qsizetype>> anchors;
    for (qsizetype k = tails.empty() ? -1 : qsizetype(tails.back()); k >= 0; k = before[size_t(k)])
        anchors.push_back(unique[size_t(k)]);
    std::reverse(anchors.begin(), anchors.end());
    anchors.emplace_back(qsizetype(a.size()), qsizetype(b.size()));

    // Between two anchors, a line found nowhere on the other side is always an edit; when the
    // lines left on both sides are the same, as after a rename, they are all kept.
    std::vector<qsizetype> aKept;
    std::vector<qsizetype> bKept;
    std::vector<int> aShared;
    std::vector<int> bShared;
    qsizetype aFrom = 0;
    qsizetype bFrom = 0;
    for (const auto &[aTo, bTo] : anchors) {
        aKept.clear();
        bKept.clear();
        aShared.clear();
        bShared.clear();
        for (qsizetype i = aFrom; i < aTo; ++i) {
            if (inB[size_t(a[size_t(i)])] > 0) {
                aKept.push_back(i);
                aShared.push_back(a[size_t(i)]);
            }
        }
        for (qsizetype j = bFrom; j < bTo; ++j) {
            if (inA[size_t(b[size_t(j)])] > 0) {
                bKept.push_back(j);
                bShared.push_back(b[size_t(j)]);
            }
        }
        Difference::Script script;
        if (aShared != bShared)
            script = Difference::between(aShared, bShared);
        // Back to positions in the whole sequences: what was left out is an edit too.
        const auto merge = [](qsizetype from, qsizetype to, const std::vector<qsizetype> &kept,
                              const QList<qsizetype> &edited, QList<qsizetype> &edits) {
            size_t next = 0;
            qsizetype editedAt = 0;
            for (qsizetype i = from; i < to; ++i) {
                if (next < kept.size() && kept[next] == i) {
                    if (editedAt < edited.size() && edited.at(editedAt) == qsizetype(next)) {
                        edits.append(i);
                        ++editedAt;
                    }
                    ++next;
                } else {
                    edits.append(i);
                }
            }
        };
        merge(aFrom, aTo, aKept, script.removals, removals);
        merge(bFrom, bTo, bKept, script.insertions, insertions);
        aFrom = aTo + 1;
        bFrom = bTo + 1;
    }
}

} // namespace

TextChange textChange(const QString &before, const QString &after, qsizetype hintPosition, qsizetype hintRemoved,
                      qsizetype hintAdded)
{
    const bool hintFits = hintPosition >= 0 && hintRemoved >= 0 && hintAdded >= 0
        && hintPosition + hintRemoved <= before.size() && hintPosition + hintAdded <= after.size()
        && before.size() - hintRemoved == after.size() - hintAdded
        && QStringView(before).left(hintPosition) == QStringView(after).left(hintPosition)
        && QStringView(before).mid(hintPosition + hintRemoved) == QStringView(after).mid(hintPosition + hintAdded);
    if (hintFits)
        return {hintPosition, before.mid(hintPosition, hintRemoved), after.mid(hintPosition, hintAdded)};

    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return {prefix, before.mid(prefix, before.size() - prefix - suffix), after.mid(prefix, after.size() - prefix - suffix)};
}

namespace {

// The unit at a position of a text, the line end given to its last line past its end.
QChar unitAt(QStringView text, qsizetype i)
{
    return i < text.size() ? text[i] : QChar(u'\n');
}

// Where the line after the one starting at `from` starts; past the last line, the length plus one.
qsizetype nextLine(QStringView text, qsizetype from)
{
    const qsizetype end = text.indexOf(u'\n', from);
    return end < 0 ? text.size() + 1 : end + 1;
}

// Appends the change of the whole lines [aStart, aEnd) of `before` into [bStart, bEnd) of `after`
// (the last lines' ends may stand one past the texts' ends), narrowed to the units that differ.
void appendNarrowed(QList<Screenplay::TextSplice> &changes, QStringView before, QStringView after, qsizetype aStart,
                    qsizetype aEnd, qsizetype bStart, qsizetype bEnd)
{
    const qsizetype common = std::min(aEnd - aStart, bEnd - bStart);
    qsizetype head = 0;
    while (head < common && unitAt(before, aStart + head) == unitAt(after, bStart + head))
        ++head;
    if (head > 0 && unitAt(before, aStart + head - 1).isHighSurrogate())
        --head;
    qsizetype tail = 0;
    while (tail < common - head && unitAt(before, aEnd - 1 - tail) == unitAt(after, bEnd - 1 - tail))
        ++tail;
    if (tail > 0 && unitAt(before, aEnd - tail).isLowSurrogate())
        --tail;
    aStart += head;
    bStart += head;
    aEnd -= tail;
    bEnd -= tail;
    // A change that reaches the line end given to the last line stands before the line end that
    // precedes it instead, which both texts hold.
    if (aEnd > before.size() || bEnd > after.size()) {
        --aStart;
        --aEnd;
        --bStart;
        --bEnd;
    }
    changes.append({aStart, aEnd - aStart, bEnd - bStart});
}

// Whether the `count` lines from `a` of `before` and from `b` of `after` are the same, or the two
// texts are the same from there to their ends.
bool sameLinesFollow(QStringView before, qsizetype a, QStringView after, qsizetype b, int count)
{
    qsizetype end = a;
    for (int k = 0; k < count && end <= before.size(); ++k)
        end = nextLine(before, end);
    if (end > before.size())
        return before.size() - a == after.size() - b && before.sliced(a) == after.sliced(b);
    const qsizetype length = end - a;
    return b + length <= after.size() && before.sliced(a, length) == after.sliced(b, length);
}

// The changes from the start of the texts while they differ only in lines replaced one for one (a
// rename, a word replaced on many lines): the texts are compared in blocks, and each run of up to
// four lines that differ must be followed by a few lines that are the same. Appends those changes
// and answers the line starts in both texts where that stops holding; the ends when it held.
std::pair<qsizetype, qsizetype> replacedLines(QList<Screenplay::TextSplice> &changes, QStringView before,
                                              QStringView after)
{
    constexpr int longestRun = 4;
    constexpr int confirming = 3;
    qsizetype a = 0;
    qsizetype b = 0;
    while (true) {
        const qsizetype common = Strings::commonPrefix(before.sliced(a), after.sliced(b));
        if (a + common == before.size() && b + common == after.size())
            return {before.size(), after.size()};
        const qsizetype lineStart = common == 0 ? 0 : before.sliced(a, common).lastIndexOf(u'\n') + 1;
        a += lineStart;
        b += lineStart;
        qsizetype aEnd = a;
        qsizetype bEnd = b;
        bool resumed = false;
        for (int run = 1; run <= longestRun && !resumed; ++run) {
            aEnd = nextLine(before, aEnd);
            bEnd = nextLine(after, bEnd);
            const bool aDone = aEnd > before.size();
            const bool bDone = bEnd > after.size();
            if (aDone && bDone) {
                appendNarrowed(changes, before, after, a, aEnd, b, bEnd);
                return {before.size(), after.size()};
            }
            if (aDone || bDone)
                break;
            resumed = sameLinesFollow(before, aEnd, after, bEnd, confirming);
        }
        if (!resumed)
            return {a, b};
        appendNarrowed(changes, before, after, a, aEnd, b, bEnd);
        a = aEnd;
        b = bEnd;
    }
}

} // namespace

QList<Screenplay::TextSplice> textChanges(const QString &before, const QString &after)
{
    if (before == after)
        return {};
    QList<Screenplay::TextSplice> changes;
    // Lines replaced one for one are found by comparing the texts in order; where that stops, the
    // rest is compared line by line.
    const auto [headA, headB] = replacedLines(changes, before, after);
    if (headA == before.size() && headB == after.size())
        return changes;

    // The common start and end of the rest are left out first, whole lines of them.
    const qsizetype shorter = std::min(before.size() - headA, after.size() - headB);
    const qsizetype prefix = Strings::commonPrefix(QStringView(before).sliced(headA), QStringView(after).sliced(headB));
    const qsizetype headLength = prefix == 0 ? 0 : QStringView(before).sliced(headA, prefix).lastIndexOf(u'\n') + 1;
    const qsizetype suffix =
        std::mismatch(before.crbegin(), before.crbegin() + (shorter - prefix), after.crbegin()).first - before.crbegin();
    // The kept end starts after the first line end inside it; without one, only the line end that
    // both texts are given at their ends is kept.
    const qsizetype tailStart = nextLine(before, before.size() - suffix);
    const qsizetype tailLength = before.size() + 1 - tailStart;
    const Lines a(before, headA + headLength, before.size() + 1 - tailLength);
    const Lines b(after, headB + headLength, after.size() + 1 - tailLength);

    LineNumbers numbers(a.size() + b.size());
    std::vector<int> aTokens(size_t(a.size()));
    std::vector<int> bTokens(size_t(b.size()));
    for (qsizetype i = 0; i < a.size(); ++i)
        aTokens[size_t(i)] = numbers.number(a.line(i));
    for (qsizetype j = 0; j < b.size(); ++j)
        bTokens[size_t(j)] = numbers.number(b.line(j));
    QList<qsizetype> removals;
    QList<qsizetype> insertions;
    lineEdits(aTokens, bTokens, numbers.count(), removals, insertions);

    qsizetype i = 0, j = 0, r = 0, s = 0;
    while (i < a.size() || j < b.size()) {
        const bool removed = r < removals.size() && removals.at(r) == i;
        const bool inserted = s < insertions.size() && insertions.at(s) == j;
        if (!removed && !inserted) {
            ++i;
            ++j;
            continue;
        }
        const qsizetype i0 = i, j0 = j;
        while (true) {
            if (r < removals.size() && removals.at(r) == i) {
                ++i;
                ++r;
            } else if (s < insertions.size() && insertions.at(s) == j) {
                ++j;
                ++s;
            } else {
                break;
            }
        }
        // The lines as they stand in both texts, line ends included, narrowed to what differs.
        appendNarrowed(changes, before, after, a.starts[size_t(i0)], a.starts[size_t(i)], b.starts[size_t(j0)],
                       b.starts[size_t(j)]);
    }
    return changes;
}

void TextHistory::record(const TextChange &change, bool typing)
{
    m_redo.clear();
    const bool insertion = change.removed.isEmpty() && !change.inserted.isEmpty();
    const bool deletion = change.inserted.isEmpty() && !change.removed.isEmpty();
    // A line end typed on its own starts a new step, as the writer expects undo to stop there.
    typing = typing && !change.inserted.contains(u'\n');
    if (typing && m_open && !m_undo.isEmpty()) {
        TextChange &last = m_undo.last().change;
        if (insertion && !last.inserted.isEmpty() && change.position == last.position + last.inserted.size()) {
            last.inserted += change.inserted;
            return;
        }
        if (deletion && last.inserted.isEmpty()) {
            if (change.position + change.removed.size() == last.position) {  // backspace
                last.position = change.position;
                last.removed.prepend(change.removed);
                return;
            }
            if (change.position == last.position) {  // forward delete
                last.removed += change.removed;
                return;
            }
        }
    }
    m_undo.append({change, false});
    m_open = typing;
}

void TextHistory::recordWithPrevious(const TextChange &change)
{
    m_redo.clear();
    m_undo.append({change, !m_undo.isEmpty()});
    m_open = false;
}

std::optional<TextChange> TextHistory::undo()
{
    m_open = false;
    m_undoGoesOn = false;
    if (m_undo.isEmpty())
        return std::nullopt;
    Entry step = m_undo.takeLast();
    m_undoGoesOn = step.withPrevious && !m_undo.isEmpty();
    m_redo.append(step);
    return step.change;
}

std::optional<TextChange> TextHistory::redo()
{
    m_open = false;
    if (m_redo.isEmpty())
        return std::nullopt;
    Entry step = m_redo.takeLast();
    m_undo.append(step);
    return step.change;
}

qsizetype TextHistory::undoCount() const
{
    return std::count_if(m_undo.cbegin(), m_undo.cend(), [](const Entry &entry) { return !entry.withPrevious; });
}

qsizetype TextHistory::redoCount() const
{
    return std::count_if(m_redo.cbegin(), m_redo.cend(), [](const Entry &entry) { return !entry.withPrevious; });
}

void TextHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_open = false;
    m_undoGoesOn = false;
}

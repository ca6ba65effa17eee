#include "revisions/difference.h"

#include <QHash>

#include <algorithm>
#include <unordered_set>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace {

using Tokens = std::vector<int>;

// How far each search of a split may go before it settles for the furthest point it reached, as
// diff and git bound theirs: about the square root of the stretch, never less than 256 edits from
// each side, so that edits of that size come out shortest and a full rewrite costs no more than
// a few passes over the lines.
qsizetype costLimit(qsizetype n, qsizetype m)
{
    qsizetype limit = 1;
    for (qsizetype diagonals = n + m + 3; diagonals != 0; diagonals >>= 2)
        limit <<= 1;
    return std::max<qsizetype>(limit, 256);
}

// Myers' divide and conquer: each step finds where a shortest path through the edit graph of the
// two stretches crosses its middle, by running the greedy search from both corners at once, and
// splits there. Only two diagonal vectors as long as the stretches are kept, reused from step to
// step. A search that passes the cost limit splits at the point furthest along that either side
// reached, so the script stays correct and close to shortest.
class Differ {
public:
    Differ(const Tokens &a, const Tokens &b, QList<qsizetype> &removals, QList<qsizetype> &insertions)
        : m_a(a), m_b(b), m_removals(removals), m_insertions(insertions)
    {
    }

    void run(qsizetype aLo, qsizetype aHi, qsizetype bLo, qsizetype bHi)
    {
        while (aLo < aHi && bLo < bHi && m_a[size_t(aLo)] == m_b[size_t(bLo)]) {
            ++aLo;
            ++bLo;
        }
        while (aLo < aHi && bLo < bHi && m_a[size_t(aHi - 1)] == m_b[size_t(bHi - 1)]) {
            --aHi;
            --bHi;
        }
        if (aLo == aHi || bLo == bHi) {
            for (qsizetype i = aLo; i < aHi; ++i)
                m_removals.append(i);
            for (qsizetype j = bLo; j < bHi; ++j)
                m_insertions.append(j);
            return;
        }
        const auto [x, y] = split(aLo, aHi, bLo, bHi);
        if (x < 0) {  // nothing in common
            for (qsizetype i = aLo; i < aHi; ++i)
                m_removals.append(i);
            for (qsizetype j = bLo; j < bHi; ++j)
                m_insertions.append(j);
            return;
        }
        run(aLo, aLo + x, bLo, bLo + y);
        run(aLo + x, aHi, bLo + y, bHi);
    }

private:
    // A point (relative to the stretch) where the two halves are split: on a shortest path where
    // the forward and the backward searches meet, or, past the cost limit, the furthest point
    // either reached, never a corner; (-1, -1) when the stretches share nothing.
    std::pair<qsizetype, qsizetype> split(qsizetype aLo, qsizetype aHi, qsizetype bLo, qsizetype bHi)
    {
        const qsizetype n = aHi - aLo;
        const qsizetype m = bHi - bLo;
        const qsizetype maxD = (n + m + 1) / 2;
        const qsizetype offset = maxD;
        const qsizetype length = 2 * maxD + 2;
        m_forward.assign(size_t(length), -1);
        m_backward.assign(size_t(length), -1);
        m_forward[size_t(offset + 1)] = 0;
        m_backward[size_t(offset + 1)] = 0;
        const qsizetype delta = n - m;
        const qsizetype limit = costLimit(n, m);
        // With an odd difference in length the paths meet during a forward step, else a backward one.
        const bool front = delta % 2 != 0;
        qsizetype kStart = 0, kEnd = 0, cStart = 0, cEnd = 0;
        const auto a = [&](qsizetype i) { return m_a[size_t(aLo + i)]; };
        const auto b = [&](qsizetype j) { return m_b[size_t(bLo + j)]; };
        for (qsizetype d = 0; d < maxD; ++d) {
            for (qsizetype k = -d + kStart; k <= d - kEnd; k += 2) {
                const qsizetype at = offset + k;
                qsizetype x = (k == -d || (k != d && m_forward[size_t(at - 1)] < m_forward[size_t(at + 1)]))
                    ? m_forward[size_t(at + 1)]
                    : m_forward[size_t(at - 1)] + 1;
                qsizetype y = x - k;
                while (x < n && y < m && a(x) == b(y)) {
                    ++x;
                    ++y;
                }
                m_forward[size_t(at)] = x;
                if (x > n) {
                    kEnd += 2;  // ran off the right edge
                } else if (y > m) {
                    kStart += 2;  // ran off the bottom edge
                } else if (front) {
                    const qsizetype other = offset + delta - k;
                    if (other >= 0 && other < length && m_backward[size_t(other)] != -1
                        && x >= n - m_backward[size_t(other)])
                        return {x, y};
                }
            }
            for (qsizetype c = -d + cStart; c <= d - cEnd; c += 2) {
                const qsizetype at = offset + c;
                qsizetype x = (c == -d || (c != d && m_backward[size_t(at - 1)] < m_backward[size_t(at + 1)]))
                    ? m_backward[size_t(at + 1)]
                    : m_backward[size_t(at - 1)] + 1;
                qsizetype y = x - c;
                while (x < n && y < m && a(n - x - 1) == b(m - y - 1)) {
                    ++x;
                    ++y;
                }
                m_backward[size_t(at)] = x;
                if (x > n) {
                    cEnd += 2;
                } else if (y > m) {
                    cStart += 2;
                } else if (!front) {
                    const qsizetype other = offset + delta - c;
                    if (other >= 0 && other < length && m_forward[size_t(other)] != -1) {
                        // Split where the forward path ends: a point at least as far along the
                        // same diagonal never costs more to finish from.
                        const qsizetype fx = m_forward[size_t(other)];
                        if (fx >= n - x)
                            return {fx, fx - (other - offset)};
                    }
                }
            }
            if (d >= limit)
                return furthest(d, n, m, kStart, kEnd, cStart, cEnd);
        }
        return {-1, -1};
    }

    // The furthest point the forward search reached after d steps, or the backward one's when that
    // got further from its corner, as a split point.
    std::pair<qsizetype, qsizetype> furthest(qsizetype d, qsizetype n, qsizetype m, qsizetype kStart,
                                             qsizetype kEnd, qsizetype cStart, qsizetype cEnd) const
    {
        const qsizetype offset = (n + m + 1) / 2;
        qsizetype forwardX = 0, forwardReach = -1;
        for (qsizetype k = -d + kStart; k <= d - kEnd; k += 2) {
            const qsizetype x = std::min(m_forward[size_t(offset + k)], n);
            const qsizetype y = std::min(x - k, m);
            if (x + y > forwardReach && x >= 0 && y >= 0) {
                forwardReach = x + y;
                forwardX = x;
            }
        }
        qsizetype backwardX = 0, backwardReach = -1;
        for (qsizetype c = -d + cStart; c <= d - cEnd; c += 2) {
            const qsizetype x = std::min(m_backward[size_t(offset + c)], n);
            const qsizetype y = std::min(x - c, m);
            if (x + y > backwardReach && x >= 0 && y >= 0) {
                backwardReach = x + y;
                backwardX = x;
            }
        }
        std::pair<qsizetype, qsizetype> point;
        if (forwardReach >= backwardReach)
            point = {forwardX, forwardReach - forwardX};
        else
            point = {n - backwardX, m - (backwardReach - backwardX)};
        if ((point.first == 0 && point.second == 0) || (point.first == n && point.second == m))
            return {n / 2, m / 2};
        return point;
    }

    const Tokens &m_a;
    const Tokens &m_b;
    QList<qsizetype> &m_removals;
    QList<qsizetype> &m_insertions;
    std::vector<qsizetype> m_forward;
    std::vector<qsizetype> m_backward;
};

// The positions of the tokens that also occur in the other sequence. A token found on one side
// only can never be kept, so leaving it out before the search changes nothing of the result but
// its cost: a rewritten stretch shrinks to the lines the two sides share.
std::vector<qsizetype> shared(const Tokens &side, const Tokens &other)
{
    std::unordered_set<int> present(other.cbegin(), other.cend());
    std::vector<qsizetype> positions;
    positions.reserve(side.size());
    for (size_t i = 0; i < side.size(); ++i) {
        if (present.contains(side[i]))
            positions.push_back(qsizetype(i));
    }
    return positions;
}

const icu::Normalizer2 &nfc()
{
    UErrorCode status = U_ZERO_ERROR;
    return *icu::Normalizer2::getNFCInstance(status);
}

// The line in composed form, so canonically equivalent spellings get one token.
QString composed(const QString &line)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text(false, reinterpret_cast<const UChar *>(line.utf16()), int32_t(line.size()));
    if (nfc().quickCheck(text, status) == UNORM_YES && U_SUCCESS(status))
        return line;
    status = U_ZERO_ERROR;
    const icu::UnicodeString normal = nfc().normalize(text, status);
    if (U_FAILURE(status))
        return line;
    return QString(reinterpret_cast<const QChar *>(normal.getBuffer()), normal.length());
}

} // namespace

namespace Difference {

Script between(const std::vector<int> &before, const std::vector<int> &after)
{
    const std::vector<qsizetype> keptBefore = shared(before, after);
    const std::vector<qsizetype> keptAfter = shared(after, before);
    Tokens a(keptBefore.size());
    Tokens b(keptAfter.size());
    for (size_t i = 0; i < keptBefore.size(); ++i)
        a[i] = before[size_t(keptBefore[i])];
    for (size_t j = 0; j < keptAfter.size(); ++j)
        b[j] = after[size_t(keptAfter[j])];
    QList<qsizetype> removals;
    QList<qsizetype> insertions;
    Differ(a, b, removals, insertions).run(0, qsizetype(a.size()), 0, qsizetype(b.size()));

    // Back to positions of the whole sequences, with the tokens left out counted as edits too.
    const auto merge = [](const std::vector<qsizetype> &kept, const QList<qsizetype> &edited, qsizetype size) {
        QList<qsizetype> positions;
        positions.reserve(size - qsizetype(kept.size()) + edited.size());
        qsizetype next = 0;  // into kept
        qsizetype editedAt = 0;
        for (qsizetype i = 0; i < size; ++i) {
            if (next < qsizetype(kept.size()) && kept[size_t(next)] == i) {
                if (editedAt < edited.size() && edited.at(editedAt) == next) {
                    positions.append(i);
                    ++editedAt;
                }
                ++next;
            } else {
                positions.append(i);
            }
        }
        return positions;
    };
    Script script;
    script.removals = merge(keptBefore, removals, qsizetype(before.size()));
    script.insertions = merge(keptAfter, insertions, qsizetype(after.size()));
    return script;
}

Script lines(const QStringList &before, const QStringList &after)
{
    QHash<QString, int> tokens;
    tokens.reserve(before.size() + after.size());
    const auto tokenize = [&](const QStringList &list) {
        std::vector<int> result;
        result.reserve(size_t(list.size()));
        for (const QString &line : list) {
            const QString key = composed(line);
            auto token = tokens.constFind(key);
            if (token == tokens.cend())
                token = tokens.insert(key, int(tokens.size()));
            result.push_back(*token);
        }
        return result;
    };
    const std::vector<int> a = tokenize(before);
    const std::vector<int> b = tokenize(after);
    return between(a, b);
}

QStringList splitLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

} // namespace Difference

#include "revisions/difference.h"

#include <QHash>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace {

using Tokens = std::vector<int>;

// Myers' divide and conquer: each step finds where a shortest path through the edit graph of the
// two stretches crosses its middle, by running the greedy search from both corners at once, and
// splits there. Only two diagonal vectors as long as the stretches are kept, reused from step to step.
class Differ {
public:
    Differ(const Tokens &a, const Tokens &b, Difference::Script &out) : m_a(a), m_b(b), m_out(out) {}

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
                m_out.removals.append(i);
            for (qsizetype j = bLo; j < bHi; ++j)
                m_out.insertions.append(j);
            return;
        }
        const auto [x, y] = split(aLo, aHi, bLo, bHi);
        if (x < 0) {  // nothing in common
            for (qsizetype i = aLo; i < aHi; ++i)
                m_out.removals.append(i);
            for (qsizetype j = bLo; j < bHi; ++j)
                m_out.insertions.append(j);
            return;
        }
        run(aLo, aLo + x, bLo, bLo + y);
        run(aLo + x, aHi, bLo + y, bHi);
    }

private:
    // A point (relative to the stretch) on a shortest path where the forward and the backward
    // searches meet; (-1, -1) when the stretches share nothing.
    std::pair<qsizetype, qsizetype> split(qsizetype aLo, qsizetype aHi, qsizetype bLo, qsizetype bHi)
    {
        const qsizetype n = aHi - aLo;
        const qsizetype m = bHi - bLo;
        const qsizetype maxD = (n + m + 1) / 2;
        const qsizetype offset = maxD;
        const qsizetype length = 2 * maxD;
        m_forward.assign(size_t(length), -1);
        m_backward.assign(size_t(length), -1);
        m_forward[size_t(offset + 1)] = 0;
        m_backward[size_t(offset + 1)] = 0;
        const qsizetype delta = n - m;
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
        }
        return {-1, -1};
    }

    const Tokens &m_a;
    const Tokens &m_b;
    Difference::Script &m_out;
    std::vector<qsizetype> m_forward;
    std::vector<qsizetype> m_backward;
};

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
    Script script;
    Differ(before, after, script).run(0, qsizetype(before.size()), 0, qsizetype(after.size()));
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

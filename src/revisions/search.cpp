// Finding a text in the script, literally or ignoring case and accents, with ranges in the script's own units.
#include "revisions/search.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <unordered_map>

namespace {

const icu::Normalizer2 &nfd()
{
    UErrorCode status = U_ZERO_ERROR;
    return *icu::Normalizer2::getNFDInstance(status);
}

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// Canonical caseless form of one code point (decompose, fold case, decompose again), with the
// nonspacing marks removed so that accents do not count.
void foldCodePoint(char32_t c, QString &out)
{
    if (c < 0x80) {
        out.append(QChar(asciiLower(char16_t(c))));
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 &decompose = nfd();
    icu::UnicodeString decomposed = decompose.normalize(icu::UnicodeString(UChar32(c)), status);
    decomposed.foldCase(U_FOLD_CASE_DEFAULT);
    decomposed = decompose.normalize(decomposed, status);
    if (U_FAILURE(status)) {
        out.append(QString::fromUcs4(&c, 1));
        return;
    }
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 d = decomposed.char32At(i);
        if (u_charType(d) != U_NON_SPACING_MARK) {
            const char32_t u = char32_t(d);
            out.append(QString::fromUcs4(&u, 1));
        }
        i += U16_LENGTH(d);
    }
}

// The code point starting at unit i and how many units it takes; a lone surrogate stands for itself.
std::pair<char32_t, qsizetype> codePointAt(const char16_t *units, qsizetype i, qsizetype size)
{
    const char16_t c = units[i];
    if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]))
        return {QChar::surrogateToUcs4(c, units[i + 1]), 2};
    return {c, 1};
}

QString foldedQuery(const QString &query)
{
    QString folded;
    folded.reserve(query.size());
    const auto *units = reinterpret_cast<const char16_t *>(query.utf16());
    for (qsizetype i = 0; i < query.size();) {
        const auto [c, width] = codePointAt(units, i, query.size());
        foldCodePoint(c, folded);
        i += width;
    }
    return folded;
}

} // namespace

namespace Screenplay {

void FoldedText::fold() const
{
    if (!m_folded)
        foldWhole();
}

void FoldedText::foldWhole() const
{
    const qsizetype size = m_source.size();
    const auto *units = reinterpret_cast<const char16_t *>(m_source.utf16());
    // Written through a pointer: appending unit by unit costs more than the folding itself on a
    // long script of plain text.
    QString folded(size, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(folded.data());
    qsizetype used = 0;
    const auto room = [&](qsizetype more) {
        if (used + more > folded.size()) {
            folded.resize(std::max(folded.size() * 2, used + more));
            out = reinterpret_cast<char16_t *>(folded.data());
        }
    };

    std::vector<Span> spans;
    Span open;  // the cluster a dropped mark would join
    bool isOpen = false;
    qsizetype lead = 0;  // marks before the first character belong to no cluster
    const auto close = [&] {
        if (isOpen && (open.foldedEnd - open.folded != 1 || open.sourceEnd - open.source != 1))
            spans.push_back(open);
    };
    const auto start = [&](Span cluster) {
        if (!isOpen && lead > 0)
            spans.push_back({0, 0, 0, lead});
        close();
        open = cluster;
        isOpen = true;
    };
    // Each distinct character goes through the normaliser once.
    std::unordered_map<char32_t, QString> memo;

    qsizetype i = 0;
    while (i < size) {
        if (units[i] < 0x80) {
            // Plain text maps one unit to one, so only the run's last character stays open.
            room(size - i);
            qsizetype j = i;
            while (j < size && units[j] < 0x80)
                out[used++] = asciiLower(units[j++]);
            start({used - 1, used, j - 1, j});
            i = j;
            continue;
        }
        const auto [c, width] = codePointAt(units, i, size);
        auto known = memo.find(c);
        if (known == memo.end()) {
            QString piece;
            foldCodePoint(c, piece);
            known = memo.emplace(c, piece).first;
        }
        const QString &piece = known->second;
        if (piece.isEmpty()) {
            // A dropped mark joins the character before it, so a match never splits the two.
            if (isOpen)
                open.sourceEnd = i + width;
            else
                lead = i + width;
        } else {
            room(piece.size());
            std::copy_n(reinterpret_cast<const char16_t *>(piece.utf16()), piece.size(), out + used);
            start({used, used + piece.size(), i, i + width});
            used += piece.size();
        }
        i += width;
    }
    close();
    folded.resize(used);
    m_text = folded;
    m_spans = std::move(spans);
    m_folded = true;
}

const FoldedText::Span *FoldedText::Cursor::spanAt(qsizetype folded)
{
    const std::vector<Span> &spans = m_text.m_spans;
    while (m_next < spans.size() && spans[m_next].folded <= folded)
        ++m_next;
    return m_next == 0 ? nullptr : &spans[m_next - 1];
}

bool FoldedText::Cursor::startsCluster(qsizetype folded)
{
    if (folded >= m_text.m_text.size())
        return true;
    const Span *span = spanAt(folded);
    return !span || folded >= span->foldedEnd || folded == span->folded;
}

qsizetype FoldedText::Cursor::sourceAt(qsizetype folded)
{
    if (folded >= m_text.m_text.size())
        return m_text.m_source.size();
    const Span *span = spanAt(folded);
    if (!span)
        return folded;
    if (folded < span->foldedEnd)
        return span->source;
    return span->sourceEnd + (folded - span->foldedEnd);
}

QList<TextRange> FoldedText::find(const QString &query, bool matchCase) const
{
    QList<TextRange> ranges;
    if (query.isEmpty())
        return ranges;

    if (matchCase) {
        qsizetype start = 0;
        while (start < m_source.size()) {
            const qsizetype found = m_source.indexOf(query, start, Qt::CaseSensitive);
            if (found < 0)
                break;
            ranges.append({found, query.size()});
            start = found + query.size();
        }
        return ranges;
    }

    const QString needle = foldedQuery(query);
    if (needle.isEmpty())
        return ranges;
    fold();
    const qsizetype size = m_text.size();
    const qsizetype width = needle.size();
    const auto *units = reinterpret_cast<const char16_t *>(m_text.utf16());
    const char16_t letter = char16_t(needle.at(0).unicode());
    const auto next = [&](qsizetype from) -> qsizetype {
        if (width > 1)
            return m_text.indexOf(needle, from, Qt::CaseSensitive);
        // One letter is found hundreds of thousands of times in a long script: a plain scan costs
        // less than a search call per match.
        const char16_t *hit = std::find(units + from, units + size, letter);
        return hit == units + size ? -1 : hit - units;
    };

    // Written through a pointer, as appending match by match costs more than finding them.
    ranges.resize(std::clamp<qsizetype>(size / (width * 8), 16, 1 << 16));
    TextRange *out = ranges.data();
    qsizetype used = 0;

    // Most matches lie where folded and source units map one to one: between two uneven spans the
    // source is the folded position plus the offset the spans before built up. `following` is the
    // first span starting after the last match's start.
    const Span *spans = m_spans.data();
    const size_t spanCount = m_spans.size();
    size_t following = 0;
    // Matches touching an uneven span go the general way. Their starts and ends each only grow:
    // one cursor follows each.
    Cursor starts(*this);
    Cursor ends(*this);
    qsizetype start = 0;
    while (start < size) {
        const qsizetype found = next(start);
        if (found < 0)
            break;
        const qsizetype end = found + width;
        while (following < spanCount && spans[following].folded <= found)
            ++following;
        const Span *before = following ? &spans[following - 1] : nullptr;
        TextRange range{found, width};
        if ((!before || found >= before->foldedEnd) && (following == spanCount || end <= spans[following].folded)) {
            if (before)
                range.location = before->sourceEnd + (found - before->foldedEnd);
        } else if (!starts.startsCluster(found) || !ends.startsCluster(end)) {
            // Half of a folded character (one "s" of a sharp s) is not an occurrence.
            start = found + 1;
            continue;
        } else {
            range.location = starts.sourceAt(found);
            range.length = ends.sourceAt(end) - range.location;
        }
        if (used == ranges.size()) {
            ranges.resize(ranges.size() * 2);
            out = ranges.data();
        }
        out[used++] = range;
        start = end;
    }
    ranges.resize(used);
    return ranges;
}

QList<TextRange> search(const QString &query, const QString &text, bool matchCase)
{
    return FoldedText(text).find(query, matchCase);
}

} // namespace Screenplay

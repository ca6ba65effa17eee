#include "revisions/search.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <vector>

namespace {

// The text folded for a caseless, accentless comparison, with the way back to the original: every
// folded unit belongs to one cluster, a stretch of the original text (a character together with
// the combining marks that the folding dropped after it).
struct Folded {
    QString text;
    std::vector<qsizetype> clusterOf;          // per folded unit
    std::vector<qsizetype> clusterStart;       // per cluster, in the original
    std::vector<qsizetype> clusterEnd;
};

const icu::Normalizer2 &nfd()
{
    UErrorCode status = U_ZERO_ERROR;
    return *icu::Normalizer2::getNFDInstance(status);
}

// Canonical caseless form of one code point (decompose, fold case, decompose again), with the
// nonspacing marks removed so that accents do not count.
void foldCodePoint(char32_t c, QString &out)
{
    if (c < 0x80) {
        out.append(QChar(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c));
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

Folded fold(const QString &text, bool mapped)
{
    Folded folded;
    folded.text.reserve(text.size());
    if (mapped) {
        folded.clusterOf.reserve(size_t(text.size()));
        folded.clusterStart.reserve(size_t(text.size()));
        folded.clusterEnd.reserve(size_t(text.size()));
    }
    qsizetype i = 0;
    while (i < text.size()) {
        char32_t c = text.at(i).unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            width = 2;
        }
        const qsizetype before = folded.text.size();
        foldCodePoint(c, folded.text);
        const qsizetype produced = folded.text.size() - before;
        if (mapped) {
            if (produced == 0) {
                // A dropped mark joins the character before it, so a match never splits the two.
                if (!folded.clusterEnd.empty())
                    folded.clusterEnd.back() = i + width;
            } else {
                const qsizetype cluster = qsizetype(folded.clusterStart.size());
                folded.clusterStart.push_back(i);
                folded.clusterEnd.push_back(i + width);
                folded.clusterOf.insert(folded.clusterOf.end(), size_t(produced), cluster);
            }
        }
        i += width;
    }
    return folded;
}

bool isAscii(const QString &text)
{
    const QChar *unit = text.constData();
    const QChar *end = unit + text.size();
    char16_t any = 0;
    for (; unit != end; ++unit)
        any |= unit->unicode();
    return any < 0x80;
}

QString asciiLower(const QString &text)
{
    QString lower(text.size(), Qt::Uninitialized);
    const char16_t *from = reinterpret_cast<const char16_t *>(text.constData());
    char16_t *to = reinterpret_cast<char16_t *>(lower.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = from[i];
        to[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    }
    return lower;
}

} // namespace

namespace Screenplay {

QList<TextRange> search(const QString &query, const QString &text, bool matchCase)
{
    QList<TextRange> ranges;
    if (query.isEmpty())
        return ranges;

    if (matchCase) {
        qsizetype start = 0;
        while (start < text.size()) {
            const qsizetype found = text.indexOf(query, start, Qt::CaseSensitive);
            if (found < 0)
                break;
            ranges.append({found, query.size()});
            start = found + query.size();
        }
        return ranges;
    }

    const QString needle = fold(query, false).text;
    if (needle.isEmpty())
        return ranges;
    if (isAscii(text)) {
        // Every character of plain ASCII text folds to one unit of its own, so positions carry over
        // unchanged and no map back to the original is needed.
        const QString haystack = asciiLower(text);
        qsizetype start = 0;
        while (start < haystack.size()) {
            const qsizetype found = haystack.indexOf(needle, start, Qt::CaseSensitive);
            if (found < 0)
                break;
            ranges.append({found, needle.size()});
            start = found + needle.size();
        }
        return ranges;
    }
    const Folded haystack = fold(text, true);
    const qsizetype size = haystack.text.size();
    qsizetype start = 0;
    while (start < size) {
        const qsizetype found = haystack.text.indexOf(needle, start, Qt::CaseSensitive);
        if (found < 0)
            break;
        const qsizetype end = found + needle.size();
        const qsizetype first = haystack.clusterOf[size_t(found)];
        const qsizetype last = haystack.clusterOf[size_t(end - 1)];
        const bool alignedStart = found == 0 || haystack.clusterOf[size_t(found - 1)] != first;
        const bool alignedEnd = end == size || haystack.clusterOf[size_t(end)] != last;
        if (!alignedStart || !alignedEnd) {
            // Half of a folded character (one "s" of a sharp s) is not an occurrence.
            start = found + 1;
            continue;
        }
        const qsizetype location = haystack.clusterStart[size_t(first)];
        ranges.append({location, haystack.clusterEnd[size_t(last)] - location});
        start = end;
    }
    return ranges;
}

} // namespace Screenplay

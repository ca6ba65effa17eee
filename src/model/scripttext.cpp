#include "model/scripttext.h"

#include "model/strings.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <array>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ScriptText {

namespace {

enum Flag : uint8_t {
    Letter = 1,        // Alphabetic
    Number = 2,        // has a numeric type
    Alone = 4,         // a character of its own whatever stands around it (CR LF aside)
    ChangesUpper = 8,  // Changes_When_Uppercased
    White = 16,        // White_Space
};

uint8_t computeFlags(char32_t c)
{
    const UChar32 cp = UChar32(c);
    uint8_t flags = 0;
    if (u_hasBinaryProperty(cp, UCHAR_ALPHABETIC))
        flags |= Letter;
    if (u_getIntPropertyValue(cp, UCHAR_NUMERIC_TYPE) != U_NT_NONE)
        flags |= Number;
    // Nothing extends, joins or prepends to these, so each is a user-perceived character.
    const int gcb = u_getIntPropertyValue(cp, UCHAR_GRAPHEME_CLUSTER_BREAK);
    if ((gcb == U_GCB_OTHER || gcb == U_GCB_CONTROL || gcb == U_GCB_CR || gcb == U_GCB_LF)
        && !(c >= 0xD800 && c <= 0xDFFF))
        flags |= Alone;
    if (u_hasBinaryProperty(cp, UCHAR_CHANGES_WHEN_UPPERCASED))
        flags |= ChangesUpper;
    if (u_isUWhiteSpace(cp))
        flags |= White;
    return flags;
}

// The properties of the code points scripts mostly use (Latin, Greek, Cyrillic, general
// punctuation), looked up once; the rest go to ICU each time.
constexpr char32_t tableSize = 0x3000;

const uint8_t *flagTable()
{
    static const std::array<uint8_t, tableSize> table = [] {
        std::array<uint8_t, tableSize> t{};
        for (char32_t c = 0; c < tableSize; ++c)
            t[c] = computeFlags(c);
        return t;
    }();
    return table.data();
}

// Looks code points up in the table; hot loops hold one of these so the table is fetched once.
struct FlagLookup {
    const uint8_t *table = flagTable();
    uint8_t operator()(char32_t c) const { return c < tableSize ? table[c] : computeFlags(c); }
};

uint8_t flagsOf(char32_t c)
{
    return FlagLookup()(c);
}

// Reads the code point at i and advances i; a lone surrogate comes back as itself.
char32_t nextCodePoint(QStringView text, qsizetype &i)
{
    const char16_t u = text[i].unicode();
    ++i;
    if (QChar::isHighSurrogate(u) && i < text.size() && QChar::isLowSurrogate(text[i].unicode()))
        return QChar::surrogateToUcs4(u, text[i++].unicode());
    return u;
}

// The shared character break iterator of this thread, pointed at the text (which must outlive its use).
icu::BreakIterator &characterIterator(QStringView text)
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !it)
            qFatal("The character break iterator could not be created");
        return it;
    }();
    thread_local UText utext = UTEXT_INITIALIZER;
    UErrorCode status = U_ZERO_ERROR;
    utext_openUChars(&utext, reinterpret_cast<const UChar *>(text.utf16()), int64_t(text.size()), &status);
    iterator->setText(&utext, status);
    return *iterator;
}

} // namespace

bool isWhiteSpace(char32_t c)
{
    return flagsOf(c) & White;
}

bool isSpaceOrTab(QChar c)
{
    if (c.unicode() < 0x80)
        return c == u' ' || c == u'\t';
    return c.category() == QChar::Separator_Space;
}

bool isLineEnd(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x0A || u == 0x0B || u == 0x0C || u == 0x0D || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QStringView trimmed(QStringView text)
{
    return text.trimmed();
}

QStringView trimmedSpacesTabs(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpaceOrTab(text[begin]))
        ++begin;
    while (end > begin && isSpaceOrTab(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QStringView trimmedLineEnds(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isLineEnd(text[begin]))
        ++begin;
    while (end > begin && isLineEnd(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

bool isCharacterBoundarySlow(QStringView text, qsizetype pos)
{
    if (pos <= 0 || pos >= text.size())
        return true;
    const char16_t before = text[pos - 1].unicode();
    const char16_t at = text[pos].unicode();
    if (before == u'\r' && at == u'\n')
        return false;
    if ((flagsOf(before) & Alone) && (flagsOf(at) & Alone))
        return true;
    return characterIterator(text).isBoundary(int32_t(pos));
}

namespace {

// Walks the code points of a text while each is a character of its own; returns false as soon as
// one is not (or CR LF is met), so that the caller can fall back to reading whole characters.
template <typename Visit>
bool eachAloneCodePoint(QStringView text, Visit visit)
{
    const FlagLookup flagsOf;
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p < end) {
        const char16_t u = *p++;
        char32_t c = u;
        if (QChar::isHighSurrogate(u) && p < end && QChar::isLowSurrogate(*p))
            c = QChar::surrogateToUcs4(u, *p++);
        const uint8_t flags = flagsOf(c);
        if (!(flags & Alone) || (u == u'\r' && p < end && *p == u'\n'))
            return false;
        if (!visit(c, flags))
            return true;
    }
    return true;
}

} // namespace

Characters::Characters(QStringView text) : m_text(text)
{
    bool bmp = true;
    m_simple = eachAloneCodePoint(text, [&](char32_t c, uint8_t) {
        bmp = bmp && c <= 0xFFFF;
        ++m_count;
        return true;
    });
    if (m_simple && bmp)
        return;
    m_count = 0;
    if (m_simple) {
        for (qsizetype i = 0; i < text.size();) {
            m_starts.append(i);
            nextCodePoint(text, i);
            ++m_count;
        }
    } else {
        icu::BreakIterator &it = characterIterator(text);
        for (int32_t pos = it.first(); pos != icu::BreakIterator::DONE && pos < text.size(); pos = it.next()) {
            m_starts.append(pos);
            ++m_count;
        }
    }
    m_starts.append(text.size());
}

qsizetype Characters::start(qsizetype i) const
{
    if (m_starts.isEmpty())
        return i;
    return m_starts.at(i);
}

char32_t Characters::first(qsizetype i) const
{
    qsizetype pos = start(i);
    return nextCodePoint(m_text, pos);
}

bool hasLetter(QStringView text)
{
    // A letter met before any joining code point starts a character of its own.
    bool found = false;
    if (eachAloneCodePoint(text, [&](char32_t, uint8_t flags) {
            found = flags & Letter;
            return !found;
        }))
        return found;
    const Characters characters(text);
    for (qsizetype k = 0; k < characters.count(); ++k) {
        if (flagsOf(characters.first(k)) & Letter)
            return true;
    }
    return false;
}

qsizetype characterCount(QStringView text)
{
    return measure(text).characters;
}

qint64 wordCount(QStringView text)
{
    return measure(text).words;
}

namespace {

// Counts the word starts of plain text eight units at a time from p, while the units are all ASCII
// and no carriage return, given whether the unit before p is a word character, and leaves p at the
// first block it cannot read: a bit for each word character, and a word starts at each set bit
// whose left neighbour is clear.
void countAsciiBlocks(const char16_t *&p, const char16_t *end, quint64 &words, unsigned &previous)
{
#if defined(__SSE2__)
    const __m128i highest = _mm_set1_epi16(0x7F);
    const __m128i carriageReturn = _mm_set1_epi16(u'\r');
    const __m128i caseBit = _mm_set1_epi16(0x20);
    // Kept in registers through the loop, written back once.
    const char16_t *at = p;
    quint64 count = words;
    unsigned before = previous;
    for (; end - at >= 8; at += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        const __m128i ascii = _mm_cmpeq_epi16(_mm_subs_epu16(units, highest), _mm_setzero_si128());
        const __m128i carriage = _mm_cmpeq_epi16(units, carriageReturn);
        if (_mm_movemask_epi8(_mm_andnot_si128(carriage, ascii)) != 0xFFFF)
            break;
        // Every unit is below 0x80 here, so signed comparisons order them.
        const __m128i folded = _mm_or_si128(units, caseBit);
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi16(folded, _mm_set1_epi16(u'a' - 1)),
                                             _mm_cmplt_epi16(folded, _mm_set1_epi16(u'z' + 1)));
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi16(units, _mm_set1_epi16(u'0' - 1)),
                                            _mm_cmplt_epi16(units, _mm_set1_epi16(u'9' + 1)));
        const __m128i apostrophe = _mm_cmpeq_epi16(units, _mm_set1_epi16(u'\''));
        const __m128i word = _mm_or_si128(_mm_or_si128(letter, digit), apostrophe);
        const unsigned bits = unsigned(_mm_movemask_epi8(_mm_packs_epi16(word, _mm_setzero_si128())));
        // The starts counted in the byte itself: no population count instruction is assumed.
        unsigned starts = bits & ~((bits << 1) | before) & 0xFFu;
        starts = starts - ((starts >> 1) & 0x55u);
        starts = (starts & 0x33u) + ((starts >> 2) & 0x33u);
        count += (starts + (starts >> 4)) & 0x0Fu;
        before = (bits >> 7) & 1u;
    }
    p = at;
    words = count;
    previous = before;
#else
    Q_UNUSED(p);
    Q_UNUSED(end);
    Q_UNUSED(words);
    Q_UNUSED(previous);
#endif
}

} // namespace

Measure measure(QStringView text)
{
    // Script text is mostly ASCII, where every unit is a character and a small table says what
    // makes words; other code points come from the property table while each is a character of
    // its own, and only text with joining marks is read through whole characters.
    static constexpr std::array<uint8_t, 128> asciiWord = [] {
        std::array<uint8_t, 128> table{};
        for (int c = 0; c < 128; ++c)
            table[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'';
        return table;
    }();
    // The ASCII run first, in registers.
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    // Branch-free counting: word starts are frequent and unpredictable.
    quint64 words = 0;
    unsigned previous = 0;
    countAsciiBlocks(p, end, words, previous);
    for (; p < end; ++p) {
        const char16_t u = *p;
        if (u >= 0x80 || u == u'\r')
            break;
        const unsigned wordChar = asciiWord[u];
        words += wordChar & (previous ^ 1u);
        previous = wordChar;
    }
    qsizetype characters = p - text.utf16();
    if (p == end)
        return {characters, qint64(words)};

    const FlagLookup flagsOf;
    auto step = [&](bool isWordChar) {
        const unsigned wordChar = isWordChar;
        words += wordChar & (previous ^ 1u);
        previous = wordChar;
        ++characters;
    };
    // After a few units read one by one, runs of plain ASCII go back to eight at a time.
    qsizetype sinceBlocks = 0;
    while (p < end) {
        if (sinceBlocks >= 8) {
            const char16_t *const from = p;
            countAsciiBlocks(p, end, words, previous);
            characters += p - from;
            sinceBlocks = 0;
            if (p == end)
                break;
        }
        ++sinceBlocks;
        const char16_t u = *p++;
        if (u < 0x80) {
            if (u == u'\r' && p < end && *p == u'\n')
                break;
            step(asciiWord[u]);
            continue;
        }
        char32_t c = u;
        if (QChar::isHighSurrogate(u) && p < end && QChar::isLowSurrogate(*p))
            c = QChar::surrogateToUcs4(u, *p++);
        const uint8_t flags = flagsOf(c);
        if (!(flags & Alone)) {
            p = nullptr;
            break;
        }
        step(flags & (Letter | Number));
    }
    if (p == end)
        return {characters, qint64(words)};

    words = 0;
    previous = 0;
    characters = 0;
    const Characters all(text);
    for (qsizetype k = 0; k < all.count(); ++k) {
        const qsizetype start = all.start(k);
        const qsizetype length = all.start(k + 1) - start;
        step((length == 1 && text[start] == u'\'') || (flagsOf(all.first(k)) & (Letter | Number)));
    }
    return {characters, qint64(words)};
}

bool isUpperInvariant(QStringView text)
{
    // Changes_When_Uppercased agrees with the full root-locale mapping code point by code point,
    // and upper-casing has no context outside the Greek and Lithuanian locales.
    const FlagLookup flagsOf;
    for (qsizetype i = 0; i < text.size();) {
        if (flagsOf(nextCodePoint(text, i)) & ChangesUpper)
            return false;
    }
    return true;
}

qsizetype headingPrefix(QStringView upper)
{
    static constexpr std::array<QLatin1StringView, 6> prefixes{
        QLatin1StringView("INT./EXT."), QLatin1StringView("EXT./INT."), QLatin1StringView("I/E."),
        QLatin1StringView("INT."),      QLatin1StringView("EXT."),      QLatin1StringView("EST.")};
    // Every prefix is at least four letters and starts IN, EX, ES or I/: most lines that start
    // with an I or an E are let go here.
    if (upper.size() < 4 || (upper[0] != u'I' && upper[0] != u'E'))
        return 0;
    const char16_t second = upper[1].unicode();
    if (second != u'N' && second != u'X' && second != u'S' && second != u'/')
        return 0;
    for (QLatin1StringView prefix : prefixes) {
        const qsizetype length = prefix.size();
        if (!upper.startsWith(prefix))
            continue;
        if (upper.size() == length)
            return length;
        // White space is never outside the BMP.
        if (isWhiteSpace(upper[length].unicode()))
            return length;
    }
    return 0;
}

bool headingMatchesUpper(QStringView text, QString *upperOut)
{
    if (text.isEmpty())
        return false;
    const char16_t first = text[0].unicode();
    // Only I, E and their lower-case forms upper-case to a text starting with I or E, in ASCII.
    if (first < 0x80 && first != u'I' && first != u'E' && first != u'i' && first != u'e')
        return false;
    // After an ASCII first letter, an ASCII second one upper-cases on its own: only N, X, S or a
    // slash can go on to a prefix.
    if (first < 0x80 && text.size() > 1 && text[1].unicode() < 0x80) {
        const char16_t second = text[1].unicode() & ~char16_t(0x20);
        if (second != u'N' && second != u'X' && second != u'S' && text[1] != u'/')
            return false;
    }
    // Upper-casing maps code point by code point, so an ASCII start upper-cases on its own.
    constexpr qsizetype window = 10;  // the longest prefix and the character after it
    const qsizetype n = std::min(text.size(), window);
    char16_t buffer[window];
    qsizetype k = 0;
    for (; k < n; ++k) {
        const char16_t u = text[k].unicode();
        if (u >= 0x80)
            break;
        buffer[k] = (u >= 'a' && u <= 'z') ? char16_t(u - 32) : u;
    }
    if (k == n)
        return headingPrefix(QStringView(buffer, n)) > 0;
    // A non-ASCII code point that keeps its case stays itself in U: it can only be the white space
    // after a prefix, never a letter of one, so what comes after it does not matter.
    qsizetype next = k;
    if (!(flagsOf(nextCodePoint(text, next)) & ChangesUpper)) {
        buffer[k] = text[k].unicode();
        return headingPrefix(QStringView(buffer, k + 1)) > 0;
    }
    // Upper-casing maps each code point on its own, to one or more, so the upper case of the first
    // code points starts the upper case of the whole: as many as the window holds are upper-cased,
    // and the whole line only when it is a heading and its upper case is asked for.
    qsizetype end = 0;
    for (qsizetype points = 0; end < text.size() && points < window; ++points)
        nextCodePoint(text, end);
    if (headingPrefix(upper(text.first(end))) == 0)
        return false;
    if (upperOut)
        *upperOut = upper(text);
    return true;
}

QString upper(QStringView text)
{
    qsizetype i = 0;
    bool lower = false;
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u >= 0x80)
            return Strings::upper(text.toString());
        lower = lower || (u >= 'a' && u <= 'z');
    }
    QString result = text.toString();
    if (lower) {
        for (QChar &c : result) {
            if (c.unicode() >= 'a' && c.unicode() <= 'z')
                c = QChar(char16_t(c.unicode() - 32));
        }
    }
    return result;
}

} // namespace ScriptText

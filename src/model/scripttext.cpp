#include "model/scripttext.h"

#include "model/strings.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <array>
#include <memory>

namespace ScriptText {

namespace {

// Letters and digits of ASCII, plus the straight apostrophe: the word characters below U+0080.
constexpr std::array<bool, 128> asciiWordTable = [] {
    std::array<bool, 128> table{};
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] = true;
    for (int c = '0'; c <= '9'; ++c)
        table[c] = true;
    return table;
}();

bool isLetter(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return u_hasBinaryProperty(UChar32(c), UCHAR_ALPHABETIC);
}

bool isLetterOrNumber(char32_t c)
{
    if (c < 0x80)
        return asciiWordTable[c];
    return u_hasBinaryProperty(UChar32(c), UCHAR_ALPHABETIC)
        || u_getIntPropertyValue(UChar32(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// A code point that is a user-perceived character of its own whatever stands around it (CR LF aside):
// nothing extends it, joins it or prepends to it. Every code point below U+0300 is one.
bool standsAlone(char32_t c)
{
    if (c < 0x300)
        return true;
    const int gcb = u_getIntPropertyValue(UChar32(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
    return gcb == U_GCB_OTHER || gcb == U_GCB_CONTROL || gcb == U_GCB_CR || gcb == U_GCB_LF;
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

bool isLoneSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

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
    if (c < 0x80)
        return c == ' ' || (c >= 0x09 && c <= 0x0D);
    return u_isUWhiteSpace(UChar32(c));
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

bool isCharacterBoundary(QStringView text, qsizetype pos)
{
    if (pos <= 0 || pos >= text.size())
        return true;
    const char16_t before = text[pos - 1].unicode();
    const char16_t at = text[pos].unicode();
    if (before < 0x300 && at < 0x300)
        return !(before == u'\r' && at == u'\n');
    if (!QChar::isSurrogate(before) && !QChar::isSurrogate(at) && standsAlone(before) && standsAlone(at))
        return true;
    return characterIterator(text).isBoundary(int32_t(pos));
}

bool startsWithChars(QStringView text, QLatin1StringView literal)
{
    return text.startsWith(literal) && isCharacterBoundary(text, literal.size());
}

bool endsWithChars(QStringView text, QLatin1StringView literal)
{
    return text.endsWith(literal) && isCharacterBoundary(text, text.size() - literal.size());
}

Characters::Characters(QStringView text) : m_text(text)
{
    bool bmp = true;
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = nextCodePoint(text, i);
        if (c > 0xFFFF)
            bmp = false;
        if (!standsAlone(c) || isLoneSurrogate(c) || (c == u'\r' && i < text.size() && text[i] == u'\n')) {
            m_simple = false;
            break;
        }
        ++m_count;
    }
    if (m_simple && bmp)
        return;
    m_count = 0;
    m_starts.clear();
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
    for (qsizetype i = 0; i < text.size();) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))
                return true;
            ++i;
            continue;
        }
        // Outside ASCII only the first code point of each character counts.
        const Characters characters(text);
        for (qsizetype k = 0; k < characters.count(); ++k) {
            if (isLetter(characters.first(k)))
                return true;
        }
        return false;
    }
    return false;
}

qsizetype characterCount(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() >= 0x300 || (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n'))
            return Characters(text).count();
    }
    return text.size();
}

int wordCount(QStringView text)
{
    int words = 0;
    bool inWord = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u >= 0x80) {
            // Leave the fast path: count over whole characters from the start.
            words = 0;
            inWord = false;
            const Characters characters(text);
            for (qsizetype k = 0; k < characters.count(); ++k) {
                const qsizetype start = characters.start(k);
                const qsizetype length = characters.start(k + 1) - start;
                const bool wordChar = (length == 1 && text[start] == u'\'') || isLetterOrNumber(characters.first(k));
                if (wordChar && !inWord)
                    ++words;
                inWord = wordChar;
            }
            return words;
        }
        const bool wordChar = asciiWordTable[u] || u == u'\'';
        if (wordChar && !inWord)
            ++words;
        inWord = wordChar;
    }
    return words;
}

bool isUpperInvariant(QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            if (u >= 'a' && u <= 'z')
                return false;
            ++i;
            continue;
        }
        const char32_t c = nextCodePoint(text, i);
        // Changes_When_Uppercased agrees with the full root-locale mapping code point by code point,
        // and upper-casing has no context outside the Greek and Lithuanian locales.
        if (u_hasBinaryProperty(UChar32(c), UCHAR_CHANGES_WHEN_UPPERCASED))
            return false;
    }
    return true;
}

qsizetype headingPrefix(QStringView upper)
{
    static constexpr std::array<QLatin1StringView, 6> prefixes{
        QLatin1StringView("INT./EXT."), QLatin1StringView("EXT./INT."), QLatin1StringView("I/E."),
        QLatin1StringView("INT."),      QLatin1StringView("EXT."),      QLatin1StringView("EST.")};
    if (upper.isEmpty() || (upper[0] != u'I' && upper[0] != u'E'))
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
    // Upper-casing maps code point by code point, so an ASCII start upper-cases on its own.
    constexpr qsizetype window = 10;  // the longest prefix and the character after it
    const qsizetype n = std::min(text.size(), window);
    char16_t buffer[window];
    bool ascii = true;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u >= 0x80) {
            ascii = false;
            break;
        }
        buffer[i] = (u >= 'a' && u <= 'z') ? char16_t(u - 32) : u;
    }
    if (ascii)
        return headingPrefix(QStringView(buffer, n)) > 0;
    QString full = upper(text);
    const bool matches = headingPrefix(full) > 0;
    if (upperOut)
        *upperOut = std::move(full);
    return matches;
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

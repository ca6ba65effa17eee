#pragma once

// Low-level readers of script text shared by the classifier, the scene builder and the statistics.
// They work on UTF-16 views without copying; the common case (text whose every code point is its
// own user-perceived character) never reaches ICU's break iterator.

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

namespace ScriptText {

// Unicode White_Space, which is what "\s" means in the heading patterns.
bool isWhiteSpace(char32_t c);
// Unicode space separators and the tab: what "trimmed of spaces and tabs" removes.
bool isSpaceOrTab(QChar c);
// Line ends: line feed, vertical tab, form feed, carriage return, next line, line and paragraph separators.
bool isLineEnd(QChar c);

// Trimmed of white space and line ends (space separators, tab, LF, VT, FF, CR, NEL, LS, PS).
QStringView trimmed(QStringView text);
QStringView trimmedSpacesTabs(QStringView text);
QStringView trimmedLineEnds(QStringView text);

// Whether a user-perceived character boundary lies at index pos of text.
bool isCharacterBoundarySlow(QStringView text, qsizetype pos);
inline bool isCharacterBoundary(QStringView text, qsizetype pos)
{
    if (pos <= 0 || pos >= text.size())
        return true;
    const char16_t before = text[pos - 1].unicode();
    const char16_t at = text[pos].unicode();
    // Nothing below U+0300 joins another character, except CR LF.
    if (before < 0x300 && at < 0x300)
        return !(before == u'\r' && at == u'\n');
    return isCharacterBoundarySlow(text, pos);
}

// Whether the text starts (ends) with the given ASCII characters, compared character by character:
// "..\u0301" does not start with ".." because its second character is a full stop with an accent.
inline bool startsWithChars(QStringView text, QLatin1StringView literal)
{
    const qsizetype n = literal.size();
    if (text.size() < n)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i].unicode() != char16_t(uchar(literal.data()[i])))
            return false;
    }
    return isCharacterBoundary(text, n);
}
inline bool endsWithChars(QStringView text, QLatin1StringView literal)
{
    const qsizetype n = literal.size();
    const qsizetype offset = text.size() - n;
    if (offset < 0)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        if (text[offset + i].unicode() != char16_t(uchar(literal.data()[i])))
            return false;
    }
    return isCharacterBoundary(text, offset);
}

// The user-perceived characters of a text, as start offsets (only filled in when some character
// spans more than one code point).
class Characters {
public:
    explicit Characters(QStringView text);
    qsizetype count() const { return m_count; }
    // True when every code point is a character of its own.
    bool simple() const { return m_simple; }
    // Start offset of character i (0 <= i <= count(); count() gives the text's length).
    qsizetype start(qsizetype i) const;
    // First code point of character i.
    char32_t first(qsizetype i) const;

private:
    QStringView m_text;
    qsizetype m_count = 0;
    bool m_simple = true;
    QVarLengthArray<qsizetype, 1> m_starts;  // code-point starts when simple but with surrogates; all starts otherwise
};

// Whether the text has at least one letter (a character whose first code point is Alphabetic).
bool hasLetter(QStringView text);
// Number of user-perceived characters.
qsizetype characterCount(QStringView text);
// Words: maximal runs of letters, numbers and the straight apostrophe.
qint64 wordCount(QStringView text);
// Characters and words in one reading of the text.
struct Measure {
    qsizetype characters = 0;
    qint64 words = 0;
};
Measure measure(QStringView text);

// Whether full upper-casing leaves the text unchanged (compared up to canonical equivalence).
bool isUpperInvariant(QStringView text);

// Length of the setting prefix the heading pattern matches at the start of an upper-cased text
// (INT./EXT., EXT./INT., I/E., INT., EXT., EST., then white space or the end), or 0 for no match.
qsizetype headingPrefix(QStringView upper);
// The same test on a text before upper-casing (the classifier's U without building it when it can).
bool headingMatchesUpper(QStringView text, QString *upperOut);

// Full locale-independent upper-casing of a view (ASCII done here, everything else through ICU).
QString upper(QStringView text);

} // namespace ScriptText

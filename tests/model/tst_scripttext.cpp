/*
 * Checks the ScriptText functions by comparing their answers with slower, independent ones. Random
 * texts are glued together from short pieces, then read both by ScriptText and by reference
 * functions that walk ICU's character boundaries; casing and headings are compared with the whole
 * text's upper case from Strings::upper. Fixed strings pin down single cases of casing, headings
 * and trimming. Each random test seeds its own generator with a constant, so a failing text comes
 * up again on the next run, whichever tests run with it.
 */
#include "model/scripttext.h"
#include "model/strings.h"

#include <QRandomGenerator>
#include <QtTest>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Reference reading of a text into characters straight from ICU, with no fast path.
QList<QStringView> referenceCharacters(QStringView text)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // ICU iterates over this copy without owning it, so it must live as long as the walk. Its
    // offsets are UTF-16 units, the same as in text, which is why they can slice the original.
    const icu::UnicodeString copy(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    it->setText(copy);
    QList<QStringView> result;
    int32_t start = it->first();
    // An empty text gives DONE at once and so an empty list.
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next())
        result.append(text.sliced(start, end - start));
    // The views point into the caller's text, which must outlive the list; the tests rely on this
    // when they subtract text.data() to get offsets.
    return result;
}

char32_t firstCodePoint(QStringView character)
{
    // A character may hold several code points, such as a letter and its accent, and only the
    // first decides its class. An empty view gives 0.
    return character.toUcs4().value(0);
}

// A word is an unbroken run of word characters, counted where it begins: "don't" is one word,
// "a-7" is two.
int referenceWords(QStringView text)
{
    int words = 0;
    bool inWord = false;
    for (QStringView c : referenceCharacters(text)) {
        const char32_t first = firstCodePoint(c);
        // The apostrophe must be the whole character, so one carrying a combining mark ends a
        // word. The numeric type takes in more than decimal digits: U+00BD counts too.
        const bool wordChar = c == u"'"_s || u_hasBinaryProperty(UChar32(first), UCHAR_ALPHABETIC)
            || u_getIntPropertyValue(UChar32(first), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
        if (wordChar && !inWord)
            ++words;
        inWord = wordChar;
    }
    return words;
}

// Narrower than the word test, since digits and apostrophes do not count: "7'" is a word without a
// letter.
bool referenceHasLetter(QStringView text)
{
    for (QStringView c : referenceCharacters(text)) {
        if (u_hasBinaryProperty(UChar32(firstCodePoint(c)), UCHAR_ALPHABETIC))
            return true;
    }
    return false;
}

// Pieces that exercise every way characters join: marks, joiners, flags, Hangul, prepends,
// skin tones, CR LF, lone surrogates, plus plain letters, digits and separators.
const QStringList pieces{
    u"a"_s, u"Z"_s, u"7"_s, u" "_s, u"'"_s, u"."_s, u"-"_s, u"\u2014"_s, u"\u2019"_s, u"\u00E9"_s,
    u"\u0301"_s, u"\u0308"_s, u"\u200D"_s, u"\uFE0F"_s, u"\U0001F468"_s, u"\U0001F3FB"_s, u"\U0001F1EB"_s,
    u"\U0001F1F7"_s, u"\u1100"_s, u"\u1161"_s, u"\u11A8"_s, u"\uAC00"_s, u"\u0600"_s, u"\u0915"_s,
    u"\u094D"_s, u"\u0937"_s, u"\u0E33"_s, u"\r"_s, u"\n"_s, u"\t"_s, u"\u00BD"_s, u"\u4E00"_s,
    QString(QChar(u'\xD800')), QString(QChar(u'\xDC00')), u"\u0345"_s, u"\u00DF"_s, u"\u0131"_s};

QString randomText(QRandomGenerator &random)
{
    QString text;
    // Gives 0 to 11 pieces, so the empty text is covered too. Neighbouring pieces can fuse: the
    // two lone surrogates in the right order make one code point, and "\r" then "\n" one
    // character.
    const int n = int(random.bounded(12));
    for (int i = 0; i < n; ++i)
        text += pieces.at(random.bounded(int(pieces.size())));
    return text;
}

} // namespace

class TestScriptText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The fast paths must read characters, letters and words exactly as ICU does.
    void agreesWithIcu()
    {
        QRandomGenerator random(20261216);
        for (int round = 0; round < 20000; ++round) {
            const QString text = randomText(random);
            const QList<QStringView> characters = referenceCharacters(text);
            // Percent-encoding keeps control characters and combining marks legible in a failure
            // message.
            const QString shown = text.toUtf8().toPercentEncoding();
            QVERIFY2(ScriptText::characterCount(text) == characters.size(), qPrintable(shown));
            const ScriptText::Characters read(text);
            QVERIFY2(read.count() == characters.size(), qPrintable(shown));
            for (qsizetype i = 0; i < characters.size(); ++i)
                QVERIFY2(read.start(i) == characters[i].data() - text.data(), qPrintable(shown));
            QVERIFY2(ScriptText::wordCount(text) == referenceWords(text), qPrintable(shown));
            QVERIFY2(ScriptText::hasLetter(text) == referenceHasLetter(text), qPrintable(shown));
            for (qsizetype pos = 0; pos <= text.size(); ++pos) {
                // The end of the text counts as a boundary, so position 0 of an empty text does as
                // well. For "a" followed by U+0301 the boundaries are 0 and 2, but not 1.
                bool boundary = pos == text.size();
                for (QStringView c : characters)
                    boundary = boundary || c.data() - text.data() == pos;
                QVERIFY2(ScriptText::isCharacterBoundary(text, pos) == boundary, qPrintable(shown));
            }
        }
    }

    // Long runs of plain ASCII are counted several units at a time: every letter, digit and
    // apostrophe against its neighbours in the ASCII table, words across the runs' seams, and a
    // run cut short by a carriage return or a code point beyond ASCII.
    void asciiRunsAgreeWithIcu()
    {
        // The punctuation sits just outside the letter and digit ranges, as "@" (0x40) before "A"
        // (0x41), so a range that is one too wide would join or add words.
        const QStringList ascii{u"a"_s, u"z"_s, u"A"_s, u"Z"_s, u"0"_s, u"9"_s, u"'"_s, u"@"_s, u"["_s, u"`"_s,
                                u"{"_s, u"/"_s, u":"_s, u" "_s, u"\x7F"_s, u"\t"_s, u"\n"_s};
        // A combining mark belongs to the ASCII letter before it, and "\r\n" is one character, so
        // a run's last unit cannot be counted without regard to what follows.
        const QStringList rare{u"\r"_s, u"\r\n"_s, u"\u00E9"_s, u"\u0301"_s, u"\u2019"_s};
        QRandomGenerator random(20261217);
        for (int round = 0; round < 20000; ++round) {
            QString text;
            const int n = int(random.bounded(40));
            // About one piece in sixteen is rare, which leaves long ASCII stretches between
            // interruptions.
            for (int i = 0; i < n; ++i)
                text += random.bounded(16) == 0 ? rare.at(random.bounded(int(rare.size())))
                                                : ascii.at(random.bounded(int(ascii.size())));
            const QString shown = text.toUtf8().toPercentEncoding();
            const ScriptText::Measure measure = ScriptText::measure(text);
            QVERIFY2(measure.words == referenceWords(text), qPrintable(shown));
            QVERIFY2(measure.characters == referenceCharacters(text).size(), qPrintable(shown));
        }
    }

    // Upper-case invariance is read from a property rather than by upper-casing every line.
    void upperInvariantAgreesWithUpper()
    {
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            // Surrogates are not characters by themselves, so they are left out of the sweep.
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const QString text = QString::fromUcs4(&c, 1);
            if (ScriptText::isUpperInvariant(text) != (Strings::upper(text) == text))
                QFAIL(qPrintable(u"U+%1"_s.arg(uint(c), 4, 16, QChar(u'0'))));
        }
        QVERIFY(ScriptText::isUpperInvariant(u"JOHN (V.O.)"_s));
        QVERIFY(!ScriptText::isUpperInvariant(u"JOHn"_s));
        // U+00DF has no lower-case look-alike in the result: it upper-cases to "SS", so the text
        // changes and even grows.
        QVERIFY(!ScriptText::isUpperInvariant(u"STRA\u00DFE"_s));
    }

    // A heading is recognised from the upper case of the line's start alone, as from the whole
    // line's; its upper case, when asked for, is the whole line's.
    void headingsAgreeWithTheWholeUpperCase()
    {
        // U+0131 upper-cases to a plain "I", so a heading may start with a letter beyond ASCII.
        // The single letters and signs build beginnings that only partly match.
        const QStringList starts{u"int."_s, u"\u0131nt."_s, u"ext"_s, u"EXT./INT."_s, u"i/e."_s, u"est."_s,
                                 u"I"_s,    u"E"_s,          u"e"_s,   u"."_s,         u"/"_s,    u"\u0131"_s};
        QRandomGenerator random(20261217);
        for (int round = 0; round < 20000; ++round) {
            QString text;
            for (int k = int(random.bounded(3)); k > 0; --k)
                text += starts.at(random.bounded(int(starts.size())));
            text += randomText(random);
            const QString upper = Strings::upper(text);
            QString out;
            const bool matches = ScriptText::headingMatchesUpper(text, &out);
            const QString shown = text.toUtf8().toPercentEncoding();
            QVERIFY2(matches == (ScriptText::headingPrefix(upper) > 0), qPrintable(shown));
            QVERIFY2(ScriptText::headingMatchesUpper(text, nullptr) == matches, qPrintable(shown));
            // A match may leave out null, but if it is filled it must hold the upper case of the
            // whole line, not just of the prefix.
            if (matches)
                QVERIFY2(out.isNull() || out == upper, qPrintable(shown));
        }
        QVERIFY(ScriptText::headingMatchesUpper(u"\u0131nt. stra\u00DFe"_s, nullptr));
        // An accented E stays accented in upper case, so it does not match "EXT".
        QVERIFY(!ScriptText::headingMatchesUpper(u"\u00C9xt. x"_s, nullptr));
    }

    void upperCasing()
    {
        QCOMPARE(ScriptText::upper(u"int. house"_s), u"INT. HOUSE"_s);
        QCOMPARE(ScriptText::upper(u"stra\u00DFe"_s), u"STRASSE"_s);
        QCOMPARE(ScriptText::upper(u"\uFB00"_s), u"FF"_s);
        // This letter takes two UTF-16 units, so casing unit by unit would miss it.
        QCOMPARE(ScriptText::upper(u"\U00010428"_s), u"\U00010400"_s);
    }

    void trimming()
    {
        QCOMPARE(ScriptText::trimmed(u"\u2028\u00A0\t x \r\u0085\u2029\u000B\u000C"_s), u"x"_s);
        // The trailing space survives because U+2028 is not stripped here and shields it. Below,
        // the roles are swapped: line ends go and the spaces inside them stay.
        QCOMPARE(ScriptText::trimmedSpacesTabs(u"\u2003\t x \u2028"_s), u"x \u2028"_s);
        QCOMPARE(ScriptText::trimmedLineEnds(u"\r\n\u2028 x \u0085\u000B"_s), u" x "_s);
    }
};

// Runs without a GUI application, so no display is needed. The moc include has to follow because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestScriptText)
#include "tst_scripttext.moc"

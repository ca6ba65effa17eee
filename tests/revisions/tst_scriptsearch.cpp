/*
 * Checks Screenplay::search and Screenplay::FoldedText against expected ranges and against a slow
 * matcher built here on ICU. Table rows run through the one-shot search, then through a folded
 * copy asked twice, and, when case is ignored, through the slow matcher as well. The random test
 * has no expected ranges of its own: there the slow matcher supplies the answer. The remaining
 * tests cut found ranges out of the original text and check positions in long repeated text.
 * Ranges are a location and a length in UTF-16 units of the unfolded text, so folding that
 * lengthens or shortens text must be mapped back.
 */
#include "revisions/search.h"

#include <QRandomGenerator>
#include <QtTest>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

using namespace Qt::StringLiterals;

// QTest stores table cells by their meta type, so the list must be known to it before addColumn
// and QFETCH can carry the expected ranges.
Q_DECLARE_METATYPE(QList<TextRange>)

namespace {
// The second number of a pair is a length, not an end: {11, 4} covers units 11 to 14. An empty
// list stands for a search without a hit.
QList<TextRange> ranges(std::initializer_list<std::pair<qsizetype, qsizetype>> pairs)
{
    QList<TextRange> list;
    for (const auto &[location, length] : pairs)
        list.append({location, length});
    return list;
}
// The search as first written, kept as the measure of the folded copy: the text cut into
// clusters (a character and the marks its folding drops after it), each folded on its own, and an
// occurrence is the leftmost run of whole clusters whose folded text is the folded query.
QString foldedCharacter(char32_t c)
{
    // ICU calls look at the incoming status before they work, so it has to start out as success.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 &nfd = *icu::Normalizer2::getNFDInstance(status);
    // Decomposing first splits an accent from its letter, so that the accent can be dropped below:
    // U+00C9 becomes E and U+0301, folds to e and U+0301, and ends as "e". The default folding
    // also expands characters, such as U+00DF to "ss".
    icu::UnicodeString text = nfd.normalize(icu::UnicodeString(UChar32(c)), status);
    text.foldCase(U_FOLD_CASE_DEFAULT);
    // Folded text is not guaranteed to be decomposed still, so it is decomposed again before its
    // marks are looked at.
    text = nfd.normalize(text, status);
    QString folded;
    // Steps by code point, two units for a character beyond U+FFFF, so a surrogate pair is never
    // judged as two halves.
    for (int32_t i = 0; i < text.length(); i += U16_LENGTH(text.char32At(i))) {
        const char32_t d = char32_t(text.char32At(i));
        // Only non-spacing marks go; an enclosing mark such as U+20DD stays. The check comes after
        // folding, which matters for U+0345: it has become the letter iota by then and is kept. A
        // character that is nothing but a dropped mark yields an empty string, which the
        // clustering relies on.
        if (u_charType(UChar32(d)) != U_NON_SPACING_MARK)
            folded += QString::fromUcs4(&d, 1);
    }
    return folded;
}

// Tries each cluster as a start and joins folded clusters until they are at least as long as the
// folded query. Since only whole clusters are joined, a hit can't begin or end inside a character
// that folds to several letters. Simple rather than fast, which suits the short texts it is given.
QList<TextRange> referenceSearch(const QString &query, const QString &text)
{
    // The range is half-open, in units of the original text. The folded text is never empty, since
    // characters that fold to nothing make no cluster of their own.
    struct Cluster {
        qsizetype start;
        qsizetype end;
        QString folded;
    };
    const auto clusters = [](const QString &in) {
        QList<Cluster> out;
        for (qsizetype i = 0; i < in.size();) {
            // A high surrogate counts as a pair only with a low one right behind it; otherwise it
            // is a character of its own, one unit wide.
            const bool pair = in.at(i).isHighSurrogate() && i + 1 < in.size() && in.at(i + 1).isLowSurrogate();
            const char32_t c = pair ? QChar::surrogateToUcs4(in.at(i), in.at(i + 1)) : in.at(i).unicode();
            const qsizetype width = pair ? 2 : 1;
            const QString folded = foldedCharacter(c);
            // A character that folds to nothing stretches the cluster before it. With no cluster
            // yet it is skipped, so in U+0301 followed by "abc" the first range starts at unit 1.
            if (!folded.isEmpty())
                out.append({i, i + width, folded});
            else if (!out.isEmpty())
                out.last().end = i + width;
            i += width;
        }
        return out;
    };
    // The query takes the same path as the text, so its marks vanish too: U+0301 followed by "e"
    // searches for "e".
    QString needle;
    for (const Cluster &cluster : clusters(query))
        needle += cluster.folded;
    QList<TextRange> found;
    // An empty needle would equal the empty joined text at once, leaving j equal to i: the loop
    // would read the cluster before the first and never advance.
    if (needle.isEmpty())
        return found;
    const QList<Cluster> hay = clusters(text);
    for (qsizetype i = 0; i < hay.size();) {
        QString joined;
        qsizetype j = i;
        // The joined text may overshoot, and then it is no match: for "f", the ligature U+FB01
        // gives "fi". At the end of the text it may also stay too short, which fails the
        // comparison as well.
        while (j < hay.size() && joined.size() < needle.size())
            joined += hay.at(j++).folded;
        if (joined == needle) {
            // The end comes from the last cluster, so trailing marks are included: "cafe" in
            // "xcafe" U+0301 "x" runs from 1 to 6, a length of 5.
            found.append({hay.at(i).start, hay.at(j - 1).end - hay.at(i).start});
            // Going on behind the hit keeps ranges from overlapping: "aa" in "aaaa" gives 0 and 2,
            // not 1.
            i = j;
        } else {
            // A miss moves on by one cluster only. For "ss" in "s" U+00DF, the first start joins
            // to "sss" and fails, and the second finds the sharp s alone at unit 1.
            ++i;
        }
    }
    return found;
}

} // namespace

namespace QTest {
// QCOMPARE picks up this specialization to print both lists when they differ.
template <>
char *toString(const QList<TextRange> &list)
{
    QByteArray text;
    for (const TextRange &range : list)
        text += '(' + QByteArray::number(range.location) + ',' + QByteArray::number(range.length) + ')';
    // QTest frees the returned text with delete[], which is what qstrdup allocates for. An empty
    // list prints as "none" so that it shows in a failure message.
    return qstrdup(text.isEmpty() ? "none" : text.constData());
}
} // namespace QTest

class TestScriptSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest pairs this with search() by the _data suffix and runs that slot once for each row.
    // Values must follow the order of the columns, and QFETCH must name the same types.
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QList<TextRange>>("expected");

        QTest::newRow("non-overlapping, leftmost first") << "aa" << "aaaa" << false << ranges({{0, 2}, {2, 2}});
        QTest::newRow("odd run leaves the tail") << "aa" << "aaa" << true << ranges({{0, 2}});
        QTest::newRow("empty query") << "" << "anything" << false << ranges({});
        QTest::newRow("query longer than text") << "wren walks" << "wren" << false << ranges({});
        QTest::newRow("lower finds upper") << "wren" << "WREN runs. Wren stops." << false
                                           << ranges({{0, 4}, {11, 4}});
        QTest::newRow("match case is literal") << "wren" << "WREN runs. Wren stops." << true << ranges({});
        QTest::newRow("plain e finds accented e") << "cafe" << QString::fromUtf8("CAF\u00C9 and caf\u00E9")
                                                  << false << ranges({{0, 4}, {9, 4}});
        QTest::newRow("accent not found with match case") << "cafe" << QString::fromUtf8("caf\u00E9") << true
                                                           << ranges({});
        QTest::newRow("accented query finds plain") << QString::fromUtf8("caf\u00E9") << "CAFE" << false
                                                    << ranges({{0, 4}});
        // A decomposed accent stays inside the range of its letter.
        QTest::newRow("decomposed accent joins its letter") << "cafe" << QString::fromUtf8("xcafe\u0301x") << false
                                                            << ranges({{1, 5}});
        QTest::newRow("precomposed query, decomposed text") << QString::fromUtf8("\u00E9") << QString::fromUtf8("e\u0301")
                                                            << false << ranges({{0, 2}});
        // The range is one unit shorter than the query: seven letters are found in six units,
        // because the sharp s supplies two of them.
        QTest::newRow("sharp s matches ss") << "strasse" << QString::fromUtf8("STRA\u00DFE") << false
                                            << ranges({{0, 6}});
        QTest::newRow("sharp s query finds plain ss") << QString::fromUtf8("stra\u00DFe") << "A STRASSE, strasse"
                                                     << false << ranges({{2, 7}, {11, 7}});
        // Folded, the text reads "ssa sa". The "sa" at folded position 1 starts in the middle of
        // the sharp s and must be refused, which leaves the one at unit 3.
        QTest::newRow("half of a sharp s is no match") << "sa" << QString::fromUtf8("\u00DFa sa") << false
                                                       << ranges({{3, 2}});
        // Ranges count UTF-16 units of the original, so text after a surrogate pair lands right.
        QTest::newRow("after surrogate pair") << "ok" << QString::fromUtf8("\U0001F3AC OK ok") << false
                                              << ranges({{3, 2}, {6, 2}});
        QTest::newRow("emoji query") << QString::fromUtf8("\U0001F3AC")
                                                         << QString::fromUtf8("a\U0001F3ACb\U0001F3AC") << false
                                                         << ranges({{1, 2}, {4, 2}});
        // In the folded text "ssss end" the word starts at 5; mapped back to the original it
        // starts at 3.
        QTest::newRow("folding changes length before the match") << "end" << QString::fromUtf8("\u00DF\u00DF END")
                                                                 << false << ranges({{3, 3}});
        QTest::newRow("marks-only query finds nothing") << QString::fromUtf8("\u0301") << QString::fromUtf8("e\u0301")
                                                        << false << ranges({});
        // With match case nothing is folded away, so the mark is an ordinary unit that can be
        // found by itself, unlike in the row above.
        QTest::newRow("literal marks-only query") << QString::fromUtf8("\u0301") << QString::fromUtf8("e\u0301")
                                                  << true << ranges({{1, 1}});
        QTest::newRow("across line ends") << "on.\nwren" << "Hold on.\nWREN" << false << ranges({{5, 8}});

        // Ligatures fold to their letters, and a match takes the whole ligature or none of it.
        QTest::newRow("fi ligature found by its letters") << u"fi"_s << u"\uFB01ne fine"_s << false
                                                         << ranges({{0, 1}, {4, 2}});
        QTest::newRow("half a ligature is no match") << u"f"_s << u"\uFB01"_s << false << ranges({});
        QTest::newRow("ligature query finds the letters") << u"\uFB01"_s << u"fine"_s << false << ranges({{0, 2}});
        QTest::newRow("ffi ligature inside a word") << u"office"_s << u"o\uFB03ce"_s << false << ranges({{0, 4}});
        QTest::newRow("ffi ligature alone") << u"ffi"_s << u"o\uFB03ce"_s << false << ranges({{1, 1}});
        // U+00C6 has no canonical decomposition and folds to the single letter U+00E6, whereas the
        // Latin ligatures above expand under full case folding.
        QTest::newRow("ae is its own letter") << u"ae"_s << u"\u00C6"_s << false << ranges({});
        QTest::newRow("capital ae found by small ae") << u"\u00E6"_s << u"AE \u00C6"_s << false << ranges({{3, 1}});
        QTest::newRow("oe is its own letter") << u"oe"_s << u"\u0152"_s << false << ranges({});
        QTest::newRow("n preceded by apostrophe") << u"\u0149"_s << u"\u02BCn"_s << false << ranges({{0, 2}});
        QTest::newRow("apostrophe n found in the ligature") << u"\u02BCn"_s << u"\u0149"_s << false << ranges({{0, 1}});
        QTest::newRow("capital sharp s is ss") << u"ss"_s << u"\u1E9E"_s << false << ranges({{0, 1}});
        // After the sharp s has been taken, the "s" left over is too short for a second hit.
        QTest::newRow("sharp s then s: the sharp s alone") << u"ss"_s << u"\u00DFs"_s << false << ranges({{0, 1}});
        QTest::newRow("s then sharp s: a split first hit, then the sharp s") << u"ss"_s << u"s\u00DF"_s << false
                                                                   << ranges({{1, 1}});
        // The first two make "ssss"; the third yields only "ss".
        QTest::newRow("run of sharp s, two at a time") << u"ssss"_s << u"\u00DF\u00DF\u00DF"_s << false
                                                      << ranges({{0, 2}});
        QTest::newRow("run of sharp s, one at a time") << u"ss"_s << u"\u00DF\u00DF\u00DF"_s << false
                                                      << ranges({{0, 1}, {1, 1}, {2, 1}});

        // Accents, precomposed or combining, and letters that decompose.
        QTest::newRow("four accented capitals") << u"e"_s << u"\u00C9\u00C8\u00CA\u00CB"_s << false
                                                << ranges({{0, 1}, {1, 1}, {2, 1}, {3, 1}});
        QTest::newRow("two combining marks join their letter") << u"e"_s << u"e\u0301\u0323x"_s << false
                                                               << ranges({{0, 3}});
        QTest::newRow("marks before any letter belong to none") << u"abc"_s << u"\u0301abc"_s << false
                                                                << ranges({{1, 3}});
        QTest::newRow("mark at the end of the match") << u"cafe"_s << u"cafe\u0301s"_s << false << ranges({{0, 5}});
        QTest::newRow("mark inside the match") << u"es"_s << u"cafe\u0301s"_s << false << ranges({{3, 3}});
        QTest::newRow("query opening with a mark") << u"\u0301e"_s << u"e\u0301e"_s << false
                                                   << ranges({{0, 2}, {2, 1}});
        QTest::newRow("enclosing mark stays a character") << u"a"_s << u"a\u20DD"_s << false << ranges({{0, 1}});
        QTest::newRow("variation selector joins its symbol") << u"\u2764"_s << u"\u2764\uFE0F!"_s << false
                                                             << ranges({{0, 2}});
        QTest::newRow("Greek tonos") << u"\u03B1\u03B8\u03B7\u03BD\u03B1"_s << u"\u0391\u0398\u0389\u039D\u0391"_s
                                     << false << ranges({{0, 5}});
        QTest::newRow("Greek final sigma") << u"\u03BF\u03B4\u03BF\u03C3"_s
                                           << u"\u039F\u0394\u039F\u03A3 \u03BF\u03B4\u03BF\u03C2"_s << false
                                           << ranges({{0, 4}, {5, 4}});
        // The accent on the alpha is dropped on both sides, but the separate U+0345 folds to an
        // iota and forms a cluster of its own, so the range stops before it.
        QTest::newRow("iota subscript folds to a letter") << u"\u1F00"_s << u"\u1F08\u0345"_s << false
                                                          << ranges({{0, 1}});
        // Here alpha and iota come from one character and share a cluster, "αι" once folded, so
        // the iota alone is only half of it.
        QTest::newRow("precomposed iota subscript") << u"\u03B9"_s << u"\u1FB3"_s << false << ranges({});
        QTest::newRow("dotted capital I") << u"istanbul"_s << u"\u0130stanbul"_s << false << ranges({{0, 8}});
        QTest::newRow("dotless i is another letter") << u"i"_s << u"\u0131"_s << false << ranges({});
        QTest::newRow("Cyrillic short i") << u"\u0438\u043E\u0434"_s << u"\u0419\u041E\u0414"_s << false
                                          << ranges({{0, 3}});
        QTest::newRow("Polish stroke l is its own letter") << u"lodz"_s << u"\u0141\u00F3d\u017A"_s << false
                                                           << ranges({});
        QTest::newRow("o with stroke") << u"\u00F8"_s << u"O \u00D8"_s << false << ranges({{2, 1}});
        QTest::newRow("Kelvin sign") << u"k"_s << u"\u212A"_s << false << ranges({{0, 1}});
        QTest::newRow("Angstrom sign") << u"a"_s << u"\u212B"_s << false << ranges({{0, 1}});
        // Full-width forms have only a compatibility decomposition, which the canonical one leaves
        // alone. Their case still folds, as the next row shows.
        QTest::newRow("full-width letters stay full width") << u"abc"_s << u"\uFF21\uFF22\uFF23"_s << false
                                                            << ranges({});
        QTest::newRow("full-width letters fold case") << u"\uFF41\uFF42\uFF43"_s << u"\uFF21\uFF22\uFF23"_s << false
                                                      << ranges({{0, 3}});
        // The syllable decomposes into three jamo that stay in one cluster, so it is found as one
        // unit, while a single jamo of it is not.
        QTest::newRow("Hangul syllable decomposes whole") << u"\uD55C"_s << u"\uD55C\uAE00"_s << false
                                                          << ranges({{0, 1}});
        QTest::newRow("one jamo of a syllable is no match") << u"\u1112"_s << u"\uD55C"_s << false << ranges({});
        QTest::newRow("curly apostrophe is not straight") << u"don't"_s << u"don\u2019t"_s << false << ranges({});
        QTest::newRow("literal search keeps decomposed apart") << u"e\u0301"_s << u"\u00C9"_s << true << ranges({});

        // Surrogate pairs count two units; a lone surrogate is a character of its own.
        QTest::newRow("Deseret capital found by small") << u"\U00010428"_s << u"x\U00010400"_s << false
                                                        << ranges({{1, 2}});
        QTest::newRow("literal Deseret") << u"\U00010400"_s << u"\U00010428\U00010400"_s << true << ranges({{2, 2}});
        QTest::newRow("mathematical capital has no case") << u"\U0001D400"_s << u"\U0001D400a"_s << false
                                                          << ranges({{0, 2}});
        QTest::newRow("after a mathematical capital") << u"a"_s << u"\U0001D400a"_s << false << ranges({{2, 1}});
        QTest::newRow("skin tone stays a character") << u"\U0001F44D"_s << u"\U0001F44D\U0001F3FD"_s << false
                                                     << ranges({{0, 2}});
        // The literal search compares units, so it finds the second half of a pair. The caseless
        // row below treats the pair as one character and finds nothing.
        QTest::newRow("literal low half of a pair")
            << QString(QChar(0xDC00)) << QString(QChar(0xD801)) + QChar(0xDC00) << true << ranges({{1, 1}});
        QTest::newRow("caseless low half of a pair")
            << QString(QChar(0xDC00)) << QString(QChar(0xD801)) + QChar(0xDC00) << false << ranges({});
        QTest::newRow("lone high surrogate found by itself")
            << QString(QChar(0xD800)) << u"a"_s + QChar(0xD800) + u"b"_s << false << ranges({{1, 1}});
        // A lone surrogate must not be turned into the replacement character on its way through
        // folding, or this query would find it.
        QTest::newRow("lone high surrogate is not U+FFFD")
            << u"\uFFFD"_s << u"a"_s + QChar(0xD800) + u"b"_s << false << ranges({});
        QTest::newRow("after a lone high surrogate") << u"b"_s << u"a"_s + QChar(0xD800) + u"b"_s << false
                                                     << ranges({{2, 1}});
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QString, text);
        QFETCH(bool, matchCase);
        QFETCH(QList<TextRange>, expected);
        QCOMPARE(Screenplay::search(query, text, matchCase), expected);
        // The same text folded once and searched again, as the store keeps it, finds the same.
        const Screenplay::FoldedText folded(text);
        QCOMPARE(folded.find(query, matchCase), expected);
        // Asked again on purpose: an answer that depended on an earlier search of the same copy
        // would show here.
        QCOMPARE(folded.find(query, matchCase), expected);
        // The reference always folds case, so it has no answer for literal rows.
        if (!matchCase)
            QCOMPARE(referenceSearch(query, text), expected);
    }

    // Random texts over letters that fold unevenly, each folded once and searched for many
    // queries, find what the cluster-by-cluster reference finds.
    void foldedTextFindsWhatTheReferenceFinds()
    {
        // Mixes characters that expand, vanish, decompose or take two units. The two surrogate
        // halves can also land side by side and form a pair.
        const QList<char32_t> letters{U'a', U'A', U's', U'S', U'e', U'E', U'f', U'i', U' ', U'\n', 0x00DF, 0x1E9E, 0x00E9,
                                      0x00C9, 0x0301, 0x0323, 0xFB01, 0xFB03, 0xD55C, 0x1112, 0x10400, 0x10428,
                                      0x1F44D, 0xFE0F, 0xD800, 0xDC00, 0x0130, 0x03C2, 0x03A3, 0x0345, 0x0149};
        // The fixed seed gives the same texts on each run, so a failure can be repeated.
        QRandomGenerator random(32);
        const auto pick = [&](int length) {
            QString text;
            for (int i = 0; i < length; ++i) {
                const char32_t c = letters.at(random.bounded(int(letters.size())));
                // Values up to U+FFFF go in as a single unit, which lets the lone halves 0xD800
                // and 0xDC00 through unchanged. A text can therefore have more units than the
                // characters asked for.
                text += QChar::requiresSurrogates(c) ? QString::fromUcs4(&c, 1) : QString(QChar(char16_t(c)));
            }
            return text;
        };
        for (int round = 0; round < 2000; ++round) {
            // Between 0 and 39 characters, so the empty text is covered too.
            const QString text = pick(int(random.bounded(40)));
            const Screenplay::FoldedText folded(text);
            for (int probe = 0; probe < 8; ++probe) {
                QString query = pick(1 + int(random.bounded(4)));
                // Odd probes cut the query from the text, since purely random ones would seldom
                // hit. The cut counts units and may split a pair or part a mark from its letter.
                // An empty text keeps its random query, as there is no position to pick.
                if (probe % 2 && !text.isEmpty()) {
                    const qsizetype at = random.bounded(int(text.size()));
                    query = text.mid(at, 1 + random.bounded(4));
                }
                QCOMPARE(folded.find(query), referenceSearch(query, text));
            }
        }
    }

    // Every range must cut the original at the right place: the found text, folded, equals the query.
    void rangesCoverTheFoundText()
    {
        const QString text = QString::fromUtf8("INT. CAF\u00C9 \u2014 NIGHT\nMa\u00EFa orders a caf\u00E9.\nCAFE\u0301 AU LAIT\n");
        const QList<TextRange> found = Screenplay::search(QStringLiteral("cafe"), text);
        // Checked before the loop, which would pass without testing anything if nothing were
        // found.
        QCOMPARE(found.size(), 3);
        for (const TextRange &range : found) {
            const QString piece = text.mid(range.location, range.length);
            // Searching the piece must give a single range over its whole length, {0, 4} for the
            // precomposed words and {0, 5} for the decomposed one.
            QCOMPARE(Screenplay::search(QStringLiteral("cafe"), piece), ranges({{0, piece.size()}}));
        }
    }

    // Speed is measured in bench_rewrite; here only that every occurrence of a long text lands.
    void longTextFindsEveryOccurrence()
    {
        const QString sentence = u"Wren walks to the caf\u00E9. "_s;
        const QString text = sentence.repeated(20000);
        const QList<TextRange> found = Screenplay::search(u"CAFE"_s, text);
        QCOMPARE(found.size(), 20000);
        // The sentence is 24 units long with the word at 18, so the last hit starts at 19999 * 24
        // + 18 = 479994.
        QCOMPARE(found.last(), (TextRange{19999 * sentence.size() + 18, 4}));

        // One letter found more often than a guess from the text's length, each after a dropped mark.
        const QString marked = u"e\u0301a"_s.repeated(50000);
        // The pattern takes three units with the "a" at offset 2, so hit k starts at 3 * k + 2.
        const QList<TextRange> letters = Screenplay::FoldedText(marked).find(u"A"_s);
        QCOMPARE(letters.size(), 50000);
        // Samples the start, the middle and the end: an error in mapping positions back that adds
        // up with each dropped mark is largest at the last hit.
        for (qsizetype k : {qsizetype(0), qsizetype(12345), qsizetype(49999)})
            QCOMPARE(letters.at(k), (TextRange{3 * k + 2, 1}));
        // The length is 2 because the mark belongs to the range of its "e".
        QCOMPARE(Screenplay::FoldedText(marked).find(u"E"_s).last(), (TextRange{3 * 49999, 2}));
    }
};

// Runs on a core application without a GUI. The moc file included below is needed because the
// Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestScriptSearch)
#include "tst_scriptsearch.moc"

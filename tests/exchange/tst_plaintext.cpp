/*
 * Checks how Exchange::readText splits a script into title, author and source, how
 * Exchange::writeText puts a header back on top, and what survives going out and in again. The
 * first tables pin single rules with short strings, the fixture rows repeat some of them on files,
 * and the last test takes whole scripts through both the text and the FDX route. The second
 * argument of readText is the title to fall back on, so an expected title of "fallback" or of the
 * file's base name means that the header supplied none.
 */
#include "exchange/exchange.h"
#include "exchange/fdx.h"
#include "helpers_exchange.h"
#include "model/screenplay.h"

#include <QDir>
#include <QStringDecoder>
#include <QTest>

using namespace ExchangeTest;

// Qt Test pairs a slot with its table by name, so a slot and its _data partner have to be renamed
// together. The slots run in the order they are declared.
class TestPlainText : public QObject {
    Q_OBJECT

private slots:
    void readText_data();
    void readText();
    void readFixture_data();
    void readFixture();
    void readStartsAFreshProject();
    void writeText_data();
    void writeText();
    void roundTrip_data();
    void roundTrip();
    void filesOfOtherTools_data();
    void filesOfOtherTools();
};

// Together the rows fix when a header exists: the first line, once leading byte-order marks are
// dropped, must begin with the key Title and a colon, in any case. The header then runs to the
// first blank line or to the end of the text.
void TestPlainText::readText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("source");

    const QString script = QStringLiteral("INT. HOUSE - DAY\n\nBob waits.");
    QTest::newRow("no header") << script << "fallback" << "" << script;
    QTest::newRow("empty text") << "" << "fallback" << "" << "";
    QTest::newRow("title and author trimmed, empty line consumed")
        << "Title:  Night Ferry \nAuthor:\tAnn Lee \n\nINT. FERRY - NIGHT" << "Night Ferry" << "Ann Lee"
        << "INT. FERRY - NIGHT";
    QTest::newRow("unicode spaces trimmed, line ends kept")
        << QStringLiteral("Title:\u00a0Ferry\u2003\n\nX") << "Ferry" << "" << "X";
    // The two keys treat an empty value differently: an empty title leaves the fallback in place,
    // while an empty author is simply empty.
    QTest::newRow("empty title keeps fallback, empty author set")
        << "Title:\nAuthor:\n\nX" << "fallback" << "" << "X";
    QTest::newRow("title of spaces keeps fallback") << "Title:   \n\nX" << "fallback" << "" << "X";
    // Only the first colon separates key and value, so "Ann: Lee: Jr" stays whole.
    QTest::newRow("authors key, colons kept") << "Title: A\nAuthors: Ann: Lee: Jr\n\nX" << "A"
                                              << "Ann: Lee: Jr" << "X";
    QTest::newRow("later lines override") << "Title: A\nAuthor: C\nTitle: B\nAuthor: D\n\nX" << "B" << "D"
                                          << "X";
    // The last title wins only if it has text; here the empty second one does not wipe out "A".
    QTest::newRow("empty title later keeps earlier") << "Title: A\nTitle:\n\nX" << "A" << "" << "X";
    QTest::newRow("keys in capitals, values keep case") << "TITLE: Big Night\nauthor: ann LEE\n\nX"
                                                        << "Big Night" << "ann LEE" << "X";
    // The indented line is neither joined to the value above it nor passed on to the script.
    QTest::newRow("other keys and lines dropped")
        << "Title: A\nCredit: by\n    continuation\nContact: x\n\nX" << "A" << "" << "X";
    QTest::newRow("header to the end") << "Title: A\nAuthor: B" << "A" << "B" << "";
    // The final line end leaves an empty last line, which closes the header and is consumed, so no
    // script remains.
    QTest::newRow("header and final empty line") << "Title: A\n" << "A" << "" << "";
    // A line of spaces also closes the header, but unlike an empty line it is kept as the first
    // line of the script.
    QTest::newRow("line of spaces ends header and stays") << "Title: A\n  \t\nX" << "A" << ""
                                                          << "  \t\nX";
    // Of the two empty lines one is consumed as the separator, and the other remains as the
    // leading line end of the source.
    QTest::newRow("only the first empty line consumed") << "Title: A\n\n\nX" << "A" << "" << "\nX";
    QTest::newRow("space before key, no header") << " Title: A\n\nX" << "fallback" << ""
                                                 << " Title: A\n\nX";
    QTest::newRow("author first, no header") << "Author: B\nTitle: A\n\nX" << "fallback" << ""
                                             << "Author: B\nTitle: A\n\nX";
    QTest::newRow("title later, no header") << "X\nTitle: A" << "fallback" << "" << "X\nTitle: A";
    QTest::newRow("key without colon, no header") << "Title A\n\nX" << "fallback" << "" << "Title A\n\nX";
    // Both marks at the start have to go, not just one, or the first line would not begin with the
    // key.
    QTest::newRow("byte-order marks at both ends")
        << QStringLiteral("\ufeff\ufeffTitle: A\n\nX\ufeff") << "A" << "" << "X";
    QTest::newRow("byte-order mark inside kept") << QStringLiteral("X\ufeffY") << "fallback" << ""
                                                 << QStringLiteral("X\ufeffY");
    // CR LF counts as one line end and a lone CR as one too, so the five line ends here come out
    // as five.
    QTest::newRow("CR LF and lone CR")
        << "Title: A\r\nAuthor: B\r\n\r\nINT. X\r\nY\rZ\r\n" << "A" << "B" << "INT. X\nY\nZ\n";
    QTest::newRow("CR CR is two line ends") << "X\r\rY" << "fallback" << "" << "X\n\nY";
}

void TestPlainText::readText()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, author);
    QFETCH(QString, source);

    const Draft draft = Exchange::readText(text, QStringLiteral("fallback"));
    QCOMPARE(draft.title, title);
    QCOMPARE(draft.author, author);
    QCOMPARE(draft.source, source);
}

void TestPlainText::readFixture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("source");

    QTest::newRow("header") << "header.fountain" << "Night Ferry" << "Ann Lee"
                            << "INT. FERRY - NIGHT\n\nWater everywhere.\n";
    QTest::newRow("bom and CR LF") << "bom-crlf.fountain" << "Crossing" << "Ann: Lee"
                                   << "INT. DECK - DAY\nWind.\nSpray.\n";
    QTest::newRow("header ended by spaces") << "header-spaces.fountain" << "Spaces End It" << "Bo"
                                            << "   \nEXT. ROAD - DAY\n";
    // The title key in this file has no value, so the expected title is the file's base name.
    QTest::newRow("empty values") << "header-empty-values.fountain" << "header-empty-values" << ""
                                  << "EXT. ROAD - DAY\n";
    QTest::newRow("no header") << "no-header.fountain" << "no-header" << ""
                               << " Title: Not a header\n\nEXT. ROAD - DAY\n";
    QTest::newRow("header only") << "header-only.fountain" << "Header Only" << "Ann" << "";
}

void TestPlainText::readFixture()
{
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(QString, author);
    QFETCH(QString, source);

    const QByteArray bytes = readBytes(ownFixture(file));
    // An empty read would otherwise show up as a puzzling mismatch in the title or source.
    QVERIFY(!bytes.isEmpty());
    const Draft draft = Exchange::readText(QString::fromUtf8(bytes), QFileInfo(file).completeBaseName());
    QCOMPARE(draft.title, title);
    QCOMPARE(draft.author, author);
    QCOMPARE(draft.source, source);
}

// The same text read twice must give two projects with different ids, each with the default goal
// and nothing carried over from elsewhere.
void TestPlainText::readStartsAFreshProject()
{
    const Draft first = Exchange::readText(QStringLiteral("Title: A\n\nX"), QStringLiteral("f"));
    const Draft second = Exchange::readText(QStringLiteral("Title: A\n\nX"), QStringLiteral("f"));
    QVERIFY(!first.id.isNull());
    QVERIFY(first.id != second.id);
    QCOMPARE(first.notes, QString());
    QCOMPARE(first.goal, 500);
    QVERIFY(first.snapshots.isEmpty());
    QVERIFY(!first.planning);
    QVERIFY(!first.projectFormat);
    // This asks whether a value is held at all: a draft label set to an empty string would fail
    // here, although it shows nothing.
    QVERIFY(!first.draftLabel && !first.contact && !first.basedOn);
    QVERIFY(!first.characterBible && !first.locationBible && !first.voiceMemos);
    QVERIFY(!first.importedFDX);
}

// The header is written even when both values are empty, so the output always starts with a Title
// line and readText finds a header whatever the script begins with.
void TestPlainText::writeText_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("text");

    QTest::newRow("header, blank line, script as it is")
        << "Night Ferry" << "Ann Lee" << "INT. FERRY - NIGHT\n\nWater.\n"
        << "Title: Night Ferry\nAuthor: Ann Lee\n\nINT. FERRY - NIGHT\n\nWater.\n";
    QTest::newRow("no final line end added") << "A" << "B" << "X" << "Title: A\nAuthor: B\n\nX";
    QTest::newRow("empty title and author still written") << "" << "" << "X" << "Title: \nAuthor: \n\nX";
    QTest::newRow("empty script") << "A" << "" << "" << "Title: A\nAuthor: \n\n";
    // The writer adds one space after the colon and trims nothing, so " A " gives two spaces
    // before the letter. Trimming is left to the reader.
    QTest::newRow("surrounding spaces kept") << " A " << " B " << "X" << "Title:  A \nAuthor:  B \n\nX";
    // A line end in a header value would end the header early and spill the rest into the script.
    QTest::newRow("line ends in title and author become spaces")
        << "Night\nFerry\r\nPart\rTwo" << "Ann\n\nLee" << "X" << "Title: Night Ferry Part Two\nAuthor: Ann  Lee\n\nX";
}

// Line ends in the header values are replaced one for one: CR LF gives a single space, while the
// two line feeds in "Ann\n\nLee" give two.
void TestPlainText::writeText()
{
    QFETCH(QString, title);
    QFETCH(QString, author);
    QFETCH(QString, source);
    QFETCH(QString, text);

    Draft draft;
    draft.title = title;
    draft.author = author;
    draft.source = source;
    // The notes and the draft label are filled in only so that the exact comparison fails if
    // either reaches the text.
    draft.notes = QStringLiteral("Notes are not written.");
    draft.draftLabel = QStringLiteral("Blue draft");
    QCOMPARE(Exchange::writeText(draft), text);
}

// Title and author have separate expected values because not every one survives: an empty title
// comes back as the fallback, and line ends come back as spaces. The source has no such column, as
// it must return unchanged.
void TestPlainText::roundTrip_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("readTitle");
    QTest::addColumn<QString>("readAuthor");

    QTest::newRow("plain") << "Night Ferry" << "Ann Lee" << "INT. FERRY - NIGHT\n\nWater.\n"
                           << "Night Ferry" << "Ann Lee";
    QTest::newRow("empty title falls back") << "" << "Ann" << "X" << "fallback" << "Ann";
    // The written header ends at its own empty line before the script's "Title:" line is reached,
    // so that line stays in the source.
    QTest::newRow("script starting with a key") << "A" << "B" << "Title: inside the script\n\nX" << "A"
                                                << "B";
    QTest::newRow("script starting with spaces line") << "A" << "B" << "   \nX" << "A" << "B";
    // The file then has two empty lines after the header. The reader consumes the first and hands
    // the second back as part of the script.
    QTest::newRow("script starting with empty line") << "A" << "B" << "\nX" << "A" << "B";
    QTest::newRow("title with line ends reads back whole") << "Night\nFerry" << "Ann\r\nLee" << "X"
                                                            << "Night Ferry" << "Ann Lee";
}

void TestPlainText::roundTrip()
{
    QFETCH(QString, title);
    QFETCH(QString, author);
    QFETCH(QString, source);
    QFETCH(QString, readTitle);
    QFETCH(QString, readAuthor);

    Draft draft;
    draft.title = title;
    draft.author = author;
    draft.source = source;
    const Draft read = Exchange::readText(Exchange::writeText(draft), QStringLiteral("fallback"));
    QCOMPARE(read.title, readTitle);
    QCOMPARE(read.author, readAuthor);
    QCOMPARE(read.source, source);
}

namespace {

// An empty title stands for a file with no expectations, because QHash::value returns a
// default-constructed Expected for an unknown key. Each entry therefore needs a title, or its
// checks are skipped.
struct Expected {
    QString title;
    QString author;
    QStringList headings;
    QStringList cueNames; // unique, sorted
};

// What the format itself says about some of these files.
QHash<QString, Expected> expectations()
{
    const QStringList somewhere = {QStringLiteral("EXT. SOMEWHERE - DAY")};
    const QStringList guys = {QStringLiteral("GURL"), QStringLiteral("GUY")};
    return {
        {"simple.fountain", {"simple", "", somewhere, guys}},
        {"utf-8-bom.fountain", {"utf-8-bom", "", somewhere, guys}},
        {"dialogue.fountain", {"dialogue", "", {}, {"GIRL", "GUY"}}},
        {"parenthetical.fountain", {"parenthetical", "", {}, {"JOHN DOE"}}},
        {"title-page.fountain", {"My Screenplay", "Your Name", {}, {}}},
        {"page-break.fountain", {"page-break", "", {"INT. SOMEWHERE - DAY"}, {}}},
        {"sections.fountain", {"sections", "", {"EXT. STREET - DAWN", "EXT. ALLEY - CONTINUOUS"}, {}}},
        {"scene-numbers.fountain",
         {"scene-numbers", "",
          {"INT. THE FIRST PLACE - DAY #1#", "INT. THE SECOND PLACE - NIGHT #2#", "INT. A THIRD PLACE - DAY",
           "INT. A FOURTH PLACE - DAY", "INT. A FIFTH PLACE - DAY #2-B#"},
          {}}},
        {"cyber-bob-ep1.fountain",
         {"cyber-bob-ep1", "Richard Alexander Hall",
          {"EXT. PARK--DAY", "EXT. SUBURBAN TRAFFIC INTERSECTION--DAY", "INT. TRAFFIC LIGHT HORIZONTAL BEAM--NIGHT"},
          {"BOB", "BOSS", "CYBER BOB", "CYBER BOSS", "DOG", "MARGARET"}}},
    };
}

// Works on its own copy of the list. The sort is case-sensitive, and the expected cue names have
// to be listed in that same order.
QStringList uniqueSorted(QStringList names)
{
    names.sort();
    names.removeDuplicates();
    return names;
}

} // namespace

void TestPlainText::filesOfOtherTools_data()
{
    QTest::addColumn<QString>("path");
    for (const QString &folder : {QStringLiteral("screenplain"), QStringLiteral("scripts")}) {
        const QDir dir(thirdPartyFixture(folder));
        // Sorting by name gives the rows the same order on each run. A new .fountain file in
        // either folder becomes a row by itself, even without an entry in expectations().
        const QStringList names = dir.entryList({QStringLiteral("*.fountain")}, QDir::Files, QDir::Name);
        // A folder that is missing or empty is a failing row, never a silent pass.
        if (names.isEmpty())
            QTest::newRow(qPrintable(folder + QStringLiteral(" (missing)"))) << dir.path();
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << dir.filePath(name);
    }
}

// Files written by other tools and people: each reads, keeps its headings and cues, and comes
// back the same through writing and reading again, as text and as FDX.
void TestPlainText::filesOfOtherTools()
{
    QFETCH(QString, path);

    const QByteArray bytes = readBytes(path);
    // The rows marked as missing carry a folder's path and are meant to end here.
    QVERIFY2(!bytes.isEmpty(), qPrintable(QStringLiteral("missing fixture ") + path));
    // A decoder is used because it reports invalid UTF-8, which QString::fromUtf8 would replace
    // without a word. The decoding happens when the result is turned into a QString, so hasError()
    // has to be asked after that.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    QVERIFY(!decoder.hasError());
    const QFileInfo file(path);
    const Draft draft = Exchange::readText(text, file.completeBaseName());

    // The script is the file's text after the header, every line end normalised.
    const QString body = Screenplay::normalize(text).remove(QChar(0xFEFF));
    // Compares only the end because the header has been taken off the front; an empty script
    // passes as well. Byte-order marks are removed from the whole body, while readText keeps one
    // inside the script, so this holds only for files without inner marks.
    QVERIFY(body.endsWith(draft.source));
    QVERIFY(!draft.source.contains(u'\r'));

    const auto expected = expectations().value(file.fileName());
    // Files without expectations skip this block but still go through both round trips below.
    if (!expected.title.isEmpty()) {
        QCOMPARE(draft.title, expected.title);
        QCOMPARE(draft.author, expected.author);
        QCOMPARE(textsOf(draft.source, Element::scene), expected.headings);
        QStringList cues;
        // A character speaks many times, so the cues are reduced to names first and the repeats
        // are dropped afterwards.
        for (const QString &cue : textsOf(draft.source, Element::character))
            cues.append(Screenplay::characterName(cue));
        QCOMPARE(uniqueSorted(cues), expected.cueNames);
    }

    // The title is never lost here: if the first read fell back on the base name, that name is now
    // written into the header and read from it.
    const Draft again = Exchange::readText(Exchange::writeText(draft), file.completeBaseName());
    QCOMPARE(again.title, draft.title);
    QCOMPARE(again.author, draft.author);
    QCOMPARE(again.source, draft.source);

    const FDX::ReadResult viaFDX = FDX::read(FDX::write(draft), file.completeBaseName());
    QVERIFY2(viaFDX.draft, qPrintable(viaFDX.error));
    // The parsed entries are compared instead of the raw source, because the FDX import writes
    // action with a leading exclamation mark that the original text need not have.
    QCOMPARE(describe(scriptOf(viaFDX.draft->source)), describe(scriptOf(draft.source)));
    QCOMPARE(viaFDX.draft->title, draft.title);
    QCOMPARE(viaFDX.draft->author, draft.author);
}

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestPlainText)
#include "tst_plaintext.moc"

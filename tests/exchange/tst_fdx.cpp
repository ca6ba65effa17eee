/*
 * Checks FDX::read and FDX::write with fixture files, with documents built in memory and against
 * each other. Import tests compare the source, title and author of the draft they get; export
 * tests take the written bytes apart with parseDocument, so a mistake that reader and writer have
 * in common still shows. A draft that was read carries the bytes it came from, and writing returns
 * exactly those until its source, title or author changes. Data-driven tests fetch their rows from
 * the slot of the same name ending in _data.
 */
#include "exchange/fdx.h"
#include "helpers_exchange.h"
#include "model/screenplay.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

using namespace ExchangeTest;

namespace {

// The arguments go in as raw markup, so a caller can place entity references or forbidden bytes,
// and has to escape anything meant as text. An empty titlePage leaves out the whole TitlePage
// element instead of writing an empty one.
QByteArray document(const QByteArray &content, const QByteArray &titlePage = QByteArray())
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FinalDraft DocumentType=\"Script\" Template=\"No\" "
           "Version=\"1\">\n<Content>\n"
        + content + "\n</Content>\n" + (titlePage.isEmpty() ? QByteArray() : "<TitlePage><Content>" + titlePage + "</Content></TitlePage>\n")
        + "</FinalDraft>\n";
}

// Nothing is escaped here: "&#13;" reaches the parser as a character reference and "&nbsp;" as a
// reference to an entity nobody declared.
QByteArray paragraph(const QByteArray &type, const QByteArray &text)
{
    return "<Paragraph Type=\"" + type + "\"><Text>" + text + "</Text></Paragraph>";
}

// A failed read does not stop the test. It logs the error and returns a default draft, so the
// checks in the calling test have to catch it.
Draft mustRead(const QByteArray &bytes, const QString &title = QStringLiteral("fallback"))
{
    const FDX::ReadResult result = FDX::read(bytes, title);
    if (!result.draft)
        qWarning("read failed: %s", qPrintable(result.error));
    return result.draft.value_or(Draft());
}

// Sets no imported file, so FDX::write has no kept bytes to return and builds the document from
// these three fields.
Draft project(const QString &title, const QString &author, const QString &source)
{
    Draft draft;
    draft.title = title;
    draft.author = author;
    draft.source = source;
    return draft;
}

using Paragraphs = QList<QPair<QString, QString>>;

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared
// here. A slot ending in _data is not a test itself; it runs first and fills the table for its
// namesake. There are no fields, so no test can depend on what an earlier one left behind.
class TestFDX : public QObject {
    Q_OBJECT

private slots:
    void readFixture_data();
    void readFixture();
    void readParagraphs_data();
    void readParagraphs();
    void readKeepsTheFile();
    void readFailures_data();
    void readFailures();
    void entityAmplificationIsRefused_data();
    void entityAmplificationIsRefused();
    void externalEntitiesNeverLoaded();
    void deepNestingIsHarmless();
    void write_data();
    void write();
    void writeDropsCharactersXmlForbids_data();
    void writeDropsCharactersXmlForbids();
    void writeDeclaration();
    void unchangedProjectExportsTheKeptBytes();
    void changedProjectExportsAFreshDocument_data();
    void changedProjectExportsAFreshDocument();
    void writeThenReadGivesTheSameScript_data();
    void writeThenReadGivesTheSameScript();
    void filesOfOtherTools_data();
    void filesOfOtherTools();
    void everyFileOfOtherToolsReads();
};

// The expected sources carry the markers that keep a line's element unambiguous: ! for action, @
// for a cue, > for a transition and a dot for a heading without a usual prefix. Where a file has
// no title of its own, the title column repeats the file's base name.
void TestFDX::readFixture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("source");

    QTest::newRow("cue, parentheticals and speech stay together")
        << "sequence.fdx" << "sequence" << ""
        << "!The door opens.\n\n@MARA\n(quietly)\nYou came back.\nI knew you would.\n\n>CUT TO:";
    QTest::newRow("blank-line rule and empty paragraphs")
        << "blank-lines.fdx" << "blank-lines" << "" << "@MARA\nOne.\n\n@JON\nTwo.\n\n!He sits.\n\nThree.";
    // As the expected source shows, paragraphs with a lower-case, missing or empty type are kept
    // as action rather than dropped.
    QTest::newRow("paragraph types by exact display name")
        << "types.fdx" << "types" << ""
        << "INT. KITCHEN - NIGHT\n\n.THE ROOF\n\n!General text.\n\n!Lower-case type.\n\n!No type.\n\n"
           "!Empty type.\n\n!CLOSE ON the key.";
    QTest::newRow("runs joined, text kept as it is, only Content's own paragraphs")
        << "runs.fdx" << "runs" << ""
        << "!Rain hammers the glass & the roof.\n\n!A sign: <OPEN>\n\n!  Kept as it is  ";
    // A line end inside a paragraph starts another line of the same element.
    QTest::newRow("line ends inside a paragraph")
        << "line-ends.fdx" << "line-ends" << ""
        << "!First line.\n!Second line.\n\n@MARA\nListen.\nI mean it.\nReally.\n\n@JON\nFine.";
    // Both speeches of a dual dialogue block are kept, one after the other.
    QTest::newRow("dual dialogue") << "dual-dialogue.fdx" << "dual-dialogue" << ""
                                   << "EXT. PIER - DAY\n\n@MARA\nNow!\n\n@JON\nNot yet!\n\n!They jump.";
    // Both encodings are held to one expected value. The escapes keep it independent of this
    // source file's own encoding, and the last character lies beyond U+FFFF, so it takes a
    // surrogate pair in a QString.
    const QString unicode = QString::fromUtf16(u"INT. CAF\u00c9 - DAY\n\n@ZO\u00cb\n\u4f60\u597d \U0001F600");
    QTest::newRow("UTF-8 with byte-order mark") << "bom-utf8.fdx" << "bom-utf8" << "" << unicode;
    QTest::newRow("UTF-16") << "utf16.fdx" << "utf16" << "" << unicode;
    // The spaces around the title are expected back: titles are not trimmed.
    QTest::newRow("title page") << "title-page.fdx" << " Second Title " << "Ann Lee & Bo Park" << "!Body.";
    QTest::newRow("title page without content") << "title-page-empty.fdx" << "title-page-empty" << "" << "";
    QTest::newRow("internal entity expanded, external ones not loaded")
        << "external-entity.fdx" << "external-entity" << "" << "![][] Hello there.";
}

void TestFDX::readFixture()
{
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(QString, author);
    QFETCH(QString, source);

    const QByteArray bytes = readBytes(ownFixture(file));
    QVERIFY(!bytes.isEmpty());
    // The base name is the fallback title, so "sequence.fdx" has to come back with the title
    // "sequence".
    const FDX::ReadResult result = FDX::read(bytes, QFileInfo(file).completeBaseName());
    QVERIFY2(result.draft, qPrintable(result.error));
    QVERIFY(result.error.isEmpty());
    QCOMPARE(result.draft->title, title);
    QCOMPARE(result.draft->author, author);
    QCOMPARE(result.draft->source, source);
}

void TestFDX::readParagraphs_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("titlePage");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("author");

    QTest::newRow("no paragraphs") << QByteArray() << QByteArray() << "" << "fallback" << "";
    // A cue and its speech are joined by one line end, while a cue that follows a speech gets a
    // blank line before it. Without that blank line, B would read as more of A's speech.
    QTest::newRow("character after dialogue set off")
        << paragraph("Character", "A") + paragraph("Dialogue", "x") + paragraph("Character", "B")
               + paragraph("Dialogue", "y")
        << QByteArray() << "@A\nx\n\n@B\ny" << "fallback" << "";
    // Without a cue before it the speech is set off by a blank line, yet it carries no marker.
    QTest::newRow("dialogue after action set off") << paragraph("Action", "Rain.") + paragraph("Dialogue", "Hi.")
                                                   << QByteArray() << "!Rain.\n\nHi." << "fallback" << "";
    // The file holds "beat" without brackets and the source gets "(beat)", because the brackets
    // are what mark a parenthetical within a speech.
    QTest::newRow("parenthetical after dialogue together")
        << paragraph("Character", "A") + paragraph("Dialogue", "x") + paragraph("Parenthetical", "beat")
               + paragraph("Dialogue", "y")
        << QByteArray() << "@A\nx\n(beat)\ny" << "fallback" << "";
    // The empty action must not count as the previous paragraph either. If it did, the speech
    // would be set off as after any action, giving "@A\n\nx" and parting it from its cue.
    QTest::newRow("empty paragraph does not break the pair")
        << paragraph("Character", "A") + paragraph("Action", "") + paragraph("Dialogue", "x") << QByteArray()
        << "@A\nx" << "fallback" << "";
    QTest::newRow("paragraph of spaces is a line")
        << paragraph("Action", "A") + paragraph("Action", "   ") << QByteArray() << "!A\n\n!   " << "fallback"
        << "";
    // Headings come out in upper case. "ext. road" has a prefix that marks it as a heading, while
    // "Road" has none and needs the leading dot.
    QTest::newRow("scene heading with and without prefix")
        << paragraph("Scene Heading", "ext. road") + paragraph("Scene Heading", "Road")
        << QByteArray() << "EXT. ROAD\n\n.ROAD" << "fallback" << "";
    // Written as character references because an XML parser turns raw carriage returns into line
    // feeds. The pair 13, 10 counts as one line end and the single 13 as another, so there are
    // three lines and no empty one.
    QTest::newRow("carriage return as line end") << paragraph("Action", "a&#13;&#10;b&#13;c") << QByteArray()
                                                 << "!a\n!b\n!c" << "fallback" << "";
    // Differs from the row of three spaces above: once the text has line ends and nothing else but
    // spaces, the paragraph counts as empty and leaves cue and speech together.
    QTest::newRow("only line ends and spaces is skipped")
        << paragraph("Character", "A") + paragraph("Action", "\n  \n") + paragraph("Dialogue", "x")
        << QByteArray() << "@A\nx" << "fallback" << "";
    QTest::newRow("title and author") << paragraph("Action", "x")
                                      << paragraph("Title", "Night Ferry") + paragraph("Author", "Ann")
                                      << "!x" << "Night Ferry" << "Ann";
    QTest::newRow("empty title keeps fallback") << paragraph("Action", "x") << paragraph("Title", "")
                                                << "!x" << "fallback" << "";
    // A later Title replaces an earlier one, and "Authors" is accepted as well as "Author".
    QTest::newRow("last title wins, authors key")
        << QByteArray() << paragraph("Title", "One") + paragraph("Title", "Two") + paragraph("Authors", "Bo")
        << "" << "Two" << "Bo";
    // Types are matched with their case, so "title" is not a title, and a paragraph without a type
    // is passed over.
    QTest::newRow("other title page types ignored")
        << QByteArray() << paragraph("Contact", "c") + paragraph("title", "lower") + "<Paragraph><Text>t</Text></Paragraph>"
        << "" << "fallback" << "";
    // In the script this pair would start a new line; in a title both characters stay as they are.
    QTest::newRow("title with line end kept") << QByteArray() << paragraph("Title", "Night&#13;\nFerry") << ""
                                              << "Night\r\nFerry" << "";
}

void TestFDX::readParagraphs()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, titlePage);
    QFETCH(QString, source);
    QFETCH(QString, title);
    QFETCH(QString, author);

    // Every row passes through document(), so an empty titlePage column tests a file without any
    // TitlePage element.
    const FDX::ReadResult result = FDX::read(document(content, titlePage), QStringLiteral("fallback"));
    QVERIFY2(result.draft, qPrintable(result.error));
    QCOMPARE(result.draft->source, source);
    QCOMPARE(result.draft->title, title);
    QCOMPARE(result.draft->author, author);
}

void TestFDX::readKeepsTheFile()
{
    const QByteArray bytes = readBytes(ownFixture(QStringLiteral("title-page.fdx")));
    const Draft first = mustRead(bytes);
    const Draft second = mustRead(bytes);
    // Has to come first, since the lines below dereference importedFDX.
    QVERIFY(first.importedFDX);
    QCOMPARE(first.importedFDX->data, bytes);
    QCOMPARE(first.importedFDX->source, first.source);
    QCOMPARE(first.importedFDX->title, first.title);
    QCOMPARE(first.importedFDX->author, first.author);
    QVERIFY(first.importedFDX->matches(first));

    QVERIFY(!first.id.isNull());
    // Reading the same bytes twice gives two drafts with different ids, so a second import does
    // not take the identity of the first.
    QVERIFY(first.id != second.id);
    // From here on the test covers fields the import does not fill from this file: they must hold
    // the values of a new draft.
    QCOMPARE(first.notes, QString());
    QCOMPARE(first.goal, 500);
    QVERIFY(first.snapshots.isEmpty());
    QVERIFY(!first.planning && !first.projectFormat && !first.draftLabel && !first.contact && !first.basedOn);
    QVERIFY(!first.characterBible && !first.locationBible && !first.voiceMemos);
}

void TestFDX::readFailures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("wellFormed"); // false: the parser's error; true: not a screenplay

    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("not xml") << QByteArray("Title: A screenplay\n\nINT. HOUSE\n") << false;
    QTest::newRow("truncated") << readBytes(ownFixture(QStringLiteral("truncated.fdx"))) << false;
    // Cutting off the last 20 bytes leaves a document that ends before its root element is closed.
    QTest::newRow("truncated shared file") << readBytes(ownFixture(QStringLiteral("sequence.fdx"))).chopped(20)
                                           << false;
    QTest::newRow("mismatched tags") << readBytes(ownFixture(QStringLiteral("mismatched.fdx"))) << false;
    QTest::newRow("second root") << readBytes(ownFixture(QStringLiteral("trailing-root.fdx"))) << false;
    // XML predefines only amp, lt, gt, quot and apos; nbsp comes from HTML and is unknown without
    // a declaration.
    QTest::newRow("undeclared entity") << document(paragraph("Action", "&nbsp;")) << false;
    // XML 1.0 forbids U+0001 even when it is written as a reference. The next row has the same
    // character as a raw byte.
    QTest::newRow("forbidden character reference") << document(paragraph("Action", "&#1;")) << false;
    QTest::newRow("raw control character") << document(paragraph("Action", "a\x01")) << false;
    // The bytes FF and FE never occur in UTF-8, which is the encoding that document() declares.
    QTest::newRow("invalid UTF-8") << document(paragraph("Action", "\xff\xfe")) << false;
    // Entity b refers twice to a, which holds 3000 characters, so it expands to 6000. That is
    // beyond the 4096 characters QXmlStreamReader allows by default, and the error is the parser's
    // own.
    QTest::newRow("one entity beyond the parser's limit")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE FinalDraft [<!ENTITY a \"" + QByteArray(3000, 'a')
                      + "\"><!ENTITY b \"&a;&a;\">]><FinalDraft><Content>" + paragraph("Action", "&b;")
                      + "</Content></FinalDraft>")
        << false;
    // The XML error wins over the wrong root, so the reader cannot give its verdict at the root
    // element; it has to parse on to the end first.
    QTest::newRow("wrong root, malformed later") << readBytes(ownFixture(QStringLiteral("wrong-root-malformed.fdx")))
                                                 << false;
    QTest::newRow("wrong root") << readBytes(ownFixture(QStringLiteral("wrong-root.fdx"))) << true;
    QTest::newRow("root name in other case") << QByteArray("<finaldraft><Content/></finaldraft>") << true;
    // The local name is right but the root lies in a namespace, so comparing the local name alone
    // would wrongly accept it.
    QTest::newRow("prefixed root") << QByteArray("<fd:FinalDraft xmlns:fd=\"urn:x\"><Content/></fd:FinalDraft>")
                                   << true;
    QTest::newRow("no Content child") << readBytes(ownFixture(QStringLiteral("no-content.fdx"))) << true;
    // The Content inside TitlePage does not stand in for the script's own Content, which must be a
    // direct child of the root.
    QTest::newRow("only a title page") << QByteArray("<FinalDraft><TitlePage><Content/></TitlePage></FinalDraft>")
                                       << true;
}

void TestFDX::readFailures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, wellFormed);

    QElapsedTimer timer;
    timer.start();
    const FDX::ReadResult result = FDX::read(bytes, QStringLiteral("fallback"));
    // The time limit makes a parse that takes far too long on broken input fail the test, even if
    // it ends in the right error.
    QVERIFY(timer.elapsed() < 5000);
    QVERIFY(!result.draft);
    if (wellFormed) {
        QCOMPARE(result.error, FDX::corruptFileMessage());
    } else {
        QVERIFY2(result.error.startsWith(QStringLiteral("The file is not well-formed XML (line ")),
                 qPrintable(result.error));
        // The prefix checked above is 38 characters long, so a length over 40 shows that something
        // follows it, such as the line number and the parser's message.
        QVERIFY(result.error.size() > 40);
    }
}

// Each reference stays under the parser's own limit, but together they would expand a small file
// to gigabytes of text.
void TestFDX::entityAmplificationIsRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("many references to a long entity") << "entity-amplification.fdx";
    QTest::newRow("many references to a nested entity") << "entity-chain.fdx";
    QTest::newRow("exponential nesting") << "entity-expansion.fdx";
}

void TestFDX::entityAmplificationIsRefused()
{
    QFETCH(QString, file);
    const QByteArray bytes = readBytes(ownFixture(file));
    QVERIFY(!bytes.isEmpty());
    QElapsedTimer timer;
    timer.start();
    const FDX::ReadResult result = FDX::read(bytes, QStringLiteral("fallback"));
    QVERIFY(timer.elapsed() < 2000);
    QVERIFY(!result.draft);
    // The exact text matters: it shows that the refusal comes from the reader's own estimate of
    // the expansion and not from a parser error met on the way.
    QCOMPARE(result.error,
             QStringLiteral("The file is not read: its XML entities would expand to far more text than the file holds."));

    // A cycle of entities is refused as well, before the parser would find it.
    const QByteArray cycle = "<?xml version=\"1.0\"?><!DOCTYPE FinalDraft [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]>"
                             "<FinalDraft><Content><Paragraph><Text>&a;</Text></Paragraph></Content></FinalDraft>";
    const FDX::ReadResult cyclic = FDX::read(cycle, QStringLiteral("fallback"));
    QVERIFY(!cyclic.draft);
    // Only the presence of an error is checked here, not its wording.
    QVERIFY(!cyclic.error.isEmpty());
}

// The files exist and can be read, so a reader that did load external entities would succeed, and
// their text would turn up in the draft.
void TestFDX::externalEntitiesNeverLoaded()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString secretPath = dir.filePath(QStringLiteral("secret.txt"));
    QFile secret(secretPath);
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("TOP-SECRET");
    secret.close();
    const QString dtdPath = dir.filePath(QStringLiteral("script.dtd"));
    QFile dtd(dtdPath);
    QVERIFY(dtd.open(QIODevice::WriteOnly));
    dtd.write("<!ENTITY fromdtd \"DTD-TEXT\">");
    dtd.close();

    const QByteArray secretUrl = QUrl::fromLocalFile(secretPath).toEncoded();
    const QByteArray dtdUrl = QUrl::fromLocalFile(dtdPath).toEncoded();
    // Tries three ways in: an external DTD, a general entity and a parameter entity that pull in
    // local files. As the DTD is external and standalone is "no", XML does not treat fromdtd as an
    // error when its declaration was not read, so the document still has to be accepted.
    const QByteArray bytes = "<?xml version=\"1.0\" standalone=\"no\"?>\n<!DOCTYPE FinalDraft SYSTEM \"" + dtdUrl
        + "\" [\n<!ENTITY secret SYSTEM \"" + secretUrl + "\">\n<!ENTITY % param SYSTEM \"" + secretUrl
        + "\">\n%param;\n]>\n<FinalDraft><Content>" + paragraph("Action", "a&secret;b&fromdtd;c")
        + "</Content><TitlePage><Content>" + paragraph("Title", "&secret;") + "</Content></TitlePage></FinalDraft>";
    const FDX::ReadResult result = FDX::read(bytes, QStringLiteral("fallback"));
    QVERIFY2(result.draft, qPrintable(result.error));
    // Both references vanish without a trace, which leaves the a, b and c around them.
    QCOMPARE(result.draft->source, QStringLiteral("!abc"));
    // The title consists of nothing but the reference, so it ends up empty and the fallback
    // applies.
    QCOMPARE(result.draft->title, QStringLiteral("fallback"));
}

// With 50000 rounds of two elements each, the first document is 100000 levels deep. A reader that
// called itself for each level would run out of stack.
void TestFDX::deepNestingIsHarmless()
{
    const int depth = 50000;
    QByteArray nested;
    for (int i = 0; i < depth; ++i)
        nested += "<Paragraph Type=\"Action\"><DualDialogue>";
    nested += "<Text>deep</Text>";
    for (int i = 0; i < depth; ++i)
        nested += "</DualDialogue></Paragraph>";
    const FDX::ReadResult result = FDX::read(document(nested + paragraph("Action", "after")), QStringLiteral("f"));
    QVERIFY2(result.draft, qPrintable(result.error));
    // The text "deep" belongs to a DualDialogue and not to a Paragraph, so it is no part of the
    // script. The paragraph after the nest shows that the reader finds its way back to the level
    // of Content.
    QCOMPARE(result.draft->source, QStringLiteral("!after"));

    QByteArray text = "<Paragraph Type=\"Action\"><Text>";
    for (int i = 0; i < depth; ++i)
        text += "<b>";
    text += "x";
    for (int i = 0; i < depth; ++i)
        text += "</b>";
    text += "</Text></Paragraph>";
    const FDX::ReadResult inText = FDX::read(document(text), QStringLiteral("f"));
    QVERIFY2(inText.draft, qPrintable(inText.error));
    // Here the nesting is inside Text, and the x counts as the paragraph's text however deep it
    // lies.
    QCOMPARE(inText.draft->source, QStringLiteral("!x"));
}

void TestFDX::write_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("source");
    QTest::addColumn<Paragraphs>("content");
    QTest::addColumn<Paragraphs>("titlePage");

    using P = QPair<QString, QString>;
    // The document holds the display text: markers are gone, and the cue, the transition and the
    // heading are in upper case, so "@Mara" becomes "MARA" and ".deck" becomes "DECK".
    QTest::newRow("every element, markers removed")
        << "Night Ferry" << "Ann Lee"
        << "INT. FERRY - NIGHT\n\n!Water everywhere.\n\n@Mara\n(quietly)\nHold on.\n\n>cut to:\n\n.deck"
        << Paragraphs{P{"Scene Heading", "INT. FERRY - NIGHT"}, P{"Action", "Water everywhere."},
                      P{"Character", "MARA"}, P{"Parenthetical", "(quietly)"}, P{"Dialogue", "Hold on."},
                      P{"Transition", "CUT TO:"}, P{"Scene Heading", "DECK"}}
        << Paragraphs{P{"Title", "Night Ferry"}, P{"Author", "Ann Lee"}};
    // The line of three spaces counts as blank, and the note leaves no empty paragraph behind.
    QTest::newRow("blank lines and notes not written")
        << "A" << "B" << "\n\n[[a note]]\n\n!Rain.\n   \n\n!Wind."
        << Paragraphs{P{"Action", "Rain."}, P{"Action", "Wind."}}
        << Paragraphs{P{"Title", "A"}, P{"Author", "B"}};
    QTest::newRow("empty author leaves it out") << "A" << "" << "" << Paragraphs{} << Paragraphs{P{"Title", "A"}};
    // The title page keeps its Title paragraph even when there is no text for it, unlike Author.
    QTest::newRow("empty title still written") << "" << "" << "" << Paragraphs{} << Paragraphs{P{"Title", ""}};
    QTest::newRow("title and author untrimmed, special characters")
        << " A & <B> \"q\" " << " Ann's " << "!x < y & z"
        << Paragraphs{P{"Action", "x < y & z"}}
        << Paragraphs{P{"Title", " A & <B> \"q\" "}, P{"Author", " Ann's "}};
}

void TestFDX::write()
{
    QFETCH(QString, title);
    QFETCH(QString, author);
    QFETCH(QString, source);
    QFETCH(Paragraphs, content);
    QFETCH(Paragraphs, titlePage);

    const ParsedDocument parsed = parseDocument(FDX::write(project(title, author, source)));
    QVERIFY(parsed.wellFormed);
    QCOMPARE(parsed.rootAttributes,
             QStringList({"DocumentType=Script", "Template=No", "Version=1"}));
    // Both children are required in this order in every row, also when the script is empty.
    QCOMPARE(parsed.rootChildren, QStringList({"Content", "TitlePage"}));
    QCOMPARE(parsed.content, content);
    QCOMPARE(parsed.titlePage, titlePage);
    QVERIFY(parsed.oneTextPerParagraph);
}

void TestFDX::writeDropsCharactersXmlForbids_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");

    // The literal is split before the b because b is a hexadecimal digit and would otherwise
    // become part of the escape \x1f. The surrogate rows are split for the same reason.
    QTest::newRow("C0 controls") << QStringLiteral("a\x01\x08\x0b\x0c\x1b\x1f""b") << "ab";
    QTest::newRow("tab kept") << "a\tb" << "a\tb";
    // A parser turns a raw carriage return into a line feed. Getting \r back therefore requires
    // the writer to put it out as a character reference.
    QTest::newRow("line ends kept") << "a\r\nb\rc\nd" << "a\r\nb\rc\nd";
    QTest::newRow("lone high surrogate") << QString::fromUtf16(u"a\xD83D" u"b") << "ab";
    QTest::newRow("lone low surrogate") << QString::fromUtf16(u"a\xDE00" u"b") << "ab";
    // A low surrogate followed by a high one forms no pair, so each is dropped as a lone one.
    QTest::newRow("reversed pair") << QString::fromUtf16(u"a\xDE00\xD83D" u"b") << "ab";
    QTest::newRow("surrogate pair kept") << QString::fromUtf16(u"a\U0001F600b") << QString::fromUtf16(u"a\U0001F600b");
    QTest::newRow("non-characters FFFE FFFF") << QString::fromUtf16(u"a\xFFFE\xFFFF" u"b") << "ab";
    QTest::newRow("other text kept") << QString::fromUtf16(u"\u00e9\u4f60\u200b\uFFFD") << QString::fromUtf16(u"\u00e9\u4f60\u200b\uFFFD");
}

void TestFDX::writeDropsCharactersXmlForbids()
{
    QFETCH(QString, text);
    QFETCH(QString, written);

    // In the title and author everything the text holds is written; in the script, a line's text.
    const QByteArray bytes = FDX::write(project(text, text, QStringLiteral("!") + QString(text).remove(u'\n').remove(u'\r')));
    const ParsedDocument parsed = parseDocument(bytes);
    QVERIFY2(parsed.wellFormed, bytes.constData());
    // Entry 0 is the title and entry 1 the author. value() gives an empty pair if one is absent,
    // so the comparison fails instead of the access going out of range.
    QCOMPARE(parsed.titlePage.value(0).second, written);
    QCOMPARE(parsed.titlePage.value(1).second, written);

    const Draft read = mustRead(bytes);
    QCOMPARE(read.title, written);
    QCOMPARE(read.author, written);
}

void TestFDX::writeDeclaration()
{
    const QByteArray bytes = FDX::write(project(QStringLiteral("A"), QString(), QStringLiteral("!x")));
    const ParsedDocument parsed = parseDocument(bytes);
    QCOMPARE(parsed.declaration, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // Pretty-printed: one element per line.
    QVERIFY(bytes.count('\n') >= 10);
}

void TestFDX::unchangedProjectExportsTheKeptBytes()
{
    // The draft's source does not record split runs, dual dialogue or entity declarations, so a
    // document built afresh could not equal these files; only the kept bytes can.
    const QStringList files = {QStringLiteral("title-page.fdx"), QStringLiteral("runs.fdx"),
                               QStringLiteral("dual-dialogue.fdx"), QStringLiteral("external-entity.fdx")};
    for (const QString &file : files) {
        const QByteArray bytes = readBytes(ownFixture(file));
        Draft draft = mustRead(bytes);
        QCOMPARE(FDX::write(draft), bytes);
        // Nothing but the script, title and author counts.
        draft.notes = QStringLiteral("New notes");
        draft.goal = 900;
        draft.snapshots.append(Snapshot());
        draft.draftLabel = QStringLiteral("Pink");
        QCOMPARE(FDX::write(draft), bytes);
    }
}

void TestFDX::changedProjectExportsAFreshDocument_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");

    // The value is unused in this row: the test appends one character to the source instead.
    QTest::newRow("script one character") << "source" << "";
    QTest::newRow("title") << "title" << "Another Title";
    QTest::newRow("author") << "author" << "Someone Else";
    QTest::newRow("author emptied") << "author" << "";
    // Equal only after normalisation is still a change.
    QTest::newRow("title in another normal form") << "title" << QString::fromUtf16(u"Se\u0301ance");
}

void TestFDX::changedProjectExportsAFreshDocument()
{
    QFETCH(QString, field);
    QFETCH(QString, value);

    // The title holds é as the single code point U+00E9, written as its two UTF-8 bytes. The row
    // with e and U+0301 looks the same on screen but differs in its code points. The literal is
    // split because the a after it is a hexadecimal digit.
    const QByteArray bytes = document(paragraph("Scene Heading", "INT. CAFE - DAY") + paragraph("Character", "MARA")
                                          + paragraph("Dialogue", "Coffee."),
                                      paragraph("Title", "S\xc3\xa9" "ance") + paragraph("Author", "Ann"));
    Draft draft = mustRead(bytes);
    if (field == QLatin1StringView("source"))
        draft.source += u'!';
    else if (field == QLatin1StringView("title"))
        draft.title = value;
    else
        draft.author = value;

    QVERIFY(!draft.importedFDX->matches(draft));
    const QByteArray written = FDX::write(draft);
    QVERIFY(written != bytes);
    QVERIFY(parseDocument(written).wellFormed);
    const Draft read = mustRead(written);
    // Compares elements and display texts, not the raw source, since the reader may mark a line
    // differently from the source that was written.
    QCOMPARE(describe(scriptOf(read.source)), describe(scriptOf(draft.source)));
    QCOMPARE(read.title, draft.title);
    QCOMPARE(read.author, draft.author);
    // The new file's kept bytes are the new ones.
    QCOMPARE(FDX::write(read), written);
}

void TestFDX::writeThenReadGivesTheSameScript_data()
{
    QTest::addColumn<QString>("source");

    // Most lines here have no marker, and "Water." would be read back as "!Water.". The script is
    // the same all the same, which is what this test compares.
    QTest::newRow("every element") << "INT. FERRY - NIGHT\n\nWater.\nMore water.\n\nMARA\n(quietly)\nHold on.\n"
                                      "Tight.\n\nJON\nNo.\n\n>CUT TO:\n\nEXT. DECK - DAY\n\n!LOUD ACTION.";
    QTest::newRow("notes and blank lines") << "[[note]]\n\n\nINT. A - DAY\n\n\nx\n\n[[another]]";
    QTest::newRow("forced elements") << ".ROOF\n\n@mara\nHi.\n\n>fade out.";
    QTest::newRow("unicode") << QString::fromUtf16(u"INT. CAF\u00c9 - DAY\n\nZo\u00eb waits \U0001F600.\n\nZO\u00cb\nBonjour.");
}

void TestFDX::writeThenReadGivesTheSameScript()
{
    QFETCH(QString, source);

    const Draft draft = project(QStringLiteral("T"), QStringLiteral("A"), source);
    const Draft read = mustRead(FDX::write(draft));
    QCOMPARE(describe(scriptOf(read.source)), describe(scriptOf(source)));
}

// Headings and cues are listed in script order with repeats, so GUY stands twice where he speaks
// twice. An empty list requires that there are none.
void TestFDX::filesOfOtherTools_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QStringList>("cues");

    QTest::newRow("simple") << "simple.fdx" << QStringList{"EXT. SOMEWHERE - DAY"}
                            << QStringList{"GUY", "GURL", "GUY"};
    QTest::newRow("utf-8-bom") << "utf-8-bom.fdx" << QStringList{"EXT. SOMEWHERE - DAY"}
                               << QStringList{"GUY", "GURL", "GUY"};
    QTest::newRow("dialogue") << "dialogue.fdx" << QStringList{} << QStringList{"GIRL", "GUY"};
    QTest::newRow("dialogue-with-blank-line") << "dialogue-with-blank-line.fdx" << QStringList{}
                                              << QStringList{"DEALER"};
    QTest::newRow("dual-dialogue") << "dual-dialogue.fdx" << QStringList{} << QStringList{"GIRL", "GUY"};
    QTest::newRow("extended-characters") << "extended-characters.fdx" << QStringList{} << QStringList{};
    QTest::newRow("forced-action") << "forced-action.fdx" << QStringList{} << QStringList{};
    QTest::newRow("indentation") << "indentation.fdx" << QStringList{"EXT. INDENTATION TEST"} << QStringList{};
    QTest::newRow("parenthetical") << "parenthetical.fdx" << QStringList{} << QStringList{"JOHN DOE"};
}

// Files written by other tools: each reads, keeps its headings and cues, exports unchanged while
// untouched, and comes back the same through a fresh document.
void TestFDX::filesOfOtherTools()
{
    QFETCH(QString, file);
    QFETCH(QStringList, headings);
    QFETCH(QStringList, cues);

    const QByteArray bytes = readBytes(thirdPartyFixture(QStringLiteral("screenplain/") + file));
    QVERIFY2(!bytes.isEmpty(), qPrintable(QStringLiteral("missing fixture ") + file));

    const FDX::ReadResult result = FDX::read(bytes, QFileInfo(file).completeBaseName());
    QVERIFY2(result.draft, qPrintable(result.error));
    // Refers into result, which therefore has to stay alive and unchanged to the end of the test.
    const Draft &draft = *result.draft;
    QCOMPARE(textsOf(draft.source, Element::scene), headings);
    QCOMPARE(textsOf(draft.source, Element::character), cues);
    QCOMPARE(FDX::write(draft), bytes);

    // Changing the title of a copy is enough to stop the kept bytes from being used, so the script
    // now has to survive a newly built document.
    Draft changed = draft;
    changed.title = QStringLiteral("Changed");
    const QByteArray written = FDX::write(changed);
    QVERIFY(parseDocument(written).wellFormed);
    const Draft read = mustRead(written);
    QCOMPARE(describe(scriptOf(read.source)), describe(scriptOf(draft.source)));
    QCOMPARE(read.title, changed.title);
}

// Every FDX file of other tools reads (none declares an encoding that is refused), and each of its
// dialogue paragraphs under a cue reads back as a line of dialogue.
void TestFDX::everyFileOfOtherToolsReads()
{
    int files = 0;
    // An empty name gives the fixture directory itself, and its subdirectories are searched as
    // well, so a new file is covered without a row in a table.
    QDirIterator it(thirdPartyFixture(QString()), {QStringLiteral("*.fdx")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        ++files;
        const QByteArray bytes = readBytes(path);
        const FDX::ReadResult result = FDX::read(bytes, QStringLiteral("f"));
        QVERIFY2(result.draft, qPrintable(path + QStringLiteral(": ") + result.error));
        const QStringList dialogue = textsOf(result.draft->source, Element::dialogue);
        // parseDocument lists only the direct children of Content, so speeches nested in a dual
        // dialogue block are not looked for here.
        for (const auto &[type, text] : parseDocument(bytes).content) {
            // Text with a line end is left out because it becomes several lines, and no single one
            // would equal it. Blank text gives no line of dialogue to find. The rest is compared
            // without the spaces around it.
            if (type == QLatin1StringView("Dialogue") && !text.contains(u'\n') && !text.trimmed().isEmpty()
                && !dialogue.contains(text.trimmed()))
                QFAIL(qPrintable(path + QStringLiteral(": dialogue not kept: ") + text));
        }
    }
    // With a wrong path the loop would never run and the test would pass without having read
    // anything.
    QVERIFY(files >= 10);
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc include that follows
// is required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestFDX)
#include "tst_fdx.moc"

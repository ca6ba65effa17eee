/*
 * Feeds FDX::read documents that are oversized, oddly encoded or full of Fountain markers, and
 * checks either the source of the draft it returns or the wording of its refusal. The helpers load
 * stored fixtures, widen text to UTF-16 and wrap paragraphs in a minimal document; the _data slots
 * build rows from them, and the slot of the same name reads one row at a time. The round-trip
 * tests import a document, clear importedFDX on the draft, write it with FDX::write and read that
 * back, so that the second import rests on the draft's own fields.
 */
#include "exchange/exchange.h"
#include "exchange/fdx.h"
#include "helpers_exchange.h"
#include "model/screenplay.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <sys/resource.h>

using namespace ExchangeTest;

namespace {

// INKWARDEN_TEST_FIXTURES has to expand to a string literal, because it is joined to the folder
// name at compile time.
QString hostile(const QString &name)
{
    return QStringLiteral(INKWARDEN_TEST_FIXTURES "/hostile/") + name;
}

// The fixture's bytes, decompressed when it is stored compressed.
QByteArray hostileBytes(const QString &name)
{
    if (!name.endsWith(QLatin1String(".gz")))
        return readBytes(hostile(name));
    // Needs a gzip program on the path; the fixture goes in by name and its decompressed bytes
    // come back on standard output.
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), hostile(name)});
    // A gzip that cannot start, runs past 20 seconds or exits with an error gives an empty array,
    // which boundedOrRefused rejects before it reads anything.
    if (!gzip.waitForFinished(20000) || gzip.exitCode() != 0)
        return {};
    return gzip.readAllStandardOutput();
}

// The most memory this process has held so far, in MB.
qint64 peakMegabytes()
{
    // The figure is a high-water mark that does not fall when memory is freed, so it also counts
    // the rows built beforehand and the reads of earlier rows.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes, so one division by 1024 gives megabytes.
    return usage.ru_maxrss / 1024;
}

// The ASCII text in UTF-16, little-endian, after a byte-order mark.
QByteArray utf16(const QByteArray &ascii)
{
    // U+FEFF in little-endian order is FF FE. Rows that need the text without a mark cut these two
    // bytes off again with sliced(2).
    QByteArray wide("\xFF\xFE");
    wide.reserve(2 + 2 * ascii.size());
    // A zero high byte is also right for bytes above 7F when they are meant as Latin-1: E9 becomes
    // E9 00, which is U+00E9. The UTF-16 rows in encodings_data rely on that.
    for (char c : ascii)
        wide.append(c).append('\0');
    return wide;
}

// The content is pasted in as it stands, so it has to be well-formed XML already.
QByteArray document(const QByteArray &content)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FinalDraft DocumentType=\"Script\" Version=\"1\">\n<Content>\n"
        + content + "\n</Content>\n</FinalDraft>\n";
}

// Nothing is escaped here: an ampersand or a less-than sign in the text would make the document
// malformed and test something else.
QByteArray paragraph(const QByteArray &type, const QByteArray &text)
{
    return "<Paragraph Type=\"" + type + "\"><Text>" + text + "</Text></Paragraph>";
}

} // namespace

// Files built to make a trusting reader hang, take gigabytes or lose text: each is read within
// two seconds and a few hundred MB, or refused with a message.
class TestHostileFDX : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An empty refusal means the bytes must be read; otherwise it is a phrase the error has to
    // contain. Qt Test builds the whole table before the first row runs, so all these arrays are
    // in memory together.
    void boundedOrRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal"); // empty: read

        // Entity names in Latin-1: only the parser's own reading of the file finds the references.
        QTest::newRow("Latin-1 entity name") << hostileBytes(QStringLiteral("fdx-latin1-entity-64KB.fdx.gz"))
                                             << QStringLiteral("entities would expand");
        // Another encoding the parser honours, and a name it reads otherwise than UTF-8 does.
        QByteArray latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE FinalDraft [<!ENTITY \xe9\xe9 \""
            + QByteArray(3000, 'B') + "\">]><FinalDraft><Content><Paragraph><Text>";
        // 2000 references to a 3000-character entity stand for 6,000,000 characters, though the
        // file itself is only about 11 KB.
        for (int i = 0; i < 2000; ++i)
            latin += "&\xe9\xe9;";
        latin += "</Text></Paragraph></Content></FinalDraft>";
        QTest::newRow("Latin-1 entity, built here") << latin << QStringLiteral("entities would expand");

        // Declared EBCDIC: neither "&" nor "<" and "=" are the ASCII bytes a check on the raw file
        // would count.
        QTest::newRow("EBCDIC entity references") << hostileBytes(QStringLiteral("fdx-entity-ebcdic-64KB.fdx.gz"))
                                                  << QStringLiteral("text encoding (IBM037)");
        QTest::newRow("EBCDIC attributes") << hostileBytes(QStringLiteral("fdx-attributes-ebcdic-1MB.fdx.gz"))
                                           << QStringLiteral("text encoding (IBM037)");
        // Encodings that are read: the checks see the text as the parser decodes it.
        QByteArray wideEntities = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><!DOCTYPE FinalDraft [<!ENTITY e \""
            + QByteArray(3000, 'B') + "\">]><FinalDraft><Content><Paragraph><Text>";
        // The text is put together in single bytes and widened as a whole by utf16() when the row
        // is added. It expands to the same 6,000,000 characters.
        for (int i = 0; i < 2000; ++i)
            wideEntities += "&e;";
        wideEntities += "</Text></Paragraph></Content></FinalDraft>";
        QTest::newRow("UTF-16 entity references") << utf16(wideEntities) << QStringLiteral("entities would expand");
        // Byte 8A is a letter in windows-1252 but a control character in ISO-8859-1, so this
        // entity name is a valid one only when the declared encoding is followed.
        QByteArray windowsEntities = "<?xml version=\"1.0\" encoding=\"windows-1252\"?><!DOCTYPE FinalDraft "
                                     "[<!ENTITY \xe9\x8a \"" + QByteArray(3000, 'B') + "\">]><FinalDraft><Content><Paragraph><Text>";
        for (int i = 0; i < 2000; ++i)
            windowsEntities += "&\xe9\x8a;";
        windowsEntities += "</Text></Paragraph></Content></FinalDraft>";
        QTest::newRow("windows-1252 entity name") << windowsEntities << QStringLiteral("entities would expand");

        // A DTD default on every paragraph: read, the default ignored.
        QTest::newRow("DTD default attribute") << hostileBytes(QStringLiteral("fdx-attlist-default-1.2MB.fdx.gz"))
                                               << QString();

        // Qt compares each attribute with every earlier one of its element.
        QByteArray crowded = "<FinalDraft><Content><Paragraph";
        // The number keeps each name distinct; a repeated attribute would make the XML malformed
        // and get it refused for another reason. Comparing 200,000 names pairwise takes about 20
        // billion comparisons, from a file of roughly 2 MB.
        for (int i = 0; i < 200000; ++i)
            crowded += " a" + QByteArray::number(i) + "=\"\"";
        crowded += "/></Content></FinalDraft>";
        QTest::newRow("200,000 attributes on one element") << crowded << QStringLiteral("attributes");
        QTest::newRow("200,000 attributes in UTF-16")
            << utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + crowded) << QStringLiteral("attributes");
        QByteArray many = "<FinalDraft><Content>";
        // With 900 attributes no element stands out, but 600 of them hold 540,000 attributes and
        // cost about 243 million comparisons, so the sum over the document has to count too. Names
        // may start again at a0 because they need to be unique only within one element.
        for (int e = 0; e < 600; ++e) {
            many += "<Paragraph";
            for (int i = 0; i < 900; ++i)
                many += " a" + QByteArray::number(i) + "=\"\"";
            many += "/>";
        }
        many += "</Content></FinalDraft>";
        QTest::newRow("900 attributes on each of 600 elements") << many << QStringLiteral("attributes");
    }

    void boundedOrRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        // Stops a missing fixture or a failed gzip here, before an empty input could be taken for
        // a refusal.
        QVERIFY(!bytes.isEmpty());
        QElapsedTimer timer;
        timer.start();
        // Only the read is timed; building and decompressing the input happened in the data slot.
        const FDX::ReadResult result = FDX::read(bytes, QStringLiteral("hostile"));
        const qint64 elapsed = timer.elapsed();
        QVERIFY2(elapsed < 2000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
        QVERIFY2(peakMegabytes() < 300, qPrintable(QStringLiteral("%1 MB").arg(peakMegabytes())));
        if (refusal.isEmpty()) {
            QVERIFY2(result.draft, qPrintable(result.error));
            // Only the DTD default row gets this far. Source shorter than the file shows that the
            // default was not copied into the script for each paragraph.
            QVERIFY(result.draft->source.size() < bytes.size());
        } else {
            QVERIFY(!result.draft);
            QVERIFY2(result.error.contains(refusal), qPrintable(result.error));
        }
    }

    // What the file declares, or its bytes show, decides how it is decoded; only encodings
    // screenplay files are written in are read.
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("source"); // empty: refused
        QTest::addColumn<QString>("refused");

        // Byte E9 is the same letter in ISO-8859-1, windows-1252 and ISO-8859-15, so one body and
        // one expected source serve all three.
        const QByteArray body = "<FinalDraft><Content>" + paragraph("Action", "Caf\xe9.") + "</Content></FinalDraft>";
        // The leading exclamation mark is Fountain's forced action, which is how an Action
        // paragraph is expected in the source.
        const QString cafe = QStringLiteral("!Caf\u00e9.");
        auto declared = [&](const QByteArray &encoding) {
            return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>" + body;
        };
        // E9 on its own is not valid UTF-8, so the letter is replaced by its two-byte form C3 A9.
        // The replacement works on a copy because the other rows still need the single byte.
        const QByteArray utf8Body = QByteArray(body).replace("\xe9", "\xc3\xa9");
        QTest::newRow("UTF-8, undeclared") << utf8Body << cafe << QString();
        QTest::newRow("UTF-8 in lower case") << "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + utf8Body << cafe << QString();
        QTest::newRow("ISO-8859-1") << declared("ISO-8859-1") << cafe << QString();
        QTest::newRow("windows-1252") << declared("windows-1252") << cafe << QString();
        QTest::newRow("ISO-8859-15") << declared("ISO-8859-15") << cafe << QString();
        QByteArray wide = utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body);
        QTest::newRow("UTF-16 with a byte-order mark") << wide << cafe << QString();
        // The declaration still says UTF-16, but without the mark the file has to be refused.
        QTest::newRow("UTF-16 without one") << wide.sliced(2) << QString() << QStringLiteral("UTF-16");
        // With neither mark nor declaration, the zero after each character is the only sign: the
        // bytes start 3C 00 46 00.
        QTest::newRow("UTF-16 undeclared, without a mark")
            << utf16(body).sliced(2) << QString() << QStringLiteral("UTF-16 without a byte-order mark");
        QTest::newRow("EBCDIC") << declared("IBM037") << QString() << QStringLiteral("IBM037");
        QTest::newRow("Shift_JIS") << declared("Shift_JIS") << QString() << QStringLiteral("Shift_JIS");
        QTest::newRow("UTF-7") << declared("UTF-7") << QString() << QStringLiteral("UTF-7");
        QByteArray wide32;
        // Three zero bytes after each character give little-endian UTF-32. It starts 3C 00 00 00,
        // so its first two bytes match those of unmarked UTF-16 and the next two have to tell them
        // apart.
        for (char c : QByteArray("<FinalDraft><Content/></FinalDraft>"))
            wide32.append(c).append(3, '\0');
        QTest::newRow("UTF-32") << wide32 << QString() << QStringLiteral("UTF-32");
    }

    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, source);
        QFETCH(QString, refused);
        const FDX::ReadResult result = FDX::read(bytes, QStringLiteral("f"));
        if (refused.isEmpty()) {
            QVERIFY2(result.draft, qPrintable(result.error));
            QCOMPARE(result.draft->source, source);
        } else {
            QVERIFY(!result.draft);
            // The closing bracket is part of the match, so the name must be complete: "UTF-16"
            // does not pass for "UTF-16 without a byte-order mark".
            QVERIFY2(result.error.startsWith(QStringLiteral("The file is not read: its text encoding (") + refused + u')'),
                     qPrintable(result.error));
        }
    }

    // The DTD offers Character as the Type of a paragraph that has none. The second paragraph must
    // still come out as action, "!Dust.", and not as the cue "@Dust.".
    void defaultAttributesAreNotTypes()
    {
        const QByteArray bytes = "<?xml version=\"1.0\"?><!DOCTYPE FinalDraft [<!ATTLIST Paragraph Type CDATA "
                                 "\"Character\">]><FinalDraft><Content>"
            + paragraph("Scene Heading", "INT. HALL - DAY") + "<Paragraph><Text>Dust.</Text></Paragraph>"
            + "</Content></FinalDraft>";
        const FDX::ReadResult result = FDX::read(bytes, QStringLiteral("f"));
        QVERIFY2(result.draft, qPrintable(result.error));
        QCOMPARE(result.draft->source, QStringLiteral("INT. HALL - DAY\n\n!Dust."));
    }

    // The DualDialogue element sits directly under Content here. Both speeches must be kept, one
    // after the other in file order, as ordinary cues without Fountain's caret for dual dialogue.
    void dualDialogueOutsideAParagraph()
    {
        const QByteArray bytes = document(paragraph("Scene Heading", "EXT. PIER - DAY") + "<DualDialogue>"
                                          + paragraph("Character", "MARA") + paragraph("Dialogue", "Now!")
                                          + paragraph("Character", "JON") + paragraph("Dialogue", "Not yet!")
                                          + "</DualDialogue>" + paragraph("Action", "They jump."));
        const FDX::ReadResult result = FDX::read(bytes, QStringLiteral("f"));
        QVERIFY2(result.draft, qPrintable(result.error));
        QCOMPARE(result.draft->source, QStringLiteral("EXT. PIER - DAY\n\n@MARA\nNow!\n\n@JON\nNot yet!\n\n!They jump."));
    }

    // Dialogue that begins as a marker, a heading, a note or a parenthetical would stays dialogue,
    // escaped with a backslash, and is written out again as the same paragraph.
    void dialogueStartingWithMarkers()
    {
        const QByteArray bytes = readBytes(hostile(QStringLiteral("fdx-dialogue-leading-markers.fdx")));
        const FDX::ReadResult result = FDX::read(bytes, QStringLiteral("f"));
        QVERIFY2(result.draft, qPrintable(result.error));
        QCOMPARE(result.draft->source, QStringLiteral("INT. KITCHEN - NIGHT\n\n@WREN\n\\@home we go.\n\\!Stop that.\n"
                                                      "\\.Hidden meaning.\n> Point taken <\n\\[[Not a note]]\n\n!She leaves."));
        // An unescaped ".Hidden meaning." could count as a forced scene heading and make a second
        // scene.
        QCOMPARE(Screenplay::scenes(Screenplay::lines(result.draft->source), result.draft->source.size()).size(), 1);

        Draft draft = *result.draft;
        // With the imported document gone, FDX::write has to build the paragraphs from the source,
        // which puts the backslash escapes to the test.
        draft.importedFDX.reset();
        const ParsedDocument written = parseDocument(FDX::write(draft));
        QCOMPARE(written.content, parseDocument(bytes).content);
    }

    // A dialogue paragraph that is a marker alone, or starts with one, is a line of the speech after
    // the import, and again after a Fountain or an FDX export read back in; nothing else changes.
    void dialogueOfMarkersStaysDialogue_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("paragraph");
        // The rows come from the fixture itself: each Dialogue paragraph gives one row for each of
        // the three paths, and k is its index among all paragraphs, not only among the dialogue.
        const ParsedDocument fixture = parseDocument(readBytes(hostile(QStringLiteral("fdx-dialogue-markers-alone.fdx"))));
        QVERIFY(fixture.wellFormed);
        for (const char *path : {"import", "Fountain export then import", "FDX export then import"}) {
            for (int k = 0; k < fixture.content.size(); ++k) {
                if (fixture.content.at(k).first == QLatin1String("Dialogue"))
                    QTest::addRow("%s: \"%s\" (paragraph %d)", path, qPrintable(fixture.content.at(k).second), k)
                        << QString::fromLatin1(path) << k;
            }
        }
    }

    void dialogueOfMarkersStaysDialogue()
    {
        QFETCH(QString, path);
        // This local hides the paragraph() helper for the rest of the function.
        QFETCH(int, paragraph);
        const QByteArray bytes = readBytes(hostile(QStringLiteral("fdx-dialogue-markers-alone.fdx")));
        const ParsedDocument fixture = parseDocument(bytes);
        const FDX::ReadResult imported = FDX::read(bytes, QStringLiteral("f"));
        QVERIFY2(imported.draft, qPrintable(imported.error));
        Draft draft = *imported.draft;
        QString source = draft.source;
        // A path of "import" matches neither branch, so the source of the first read is checked as
        // it is.
        if (path.startsWith(QLatin1String("Fountain"))) {
            source = Exchange::readText(Exchange::writeText(draft), QStringLiteral("f")).source;
        } else if (path.startsWith(QLatin1String("FDX"))) {
            draft.importedFDX.reset();
            const FDX::ReadResult again = FDX::read(FDX::write(draft), QStringLiteral("f"));
            QVERIFY2(again.draft, qPrintable(again.error));
            source = again.draft->source;
        }

        const QList<ScriptEntry> script = scriptOf(source);
        // Each paragraph must give exactly one script entry. That makes the paragraph index valid
        // for both lists, so this check has to come before the at() calls below.
        QVERIFY2(script.size() == fixture.content.size(), qPrintable(describe(script)));
        QCOMPARE(describe({script.at(paragraph)}),
                 describe({ScriptEntry(Element::dialogue, fixture.content.at(paragraph).second)}));
        QCOMPARE(Screenplay::scenes(Screenplay::lines(source), source.size()).size(), 1);
        // A dialogue line taken for a cue, such as a bare "@", would raise this count and a lost
        // cue would lower it. The number belongs to the fixture and changes with its cues.
        QCOMPARE(textsOf(source, Element::character).size(), 9);
    }

    // Written out and read again, a script keeps every line.
    void exportThenImportKeepsEveryLine_data()
    {
        QTest::addColumn<QByteArray>("fdx");
        QTest::newRow("dialogue starting with an @ line")
            << readBytes(hostile(QStringLiteral("fdx-roundtrip-dialogue-becomes-action.fdx")));
        // These dialogue paragraphs have no character cue above them, so nothing before them in
        // the script marks them as speech.
        QTest::newRow("markers alone") << document(paragraph("Action", "Wait.") + paragraph("Dialogue", "!")
                                                   + paragraph("Dialogue", "@") + paragraph("Dialogue", "Yes."));
        QTest::newRow("dialogue starting with markers")
            << readBytes(hostile(QStringLiteral("fdx-dialogue-leading-markers.fdx")));
        // Under a cue, a bare "@" could be taken for another cue and "!x" for action.
        QTest::newRow("markers alone under a cue")
            << document(paragraph("Character", "WREN") + paragraph("Dialogue", "@") + paragraph("Dialogue", "!x"));
    }

    void exportThenImportKeepsEveryLine()
    {
        QFETCH(QByteArray, fdx);
        const FDX::ReadResult first = FDX::read(fdx, QStringLiteral("f"));
        QVERIFY2(first.draft, qPrintable(first.error));
        Draft draft = *first.draft;
        draft.importedFDX.reset();
        const FDX::ReadResult again = FDX::read(FDX::write(draft), QStringLiteral("f"));
        QVERIFY2(again.draft, qPrintable(again.error));
        // The yardstick is the first import, not the file, so a change made by the first read does
        // not show here; the tests above compare with the file's own paragraphs.
        QCOMPARE(again.draft->source, draft.source);
        QCOMPARE(scriptOf(again.draft->source), scriptOf(draft.source));
    }
};

// The class is defined in a source file, so its moc output has to be included after it for the
// Q_OBJECT code to be built.
QTEST_GUILESS_MAIN(TestHostileFDX)
#include "tst_hostilefdx.moc"

/*
 * Checks how screenplay text is laid out on pages and how the title page is set. Most tests pass a
 * script through plan(), which parses it with Screenplay::lines and returns the layout, then look
 * up texts by page and compare their origins and widths in points. Page 0 of the result is the
 * title page, so the body starts at page 1. The tests that render real PDF bytes read them back
 * through PdfProbe and are skipped when its tools are not installed.
 */
#include "exchange/scriptpdf.h"
#include "helpers_pdf.h"
#include "model/screenplay.h"

#include <QFile>
#include <QFontMetricsF>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Baseline of the page number, 46 points below the top edge. bodyOf() and numberOf() tell the
// number from the body by exact equality with this value, so moving the number in the layout means
// changing it here too.
constexpr qreal numberBaseline = 792 - 746;

ScriptPDF::TitlePage titled(const QString &title, const QString &author = QString())
{
    ScriptPDF::TitlePage page;
    page.title = title;
    page.author = author;
    return page;
}

// A script without a plan ends the whole run through qFatal, so callers use the returned document
// without checking it.
PdfDocument plan(const QString &script, const ScriptPDF::TitlePage &titlePage = titled(QStringLiteral("Wren")))
{
    const auto document = ScriptPDF::screenplayPlan(Screenplay::lines(script), titlePage);
    if (!document)
        qFatal("no plan");
    return *document;
}

// In Fountain a leading "!" forces a line to be action, whatever it looks like. No blank lines go
// between them, so count lines take exactly count rows.
QString forcedActions(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QStringLiteral("!Line %1").arg(i));
    return lines.join(QLatin1Char('\n'));
}

// The body lines of a page: everything but the page number.
QList<PdfText> bodyOf(const PdfPage &page)
{
    QList<PdfText> body;
    for (const PdfText &text : page.texts) {
        if (text.origin.y() != numberBaseline)
            body.append(text);
    }
    return body;
}

// Returns a copy, so the result may outlive the page. nullopt means the page has no number, as on
// the title page and the first body page.
std::optional<PdfText> numberOf(const PdfPage &page)
{
    for (const PdfText &text : page.texts) {
        if (text.origin.y() == numberBaseline)
            return text;
    }
    return std::nullopt;
}

QString scriptFixture(const QString &name)
{
    QFile file(QStringLiteral(INKWARDEN_TEST_FIXTURES "/third-party/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return Screenplay::normalize(QString::fromUtf8(file.readAll()));
}

// Matches a whole text, not a part of one. The pointer leads into page.texts and is valid only
// while that page lives unchanged.
const PdfText *find(const PdfPage &page, const QString &text)
{
    for (const PdfText &candidate : page.texts) {
        if (candidate.text == text)
            return &candidate;
    }
    return nullptr;
}

} // namespace

class TestScreenplayPdf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyScriptGivesTitleAndOneEmptyPage()
    {
        const PdfDocument document = plan(QString());
        QCOMPARE(document.pages.size(), 2);
        QVERIFY(document.pages.at(1).texts.isEmpty());
    }

    void fiftyFourLinesFillOnePage()
    {
        const PdfDocument full = plan(forcedActions(54));
        QCOMPARE(full.pages.size(), 2);
        QCOMPARE(bodyOf(full.pages.at(1)).size(), 54);
        QVERIFY(!numberOf(full.pages.at(1)));

        const PdfDocument over = plan(forcedActions(55));
        QCOMPARE(over.pages.size(), 3);
        const QList<PdfText> second = bodyOf(over.pages.at(2));
        QCOMPARE(second.size(), 1);
        QCOMPARE(second.first().text, QStringLiteral("Line 55"));
        const auto number = numberOf(over.pages.at(2));
        QVERIFY(number);
        QCOMPARE(number->text, QStringLiteral("2."));
        // origin.x is the left edge of the text, so half the measured width is added to reach its
        // centre, which lies at 528.
        const qreal width = QFontMetricsF(number->font).horizontalAdvance(number->text);
        QCOMPARE(number->origin.x() + width / 2, 528.0);

        // Lines sit on a fixed 12-point grid from the top of the frame at y 72.
        const QList<PdfText> first = bodyOf(over.pages.at(1));
        for (int i = 1; i < first.size(); ++i)
            QCOMPARE(first.at(i).origin.y() - first.at(i - 1).origin.y(), 12.0);
        QVERIFY(first.first().origin.y() > 72 && first.first().origin.y() <= 84);
        QVERIFY(first.last().origin.y() <= 720);
    }

    void pageNumbersCountBodyPages()
    {
        // 163 lines fill three body pages and put one line on a fourth, which makes five pages
        // with the title page. The title page is not counted in the printed numbers, so the page
        // at index 2 prints "2.".
        const PdfDocument document = plan(forcedActions(54 * 3 + 1));
        QCOMPARE(document.pages.size(), 5);
        QVERIFY(!numberOf(document.pages.at(0)));
        QVERIFY(!numberOf(document.pages.at(1)));
        QCOMPARE(numberOf(document.pages.at(2))->text, QStringLiteral("2."));
        QCOMPARE(numberOf(document.pages.at(3))->text, QStringLiteral("3."));
        QCOMPARE(numberOf(document.pages.at(4))->text, QStringLiteral("4."));
    }

    // QtTest runs elementIndents() once for each row added here; it finds this slot by the test's
    // name plus "_data".
    void elementIndents_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("x");
        QTest::newRow("scene heading") << QStringLiteral("INT. KITCHEN - NIGHT") << 108.0;
        QTest::newRow("action") << QStringLiteral("Rain on the glass.") << 108.0;
        // Indents are added to the left margin of 108: the cue starts at 266, the parenthetical at
        // 216 and the dialogue at 180.
        QTest::newRow("character") << QStringLiteral("WREN") << 108.0 + 158;
        QTest::newRow("parenthetical") << QStringLiteral("(quietly)") << 108.0 + 108;
        QTest::newRow("dialogue") << QStringLiteral("Stay.") << 108.0 + 72;
    }
    void elementIndents()
    {
        QFETCH(QString, text);
        QFETCH(qreal, x);
        // One script serves all the rows, because a line's kind depends on its neighbours:
        // "(quietly)" and "Stay." belong to a speech through the cue above them.
        const PdfDocument document = plan(QStringLiteral(
            "INT. KITCHEN - NIGHT\n\nRain on the glass.\n\nWREN\n(quietly)\nStay.\n\n>CUT TO:\n"));
        const PdfText *found = find(document.pages.at(1), text);
        QVERIFY(found);
        QCOMPARE(found->origin.x(), x);
    }

    void transitionIsFlushRight()
    {
        const PdfDocument document = plan(QStringLiteral("INT. KITCHEN - NIGHT\n\n>CUT TO:\n"));
        const PdfText *cut = find(document.pages.at(1), QStringLiteral("CUT TO:"));
        QVERIFY(cut);
        // The right edge, 540, is the left margin of 108 plus the text width of 432. The measured
        // width can be fractional, hence the tolerance.
        const qreal width = QFontMetricsF(cut->font).horizontalAdvance(cut->text);
        QVERIFY(qAbs(cut->origin.x() + width - 540) < 0.01);
    }

    void longDialogueWrapsBetweenIndents()
    {
        const QString speech = QStringLiteral(
            "I never asked for any of this, and you know it better than anyone else here tonight, "
            "so stop looking at me like that and pour the tea before it goes cold.");
        const PdfDocument document = plan(QStringLiteral("INT. KITCHEN - NIGHT\n\nWREN\n") + speech + QLatin1Char('\n'));
        QList<PdfText> lines = bodyOf(document.pages.at(1));
        lines = lines.mid(2);  // after the heading and the cue
        QVERIFY(lines.size() >= 4);
        QStringList words;
        for (const PdfText &line : lines) {
            QCOMPARE(line.origin.x(), 180.0);
            // A dialogue line starts at 180 and may be 432 - 72 - 100 = 260 points wide, so it
            // ends by 440.
            QVERIFY(QFontMetricsF(line.font).horizontalAdvance(line.text) <= 432 - 72 - 100 + 0.01);
            words.append(line.text);
        }
        // Single spaces give the speech back only if wrapping drops the space at each break and
        // loses no word.
        QCOMPARE(words.join(QLatin1Char(' ')), speech);
    }

    void unbrokenWordBreaksInside()
    {
        const QString word(120, QLatin1Char('x'));
        const PdfDocument document = plan(QStringLiteral("!") + word);
        const QList<PdfText> lines = bodyOf(document.pages.at(1));
        QVERIFY(lines.size() >= 2);
        QString joined;
        for (const PdfText &line : lines) {
            QVERIFY(QFontMetricsF(line.font).horizontalAdvance(line.text) <= 432.01);
            joined += line.text;
        }
        // Joined with nothing between, unlike the speech above: a break inside a word adds neither
        // a hyphen nor a space.
        QCOMPARE(joined, word);
    }

    void notesAndBlankLines()
    {
        // A note and a line of blanks print nothing and take no line; a blank line takes one.
        const PdfDocument document = plan(QStringLiteral("!One\n[[a note]]\n   \n!Two\n\n!Three"));
        const QList<PdfText> lines = bodyOf(document.pages.at(1));
        QCOMPARE(textsOf(document.pages.at(1)), (QStringList{QStringLiteral("One"), QStringLiteral("Two"),
                                                              QStringLiteral("Three")}));
        // 12 points is one row, so the note and the blanks took none. The 24 below is two rows,
        // one of them the empty line between Two and Three.
        QCOMPARE(lines.at(1).origin.y() - lines.at(0).origin.y(), 12.0);
        QCOMPARE(lines.at(2).origin.y() - lines.at(1).origin.y(), 24.0);
    }

    void titlePage()
    {
        ScriptPDF::TitlePage page = titled(QStringLiteral("The Long Night"), QStringLiteral("Ann Author"));
        // The label is trimmed and printed in capitals, while basedOn is trimmed but keeps its
        // case.
        page.draftLabel = QStringLiteral("  first draft \n");
        page.basedOn = QStringLiteral(" the novel ");
        page.contact = QStringLiteral("ann@example.com");
        // The page is copied out because the document from plan() is a temporary; a reference into
        // it would not survive this statement.
        const PdfPage cover = plan(QString(), page).pages.first();
        // Listed in drawing order, with baselines measured up from the page bottom: the title at
        // 455 is compared with y = 792 - 455 = 337. Each line is centred on 306, half the page
        // width of 612.
        const QList<std::pair<QString, qreal>> expected{
            {QStringLiteral("THE LONG NIGHT"), 455}, {QStringLiteral("Written by"), 415},
            {QStringLiteral("Ann Author"), 397},     {QStringLiteral("FIRST DRAFT"), 355},
            {QStringLiteral("Based on"), 250},       {QStringLiteral("the novel"), 232},
            {QStringLiteral("ann@example.com"), 96}};
        QCOMPARE(cover.texts.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const PdfText &text = cover.texts.at(i);
            QCOMPARE(text.text, expected.at(i).first);
            QCOMPARE(text.origin.y(), 792 - expected.at(i).second);
            const qreal width = QFontMetricsF(text.font).horizontalAdvance(text.text);
            QVERIFY(qAbs(text.origin.x() + width / 2 - 306) < 0.01);
        }
    }

    void titlePageWithoutAuthor()
    {
        const PdfPage cover = plan(QString(), titled(QStringLiteral("Wren"))).pages.first();
        QCOMPARE(textsOf(cover), QStringList{QStringLiteral("WREN")});
        QCOMPARE(cover.texts.first().origin.y(), 792.0 - 455);
        // An author of blanks still prints the byline.
        const PdfPage blanks = plan(QString(), titled(QStringLiteral("Wren"), QStringLiteral("  "))).pages.first();
        QVERIFY(textsOf(blanks).contains(QStringLiteral("Written by")));
    }

    void longLinesOnTheTitlePage()
    {
        ScriptPDF::TitlePage page = titled(QString(60, QLatin1Char('T')));
        page.basedOn = QString(80, QLatin1Char('b'));
        const PdfPage cover = plan(QString(), page).pages.first();
        QCOMPARE(cover.texts.first().text, QString(60, QLatin1Char('T')));
        const PdfText *basedOn = nullptr;
        for (const PdfText &text : cover.texts) {
            // 232 is the baseline of the basedOn value, as in titlePage(). The text is found by
            // its place because shortening changes its wording.
            if (text.origin.y() == 792 - 232)
                basedOn = &text;
        }
        QVERIFY(basedOn);
        QVERIFY(basedOn->text.endsWith(QChar(0x2026)));
        QVERIFY(basedOn->text.size() < 80);
        QVERIFY(QFontMetricsF(basedOn->font).horizontalAdvance(basedOn->text) <= 360);
    }

    void realDocument()
    {
        if (!PdfProbe::available())
            QSKIP("poppler-utils is not installed");
        // The scene takes five lines, two of them blank, and with the 60 actions that makes 65.
        // This is more than the 54 of one page and fewer than 108, so two body pages follow the
        // title page.
        const auto document = ScriptPDF::screenplayPlan(
            Screenplay::lines(QStringLiteral("INT. KITCHEN - NIGHT\n\nWREN\nStay.\n\n") + forcedActions(60)),
            titled(QStringLiteral("The Long Night"), QStringLiteral("Ann Author")));
        QVERIFY(document);
        const auto bytes = Pdf::render(*document);
        QVERIFY(bytes);
        QCOMPARE(PdfProbe::info(*bytes, QStringLiteral("Pages")), QStringLiteral("3"));
        QCOMPARE(PdfProbe::info(*bytes, QStringLiteral("Title")), QStringLiteral("The Long Night"));
        QVERIFY(PdfProbe::info(*bytes, QStringLiteral("Page size")).startsWith(QStringLiteral("612 x 792")));
        QVERIFY(PdfProbe::metadata(*bytes).contains(QStringLiteral("<rdf:li>Ann Author</rdf:li>")));
        // A form feed separates the pages in the extracted text, so an index into this list is a
        // page index.
        const QStringList pages = PdfProbe::text(*bytes).split(QLatin1Char('\f'));
        QVERIFY(pages.at(0).contains(QStringLiteral("THE LONG NIGHT")));
        QVERIFY(pages.at(0).contains(QStringLiteral("Written by")));
        QVERIFY(pages.at(1).contains(QStringLiteral("INT. KITCHEN - NIGHT")));
        QVERIFY(pages.at(1).contains(QStringLiteral("WREN")));
        QVERIFY(pages.at(2).contains(QStringLiteral("2.")));
        QVERIFY(pages.at(2).contains(QStringLiteral("Line 60")));
    }

    // The body is drawn from the glyphs its layout shaped. The document reads exactly as when each
    // line was shaped again to be drawn: the same text on the same pages.
    void shapedGlyphsPrintWhatTheTextSays_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("public-domain script, 37 pages") << scriptFixture(u"scripts/cyber-bob-ep1.fountain"_s).repeated(6);
        QTest::newRow("cyrillic") << scriptFixture(u"afterwriting-cyrillic.fountain"_s);
        QTest::newRow("japanese, from a fallback font") << scriptFixture(u"afterwriting-jp.fountain"_s);
        QTest::newRow("accents, ligatures, quotes, surrogates")
            << u"INT. CAFÉ - DAY\n\nZOË\n«Ça va?» — Привет, мир. 日本語のテキスト. ﬁne “quoted” naïve 𝒜 and "
               "e\u0301 combined, with enough words after them that the speech wraps twice.\n\nJOSÉ (O.S.)\n(soft)\n"
               "Ångström ﬂow.\n\n> FIN.\n"_s;
    }
    void shapedGlyphsPrintWhatTheTextSays()
    {
        if (!PdfProbe::available())
            QSKIP("poppler-utils is not installed");
        QFETCH(QString, script);
        const PdfDocument shaped = plan(script);
        // A separate copy whose glyph runs are emptied, so that its text has to be shaped again
        // when drawn; shaped keeps its glyphs for the comparison.
        PdfDocument reshaped = shaped;
        int lines = 0;
        for (PdfPage &page : reshaped.pages) {
            for (PdfText &text : page.texts) {
                if (!text.glyphs.isEmpty())
                    ++lines;
                text.glyphs.clear();
            }
        }
        // Without a single prepared run both documents would be equal and the comparison would
        // prove nothing.
        QVERIFY(lines > 0);
        const auto drawn = Pdf::render(shaped);
        const auto redrawn = Pdf::render(reshaped);
        QVERIFY(drawn && redrawn);
        QCOMPARE(PdfProbe::info(*drawn, u"Pages"_s), QString::number(shaped.pages.size()));
        QCOMPARE(PdfProbe::info(*drawn, u"Pages"_s), PdfProbe::info(*redrawn, u"Pages"_s));
        const QString text = PdfProbe::text(*drawn);
        QCOMPARE(text, PdfProbe::text(*redrawn));
        QVERIFY(text.contains(shaped.pages.at(1).texts.first().text));
    }

    void projectDocument()
    {
        if (!PdfProbe::available())
            QSKIP("poppler-utils is not installed");
        // Here make() takes the title page from the draft itself instead of one built by the test.
        // The short scene fits on one page, which gives two with the title page.
        Draft draft;
        draft.title = QStringLiteral("Wren's Night");
        draft.author = QStringLiteral("Ann Author");
        draft.basedOn = QStringLiteral("the novel");
        draft.source = QStringLiteral("INT. KITCHEN - NIGHT\n\nRain.\n");
        const auto bytes = ScriptPDF::make(draft);
        QVERIFY(bytes);
        QCOMPARE(PdfProbe::info(*bytes, QStringLiteral("Pages")), QStringLiteral("2"));
        QCOMPARE(PdfProbe::info(*bytes, QStringLiteral("Title")), QStringLiteral("Wren's Night"));
        const QString text = PdfProbe::text(*bytes);
        QVERIFY(text.contains(QStringLiteral("WREN'S NIGHT")));
        QVERIFY(text.contains(QStringLiteral("the novel")));
        QVERIFY(text.contains(QStringLiteral("Rain.")));
    }
};

QTEST_MAIN(TestScreenplayPdf)
#include "tst_screenplaypdf.moc"

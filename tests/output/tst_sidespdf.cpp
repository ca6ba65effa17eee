/*
 * Checks script sides, the scenes of one shooting day, and cast sides, the scenes of one character
 * with that character's parts in bold. Each test builds a Draft with project(), whose planning
 * holds scene IDs in script order, and dayOf() picks from them the scenes of a shoot day. The
 * plans are examined by text, font and position, with y measured down from the top of a 792-point
 * page. The last test renders both kinds and reads the PDFs back.
 */
#include "exchange/scriptpdf.h"
#include "helpers_pdf.h"

#include <QFontMetricsF>
#include <QtTest>

namespace {

// The scenes count as 1 to 5 by their place here. The note and the extra newlines are input for
// the trimming checks, so they need to stay.
const QString fiveScenes = QStringLiteral(
    "INT. KITCHEN - NIGHT\n\nRain on the glass.\n\n"
    "EXT. GARDEN - DAY\n\nWREN\nHello.\n\n[[a note]]\n\n"
    "INT. HALL - NIGHT\n\nODA\nWho is there?\n\n"
    "EXT. ROAD - DAY\n\nA car passes.\n\n"
    "INT. ATTIC - NIGHT\n\nDust.\n\n\n");

// ids should equal the number of scene headings in source, because a scene is tied to its ID by
// position. The IDs are random, so tests take them from the draft.
Draft project(const QString &source, int ids)
{
    Draft draft;
    draft.title = QStringLiteral("The Long Night");
    draft.author = QStringLiteral("Ann Author");
    draft.source = source;
    Planning planning;
    for (int i = 0; i < ids; ++i)
        planning.sceneIDs.append(QUuid::createUuid());
    draft.planning = planning;
    return draft;
}

// Numbers count from 1, so 2 takes sceneIDs.at(1), and the draft needs planning with at least that
// many IDs. Order and repeats are kept: {5, 2, 5} gives three IDs.
ShootDay dayOf(const Draft &draft, const QList<int> &numbers)
{
    ShootDay day;
    day.name = QStringLiteral("Day 1");
    day.date = Date::fromDateTime(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    for (int number : numbers)
        day.sceneIDs.append(draft.planning->sceneIDs.at(number - 1));
    return day;
}

// Body texts of every page: what lies between the rule and the footer.
QStringList bodyTexts(const PdfDocument &document)
{
    QStringList texts;
    for (const PdfPage &page : document.pages) {
        for (const PdfText &text : page.texts) {
            // Both bounds are exclusive: y has to lie between 73 and 751. This leaves out the
            // header lines at 43 and 60 and the footer, whose baseline is exactly 751.
            if (text.origin.y() > 792 - 719 && text.origin.y() < 792 - 41)
                texts.append(text.text);
        }
    }
    return texts;
}

// Gives the first exact match in page order, or null. The pointer leads into document, which has
// to outlive it.
const PdfText *find(const PdfDocument &document, const QString &text)
{
    for (const PdfPage &page : document.pages) {
        for (const PdfText &candidate : page.texts) {
            if (candidate.text == text)
                return &candidate;
        }
    }
    return nullptr;
}

// Judges the first match only; a text found nowhere gives false, the same as one in the regular
// font.
bool isBold(const PdfDocument &document, const QString &text)
{
    const PdfText *found = find(document, text);
    return found && found->font == PdfFonts::scriptBold();
}

} // namespace

class TestSidesPdf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scriptSidesInShootingOrderOnce()
    {
        const Draft draft = project(fiveScenes, 5);
        // Scene 5 is asked for twice but printed once, at its first place. The day's order decides
        // the sequence, while each heading keeps the scene's number from the script.
        const auto document = ScriptPDF::sidesPlan(draft, dayOf(draft, {5, 2, 5}));
        QVERIFY(document);
        QCOMPARE(bodyTexts(*document),
                 (QStringList{QStringLiteral("5. INT. ATTIC - NIGHT"), QStringLiteral("Dust."),
                              QStringLiteral("2. EXT. GARDEN - DAY"), QStringLiteral("WREN"), QStringLiteral("Hello.")}));
        QVERIFY(isBold(*document, QStringLiteral("5. INT. ATTIC - NIGHT")));
        QVERIFY(!isBold(*document, QStringLiteral("Dust.")));
        QCOMPARE(document->title, QStringLiteral("The Long Night - Day 1 - Script Sides"));
        QCOMPARE(document->author, std::optional<QString>(QStringLiteral("Ann Author")));
    }

    void trailingBlankLinesAndNotesAreDropped()
    {
        // The garden scene ends in a blank line, a note and blank lines; the attic scene runs to the
        // end of the text. Between two scenes there is exactly one separator line.
        const Draft draft = project(fiveScenes, 5);
        const auto document = ScriptPDF::sidesPlan(draft, dayOf(draft, {2, 5}));
        QVERIFY(document);
        const PdfText *hello = find(*document, QStringLiteral("Hello."));
        const PdfText *attic = find(*document, QStringLiteral("5. INT. ATTIC - NIGHT"));
        QVERIFY(hello && attic);
        const qreal separator = QFontMetricsF(PdfFonts::script()).lineSpacing();
        // The distance between the baselines is the 12-point row of the dialogue plus the
        // separator, which is as tall as the script font's own line spacing. A blank line left at
        // the end of the scene would make it larger.
        QVERIFY(qAbs(attic->origin.y() - hello->origin.y() - (12 + separator)) < 0.01);
    }

    void pageFurniture()
    {
        const Draft draft = project(fiveScenes, 5);
        const ShootDay day = dayOf(draft, {1});
        const auto document = ScriptPDF::sidesPlan(draft, day);
        QVERIFY(document);
        QCOMPARE(document->pages.size(), 1);
        const PdfPage &page = document->pages.first();
        QCOMPARE(page.texts.at(0).text, QStringLiteral("The Long Night"));
        QCOMPARE(page.texts.at(0).origin.y(), 792.0 - 749);
        QCOMPARE(page.texts.at(1).text,
                 QStringLiteral("SCRIPT SIDES  \u00b7  Day 1  \u00b7  ") + day.dateLabel());
        QCOMPARE(page.texts.at(1).origin.y(), 792.0 - 732);
        QCOMPARE(page.texts.at(2).text, QStringLiteral("Page 1"));
        QCOMPARE(page.texts.at(2).origin.y(), 792.0 - 41);
        QCOMPARE(page.rules.size(), 1);
        // The rule runs from 72 to 540, which is 468 points, the same limit that
        // longTitleIsCutInTheHeader() sets for the header text.
        QCOMPARE(page.rules.first().line, QLineF(72, 792 - 719, 540, 792 - 719));
        QCOMPARE(page.rules.first().width, 0.5);
        // The body starts at the top of the sides frame, 704 up the page.
        const PdfText *heading = find(*document, QStringLiteral("1. INT. KITCHEN - NIGHT"));
        // The frame's top is y = 792 - 704 = 88, and the first baseline has to fall within the 12
        // points below it, up to 100.
        QVERIFY(heading && heading->origin.y() > 792 - 704 && heading->origin.y() <= 792 - 692);
        QCOMPARE(heading->origin.x(), 108.0);
    }

    void longTitleIsCutInTheHeader()
    {
        Draft draft = project(fiveScenes, 5);
        draft.title = QString(120, QLatin1Char('W'));
        const auto document = ScriptPDF::sidesPlan(draft, dayOf(draft, {1}));
        const PdfText &header = document->pages.first().texts.first();
        QVERIFY(header.text.endsWith(QChar(0x2026)));
        QVERIFY(QFontMetricsF(header.font).horizontalAdvance(header.text) <= 468);
    }

    void noSceneInTheScriptFails()
    {
        Draft draft = project(fiveScenes, 5);
        ShootDay day = dayOf(draft, {});
        // An ID that belongs to no scene leaves nothing to print, which both calls report with an
        // empty result.
        day.sceneIDs.append(QUuid::createUuid());
        QVERIFY(!ScriptPDF::sidesPlan(draft, day));
        QVERIFY(!ScriptPDF::makeSides(draft, day));
        // Built before planning is reset, since dayOf() reads the IDs from it.
        const ShootDay scheduled = dayOf(draft, {1});
        draft.planning.reset();
        QVERIFY(!ScriptPDF::sidesPlan(draft, scheduled));
    }

    void castSidesBoldRuns()
    {
        const Draft draft = project(QStringLiteral("INT. KITCHEN - NIGHT\n\nWREN (V.O.)\n(softly)\nStay.\n\n"
                                                   "ODA\nWhy?\n\nRain falls.\n\n"
                                                   "EXT. ROAD - DAY\n\nWREN\nGo.\nNow.\n\nA car.\n"),
                                    2);
        // The name is matched without regard to case or to the cue's extension, so "wren" finds
        // "WREN (V.O.)". nullopt sets no limit on the scenes.
        const auto document = ScriptPDF::castSidesPlan(draft, QStringLiteral("wren"), std::nullopt);
        QVERIFY(document);
        // Bold covers the scene headings as well as the cue, the parenthetical and both lines of
        // the second speech.
        for (const char *bold : {"1. INT. KITCHEN - NIGHT", "WREN (V.O.)", "(softly)", "Stay.", "WREN", "Go.", "Now."})
            QVERIFY2(isBold(*document, QString::fromUtf8(bold)), bold);
        for (const char *regular : {"ODA", "Why?", "Rain falls.", "A car."})
            QVERIFY2(!isBold(*document, QString::fromUtf8(regular)), regular);
        QCOMPARE(document->pages.first().texts.at(1).text, QStringLiteral("CAST SIDES  \u00b7  WREN  \u00b7  2 scenes"));
        QCOMPARE(document->title, QStringLiteral("The Long Night - WREN - Cast Sides"));
    }

    void castSidesLimitedToScenes()
    {
        const Draft draft = project(QStringLiteral("INT. KITCHEN - NIGHT\n\nWREN\nStay.\n\n"
                                                   "EXT. ROAD - DAY\n\nWREN\nGo.\n"),
                                    2);
        const QSet<QUuid> second{draft.planning->sceneIDs.at(1)};
        const auto document = ScriptPDF::castSidesPlan(draft, QStringLiteral("WREN"), second);
        QVERIFY(document);
        QCOMPARE(bodyTexts(*document),
                 (QStringList{QStringLiteral("2. EXT. ROAD - DAY"), QStringLiteral("WREN"), QStringLiteral("Go.")}));
        QCOMPARE(document->pages.first().texts.at(1).text, QStringLiteral("CAST SIDES  \u00b7  WREN  \u00b7  1 scenes"));
        // Two separate ways to end up with no scene: a limit that holds none of the character's
        // scenes, and a character who appears nowhere.
        QVERIFY(!ScriptPDF::castSidesPlan(draft, QStringLiteral("WREN"), QSet<QUuid>{QUuid::createUuid()}));
        QVERIFY(!ScriptPDF::castSidesPlan(draft, QStringLiteral("NOBODY"), std::nullopt));
    }

    void realDocuments()
    {
        if (!PdfProbe::available())
            QSKIP("poppler-utils is not installed");
        const Draft draft = project(fiveScenes, 5);
        const auto sides = ScriptPDF::makeSides(draft, dayOf(draft, {3, 2}));
        QVERIFY(sides);
        QCOMPARE(PdfProbe::info(*sides, QStringLiteral("Pages")), QStringLiteral("1"));
        QCOMPARE(PdfProbe::info(*sides, QStringLiteral("Title")), QStringLiteral("The Long Night - Day 1 - Script Sides"));
        const QString text = PdfProbe::text(*sides);
        QVERIFY(text.indexOf(QStringLiteral("3. INT. HALL - NIGHT")) < text.indexOf(QStringLiteral("2. EXT. GARDEN - DAY")));
        QVERIFY(text.contains(QStringLiteral("Page 1")));

        const auto cast = ScriptPDF::makeCastSides(draft, QStringLiteral("Oda"), std::nullopt);
        QVERIFY(cast);
        // The header has two spaces on each side of its dots; simplified() folds every run of
        // white space into one, hence the single spaces here.
        QVERIFY(PdfProbe::text(*cast).simplified().contains(QStringLiteral("CAST SIDES \u00b7 ODA \u00b7 1 scenes")));
        QVERIFY(PdfProbe::metadata(*cast).contains(QStringLiteral("Ann Author")));
    }
};

QTEST_MAIN(TestSidesPdf)
#include "tst_sidespdf.moc"

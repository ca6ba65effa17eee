/*
 * Checks the page layout of a planning report as plain data, then once more as a rendered PDF. The
 * layout tests read the plan's pages, texts and fills directly and need no outside tool; the last
 * test renders the same kind of input and reads the bytes back through PdfProbe. Positions are
 * written as 792 minus a height from the page bottom, because the plan measures y downwards from
 * the top.
 */
#include "exchange/reportpdf.h"
#include "helpers_pdf.h"

#include <QtTest>

using PlanningExport::ReportEntry;

namespace {

// An entry prints as three lines, its heading and two body lines, so 60 entries give the 180 lines
// counted below.
QList<ReportEntry> manyEntries(int count)
{
    QList<ReportEntry> entries;
    for (int i = 1; i <= count; ++i)
        entries.append({QStringLiteral("Entry %1").arg(i), QStringLiteral("First line\nSecond line")});
    return entries;
}

} // namespace

class TestReportPdf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void headerAndNumberOnEveryPage()
    {
        const auto document = PlanningExport::reportPlan(QStringLiteral("Wren"), QStringLiteral("Day 1 \u00b7 Packet"),
                                                         manyEntries(60));
        QVERIFY(document);
        QVERIFY(document->pages.size() >= 2);
        QCOMPARE(document->title, QStringLiteral("Wren \u2014 Day 1 \u00b7 Packet"));
        QVERIFY(!document->author);
        for (qsizetype i = 0; i < document->pages.size(); ++i) {
            const PdfPage &page = document->pages.at(i);
            const QStringList texts = textsOf(page);
            QCOMPARE(texts.first(), QStringLiteral("Wren"));
            QCOMPARE(texts.at(1), QStringLiteral("Day 1 \u00b7 Packet"));
            QCOMPARE(texts.last(), QStringLiteral("Page %1").arg(i + 1));
            QCOMPARE(page.fills.size(), 1);
            // The rule under the header is a filled rectangle one point high; its top edge lies at
            // y = 792 - 691 = 101.
            QCOMPARE(page.fills.first().rect, QRectF(44, 792 - 691, 524, 1));
            // Body lines stay inside the body frame (44, 51, 524, 630 from the bottom).
            for (const PdfText &text : page.texts.mid(2, page.texts.size() - 3)) {
                QCOMPARE(text.origin.x(), 44.0);
                QVERIFY(text.origin.y() > 792 - 681 && text.origin.y() < 792 - 51);
            }
        }
        // The entries continue across pages in order, nothing lost.
        QStringList body;
        // The first two texts of a page are the header and the last is the footer, so mid(2, size
        // - 3) leaves just the body.
        for (const PdfPage &page : document->pages)
            body += textsOf(page).mid(2, page.texts.size() - 3);
        QCOMPARE(body.size(), 180);
        QCOMPARE(body.first(), QStringLiteral("Entry 1"));
        QCOMPARE(body.last(), QStringLiteral("Second line"));
    }

    void emptyPartsAreLeftOut()
    {
        const auto document = PlanningExport::reportPlan(
            QString(), QStringLiteral("Tagged Items"),
            {{QString(), QStringLiteral("No tagged items.")}, {QString(), QString()}, {QStringLiteral("Only"), QString()}});
        QVERIFY(document);
        // The document title keeps its dash even when the report title is empty, while on the page
        // no empty text is drawn.
        QCOMPARE(document->title, QStringLiteral(" \u2014 Tagged Items"));
        QCOMPARE(textsOf(document->pages.first()),
                 (QStringList{QStringLiteral("Tagged Items"), QStringLiteral("No tagged items."), QStringLiteral("Only"),
                              QStringLiteral("Page 1")}));
    }

    void realDocument()
    {
        if (!PdfProbe::available())
            QSKIP("poppler-utils is not installed");
        const auto bytes = PlanningExport::reportPDF(QStringLiteral("Wren"), QStringLiteral("Sub"), manyEntries(60));
        QVERIFY(bytes);
        // Planned from the same arguments as the bytes above, so its page count is the expected
        // one.
        const auto document = PlanningExport::reportPlan(QStringLiteral("Wren"), QStringLiteral("Sub"), manyEntries(60));
        QCOMPARE(PdfProbe::info(*bytes, QStringLiteral("Pages")), QString::number(document->pages.size()));
        QCOMPARE(PdfProbe::info(*bytes, QStringLiteral("Title")), QStringLiteral("Wren \u2014 Sub"));
        const QString text = PdfProbe::text(*bytes);
        QVERIFY(text.contains(QStringLiteral("Entry 60")));
        QVERIFY(text.contains(QStringLiteral("Page 2")));
    }
};

QTEST_MAIN(TestReportPdf)
#include "tst_reportpdf.moc"

/*
 * Checks the storyboard, a landscape document of 792 by 612 points with up to six frames on a page
 * in three columns and two rows. Layout tests feed made-up frames to storyboardPlan() and inspect
 * its fills, images and texts. framesOfAProject() covers the step before that, in which
 * storyboardFrames() turns a draft's shots into ordered and labelled frames. The last test renders
 * a plan and reads the PDF back.
 */
#include "exchange/storyboardpdf.h"
#include "helpers_pdf.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

using PlanningExport::StoryboardFrame;

namespace {

// Returns a really encoded picture, so the layout has to decode the bytes to learn their width and
// height.
QByteArray jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

QList<StoryboardFrame> frames(int count)
{
    QList<StoryboardFrame> list;
    // The label pads the number to two digits, so 7 gives "01.07" while the name stays "Shot 7".
    // The empty action and the missing image make these frames show the placeholder.
    for (int i = 1; i <= count; ++i)
        list.append({QStringLiteral("01.%1  \u00b7  INT. KITCHEN - NIGHT").arg(i, 2, 10, QLatin1Char('0')),
                     QStringLiteral("Shot %1").arg(i), QStringLiteral("Wide  \u00b7  Locked  \u00b7  Planned"),
                     QString(), std::nullopt});
    return list;
}

} // namespace

class TestStoryboardPdf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyStoryboard()
    {
        // An empty list still gives one page, counted as "1 / 1".
        const PdfDocument document = PlanningExport::storyboardPlan(QStringLiteral("Wren"), QStringLiteral("Ann"), {});
        QCOMPARE(document.pages.size(), 1);
        QVERIFY(document.landscape);
        QCOMPARE(document.title, QStringLiteral("Wren \u2014 Storyboard"));
        QCOMPARE(textsOf(document.pages.first()),
                 (QStringList{QStringLiteral("Wren"), QStringLiteral("Storyboard  \u00b7  1 / 1"),
                              QStringLiteral("This storyboard has no shots yet.")}));
        // Background and rule.
        QCOMPARE(document.pages.first().fills.size(), 2);
        // Fill 0 is the background and fill 1 this rule, so placeholders start at index 2 in the
        // tests below. The rule ends at 39 + 714 = 753, leaving a margin of 39 on both sides.
        QCOMPARE(document.pages.first().fills.at(1).rect, QRectF(39, 612 - 548, 714, 1));
    }

    void sixFramesAPage()
    {
        const PdfDocument six = PlanningExport::storyboardPlan(QString(), QString(), frames(6));
        QCOMPARE(six.pages.size(), 1);
        const PdfDocument seven = PlanningExport::storyboardPlan(QString(), QString(), frames(7));
        QCOMPARE(seven.pages.size(), 2);
        const PdfPage &second = seven.pages.at(1);
        const QStringList texts = textsOf(second);
        QCOMPARE(texts.first(), QStringLiteral("Storyboard  \u00b7  2 / 2"));  // no title: none is drawn
        QVERIFY(texts.contains(QStringLiteral("Shot 7")));
        // The lone frame sits in the top-left slot: its placeholder covers 39..269 across, 400..530 up.
        QCOMPARE(second.fills.at(2).rect, QRectF(39, 612 - 530, 230, 130));
    }

    void slotsInColumnsAndRows()
    {
        const PdfDocument document = PlanningExport::storyboardPlan(QString(), QString(), frames(6));
        const QList<PdfFill> &fills = document.pages.first().fills;
        QCOMPARE(fills.size(), 2 + 6);
        // Slots fill across first. The third starts at 39 + 2 * (230 + 12) = 523, and the fourth
        // opens the second row, 530 - 286 = 244 points lower.
        QCOMPARE(fills.at(2 + 2).rect, QRectF(523, 612 - 530, 230, 130));
        QCOMPARE(fills.at(2 + 3).rect, QRectF(39, 612 - 286, 230, 130));
    }

    void imagesCoverTheirArea_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QSizeF>("size");
        // The larger of the two scale factors is used, so that the picture fills the 230 by 130
        // area. For 100 by 200 that is 230 / 100 = 2.3 rather than 130 / 200 = 0.65, giving 230 by
        // 460. For 1300 by 100 it is 130 / 100 = 1.3, giving 1690 by 130.
        QTest::newRow("portrait") << 100 << 200 << QSizeF(230, 460);
        QTest::newRow("panorama") << 1300 << 100 << QSizeF(1690, 130);
    }
    void imagesCoverTheirArea()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QSizeF, size);
        QList<StoryboardFrame> list = frames(1);
        list.first().image = jpeg(width, height);
        const PdfPage page = PlanningExport::storyboardPlan(QString(), QString(), list).pages.first();
        QCOMPARE(page.images.size(), 1);
        const PdfImage &image = page.images.first();
        const QRectF area(39, 612 - 530, 230, 130);
        // The target may be larger than the area, and the clip bounds what shows. The centres
        // coincide, so the portrait, 460 tall in an area of 130, hides 165 points above and 165
        // below.
        QCOMPARE(image.clip, area);
        QVERIFY(qAbs(image.target.width() - size.width()) < 0.01);
        QVERIFY(qAbs(image.target.height() - size.height()) < 0.01);
        QCOMPARE(image.target.center(), area.center());
        QVERIFY(!textsOf(page).contains(QStringLiteral("No reference image")));
    }

    void undecodableImageShowsPlaceholder()
    {
        QList<StoryboardFrame> list = frames(1);
        list.first().image = QByteArray("not a picture");
        const PdfPage page = PlanningExport::storyboardPlan(QString(), QString(), list).pages.first();
        QVERIFY(page.images.isEmpty());
        QVERIFY(textsOf(page).contains(QStringLiteral("No reference image")));
    }

    void framesOfAProject()
    {
        Draft draft;
        draft.title = QStringLiteral("Wren");
        draft.source = QStringLiteral("INT. KITCHEN - NIGHT\n\nRain.\n\nEXT. ROAD - DAY\n\nA car.\n");
        Planning planning;
        // The IDs stand in the order of the headings: at(0) is the kitchen and at(1) the road.
        planning.sceneIDs = {QUuid::createUuid(), QUuid::createUuid()};
        Shot loose;
        loose.title = QStringLiteral("Loose");
        Shot road;
        road.sceneID = planning.sceneIDs.at(1);
        road.action = QStringLiteral("The car passes.");
        road.lens = QStringLiteral("35mm");
        road.status = ShotStatus::ready;
        Shot kitchen;
        kitchen.title = QStringLiteral("Sink");
        kitchen.sceneID = planning.sceneIDs.at(0);
        Shot gone;
        gone.title = QStringLiteral("Gone");
        // This ID is not in sceneIDs. The shot is kept all the same and labelled like one that has
        // no scene.
        gone.sceneID = QUuid::createUuid();
        // Frames come out in scene order, followed by the unassigned shots in list order. The
        // kitchen shot is therefore first although it stands third here, and Loose stays ahead of
        // Gone.
        planning.shots = {loose, road, kitchen, gone};
        draft.planning = planning;

        const QList<StoryboardFrame> frames = PlanningExport::storyboardFrames(draft);
        QCOMPARE(frames.size(), 4);
        QCOMPARE(frames.at(0).labelLine, QStringLiteral("01.01  \u00b7  INT. KITCHEN - NIGHT"));
        QCOMPARE(frames.at(0).name, QStringLiteral("Sink"));
        QCOMPARE(frames.at(1).labelLine, QStringLiteral("02.01  \u00b7  EXT. ROAD - DAY"));
        QCOMPARE(frames.at(1).name, QStringLiteral("Untitled Shot"));
        // Wide and Locked appear although this shot never set them, so they are a new Shot's
        // values. The lens goes between them and the status.
        QCOMPARE(frames.at(1).camera, QStringLiteral("Wide  \u00b7  Locked  \u00b7  35mm  \u00b7  Ready"));
        QCOMPARE(frames.at(1).action, QStringLiteral("The car passes."));
        QCOMPARE(frames.at(2).labelLine, QStringLiteral("U.01  \u00b7  Unassigned"));
        QCOMPARE(frames.at(3).labelLine, QStringLiteral("U.02  \u00b7  Unassigned"));

        Draft bare;
        // A draft without shots has no frames, yet storyboardPDF() still produces a document for
        // it.
        QVERIFY(PlanningExport::storyboardFrames(bare).isEmpty());
        const auto bytes = PlanningExport::storyboardPDF(bare);
        QVERIFY(bytes);
    }

    void realDocument()
    {
        if (!PdfProbe::available())
            QSKIP("poppler-utils is not installed");
        QList<StoryboardFrame> list = frames(7);
        list.first().image = jpeg(320, 180);
        list.first().action = QStringLiteral("Wren turns from the window.");
        const auto bytes = Pdf::render(PlanningExport::storyboardPlan(QStringLiteral("Wren"), QStringLiteral("Ann"), list));
        QVERIFY(bytes);
        QCOMPARE(PdfProbe::info(*bytes, QStringLiteral("Pages")), QStringLiteral("2"));
        QVERIFY(PdfProbe::info(*bytes, QStringLiteral("Page size")).startsWith(QStringLiteral("792 x 612")));
        const QString text = PdfProbe::text(*bytes);
        QVERIFY(text.contains(QStringLiteral("Wren turns from the window.")));
        QVERIFY(text.contains(QStringLiteral("Shot 7")));
    }
};

QTEST_MAIN(TestStoryboardPdf)
#include "tst_storyboardpdf.moc"

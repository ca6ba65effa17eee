/*
 * Turns a project's planned shots into a paged storyboard PDF. Data runs one way: storyboardFrames
 * flattens the draft's planning into plain text and image bytes, storyboardPlan places those
 * frames on pages, and storyboardPDF chains the two and renders the result. The plan step reads
 * nothing from the draft, so it can be run on frames built by hand. Layout numbers are PDF points
 * counted up from the foot of the page, and rect converts them.
 */
#include "exchange/storyboardpdf.h"

#include "model/fileerror.h"
#include "planning/projectplanning.h"
#include "planning/storyboardimage.h"

namespace PlanningExport {
namespace {

// Must match the height of the background fill in storyboardPlan, since rect measures every box
// against it.
constexpr qreal pageHeight = 612;
constexpr int perPage = 6;

QColor grey(float level)
{
    return QColor::fromRgbF(level, level, level);
}

QRectF rect(qreal x, qreal y, qreal width, qreal height)
{
    return Pdf::fromPdf(x, y, width, height, pageHeight);
}

// A frame's image scaled to cover the whole area, centred and clipped to it; nothing when the
// bytes do not decode.
std::optional<PdfImage> cover(const std::optional<QByteArray> &bytes, const QRectF &area)
{
    // An absent image and an empty one end alike: the caller draws the placeholder box instead.
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    QImage image;
    try {
        image = StoryboardImage::decode(*bytes);
    } catch (const CorruptFileError &) {
        return std::nullopt;
    }
    // Both sides are divisors below, so a zero size has to leave here.
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;
    // The larger ratio wins, so the image fills both directions and overflows in one. A 460 x 520
    // image in a 230 x 130 area gives 0.5 and 0.25; at 0.5 it becomes 230 x 260, and 65 points are
    // clipped above and below.
    const qreal scale = qMax(area.width() / image.width(), area.height() / image.height());
    const QSizeF size(image.width() * scale, image.height() * scale);
    QRectF target(QPointF(), size);
    target.moveCenter(area.center());
    return PdfImage{image, target, area};
}

} // namespace

PdfDocument storyboardPlan(const QString &title, const QString &author, const QList<StoryboardFrame> &frames)
{
    PdfDocument document;
    document.landscape = true;
    document.title = title + QStringLiteral(" \u2014 Storyboard");
    document.author = author;

    const QColor dark = grey(0.12f);
    const QColor mid = grey(0.32f);
    // Rounds up: 13 frames give 18 / 6 = 3 pages. No frames give 5 / 6 = 0, raised to 1 so that
    // the notice below has a page.
    const qsizetype pages = qMax<qsizetype>(1, (frames.size() + perPage - 1) / perPage);
    for (qsizetype k = 0; k < pages; ++k) {
        PdfPage page;
        page.fills.append({QRectF(0, 0, 792, 612), grey(0.98f)});
        Pdf::appendBoxedText(page, title, PdfFonts::sans(23, QFont::DemiBold), dark, rect(39, 558, 560, 31));
        Pdf::appendBoxedText(page,
                             QStringLiteral("Storyboard  \u00b7  %1 / %2").arg(k + 1).arg(pages),
                             PdfFonts::sans(11), dark, rect(625, 558, 128, 22));
        page.fills.append({rect(39, 547, 714, 1), grey(0.74f)});
        const QList<StoryboardFrame> onPage = frames.mid(k * perPage, perPage);
        for (qsizetype s = 0; s < onPage.size(); ++s) {
            const StoryboardFrame &frame = onPage.at(s);
            // Columns are 230 wide with gaps of 12, so the third ends at 753, level with the rule
            // under the title. Frame 4 falls in column 1, row 1: x = 281, t = 286.
            const qreal x = 39 + 242 * (s % 3);
            // t is the top edge of the image. The action text reaches down to t - 234, which
            // leaves 10 points before the next row starts.
            const qreal t = 530 - 244 * (s / 3);
            const QRectF area = rect(x, t - 130, 230, 130);
            if (const auto image = cover(frame.image, area)) {
                page.images.append(*image);
            } else {
                page.fills.append({area, grey(0.90f)});
                Pdf::appendBoxedText(page, QStringLiteral("No reference image"), PdfFonts::sans(10), grey(0.35f),
                                     rect(x + 12, t - 76, 206, 22));
            }
            Pdf::appendBoxedText(page, frame.labelLine, PdfFonts::sans(9, QFont::DemiBold), mid,
                                 rect(x, t - 150, 230, 16));
            Pdf::appendBoxedText(page, frame.name, PdfFonts::sans(14, QFont::DemiBold), dark, rect(x, t - 170, 230, 19));
            Pdf::appendBoxedText(page, frame.camera, PdfFonts::sans(9), mid, rect(x, t - 184, 230, 15));
            Pdf::appendBoxedText(page, frame.action, PdfFonts::sans(10), dark, rect(x, t - 234, 230, 47));
        }
        if (frames.isEmpty())
            Pdf::appendBoxedText(page, QStringLiteral("This storyboard has no shots yet."), PdfFonts::sans(12), dark,
                                 rect(39, 507, 650, 22));
        document.pages.append(page);
    }
    return document;
}

QList<StoryboardFrame> storyboardFrames(const Draft &draft)
{
    const Planning planning = draft.planning.value_or(Planning());
    const QList<ScriptScene> scenes = scriptScenes(draft);
    QList<StoryboardFrame> frames;
    for (const LabelledShot &labelled : planning.shotsWithLabels()) {
        const Shot &shot = labelled.shot;
        QString sceneTitle = QStringLiteral("Unassigned");
        if (shot.sceneID) {
            // The position of the id in planning.sceneIDs is used as an index into scenes, so both
            // lists must keep the same order. Without a match the title stays "Unassigned".
            if (const ScriptScene *scene = at_safe(scenes, planning.sceneIDs.indexOf(*shot.sceneID)))
                sceneTitle = scene->title;
        }
        // Filled by position: the order must follow the fields of StoryboardFrame.
        frames.append({labelled.label + QStringLiteral("  \u00b7  ") + sceneTitle, shot.name(),
                       shot.cameraDetails() + QStringLiteral("  \u00b7  ") + rawValue(shot.status), shot.action,
                       shot.imageData()});
    }
    return frames;
}

std::optional<QByteArray> storyboardPDF(const Draft &draft)
{
    return Pdf::render(storyboardPlan(draft.title, draft.author, storyboardFrames(draft)));
}

} // namespace PlanningExport

#include "exchange/reportpdf.h"

namespace PlanningExport {
namespace {

constexpr qreal pageHeight = 792;

QColor grey(float level)
{
    return QColor::fromRgbF(level, level, level);
}

} // namespace

std::optional<PdfDocument> reportPlan(const QString &title, const QString &subtitle,
                                      const QList<ReportEntry> &entries)
{
    TextFlow::Style heading;
    heading.font = PdfFonts::sans(11, QFont::DemiBold);
    heading.spaceBefore = 9;
    heading.spaceAfter = 3;
    TextFlow::Style text;
    text.font = PdfFonts::sans(10);
    text.spaceAfter = 2;
    const QList<TextFlow::Style> styles{heading, text};

    QList<TextFlow::Paragraph> paragraphs;
    for (const ReportEntry &entry : entries) {
        if (!entry.title.isEmpty()) {
            for (const QString &line : entry.title.split(QLatin1Char('\n')))
                paragraphs.append({line, 0});
        }
        if (!entry.text.isEmpty()) {
            for (const QString &line : entry.text.split(QLatin1Char('\n')))
                paragraphs.append({line, 1});
        }
    }
    const auto frames = TextFlow::paginate(paragraphs, styles, Pdf::fromPdf(44, 51, 524, 630, pageHeight));
    if (!frames)
        return std::nullopt;

    PdfDocument document;
    document.title = title + QStringLiteral(" \u2014 ") + subtitle;
    const QColor dark = grey(0.12f);
    int number = 1;
    for (const QList<TextFlow::Line> &frame : *frames) {
        PdfPage page;
        Pdf::appendBoxedText(page, title, PdfFonts::sans(22, QFont::DemiBold), dark,
                             Pdf::fromPdf(44, 727, 524, 28, pageHeight));
        Pdf::appendBoxedText(page, subtitle, PdfFonts::sans(12), dark, Pdf::fromPdf(44, 699, 524, 19, pageHeight));
        page.fills.append({Pdf::fromPdf(44, 690, 524, 1, pageHeight), grey(0.76f)});
        Pdf::appendLines(page, frame, styles);
        Pdf::appendBoxedText(page, QStringLiteral("Page ") + QString::number(number), PdfFonts::sans(9), grey(0.35f),
                             Pdf::fromPdf(44, 29, 100, 15, pageHeight));
        document.pages.append(page);
        ++number;
    }
    return document;
}

std::optional<QByteArray> reportPDF(const QString &title, const QString &subtitle,
                                    const QList<ReportEntry> &entries)
{
    const auto document = reportPlan(title, subtitle, entries);
    if (!document)
        return std::nullopt;
    return Pdf::render(*document);
}

} // namespace PlanningExport

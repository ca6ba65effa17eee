/*
 * Ties each export format to its menu title and its file extension, and turns a title back into a
 * format. The list of formats feeds the parser, so a new format needs an entry there and a case in
 * both switches.
 */
#include "library/exportformat.h"

#include "model/common.h"

QString rawValue(ExportFormat format)
{
    switch (format) {
    case ExportFormat::pdf: return QStringLiteral("PDF");
    case ExportFormat::fdx: return QStringLiteral("Final Draft (FDX)");
    case ExportFormat::originalFDX: return QStringLiteral("Original Imported FDX");
    case ExportFormat::fountain: return QStringLiteral("Fountain");
    case ExportFormat::inkwarden: return QStringLiteral("Inkwarden Project");
    case ExportFormat::storyboardPDF: return QStringLiteral("Storyboard (PDF)");
    case ExportFormat::breakdownCSV: return QStringLiteral("Scene Breakdown (CSV)");
    }
    return {};
}

std::optional<ExportFormat> parseExportFormat(const QString &raw)
{
    return parseAmong(allExportFormats(), raw);
}

// Built once, on the first call, and shared by reference after that; its order is the menu order.
const QList<ExportFormat> &allExportFormats()
{
    static const QList<ExportFormat> formats{ExportFormat::pdf,       ExportFormat::fdx,
                                             ExportFormat::originalFDX, ExportFormat::fountain,
                                             ExportFormat::inkwarden, ExportFormat::storyboardPDF,
                                             ExportFormat::breakdownCSV};
    return formats;
}

// Two pairs of formats share an extension, pdf and fdx, so a format cannot be told from the file
// name alone.
QString fileExtension(ExportFormat format)
{
    switch (format) {
    case ExportFormat::pdf:
    case ExportFormat::storyboardPDF: return QStringLiteral("pdf");
    case ExportFormat::fdx:
    case ExportFormat::originalFDX: return QStringLiteral("fdx");
    case ExportFormat::fountain: return QStringLiteral("fountain");
    case ExportFormat::inkwarden: return QStringLiteral("inkwarden");
    case ExportFormat::breakdownCSV: return QStringLiteral("csv");
    }
    return {};
}

#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The formats a whole project exports to, in menu order; the raw value is the menu title.
// The store knows it as Library::Format.
enum class ExportFormat { pdf, fdx, originalFDX, fountain, inkwarden, storyboardPDF, breakdownCSV };

QString rawValue(ExportFormat format);
// Exactly the seven menu titles, case-sensitive.
std::optional<ExportFormat> parseExportFormat(const QString &raw);
const QList<ExportFormat> &allExportFormats();
// The file name extension, without dot.
QString fileExtension(ExportFormat format);

inline size_t qHash(ExportFormat format, size_t seed = 0) { return ::qHash(int(format), seed); }

#pragma once

#include "exchange/pdfdocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reading real PDF files back with poppler-utils.
namespace PdfProbe {

bool available();
// The text of the document as pdftotext gives it (raw order, pages separated by form feeds).
QString text(const QByteArray &pdf);
// One field of pdfinfo ("Pages", "Title", "Page size", ...), trimmed.
QString info(const QByteArray &pdf, const QString &field);
// The XMP metadata packet as pdfinfo -meta prints it.
QString metadata(const QByteArray &pdf);

} // namespace PdfProbe

// The texts of a planned page, in drawing order.
QStringList textsOf(const PdfPage &page);

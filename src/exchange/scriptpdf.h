#pragma once

#include "exchange/pdfdocument.h"
#include "exchange/textflow.h"
#include "model/screenplay.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>

#include <optional>

// Script text printed as screenplay pages: US Letter, the script font at a fixed 12-point line,
// elements set between their indents. Every document is planned first (see PdfDocument) and
// painted afterwards; a plan or a document is absent when the body cannot be laid out.
namespace ScriptPDF {

// The title page's fields, as the project holds them.
struct TitlePage {
    QString title;
    QString author;
    QString draftLabel;
    QString contact;
    QString basedOn;
};

// A body under construction: one paragraph per printed line.
struct Body {
    QList<TextFlow::Paragraph> paragraphs;
    QList<TextFlow::Style> styles;
    bool isEmpty() const { return paragraphs.isEmpty(); }
};

// The screenplay body frame: 54 lines of 12 points, 108 to 540 across.
QRectF bodyFrame();

// Appends one classified line: notes and lines of blanks print nothing, a blank line prints an
// empty line, any other line its display text after the prefix, between the element's indents.
// Returns false when the line prints nothing.
bool append(Body &body, const ScriptLine &line, const QString &prefix, const QFont &font);

// The title page and the body pages of a script, page numbers from the second body page on.
std::optional<PdfDocument> screenplayPlan(const QList<ScriptLine> &lines, const TitlePage &titlePage);

} // namespace ScriptPDF

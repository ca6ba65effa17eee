#pragma once

#include "exchange/textflow.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

// A PDF document as a plan of positioned texts, fills, rules and images per page, kept apart from
// painting so that layouts can be checked without reading a PDF. Coordinates are points with the
// origin at the top left of the page (PDF user space flipped).
struct PdfText {
    QString text;
    QFont font;
    QColor colour = Qt::black;
    QPointF origin;  // start of the baseline
    // The text as laid out, placed from the origin; without them the text is shaped when painted.
    QList<QGlyphRun> glyphs;
    friend bool operator==(const PdfText &, const PdfText &) = default;
};

struct PdfFill {
    QRectF rect;
    QColor colour;
};

struct PdfRule {
    QLineF line;
    qreal width = 1;
    QColor colour;
};

struct PdfImage {
    QImage image;
    QRectF target;  // where the whole image is drawn
    QRectF clip;    // what of it shows
};

// Painted in this order: fills, images, rules, texts.
struct PdfPage {
    QList<PdfFill> fills;
    QList<PdfImage> images;
    QList<PdfRule> rules;
    QList<PdfText> texts;
};

struct PdfDocument {
    bool landscape = false;  // US Letter, portrait 612 x 792 or landscape 792 x 612
    QString title;
    std::optional<QString> author;
    QList<PdfPage> pages;

    qreal width() const { return landscape ? 792 : 612; }
    qreal height() const { return landscape ? 612 : 792; }
};

namespace Pdf {

// A rectangle given in PDF user space (origin bottom left, y upwards) on a page of the given height.
QRectF fromPdf(qreal x, qreal y, qreal width, qreal height, qreal pageHeight);

// The document's bytes; nothing when the writer cannot produce it.
std::optional<QByteArray> render(const PdfDocument &document);

// Paints a document one page at a time, so that a long one need not be planned whole first.
class Writer {
public:
    // A document of US Letter pages with the given information.
    Writer(const QString &title, const std::optional<QString> &author, bool landscape = false);
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // Paints the next page; false once the writer has failed, after which pages are ignored.
    bool add(const PdfPage &page);
    // The document's bytes, one blank page when none was added; nothing when the writer failed.
    std::optional<QByteArray> finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The XMP packet that carries the document's title and author (the writer has no author field).
QByteArray xmpMetadata(const QString &title, const std::optional<QString> &author);

// Laid-out lines as page texts.
void appendLines(PdfPage &page, const QList<TextFlow::Line> &lines, const QList<TextFlow::Style> &styles);

// One line centred on x with its baseline at y; truncated at its end with "…" to the width limit
// when one is given (the full line stays when even "…" does not fit).
PdfText centred(const QString &text, const QFont &font, qreal centreX, qreal baseline, qreal widthLimit = 0,
                const QColor &colour = Qt::black);

// Text set in a rectangle, left-aligned and wrapped; what does not fit is cut off.
void appendBoxedText(PdfPage &page, const QString &text, const QFont &font, const QColor &colour,
                     const QRectF &rect);

// The message of the one failure every writer reports.
QString writeFailure();

} // namespace Pdf

// The typefaces of the printed documents. Sizes are pixel sizes, which equal points on the
// 72 dpi PDF device.
namespace PdfFonts {

// Courier Prime 12, else Courier 12, else the system's monospaced font at 12.
QFont script();
// The script font in bold.
QFont scriptBold();
// DejaVu Sans (else the system's general font) at a size and weight, for headers and reports.
QFont sans(qreal size, QFont::Weight weight = QFont::Normal);

} // namespace PdfFonts

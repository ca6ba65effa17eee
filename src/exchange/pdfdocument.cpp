/*
 * Paints prepared pages into a PDF held in memory, and supplies the fonts and text placement that
 * such pages use. A Writer is constructed with the metadata, takes pages in order through add()
 * and hands over the bytes in finish(); render() runs that sequence for a whole document. The
 * first failure or cancellation sticks, so later calls yield nothing. Layout helpers turn flowed,
 * centred or boxed text into entries of a page before it is added. The font functions share
 * choices made once per process, so measuring and painting use the same families.
 */
#include "exchange/pdfdocument.h"

#include "exchange/exportprogress.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Pdf {

// PDF measures y upwards from the bottom of the page and names a box by its lower edge, while
// QPainter measures downwards from the top. On a page 792 high, a box at y 700 with height 20 gets
// its top at 792 - 700 - 20 = 72.
QRectF fromPdf(qreal x, qreal y, qreal width, qreal height, qreal pageHeight)
{
    return QRectF(x, pageHeight - y - height, width, height);
}

namespace {

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Qt's PDF writer compresses every page through two fresh 10 MB buffers. Under glibc's default
// thresholds these come from the heap, whose top is handed back to the system after each page and
// faulted in again for the next: that churn cost more than the writing itself. Blocks of up to
// 32 MB stay in the heap, and up to 64 MB of free top is kept, from the first document on.
void keepWriterBuffersInHeap()
{
#if defined(__GLIBC__)
    // The static initialiser runs once even when several threads create writers. The settings hold
    // for the whole process, and the second is tried only if the first was accepted.
    static const bool tuned = [] {
        return mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) == 1 && mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024) == 1;
    }();
    Q_UNUSED(tuned);
#endif
}

} // namespace

// Without an author the dc:creator element is left out entirely. Each value is put into its own
// literal before being appended, so a "%1" inside a title is kept as text and not taken for the
// author's place.
QByteArray xmpMetadata(const QString &title, const std::optional<QString> &author)
{
    QString xmp;
    xmp += QStringLiteral("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n");
    xmp += QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                          "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                          "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
                          " xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n");
    xmp += QStringLiteral("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n")
               .arg(xmlEscaped(title));
    if (author)
        xmp += QStringLiteral("<dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n")
                   .arg(xmlEscaped(*author));
    xmp += QStringLiteral("<pdf:Producer>Inkwarden</pdf:Producer>\n"
                          "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>");
    return xmp.toUtf8();
}

// The order of the members matters: they are destroyed from the last to the first, so the painter
// goes before the writer it paints on, and the writer before the buffer it writes to.
struct Writer::State {
    QBuffer buffer;
    std::optional<QPdfWriter> writer;
    QPainter painter;
    // Once true it stays true. It also covers a writer that was never created, so it has to be
    // tested before the writer is dereferenced.
    bool failed = false;
    // True until the painter has begun, which happens with the first page or, for a document
    // without pages, in finish().
    bool empty = true;
};

Writer::Writer(const QString &title, const std::optional<QString> &author, bool landscape)
    : m_state(std::make_unique<State>())
{
    keepWriterBuffersInHeap();
    State &d = *m_state;
    if (!d.buffer.open(QIODevice::WriteOnly)) {
        d.failed = true;
        return;
    }
    QPdfWriter &writer = d.writer.emplace(&d.buffer);
    // At 72 dots per inch one painter unit is one point, so page coordinates, line widths and
    // pixel font sizes can all be given in points. A portrait Letter page is 612 by 792 units.
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter),
                                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Inkwarden"));
    // Qt embeds this packet in place of the one it would generate, so the title has to be given
    // here as well as through setTitle().
    writer.setDocumentXmpMetadata(xmpMetadata(title, author));
}

Writer::~Writer()
{
    // A document abandoned after a failure or cancellation still has an active painter, which must
    // end while its writer and buffer exist.
    if (m_state->painter.isActive())
        m_state->painter.end();
}

// Returns false when the document can't go on, and from then on for any further page. The order of
// painting is the stacking order: fills lie at the bottom, then images, then rules, with text on
// top.
bool Writer::add(const PdfPage &page)
{
    State &d = *m_state;
    if (d.failed)
        return false;
    // A cancelled export stops painting; the document it was writing is never finished.
    if (ExportProgress::currentCancelled()) {
        d.failed = true;
        return false;
    }
    QPainter &painter = d.painter;
    // Beginning to paint opens the first page by itself; calling newPage() for it too would leave
    // a blank page in front.
    if (d.empty) {
        d.failed = !painter.begin(&*d.writer);
    } else {
        d.failed = !d.writer->newPage();
    }
    if (d.failed)
        return false;
    d.empty = false;
    for (const PdfFill &fill : page.fills)
        painter.fillRect(fill.rect, fill.colour);
    for (const PdfImage &image : page.images) {
        // Saving and restoring keeps this image's clip and smoothing from affecting whatever is
        // painted next.
        painter.save();
        painter.setClipRect(image.clip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(image.target, image.image);
        painter.restore();
    }
    for (const PdfRule &rule : page.rules) {
        painter.save();
        QPen pen(rule.colour);
        pen.setWidthF(rule.width);
        // A flat cap ends the line exactly at its endpoints. Qt's default square cap would add
        // half the width at both ends, 1 point each for a rule 2 points wide.
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(rule.line);
        painter.restore();
    }
    QFont current;
    bool fontSet = false;
    // An invalid colour differs from any valid one, so the first text sets the pen. Rules restore
    // the painter after themselves, so the pen can't be assumed from them.
    QColor colour;
    for (const PdfText &text : page.texts) {
        if (text.colour != colour) {
            painter.setPen(text.colour);
            colour = text.colour;
        }
        // Glyph runs are already shaped and carry their own font, so the painter's font is neither
        // needed nor changed, and `current` remains true for the next plain text. They are still
        // drawn in the pen's colour.
        if (!text.glyphs.isEmpty()) {
            for (const QGlyphRun &run : text.glyphs)
                painter.drawGlyphRun(text.origin, run);
            continue;
        }
        if (!fontSet || !(text.font == current)) {
            painter.setFont(text.font);
            current = text.font;
            fontSet = true;
        }
        painter.drawText(text.origin, text.text);
    }
    // A refusal here comes after the page was painted, yet it fails the whole document, so
    // finish() returns nothing. Without a current progress object pages are simply not counted.
    if (ExportProgress *progress = ExportProgress::current(); progress && !progress->addPage()) {
        d.failed = true;
        return false;
    }
    return true;
}

// Must be the last call on a Writer: on success the PDF writer is destroyed here, so neither add()
// nor a second finish() may follow.
std::optional<QByteArray> Writer::finish()
{
    State &d = *m_state;
    // A document without pages still has its one blank page.
    if (!d.failed && d.empty)
        d.failed = !d.painter.begin(&*d.writer);
    // Ending the painter writes the closing parts of the PDF, so the buffer isn't a complete
    // document before this succeeds. After an earlier failure the painter is left for the
    // destructor to end.
    if (d.failed || !d.painter.end())
        return std::nullopt;
    d.writer.reset();
    d.buffer.close();
    if (d.buffer.data().isEmpty())
        return std::nullopt;
    return d.buffer.data();
}

std::optional<QByteArray> render(const PdfDocument &document)
{
    Writer writer(document.title, document.author, document.landscape);
    for (const PdfPage &page : document.pages) {
        if (!writer.add(page))
            return std::nullopt;
    }
    return writer.finish();
}

// `styles` must be the list the lines were laid out with, since each line refers to its style by
// index. Skipping an empty line leaves no gap to correct, because the other lines carry their own
// baselines.
void appendLines(PdfPage &page, const QList<TextFlow::Line> &lines, const QList<TextFlow::Style> &styles)
{
    for (const TextFlow::Line &line : lines) {
        if (line.text.isEmpty())
            continue;
        const TextFlow::Style &style = styles.at(line.style);
        page.texts.append({line.text, style.font, style.colour, QPointF(line.x, line.baseline), line.glyphs});
    }
}

// A limit of zero or less means no limit. Text is also left whole when not even the ellipsis would
// fit.
PdfText centred(const QString &text, const QFont &font, qreal centreX, qreal baseline, qreal widthLimit,
                const QColor &colour)
{
    const QFontMetricsF metrics(font);
    QString shown = text;
    if (widthLimit > 0 && metrics.horizontalAdvance(text) > widthLimit) {
        const QString ellipsis(QChar(0x2026));
        if (metrics.horizontalAdvance(ellipsis) <= widthLimit) {
            // The longest start of the line that fits with the ellipsis after it.
            qsizetype low = 0, high = text.size();
            // `low` is a length known to fit, starting from the ellipsis alone. Rounding the
            // middle up guarantees progress: with low 6 and high 7, rounding down would try 6
            // forever. For 10 characters of which 6 fit, the lengths tried are 5, 8, 6 and 7,
            // ending at 6.
            while (low < high) {
                const qsizetype middle = (low + high + 1) / 2;
                if (metrics.horizontalAdvance(text.left(middle) + ellipsis) <= widthLimit)
                    low = middle;
                else
                    high = middle - 1;
            }
            // A character outside the basic plane takes two UTF-16 units; a cut between them would
            // leave half a character, so the first half is dropped as well.
            if (low > 0 && text.at(low - 1).isHighSurrogate())
                --low;
            shown = text.left(low) + ellipsis;
        }
    }
    const qreal width = metrics.horizontalAdvance(shown);
    return {shown, font, colour, QPointF(centreX - width / 2, baseline), {}};
}

void appendBoxedText(PdfPage &page, const QString &text, const QFont &font, const QColor &colour,
                     const QRectF &rect)
{
    if (text.isEmpty())
        return;
    QList<TextFlow::Style> styles{TextFlow::Style{font, colour}};
    QList<TextFlow::Paragraph> paragraphs;
    // Splitting keeps empty parts, so blank lines reach the layout as paragraphs of their own. All
    // of them use style 0, the one entry in the list.
    for (const QString &line : text.split(QLatin1Char('\n')))
        paragraphs.append({line, 0});
    appendLines(page, TextFlow::fit(paragraphs, styles, rect), styles);
}

QString writeFailure()
{
    return QStringLiteral("The file couldn\u2019t be saved.");
}

} // namespace Pdf

namespace PdfFonts {
namespace {

QFont sized(const QString &family, qreal size)
{
    QFont font(family);
    // Pixel sizes are whole numbers, so 9.5 becomes 10. On the writer's 72 dpi page a pixel equals
    // a point.
    font.setPixelSize(qRound(size));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

// Courier Prime as packaged here marks all four of its faces with the same weight, slant and
// names, so the font database cannot tell them apart and may hand out the bold italic face for a
// regular request. The two faces the documents need are therefore registered from their files
// under family names of their own.
QByteArray renamedFace(const QString &path, const QByteArray &family)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = file.readAll();
    static const QByteArray original("Courier Prime");
    // The new name must be as long as the old one, 13 characters, so that replacing it moves
    // nothing: the offsets and lengths stored in the font stay valid. The 12 bytes are the header
    // read below.
    if (family.size() != original.size() || data.size() < 12)
        return {};
    // Font files store numbers with the high byte first, whatever the machine's own order.
    const auto read16 = [&](qsizetype at) { return (uchar(data[at]) << 8) | uchar(data[at + 1]); };
    const auto read32 = [&](qsizetype at) { return (quint32(read16(at)) << 16) | quint32(read16(at + 2)); };
    const int tables = read16(4);
    for (int t = 0; t < tables; ++t) {
        // The table directory follows the 12-byte header in records of 16 bytes: a tag, a
        // checksum, then offset and length at bytes 8 and 12. The third record, for example,
        // starts at 12 + 32 = 44.
        const qsizetype record = 12 + 16 * t;
        if (record + 16 > data.size())
            return {};
        if (data.mid(record, 4) != "name")
            continue;
        const qsizetype offset = read32(record + 8), length = read32(record + 12);
        if (offset + length > data.size())
            return {};
        // Names may be stored in two-byte or one-byte form, so both spellings are replaced. The
        // two-byte one has a zero before each letter.
        QByteArray wide, wideFamily;
        for (qsizetype i = 0; i < original.size(); ++i) {
            wide.append('\0').append(original.at(i));
            wideFamily.append('\0').append(family.at(i));
        }
        QByteArray table = data.mid(offset, length);
        table.replace(wide, wideFamily).replace(original, family);
        data.replace(offset, length, table);
        return data;
    }
    return {};
}

struct ScriptFaces {
    QString regular;
    QString bold;  // the same family as regular when it is to be emboldened by weight
    bool separateBold = false;
};

// The choice is made on the first call and kept, so the renamed faces are registered no more than
// once. Courier Prime is preferred, then Courier, then the system's fixed-width font.
ScriptFaces scriptFaces()
{
    static const ScriptFaces faces = [] {
        const QStringList families = QFontDatabase::families();
        if (families.contains(QStringLiteral("Courier Prime"), Qt::CaseInsensitive)) {
            const QStringList styles = QFontDatabase::styles(QStringLiteral("Courier Prime"));
            // When both styles are listed by name the database can tell the faces apart, and the
            // installed family is used with bold chosen by weight.
            if (styles.contains(QStringLiteral("Regular")) && styles.contains(QStringLiteral("Bold")))
                return ScriptFaces{QStringLiteral("Courier Prime"), QStringLiteral("Courier Prime"), false};
            QString regular, bold;
            QDirIterator files(QStringLiteral("/usr/share/fonts"), {QStringLiteral("Courier Prime*.otf"),
                                                                   QStringLiteral("Courier Prime*.ttf")},
                               QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString path = files.next();
                const QString base = QFileInfo(path).completeBaseName();
                // The exact comparison passes over the italic faces, which the file pattern also
                // matches.
                if (base == QStringLiteral("Courier Prime"))
                    regular = path;
                else if (base == QStringLiteral("Courier Prime Bold"))
                    bold = path;
            }
            if (!regular.isEmpty() && !bold.isEmpty()) {
                const QByteArray regularData = renamedFace(regular, "CourierPrimeR");
                const QByteArray boldData = renamedFace(bold, "CourierPrimeB");
                // Registration returns -1 on failure. Unless both faces are accepted, the choice
                // falls through to the families below.
                if (!regularData.isEmpty() && !boldData.isEmpty()
                    && QFontDatabase::addApplicationFontFromData(regularData) >= 0
                    && QFontDatabase::addApplicationFontFromData(boldData) >= 0)
                    return ScriptFaces{QStringLiteral("CourierPrimeR"), QStringLiteral("CourierPrimeB"), true};
            }
        }
        if (families.contains(QStringLiteral("Courier"), Qt::CaseInsensitive))
            return ScriptFaces{QStringLiteral("Courier"), QStringLiteral("Courier"), false};
        const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
        return ScriptFaces{fixed, fixed, false};
    }();
    return faces;
}

QString sansFamily()
{
    static const QString family = [] {
        if (QFontDatabase::families().contains(QStringLiteral("DejaVu Sans"), Qt::CaseInsensitive))
            return QStringLiteral("DejaVu Sans");
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

} // namespace

QFont script()
{
    QFont font = sized(scriptFaces().regular, 12);
    font.setStyleHint(QFont::Monospace);
    return font;
}

QFont scriptBold()
{
    const ScriptFaces faces = scriptFaces();
    QFont font = sized(faces.bold, 12);
    font.setStyleHint(QFont::Monospace);
    // A separate bold face is already bold under its own family name; asking for bold weight as
    // well could make Qt thicken it again.
    if (!faces.separateBold)
        font.setBold(true);
    return font;
}

QFont sans(qreal size, QFont::Weight weight)
{
    QFont font = sized(sansFamily(), size);
    font.setWeight(weight);
    return font;
}

} // namespace PdfFonts

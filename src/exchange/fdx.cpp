#include "exchange/fdx.h"

#include "model/fileerror.h"
#include "model/screenplay.h"
#include "model/scripttext.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <functional>

namespace {

struct Paragraph {
    QString type;
    bool hasType = false;
    QString text;
};

// The character data of the element the reader stands on and of everything inside it; the
// reader ends on the element's end. Entity references the parser leaves unresolved (external
// ones: they are never loaded) add nothing.
QString readTextContent(QXmlStreamReader &xml)
{
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            text += xml.text();
            break;
        default:
            break;
        }
    }
    return text;
}

void readParagraphs(QXmlStreamReader &xml, QList<Paragraph> &out, bool body);

// One "Paragraph" element; the reader stands on its start. In the script body, the paragraphs of
// a dual dialogue block follow their container in document order, so both speeches are kept.
void readParagraph(QXmlStreamReader &xml, QList<Paragraph> &out, bool body)
{
    // A type the file's own DTD supplies as a default is no type written here, and taking it
    // would copy the default into every paragraph.
    Paragraph paragraph;
    for (const QXmlStreamAttribute &attribute : xml.attributes()) {
        if (!attribute.isDefault() && attribute.qualifiedName() == QLatin1StringView("Type")) {
            paragraph.type = attribute.value().toString();
            paragraph.hasType = true;
        }
    }
    const qsizetype slot = out.size();
    out.append(std::move(paragraph));
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.qualifiedName() == QLatin1StringView("Text"))
            text += readTextContent(xml);
        else if (body && xml.qualifiedName() == QLatin1StringView("DualDialogue"))
            readParagraphs(xml, out, false);
        else
            xml.skipCurrentElement();
    }
    out[slot].text = text;
}

// The "Paragraph" children of the element the reader stands on, in document order. In the script
// body a dual dialogue block may also stand on its own, outside a paragraph.
void readParagraphs(QXmlStreamReader &xml, QList<Paragraph> &out, bool body)
{
    while (xml.readNextStartElement()) {
        if (xml.qualifiedName() == QLatin1StringView("Paragraph"))
            readParagraph(xml, out, body);
        else if (body && xml.qualifiedName() == QLatin1StringView("DualDialogue"))
            readParagraphs(xml, out, false);
        else
            xml.skipCurrentElement();
    }
}

// A paragraph's text as lines of its element. A line end inside a paragraph (real files carry
// them inside text runs) starts another line of the same element; blank pieces are left out, since
// a blank line would end a speech and let the lines after it be classified afresh.
QStringList paragraphLines(const QString &text)
{
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return {text};
    QStringList lines;
    const QString normalized = Screenplay::normalize(text);
    for (QStringView piece : QStringView(normalized).split(u'\n')) {
        if (!ScriptText::trimmedSpacesTabs(piece).isEmpty())
            lines.append(piece.toString());
    }
    return lines;
}

bool keepsTogether(Element element, std::optional<Element> previous)
{
    if (element != Element::dialogue && element != Element::parenthetical)
        return false;
    return previous == Element::character || previous == Element::parenthetical
        || previous == Element::dialogue;
}

QString scriptText(const QList<Paragraph> &paragraphs)
{
    QStringList lines;
    std::optional<Element> previous;
    // Whether the dialogue block is open before the last line. A dialogue line inside the block
    // gets the markup that keeps it dialogue; outside one it reads by the general rules, as ever.
    bool open = false;
    const auto append = [&](QString line, const QString *dialogue) {
        if (!lines.isEmpty())
            Screenplay::classifyLine(lines.last(), open, !QStringView(line).trimmed().isEmpty());
        if (dialogue && open)
            line = Screenplay::marked(*dialogue, Element::dialogue);
        lines.append(std::move(line));
    };
    for (const Paragraph &paragraph : paragraphs) {
        if (paragraph.text.isEmpty())
            continue;
        const QStringList pieces = paragraphLines(paragraph.text);
        if (pieces.isEmpty())
            continue;
        const Element element = parseElement(paragraph.type).value_or(Element::action);
        if (!lines.isEmpty() && !keepsTogether(element, previous))
            append(QString(), nullptr);
        for (const QString &piece : pieces) {
            if (element == Element::dialogue)
                append(piece, &piece);
            else
                append(Screenplay::marked(piece, element), nullptr);
        }
        previous = element;
    }
    return lines.join(u'\n');
}

QString entityExpansionMessage()
{
    return QStringLiteral("The file is not read: its XML entities would expand to far more text than the file holds.");
}

QString encodingMessage(const QString &encoding)
{
    return QStringLiteral("The file is not read: its text encoding (%1) is not one screenplay files use. Save it as "
                          "UTF-8 and import it again.")
        .arg(encoding);
}

// How the parser decodes the file: in the encoding its declaration names, else in the one the bytes
// show (a byte-order mark, or "<" in UTF-16), else in UTF-8; it decodes the whole file again when
// the declaration names an encoding.
struct Reading {
    QStringDecoder decoder;
    bool asciiMarkup = false; // "<", "=" and "&" are single bytes of their own, as in UTF-8 and Latin-1
    QString refused;          // the encoding, when it is none the checks below are written for
};

bool startsWithUtf16Mark(const QByteArray &data)
{
    return data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF");
}

QStringConverter::Encoding detectedEncoding(const QByteArray &data)
{
    return QStringConverter::encodingForData(data, char16_t(u'<')).value_or(QStringConverter::Utf8);
}

// Whether the file opens with "<?", as the parser first decodes it: a declaration, when there is
// one, is that first token, read before anything that could be costly.
bool opensWithInstruction(const QByteArray &data)
{
    QStringDecoder decoder(detectedEncoding(data));
    const QString head = decoder(QByteArrayView(data).first(std::min<qsizetype>(data.size(), 16)));
    return head.startsWith(QLatin1StringView("<?"));
}

Reading readingOf(const QByteArray &data, const QString &declared)
{
    if (declared.isEmpty()) {
        const QStringConverter::Encoding encoding = detectedEncoding(data);
        switch (encoding) {
        case QStringConverter::Utf8:
            return {QStringDecoder(encoding), true, {}};
        case QStringConverter::Utf16LE:
        case QStringConverter::Utf16BE:
            if (startsWithUtf16Mark(data))
                return {QStringDecoder(encoding), false, {}};
            return {{}, false, QStringLiteral("UTF-16 without a byte-order mark")};
        default:
            return {{}, false, QStringLiteral("UTF-32")};
        }
    }
    // UTF-8, UTF-16 with a byte-order mark and the Latin-1 family: every file a screenplay program
    // writes. Any other encoding is refused rather than trusted to hide nothing from the checks.
    static const QStringList asciiCompatible{
        QStringLiteral("utf-8"),      QStringLiteral("utf8"),         QStringLiteral("us-ascii"),
        QStringLiteral("ascii"),      QStringLiteral("iso-8859-1"),   QStringLiteral("iso_8859-1"),
        QStringLiteral("iso8859-1"),  QStringLiteral("latin1"),       QStringLiteral("latin-1"),
        QStringLiteral("iso-8859-15"), QStringLiteral("iso_8859-15"), QStringLiteral("windows-1252"),
        QStringLiteral("cp1252")};
    static const QStringList wide{QStringLiteral("utf-16"), QStringLiteral("utf-16le"), QStringLiteral("utf-16be")};
    const QString name = declared.toLower();
    const bool ascii = asciiCompatible.contains(name);
    if (!ascii && !(wide.contains(name) && startsWithUtf16Mark(data)))
        return {{}, false, declared};
    // Made as the parser makes it.
    QStringDecoder decoder(declared.toUtf8().constData());
    if (!decoder.isValid())
        return {{}, false, declared};
    return {std::move(decoder), ascii, {}};
}

// Internal entities multiply text: the reader limits what one reference expands to, but not how
// many references there are, so a small file could expand to gigabytes. The expansion is bounded
// from the declarations and a count of the references (any "&name;" in the file, which can only
// overcount) before a single entity is expanded; a reference whose name is none of the declared
// ones counts as the largest of them, so no reading of a name can hide a reference. The file may
// expand to a few times its size, no more.
bool entityExpansionTooLarge(const QXmlStreamReader &xml, const QByteArray &data, Reading &reading)
{
    const QXmlStreamEntityDeclarations declarations = xml.entityDeclarations();
    if (declarations.isEmpty())
        return false;
    constexpr qint64 unbounded = qint64(1) << 50;
    constexpr int deepestNesting = 32; // deeper chains of entities count as unbounded
    const qint64 allowance = 64 * 1024 + 4 * qint64(data.size());

    QHash<QString, QString> values;
    for (const QXmlStreamEntityDeclaration &declaration : declarations) {
        if (declaration.systemId().isEmpty() && declaration.publicId().isEmpty())
            values.insert(declaration.name().toString(), declaration.value().toString());
    }

    // Every "&name;" of the text, by name (character references excluded), in one pass.
    const auto forEachReference = [](QStringView text, const auto &visit) {
        for (qsizetype at = text.indexOf(u'&'); at >= 0; at = text.indexOf(u'&', at + 1)) {
            const qsizetype end = text.indexOf(u';', at + 1);
            if (end < 0)
                return;
            if (end - at > 1 && text.at(at + 1) != u'#')
                visit(text.sliced(at + 1, end - at - 1));
        }
    };

    // Fully expanded size of each internal entity; a cycle counts as unbounded.
    QHash<QString, qint64> sizes;
    const std::function<qint64(const QString &, int)> sizeOf = [&](const QString &name, int depth) -> qint64 {
        const auto known = sizes.constFind(name);
        if (known != sizes.constEnd())
            return *known;
        const auto value = values.constFind(name);
        if (value == values.constEnd())
            return 0;
        if (depth > deepestNesting)
            return unbounded;
        sizes.insert(name, unbounded); // in progress: a cycle ends here
        qint64 size = value->size();
        forEachReference(*value, [&](QStringView reference) {
            size = qMin(unbounded, size + sizeOf(reference.toString(), depth + 1));
        });
        sizes.insert(name, size);
        return size;
    };

    qint64 largest = 0;
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        largest = qMax(largest, sizeOf(value.key(), 0));
    static const QStringList predefined{QStringLiteral("amp"), QStringLiteral("lt"), QStringLiteral("gt"),
                                        QStringLiteral("quot"), QStringLiteral("apos")};
    reading.decoder.resetState();
    const QString text = reading.decoder(data);
    qint64 total = 0;
    forEachReference(text, [&](QStringView reference) {
        const QString name = reference.toString();
        if (values.contains(name))
            total = qMin(unbounded, total + sizeOf(name, 0));
        else if (!predefined.contains(name))
            total = qMin(unbounded, total + largest);
    });
    return total > allowance;
}

// The parser checks each attribute's name against every earlier one of its element, so a file
// with a hundred thousand attributes on one element takes minutes to read. Every attribute has
// an "=" between two "<", so counting those bounds the parser's work; a file where they crowd far
// beyond anything a screenplay holds is refused before the parser sees it.
template <typename Unit>
bool crowdedWithAttributes(const Unit *unit, const Unit *end, qsizetype fileSize)
{
    constexpr qint64 mostOnOneElement = 1000;
    const qint64 allowance = 1'000'000 + 16 * qint64(fileSize);
    qint64 run = 0;
    qint64 work = 0;
    for (; unit != end; ++unit) {
        if (*unit == Unit('<')) {
            work += run * run;
            run = 0;
            if (work > allowance)
                return true;
        } else if (*unit == Unit('=') && ++run > mostOnOneElement) {
            return true;
        }
    }
    return work + run * run > allowance;
}

bool attributeFlood(const QByteArray &data, Reading &reading)
{
    if (reading.asciiMarkup)
        return crowdedWithAttributes(data.cbegin(), data.cend(), data.size());
    reading.decoder.resetState();
    const QString text = reading.decoder(data);
    return crowdedWithAttributes(text.utf16(), text.utf16() + text.size(), data.size());
}

QString parseErrorMessage(const QXmlStreamReader &xml)
{
    return QStringLiteral("The file is not well-formed XML (line %1, column %2): %3")
        .arg(xml.lineNumber())
        .arg(xml.columnNumber())
        .arg(xml.errorString());
}

// Characters XML 1.0 allows: tab, line feed, carriage return, and everything from U+0020 on
// except lone surrogates, U+FFFE and U+FFFF.
QString xmlSafe(const QString &text)
{
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate()) {
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                safe.append(c);
                safe.append(text.at(++i));
            }
            continue;
        }
        if (c.isLowSurrogate() || u == 0xFFFE || u == 0xFFFF)
            continue;
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r')
            continue;
        safe.append(c);
    }
    return safe;
}

// Element text, with carriage returns as character references: written raw, a parser would
// read them back as line feeds.
void writeText(QXmlStreamWriter &xml, const QString &text)
{
    const QString safe = xmlSafe(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < safe.size(); ++i) {
        if (safe.at(i) != u'\r')
            continue;
        xml.writeCharacters(safe.sliced(start, i - start));
        xml.writeEntityReference(QStringLiteral("#13"));
        start = i + 1;
    }
    xml.writeCharacters(safe.sliced(start));
}

void paragraph(QXmlStreamWriter &xml, const QString &type, const QString &text)
{
    xml.writeStartElement(QStringLiteral("Paragraph"));
    xml.writeAttribute(QStringLiteral("Type"), type);
    xml.writeStartElement(QStringLiteral("Text"));
    writeText(xml, text);
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace

namespace FDX {

QString corruptFileMessage()
{
    return CorruptFileError().message();
}

ReadResult read(const QByteArray &data, const QString &title)
{
    QXmlStreamReader xml(data);
    // Names are compared as written, prefix and all; no entity resolver is ever installed, so
    // external entities stay unresolved.
    xml.setNamespaceProcessing(false);

    // The checks below read the text in the encoding the parser reads it in, which the declaration
    // may change.
    QString declared;
    if (opensWithInstruction(data) && xml.readNext() == QXmlStreamReader::StartDocument)
        declared = xml.documentEncoding().toString();
    Reading reading = readingOf(data, declared);
    if (!xml.hasError()) {
        if (!reading.refused.isEmpty())
            return {std::nullopt, encodingMessage(reading.refused)};
        if (attributeFlood(data, reading))
            return {std::nullopt, QStringLiteral("The file is not read: its elements carry far more attributes than "
                                                 "any screenplay file holds.")};
    }

    // The prolog: its document type declaration is checked before any entity is expanded.
    bool hasRoot = false;
    while (!hasRoot && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD && entityExpansionTooLarge(xml, data, reading))
            return {std::nullopt, entityExpansionMessage()};
        hasRoot = token == QXmlStreamReader::StartElement;
    }

    QList<Paragraph> body;
    QList<Paragraph> titlePage;
    bool isScreenplay = false;
    bool hasContent = false;
    if (hasRoot && xml.qualifiedName() == QLatin1StringView("FinalDraft")) {
        isScreenplay = true;
        bool hasTitlePage = false;
        while (xml.readNextStartElement()) {
            if (!hasContent && xml.qualifiedName() == QLatin1StringView("Content")) {
                hasContent = true;
                readParagraphs(xml, body, true);
            } else if (!hasTitlePage && xml.qualifiedName() == QLatin1StringView("TitlePage")) {
                hasTitlePage = true;
                bool hasTitleContent = false;
                while (xml.readNextStartElement()) {
                    if (!hasTitleContent && xml.qualifiedName() == QLatin1StringView("Content")) {
                        hasTitleContent = true;
                        readParagraphs(xml, titlePage, false);
                    } else {
                        xml.skipCurrentElement();
                    }
                }
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    // The whole document must be well-formed, also past the parts that are used.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return {std::nullopt, parseErrorMessage(xml)};
    if (!isScreenplay || !hasContent)
        return {std::nullopt, corruptFileMessage()};

    Draft draft;
    draft.title = title;
    draft.source = scriptText(body);
    for (const Paragraph &paragraph : std::as_const(titlePage)) {
        if (paragraph.text.isEmpty() || !paragraph.hasType)
            continue;
        if (paragraph.type == QLatin1StringView("Title"))
            draft.title = paragraph.text;
        else if (paragraph.type == QLatin1StringView("Author")
                 || paragraph.type == QLatin1StringView("Authors"))
            draft.author = paragraph.text;
    }
    draft.importedFDX = FDX::Original{data, draft.source, draft.title, draft.author};
    return {std::move(draft), QString()};
}

QByteArray write(const Draft &draft)
{
    if (draft.importedFDX && draft.importedFDX->matches(draft))
        return draft.importedFDX->data;

    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("FinalDraft"));
    xml.writeAttribute(QStringLiteral("DocumentType"), QStringLiteral("Script"));
    xml.writeAttribute(QStringLiteral("Template"), QStringLiteral("No"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("1"));

    xml.writeStartElement(QStringLiteral("Content"));
    for (const ScriptLine &line : Screenplay::lines(draft.source)) {
        if (!line.element)
            continue;
        if (!line.text.isEmpty())
            paragraph(xml, rawValue(*line.element), line.text);
        else if (!ScriptText::trimmedSpacesTabs(line.raw).isEmpty())
            // A marker with nothing after it ("@" alone) has no text of its element. Written as
            // typed, as dialogue (the one element whose text reads back unchanged), the line and
            // what follows it come back as they were; right after a speech it comes back as a
            // line of that speech, since dialogue there is always read as dialogue.
            paragraph(xml, rawValue(Element::dialogue), line.raw);
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("TitlePage"));
    xml.writeStartElement(QStringLiteral("Content"));
    paragraph(xml, QStringLiteral("Title"), draft.title);
    if (!draft.author.isEmpty())
        paragraph(xml, QStringLiteral("Author"), draft.author);
    xml.writeEndElement();
    xml.writeEndElement();

    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace FDX

/*
 * Turns fixtures, screenplay source and written XML into plain values that the tests can compare.
 * scriptOf filters the lines of the model, and its pairs are what textsOf selects from and
 * describe prints. parseDocument walks the XML with a QXmlStreamReader of its own and lends that
 * reader to paragraphs, so the reader's position is state the two share.
 */
#include "helpers_exchange.h"

#include "model/screenplay.h"

#include <QFile>
#include <QXmlStreamReader>

namespace ExchangeTest {

QString ownFixture(const QString &name)
{
    return QStringLiteral(INKWARDEN_TEST_FIXTURES "/exchange/") + name;
}

QString thirdPartyFixture(const QString &name)
{
    return QStringLiteral(INKWARDEN_TEST_FIXTURES "/third-party/") + name;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file, so a test that
    // needs the content has to check for that.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QList<ScriptEntry> scriptOf(const QString &source)
{
    QList<ScriptEntry> script;
    for (const ScriptLine &line : Screenplay::lines(source)) {
        if (line.element && !line.text.isEmpty())
            script.append({*line.element, line.text});
    }
    return script;
}

QString describe(const QList<ScriptEntry> &script)
{
    QStringList parts;
    for (const ScriptEntry &entry : script)
        parts.append(rawValue(entry.first) + QStringLiteral(": ") + entry.second);
    return parts.join(u'\n');
}

QStringList textsOf(const QString &source, Element element)
{
    QStringList texts;
    for (const ScriptEntry &entry : scriptOf(source)) {
        if (entry.first == element)
            texts.append(entry.second);
    }
    return texts;
}

namespace {

// The reader must stand on the start tag of the parent. On return it has passed the parent's end
// tag, so the caller's loop goes on with the next sibling.
QList<QPair<QString, QString>> paragraphs(QXmlStreamReader &xml, bool &oneText)
{
    QList<QPair<QString, QString>> list;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1StringView("Paragraph")) {
            xml.skipCurrentElement();
            continue;
        }
        const QString type = xml.attributes().value(QLatin1StringView("Type")).toString();
        QString text;
        int texts = 0;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1StringView("Text")) {
                ++texts;
                text += xml.readElementText();
            } else {
                xml.skipCurrentElement();
            }
        }
        // The flag is only ever cleared: a single paragraph with no Text, or with two, decides it
        // for the script and the title page together.
        oneText = oneText && texts == 1;
        list.append({type, text});
    }
    return list;
}

} // namespace

ParsedDocument parseDocument(const QByteArray &bytes)
{
    ParsedDocument document;
    const qsizetype declarationEnd = bytes.indexOf("?>");
    if (bytes.startsWith("<?xml") && declarationEnd > 0)
        document.declaration = QString::fromUtf8(bytes.left(declarationEnd + 2));
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement())
        return document;
    for (const QXmlStreamAttribute &attribute : xml.attributes())
        document.rootAttributes.append(attribute.name().toString() + u'=' + attribute.value().toString());
    while (xml.readNextStartElement()) {
        document.rootChildren.append(xml.name().toString());
        if (xml.name() == QLatin1StringView("Content")) {
            document.content = paragraphs(xml, document.oneTextPerParagraph);
        } else if (xml.name() == QLatin1StringView("TitlePage")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1StringView("Content"))
                    document.titlePage = paragraphs(xml, document.oneTextPerParagraph);
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    // The loop above stops at the root's end tag. Whatever follows, such as a second root, raises
    // its error only when it is read too.
    while (!xml.atEnd())
        xml.readNext();
    document.wellFormed = !xml.hasError();
    return document;
}

} // namespace ExchangeTest

#pragma once

#include "model/element.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Shared by the exchange tests: fixture files and the script as a reader sees it.
namespace ExchangeTest {

QString ownFixture(const QString &name);
// A file written by other tools or people (tests/fixtures/third-party, with its licence beside it).
QString thirdPartyFixture(const QString &name);
QByteArray readBytes(const QString &path);

using ScriptEntry = QPair<Element, QString>;
// The script's content: every classified line with display text, blank lines and notes left out.
QList<ScriptEntry> scriptOf(const QString &source);
QString describe(const QList<ScriptEntry> &script);
// Display texts of the lines of one element, in order.
QStringList textsOf(const QString &source, Element element);

// A written FDX document, parsed independently of the reader under test.
struct ParsedDocument {
    bool wellFormed = false;
    QString declaration;             // the raw <?xml ...?> line
    QStringList rootAttributes;      // "Name=value", in document order
    QStringList rootChildren;        // names of the root's child elements, in order
    QList<QPair<QString, QString>> content;   // (Type, Text) of FinalDraft/Content/Paragraph
    QList<QPair<QString, QString>> titlePage; // same for FinalDraft/TitlePage/Content/Paragraph
    bool oneTextPerParagraph = true;
};
ParsedDocument parseDocument(const QByteArray &bytes);

} // namespace ExchangeTest

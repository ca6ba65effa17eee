/*
 * Hands PDF bytes to the poppler command line tools and returns what they print. The public
 * readers go through run, which puts the bytes in a temporary file; info then picks one line from
 * the output. A tool that cannot start yields an empty string, so callers can ask available first.
 */
#include "helpers_pdf.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace PdfProbe {
namespace {

QString run(const QString &program, QStringList arguments, const QByteArray &pdf)
{
    // The file is deleted when this object goes out of scope, which is after the tool's output has
    // been read.
    QTemporaryFile file;
    if (!file.open())
        return {};
    file.write(pdf);
    // The tool opens the file by name, so buffered bytes must be written out first.
    file.flush();
    arguments.append(file.fileName());
    // The dash sends the text to standard output; otherwise pdftotext writes a text file.
    if (program == QStringLiteral("pdftotext"))
        arguments.append(QStringLiteral("-"));
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

bool available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

QString text(const QByteArray &pdf)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8")}, pdf);
}

QString info(const QByteArray &pdf, const QString &field)
{
    const QString output = run(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8")}, pdf);
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        // The colon makes the whole name match: "Page" does not pick the "Pages" line.
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

QString metadata(const QByteArray &pdf)
{
    return run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta")}, pdf);
}

} // namespace PdfProbe

QStringList textsOf(const PdfPage &page)
{
    QStringList texts;
    for (const PdfText &text : page.texts)
        texts.append(text.text);
    return texts;
}

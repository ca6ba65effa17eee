// A real screenplay with accented text, read as an import reads it and repeated to a page count.
#pragma once

#include "exchange/exchange.h"
#include "model/analysis.h"

#include <QFile>
#include <QString>

#include <cmath>

// The body of afterwriting's client script (sections, notes, dual dialogue and Polish, German,
// Norwegian and Spanish lines) repeated until the script runs about `pages` pages.
inline QString realScript(int pages)
{
    QFile file(QStringLiteral(INKWARDEN_TEST_FIXTURES "/third-party/afterwriting-client.fountain"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(file.fileName()));
    const QString body = Exchange::readText(QString::fromUtf8(file.readAll()), QStringLiteral("Client")).source;
    const QString copy = body + QStringLiteral("\n\n");
    const int copies = std::max(1, int(std::ceil(pages / ScriptAnalysis(copy).pages)));
    return copy.repeated(copies);
}

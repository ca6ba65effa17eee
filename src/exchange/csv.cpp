/*
 * Builds CSV bytes from rows of cells, guarding each cell before it is quoted, so that the
 * apostrophe ends up inside the quotes.
 */
#include "exchange/csv.h"

namespace Csv {

QString guardedCell(const QString &cell)
{
    const QString trimmed = cell.trimmed();
    if (trimmed.isEmpty())
        return cell;
    // A negative number is caught too: -5 becomes '-5.
    const QChar first = trimmed.front();
    if (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-')
        || first == QLatin1Char('@'))
        return QLatin1Char('\'') + cell;
    return cell;
}

QByteArray write(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows) {
        bool first = true;
        for (const QString &cell : row) {
            if (!first)
                text += QLatin1Char(',');
            first = false;
            QString field = guardedCell(cell);
            // Doubling keeps a quote inside the cell from ending the field early: 5" is written as
            // "5""".
            field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            text += QLatin1Char('"') + field + QLatin1Char('"');
        }
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

} // namespace Csv

#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// Comma-separated files for spreadsheets: every field quoted, rows ended by CR LF, UTF-8 without
// byte order mark.
namespace Csv {

// A cell a spreadsheet would read as a formula (its trimmed text starts with "=", "+", "-" or "@")
// gets an apostrophe in front of the untrimmed text. Cells come from imported scripts and pasted
// lists, so every report goes through this.
QString guardedCell(const QString &cell);

// The bytes of a whole file, every cell guarded.
QByteArray write(const QList<QStringList> &rows);

} // namespace Csv

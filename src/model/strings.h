#pragma once

#include <QString>

#include <optional>

// The text helpers every list, statistic and label goes through, so that ordering and matching
// follow one set of rules across the application.
namespace Strings {

// The text trimmed of white space and line ends, or nothing when that is empty.
std::optional<QString> nilIfEmpty(const QString &text);

// Plain string order: Unicode scalar values of the NFC form (not UTF-16 code units).
int plainCompare(const QString &a, const QString &b);
inline bool plainLess(const QString &a, const QString &b) { return plainCompare(a, b) < 0; }

// The order of lists shown to the user: numeric-aware, case-insensitive, by the current locale.
int localizedStandardCompare(const QString &a, const QString &b);
inline bool localizedStandardLess(const QString &a, const QString &b)
{
    return localizedStandardCompare(a, b) < 0;
}

// Case-insensitive equality by full case folding.
bool caseInsensitiveEquals(const QString &a, const QString &b);

// Whether the query occurs in the text with case ignored by full case folding; accents and every
// other difference count. An empty query is contained in every text.
bool containsIgnoringCase(const QString &text, const QString &query);

// Full, locale-independent upper-casing ("straße" becomes "STRASSE").
QString upper(const QString &text);

// Full, locale-independent lower-casing.
QString lower(const QString &text);

// printf-style "%.Nf" in the C locale, rounding ties as C does.
QString fixed(double value, int decimals);

// How many leading UTF-16 units two texts share; long texts are compared a block at a time.
qsizetype commonPrefix(QStringView a, QStringView b);

} // namespace Strings

/*
 * Compares, searches, re-cases and formats text under fixed rules. Plain comparison works on Qt
 * strings, while localized ordering, case folding and case mapping go through ICU strings, and
 * case mapping converts the result back. The only lasting state is one collator per thread, built
 * at that thread's first localized comparison and keeping the locale found then.
 */
#include "model/strings.h"

#include <QLocale>

#include <unicode/unistr.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/coll.h>

#include <memory>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace Strings {

std::optional<QString> nilIfEmpty(const QString &text)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// Below U+0300 every text is already in NFC and UTF-16 units are the scalar values themselves.
static bool belowCombiningMarks(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x300)
            return false;
    }
    return true;
}

int plainCompare(const QString &a, const QString &b)
{
    // The fast path needs both texts to qualify: "é" typed as "e" plus U+0301 must go through
    // normalization to equal the single character U+00E9.
    if (belowCombiningMarks(a) && belowCombiningMarks(b)) {
        const int r = QStringView(a).compare(QStringView(b));
        return (r > 0) - (r < 0);
    }
    const QString na = a.normalized(QString::NormalizationForm_C);
    const QString nb = b.normalized(QString::NormalizationForm_C);
    // Scalar values are needed because surrogates sort too low: U+1F600 begins with the unit
    // 0xD83D, which is below U+FF01, yet its scalar value is higher.
    const auto ua = na.toUcs4();
    const auto ub = nb.toUcs4();
    const qsizetype n = std::min(ua.size(), ub.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (ua[i] != ub[i])
            return ua[i] < ub[i] ? -1 : 1;
    }
    // With all shared positions equal, the shorter text sorts first.
    if (ua.size() == ub.size())
        return 0;
    return ua.size() < ub.size() ? -1 : 1;
}

static icu::UnicodeString toIcu(const QString &text)
{
    // The length is passed explicitly, so a null character inside the text does not cut it short.
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

static QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// ICU directly rather than QCollator: under the C locale QCollator drops numeric ordering.
static icu::Collator &standardCollator()
{
    thread_local std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        QString name = QLocale().name();
        if (name == QLatin1String("C"))
            name = QStringLiteral("en_US");
        std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale(name.toLatin1().constData()), status));
        if (U_FAILURE(status) || !c) {
            // ICU calls do nothing when handed a failed status, so it is reset before the root
            // collator is tried.
            status = U_ZERO_ERROR;
            c.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        }
        // Secondary strength ignores case but still separates accents; numeric collation puts
        // "Scene 2" before "Scene 10".
        c->setStrength(icu::Collator::SECONDARY);
        c->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        return c;
    }();
    return *collator;
}

int localizedStandardCompare(const QString &a, const QString &b)
{
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = standardCollator().compare(toIcu(a), toIcu(b), status);
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

bool caseInsensitiveEquals(const QString &a, const QString &b)
{
    return toIcu(a).caseCompare(toIcu(b), U_FOLD_CASE_DEFAULT) == 0;
}

bool containsIgnoringCase(const QString &text, const QString &query)
{
    if (query.isEmpty())
        return true;
    icu::UnicodeString haystack = toIcu(text);
    icu::UnicodeString needle = toIcu(query);
    // Folding can change the length of either text, so the index found belongs to the folded text
    // and only serves as a yes or no.
    haystack.foldCase(U_FOLD_CASE_DEFAULT);
    needle.foldCase(U_FOLD_CASE_DEFAULT);
    return haystack.indexOf(needle) >= 0;
}

QString upper(const QString &text)
{
    icu::UnicodeString u = toIcu(text);
    u.toUpper(icu::Locale::getRoot());
    return fromIcu(u);
}

QString lower(const QString &text)
{
    icu::UnicodeString u = toIcu(text);
    u.toLower(icu::Locale::getRoot());
    return fromIcu(u);
}

QString fixed(double value, int decimals)
{
    // to_chars ignores the process locale (snprintf would write "0,4" under de_DE) and rounds the
    // exact binary value as printf does.
    char buffer[400];
    // The largest double has 309 digits before the point, so about 89 decimals always fit; beyond
    // the buffer, Qt formats the number instead.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return QString::number(value, 'f', decimals);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

qsizetype commonPrefix(QStringView a, QStringView b)
{
    const qsizetype shorter = std::min(a.size(), b.size());
    constexpr qsizetype block = 2048;
    qsizetype at = 0;
    // Whole blocks are skipped while they match, then single units find the exact end: with 5000
    // shared units, two blocks reach 4096 and the second loop walks the other 904.
    while (at + block <= shorter && std::memcmp(a.data() + at, b.data() + at, block * sizeof(QChar)) == 0)
        at += block;
    while (at < shorter && a[at] == b[at])
        ++at;
    return at;
}

} // namespace Strings

/*
 * Reduces titles to single path components, keeps them distinct within a folder and joins them to
 * that folder's path. unique builds on component and records each chosen name in the caller's set,
 * so one set must serve all names of the same folder. inside does not clean a name: it refuses one
 * that is not a plain component.
 */
#include "exchange/safename.h"

#include <QDir>
#include <QFileInfo>

namespace SafeName {
namespace {

// Bytes of UTF-8 kept for a name, leaving room for a counter and an extension under the usual
// limit of 255 bytes.
constexpr qsizetype maximumBytes = 200;

QString bounded(const QString &name)
{
    if (name.toUtf8().size() <= maximumBytes)
        return name;
    QString kept;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < name.size();) {
        // A surrogate pair is measured and copied as one unit, so the cut does not split it. With
        // 101 letters of two bytes each, 202 bytes, the loop keeps 100.
        const qsizetype width = (name.at(i).isHighSurrogate() && i + 1 < name.size()) ? 2 : 1;
        const qsizetype size = name.mid(i, width).toUtf8().size();
        if (bytes + size > maximumBytes)
            break;
        kept += name.mid(i, width);
        bytes += size;
        i += width;
    }
    return kept;
}

} // namespace

QString component(const QString &name, const QString &fallback)
{
    QString result;
    result.reserve(name.size());
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            result += QLatin1Char('-');
        else if (c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029))
            result += QLatin1Char(' ');
        else
            result += c;
    }
    result = result.trimmed();
    while (result.startsWith(QLatin1Char('.')))
        result.remove(0, 1);
    // Removing dots can bare a blank in front, and the cut can end on one, hence the trim before
    // and after it.
    result = bounded(result.trimmed()).trimmed();
    return result.isEmpty() ? fallback : result;
}

QString unique(const QString &name, const QString &extension, const QString &fallback, QSet<QString> &used)
{
    const QString stem = component(name, fallback);
    const QString suffix = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    QString candidate = stem + suffix;
    // The first repeat of "Day.pdf" becomes "Day 2.pdf", the next "Day 3.pdf".
    for (int counter = 2; used.contains(candidate.toCaseFolded()); ++counter)
        candidate = stem + QLatin1Char(' ') + QString::number(counter) + suffix;
    used.insert(candidate.toCaseFolded());
    return candidate;
}

std::optional<QString> inside(const QString &folder, const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return std::nullopt;
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + name);
    // Compares the parent after cleaning, so the result is a direct child of the folder.
    if (QFileInfo(path).absolutePath() != base)
        return std::nullopt;
    return path;
}

} // namespace SafeName

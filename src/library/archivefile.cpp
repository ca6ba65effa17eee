#include "library/archivefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ArchiveFile {

std::optional<QString> writeAtomically(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("The folder “%1” could not be created.").arg(QDir::toNativeSeparators(folder));
    QSaveFile file(path);
    // Never fall back to writing the target in place: a crash then would leave half a file.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("The file “%1” could not be written: %2.")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("The file “%1” could not be written: %2.")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    return std::nullopt;
}

std::optional<QString> preserveCopy(const QString &path)
{
    const QFileInfo info(path);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QDir folder = info.absoluteDir();
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const QString name = attempt == 1 ? QStringLiteral("%1 (unreadable)%2").arg(base, suffix)
                                          : QStringLiteral("%1 (unreadable %2)%3").arg(base).arg(attempt).arg(suffix);
        const QString candidate = folder.filePath(name);
        if (QFileInfo::exists(candidate))
            continue;
        // QFile::copy never replaces an existing file and removes its partial copy on failure.
        if (!QFile::copy(path, candidate))
            return std::nullopt;
        return candidate;
    }
    return std::nullopt;
}

} // namespace ArchiveFile

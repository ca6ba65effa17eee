#include "library/archivefile.h"

#include "exchange/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ArchiveFile {

std::optional<QString> writeAtomically(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("The folder “%1” could not be created.").arg(QDir::toNativeSeparators(folder));
    if (const auto reason = AtomicFile::write(path, bytes))
        return QStringLiteral("The file “%1” could not be written: %2.").arg(QDir::toNativeSeparators(path), *reason);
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
        // A copy cut short by a full disk is no copy: the original then stays the only one.
        if (QFileInfo(candidate).size() != info.size()) {
            QFile::remove(candidate);
            return std::nullopt;
        }
        return candidate;
    }
    return std::nullopt;
}

} // namespace ArchiveFile

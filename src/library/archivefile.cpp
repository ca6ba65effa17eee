#include "library/archivefile.h"

#include "exchange/atomicfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>

#include <unistd.h>

using namespace Qt::StringLiterals;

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

const QString &stopped()
{
    static const QString reason = QStringLiteral("The write was stopped");
    return reason;
}

std::optional<QString> writeAtomically(const QString &path, const QList<QByteArray> &parts,
                                       const std::function<bool()> &stop)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("The folder “%1” could not be created.").arg(QDir::toNativeSeparators(folder));
    const auto failed = [&](const QFileDevice &file) {
        const QString reason = file.error() == QFileDevice::NoError || file.errorString().isEmpty()
            ? QStringLiteral("The disk refused the data")
            : file.errorString();
        return QStringLiteral("The file “%1” could not be written: %2.").arg(QDir::toNativeSeparators(path), reason);
    };
    // As AtomicFile::write: a temporary file beside the target, never written in place, each write
    // unbuffered so that its failure is seen here, forced to the disk before the rename.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(file);
    // Pieces small enough that a stop is heard within a fraction of a second.
    constexpr qsizetype piece = 16 * 1024 * 1024;
    for (const QByteArray &part : parts) {
        for (qsizetype done = 0; done < part.size();) {
            if (stop && stop()) {
                file.cancelWriting();
                return stopped();
            }
            const qint64 written = file.write(part.constData() + done, std::min(piece, part.size() - done));
            if (written <= 0) {
                const QString reason = failed(file);
                file.cancelWriting();
                return reason;
            }
            done += written;
        }
    }
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        const QString reason = qt_error_string(errno);
        file.cancelWriting();
        return QStringLiteral("The file “%1” could not be written: %2.").arg(QDir::toNativeSeparators(path), reason);
    }
    if (stop && stop()) {
        file.cancelWriting();
        return stopped();
    }
    if (!file.commit())
        return failed(file);
    return std::nullopt;
}

int removeStaleTemporaries(const QString &path)
{
    // A write in progress (another copy of the application saving right now) touches its file
    // within seconds; one left alone for a minute belongs to a write that ended without finishing.
    constexpr qint64 busyWriteSeconds = 60;
    const QFileInfo archive(path);
    // QSaveFile's temporary name: the file's own name and six letters or digits.
    const QRegularExpression pattern(u"^"_s + QRegularExpression::escape(archive.fileName()) + u"\\.[A-Za-z0-9]{6}$"_s);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int removed = 0;
    const QFileInfoList entries = archive.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (!pattern.match(entry.fileName()).hasMatch() || entry.isSymLink() || !entry.isFile())
            continue;
        if (entry.lastModified().toUTC().secsTo(now) <= busyWriteSeconds)
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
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

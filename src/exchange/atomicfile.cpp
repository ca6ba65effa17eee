// Checked atomic writes: a temporary file beside the target, renamed into place once on the disk.
#include "exchange/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {

namespace {

QString reasonOf(const QFileDevice &file)
{
    const QString reason = file.errorString();
    // Never "Unknown error": a message without a reason helps nobody.
    return reason.isEmpty() || file.error() == QFileDevice::NoError ? QStringLiteral("The disk refused the data")
                                                                     : reason;
}

// Writes every byte to an open file and forces it out to the disk; the reason of a failure.
std::optional<QString> writeAndSync(QFileDevice &file, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return reasonOf(file);
        done += written;
    }
    // Some file systems report a full disk only when the data is forced out; the rename must not
    // make a file of data the disk never took.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return qt_error_string(errno);
    return std::nullopt;
}

} // namespace

std::optional<QString> write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Never fall back to writing the target in place: a crash then would leave half a file.
    file.setDirectWriteFallback(false);
    // Unbuffered, so that each write reaches the system here and its failure is seen: a buffered
    // write that fails only at commit() can leave an empty file reported as saved.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return reasonOf(file);
    if (const auto reason = writeAndSync(file, bytes)) {
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return reasonOf(file);
    return std::nullopt;
}

std::optional<QString> replace(const QString &path, const QByteArray &bytes)
{
    // QSaveFile resolves a link at the name and writes to where it leads, so this one renames a
    // temporary file over the name itself: rename() replaces a link and never follows it.
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    // A regular file keeps its permissions; a new file gets the usual ones, less the umask.
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    struct stat existing {};
    const bool regular = ::lstat(QFile::encodeName(path).constData(), &existing) == 0 && S_ISREG(existing.st_mode);
    if (regular)
        permissions = QFile::permissions(path);

    QFile file;
    for (int attempt = 0;; ++attempt) {
        file.setFileName(folder.filePath(
            QStringLiteral(".inkwarden-%1.tmp").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))));
        // NewOnly never opens what is already there, a link planted under the temporary name included.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered, permissions))
            break;
        // Only a name that is taken is worth another try.
        const QFileInfo taken(file.fileName());
        if (attempt == 15 || (!taken.exists() && !taken.isSymLink()))
            return reasonOf(file);
    }
    if (regular)
        file.setPermissions(permissions);  // as they were, not as the umask leaves them
    if (auto reason = writeAndSync(file, bytes)) {
        file.close();
        file.remove();
        return reason;
    }
    file.close();
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        const QString reason = qt_error_string(errno);
        file.remove();
        return reason;
    }
    return std::nullopt;
}

} // namespace AtomicFile

#include "exchange/atomicfile.h"

#include <QSaveFile>

#include <cerrno>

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
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            const QString reason = reasonOf(file);
            file.cancelWriting();
            return reason;
        }
        done += written;
    }
    // Some file systems report a full disk only when the data is forced out; the rename must not
    // make a file of data the disk never took.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        const QString reason = qt_error_string(errno);
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return reasonOf(file);
    return std::nullopt;
}

} // namespace AtomicFile

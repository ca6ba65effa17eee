// The library archive's file: atomic writes, copies from the archive before, stale temporaries, kept copies.
#include "library/archivefile.h"

#include "exchange/atomicfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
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

const QString &writtenMeanwhile()
{
    static const QString reason = QStringLiteral("Someone else wrote the file meanwhile");
    return reason;
}

namespace {

FileStamp stampOf(const struct stat &status)
{
    return FileStamp{true,
                     quint64(status.st_dev),
                     quint64(status.st_ino),
                     qint64(status.st_size),
                     qint64(status.st_mtim.tv_sec),
                     qint64(status.st_mtim.tv_nsec)};
}

} // namespace

FileStamp stampAt(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return stampOf(status);
}

bool changedSince(const FileStamp &stamp, const QString &path)
{
    const FileStamp now = stampAt(path);
    return now.exists && now != stamp;
}

QString conflictingCopyPath(const QString &path)
{
    const QFileInfo info(path);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QDir folder = info.absoluteDir();
    for (int attempt = 1;; ++attempt) {
        const QString name = attempt == 1
            ? QStringLiteral("%1 (conflicting copy)%2").arg(base, suffix)
            : QStringLiteral("%1 (conflicting copy %2)%3").arg(base).arg(attempt).arg(suffix);
        const QString candidate = folder.filePath(name);
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

namespace {

// Pieces small enough that a stop is heard within a fraction of a second.
constexpr qint64 piece = 16 * 1024 * 1024;

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

Source Source::open(const QString &path)
{
    const int descriptor = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    return adopt(descriptor, path);
}

Source Source::adopt(int descriptor, const QString &path)
{
    const std::optional<Identity> held = identityOf(descriptor);
    const std::optional<Identity> named = identityAt(path);
    if (!held || !named || held->device != named->device || held->inode != named->inode) {
        ::close(descriptor);
        return {};
    }
    Source source;
    source.m_descriptor = descriptor;
    source.m_path = path;
    source.m_identity = *held;
    return source;
}

Source::~Source()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

Source::Source(Source &&other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
    , m_path(std::move(other.m_path))
    , m_identity(other.m_identity)
{
}

Source &Source::operator=(Source &&other) noexcept
{
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_path = std::move(other.m_path);
        m_identity = other.m_identity;
    }
    return *this;
}

std::optional<Source::Identity> Source::identityOf(int descriptor)
{
    struct stat status {};
    // A file with no name left was deleted: whatever replaces it is not this one.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink == 0)
        return std::nullopt;
    return Identity{quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
                    qint64(status.st_ctim.tv_sec), qint64(status.st_ctim.tv_nsec)};
}

std::optional<Source::Identity> Source::identityAt(const QString &path)
{
    struct stat status {};
    if (::stat(nativePath(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return Identity{quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
                    qint64(status.st_ctim.tv_sec), qint64(status.st_ctim.tv_nsec)};
}

bool Source::isCurrent() const
{
    if (m_descriptor < 0)
        return false;
    // Any write, truncation, new link or rename of the file changes its status-change time, which
    // nothing can set back; a new file at the path has another inode.
    const std::optional<Identity> held = identityOf(m_descriptor);
    const std::optional<Identity> named = identityAt(m_path);
    return held && named && *held == m_identity && named->device == m_identity.device
        && named->inode == m_identity.inode;
}

bool Source::holds(qint64 offset, QByteArrayView bytes) const
{
    if (m_descriptor < 0 || offset < 0 || offset + bytes.size() > m_identity.size)
        return false;
    QByteArray buffer(qMin<qsizetype>(bytes.size(), 1024 * 1024), Qt::Uninitialized);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t count = ::pread(m_descriptor, buffer.data(), qMin(buffer.size(), bytes.size() - done), offset + done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0 || std::memcmp(buffer.constData(), bytes.data() + done, size_t(count)) != 0)
            return false;
        done += count;
    }
    return true;
}

Replacement::Replacement(QString path, std::function<bool()> stop)
    : m_path(std::move(path))
    , m_stop(std::move(stop))
{
}

Replacement::~Replacement()
{
    // A file never committed goes with its temporary name; the archive stays as it was.
    if (m_file)
        m_file->cancelWriting();
}

QString Replacement::failure(const QString &reason) const
{
    return QStringLiteral("The file “%1” could not be written: %2.").arg(QDir::toNativeSeparators(m_path), reason);
}

std::optional<QString> Replacement::open()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("The folder “%1” could not be created.").arg(QDir::toNativeSeparators(folder));
    // As AtomicFile::write: a temporary file beside the target, never written in place, forced to
    // the disk before the rename.
    m_file = std::make_unique<QSaveFile>(m_path);
    m_file->setDirectWriteFallback(false);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const QString reason = m_file->errorString().isEmpty() ? QStringLiteral("The disk refused the data")
                                                                : m_file->errorString();
        m_file.reset();
        return failure(reason);
    }
    return std::nullopt;
}

std::optional<QString> Replacement::writeAll(const char *data, qint64 size)
{
    // Straight to the descriptor, as the copies go: the file's position is the system's alone.
    for (qint64 done = 0; done < size;) {
        if (m_stop && m_stop())
            return stopped();
        const ssize_t written = ::write(m_file->handle(), data + done, size_t(qMin(piece, size - done)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return failure(written < 0 ? qt_error_string(errno) : QStringLiteral("The disk refused the data"));
        done += written;
        m_size += written;
        startWriteback();
    }
    return std::nullopt;
}

std::optional<QString> Replacement::append(QByteArrayView bytes)
{
    return writeAll(bytes.data(), bytes.size());
}

bool Replacement::truncate(qint64 size)
{
    if (::ftruncate(m_file->handle(), size) != 0 || ::lseek(m_file->handle(), size, SEEK_SET) != size)
        return false;
    m_size = size;
    m_writebackFrom = qMin(m_writebackFrom, size);
    return true;
}

void Replacement::startWriteback()
{
    if (m_size - m_writebackFrom < piece)
        return;
    // Only asks the system to start writing: a failure shows in the fsync of the commit as ever.
    ::sync_file_range(m_file->handle(), m_writebackFrom, m_size - m_writebackFrom, SYNC_FILE_RANGE_WRITE);
    m_writebackFrom = m_size;
}

Replacement::Copy Replacement::appendCopy(const Source &source, qint64 offset, qint64 length)
{
    const qint64 start = m_size;
    const auto sourceFailed = [&]() -> Copy {
        if (!truncate(start))
            return {failure(qt_error_string(errno)), false};
        return {std::nullopt, true};
    };
    if (!source.isOpen() || offset < 0 || length < 0)
        return sourceFailed();
    loff_t from = offset;
    qint64 left = length;
    bool bySystem = true;
    QByteArray buffer;
    while (left > 0) {
        if (m_stop && m_stop())
            return {stopped(), false};
        const qint64 step = qMin(left, piece);
        if (bySystem) {
            const ssize_t copied = ::copy_file_range(source.descriptor(), &from, m_file->handle(), nullptr, size_t(step), 0);
            if (copied > 0) {
                left -= copied;
                m_size += copied;
                startWriteback();
                continue;
            }
            if (copied == 0)
                return sourceFailed();  // the source ends before the range does
            if (errno == EINTR)
                continue;
            // Not offered between these files, or a failure on either side: reading and writing
            // here go on from where the system stopped and tell which side failed.
            bySystem = false;
            continue;
        }
        if (buffer.isEmpty())
            buffer.resize(qsizetype(qMin<qint64>(piece, length)));
        const ssize_t count = ::pread(source.descriptor(), buffer.data(), size_t(qMin<qint64>(step, buffer.size())), from);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return sourceFailed();
        if (std::optional<QString> failed = writeAll(buffer.constData(), count))
            return {std::move(failed), false};
        from += count;
        left -= count;
    }
    return {};
}

std::optional<QString> Replacement::commit(const std::function<bool()> &mayReplace)
{
    if (::fsync(m_file->handle()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return failure(qt_error_string(errno));
    if (m_stop && m_stop())
        return stopped();
    if (mayReplace && !mayReplace())
        return writtenMeanwhile();
    // The new file keeps its identity, size and time through the rename.
    struct stat status {};
    const bool stamped = ::fstat(m_file->handle(), &status) == 0;
    // A second descriptor, for reading, before the temporary file's own one is closed by the commit:
    // it follows the file through the rename.
    const int reader = ::open(("/proc/self/fd/" + QByteArray::number(m_file->handle())).constData(), O_RDONLY | O_CLOEXEC);
    if (!m_file->commit()) {
        const QString reason = m_file->errorString().isEmpty() ? QStringLiteral("The disk refused the data")
                                                                : m_file->errorString();
        if (reader >= 0)
            ::close(reader);
        m_file.reset();
        return failure(reason);
    }
    m_file.reset();
    m_writtenStamp = stamped ? stampOf(status) : stampAt(m_path);
    if (reader >= 0)
        m_written = Source::adopt(reader, m_path);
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

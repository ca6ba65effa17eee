// One running copy per user and library: kernel locks say who holds the library, a local socket
// lets a later start ask the holder to come to the front.
#include "app/runningcopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray activate = QByteArrayLiteral("activate\n");
const QByteArray agreed = QByteArrayLiteral("ok\n");

QString runtimeFolder()
{
    // Per user and private to the user; without a session it falls back to a folder of its own.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

// A short name for the library: the socket path must stay within the system's limit.
QString baseFor(const QString &libraryFolder)
{
    const QString absolute = QDir::cleanPath(QFileInfo(libraryFolder).absoluteFilePath());
    const QByteArray digest = QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return runtimeFolder() + QStringLiteral("/inkwarden-") + QString::fromLatin1(digest);
}

enum class LockState {
    held,      // this process holds it now
    busy,      // another process holds it
    unusable,  // no lock can be made at that name
};

// Takes an exclusive lock on the file at the path, made when missing. The lock is the kernel's
// (flock): it ends with the process however the process ends, so a file that a killed copy left
// is simply locked again. The name is never followed: a link there, a file that is not an ordinary
// one, another user's file or one with other names is left exactly as it is and not used.
LockState takeLock(const QString &path, int &descriptor)
{
    if (descriptor >= 0)
        return LockState::held;
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking, so that a pipe put at the name is opened and refused at once, never waited on.
    constexpr int flags = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int fd = ::open(native.constData(), O_RDWR | O_CREAT | flags, 0600);
    bool writable = fd >= 0;
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // A file there in a folder that cannot be written: a lock needs only reading.
        fd = ::open(native.constData(), O_RDONLY | flags);
        writable = false;
    }
    if (fd < 0)
        return LockState::unusable;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() || status.st_nlink != 1) {
        ::close(fd);
        return LockState::unusable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? LockState::busy : LockState::unusable;
    }
    if (writable) {
        // Which process holds it, for whoever looks; the lock itself is what counts.
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        if (::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.constData(), size_t(pid.size()), 0);
        }
    }
    descriptor = fd;
    return LockState::held;
}

void dropLock(int &descriptor)
{
    if (descriptor < 0)
        return;
    ::close(descriptor);  // which ends the lock
    descriptor = -1;
}

} // namespace

RunningCopy::RunningCopy(const QString &libraryFolder, QObject *parent)
    : QObject(parent)
    , m_base(baseFor(libraryFolder))
    , m_folderLock(QDir(libraryFolder).filePath(QStringLiteral("Library.json.lock")))
{
}

RunningCopy::~RunningCopy()
{
    m_server.close();
    release();
}

void RunningCopy::release()
{
    dropLock(m_runtimeDescriptor);
    dropLock(m_folderDescriptor);
}

RunningCopy::Claim RunningCopy::claim(int patienceMs)
{
    QDir().mkpath(QFileInfo(m_base).absolutePath());
    QDir().mkpath(QFileInfo(m_folderLock).absolutePath());
    const QDeadlineTimer deadline(patienceMs);
    for (;;) {
        // Both locks, so that copies whose runtime folders differ, or cannot hold a lock, still meet
        // at the one beside the archive. Either held by another process means another copy runs.
        const LockState runtime = takeLock(lockPath(), m_runtimeDescriptor);
        const LockState folder = takeLock(m_folderLock, m_folderDescriptor);
        if (runtime != LockState::busy && folder != LockState::busy) {
            // Where no lock can be made at all, a copy listening at the meeting point still shows
            // itself; with none there, refusing to start would keep the user from their work, and
            // the store itself never saves over another's.
            if (runtime == LockState::unusable && folder == LockState::unusable && handOver(deadline))
                return Claim::handedOver;
            listen();
            return Claim::first;
        }
        release();
        if (handOver(deadline))
            return Claim::handedOver;
        // Where the runtime folder cannot be written, no copy can listen in it: waiting is no use.
        if (!meetingPointPossible())
            return Claim::unmet;
        if (deadline.hasExpired())
            return Claim::unreachable;
        QThread::msleep(100);
    }
}

bool RunningCopy::meetingPointPossible() const
{
    return ::access(QFile::encodeName(QFileInfo(serverPath()).absolutePath()).constData(), W_OK) == 0;
}

void RunningCopy::listen()
{
    // Only this user may connect; a socket left by a killed copy is removed first.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(serverPath());
    if (!m_server.listen(serverPath()))
        return;  // later starts then say they cannot reach this copy; this one works on
    connect(&m_server, &QLocalServer::newConnection, this, &RunningCopy::answer);
}

void RunningCopy::answer()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Only the one request is understood; anything else is dropped unanswered.
            if (!socket->canReadLine() && socket->bytesAvailable() < activate.size())
                return;
            const QByteArray request = socket->read(activate.size());
            if (request == activate) {
                socket->write(agreed);
                socket->flush();
                Q_EMIT activationRequested();
            }
            socket->disconnectFromServer();
        });
    }
}

bool RunningCopy::handOver(const QDeadlineTimer &deadline)
{
    QLocalSocket socket;
    socket.connectToServer(serverPath());
    if (!socket.waitForConnected(300))
        return false;
    // Only a copy of this user's may answer for the library: in a shared temporary folder another
    // user could have put a socket at the name first.
    struct ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0
        || peer.uid != ::geteuid())
        return false;
    socket.write(activate);
    if (!socket.waitForBytesWritten(1000))
        return false;
    // The copy is there; it answers from its event loop, which may still be reading the library.
    QByteArray reply;
    while (reply.size() < agreed.size() && !deadline.hasExpired()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
        reply += socket.readAll();
    }
    return reply.startsWith(agreed);
}

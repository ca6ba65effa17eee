// One running copy per user and library: a lock file says who holds the library, a local socket
// lets a later start ask the holder to come to the front.
#include "app/runningcopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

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

} // namespace

RunningCopy::RunningCopy(const QString &libraryFolder, QObject *parent)
    : QObject(parent)
    , m_base(baseFor(libraryFolder))
    , m_lock(m_base + QStringLiteral(".lock"))
{
    // A lock is stale only when its process is gone, never by its age: a copy runs for days.
    m_lock.setStaleLockTime(0);
}

RunningCopy::~RunningCopy()
{
    m_server.close();
}

RunningCopy::Claim RunningCopy::claim(int patienceMs)
{
    QDir().mkpath(QFileInfo(m_base).absolutePath());
    const QDeadlineTimer deadline(patienceMs);
    for (;;) {
        if (m_lock.tryLock(0)) {
            listen();
            return Claim::first;
        }
        if (m_lock.error() != QLockFile::LockFailedError) {
            // No lock can be made here at all (a read-only or missing runtime folder): nothing
            // shows another copy, and refusing to start would keep the user from their work.
            return Claim::first;
        }
        if (handOver(deadline))
            return Claim::handedOver;
        if (deadline.hasExpired())
            return Claim::unreachable;
        QThread::msleep(100);
    }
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

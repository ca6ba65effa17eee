// RunningCopy: one running copy of the application per user and library; a second start hands
// over to the copy already running instead of opening the same library beside it.
#pragma once

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

class RunningCopy : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        first,        // this copy holds the library; later starts reach it
        handedOver,   // another copy holds it and was asked to come to the front: end this one
        unreachable,  // another living copy holds it but does not answer: open nothing
    };

    // `libraryFolder` is the folder of the library this copy would open. The lock and the
    // meeting point live in the user's runtime folder, named after that library.
    explicit RunningCopy(const QString &libraryFolder, QObject *parent = nullptr);
    ~RunningCopy() override;

    // Takes the library for this copy, or asks the copy holding it to come to the front, trying
    // for up to `patienceMs` while a copy that has just started is not listening or answering yet
    // (it answers once its window is up). A lock left by a copy that was killed is taken over.
    Claim claim(int patienceMs = 10000);

    // Where the lock and the meeting point of this library are.
    QString lockPath() const { return m_base + QStringLiteral(".lock"); }
    QString serverPath() const { return m_base + QStringLiteral(".socket"); }

Q_SIGNALS:
    // A later start asked this copy's window to come to the front.
    void activationRequested();

private:
    void listen();
    void answer();
    bool handOver(const QDeadlineTimer &deadline);

    QString m_base;
    QLockFile m_lock;
    QLocalServer m_server;
};

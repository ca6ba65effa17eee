// RunningCopy: one running copy of the application per user and library; a second start hands
// over to the copy already running instead of opening the same library beside it.
#pragma once

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QObject>
#include <QString>

class RunningCopy : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        first,        // this copy holds the library; later starts reach it
        handedOver,   // another copy holds it and was asked to come to the front: end this one
        unreachable,  // another living copy holds it but does not answer: open nothing
        unmet,        // another copy holds it, and no meeting point can be made here: open nothing
    };

    // `libraryFolder` is the folder of the library this copy would open. The meeting point, and a
    // lock named after that library, live in the user's runtime folder; a second lock lives
    // beside the archive, so that copies agree even where a runtime folder cannot hold one.
    explicit RunningCopy(const QString &libraryFolder, QObject *parent = nullptr);
    ~RunningCopy() override;

    // Takes the library for this copy, or asks the copy holding it to come to the front, trying
    // for up to `patienceMs` while a copy that has just started is not listening or answering yet
    // (it answers once its window is up). The locks are the kernel's and end with their process,
    // so nothing a killed copy left keeps this one from starting; whatever else lies at a lock's
    // name (a link, a folder, another user's file) is never followed nor removed, and only that
    // lock goes unused. Where neither lock can be made at all this copy starts, unguarded.
    Claim claim(int patienceMs = 10000);

    // Where the locks and the meeting point of this library are.
    QString lockPath() const { return m_base + QStringLiteral(".lock"); }
    QString folderLockPath() const { return m_folderLock; }
    QString serverPath() const { return m_base + QStringLiteral(".socket"); }

    // Whether this copy holds each lock (after claim() answered `first`).
    bool holdsLock() const { return m_runtimeDescriptor >= 0; }
    bool holdsFolderLock() const { return m_folderDescriptor >= 0; }

Q_SIGNALS:
    // A later start asked this copy's window to come to the front.
    void activationRequested();

private:
    void listen();
    void answer();
    bool handOver(const QDeadlineTimer &deadline);
    bool meetingPointPossible() const;
    void release();

    QString m_base;
    QString m_folderLock;
    int m_runtimeDescriptor = -1;
    int m_folderDescriptor = -1;
    QLocalServer m_server;
};

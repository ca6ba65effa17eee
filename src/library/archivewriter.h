// The save thread's side of the archive: merged saves and projects encoded only when they changed.
#pragma once

#include "library/savequeue.h"
#include "model/draft.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

// Writes the archive on its own thread. A save asked for while another runs waits, and a newer one
// takes the waiting one's place, so the disk is never more than one save behind the store. Each
// write encodes only the projects whose revision changed since they were last encoded and reuses
// the bytes of the others; the file is the same as one encoded whole, and replaced atomically.
class ArchiveWriter {
public:
    // What to write: every project with its revision (a number that changes with each change of
    // that project), and the open project's id. `number` orders the requests.
    struct Request {
        qint64 number = 0;
        QList<Draft> drafts;
        QList<quint64> revisions;
        QUuid selected;
    };
    // Told on the save thread after each write that ran to its end, with the request's number.
    using Finished = std::function<void(qint64 number, const std::optional<QString> &failure)>;

    ArchiveWriter(QString path, Finished finished);
    // Finishes the write that runs and the one that waits.
    ~ArchiveWriter();

    ArchiveWriter(const ArchiveWriter &) = delete;
    ArchiveWriter &operator=(const ArchiveWriter &) = delete;

    // Writes the request after the write that runs now, in place of any request still waiting.
    void submit(Request request);
    // Encodes the projects ahead of the first save, writing nothing, so that the first change after
    // start does not wait for every project to be encoded. Gives way to any save asked for meanwhile.
    void prepare(Request request);
    // The final save: drops the waiting request, stops a running write of an older request (its
    // file is discarded, the archive stays as it was) and writes this one, waiting for it. When the
    // running write holds this very request, waits for it instead. The failure, or nothing.
    std::optional<QString> writeNow(Request request);

private:
    void runWaiting();
    // Encodes what changed and writes the file; on the save thread only.
    std::optional<QString> write(const Request &request);
    // Encodes the project at that place unless its bytes are current; the failure, or nothing.
    std::optional<QString> encode(const Request &request, qsizetype index);
    bool cancelled(qint64 number) const { return number < m_cancelBelow.load(); }

    struct Encoded {
        QUuid id;
        quint64 revision = 0;
        QByteArray bytes;
    };

    const QString m_path;
    const Finished m_finished;
    std::mutex m_mutex;
    std::optional<Request> m_waiting;  // guarded by m_mutex
    qint64 m_running = -1;             // guarded by m_mutex; -1 when no write runs
    std::atomic<qint64> m_cancelBelow{0};
    std::atomic<bool> m_closing{false};  // stops the encoding ahead, never a write
    // Save thread only: each project's bytes by its place in the list, and the last outcome.
    QList<Encoded> m_encoded;
    std::optional<std::pair<qint64, std::optional<QString>>> m_lastWrite;
    // Last, so that it finishes its jobs while everything above still exists.
    SaveQueue m_queue;
};

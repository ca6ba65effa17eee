// The save thread's side of the archive: merged saves and projects encoded only when they changed.
#pragma once

#include "library/archivefile.h"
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
#include <variant>

// Writes the archive on its own thread. A save asked for while another runs waits, and a newer one
// takes the waiting one's place, so the disk is never more than one save behind the store. Each
// write encodes only the projects whose revision changed since the archive before was written and
// copies the others' bytes from that file, which stays open for it; the file is the same as one
// encoded whole, and replaced atomically. No project's encoded bytes are kept in memory.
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
    // Told on the save thread, once, after the first write that went to a copy of its own because
    // someone else had written the archive: that copy's path.
    using Diverted = std::function<void(const QString &copy)>;

    ArchiveWriter(QString path, Finished finished, Diverted diverted = {});
    // Finishes the write that runs and the one that waits.
    ~ArchiveWriter();

    ArchiveWriter(const ArchiveWriter &) = delete;
    ArchiveWriter &operator=(const ArchiveWriter &) = delete;

    // Writes the request after the write that runs now, in place of any request still waiting.
    void submit(Request request);
    // The archive as the store read it (a stamp that does not exist: there was none), for the writes
    // after this call: one of them that finds another file there, or this one written since, never
    // replaces it; that write and every later one go to a copy beside it instead (Diverted).
    void expect(const ArchiveFile::FileStamp &stamp);
    // Finds, ahead of the first save, which projects of the archive as read are already there in
    // exactly the bytes a save writes, so that the first change after start copies them as every
    // later save does. Encodes one project at a time, writing nothing, and gives way to any save
    // asked for meanwhile.
    void prepare(Request request);
    // The final save: drops the waiting request, stops a running write of an older request (its
    // file is discarded, the archive stays as it was) and writes this one; `done` hears the failure,
    // or nothing, on the save thread. When the running write holds this very request, it waits for
    // that one instead.
    void writeLast(Request request, std::function<void(const std::optional<QString> &failure)> done);
    // The final save as writeLast(), waiting for it: the failure, or nothing.
    std::optional<QString> writeNow(Request request);

    // Where one project's bytes lie in an archive, and which state of the project they hold.
    struct Piece {
        QUuid id;
        quint64 revision = 0;
        qint64 offset = -1;
        qint64 length = 0;
    };
    // Writes the archive of the request into the open file. A project whose piece of the source
    // holds its state as the request has it is copied from there, any other is encoded; from the
    // first piece the source fails to give, every project is encoded. The failure, or nothing;
    // `written` gets each project's piece of the new file.
    static std::optional<QString> compose(ArchiveFile::Replacement &file, const Request &request,
                                          const ArchiveFile::Source &source, const QList<Piece> &pieces,
                                          QList<Piece> &written);

private:
    void runWaiting();
    // Writes the file, encoding only what changed; on the save thread only.
    std::optional<QString> write(const Request &request);
    // The project at that place encoded: its bytes, or the failure.
    static std::variant<QByteArray, QString> encode(const Request &request, qsizetype index);
    bool cancelled(qint64 number) const { return number < m_cancelBelow.load(); }

    const QString m_path;
    const Finished m_finished;
    const Diverted m_diverted;
    std::mutex m_mutex;
    std::optional<Request> m_waiting;  // guarded by m_mutex
    qint64 m_running = -1;             // guarded by m_mutex; -1 when no write runs
    std::atomic<qint64> m_cancelBelow{0};
    std::atomic<bool> m_closing{false};  // stops the encoding ahead, never a write
    // Save thread only: the archive last written (or read at start, as far as it holds what a save
    // writes), each project's place in it by its place in the list, and the last outcome.
    ArchiveFile::Source m_source;
    QList<Piece> m_pieces;
    std::optional<std::pair<qint64, std::optional<QString>>> m_lastWrite;
    // Save thread only: where writes go (the archive, or this store's own copy once another wrote
    // the archive), and that file as this writer last read or wrote it; nothing until told.
    QString m_target;
    std::optional<ArchiveFile::FileStamp> m_expected;
    // Last, so that it finishes its jobs while everything above still exists.
    SaveQueue m_queue;
};

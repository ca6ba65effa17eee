#include "library/archivewriter.h"

#include "library/archivefile.h"
#include "model/json.h"

#include <condition_variable>
#include <exception>

namespace {

// What every archive the store writes begins with; the projects follow, separated by commas.
constexpr QByteArrayView opening = "{\"drafts\":[";

} // namespace

ArchiveWriter::ArchiveWriter(QString path, Finished finished, Diverted diverted)
    : m_path(std::move(path))
    , m_finished(std::move(finished))
    , m_diverted(std::move(diverted))
    , m_target(m_path)
    , m_queue(QStringLiteral("Inkwarden.LibrarySave"))
{
}

void ArchiveWriter::expect(const ArchiveFile::FileStamp &stamp)
{
    m_queue.post([this, stamp] {
        if (m_target == m_path)
            m_expected = stamp;
    });
}

ArchiveWriter::~ArchiveWriter()
{
    // Saves still finish as the queue ends; looking ahead for a store that goes is of no use.
    m_closing = true;
}

void ArchiveWriter::submit(Request request)
{
    bool alreadyPosted = false;
    {
        std::lock_guard lock(m_mutex);
        alreadyPosted = m_waiting.has_value();
        m_waiting = std::move(request);
    }
    // One job per waiting request: a newer request replaces the one in the slot and needs no job.
    if (!alreadyPosted)
        m_queue.post([this] { runWaiting(); });
}

void ArchiveWriter::prepare(Request request)
{
    m_queue.post([this, request = std::move(request)] {
        if (m_source.isOpen())
            return;  // a save came first and left its own file to copy from
        ArchiveFile::Source source = ArchiveFile::Source::open(m_path);
        if (!source.holds(0, opening))
            return;
        // The projects lie one after another; the first that is not there as a save would write it
        // (prepared for planning since it was written, or written by an older version) ends the
        // search, as the places of the ones after it are not known. Those are encoded by the save.
        QList<Piece> pieces(request.drafts.size());
        qint64 offset = opening.size();
        for (qsizetype i = 0; i < request.drafts.size(); ++i) {
            {
                std::lock_guard lock(m_mutex);
                if (m_waiting)
                    break;  // a save is due: it encodes what is not found yet itself
            }
            if (m_closing || cancelled(request.number + 1))
                break;
            const std::variant<QByteArray, QString> encoded = encode(request, i);
            const QByteArray *bytes = std::get_if<QByteArray>(&encoded);
            const char after = i + 1 < request.drafts.size() ? ',' : ']';
            if (!bytes || !source.holds(offset, *bytes) || !source.holds(offset + bytes->size(), QByteArrayView(&after, 1)))
                break;
            pieces[i] = {request.drafts.at(i).id, request.revisions.value(i), offset, bytes->size()};
            offset += bytes->size() + 1;
        }
        // Compared with the file as it is now: one changed meanwhile is not trusted.
        if (!source.isCurrent())
            return;
        m_source = std::move(source);
        m_pieces = std::move(pieces);
    });
}

void ArchiveWriter::runWaiting()
{
    Request request;
    {
        std::lock_guard lock(m_mutex);
        if (!m_waiting)
            return;  // taken over by the final save
        request = std::move(*m_waiting);
        m_waiting.reset();
        m_running = request.number;
    }
    const std::optional<QString> failure = write(request);
    {
        std::lock_guard lock(m_mutex);
        m_running = -1;
    }
    if (failure == ArchiveFile::stopped())
        return;
    m_lastWrite = std::make_pair(request.number, failure);
    if (m_finished)
        m_finished(request.number, failure);
}

void ArchiveWriter::writeLast(Request request, std::function<void(const std::optional<QString> &)> done)
{
    {
        std::lock_guard lock(m_mutex);
        m_waiting.reset();
        if (m_running != request.number)
            m_cancelBelow = request.number;
    }
    m_queue.post([this, request = std::move(request), done = std::move(done)] {
        std::optional<QString> failure;
        // The write that ran last wrote this very state: nothing is left to write. A failed one is
        // tried again, as the disk may have room now.
        if (!m_lastWrite || m_lastWrite->first != request.number || m_lastWrite->second) {
            failure = write(request);
            m_lastWrite = std::make_pair(request.number, failure);
        }
        if (done)
            done(failure);
    });
}

std::optional<QString> ArchiveWriter::writeNow(Request request)
{
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    std::optional<std::optional<QString>> outcome;
    writeLast(std::move(request), [&](const std::optional<QString> &failure) {
        std::lock_guard lock(doneMutex);
        outcome = failure;
        doneSignal.notify_one();
    });
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return outcome.has_value(); });
    return *outcome;
}

std::optional<QString> ArchiveWriter::write(const Request &request)
{
    for (int attempt = 0;; ++attempt) {
        // Another copy of the application, or anything else, wrote the file since this writer last
        // read or wrote it: that work is kept as it is, and this store's goes to a copy of its own.
        const bool diverting = m_expected && ArchiveFile::changedSince(*m_expected, m_target);
        if (diverting) {
            m_target = ArchiveFile::conflictingCopyPath(m_path);
            m_expected = ArchiveFile::FileStamp();
            m_source = ArchiveFile::Source();
            m_pieces.clear();
        }
        ArchiveFile::Replacement file(m_target, [this, number = request.number] { return cancelled(number); });
        if (std::optional<QString> failure = file.open())
            return failure;
        // Copies come only from the file this writer wrote or checked, while nothing else touched it:
        // one replaced, removed or changed by anyone else is let go, and every project encoded.
        if (m_source.isOpen() && !m_source.isCurrent()) {
            m_source = ArchiveFile::Source();
            m_pieces.clear();
        }
        QList<Piece> pieces;
        if (std::optional<QString> failure = compose(file, request, m_source, m_pieces, pieces))
            return failure;
        const std::optional<QString> failure = file.commit([this] {
            // Asked again at the last moment: the encoding may have taken a while.
            return !m_expected || !ArchiveFile::changedSince(*m_expected, m_target);
        });
        if (failure == ArchiveFile::writtenMeanwhile() && attempt < 3)
            continue;  // the next attempt goes to a copy
        if (failure)
            return failure;
        m_expected = file.writtenStamp();
        m_source = file.takeWritten();
        m_pieces = m_source.isOpen() ? std::move(pieces) : QList<Piece>();
        if (diverting && m_diverted)
            m_diverted(m_target);
        return std::nullopt;
    }
}

std::optional<QString> ArchiveWriter::compose(ArchiveFile::Replacement &file, const Request &request,
                                              const ArchiveFile::Source &source, const QList<Piece> &pieces,
                                              QList<Piece> &written)
{
    bool sourceReadable = source.isOpen();
    written = QList<Piece>(request.drafts.size());
    if (std::optional<QString> failure = file.append(opening))
        return failure;
    for (qsizetype i = 0; i < request.drafts.size(); ++i) {
        if (i > 0) {
            if (std::optional<QString> failure = file.append(","))
                return failure;
        }
        const Draft &draft = request.drafts.at(i);
        const quint64 revision = request.revisions.value(i);
        Piece &piece = written[i];
        piece = {draft.id, revision, file.size(), 0};
        const Piece before = pieces.value(i);
        if (sourceReadable && before.offset >= 0 && before.id == draft.id && before.revision == revision) {
            const ArchiveFile::Replacement::Copy copy = file.appendCopy(source, before.offset, before.length);
            if (copy.failure)
                return copy.failure;
            if (!copy.sourceFailed) {
                piece.length = before.length;
                continue;
            }
            // The file before could not be read: this project and every later one are encoded.
            sourceReadable = false;
        }
        // Encoded one at a time, and let go once written.
        const std::variant<QByteArray, QString> encoded = encode(request, i);
        if (const QString *failure = std::get_if<QString>(&encoded))
            return *failure;
        const QByteArray &bytes = std::get<QByteArray>(encoded);
        if (std::optional<QString> failure = file.append(bytes))
            return failure;
        piece.length = bytes.size();
    }
    return file.append("],\"selected\":" + Json::encode(request.selected) + '}');
}

std::variant<QByteArray, QString> ArchiveWriter::encode(const Request &request, qsizetype index)
{
    try {
        return Json::encode(request.drafts.at(index));
    } catch (const Json::Error &error) {
        return QStringLiteral("The library could not be saved: %1.").arg(error.message());
    } catch (const std::exception &error) {
        return QStringLiteral("The library could not be saved: %1.").arg(QString::fromUtf8(error.what()));
    }
}

#include "library/archivewriter.h"

#include "library/archivefile.h"
#include "model/json.h"

#include <exception>

ArchiveWriter::ArchiveWriter(QString path, Finished finished)
    : m_path(std::move(path))
    , m_finished(std::move(finished))
    , m_queue(QStringLiteral("Inkwarden.LibrarySave"))
{
}

ArchiveWriter::~ArchiveWriter()
{
    // Saves still finish as the queue ends; encoding ahead for a store that goes is of no use.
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
        m_encoded.resize(request.drafts.size());
        for (qsizetype i = 0; i < request.drafts.size(); ++i) {
            {
                std::lock_guard lock(m_mutex);
                if (m_waiting)
                    return;  // a save is due: it encodes what is still missing itself
            }
            if (m_closing || cancelled(request.number + 1))
                return;
            encode(request, i);
        }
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

std::optional<QString> ArchiveWriter::writeNow(Request request)
{
    {
        std::lock_guard lock(m_mutex);
        m_waiting.reset();
        if (m_running != request.number)
            m_cancelBelow = request.number;
    }
    std::optional<QString> failure;
    m_queue.runAndWait([&] {
        // The write that ran last wrote this very state: nothing is left to write. A failed one is
        // tried again, as the disk may have room now.
        if (m_lastWrite && m_lastWrite->first == request.number && !m_lastWrite->second)
            return;
        failure = write(request);
        m_lastWrite = std::make_pair(request.number, failure);
    });
    return failure;
}

std::optional<QString> ArchiveWriter::write(const Request &request)
{
    const qsizetype count = request.drafts.size();
    m_encoded.resize(count);
    QList<QByteArray> parts;
    parts.reserve(count * 2 + 2);
    parts.append(QByteArrayLiteral("{\"drafts\":["));
    for (qsizetype i = 0; i < count; ++i) {
        if (cancelled(request.number))
            return ArchiveFile::stopped();
        if (const std::optional<QString> failure = encode(request, i))
            return failure;
        if (i > 0)
            parts.append(QByteArrayLiteral(","));
        parts.append(m_encoded.at(i).bytes);
    }
    parts.append("],\"selected\":" + Json::encode(request.selected) + '}');
    return ArchiveFile::writeAtomically(m_path, parts, [&] { return cancelled(request.number); });
}

std::optional<QString> ArchiveWriter::encode(const Request &request, qsizetype index)
{
    const Draft &draft = request.drafts.at(index);
    const quint64 revision = request.revisions.value(index);
    Encoded &encoded = m_encoded[index];
    if (!encoded.bytes.isEmpty() && encoded.id == draft.id && encoded.revision == revision)
        return std::nullopt;
    try {
        encoded = Encoded{draft.id, revision, Json::encode(draft)};
    } catch (const Json::Error &error) {
        encoded = Encoded{};
        return QStringLiteral("The library could not be saved: %1.").arg(error.message());
    } catch (const std::exception &error) {
        encoded = Encoded{};
        return QStringLiteral("The library could not be saved: %1.").arg(QString::fromUtf8(error.what()));
    }
    return std::nullopt;
}

// Reading the archive file one project at a time, each built and handed on before the next is read.
#include "library/archivereader.h"

#include "library/library.h"
#include "model/json.h"

#include <QFile>

#include <cstring>

namespace ArchiveReader {

namespace {

// A piece small enough to stay beside the projects, large enough to read at the disk's pace.
constexpr qsizetype piece = 16 * 1024 * 1024;

bool isSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The file's bytes from the first one still needed, read on in pieces. Positions are offsets in the file.
class Input {
public:
    explicit Input(QFile &file)
        : m_file(file)
    {
    }

    bool failed() const { return m_failed; }
    qint64 end() const { return m_base + m_data.size(); }
    const char *at(qint64 position) const { return m_data.constData() + (position - m_base); }
    // The padding the parser reads past the text lies in the buffer after `position`.
    bool paddedAfter(qint64 position) const
    {
        return m_data.capacity() - (position - m_base) >= Json::Document::padding();
    }
    // The bytes before the position are no longer needed.
    void release(qint64 position) { m_keep = position; }

    // Reads the next piece; false at the end of the file or when it cannot be read.
    bool more()
    {
        if (m_atEnd)
            return false;
        if (const qsizetype unneeded = m_keep - m_base; unneeded > 0) {
            // Moved down within the buffer. Removing from the front would only move the buffer's
            // start on, so that the next piece found no room behind it and took a new buffer:
            // fresh memory for every piece, each of its pages a fault, and the room counted for
            // the parser's padding would have included the space left in front.
            const qsizetype kept = m_data.size() - unneeded;
            char *data = m_data.data();
            std::memmove(data, data + unneeded, size_t(kept));
            m_data.resize(kept);
            m_base = m_keep;
        }
        const qsizetype size = m_data.size();
        const qsizetype needed = size + piece + Json::Document::padding();
        if (m_data.capacity() < needed)
            m_data.reserve(std::max(needed, m_data.capacity() + m_data.capacity() / 2));
        m_data.resize(size + piece);
        const qint64 count = m_file.read(m_data.data() + size, piece);
        m_data.resize(size + std::max<qint64>(count, 0));
        if (count < 0)
            m_failed = true;
        if (count <= 0)
            m_atEnd = true;
        return count > 0;
    }

    // The byte at the position, reading on as needed; -1 past the end.
    int byte(qint64 position)
    {
        while (position >= end()) {
            if (!more())
                return -1;
        }
        return static_cast<unsigned char>(*at(position));
    }

    // The first position at or after this one that is not JSON whitespace.
    qint64 skipSpace(qint64 position)
    {
        while (isSpace(byte(position)))
            ++position;
        return position;
    }

    // The position just after the object or array opening at `position`, or -1 when the file ends
    // first. Strings are skipped a quote at a time, so their contents cost a memchr.
    qint64 containerEnd(qint64 position)
    {
        int depth = 0;
        for (;;) {
            const char *p = at(position);
            const char *const stop = at(end());
            while (p < stop) {
                const char c = *p++;
                if (c == '"') {
                    const char *const content = p;
                    const char *close = nullptr;
                    for (const char *from = content; !close;) {
                        const auto *quote = static_cast<const char *>(std::memchr(from, '"', size_t(stop - from)));
                        if (!quote)
                            break;
                        // A quote after an odd run of backslashes is part of the string.
                        const char *run = quote;
                        while (run > content && run[-1] == '\\')
                            --run;
                        if ((quote - run) % 2 == 0)
                            close = quote;
                        from = quote + 1;
                    }
                    if (!close) {
                        // The string goes on past what is read: read on, and take it from its quote again.
                        p = content - 1;
                        break;
                    }
                    p = close + 1;
                } else if (c == '{' || c == '[') {
                    ++depth;
                } else if (c == '}' || c == ']') {
                    if (--depth == 0)
                        return m_base + (p - m_data.constData());
                }
            }
            position = m_base + (p - m_data.constData());
            if (!more())
                return -1;
        }
    }

    // Everything from the position to the end of the file.
    QByteArray rest(qint64 position)
    {
        while (more()) {
        }
        return QByteArray(at(position), end() - position);
    }

private:
    QFile &m_file;
    QByteArray m_data;
    qint64 m_base = 0;  // the file offset of m_data's first byte
    qint64 m_keep = 0;  // the first byte still needed
    bool m_failed = false;
    bool m_atEnd = false;
};

// The file in an arrangement of its own (keys in another order, hand-written): read whole, as it always was.
Outcome readWhole(QFile &file, const std::function<void(Draft &&)> &deliver, QUuid &selected)
{
    if (!file.seek(0))
        return Outcome::unreadable;
    QByteArray bytes;
    bytes.reserve(file.size() + Json::Document::padding());
    bytes.resize(file.size());
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 count = file.read(bytes.data() + done, bytes.size() - done);
        if (count <= 0)
            break;
        done += count;
    }
    bytes.truncate(done);
    if (file.error() != QFileDevice::NoError)
        return Outcome::unreadable;
    Library::Archive archive;
    {
        const Json::Document document(bytes);
        bytes = QByteArray();
        archive = Json::read<Library::Archive>(document.root(), Json::Path{});
    }
    selected = archive.selected;
    for (Draft &draft : archive.drafts)
        deliver(std::move(draft));
    return Outcome::read;
}

// Whether the bytes at the position are the root's opening up to its list of projects, as the
// store writes it: `{"drafts":[`, with any whitespace between. The position after it, or -1.
qint64 afterOpening(Input &input)
{
    qint64 position = input.skipSpace(0);
    if (input.byte(position) != '{')
        return -1;
    position = input.skipSpace(position + 1);
    for (const char c : QByteArrayView("\"drafts\"")) {
        if (input.byte(position++) != c)
            return -1;
    }
    position = input.skipSpace(position);
    if (input.byte(position) != ':')
        return -1;
    position = input.skipSpace(position + 1);
    if (input.byte(position) != '[')
        return -1;
    return position + 1;
}

Outcome readInPieces(QFile &file, const std::function<void(Draft &&)> &deliver, QUuid &selected,
                     const std::function<bool()> &stop)
{
    Input input(file);
    qint64 position = afterOpening(input);
    if (position < 0)
        return input.failed() ? Outcome::unreadable : readWhole(file, deliver, selected);

    // One parser for every project: its buffers are those of the largest project alone.
    Json::Parser parser;
    const Json::Path root;
    const Json::Path drafts = root.child(u"drafts");
    position = input.skipSpace(position);
    if (input.byte(position) == ']') {
        ++position;
    } else {
        for (qsizetype index = 0;; ++index) {
            if (input.byte(position) != '{')
                return Outcome::unreadable;
            const qint64 end = input.containerEnd(position);
            if (end < 0)
                return Outcome::unreadable;
            {
                const Json::Document document(input.at(position), end - position, input.paddedAfter(end), parser);
                deliver(Json::read<Draft>(document.root(), drafts.at(index)));
            }
            input.release(end);
            if (stop && stop())
                return Outcome::stopped;
            position = input.skipSpace(end);
            const int next = input.byte(position);
            position = input.skipSpace(position + 1);
            if (next == ']')
                break;
            if (next != ',')
                return Outcome::unreadable;
        }
    }
    if (input.failed())
        return Outcome::unreadable;
    // The rest of the root, read with an empty list in place of the projects: the open project,
    // and whatever else the file holds, validated as before.
    const QByteArray rest = QByteArrayLiteral("{\"drafts\":[]") + input.rest(position);
    if (input.failed())
        return Outcome::unreadable;
    selected = Json::decode<Library::Archive>(rest).selected;
    return Outcome::read;
}

} // namespace

Outcome read(const QString &path, const std::function<void(Draft &&)> &deliver, QUuid &selected,
             const std::function<bool()> &stop)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Outcome::unreadable;
    try {
        return readInPieces(file, deliver, selected, stop);
    } catch (const std::exception &) {
        return Outcome::unreadable;
    }
}

} // namespace ArchiveReader

// Reading the structure of MPEG-4 audio, Ogg and WAV files.
#include "library/audiofile.h"

#include <QByteArrayView>

#include <algorithm>
#include <limits>

namespace AudioFile {

namespace {

quint16 le16(const uchar *p)
{
    return quint16(p[0] | p[1] << 8);
}

quint32 le32(const uchar *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint64 le64(const uchar *p)
{
    return quint64(le32(p)) | quint64(le32(p + 4)) << 32;
}

quint32 be32(const uchar *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

quint64 be64(const uchar *p)
{
    return quint64(be32(p)) << 32 | quint64(be32(p + 4));
}

// An MPEG-4 box: its four-character type and where its content begins and ends.
struct Box {
    QByteArrayView type;
    qint64 begin = 0;
    qint64 end = 0;
};

class Mpeg4 {
public:
    explicit Mpeg4(const QByteArray &bytes)
        : m_data(reinterpret_cast<const uchar *>(bytes.constData()))
        , m_size(bytes.size())
    {
    }

    // The box at `at` inside [at, limit); nothing when its header or its declared size does not fit,
    // which is how a file cut short shows.
    std::optional<Box> boxAt(qint64 at, qint64 limit, bool topLevel) const
    {
        if (limit - at < 8)
            return std::nullopt;
        quint64 size = be32(m_data + at);
        qint64 header = 8;
        if (size == 1) {
            if (limit - at < 16)
                return std::nullopt;
            size = be64(m_data + at + 8);
            header = 16;
        } else if (size == 0) {
            // "To the end of the file" is allowed for the last box of the file only.
            if (!topLevel)
                return std::nullopt;
            size = quint64(limit - at);
        }
        if (size < quint64(header) || size > quint64(limit - at))
            return std::nullopt;
        return Box{QByteArrayView(m_data + at + 4, 4), at + header, at + qint64(size)};
    }

    // The first child of that type inside a box of boxes.
    std::optional<Box> child(const Box &parent, QByteArrayView type) const
    {
        for (qint64 at = parent.begin; at < parent.end;) {
            const std::optional<Box> box = boxAt(at, parent.end, false);
            if (!box)
                return std::nullopt;
            if (box->type == type)
                return box;
            at = box->end;
        }
        return std::nullopt;
    }

    // Seconds from a movie or media header (mvhd, mdhd): both keep timescale and duration at the
    // same places; an unknown duration is all ones.
    std::optional<double> headerSeconds(const Box &box) const
    {
        const qint64 length = box.end - box.begin;
        if (length < 1)
            return std::nullopt;
        const uchar *p = m_data + box.begin;
        quint32 timescale = 0;
        quint64 duration = 0;
        if (p[0] == 1) {
            if (length < 32)
                return std::nullopt;
            timescale = be32(p + 20);
            duration = be64(p + 24);
            if (duration == std::numeric_limits<quint64>::max())
                return std::nullopt;
        } else {
            if (length < 20)
                return std::nullopt;
            timescale = be32(p + 12);
            duration = be32(p + 16);
            if (duration == std::numeric_limits<quint32>::max())
                return std::nullopt;
        }
        if (timescale == 0)
            return std::nullopt;
        return double(duration) / double(timescale);
    }

    // The length of the first sound track, else of the movie.
    std::optional<double> movieSeconds(const Box &moov) const
    {
        for (qint64 at = moov.begin; at < moov.end;) {
            const std::optional<Box> box = boxAt(at, moov.end, false);
            if (!box)
                break;
            at = box->end;
            if (box->type != QByteArrayView("trak"))
                continue;
            const std::optional<Box> media = child(*box, "mdia");
            const std::optional<Box> handler = media ? child(*media, "hdlr") : std::nullopt;
            if (!handler || handler->end - handler->begin < 12
                || QByteArrayView(m_data + handler->begin + 8, 4) != QByteArrayView("soun"))
                continue;
            if (const std::optional<Box> header = child(*media, "mdhd"))
                return headerSeconds(*header);
        }
        if (const std::optional<Box> header = child(moov, "mvhd"))
            return headerSeconds(*header);
        return std::nullopt;
    }

    Inspection inspect() const
    {
        Inspection result;
        result.container = Container::mpeg4;
        std::optional<Box> moov;
        bool media = false;
        bool whole = true;
        for (qint64 at = 0; at < m_size;) {
            const std::optional<Box> box = boxAt(at, m_size, true);
            if (!box) {
                whole = false;
                break;
            }
            if (box->type == QByteArrayView("moov") && !moov)
                moov = box;
            else if (box->type == QByteArrayView("mdat"))
                media = true;
            at = box->end;
        }
        // A file written in fragments keeps its length in them, not in its index: too rare among
        // memos to read here, so a player decides.
        if (moov && child(*moov, "mvex"))
            return {};
        if (moov)
            result.duration = movieSeconds(*moov);
        result.complete = whole && moov && media && result.duration;
        return result;
    }

private:
    const uchar *m_data;
    qint64 m_size;
};

Inspection ogg(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qint64 size = bytes.size();
    Inspection result;
    result.container = Container::ogg;
    std::optional<quint32> serial;
    double rate = 0;
    qint64 preSkip = 0;
    std::optional<qint64> lastGranule;
    bool ended = false;
    qint64 at = 0;
    while (at < size) {
        if (size - at < 27 || QByteArrayView(data + at, 4) != QByteArrayView("OggS"))
            break;
        const int segments = data[at + 26];
        if (size - at < 27 + segments)
            break;
        qint64 body = 0;
        for (int s = 0; s < segments; ++s)
            body += data[at + 27 + s];
        const qint64 bodyAt = at + 27 + segments;
        if (size - bodyAt < body)
            break;
        const quint64 granule = le64(data + at + 6);
        const quint32 pageSerial = le32(data + at + 14);
        if (!serial) {
            // The first page of a stream holds its codec's identification header.
            serial = pageSerial;
            const QByteArrayView head(data + bodyAt, body);
            if (head.size() >= 19 && head.startsWith("OpusHead")) {
                rate = 48000;  // Opus positions count at 48 kHz whatever the input was
                preSkip = le16(data + bodyAt + 10);
            } else if (head.size() >= 16 && head.startsWith("\x01vorbis")) {
                rate = le32(data + bodyAt + 12);
            }
        }
        if (pageSerial == *serial) {
            // A page on which no packet ends carries no position.
            if (granule != std::numeric_limits<quint64>::max() && granule <= quint64(std::numeric_limits<qint64>::max()))
                lastGranule = qint64(granule);
            if (data[at + 5] & 0x04)
                ended = true;
        }
        at = bodyAt + body;
    }
    result.complete = at == size && ended;
    if (rate > 0 && lastGranule)
        result.duration = double(std::max<qint64>(*lastGranule - preSkip, 0)) / rate;
    return result;
}

Inspection wave(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qint64 size = bytes.size();
    Inspection result;
    result.container = Container::wave;
    quint32 byteRate = 0;
    std::optional<qint64> present;
    bool whole = true;
    for (qint64 at = 12; at < size;) {
        if (size - at < 8) {
            whole = false;
            break;
        }
        const QByteArrayView id(data + at, 4);
        const qint64 length = le32(data + at + 4);
        const qint64 content = at + 8;
        const qint64 available = size - content;
        if (id == QByteArrayView("fmt ") && length >= 16 && available >= 16) {
            byteRate = le32(data + content + 8);
        } else if (id == QByteArrayView("data") && !present) {
            // A player reaches the samples that are there, even when more were declared.
            present = std::min(length, available);
        }
        if (length > available) {
            whole = false;
            break;
        }
        at = content + length + (length & 1);
    }
    result.complete = whole && byteRate > 0 && present;
    if (byteRate > 0 && present)
        result.duration = double(*present) / double(byteRate);
    return result;
}

} // namespace

Inspection inspect(const QByteArray &bytes)
{
    const QByteArrayView view(bytes);
    if (view.size() >= 8 && view.sliced(4, 4) == QByteArrayView("ftyp"))
        return Mpeg4(bytes).inspect();
    if (view.startsWith("OggS"))
        return ogg(bytes);
    if (view.size() >= 12 && view.startsWith("RIFF") && view.sliced(8, 4) == QByteArrayView("WAVE"))
        return wave(bytes);
    return {};
}

} // namespace AudioFile

// Fake microphone, recorder and player.
#include "helpers_memos.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QTimer>

// The request leaves the list before its callback runs, so the callback may ask again. With
// nothing pending this does nothing.
void FakeMicrophone::answer(bool granted)
{
    if (!pending.isEmpty())
        pending.takeFirst()(granted);
}

bool FakeRecorder::record()
{
    // A refused start leaves `recording` false, which keeps hasStarted() false too.
    recording = recordSucceeds;
    return recordSucceeds;
}

// stop() only sets flags; the file appears here, so a test can look at the time between. The file
// is closed before finished() goes out, so that a listener reads all of it. The signal is sent
// even if the file could not be opened.
void FakeRecorder::completeStop()
{
    QFile file(m_path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content.value_or(mpeg4Audio(time)));
    file.close();
    Q_EMIT finished();
}

std::unique_ptr<MemoRecorder> FakeAudio::makeRecorder(const QString &path, QString &error)
{
    // A failure leaves the count and the last recorder as they were.
    if (!recorderFailure.isEmpty()) {
        error = recorderFailure;
        return nullptr;
    }
    auto made = std::make_unique<FakeRecorder>(path);
    // Copied once, so later changes to these settings affect only recorders made afterwards.
    made->recordSucceeds = recordSucceeds;
    made->startsAtOnce = startsAtOnce;
    // The caller owns the recorder; the QPointer kept here turns null when it is destroyed.
    recorder = made.get();
    ++recordersMade;
    return made;
}

std::unique_ptr<MemoPlayer> FakeAudio::makePlayer(const QByteArray &audio, QString &error)
{
    if (!playerFailure.isEmpty()) {
        error = playerFailure;
        return nullptr;
    }
    auto made = std::make_unique<FakePlayer>(audio);
    made->playSucceeds = playSucceeds;
    player = made.get();
    ++playersMade;
    return made;
}

namespace {

QByteArray box(const char *type, const QByteArray &content)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The length is big-endian, QDataStream's default, and counts its own 8-byte head: 64 bytes of
    // content give 72.
    out << quint32(8 + content.size());
    bytes.append(type, 4);
    return bytes + content;
}

// A version-0 movie or media header: dates, timescale and duration, then what follows them.
QByteArray header(quint32 timescale, quint32 duration, qsizetype rest)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint32(0) << quint32(0) << quint32(0) << timescale << duration;
    return bytes + QByteArray(rest, '\0');
}

} // namespace

QByteArray mpeg4Audio(double seconds)
{
    const QByteArray ftyp = box("ftyp", QByteArrayLiteral("M4A ") + QByteArray(4, '\0') + QByteArrayLiteral("M4A isom"));
    const QByteArray mdat = box("mdat", QByteArray(64, '\x21'));
    // Negative lengths become 0, as converting them to unsigned would be undefined. Both headers
    // give the same time: 13 seconds is 13000 at 1000 a second and 573300 at 44100.
    const QByteArray mvhd = box("mvhd", header(1000, quint32(std::max(seconds, 0.0) * 1000), 80));
    const QByteArray mdhd = box("mdhd", header(44100, quint32(std::max(seconds, 0.0) * 44100), 4));
    const QByteArray hdlr = box("hdlr", QByteArray(8, '\0') + QByteArrayLiteral("soun") + QByteArray(13, '\0'));
    const QByteArray moov = box("moov", mvhd + box("trak", box("mdia", mdhd + hdlr)));
    // The index goes last, so cutting the file short damages or loses it.
    return ftyp + mdat + moov;
}

QByteArray fragmentedMpeg4Audio()
{
    const QByteArray ftyp = box("ftyp", QByteArrayLiteral("iso6") + QByteArray(4, '\0') + QByteArrayLiteral("iso6mp41"));
    const QByteArray mvhd = box("mvhd", header(1000, 0, 80));
    const QByteArray mdhd = box("mdhd", header(44100, 0, 4));
    const QByteArray hdlr = box("hdlr", QByteArray(8, '\0') + QByteArrayLiteral("soun") + QByteArray(13, '\0'));
    // Announces that fragments follow, which sets this apart from a whole file of no length.
    const QByteArray mvex = box("mvex", box("trex", QByteArray(24, '\0')));
    const QByteArray moov = box("moov", mvhd + box("trak", box("mdia", mdhd + hdlr)) + mvex);
    const QByteArray moof = box("moof", box("mfhd", QByteArray(8, '\0')));
    return ftyp + moov + moof + box("mdat", QByteArray(64, '\x21'));
}

QByteArray fixture(const QString &path)
{
    QFile file(QStringLiteral(INKWARDEN_TEST_FIXTURES "/") + path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test fixture %s", qPrintable(path));
    return file.readAll();
}

VoiceMemo memoWithAudio(const QByteArray &audio)
{
    VoiceMemo memo;
    memo.audio = audio;
    memo.duration = 3;
    return memo;
}

void settle()
{
    // Repeated because a step may queue another. It does not wait, so timers not yet due stay
    // pending.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The voice memo recorder and player over QtMultimedia.
#include "memos/memoaudio.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioInput>
#include <QAudioOutput>
#include <QAudioSource>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QMediaRecorder>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// This desktop asks nobody: a microphone may be used when one exists.
class DesktopMicrophone : public MicrophoneAccess {
public:
    // The inputs are counted afresh at each call, so plugging in or removing a microphone changes
    // the answer. No status for a refusal is ever given here.
    Status status() const override
    {
        return QMediaDevices::audioInputs().isEmpty() ? Status::noInput : Status::authorized;
    }
    void request(std::function<void(bool)> answer) override
    {
        // The answer is settled now, though it is delivered later: a microphone that appears in
        // between does not change it.
        const bool granted = !QMediaDevices::audioInputs().isEmpty();
        // The answer comes from the event loop, never from inside request(), so the caller has
        // returned and settled its own state before it is called.
        QTimer::singleShot(0, qApp, [answer = std::move(answer), granted] { answer(granted); });
    }
};

// AAC in an MPEG-4 audio file where the encoder exists, else Opus (or Vorbis) in Ogg.
QMediaFormat recordingFormat()
{
    // The codec list is asked of a format that already names its container, so AAC counts only if
    // it can be encoded into MPEG-4 audio, not merely if some encoder for it exists.
    QMediaFormat aac(QMediaFormat::Mpeg4Audio);
    if (aac.supportedAudioCodecs(QMediaFormat::Encode).contains(QMediaFormat::AudioCodec::AAC)) {
        aac.setAudioCodec(QMediaFormat::AudioCodec::AAC);
        return aac;
    }
    QMediaFormat ogg(QMediaFormat::Ogg);
    const QList<QMediaFormat::AudioCodec> codecs = ogg.supportedAudioCodecs(QMediaFormat::Encode);
    ogg.setAudioCodec(codecs.contains(QMediaFormat::AudioCodec::Opus) ? QMediaFormat::AudioCodec::Opus
                                                                      : QMediaFormat::AudioCodec::Vorbis);
    return ogg;
}

// One recording, from record() to finished(). The constructor wires everything up, record() starts
// the file and the meter, and started() follows once sound is encoded. A stop that was asked for
// ends in finished(), any other in interrupted(); errors arrive as failed().
class QtMemoRecorder : public MemoRecorder {
public:
    // Records from `input` when one is given (`release` is called when the recorder is done with
    // it), else from an input of its own.
    QtMemoRecorder(const QString &path, QAudioInput *input, std::function<void()> release)
        : m_path(path)
        , m_release(std::move(release))
    {
        if (!input) {
            // An input made here belongs to this recorder; one passed in stays the lender's and is
            // only handed back through `release`.
            m_ownInput = std::make_unique<QAudioInput>(QMediaDevices::defaultAudioInput());
            input = m_ownInput.get();
        }
        m_session.setAudioInput(input);
        m_session.setRecorder(&m_recorder);
        m_recorder.setMediaFormat(recordingFormat());
        m_recorder.setAudioSampleRate(44100);
        m_recorder.setAudioChannelCount(1);
        m_recorder.setQuality(QMediaRecorder::HighQuality);
        m_recorder.setOutputLocation(QUrl::fromLocalFile(path));
        // The recorder reports the time it has encoded: the first report means sound is in the file.
        connect(&m_recorder, &QMediaRecorder::durationChanged, this, [this](qint64 duration) {
            // Durations keep arriving throughout the recording, so the flag lets only the first
            // one above zero through.
            if (m_started || duration <= 0)
                return;
            m_started = true;
            Q_EMIT started();
        });
        connect(&m_recorder, &QMediaRecorder::errorOccurred, this,
                [this](QMediaRecorder::Error, const QString &message) { Q_EMIT failed(message); });
        connect(&m_recorder, &QMediaRecorder::recorderStateChanged, this, [this](QMediaRecorder::RecorderState state) {
            if (state != QMediaRecorder::StoppedState)
                return;
            // The recorder reports the same stopped state whoever ended it. Only m_stopping, set
            // by stop(), tells a wanted end from one that came by itself.
            if (m_stopping)
                Q_EMIT finished();
            else
                Q_EMIT interrupted();
        });
    }

    ~QtMemoRecorder() override
    {
        // Disconnected first, because taking the session apart can still change the recorder's
        // state, and that would emit interrupted() from an object being destroyed.
        m_recorder.disconnect(this);
        if (m_meter)
            m_meter->stop();
        // The session lets go of the input before `m_release` runs: from that call on, the input
        // may be lent to another recording.
        m_session.setRecorder(nullptr);
        m_session.setAudioInput(nullptr);
        if (m_release)
            m_release();
    }

    bool record() override
    {
        m_recorder.record();
        // This catches only what fails at once. Later trouble is reported by failed() or
        // interrupted().
        if (m_recorder.error() != QMediaRecorder::NoError || m_recorder.recorderState() != QMediaRecorder::RecordingState)
            return false;
        startMeter();
        return true;
    }

    void stop() override
    {
        if (m_meter)
            m_meter->stop();
        // A recorder that is already stopped reports no further change of state, so finished() is
        // sent from the event loop instead. The caller gets it after stop() returns, and not at
        // all if this object is gone by then.
        if (m_recorder.recorderState() == QMediaRecorder::StoppedState) {
            m_stopping = true;
            QTimer::singleShot(0, this, [this] { Q_EMIT finished(); });
            return;
        }
        // Set before the recorder is told to stop, since the change of state may be reported from
        // within that call and would then pass for an interruption.
        m_stopping = true;
        m_recorder.stop();
    }

    bool hasStarted() const override { return m_started; }

    // The recorder counts milliseconds and callers get seconds: 1500 becomes 1.5.
    double currentTime() const override { return double(m_recorder.duration()) / 1000.0; }

    // The level in decibels below full scale over the samples heard since the previous call;
    // reading it starts a new measurement. Samples all at 0.1 have a mean square of 0.01, which
    // gives 10 * log10(0.01) = -20. Silence, or no samples at all, gives the floor of -160.
    float averagePower() override
    {
        if (m_samples == 0)
            return -160.0f;
        const double meanSquare = m_sumOfSquares / double(m_samples);
        m_sumOfSquares = 0;
        m_samples = 0;
        if (meanSquare <= 0)
            return -160.0f;
        return float(std::max(10.0 * std::log10(meanSquare), -160.0));
    }

    QString path() const override
    {
        // The recorder may write somewhere other than where it was asked to, so its own report
        // wins. The requested path is used as long as that report is empty or not a local file.
        const QUrl actual = m_recorder.actualLocation();
        return actual.isLocalFile() && !actual.toLocalFile().isEmpty() ? actual.toLocalFile() : m_path;
    }

private:
    // The recorder reports no level, so a second reader of the same microphone measures it.
    void startMeter()
    {
        QAudioFormat format;
        format.setSampleRate(44100);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (!device.isFormatSupported(format))
            format = device.preferredFormat();
        m_meter = std::make_unique<QAudioSource>(device, format);
        // Kept because the samples must be decoded in the format really used, which may be the
        // device's preferred one.
        m_meterFormat = format;
        // The returned device belongs to the meter's source and lives no longer than it. Without
        // one the recording goes on, and averagePower() stays at its floor.
        QIODevice *input = m_meter->start();
        if (!input)
            return;
        connect(input, &QIODevice::readyRead, this, [this, input] { accumulate(input->readAll()); });
    }

    void accumulate(const QByteArray &bytes)
    {
        // The step is one sample, not one frame, so with several channels each channel's samples
        // enter the mean. For 16-bit sound 882 bytes are 441 samples; a trailing partial sample is
        // dropped.
        const int frameBytes = m_meterFormat.bytesPerSample();
        if (frameBytes <= 0)
            return;
        const qsizetype count = bytes.size() / frameBytes;
        for (qsizetype i = 0; i < count; ++i) {
            const double sample = m_meterFormat.normalizedSampleValue(bytes.constData() + i * frameBytes);
            m_sumOfSquares += sample * sample;
        }
        m_samples += count;
    }

    QString m_path;
    std::function<void()> m_release;
    std::unique_ptr<QAudioInput> m_ownInput;
    QMediaCaptureSession m_session;
    QMediaRecorder m_recorder;
    std::unique_ptr<QAudioSource> m_meter;
    QAudioFormat m_meterFormat;
    double m_sumOfSquares = 0;
    qint64 m_samples = 0;
    bool m_stopping = false;
    bool m_started = false;
};

// Plays one memo from a buffer it owns. Reaching the end is reported as finishedPlaying(true);
// bytes that cannot be decoded are reported as decodeFailed().
class QtMemoPlayer : public MemoPlayer {
public:
    explicit QtMemoPlayer(const QByteArray &audio)
    {
        // The data goes in before the buffer is opened, because an open QBuffer ignores setData().
        m_buffer.setData(audio);
        m_buffer.open(QIODevice::ReadOnly);
        m_player.setAudioOutput(&m_output);
        connect(&m_player, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error, const QString &message) { Q_EMIT decodeFailed(message); });
        connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia)
                Q_EMIT finishedPlaying(true);
            else if (status == QMediaPlayer::InvalidMedia)
                Q_EMIT decodeFailed(m_player.errorString());
        });
        // Played from memory: the stored bytes never go back to a file.
        m_player.setSourceDevice(&m_buffer, QUrl(u"memo.m4a"_s));
    }

    ~QtMemoPlayer() override { m_player.disconnect(this); }

    bool play() override
    {
        // An error already known from loading refuses at once; one found while playing arrives
        // later through decodeFailed().
        if (m_player.error() != QMediaPlayer::NoError)
            return false;
        m_player.play();
        return m_player.error() == QMediaPlayer::NoError;
    }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }

private:
    // Declared before the player, and so destroyed after it: the player reads from this buffer and
    // plays through this output until it is gone.
    QBuffer m_buffer;
    QAudioOutput m_output;
    QMediaPlayer m_player;
};

} // namespace

QtMemoAudio::QtMemoAudio()
    : m_microphone(std::make_unique<DesktopMicrophone>())
{
    // This must come before the audio input below, the first media object made here, since the
    // backend is picked when QtMultimedia is first used.
    chooseBackend();
    m_input = std::make_unique<QAudioInput>(QMediaDevices::defaultAudioInput());
}

// Defined here, where QAudioInput is a complete type; the header only declares it, and the
// unique_ptr needs the whole type to delete it.
QtMemoAudio::~QtMemoAudio() = default;

void QtMemoAudio::chooseBackend()
{
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

MicrophoneAccess &QtMemoAudio::microphone()
{
    return *m_microphone;
}

std::unique_ptr<MemoRecorder> QtMemoAudio::makeRecorder(const QString &path, QString &error)
{
    // Without a default input there is nothing to record: the caller gets null and the reason in
    // `error`.
    if (QMediaDevices::defaultAudioInput().isNull()) {
        error = VoiceMemoSession::startFailedMessage;
        return nullptr;
    }
    // The kept input, when no other recording has it: opened long before, it has read its format,
    // which a new one does on a thread of its own. (The media backend of the Qt release we build on
    // spins for good, holding the sound server's lock, when a recording starts before that.)
    QAudioInput *input = nullptr;
    std::function<void()> release;
    // A second recording made while the input is lent gets null here and opens an input of its
    // own, with no `release` to call.
    if (!m_inputInUse) {
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (m_input->device() != device)
            m_input->setDevice(device);  // a microphone plugged in or chosen since
        input = m_input.get();
        m_inputInUse = true;
        // Called from the recorder's destructor, not from its stop(), so the input stays lent
        // until the recorder is deleted. It captures `this`, so the recorder must go before this
        // object does.
        release = [this] { m_inputInUse = false; };
    }
    return std::make_unique<QtMemoRecorder>(path, input, std::move(release));
}

std::unique_ptr<MemoPlayer> QtMemoAudio::makePlayer(const QByteArray &audio, QString &error)
{
    if (audio.isEmpty()) {
        error = u"This memo holds no audio."_s;
        return nullptr;
    }
    return std::make_unique<QtMemoPlayer>(audio);
}

namespace {
std::shared_ptr<MemoAudio> &sharedAudio()
{
    static std::shared_ptr<MemoAudio> audio;
    return audio;
}
} // namespace

std::shared_ptr<MemoAudio> sharedMemoAudio()
{
    // Made at the first request, so a replacement set earlier means the real audio is never built.
    // After a null has been set, the next request builds it again.
    if (!sharedAudio())
        sharedAudio() = std::make_shared<QtMemoAudio>();
    return sharedAudio();
}

void setSharedMemoAudio(std::shared_ptr<MemoAudio> audio)
{
    // Only later calls of sharedMemoAudio() see the change; whoever already holds the previous
    // audio keeps it alive and goes on using it.
    sharedAudio() = std::move(audio);
}

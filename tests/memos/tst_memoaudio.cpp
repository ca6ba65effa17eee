// A real recording and its playback through QtMultimedia, on a PulseAudio server of the test's own
// whose null sink plays a tone into a virtual microphone. Skips when PulseAudio is not installed;
// the full-disk cases also need to mount a small memory file system (root) and skip without it.
#include "library/audiofile.h"
#include "library/voicememosession.h"
#include "memos/memoaudio.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestMemoAudio : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void recordsTwoSecondsAndPlaysThemBack();
    void theFileStartsWhenTheRecordingIsShown();
    void refusesToRecordOntoAFullDisk();
    void stopsAndKeepsTheRecordingWhenTheDiskFillsUp();
    void cleanup();
    void cleanupTestCase();

private:
    bool pactl(const QStringList &arguments);
    // A memory file system of that size mounted on a fresh folder, made the temporary folder;
    // nothing when it cannot be mounted.
    QString mountTemporaryFolder(const QString &size);
    void playTone();

    QTemporaryDir m_home;
    QProcess m_server;
    QProcess m_tone;
    QString m_toneFile;
    QStringList m_beepFiles;
    QStringList m_mounts;
    QByteArray m_tempFolder;
};

namespace {

// Fills the disk holding the folder until no more than `leave` bytes are free.
void fill(const QString &folder, qint64 leave)
{
    QFile filler(folder + u"/filler"_s);
    QVERIFY(filler.open(QIODevice::Append));
    const QByteArray block(4096, '\0');
    for (;;) {
        const qint64 free = QStorageInfo(folder).bytesAvailable();
        if (free <= leave)
            break;
        const qint64 step = std::min<qint64>(block.size(), free - leave);
        if (filler.write(block.constData(), step) != step || !filler.flush())
            break;  // full
    }
}

// The audio file's samples as mono floats, with its sample rate; nothing when it cannot be decoded.
std::pair<QList<float>, int> decodedSamples(const QString &path)
{
    QList<float> samples;
    int rate = 0;
    QAudioDecoder decoder;
    QAudioFormat format;
    format.setSampleFormat(QAudioFormat::Float);
    format.setChannelCount(1);
    format.setSampleRate(44100);
    decoder.setAudioFormat(format);
    decoder.setSource(QUrl::fromLocalFile(path));
    bool done = false;
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, [&] {
        const QAudioBuffer buffer = decoder.read();
        const QAudioFormat got = buffer.format();
        rate = got.sampleRate();
        const int frameBytes = got.bytesPerFrame();
        const char *data = buffer.constData<char>();
        for (qsizetype frame = 0; frame < buffer.frameCount(); ++frame)
            samples.append(got.normalizedSampleValue(data + frame * frameBytes));  // the first channel
    });
    QObject::connect(&decoder, &QAudioDecoder::finished, [&] { done = true; });
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), [&] { done = true; });
    decoder.start();
    for (int waited = 0; !done && waited < 20000; waited += 10)
        QTest::qWait(10);
    return {done ? samples : QList<float>(), rate};
}

// Where each beep starts and how long it lasts, in seconds from the file's start: runs of 10 ms
// windows louder than a tenth of full scale.
QList<std::pair<double, double>> beeps(const QList<float> &samples, int rate)
{
    QList<std::pair<double, double>> found;
    const qsizetype window = std::max(1, rate / 100);
    std::optional<qsizetype> start;
    for (qsizetype at = 0; at + window <= samples.size(); at += window) {
        double sum = 0;
        for (qsizetype k = at; k < at + window; ++k)
            sum += double(samples.at(k)) * samples.at(k);
        const bool loud = std::sqrt(sum / double(window)) > 0.1;
        if (loud && !start)
            start = at;
        if (!loud && start) {
            found.append({double(*start) / rate, double(at - *start) / rate});
            start.reset();
        }
    }
    if (start)
        found.append({double(*start) / rate, double(samples.size() - *start) / rate});
    return found;
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

bool TestMemoAudio::pactl(const QStringList &arguments)
{
    QProcess process;
    process.start(u"pactl"_s, arguments);
    return process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void TestMemoAudio::initTestCase()
{
    for (const QString &tool : {u"pulseaudio"_s, u"pactl"_s, u"paplay"_s, u"sox"_s}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(u"%1 is not installed"_s.arg(tool)));
    }
    QVERIFY(m_home.isValid());
    const QString runtime = m_home.filePath(u"run"_s);
    QVERIFY(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Everything below, the media backend included, talks to this server alone.
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    qputenv("PULSE_SERVER", ("unix:" + runtime + u"/pulse/native"_s).toLocal8Bit());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, m_home.path());
    m_server.setProcessEnvironment(environment);
    m_server.start(u"pulseaudio"_s, {u"-n"_s, u"--daemonize=no"_s, u"--exit-idle-time=-1"_s, u"--disable-shm=yes"_s,
                                     u"--load=module-native-protocol-unix"_s,
                                     u"--load=module-null-sink sink_name=memo_sink"_s,
                                     u"--load=module-remap-source master=memo_sink.monitor source_name=memo_mic"_s});
    if (!m_server.waitForStarted(5000))
        QSKIP("PulseAudio could not be started");
    bool ready = false;
    for (int i = 0; i < 50 && !ready; ++i) {
        ready = pactl({u"info"_s});
        if (!ready)
            QTest::qWait(100);
    }
    if (!ready)
        QSKIP("PulseAudio did not answer");
    QVERIFY(pactl({u"set-default-source"_s, u"memo_mic"_s}));
    QVERIFY(pactl({u"set-default-sink"_s, u"memo_sink"_s}));

    m_tempFolder = qgetenv("TMPDIR");
    m_toneFile = m_home.filePath(u"tone.wav"_s);
    QProcess sox;
    sox.start(u"sox"_s, {u"-n"_s, u"-r"_s, u"44100"_s, u"-c"_s, u"1"_s, m_toneFile, u"synth"_s, u"30"_s, u"sine"_s,
                         u"440"_s, u"vol"_s, u"0.5"_s});
    QVERIFY(sox.waitForFinished(10000) && sox.exitCode() == 0);
    // Beeps of 0.1, 0.2, 0.3 and 0.4 s.
    for (int k = 1; k <= 4; ++k) {
        m_beepFiles.append(m_home.filePath(u"beep-%1.wav"_s.arg(k)));
        QProcess beep;
        beep.start(u"sox"_s, {u"-n"_s, u"-r"_s, u"44100"_s, u"-c"_s, u"1"_s, m_beepFiles.last(), u"synth"_s,
                              QString::number(k / 10.0), u"sine"_s, u"660"_s, u"vol"_s, u"0.5"_s});
        QVERIFY(beep.waitForFinished(10000) && beep.exitCode() == 0);
    }
    QtMemoAudio::chooseBackend();
}

void TestMemoAudio::recordsTwoSecondsAndPlaysThemBack()
{
    auto audio = std::make_shared<QtMemoAudio>();
    QTRY_VERIFY_WITH_TIMEOUT(audio->microphone().status() == MicrophoneAccess::Status::authorized, 5000);
    QTest::qWait(500);  // as the panel is open a moment before Record is clicked
    VoiceMemoSession session(audio);
    float loudest = 0;
    connect(&session, &VoiceMemoSession::changed, this, [&] { loudest = std::max(loudest, session.level()); });

    playTone();
    session.start();
    // Recording once sound reaches the file, a moment after the start.
    QTRY_VERIFY_WITH_TIMEOUT(session.isRecording() || !session.isBusy(), 15000);
    QVERIFY2(session.isRecording(), qPrintable(session.error().value_or(u"not recording"_s)));
    QTRY_VERIFY_WITH_TIMEOUT(session.elapsed() >= 2.0, 15000);

    std::optional<std::optional<VoiceMemoSession::Recording>> result;
    session.finishRecording([&](std::optional<VoiceMemoSession::Recording> recording) { result = recording; });
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 15000);
    QVERIFY2(result->has_value(), qPrintable(session.error().value_or(QString())));
    const VoiceMemoSession::Recording recording = **result;
    QVERIFY(recording.duration >= 1.5);
    QVERIFY(recording.audio.size() > 2000);
    QVERIFY2(loudest > 0.3f, qPrintable(u"loudest level %1"_s.arg(loudest)));
    QVERIFY(QDir(session.folder()).entryList(QDir::Files).isEmpty());

    VoiceMemo memo;
    memo.audio = recording.audio;
    memo.duration = recording.duration;
    session.togglePlayback(memo);
    QVERIFY2(session.playing() == memo.id, qPrintable(session.error().value_or(QString())));
    // Played to its end, the memo unloads itself and leaves no message.
    QTRY_VERIFY_WITH_TIMEOUT(!session.loadedMemo(), 20000);
    QVERIFY2(!session.error(), qPrintable(session.error().value_or(QString())));
}

// What is said from the moment the session shows it is recording is in the file: beeps of 0.1,
// 0.2, 0.3 and 0.4 s (each known by its length) played 0.5, 1.5, 2.5 and 3.5 s after that moment
// are all heard in the file, each where its moment lies from the file's start, give or take 0.3 s.
void TestMemoAudio::theFileStartsWhenTheRecordingIsShown()
{
    auto audio = std::make_shared<QtMemoAudio>();
    QTRY_VERIFY_WITH_TIMEOUT(audio->microphone().status() == MicrophoneAccess::Status::authorized, 5000);
    QTest::qWait(500);  // as the panel is open a moment before Record is clicked
    VoiceMemoSession session(audio);
    QElapsedTimer clock;
    std::optional<qint64> shown;
    connect(&session, &VoiceMemoSession::changed, this, [&] {
        if (!shown && session.isRecording())
            shown = clock.elapsed();
    });
    clock.start();
    session.start();
    QTRY_VERIFY_WITH_TIMEOUT(shown || session.error(), 10000);
    QVERIFY2(shown, qPrintable(session.error().value_or(u"not recording"_s)));
    const auto since = [&] { return double(clock.elapsed() - *shown) / 1000.0; };

    QList<double> played;
    for (int k = 0; k < 4; ++k) {
        while (since() < 0.5 + k)
            QTest::qWait(1);
        played.append(since());
        QVERIFY(run(u"paplay"_s, {u"-d"_s, u"memo_sink"_s, m_beepFiles.at(k)}));
    }
    QTest::qWait(800);
    const double stopped = since();
    std::optional<std::optional<VoiceMemoSession::Recording>> result;
    session.finishRecording([&](std::optional<VoiceMemoSession::Recording> recording) { result = recording; });
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 15000);
    QVERIFY2(result->has_value(), qPrintable(session.error().value_or(QString())));
    QTemporaryDir folder;
    const QString path = folder.filePath(u"memo.m4a"_s);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((*result)->audio);
    }
    const auto [samples, rate] = decodedSamples(path);
    QVERIFY(rate > 0 && !samples.isEmpty());

    // Each beep heard, by its length; a click shorter than the shortest beep is none.
    QList<std::optional<double>> heard(4);
    QStringList figures;
    for (const auto &[at, lasting] : beeps(samples, rate)) {
        const int k = int(std::lround(lasting * 10)) - 1;
        if (k >= 0 && k < 4 && std::abs(lasting - (k + 1) / 10.0) <= 0.03 && !heard.at(k))
            heard[k] = at;
    }
    for (int k = 0; k < 4; ++k) {
        figures.append(heard.at(k) ? u"%1 s at %2 s"_s.arg(played.at(k), 0, 'f', 3).arg(*heard.at(k), 0, 'f', 3)
                                   : u"%1 s missing"_s.arg(played.at(k), 0, 'f', 3));
    }
    const QString report = u"shown as recording %1 s after Record; beeps played after that, and where the file has "
                           u"them: %2; stopped at %3 s; file %4 s long"_s.arg(double(*shown) / 1000.0, 0, 'f', 3)
                               .arg(figures.join(u", "_s)).arg(stopped, 0, 'f', 3)
                               .arg(double(samples.size()) / rate, 0, 'f', 3);
    qInfo("%s", qPrintable(report));
    for (int k = 0; k < 4; ++k) {
        QVERIFY2(heard.at(k), qPrintable(report));
        QVERIFY2(std::abs(*heard.at(k) - played.at(k)) <= 0.3, qPrintable(report));
    }
}

QString TestMemoAudio::mountTemporaryFolder(const QString &size)
{
    const QString folder = m_home.filePath(u"disk-%1"_s.arg(m_mounts.size()));
    if (!QDir().mkpath(folder))
        return QString();
    if (!run(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size="_s + size, u"tmpfs"_s, folder}))
        return QString();
    m_mounts.append(folder);
    qputenv("TMPDIR", folder.toLocal8Bit());
    return folder;
}

void TestMemoAudio::playTone()
{
    if (m_tone.state() == QProcess::NotRunning) {
        m_tone.start(u"paplay"_s, {u"-d"_s, u"memo_sink"_s, m_toneFile});
        QVERIFY(m_tone.waitForStarted(5000));
    }
}

void TestMemoAudio::refusesToRecordOntoAFullDisk()
{
    const QString disk = mountTemporaryFolder(u"64k"_s);
    if (disk.isEmpty())
        QSKIP("cannot mount a memory file system here (needs root)");
    fill(disk, 0);
    auto audio = std::make_shared<QtMemoAudio>();
    QTRY_VERIFY_WITH_TIMEOUT(audio->microphone().status() == MicrophoneAccess::Status::authorized, 5000);
    QTest::qWait(500);  // as the panel is open a moment before Record is clicked
    playTone();
    // The recorder used to start here and crash in the audio library's muxer thread.
    VoiceMemoSession session(audio);
    session.start();
    QVERIFY(!session.isBusy());
    QVERIFY2(session.error() && session.error()->startsWith(u"There is not enough free space to record a memo"_s),
             qPrintable(session.error().value_or(u"no message"_s)));
    QTest::qWait(1000);  // a muxer thread that had started would have fallen over by now
}

void TestMemoAudio::stopsAndKeepsTheRecordingWhenTheDiskFillsUp()
{
    const QString disk = mountTemporaryFolder(u"24m"_s);
    if (disk.isEmpty())
        QSKIP("cannot mount a memory file system here (needs root)");
    auto audio = std::make_shared<QtMemoAudio>();
    QTRY_VERIFY_WITH_TIMEOUT(audio->microphone().status() == MicrophoneAccess::Status::authorized, 5000);
    QTest::qWait(500);  // as the panel is open a moment before Record is clicked
    playTone();
    VoiceMemoSession session(audio);
    std::optional<std::optional<VoiceMemoSession::Recording>> result;
    double stoppedAt = 0;
    connect(&session, &VoiceMemoSession::runningOutOfSpace, this, [&] {
        stoppedAt = session.elapsed();
        session.finishRecording([&](std::optional<VoiceMemoSession::Recording> recording) { result = recording; });
    });
    session.start();
    // Recording once sound reaches the file, a moment after the start.
    QTRY_VERIFY_WITH_TIMEOUT(session.isRecording() || !session.isBusy(), 15000);
    QVERIFY2(session.isRecording(), qPrintable(session.error().value_or(u"not recording"_s)));
    QTRY_VERIFY_WITH_TIMEOUT(session.elapsed() >= 2.0, 15000);
    // Another program takes nearly all of the rest.
    fill(disk, VoiceMemoSession::reserveBytes / 2);
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 15000);
    QVERIFY2(result->has_value(), qPrintable(session.error().value_or(QString())));
    const VoiceMemoSession::Recording recording = **result;
    const AudioFile::Inspection file = AudioFile::inspect(recording.audio);
    QVERIFY(file.complete);
    // Nothing recorded before the stop is missing (the recorder's clock may trail what it encoded).
    QVERIFY2(*file.duration > stoppedAt - 1.0,
             qPrintable(u"file %1 s, stopped at %2 s"_s.arg(*file.duration).arg(stoppedAt)));
    QVERIFY2(session.error() && session.error()->contains(u"the memo was saved up to that point"_s),
             qPrintable(session.error().value_or(u"no message"_s)));
    QVERIFY(QDir(session.folder()).entryList(QDir::Files).isEmpty());
}

void TestMemoAudio::cleanup()
{
    if (m_tone.state() != QProcess::NotRunning) {
        m_tone.kill();
        m_tone.waitForFinished(2000);
    }
    if (m_tempFolder.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_tempFolder);
    while (!m_mounts.isEmpty()) {
        const QString folder = m_mounts.takeLast();
        if (!run(u"umount"_s, {folder}))
            run(u"umount"_s, {u"-l"_s, folder});
    }
}

void TestMemoAudio::cleanupTestCase()
{
    if (m_tone.state() != QProcess::NotRunning) {
        m_tone.kill();
        m_tone.waitForFinished(2000);
    }
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(3000)) {
            m_server.kill();
            m_server.waitForFinished(2000);
        }
    }
}

QTEST_MAIN(TestMemoAudio)
#include "tst_memoaudio.moc"

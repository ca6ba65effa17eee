// A real recording and its playback through QtMultimedia, on a PulseAudio server of the test's own
// whose null sink plays a tone into a virtual microphone. Skips when PulseAudio is not installed;
// the full-disk cases also need to mount a small memory file system (root) and skip without it.
#include "library/audiofile.h"
#include "library/voicememosession.h"
#include "memos/memoaudio.h"

#include <QDir>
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
    QtMemoAudio::chooseBackend();
}

void TestMemoAudio::recordsTwoSecondsAndPlaysThemBack()
{
    auto audio = std::make_shared<QtMemoAudio>();
    QTRY_VERIFY_WITH_TIMEOUT(audio->microphone().status() == MicrophoneAccess::Status::authorized, 5000);
    VoiceMemoSession session(audio);
    float loudest = 0;
    connect(&session, &VoiceMemoSession::changed, this, [&] { loudest = std::max(loudest, session.level()); });

    playTone();
    session.start();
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
    playTone();
    VoiceMemoSession session(audio);
    std::optional<std::optional<VoiceMemoSession::Recording>> result;
    double stoppedAt = 0;
    connect(&session, &VoiceMemoSession::runningOutOfSpace, this, [&] {
        stoppedAt = session.elapsed();
        session.finishRecording([&](std::optional<VoiceMemoSession::Recording> recording) { result = recording; });
    });
    session.start();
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

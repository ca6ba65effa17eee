// The voice memo recorder and player over the audio interfaces.
#include "library/voicememosession.h"

#include "library/audiofile.h"
#include "library/voicememos.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLocale>
#include <QStorageInfo>

#include <cmath>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A recorder that never finishes stopping must not keep the panel locked for good.
constexpr int finishTimeoutMs = 10000;
// Less than this is no sound a listener would hear: such a memo "plays" in silence and ends.
constexpr double minimumPlayableSeconds = 0.1;

// The recording folders' name, and the file in each that a running session holds locked.
constexpr QLatin1StringView folderPrefix("Inkwarden-Memos-");
constexpr QLatin1StringView lockName(".in-use");
// A folder without a lock file is left alone this long: its session may be about to lock it.
constexpr int unlockedFolderGraceSeconds = 60;

// A lock on the file in the folder: nonblocking, held until the descriptor closes (or the
// process ends, however it ends). The descriptor, or -1 when another process holds the lock or it
// cannot be taken.
int lockFolder(const QString &folder, bool create)
{
    const QByteArray path = QFile::encodeName(folder + u'/' + lockName);
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void removeFile(const QString &path)
{
    if (!path.isEmpty())
        QFile::remove(path);  // a failure to delete is of no consequence here
}

QString tempFolder()
{
    return QDir::toNativeSeparators(QDir::tempPath());
}

} // namespace

std::optional<qint64> MemoAudio::bytesAvailable(const QString &folder) const
{
    const QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    return storage.bytesAvailable();
}

VoiceMemoSession::VoiceMemoSession(std::shared_ptr<MemoAudio> audio, QObject *parent)
    : QObject(parent)
    , m_audio(std::move(audio))
    // A folder of our own (mode 0700), so no other account can read a recording in progress.
    , m_folder(QDir::tempPath() + u'/' + folderPrefix + u"XXXXXX"_s)
{
    // Locked for as long as this session lives, so that another run sweeping stale folders at its
    // start leaves this one alone.
    if (m_folder.isValid())
        m_folderLock = lockFolder(m_folder.path(), true);
    m_timer.setInterval(meterIntervalMs);
    // Each tick queues its work, so a tick that fires while the recording is being torn down
    // finds the state it needs or nothing.
    connect(&m_timer, &QTimer::timeout, this, [this] { QTimer::singleShot(0, this, &VoiceMemoSession::meter); });
    m_startTimeout.setSingleShot(true);
    m_startTimeout.setInterval(startTimeoutMs);
    connect(&m_startTimeout, &QTimer::timeout, this, [this] {
        if (isStarting())
            recordingFailed(m_recorderSerial, startFailedMessage);
    });
}

VoiceMemoSession::~VoiceMemoSession()
{
    m_timer.stop();
    if (m_recorder) {
        m_recorder->disconnect(this);
        m_recorder->stop();
        m_recorder.reset();
    }
    if (m_player) {
        m_player->disconnect(this);
        m_player->stop();
        m_player.reset();
    }
    if (m_folderLock >= 0)
        ::close(m_folderLock);
    // m_folder removes itself with every file in it.
}

void VoiceMemoSession::removeStaleFolders()
{
    static const QRegularExpression name(u"^"_s + QRegularExpression::escape(folderPrefix) + u"[A-Za-z0-9]{6}$"_s);
    const QDir temporary(QDir::tempPath());
    const QFileInfoList folders = temporary.entryInfoList({folderPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QFileInfo &folder : folders) {
        if (!name.match(folder.fileName()).hasMatch() || folder.isSymLink() || folder.ownerId() != ::getuid())
            continue;
        const QString path = folder.absoluteFilePath();
        if (QFileInfo::exists(path + u'/' + lockName)) {
            const int fd = lockFolder(path, false);
            if (fd < 0)
                continue;  // a running session's
            QDir(path).removeRecursively();
            ::close(fd);
        } else if (folder.lastModified().toUTC().secsTo(now) > unlockedFolderGraceSeconds) {
            QDir(path).removeRecursively();
        }
    }
}

QString VoiceMemoSession::folder() const
{
    return m_folder.path();
}

float VoiceMemoSession::levelFor(float decibels)
{
    if (std::isnan(decibels))
        return 0;
    return std::min(std::max((decibels + 50.0f) / 50.0f, 0.0f), 1.0f);
}

std::optional<QString> VoiceMemoSession::recordingProblem(const QByteArray &audio, double recorded, double ran,
                                                          bool diskFull)
{
    const AudioFile::Inspection file = AudioFile::inspect(audio);
    if (!file.complete || !file.duration) {
        if (diskFull)
            return diskFullMessage;
        return u"The recording failed: the recorder left its file incomplete, so no memo was saved. "
               u"Try recording again."_s;
    }
    // The recorder's clock and the file's index differ by the encoder's frames at either end. On a
    // busy machine the clock also trails the encoder, which still writes all it was given when it
    // stops: a file may run longer than the clock said, never longer than the recording ran.
    const double tolerance = std::max(1.0, recorded / 10);
    if (*file.duration < recorded - tolerance || *file.duration > std::max(recorded, ran) + tolerance) {
        return u"The recording failed: its file plays for %1 of the %2 recorded, so no memo was saved. "
               u"Try recording again."_s.arg(VoiceMemos::timerText(*file.duration), VoiceMemos::timerText(recorded));
    }
    return std::nullopt;
}

std::optional<QString> VoiceMemoSession::playbackProblem(const QByteArray &audio)
{
    const AudioFile::Inspection file = AudioFile::inspect(audio);
    if (file.container == AudioFile::Container::unknown)
        return std::nullopt;
    if (file.duration && *file.duration >= minimumPlayableSeconds)
        return std::nullopt;  // a file cut short still plays what it holds
    return file.complete ? noAudioMessage : incompleteAudioMessage;
}

std::optional<qint64> VoiceMemoSession::bytesAvailable() const
{
    return m_folder.isValid() ? m_audio->bytesAvailable(m_folder.path()) : std::nullopt;
}

bool VoiceMemoSession::isLowOnSpace() const
{
    const std::optional<qint64> free = bytesAvailable();
    return free && *free < reserveBytes;
}

void VoiceMemoSession::setError(const std::optional<QString> &error)
{
    m_error = error;
}

void VoiceMemoSession::start()
{
    if (isBusy())
        return;
    setError(std::nullopt);
    stopPlayback();
    switch (m_audio->microphone().status()) {
    case MicrophoneAccess::Status::authorized:
        startRecording();
        break;
    case MicrophoneAccess::Status::notDetermined: {
        const QUuid token = QUuid::createUuid();
        m_permissionRequest = token;
        QPointer<VoiceMemoSession> self(this);
        m_audio->microphone().request([self, token](bool granted) {
            // An answer to a request that was cancelled or replaced meanwhile is dropped.
            if (!self || self->m_permissionRequest != token)
                return;
            self->m_permissionRequest.reset();
            if (granted)
                self->startRecording();
            else
                self->setError(permissionMessage);
            Q_EMIT self->changed();
        });
        break;
    }
    case MicrophoneAccess::Status::denied:
        setError(permissionMessage);
        break;
    case MicrophoneAccess::Status::noInput:
        setError(noInputMessage);
        break;
    }
    Q_EMIT changed();
}

void VoiceMemoSession::startRecording()
{
    if (!m_folder.isValid()) {
        setError(u"Could not create a folder for the recording in %1."_s.arg(QDir::toNativeSeparators(QDir::tempPath())));
        return;
    }
    // The audio library crashes when it cannot write a file's header, and a file it cannot finish
    // holds nothing playable, so a recording starts only with room to spare.
    if (const std::optional<qint64> free = bytesAvailable(); free && *free < minimumFreeBytes) {
        setError(u"There is not enough free space to record a memo: the disk holding %1 has %2 left. "
                 u"Free some space and try again."_s
                     .arg(tempFolder(), QLocale().formattedDataSize(*free, 1, QLocale::DataSizeTraditionalFormat)));
        return;
    }
    const QString path = m_folder.filePath(u"Inkwarden-Memo-%1.m4a"_s.arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
    {
        // Made before the recorder opens it, so the recording is readable by this account alone.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            setError(u"Cannot record a memo: the folder %1 cannot be written to (%2)."_s.arg(
                QDir::toNativeSeparators(m_folder.path()), file.errorString()));
            return;
        }
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QString failure;
    std::unique_ptr<MemoRecorder> recorder = m_audio->makeRecorder(path, failure);
    if (!recorder) {
        removeFile(path);
        setError(failure.isEmpty() ? startFailedMessage : failure);
        return;
    }
    MemoRecorder *raw = recorder.get();
    // The recorder may report from elsewhere: each report is queued and checked against the
    // recording in force when it runs (by number: a later recorder may reuse a freed address).
    const quint64 serial = ++m_serial;
    connect(raw, &MemoRecorder::failed, this, [this, serial](const QString &message) {
        recordingFailed(serial, message.isEmpty() ? recordingFailedMessage : message);
    }, Qt::QueuedConnection);
    connect(raw, &MemoRecorder::interrupted, this, [this, serial] { recordingFailed(serial, interruptedMessage); },
            Qt::QueuedConnection);
    connect(raw, &MemoRecorder::started, this, [this, serial] { beginRecording(serial); }, Qt::QueuedConnection);
    if (!raw->record()) {
        raw->disconnect(this);
        recorder.reset();
        removeFile(path);
        setError(startFailedMessage);
        return;
    }
    m_recorder = std::move(recorder);
    m_recorderSerial = serial;
    m_elapsed = 0;
    m_level = 0;
    // The microphone and the encoder take a moment to open, and what is said meanwhile never
    // reaches the file: the recording is shown only once sound does, so that nothing said after
    // the panel shows it is lost.
    m_starting = true;
    if (raw->hasStarted())
        beginRecording(serial);
    else
        m_startTimeout.start();
}

void VoiceMemoSession::beginRecording(quint64 recorder)
{
    if (!m_recorder || m_recorderSerial != recorder || !m_starting)
        return;
    m_starting = false;
    m_startTimeout.stop();
    m_running.start();
    m_timer.start();
    Q_EMIT changed();
}

void VoiceMemoSession::meter()
{
    if (!m_recorder || m_finishing)
        return;
    m_elapsed = m_recorder->currentTime();
    m_level = levelFor(m_recorder->averagePower());
    if (isLowOnSpace()) {
        stopForSpace();
        return;
    }
    Q_EMIT changed();
}

void VoiceMemoSession::stopForSpace()
{
    m_stoppedForSpace = true;
    Q_EMIT runningOutOfSpace();
    if (isRecording()) {
        // Nobody took the recording: it ends here, before the disk is full and the file lost.
        cancelRecording();
        setError(u"Recording stopped because the disk holding %1 is almost full, so no memo was saved. "
                 u"Free some space and record again."_s.arg(tempFolder()));
        Q_EMIT changed();
    }
}

void VoiceMemoSession::resetRecording()
{
    m_permissionRequest.reset();
    m_timer.stop();
    m_startTimeout.stop();
    m_starting = false;
    if (m_recorder) {
        // Cut off before stopping, so a stop of our own never reads as an interruption.
        m_recorder->disconnect(this);
        m_recorder->stop();
        m_recorder.reset();
    }
    m_finishing = false;
    m_stoppedForSpace = false;
    m_elapsed = 0;
    m_level = 0;
}

void VoiceMemoSession::finishRecording(std::function<void(std::optional<Recording>)> done)
{
    if (!m_recorder || m_finishing || m_starting)
        return;
    const double duration = m_recorder->currentTime();
    const double ran = double(m_running.elapsed()) / 1000.0;
    m_permissionRequest.reset();
    m_timer.stop();
    m_finishing = true;
    m_elapsed = 0;
    m_level = 0;
    MemoRecorder *raw = m_recorder.get();
    raw->disconnect(this);
    // The file is complete only when the recorder says so. An error while stopping ends the wait
    // too, and its file is never kept: whatever it holds, the recorder did not finish writing it.
    auto finish = [this, serial = m_recorderSerial, duration, ran, done] {
        completeFinish(serial, duration, ran, done, {});
    };
    connect(raw, &MemoRecorder::finished, this, finish, Qt::QueuedConnection);
    connect(raw, &MemoRecorder::failed, this,
            [this, serial = m_recorderSerial, duration, ran, done](const QString &message) {
                completeFinish(serial, duration, ran, done, message.isEmpty() ? recordingFailedMessage : message);
            }, Qt::QueuedConnection);
    connect(raw, &MemoRecorder::interrupted, this, finish, Qt::QueuedConnection);
    QTimer::singleShot(finishTimeoutMs, raw, finish);
    raw->stop();
    Q_EMIT changed();
}

void VoiceMemoSession::completeFinish(quint64 recorder, double duration, double ran,
                                      std::function<void(std::optional<Recording>)> done,
                                      const std::optional<QString> &failure)
{
    if (!m_recorder || m_recorderSerial != recorder || !m_finishing)
        return;
    const QString path = m_recorder->path();
    m_recorder->disconnect(this);
    m_recorder.reset();
    m_finishing = false;
    const bool stoppedForSpace = std::exchange(m_stoppedForSpace, false);
    QByteArray bytes;
    QFile file(path);
    const bool read = file.open(QIODevice::ReadOnly);
    if (read)
        bytes = file.readAll();
    file.close();
    // Asked before the file goes, while its room is still taken.
    const bool diskFull = stoppedForSpace || isLowOnSpace();
    removeFile(path);
    std::optional<QString> problem;
    if (failure)
        problem = diskFull ? diskFullMessage : *failure;
    else if (!read || bytes.isEmpty() || !(duration > 0) || !std::isfinite(duration))
        problem = unreadableMessage;
    else
        problem = recordingProblem(bytes, duration, ran, diskFull);
    std::optional<Recording> result;
    if (problem) {
        setError(problem);
    } else {
        result = Recording{bytes, duration};
        if (stoppedForSpace) {
            setError(u"Recording stopped because the disk holding %1 is almost full; the memo was saved up to "
                     u"that point. Free some space to record more."_s.arg(tempFolder()));
        }
    }
    Q_EMIT changed();
    done(result);
}

void VoiceMemoSession::cancelRecording()
{
    if (m_finishing) {
        // Already being saved: only a pending request can be dropped.
        m_permissionRequest.reset();
        Q_EMIT changed();
        return;
    }
    const QString path = m_recorder ? m_recorder->path() : QString();
    resetRecording();
    removeFile(path);
    Q_EMIT changed();
}

void VoiceMemoSession::recordingFailed(quint64 recorder, const QString &message)
{
    if (!m_recorder || m_recorderSerial != recorder || m_finishing)
        return;
    // A recorder that fails on a full disk says only that it could not write.
    const bool diskFull = isLowOnSpace();
    cancelRecording();
    setError(diskFull ? diskFullMessage : message);
    Q_EMIT changed();
}

void VoiceMemoSession::togglePlayback(const VoiceMemo &memo)
{
    if (isBusy())
        return;
    setError(std::nullopt);
    if (m_playing == memo.id) {
        m_player->pause();
        m_playing.reset();
        Q_EMIT changed();
        return;
    }
    if (m_loadedMemo != memo.id) {
        stopPlayback();
        if (const std::optional<QString> problem = playbackProblem(memo.audio)) {
            setError(problem);
            Q_EMIT changed();
            return;
        }
        QString failure;
        std::unique_ptr<MemoPlayer> player = m_audio->makePlayer(memo.audio, failure);
        if (!player) {
            setError(failure.isEmpty() ? cannotPlayMessage : failure);
            Q_EMIT changed();
            return;
        }
        MemoPlayer *raw = player.get();
        const quint64 serial = ++m_serial;
        connect(raw, &MemoPlayer::finishedPlaying, this, [this, serial](bool successfully) {
            playbackFinished(serial, successfully ? std::nullopt : std::optional<QString>(unfinishedPlayMessage));
        }, Qt::QueuedConnection);
        connect(raw, &MemoPlayer::decodeFailed, this, [this, serial](const QString &message) {
            playbackFinished(serial, message.isEmpty() ? cannotPlayMessage : message);
        }, Qt::QueuedConnection);
        m_player = std::move(player);
        m_playerSerial = serial;
        m_loadedMemo = memo.id;
    }
    if (m_player && m_player->play()) {
        m_playing = memo.id;
    } else {
        stopPlayback();
        setError(cannotPlayMessage);
    }
    Q_EMIT changed();
}

void VoiceMemoSession::stopPlayback()
{
    if (m_player) {
        m_player->disconnect(this);
        m_player->stop();
        m_player.reset();
    }
    const bool had = m_loadedMemo || m_playing;
    m_loadedMemo.reset();
    m_playing.reset();
    if (had)
        Q_EMIT changed();
}

void VoiceMemoSession::removePlayback(const QUuid &memoID)
{
    if (m_loadedMemo == memoID)
        stopPlayback();
}

void VoiceMemoSession::playbackFinished(quint64 player, const std::optional<QString> &message)
{
    if (!m_player || m_playerSerial != player)
        return;
    stopPlayback();
    setError(message);
    Q_EMIT changed();
}

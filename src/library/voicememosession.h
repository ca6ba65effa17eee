// The voice memo recorder and player: the one object that talks to the audio hardware, behind small
// interfaces so that it runs with fakes in tests.
#pragma once

#include "model/draft.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

// Whether this desktop lets the application use a microphone.
class MicrophoneAccess {
public:
    enum class Status { authorized, notDetermined, denied, noInput };
    virtual ~MicrophoneAccess() = default;
    virtual Status status() const = 0;
    // Asks for access; the answer arrives later, on the main thread.
    virtual void request(std::function<void(bool granted)> answer) = 0;
};

// One recording into one file. Stopping is asynchronous: the file is complete only once
// finished() has been emitted.
class MemoRecorder : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts recording; false when it could not start. Sound reaches the file some time later:
    // started() says when.
    virtual bool record() = 0;
    // Whether sound has reached the file since record(): what is said from then on is recorded.
    virtual bool hasStarted() const = 0;
    // Asks the recorder to stop; finished() follows once the file is complete.
    virtual void stop() = 0;
    // Seconds recorded so far.
    virtual double currentTime() const = 0;
    // The input's average power since the last call, in decibels (0 is full scale; silence and a
    // missing input read far below -50).
    virtual float averagePower() = 0;
    // The file the recording is written to.
    virtual QString path() const = 0;

Q_SIGNALS:
    // The first sound reached the file (once, after record()).
    void started();
    // The file is complete after stop().
    void finished();
    // An encoding error; the message may be empty.
    void failed(const QString &message);
    // The recorder stopped by itself.
    void interrupted();
};

// One memo's audio, played from memory.
class MemoPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts or resumes playing; false when it cannot.
    virtual bool play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;

Q_SIGNALS:
    void finishedPlaying(bool successfully);
    // The audio could not be decoded; the message may be empty.
    void decodeFailed(const QString &message);
};

// Makes recorders and players and answers for the microphone and for the room recordings have.
class MemoAudio {
public:
    virtual ~MemoAudio() = default;
    virtual MicrophoneAccess &microphone() = 0;
    // Bytes free for this account on the disk holding the folder; nothing when it cannot tell.
    virtual std::optional<qint64> bytesAvailable(const QString &folder) const;
    // A recorder writing AAC to the path, or nothing with the reason in `error`.
    virtual std::unique_ptr<MemoRecorder> makeRecorder(const QString &path, QString &error) = 0;
    // A player of the bytes, or nothing with the reason in `error`.
    virtual std::unique_ptr<MemoPlayer> makePlayer(const QByteArray &audio, QString &error) = 0;
};

// Records one memo at a time into a private temporary folder, meters its level five times a second
// and plays stored memos back one at a time. It never touches the project.
class VoiceMemoSession : public QObject {
    Q_OBJECT
public:
    struct Recording {
        QByteArray audio;
        double duration = 0;  // seconds
    };

    static inline const QString permissionMessage = QStringLiteral(
        "Allow microphone access for Inkwarden in System Settings → Privacy & Security → Microphone to record a memo.");
    static inline const QString noInputMessage =
        QStringLiteral("No microphone was found. Connect a microphone to record a memo.");
    static inline const QString startFailedMessage =
        QStringLiteral("Could not start recording. Check that a microphone is connected.");
    static inline const QString unreadableMessage = QStringLiteral("Recording file could not be read.");
    static inline const QString interruptedMessage = QStringLiteral("Recording was interrupted. Try recording again.");
    static inline const QString recordingFailedMessage = QStringLiteral("Recording failed.");
    static inline const QString diskFullMessage = QStringLiteral(
        "The recording failed because the disk is full: its file could not be completed, so no memo was saved. "
        "Free some space and record again.");
    static inline const QString cannotPlayMessage = QStringLiteral("Could not play this memo.");
    static inline const QString incompleteAudioMessage =
        QStringLiteral("This memo cannot be played: its audio is incomplete.");
    static inline const QString noAudioMessage = QStringLiteral("This memo cannot be played: it holds no audio.");
    static inline const QString unfinishedPlayMessage = QStringLiteral("Could not finish playing this memo.");
    static constexpr int meterIntervalMs = 200;
    // A recorder that has not started after this long never will: the start failed.
    static constexpr int startTimeoutMs = 10000;
    // Room a recording needs before it starts: a quarter of an hour of memo at the recorder's rate.
    static constexpr qint64 minimumFreeBytes = 16 * 1024 * 1024;
    // Room kept back while recording, so the recorder can always write its file's index at the end;
    // the recording stops when less is left.
    static constexpr qint64 reserveBytes = 2 * 1024 * 1024;

    explicit VoiceMemoSession(std::shared_ptr<MemoAudio> audio, QObject *parent = nullptr);
    // Deletes every recording file it made, with its private folder.
    ~VoiceMemoSession() override;

    // Removes the recording folders that sessions of ended runs left in the temporary folder (a
    // run that was killed or crashed): only this account's folders of this name, and only those no
    // running session holds.
    static void removeStaleFolders();

    // Sound reaches the file: what is said now is recorded. Not while starting.
    bool isRecording() const { return m_recorder != nullptr && !m_finishing && !m_starting; }
    // The recorder runs but no sound has reached its file yet (opening the microphone and the
    // encoder takes a moment); the panel says "Starting…" and shows no time.
    bool isStarting() const { return m_recorder != nullptr && m_starting; }
    // "Stop & Save" was pressed and the recorder has not yet completed its file.
    bool isFinishing() const { return m_finishing; }
    bool isRequestingPermission() const { return m_permissionRequest.has_value(); }
    // Recording, finishing or asking: the panel keeps its target, list and closing locked.
    bool isBusy() const { return m_recorder != nullptr || isRequestingPermission(); }
    double elapsed() const { return m_elapsed; }
    const std::optional<QString> &error() const { return m_error; }
    float level() const { return m_level; }
    const std::optional<QUuid> &playing() const { return m_playing; }
    const std::optional<QUuid> &loadedMemo() const { return m_loadedMemo; }
    // The private folder recordings are written to (created with the session, mode 0700).
    QString folder() const;

    // Begins a recording, asking for the microphone first when this desktop has not been asked.
    void start();
    // Stops the recording; `done` gets its audio and length once the file is complete, or nothing
    // (with the error set) when the recorder failed while stopping, or the file cannot be read, is
    // not whole audio or does not play for about the time recorded. The file is deleted either way.
    // Does nothing without a running recording, or while it is still starting.
    void finishRecording(std::function<void(std::optional<Recording>)> done);
    // Stops and discards the running recording, or abandons a pending microphone request.
    void cancelRecording();
    // Plays, pauses or resumes one memo.
    void togglePlayback(const VoiceMemo &memo);
    void stopPlayback();
    // Unloads the player when it holds that memo.
    void removePlayback(const QUuid &memoID);

    // The level bar's fill for an average power in decibels: -50 dB and below give 0, 0 dB and
    // above 1, linear between; a non-number gives 0.
    static float levelFor(float decibels);
    // Why a finished recording cannot become a memo: its file is not whole audio, or plays for much
    // less than the `recorded` seconds of the recorder's clock or much more than the longer of those
    // and the `ran` seconds the recording took by the wall clock. `diskFull` names the likely cause.
    // Nothing when it can be kept.
    static std::optional<QString> recordingProblem(const QByteArray &audio, double recorded, double ran,
                                                   bool diskFull);
    // Why a memo cannot be played, when its audio's container tells: incomplete, or no sound in it.
    // Audio this check cannot read is left to the player.
    static std::optional<QString> playbackProblem(const QByteArray &audio);

Q_SIGNALS:
    // Any value the panel shows changed.
    void changed();
    // The disk is nearly full: the recording must end now. A listener saves it with
    // finishRecording(); one nobody saves is discarded. Either way the error line says why.
    void runningOutOfSpace();

private:
    void startRecording();
    // Sound reaches the file of that recorder: the recording is shown and timed from here.
    void beginRecording(quint64 recorder);
    void resetRecording();
    void meter();
    // Reports name the recorder or player by its serial number, so one that is gone is never
    // mistaken for its successor.
    void recordingFailed(quint64 recorder, const QString &message);
    void playbackFinished(quint64 player, const std::optional<QString> &message);
    // `failure`: the recorder reported an error while completing its file.
    void completeFinish(quint64 recorder, double duration, double ran,
                        std::function<void(std::optional<Recording>)> done, const std::optional<QString> &failure);
    void stopForSpace();
    std::optional<qint64> bytesAvailable() const;
    bool isLowOnSpace() const;
    void setError(const std::optional<QString> &error);

    std::shared_ptr<MemoAudio> m_audio;
    QTemporaryDir m_folder;
    int m_folderLock = -1;  // held open and locked while the folder is in use
    std::unique_ptr<MemoRecorder> m_recorder;
    std::unique_ptr<MemoPlayer> m_player;
    quint64 m_serial = 0;
    quint64 m_recorderSerial = 0;
    quint64 m_playerSerial = 0;
    QTimer m_timer;
    QElapsedTimer m_running;  // since the recording in hand started
    bool m_finishing = false;
    bool m_starting = false;  // the recorder in hand has not reported sound in its file yet
    QTimer m_startTimeout;
    bool m_stoppedForSpace = false;  // the recording in hand was ended for want of room
    double m_elapsed = 0;
    std::optional<QString> m_error;
    float m_level = 0;
    std::optional<QUuid> m_playing;
    std::optional<QUuid> m_loadedMemo;
    std::optional<QUuid> m_permissionRequest;
};

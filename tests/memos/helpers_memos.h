// Fake microphone, recorder and player, so the memo session and panel run without audio hardware.
#pragma once

#include "library/voicememosession.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class FakeMicrophone : public MicrophoneAccess {
public:
    Status current = Status::authorized;
    QList<std::function<void(bool)>> pending;

    Status status() const override { return current; }
    void request(std::function<void(bool)> answer) override { pending.append(std::move(answer)); }
    // Answers the oldest request.
    void answer(bool granted);
};

class FakeRecorder : public MemoRecorder {
public:
    explicit FakeRecorder(const QString &path) : m_path(path) {}

    bool recordSucceeds = true;
    // Whether sound is in the file as soon as record() returns; otherwise begin() says when.
    bool startsAtOnce = true;
    double time = 0;
    float power = -160;
    // What the completed file holds; by default a whole MPEG-4 file as long as `time`.
    std::optional<QByteArray> content;
    bool stopAsked = false;
    bool recording = false;

    bool record() override;
    bool hasStarted() const override { return recording && startsAtOnce; }
    // Sound reaches the file, as a real recorder reports some time after record().
    void begin() { Q_EMIT started(); }
    void stop() override { stopAsked = true; recording = false; }
    double currentTime() const override { return time; }
    float averagePower() override { return power; }
    QString path() const override { return m_path; }

    // Completes the file after stop(), as a real recorder does some time later.
    void completeStop();

private:
    QString m_path;
};

class FakePlayer : public MemoPlayer {
public:
    explicit FakePlayer(const QByteArray &audio) : audio(audio) {}
    QByteArray audio;
    bool playSucceeds = true;
    int plays = 0;
    int pauses = 0;
    bool stopped = false;

    bool play() override { ++plays; return playSucceeds; }
    void pause() override { ++pauses; }
    void stop() override { stopped = true; }
};

class FakeAudio : public MemoAudio {
public:
    FakeMicrophone mic;
    QString recorderFailure;          // when set, no recorder can be made
    QString playerFailure;            // when set, no player can be made
    bool recordSucceeds = true;
    bool startsAtOnce = true;
    bool playSucceeds = true;
    QPointer<FakeRecorder> recorder;  // the last one made
    QPointer<FakePlayer> player;      // the last one made
    int recordersMade = 0;
    int playersMade = 0;
    std::optional<qint64> freeBytes = qint64(1) << 30;  // room on the recording's disk

    MicrophoneAccess &microphone() override { return mic; }
    std::optional<qint64> bytesAvailable(const QString &) const override { return freeBytes; }
    std::unique_ptr<MemoRecorder> makeRecorder(const QString &path, QString &error) override;
    std::unique_ptr<MemoPlayer> makePlayer(const QByteArray &audio, QString &error) override;
};

// The smallest whole MPEG-4 audio file whose index says it plays for that many seconds.
QByteArray mpeg4Audio(double seconds);
// A small MPEG-4 audio file written in fragments: its index gives no length.
QByteArray fragmentedMpeg4Audio();
// A test fixture's bytes (tests/fixtures/<path>).
QByteArray fixture(const QString &path);
// A memo with these bytes as its audio.
VoiceMemo memoWithAudio(const QByteArray &audio = QByteArrayLiteral("stored audio"));
// Lets queued steps run.
void settle();

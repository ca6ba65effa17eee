// The voice memo recorder and player over QtMultimedia: the microphone, AAC recording with a level
// meter, and playback straight from a memo's bytes.
#pragma once

#include "library/voicememosession.h"

class QAudioInput;

class QtMemoAudio : public MemoAudio {
public:
    QtMemoAudio();
    ~QtMemoAudio() override;

    // Points QtMultimedia at its FFmpeg backend unless the user chose one: the GStreamer backend of
    // the Qt release we build on hangs while listing its encoders. Call before any media object exists.
    static void chooseBackend();

    MicrophoneAccess &microphone() override;
    std::unique_ptr<MemoRecorder> makeRecorder(const QString &path, QString &error) override;
    std::unique_ptr<MemoPlayer> makePlayer(const QByteArray &audio, QString &error) override;

private:
    std::unique_ptr<MicrophoneAccess> m_microphone;
    // The microphone's input, made with the audio and lent to one recording at a time, so that a
    // recording starts from an input that is already set up.
    std::unique_ptr<QAudioInput> m_input;
    bool m_inputInUse = false;
};

// The audio the window's memo panels use: QtMultimedia unless a test put fakes in its place.
std::shared_ptr<MemoAudio> sharedMemoAudio();
void setSharedMemoAudio(std::shared_ptr<MemoAudio> audio);

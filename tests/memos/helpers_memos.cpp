// Fake microphone, recorder and player.
#include "helpers_memos.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

void FakeMicrophone::answer(bool granted)
{
    if (!pending.isEmpty())
        pending.takeFirst()(granted);
}

bool FakeRecorder::record()
{
    recording = recordSucceeds;
    return recordSucceeds;
}

void FakeRecorder::completeStop()
{
    QFile file(m_path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
    file.close();
    Q_EMIT finished();
}

std::unique_ptr<MemoRecorder> FakeAudio::makeRecorder(const QString &path, QString &error)
{
    if (!recorderFailure.isEmpty()) {
        error = recorderFailure;
        return nullptr;
    }
    auto made = std::make_unique<FakeRecorder>(path);
    made->recordSucceeds = recordSucceeds;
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

VoiceMemo memoWithAudio(const QByteArray &audio)
{
    VoiceMemo memo;
    memo.audio = audio;
    memo.duration = 3;
    return memo;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The memo recorder and player's states and messages, with fake audio.
#include "helpers_memos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using Recording = VoiceMemoSession::Recording;

namespace {

struct Fixture {
    std::shared_ptr<FakeAudio> audio = std::make_shared<FakeAudio>();
    VoiceMemoSession session{audio};

    QStringList files() const { return QDir(session.folder()).entryList(QDir::Files); }

    // Stops and completes the running recording; what finishRecording handed back, if it did.
    std::optional<std::optional<Recording>> finish()
    {
        std::optional<std::optional<Recording>> result;
        session.finishRecording([&](std::optional<Recording> recording) { result = recording; });
        if (audio->recorder)
            audio->recorder->completeStop();
        settle();
        return result;
    }
};

} // namespace

class TestVoiceMemoSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void levelFollowsDecibels_data();
    void levelFollowsDecibels();
    void recordingWaitsForTheCompleteFileAndLeavesNoFile();
    void unreadableRecordingsReturnNothing_data();
    void unreadableRecordingsReturnNothing();
    void secondStartIsIgnored();
    void permissionAnswers();
    void cancelledPermissionRequestStartsNothing();
    void refusedOrMissingMicrophone_data();
    void refusedOrMissingMicrophone();
    void failedStartsDeleteTheFile();
    void recorderFailuresEndTheRecording_data();
    void recorderFailuresEndTheRecording();
    void lateRecorderReportsChangeNothing();
    void meterUpdatesElapsedAndLevel();
    void playbackPausesResumesAndSwitches();
    void playbackEndings_data();
    void playbackEndings();
    void playbackFailures();
    void recordingStopsPlaybackAndLocksIt();
    void removePlaybackUnloadsOnlyThatMemo();
    void recordingsArePrivateAndGoWithTheSession();
};

void TestVoiceMemoSession::levelFollowsDecibels_data()
{
    QTest::addColumn<float>("decibels");
    QTest::addColumn<float>("level");
    QTest::newRow("-60 dB") << -60.0f << 0.0f;
    QTest::newRow("-50 dB") << -50.0f << 0.0f;
    QTest::newRow("-25 dB") << -25.0f << 0.5f;
    QTest::newRow("0 dB") << 0.0f << 1.0f;
    QTest::newRow("+3 dB") << 3.0f << 1.0f;
    QTest::newRow("silent input") << -std::numeric_limits<float>::infinity() << 0.0f;
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0.0f;
}

void TestVoiceMemoSession::levelFollowsDecibels()
{
    QFETCH(float, decibels);
    QFETCH(float, level);
    QCOMPARE(VoiceMemoSession::levelFor(decibels), level);
}

void TestVoiceMemoSession::recordingWaitsForTheCompleteFileAndLeavesNoFile()
{
    Fixture f;
    f.session.start();
    QVERIFY(f.session.isRecording());
    QCOMPARE(f.files().size(), 1);
    QVERIFY(f.files().first().startsWith(u"Inkwarden-Memo-"_s));
    QVERIFY(f.files().first().endsWith(u".m4a"_s));
    f.audio->recorder->time = 4.5;

    std::optional<std::optional<Recording>> result;
    f.session.finishRecording([&](std::optional<Recording> recording) { result = recording; });
    settle();
    // Stopping is asynchronous: nothing is read before the recorder completes its file.
    QVERIFY(!result);
    QVERIFY(f.session.isFinishing());
    QVERIFY(!f.session.isRecording());
    QVERIFY(f.session.isBusy());
    QVERIFY(f.audio->recorder->stopAsked);

    f.audio->recorder->completeStop();
    settle();
    QVERIFY(result && *result);
    QCOMPARE((*result)->audio, QByteArrayLiteral("fake m4a audio"));
    QCOMPARE((*result)->duration, 4.5);
    QVERIFY(!f.session.isBusy());
    QVERIFY(!f.session.error());
    QVERIFY(f.files().isEmpty());
}

void TestVoiceMemoSession::unreadableRecordingsReturnNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<double>("duration");
    QTest::newRow("empty file") << QByteArray() << 3.0;
    QTest::newRow("zero duration") << QByteArrayLiteral("audio") << 0.0;
    QTest::newRow("negative duration") << QByteArrayLiteral("audio") << -1.0;
}

void TestVoiceMemoSession::unreadableRecordingsReturnNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(double, duration);
    Fixture f;
    f.session.start();
    f.audio->recorder->content = content;
    f.audio->recorder->time = duration;
    const auto result = f.finish();
    QVERIFY(result);
    QVERIFY(!*result);
    QCOMPARE(f.session.error(), VoiceMemoSession::unreadableMessage);
    QVERIFY(f.files().isEmpty());
}

void TestVoiceMemoSession::secondStartIsIgnored()
{
    Fixture f;
    f.session.start();
    f.session.start();
    QCOMPARE(f.audio->recordersMade, 1);

    Fixture asking;
    asking.audio->mic.current = MicrophoneAccess::Status::notDetermined;
    asking.session.start();
    asking.session.start();
    QCOMPARE(asking.audio->mic.pending.size(), 1);
    QVERIFY(asking.session.isRequestingPermission());
}

void TestVoiceMemoSession::permissionAnswers()
{
    Fixture granted;
    granted.audio->mic.current = MicrophoneAccess::Status::notDetermined;
    granted.session.start();
    QVERIFY(!granted.session.isRecording());
    granted.audio->mic.answer(true);
    QVERIFY(!granted.session.isRequestingPermission());
    QVERIFY(granted.session.isRecording());

    Fixture refused;
    refused.audio->mic.current = MicrophoneAccess::Status::notDetermined;
    refused.session.start();
    refused.audio->mic.answer(false);
    QVERIFY(!refused.session.isBusy());
    QCOMPARE(refused.session.error(), VoiceMemoSession::permissionMessage);
}

void TestVoiceMemoSession::cancelledPermissionRequestStartsNothing()
{
    Fixture f;
    f.audio->mic.current = MicrophoneAccess::Status::notDetermined;
    f.session.start();
    f.session.cancelRecording();
    QVERIFY(!f.session.isRequestingPermission());
    f.audio->mic.answer(true);
    QVERIFY(!f.session.isRecording());
    QVERIFY(!f.session.error());
    QCOMPARE(f.audio->recordersMade, 0);
}

void TestVoiceMemoSession::refusedOrMissingMicrophone_data()
{
    QTest::addColumn<MicrophoneAccess::Status>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("denied") << MicrophoneAccess::Status::denied << VoiceMemoSession::permissionMessage;
    QTest::newRow("no input device") << MicrophoneAccess::Status::noInput << VoiceMemoSession::noInputMessage;
}

void TestVoiceMemoSession::refusedOrMissingMicrophone()
{
    QFETCH(MicrophoneAccess::Status, status);
    QFETCH(QString, message);
    Fixture f;
    f.audio->mic.current = status;
    f.session.start();
    QVERIFY(!f.session.isBusy());
    QCOMPARE(f.session.error(), message);
    QCOMPARE(f.audio->recordersMade, 0);
}

void TestVoiceMemoSession::failedStartsDeleteTheFile()
{
    Fixture cannotMake;
    cannotMake.audio->recorderFailure = u"The audio device is busy."_s;
    cannotMake.session.start();
    QCOMPARE(cannotMake.session.error(), u"The audio device is busy."_s);
    QVERIFY(!cannotMake.session.isBusy());
    QVERIFY(cannotMake.files().isEmpty());

    Fixture cannotRecord;
    cannotRecord.audio->recordSucceeds = false;
    cannotRecord.session.start();
    QCOMPARE(cannotRecord.session.error(), VoiceMemoSession::startFailedMessage);
    QVERIFY(!cannotRecord.session.isBusy());
    QVERIFY(cannotRecord.files().isEmpty());

    // A new start clears the previous message.
    cannotRecord.audio->recordSucceeds = true;
    cannotRecord.session.start();
    QVERIFY(!cannotRecord.session.error());
    QVERIFY(cannotRecord.session.isRecording());
}

void TestVoiceMemoSession::recorderFailuresEndTheRecording_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("encode error with text") << 0 << u"Encoder gave up."_s;
    QTest::newRow("encode error without text") << 1 << VoiceMemoSession::recordingFailedMessage;
    QTest::newRow("stopped by itself") << 2 << VoiceMemoSession::interruptedMessage;
}

void TestVoiceMemoSession::recorderFailuresEndTheRecording()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    Fixture f;
    f.session.start();
    FakeRecorder *recorder = f.audio->recorder;
    if (kind == 0)
        Q_EMIT recorder->failed(u"Encoder gave up."_s);
    else if (kind == 1)
        Q_EMIT recorder->failed(QString());
    else
        Q_EMIT recorder->interrupted();
    // Reports are queued: nothing changes before the next turn.
    QVERIFY(f.session.isRecording());
    settle();
    QVERIFY(!f.session.isBusy());
    QCOMPARE(f.session.error(), message);
    QVERIFY(f.files().isEmpty());
}

void TestVoiceMemoSession::lateRecorderReportsChangeNothing()
{
    Fixture f;
    f.session.start();
    QPointer<FakeRecorder> first = f.audio->recorder;
    Q_EMIT first->interrupted();  // queued, then the recording is replaced before it runs
    f.session.cancelRecording();
    f.session.start();
    settle();
    QVERIFY(f.session.isRecording());
    QVERIFY(!f.session.error());
}

void TestVoiceMemoSession::meterUpdatesElapsedAndLevel()
{
    Fixture f;
    f.session.start();
    f.audio->recorder->time = 65.9;
    f.audio->recorder->power = -25;
    QTRY_COMPARE_WITH_TIMEOUT(f.session.elapsed(), 65.9, 2000);
    QCOMPARE(f.session.level(), 0.5f);
    f.session.cancelRecording();
    QCOMPARE(f.session.elapsed(), 0.0);
    QCOMPARE(f.session.level(), 0.0f);
}

void TestVoiceMemoSession::playbackPausesResumesAndSwitches()
{
    Fixture f;
    const VoiceMemo first = memoWithAudio("first");
    const VoiceMemo second = memoWithAudio("second");
    f.session.togglePlayback(first);
    QCOMPARE(f.session.playing(), first.id);
    QPointer<FakePlayer> player = f.audio->player;
    QCOMPARE(player->audio, QByteArrayLiteral("first"));

    f.session.togglePlayback(first);
    QVERIFY(!f.session.playing());
    QCOMPARE(f.session.loadedMemo(), first.id);
    QCOMPARE(player->pauses, 1);

    f.session.togglePlayback(first);
    QCOMPARE(f.session.playing(), first.id);
    QCOMPARE(player->plays, 2);  // resumed, not reloaded
    QCOMPARE(f.audio->playersMade, 1);

    f.session.togglePlayback(second);
    QVERIFY(!player);  // the first player is gone
    QCOMPARE(f.session.playing(), second.id);
    QCOMPARE(f.audio->playersMade, 2);
}

void TestVoiceMemoSession::playbackEndings_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<std::optional<QString>>("message");
    QTest::newRow("played to its end") << 0 << std::optional<QString>();
    QTest::newRow("finished unsuccessfully") << 1 << std::optional<QString>(VoiceMemoSession::unfinishedPlayMessage);
    QTest::newRow("decode error with text") << 2 << std::optional<QString>(u"Broken stream."_s);
    QTest::newRow("decode error without text") << 3 << std::optional<QString>(VoiceMemoSession::cannotPlayMessage);
}

void TestVoiceMemoSession::playbackEndings()
{
    QFETCH(int, kind);
    QFETCH(std::optional<QString>, message);
    Fixture f;
    const VoiceMemo memo = memoWithAudio();
    f.session.togglePlayback(memo);
    FakePlayer *player = f.audio->player;
    switch (kind) {
    case 0: Q_EMIT player->finishedPlaying(true); break;
    case 1: Q_EMIT player->finishedPlaying(false); break;
    case 2: Q_EMIT player->decodeFailed(u"Broken stream."_s); break;
    default: Q_EMIT player->decodeFailed(QString()); break;
    }
    settle();
    QVERIFY(!f.session.playing());
    QVERIFY(!f.session.loadedMemo());
    QCOMPARE(f.session.error(), message);
}

void TestVoiceMemoSession::playbackFailures()
{
    Fixture cannotMake;
    cannotMake.audio->playerFailure = u"Unknown audio format."_s;
    cannotMake.session.togglePlayback(memoWithAudio());
    QCOMPARE(cannotMake.session.error(), u"Unknown audio format."_s);
    QVERIFY(!cannotMake.session.loadedMemo());

    Fixture cannotPlay;
    cannotPlay.audio->playSucceeds = false;
    cannotPlay.session.togglePlayback(memoWithAudio());
    QCOMPARE(cannotPlay.session.error(), VoiceMemoSession::cannotPlayMessage);
    QVERIFY(!cannotPlay.session.loadedMemo());
    QVERIFY(!cannotPlay.audio->player);
}

void TestVoiceMemoSession::recordingStopsPlaybackAndLocksIt()
{
    Fixture f;
    const VoiceMemo memo = memoWithAudio();
    f.session.togglePlayback(memo);
    f.session.start();
    QVERIFY(!f.session.playing());
    QVERIFY(!f.session.loadedMemo());
    f.session.togglePlayback(memo);
    QVERIFY(!f.session.playing());
    QCOMPARE(f.audio->playersMade, 1);
}

void TestVoiceMemoSession::removePlaybackUnloadsOnlyThatMemo()
{
    Fixture f;
    const VoiceMemo memo = memoWithAudio();
    f.session.togglePlayback(memo);
    f.session.removePlayback(QUuid::createUuid());
    QCOMPARE(f.session.playing(), memo.id);
    f.session.removePlayback(memo.id);
    QVERIFY(!f.session.loadedMemo());
}

void TestVoiceMemoSession::recordingsArePrivateAndGoWithTheSession()
{
    QString folder;
    QString file;
    {
        Fixture f;
        folder = f.session.folder();
        f.session.start();
        file = QDir(folder).filePath(f.files().first());
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QVERIFY(!(QFileInfo(folder).permissions() & others));
        QVERIFY(!(QFileInfo(file).permissions() & others));
        QVERIFY(QFileInfo(file).permissions().testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(QFile::exists(file));
    }
    // A session that goes mid-recording (as at quit) leaves nothing behind.
    QVERIFY(!QFile::exists(file));
    QVERIFY(!QFileInfo::exists(folder));
}

QTEST_GUILESS_MAIN(TestVoiceMemoSession)
#include "tst_voicememosession.moc"

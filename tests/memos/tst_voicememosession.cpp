// The memo recorder and player's states and messages, with fake audio.
#include "helpers_memos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>

#include <sys/time.h>

using namespace Qt::StringLiterals;
using Recording = VoiceMemoSession::Recording;

namespace {

// The session on top of a fake audio layer that the test steers. Audio is declared first because
// members are initialized in order of declaration and the session is built from it; the session is
// also destroyed first, while its audio still exists.
struct Fixture {
    std::shared_ptr<FakeAudio> audio = std::make_shared<FakeAudio>();
    VoiceMemoSession session{audio};

    // Hidden entries are not listed, so a dot file such as a lock file in the session's folder
    // does not disturb the counts. What remains are the recordings.
    QStringList files() const { return QDir(session.folder()).entryList(QDir::Files); }

    // Stops and completes the running recording; what finishRecording handed back, if it did.
    std::optional<std::optional<Recording>> finish()
    {
        // The outer optional tells whether the callback ran at all, the inner one whether it was
        // given a recording. A plain optional could not tell "not called yet" from "called with
        // nothing".
        std::optional<std::optional<Recording>> result;
        session.finishRecording([&](std::optional<Recording> recording) { result = recording; });
        // The recorder pointer reads as null once the session has dropped its recorder, so it is
        // checked before the stop is completed.
        if (audio->recorder)
            audio->recorder->completeStop();
        // The recorder's reports are queued. Without this turn of the event loop the callback
        // would not have run and the result would come back empty.
        settle();
        return result;
    }
};

} // namespace

// The tests drive the session through its public methods and play the device's part through the
// fakes: they set the recorder's time, power and content, the free space or the permission answer,
// and then let the session react. Queued reports need settle() before the outcome is checked, and
// values the session polls on a timer are waited for with QTRY macros. Each test builds its own
// Fixture, so no state passes between them.
class TestVoiceMemoSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void levelFollowsDecibels_data();
    void levelFollowsDecibels();
    void recordingWaitsForTheCompleteFileAndLeavesNoFile();
    void unreadableRecordingsReturnNothing_data();
    void unreadableRecordingsReturnNothing();
    void recordingsCloseToTheirTimeAreKept_data();
    void recordingsCloseToTheirTimeAreKept();
    void fileLengthsAgainstTheClocks_data();
    void fileLengthsAgainstTheClocks();
    void startsOnlyWithRoomInAWritableFolder();
    void runningOutOfSpaceEndsTheRecording();
    void secondStartIsIgnored();
    void permissionAnswers();
    void cancelledPermissionRequestStartsNothing();
    void refusedOrMissingMicrophone_data();
    void refusedOrMissingMicrophone();
    void failedStartsDeleteTheFile();
    void recorderFailuresEndTheRecording_data();
    void recorderFailuresEndTheRecording();
    void aRecorderFailingWhileItStopsLeavesNoMemo_data();
    void aRecorderFailingWhileItStopsLeavesNoMemo();
    void lateRecorderReportsChangeNothing();
    void meterUpdatesElapsedAndLevel();
    void playbackPausesResumesAndSwitches();
    void playbackEndings_data();
    void playbackEndings();
    void playbackFailures();
    void unplayableMemosSaySo_data();
    void unplayableMemosSaySo();
    void recordingStopsPlaybackAndLocksIt();
    void removePlaybackUnloadsOnlyThatMemo();
    void recordingsArePrivateAndGoWithTheSession();
    void staleFoldersOfEndedRunsAreSwept();
    void aRecordingStartsWhenSoundReachesItsFile();
    void aRecorderThatNeverStartsFails();
};

// The scale is linear from -50 dB at 0 to 0 dB at 1, so -25 dB, halfway, gives 0.5. Values outside
// that range are held at the nearer end.
void TestVoiceMemoSession::levelFollowsDecibels_data()
{
    QTest::addColumn<float>("decibels");
    QTest::addColumn<float>("level");
    QTest::newRow("-60 dB") << -60.0f << 0.0f;
    QTest::newRow("-50 dB") << -50.0f << 0.0f;
    QTest::newRow("-25 dB") << -25.0f << 0.5f;
    QTest::newRow("0 dB") << 0.0f << 1.0f;
    QTest::newRow("+3 dB") << 3.0f << 1.0f;
    // Digital silence has an amplitude of zero, whose logarithm is minus infinity, so this is an
    // ordinary input and not an error.
    QTest::newRow("silent input") << -std::numeric_limits<float>::infinity() << 0.0f;
    // Comparisons with NaN are false, so a plain clamp would let it through to the meter; it needs
    // a check of its own.
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0.0f;
}

void TestVoiceMemoSession::levelFollowsDecibels()
{
    QFETCH(float, decibels);
    QFETCH(float, level);
    // QCOMPARE accepts a tiny relative difference between floats, but an expected 0 has to be met
    // exactly.
    QCOMPARE(VoiceMemoSession::levelFor(decibels), level);
}

void TestVoiceMemoSession::recordingWaitsForTheCompleteFileAndLeavesNoFile()
{
    Fixture f;
    f.session.start();
    QVERIFY(f.session.isRecording());
    // The file exists from the start of the recording, before any sound has been saved from it.
    QCOMPARE(f.files().size(), 1);
    QVERIFY(f.files().first().startsWith(u"Inkwarden-Memo-"_s));
    QVERIFY(f.files().first().endsWith(u".m4a"_s));
    // Sets the recorder's clock. With no content given, the fake writes a file of this length when
    // its stop completes, which is what the audio check below relies on.
    f.audio->recorder->time = 4.5;

    std::optional<std::optional<Recording>> result;
    f.session.finishRecording([&](std::optional<Recording> recording) { result = recording; });
    settle();
    // Stopping is asynchronous: nothing is read before the recorder completes its file.
    QVERIFY(!result);
    // Finishing is a state of its own: no longer recording, yet still busy until the file is
    // complete.
    QVERIFY(f.session.isFinishing());
    QVERIFY(!f.session.isRecording());
    QVERIFY(f.session.isBusy());
    QVERIFY(f.audio->recorder->stopAsked);

    f.audio->recorder->completeStop();
    settle();
    QVERIFY(result && *result);
    // The bytes are handed back in memory, which is why the file itself can already be gone when
    // the folder is checked at the end.
    QCOMPARE((*result)->audio, mpeg4Audio(4.5));
    QCOMPARE((*result)->duration, 4.5);
    QVERIFY(!f.session.isBusy());
    QVERIFY(!f.session.error());
    QVERIFY(f.files().isEmpty());
}

// An absent content lets the fake write a file that fits its clock, while a present one replaces
// it. The rows cover a clock or file that gives nothing to read, a file that is not whole, and a
// whole file whose length contradicts the clock.
void TestVoiceMemoSession::unreadableRecordingsReturnNothing_data()
{
    QTest::addColumn<std::optional<QByteArray>>("content");
    QTest::addColumn<double>("duration");
    QTest::addColumn<qint64>("freeBytes");  // left on the disk when the recorder completes its file
    QTest::addColumn<QString>("message");
    // 1 << 30 bytes is 1 GiB, enough that the free space does not shape the message.
    const qint64 plenty = qint64(1) << 30;
    const QByteArray cutOff = fixture(u"hostile/memo-recorded-onto-full-disk.m4a"_s);
    const QString incomplete =
        u"The recording failed: the recorder left its file incomplete, so no memo was saved. Try recording again."_s;
    // An empty byte array inside the optional means a file of no bytes, unlike the empty optional
    // in the next rows.
    QTest::newRow("empty file") << std::optional<QByteArray>(QByteArray()) << 3.0 << plenty
                                << VoiceMemoSession::unreadableMessage;
    QTest::newRow("zero duration") << std::optional<QByteArray>() << 0.0 << plenty << VoiceMemoSession::unreadableMessage;
    QTest::newRow("negative duration") << std::optional<QByteArray>() << -1.0 << plenty
                                       << VoiceMemoSession::unreadableMessage;
    // The bytes and the clock are the same as in the next row; only the free space differs. With
    // none left the message blames the disk, and with room it says that the file is incomplete.
    QTest::newRow("index cut off by a full disk (memo-recorded-onto-full-disk)")
        << std::optional<QByteArray>(cutOff) << 13.0 << qint64(0) << VoiceMemoSession::diskFullMessage;
    QTest::newRow("index cut off, room left") << std::optional<QByteArray>(cutOff) << 13.0 << plenty << incomplete;
    QTest::newRow("not audio") << std::optional<QByteArray>(QByteArrayLiteral("fake m4a audio")) << 3.0 << plenty
                               << incomplete;
    // The file is whole, but 2 seconds out of 13 means most of the sound is missing. Both lengths
    // appear in the message, so the numbers here and in the text have to change together.
    QTest::newRow("plays far shorter than recorded") << std::optional<QByteArray>(mpeg4Audio(2)) << 13.0 << plenty
        << u"The recording failed: its file plays for 0:02 of the 0:13 recorded, so no memo was saved. Try recording again."_s;
    QTest::newRow("plays far longer than recorded") << std::optional<QByteArray>(mpeg4Audio(40)) << 20.0 << plenty
        << u"The recording failed: its file plays for 0:40 of the 0:20 recorded, so no memo was saved. Try recording again."_s;
}

void TestVoiceMemoSession::unreadableRecordingsReturnNothing()
{
    QFETCH(std::optional<QByteArray>, content);
    QFETCH(double, duration);
    QFETCH(qint64, freeBytes);
    QFETCH(QString, message);
    Fixture f;
    f.session.start();
    QVERIFY(f.session.isRecording());
    f.audio->recorder->content = content;
    f.audio->recorder->time = duration;
    std::optional<std::optional<Recording>> result;
    f.session.finishRecording([&](std::optional<Recording> recording) { result = recording; });
    // Lowered after the start, which checks for room itself and would have refused. The full disk
    // is thus met while the recording is being completed.
    f.audio->freeBytes = freeBytes;
    f.audio->recorder->completeStop();
    settle();
    QVERIFY(result);
    QVERIFY(!*result);
    QCOMPARE(f.session.error(), message);
    QVERIFY(f.files().isEmpty());
    QVERIFY(!f.session.isBusy());
}

void TestVoiceMemoSession::recordingsCloseToTheirTimeAreKept_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<double>("duration");
    QTest::newRow("a real recording of 2 s, stopped at 2.1 s") << fixture(u"memos/recorded-2s.m4a"_s) << 2.1;
    QTest::newRow("half a second over a short memo") << mpeg4Audio(3.5) << 3.0;
    // The file is 55 seconds short of 600, about 9 percent. A fixed allowance of half a second
    // would reject it, so the tolerance has to grow with the length of the memo.
    QTest::newRow("a tenth under a long memo") << mpeg4Audio(545) << 600.0;
}

void TestVoiceMemoSession::recordingsCloseToTheirTimeAreKept()
{
    QFETCH(QByteArray, content);
    QFETCH(double, duration);
    Fixture f;
    f.session.start();
    f.audio->recorder->content = content;
    f.audio->recorder->time = duration;
    const auto result = f.finish();
    QVERIFY(result && *result);
    QCOMPARE((*result)->audio, content);
    // The length handed back is the recorder's clock and not the file's: the second row keeps 3.0
    // although its file plays for 3.5.
    QCOMPARE((*result)->duration, duration);
    QVERIFY(!f.session.error());
}

// Two clocks bound the file's length. Falling far below the recorder's clock means sound was lost,
// and going far beyond the wall clock means the file holds more than could have been recorded. The
// recorder's clock alone cannot set the upper limit, because it may lag behind the encoder.
void TestVoiceMemoSession::fileLengthsAgainstTheClocks_data()
{
    QTest::addColumn<double>("file");      // seconds the file's index gives
    QTest::addColumn<double>("recorded");  // the recorder's clock at the stop
    QTest::addColumn<double>("ran");       // the wall clock from start to stop
    QTest::addColumn<bool>("kept");
    QTest::newRow("as recorded") << 5.0 << 5.0 << 5.1 << true;
    // On a busy machine the recorder's clock trails the encoder, which writes all it holds on stopping.
    QTest::newRow("clock trailing by two seconds") << 3.4 << 2.1 << 3.6 << true;
    QTest::newRow("cut short") << 2.0 << 13.0 << 13.2 << false;
    // Nine seconds of sound cannot come from a recording that ran for three, so the file is
    // refused although nothing seems to be missing from it.
    QTest::newRow("longer than the recording ran") << 9.0 << 2.0 << 3.0 << false;
    QTest::newRow("far longer than both") << 40.0 << 20.0 << 20.0 << false;
}

void TestVoiceMemoSession::fileLengthsAgainstTheClocks()
{
    QFETCH(double, file);
    QFETCH(double, recorded);
    QFETCH(double, ran);
    QFETCH(bool, kept);
    const std::optional<QString> problem = VoiceMemoSession::recordingProblem(mpeg4Audio(file), recorded, ran, false);
    // A problem must be reported exactly when the row is not kept, so the two flags have to
    // differ.
    QVERIFY2(problem.has_value() != kept, qPrintable(problem.value_or(u"kept"_s)));
}

void TestVoiceMemoSession::startsOnlyWithRoomInAWritableFolder()
{
    Fixture full;
    // Set before the start: 40 KiB is too little to begin with. The refusal has to come before a
    // recorder or a file is made, which the next checks confirm.
    full.audio->freeBytes = 40 * 1024;
    full.session.start();
    QVERIFY(!full.session.isBusy());
    QCOMPARE(full.audio->recordersMade, 0);
    QVERIFY(full.files().isEmpty());
    QVERIFY2(full.session.error()->startsWith(u"There is not enough free space to record a memo: the disk holding "_s),
             qPrintable(*full.session.error()));
    // The size is formatted through the same locale the test runs in, so the expected ending fits
    // machines with other number formats.
    const QString left = QLocale().formattedDataSize(40 * 1024, 1, QLocale::DataSizeTraditionalFormat);
    QVERIFY2(full.session.error()->endsWith(u" has %1 left. Free some space and try again."_s.arg(left)),
             qPrintable(*full.session.error()));

    Fixture gone;
    // The session made its folder when it was built. Removing it afterwards makes the write check
    // at the start fail, and the message has to name that folder.
    QVERIFY(QDir(gone.session.folder()).removeRecursively());
    gone.session.start();
    QVERIFY(!gone.session.isBusy());
    QCOMPARE(gone.audio->recordersMade, 0);
    QVERIFY2(gone.session.error()->startsWith(u"Cannot record a memo: the folder %1 cannot be written to ("_s.arg(
                 QDir::toNativeSeparators(gone.session.folder()))),
             qPrintable(*gone.session.error()));

    // A disk that cannot say how full it is does not stop a recording.
    Fixture unknown;
    // No value means that the free space is unknown, which differs from zero: zero would refuse
    // the recording, unknown lets it start.
    unknown.audio->freeBytes = std::nullopt;
    unknown.session.start();
    QVERIFY(unknown.session.isRecording());
}

void TestVoiceMemoSession::runningOutOfSpaceEndsTheRecording()
{
    // Nobody takes the recording: it is discarded and the reason shown.
    Fixture alone;
    alone.session.start();
    // One byte under the reserve is enough to end the recording. It is set after the start so that
    // the running session notices it, not the check that comes before.
    alone.audio->freeBytes = VoiceMemoSession::reserveBytes - 1;
    // The free space is looked at while recording goes on, so the end comes a little later and has
    // to be waited for.
    QTRY_VERIFY_WITH_TIMEOUT(!alone.session.isBusy(), 2000);
    QVERIFY(alone.audio->recorder.isNull());
    QVERIFY(alone.files().isEmpty());
    QVERIFY2(alone.session.error()->startsWith(u"Recording stopped because the disk holding "_s),
             qPrintable(*alone.session.error()));
    QVERIFY(alone.session.error()->endsWith(u" is almost full, so no memo was saved. Free some space and record again."_s));

    // A listener saves what was recorded; the message says why it stopped.
    Fixture saved;
    std::optional<std::optional<Recording>> result;
    // Calling finishRecording from within the signal is what keeps the recording; without such a
    // call it is thrown away, as above. The listener must be connected before the space runs out.
    connect(&saved.session, &VoiceMemoSession::runningOutOfSpace, &saved.session, [&] {
        saved.session.finishRecording([&](std::optional<Recording> recording) { result = recording; });
    });
    saved.session.start();
    saved.audio->recorder->time = 7;
    saved.audio->freeBytes = 0;
    QTRY_VERIFY_WITH_TIMEOUT(saved.session.isFinishing(), 2000);
    saved.audio->recorder->completeStop();
    settle();
    // The recording is handed over and the error is set as well. Here the message explains why
    // recording stopped and does not mean the memo was lost.
    QVERIFY(result && *result);
    QCOMPARE((*result)->duration, 7.0);
    QVERIFY(saved.session.error()->endsWith(
        u" is almost full; the memo was saved up to that point. Free some space to record more."_s));
    QVERIFY(saved.files().isEmpty());

    // The next recording starts with a clean slate once there is room again.
    saved.audio->freeBytes = qint64(1) << 30;
    saved.session.start();
    QVERIFY(saved.session.isRecording());
    QVERIFY(!saved.session.error());
}

// A second start must not replace a running recording, nor put the microphone question twice while
// the first is unanswered.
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

// The start stays pending until the microphone question is answered. A yes goes on to record
// without another call to start, and a no leaves the session idle with the permission message.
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
    // The question cannot be taken back, so its answer still arrives after the cancel. Even a yes
    // must then start nothing, or the microphone would open for a recording the user gave up.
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
    // The microphone is checked before a recorder is made, so a refusal has nothing to clean up.
    QCOMPARE(f.audio->recordersMade, 0);
}

void TestVoiceMemoSession::failedStartsDeleteTheFile()
{
    Fixture cannotMake;
    // Here no recorder comes about at all, and the reason given by the audio layer is shown word
    // for word.
    cannotMake.audio->recorderFailure = u"The audio device is busy."_s;
    cannotMake.session.start();
    QCOMPARE(cannotMake.session.error(), u"The audio device is busy."_s);
    QVERIFY(!cannotMake.session.isBusy());
    QVERIFY(cannotMake.files().isEmpty());

    Fixture cannotRecord;
    // Here the recorder is made but refuses to run and gives no reason, so the session falls back
    // to its own message. The file must go in this case too.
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

// The kind picks the report: 0 is a failure with text, 1 a failure without, and 2 a recorder that
// stopped by itself.
void TestVoiceMemoSession::recorderFailuresEndTheRecording_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("freeBytes");
    QTest::addColumn<QString>("message");
    const qint64 plenty = qint64(1) << 30;
    QTest::newRow("encode error with text") << 0 << plenty << u"Encoder gave up."_s;
    QTest::newRow("encode error without text") << 1 << plenty << VoiceMemoSession::recordingFailedMessage;
    QTest::newRow("stopped by itself") << 2 << plenty << VoiceMemoSession::interruptedMessage;
    // The recorder sends the same text as in the first row, but with no space left the full disk
    // is the more useful explanation and replaces it.
    QTest::newRow("write error on a full disk") << 0 << qint64(0) << VoiceMemoSession::diskFullMessage;
}

void TestVoiceMemoSession::recorderFailuresEndTheRecording()
{
    QFETCH(int, kind);
    QFETCH(qint64, freeBytes);
    QFETCH(QString, message);
    Fixture f;
    f.session.start();
    // Changed once the recording runs, since a start with no free space would be refused and there
    // would be no recorder to fail.
    f.audio->freeBytes = freeBytes;
    FakeRecorder *recorder = f.audio->recorder;
    if (kind == 0)
        Q_EMIT recorder->failed(u"Encoder gave up."_s);
    else if (kind == 1)
        Q_EMIT recorder->failed(QString());
    else
        Q_EMIT recorder->interrupted();
    // Reports are queued: nothing changes before the next turn.
    QVERIFY(f.session.isRecording());
    // Delivers the queued report, upon which the session ends the recording and lets its recorder
    // go. The raw pointer above must not be used after this.
    settle();
    QVERIFY(!f.session.isBusy());
    QCOMPARE(f.session.error(), message);
    QVERIFY(f.files().isEmpty());
}

void TestVoiceMemoSession::aRecorderFailingWhileItStopsLeavesNoMemo_data()
{
    QTest::addColumn<qint64>("freeBytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("with room") << (qint64(1) << 30) << u"Could not write the trailer."_s;
    QTest::newRow("on a full disk") << qint64(0) << VoiceMemoSession::diskFullMessage;
}

void TestVoiceMemoSession::aRecorderFailingWhileItStopsLeavesNoMemo()
{
    QFETCH(qint64, freeBytes);
    QFETCH(QString, message);
    Fixture f;
    f.session.start();
    f.audio->recorder->time = 6;
    std::optional<std::optional<Recording>> result;
    f.session.finishRecording([&](std::optional<Recording> recording) { result = recording; });
    // The file it leaves reads as whole: the recorder's own report decides.
    QFile file(f.audio->recorder->path());
    // Overwrites the recorder's file with a complete one of 6 seconds, matching its clock. A
    // session that judged by the file alone would accept it and save the memo.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(mpeg4Audio(6));
    file.close();
    f.audio->freeBytes = freeBytes;
    // The failure takes the place of the completed stop, so completeStop is not called in this
    // test.
    Q_EMIT f.audio->recorder->failed(u"Could not write the trailer."_s);
    settle();
    // The callback must run even when the stop fails, with nothing in it. Otherwise whoever asked
    // for the recording would wait for good.
    QVERIFY(result);
    QVERIFY(!*result);
    QCOMPARE(f.session.error(), message);
    QVERIFY(!f.session.isBusy());
    QVERIFY(f.files().isEmpty());
}

void TestVoiceMemoSession::lateRecorderReportsChangeNothing()
{
    Fixture f;
    f.session.start();
    // The session may delete the first recorder when it is cancelled. A QPointer turns null then,
    // while a raw pointer would be left dangling.
    QPointer<FakeRecorder> first = f.audio->recorder;
    Q_EMIT first->interrupted();  // queued, then the recording is replaced before it runs
    f.session.cancelRecording();
    f.session.start();
    settle();
    // The old report reaches the event loop while the second recording runs. Had the session acted
    // on it, it would have stopped the wrong recording and shown an error.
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
    // The level is compared without waiting for it, so the elapsed time and the level have to be
    // updated in the same meter step.
    QCOMPARE(f.session.level(), 0.5f);
    f.session.cancelRecording();
    // Cancelling resets both values at once and does not leave that to a later meter step.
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
    // Held as a QPointer so that the switch to the second memo can be seen to delete this player:
    // the pointer then reads as null.
    QPointer<FakePlayer> player = f.audio->player;
    QCOMPARE(player->audio, QByteArrayLiteral("first"));

    f.session.togglePlayback(first);
    QVERIFY(!f.session.playing());
    // Pausing clears what is playing but keeps the memo loaded, and that is how the next toggle
    // knows to resume the same player.
    QCOMPARE(f.session.loadedMemo(), first.id);
    QCOMPARE(player->pauses, 1);

    f.session.togglePlayback(first);
    QCOMPARE(f.session.playing(), first.id);
    // Two plays on one player show that it resumed. Loading the memo again would have made a
    // second player and lost the position.
    QCOMPARE(player->plays, 2);  // resumed, not reloaded
    QCOMPARE(f.audio->playersMade, 1);

    f.session.togglePlayback(second);
    QVERIFY(!player);  // the first player is gone
    QCOMPARE(f.session.playing(), second.id);
    QCOMPARE(f.audio->playersMade, 2);
}

// The kind picks the player's report: 0 and 1 are endings with and without success, 2 and 3 are
// decode errors with and without text. A normal end leaves no message, and an error without text
// gets the session's own.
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
    // The session unloads the memo when it handles the queued report, so the player pointer is not
    // to be used from here on.
    settle();
    QVERIFY(!f.session.playing());
    QVERIFY(!f.session.loadedMemo());
    QCOMPARE(f.session.error(), message);
}

void TestVoiceMemoSession::playbackFailures()
{
    Fixture cannotMake;
    // No player can be made, so the reason from the audio layer is shown as it is.
    cannotMake.audio->playerFailure = u"Unknown audio format."_s;
    cannotMake.session.togglePlayback(memoWithAudio());
    QCOMPARE(cannotMake.session.error(), u"Unknown audio format."_s);
    QVERIFY(!cannotMake.session.loadedMemo());

    Fixture cannotPlay;
    // The player exists but will not start. The session shows its own message and drops the
    // player, so the memo does not stay loaded as if it were paused.
    cannotPlay.audio->playSucceeds = false;
    cannotPlay.session.togglePlayback(memoWithAudio());
    QCOMPARE(cannotPlay.session.error(), VoiceMemoSession::cannotPlayMessage);
    QVERIFY(!cannotPlay.session.loadedMemo());
    QVERIFY(!cannotPlay.audio->player);
}

// The audio is looked at before a player is made. A file that is recognized but empty or broken is
// refused with a message, and the rest goes to the player, which knows more formats than this
// check.
void TestVoiceMemoSession::unplayableMemosSaySo_data()
{
    QTest::addColumn<QByteArray>("audio");
    QTest::addColumn<std::optional<QString>>("message");  // none: handed to the player
    QTest::newRow("50-byte WAV") << fixture(u"memos/wav-50-bytes.wav"_s)
                                 << std::optional<QString>(VoiceMemoSession::noAudioMessage);
    QTest::newRow("index cut off (memo-recorded-onto-full-disk)")
        << fixture(u"hostile/memo-recorded-onto-full-disk.m4a"_s)
        << std::optional<QString>(VoiceMemoSession::incompleteAudioMessage);
    // At 60 bytes next to nothing can be played. The row below keeps 8044 bytes of the same file
    // and is handed on, so a WAV is not refused merely for having been cut.
    QTest::newRow("WAV cut short after its first samples") << fixture(u"memos/tone-1s.wav"_s).first(60)
        << std::optional<QString>(VoiceMemoSession::incompleteAudioMessage);
    QTest::newRow("MPEG-4 of no length") << mpeg4Audio(0) << std::optional<QString>(VoiceMemoSession::noAudioMessage);
    QTest::newRow("recorded memo") << fixture(u"memos/recorded-2s.m4a"_s) << std::optional<QString>();
    QTest::newRow("WAV cut in half still plays its half") << fixture(u"memos/tone-1s.wav"_s).first(8044)
                                                          << std::optional<QString>();
    // In fragmented MPEG-4 the timing of the samples lies in the fragments, so the main index need
    // not give a length. That must not be mistaken for the file of no length above.
    QTest::newRow("fragmented MPEG-4") << fragmentedMpeg4Audio() << std::optional<QString>();
    // These bytes match no format the check knows. That proves nothing against them, so the player
    // decides.
    QTest::newRow("a format only the player knows") << QByteArrayLiteral("stored audio") << std::optional<QString>();
}

void TestVoiceMemoSession::unplayableMemosSaySo()
{
    QFETCH(QByteArray, audio);
    QFETCH(std::optional<QString>, message);
    Fixture f;
    const VoiceMemo memo = memoWithAudio(audio);
    f.session.togglePlayback(memo);
    QCOMPARE(f.session.error(), message);
    // A refused memo must not reach the audio layer, hence no player at all; a memo without a
    // message makes exactly one.
    QCOMPARE(f.audio->playersMade, message ? 0 : 1);
    QCOMPARE(f.session.playing(), message ? std::optional<QUuid>() : std::optional<QUuid>(memo.id));
}

// Starting to record unloads the memo, and while recording goes on a toggle does nothing. The
// player count stays at 1, so the second toggle did not load the memo even briefly.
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
    // An id that is not loaded leaves playback alone, so deleting some other memo does not
    // interrupt the one being heard.
    f.session.removePlayback(QUuid::createUuid());
    QCOMPARE(f.session.playing(), memo.id);
    f.session.removePlayback(memo.id);
    QVERIFY(!f.session.loadedMemo());
}

void TestVoiceMemoSession::recordingsArePrivateAndGoWithTheSession()
{
    // Both paths are kept outside the inner block so that they can be looked up after the session
    // is destroyed at its end.
    QString folder;
    QString file;
    {
        Fixture f;
        folder = f.session.folder();
        f.session.start();
        file = QDir(folder).filePath(f.files().first());
        // The mask joins the group and other bits, so a single permission granted beyond the owner
        // makes the checks below fail.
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

// The recording folders a killed run leaves in the temporary folder go at the next start; a running
// session's folder, a folder just made, and anything not of this name stay.
void TestVoiceMemoSession::staleFoldersOfEndedRunsAreSwept()
{
    QTemporaryDir temporary;
    QTemporaryDir outside;
    const QByteArray oldTemporary = qgetenv("TMPDIR");
    // Qt takes its temporary folder from TMPDIR on Unix, so this has to be set before the Fixture
    // below is built. It also keeps the sweep away from the machine's real temporary folder.
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    // Makes a folder with an unfinished recording inside. It can also hold a lock file, and it can
    // be made to look two minutes old.
    const auto plant = [&](const QString &name, bool lockFile, bool old) {
        const QString folder = temporary.filePath(name);
        QVERIFY(QDir().mkpath(folder));
        QFile recording(folder + u"/Inkwarden-Memo-1.m4a"_s);
        QVERIFY(recording.open(QIODevice::WriteOnly));
        recording.write("half a recording");
        recording.close();
        if (lockFile) {
            // The file is closed again at the end of this block, so it exists without a process
            // holding it, as after a run that was killed.
            QFile lock(folder + u"/.in-use"_s);
            QVERIFY(lock.open(QIODevice::WriteOnly));
        }
        if (old) {
            // Sets the folder's access and modification times back by 120 seconds. It has to come
            // last, because creating files in the folder would bring its modification time up to
            // the present again.
            timeval times[2];
            gettimeofday(&times[0], nullptr);
            times[0].tv_sec -= 120;
            times[1] = times[0];
            QVERIFY(::utimes(QFile::encodeName(folder).constData(), times) == 0);
        }
    };
    // Only this folder and the next should be swept. This one is new, but its lock file is held by
    // nobody, and that is proof enough that its run has ended.
    plant(u"Inkwarden-Memos-k1LLed"_s, true, false);  // a killed run's: its lock file, held by nobody
    plant(u"Inkwarden-Memos-0ld000"_s, false, true);  // an earlier build's, long untouched
    // Without a lock file age is the only clue. A young folder stays, since deleting it could take
    // it from a session that is just starting.
    plant(u"Inkwarden-Memos-n3w000"_s, false, false); // just made, its session about to lock it
    plant(u"Inkwarden-Memos-abc"_s, true, true);      // not the folders' name
    plant(u"Notes-Memos-abc123"_s, true, true);
    QVERIFY(QDir().mkpath(outside.filePath(u"kept"_s)));
    // The link has a fitting name but points outside the temporary folder. The sweep must neither
    // remove it nor follow it, and the kept folder is checked again at the end.
    QVERIFY(QFile::link(outside.filePath(u"kept"_s), temporary.filePath(u"Inkwarden-Memos-L1nked"_s)));
    QString live;
    {
        Fixture running;
        live = QFileInfo(running.session.folder()).fileName();
        running.session.start();
        VoiceMemoSession::removeStaleFolders();
        // Hidden and system entries are listed too, so that a leftover of an unusual kind, such as
        // a broken link, would show up in the comparison.
        QStringList left = QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
        left.sort();
        // Five of the seven entries remain: the link, the name that is too short, the new folder,
        // the one with another prefix and the live session's. The k1LLed and 0ld000 folders are
        // missing from this list because they must be gone.
        QStringList expected{u"Inkwarden-Memos-L1nked"_s, u"Inkwarden-Memos-abc"_s, u"Inkwarden-Memos-n3w000"_s,
                             u"Notes-Memos-abc123"_s, live};
        expected.sort();
        QCOMPARE(left, expected);
        QCOMPARE(running.files().size(), 1);
        QVERIFY(running.session.isRecording());
        running.session.cancelRecording();
    }
    QVERIFY(QFileInfo::exists(outside.filePath(u"kept"_s)));
    QVERIFY(!QFileInfo::exists(temporary.filePath(live)));
    // A null value means that TMPDIR was not set before, which differs from being set to nothing.
    // Restoring it matters because the sessions of later tests make their folders there, and this
    // temporary folder is deleted on return.
    if (oldTemporary.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTemporary);
}

// The recorder runs before sound reaches its file; the session is "starting" until then: not
// recording, no time, no meter, nothing to save, and its wall clock begins only with the sound.
void TestVoiceMemoSession::aRecordingStartsWhenSoundReachesItsFile()
{
    Fixture f;
    // Keeps the fake recorder from reporting sound by itself; the test does that with begin() when
    // it is ready.
    f.audio->startsAtOnce = false;
    f.session.start();
    QVERIFY(f.session.isStarting());
    QVERIFY(!f.session.isRecording());
    QVERIFY(f.session.isBusy());
    f.audio->recorder->time = 0.5;
    // Two meter intervals give a running meter time to pick up the 0.5 set above, so an elapsed
    // time of 0 shows that it is not running yet.
    QTest::qWait(2 * VoiceMemoSession::meterIntervalMs);
    QCOMPARE(f.session.elapsed(), 0.0);
    bool called = false;
    // Finishing is ignored at this stage: the callback is not run and the recorder is not asked to
    // stop, so the session goes on waiting for sound.
    f.session.finishRecording([&](std::optional<Recording>) { called = true; });
    settle();
    QVERIFY(!called);
    QVERIFY(!f.audio->recorder->stopAsked);

    QTest::qWait(1200);  // a slow start is not recording time
    f.audio->recorder->begin();
    settle();
    QVERIFY(f.session.isRecording());
    QVERIFY(!f.session.isStarting());
    f.audio->recorder->time = 1.0;
    QTRY_COMPARE(f.session.elapsed(), 1.0);
    // The recording ran 1 s by the clock, not the 2 s since Record: a file of 1 s is whole, and
    // one of 2.5 s could not have been recorded in that time.
    f.audio->recorder->content = mpeg4Audio(2.6);
    const std::optional<std::optional<Recording>> result = f.finish();
    QVERIFY(result.has_value());
    QVERIFY(!result->has_value());
    QVERIFY(f.session.error());

    // Cancelled while starting, its file goes.
    f.session.start();
    QVERIFY(f.session.isStarting());
    QCOMPARE(f.files().size(), 1);
    f.session.cancelRecording();
    QVERIFY(!f.session.isBusy());
    QVERIFY(f.files().isEmpty());
}

void TestVoiceMemoSession::aRecorderThatNeverStartsFails()
{
    Fixture f;
    f.audio->startsAtOnce = false;
    f.session.start();
    QVERIFY(f.session.isStarting());
    // The session gives up by itself after startTimeoutMs. The extra 2 seconds leave room for a
    // slow machine, so this test takes at least as long as the timeout.
    QTRY_VERIFY_WITH_TIMEOUT(!f.session.isBusy(), VoiceMemoSession::startTimeoutMs + 2000);
    QCOMPARE(f.session.error(), VoiceMemoSession::startFailedMessage);
    QVERIFY(f.files().isEmpty());
    // A report that comes after all changes nothing.
    if (f.audio->recorder)
        f.audio->recorder->begin();
    settle();
    QVERIFY(!f.session.isRecording());
}

// Runs with a QCoreApplication, which needs no display but still provides the event loop that the
// queued reports and the meter's timer depend on.
QTEST_GUILESS_MAIN(TestVoiceMemoSession)
#include "tst_voicememosession.moc"

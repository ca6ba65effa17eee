// Reading a memo's audio container: whole or cut short, and how long it plays.
#include "helpers_memos.h"
#include "library/audiofile.h"

#include <QTest>

using namespace Qt::StringLiterals;
using AudioFile::Container;

class TestAudioFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void inspectsContainers_data();
    void inspectsContainers();
    void everyCutOfARecordingIsIncomplete_data();
    void everyCutOfARecordingIsIncomplete();
};

void TestAudioFile::inspectsContainers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Container>("container");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<double>("duration");  // -1: none

    // Loaded once because the rows below also cut these files short.
    const QByteArray recorded = fixture(u"memos/recorded-2s.m4a"_s);
    const QByteArray ogg = fixture(u"memos/tone-1s.ogg"_s);
    const QByteArray wav = fixture(u"memos/tone-1s.wav"_s);

    QTest::newRow("recorded memo") << recorded << Container::mpeg4 << true << 2.16;
    QTest::newRow("smallest whole file") << mpeg4Audio(13) << Container::mpeg4 << true << 13.0;
    QTest::newRow("index cut off by a full disk (memo-recorded-onto-full-disk)")
        << fixture(u"hostile/memo-recorded-onto-full-disk.m4a"_s) << Container::mpeg4 << false << -1.0;
    // The second box has length 1, which means that a 64-bit length follows, here the largest
    // there is; added to an offset of 16 it would wrap round to 15. The total of 32 is given
    // because the bytes contain zeros, and the literal is split so that the "f" is not read as
    // part of the hex escape.
    QTest::newRow("box larger than any file") << QByteArray("\0\0\0\x10" "ftypM4A \0\0\0\0" "\0\0\0\x01mdat" "\xff\xff\xff\xff\xff\xff\xff\xff", 32)
                                              << Container::mpeg4 << false << -1.0;
    QTest::newRow("Ogg Vorbis") << ogg << Container::ogg << true << 1.0;
    // The container is still recognised, and the length must be present but zero, which is not the
    // same as having none.
    QTest::newRow("Ogg without its last page") << ogg.first(ogg.size() - 100) << Container::ogg << false << 0.0;
    QTest::newRow("WAV") << wav << Container::wave << true << 1.0;
    // The length comes from the sound that is there, not from what the header promises: half the
    // data gives half a second.
    QTest::newRow("WAV cut in half") << wav.first(8044) << Container::wave << false << 0.5;
    // Being whole and lasting no noticeable time go together here, so a zero length alone must not
    // count as damage.
    QTest::newRow("50-byte WAV") << fixture(u"memos/wav-50-bytes.wav"_s) << Container::wave << true << 0.0;
    // Its index holds no length (the fragments do), which must not read as a memo of no sound.
    QTest::newRow("fragmented MPEG-4") << fragmentedMpeg4Audio() << Container::unknown << false << -1.0;
    QTest::newRow("not audio") << QByteArrayLiteral("fake m4a audio") << Container::unknown << false << -1.0;
    QTest::newRow("empty") << QByteArray() << Container::unknown << false << -1.0;
}

void TestAudioFile::inspectsContainers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Container, container);
    QFETCH(bool, complete);
    QFETCH(double, duration);
    const AudioFile::Inspection inspection = AudioFile::inspect(bytes);
    QCOMPARE(inspection.container, container);
    QCOMPARE(inspection.complete, complete);
    // A negative length in the row stands for an empty optional, so a reported 0 would fail here.
    if (duration < 0) {
        QVERIFY(!inspection.duration);
    } else {
        QVERIFY(inspection.duration);
        // Encoders pad either end by a few frames.
        QVERIFY2(std::abs(*inspection.duration - duration) < 0.1, qPrintable(QString::number(*inspection.duration)));
    }
}

void TestAudioFile::everyCutOfARecordingIsIncomplete_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("recorded memo") << u"memos/recorded-2s.m4a"_s;
    QTest::newRow("Ogg Vorbis") << u"memos/tone-1s.ogg"_s;
    QTest::newRow("WAV") << u"memos/tone-1s.wav"_s;
}

void TestAudioFile::everyCutOfARecordingIsIncomplete()
{
    QFETCH(QString, file);
    const QByteArray bytes = fixture(file);
    // Starts with no bytes at all and goes up one byte at a time to 32, then by a sixteenth of the
    // length reached: 32, 34, 36 and so on. The headers are thus cut at each byte, while a long
    // file needs few further tries. The full length is left out, since that file is whole.
    for (qsizetype length = 0; length < bytes.size(); length += std::max<qsizetype>(1, length / 16)) {
        const AudioFile::Inspection cut = AudioFile::inspect(bytes.first(length));
        QVERIFY2(!cut.complete, qPrintable(u"whole at %1 of %2 bytes"_s.arg(length).arg(bytes.size())));
    }
}

QTEST_GUILESS_MAIN(TestAudioFile)
#include "tst_audiofile.moc"

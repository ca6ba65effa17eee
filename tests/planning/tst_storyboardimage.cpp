/*
 * Runs picture files and raw bytes through StoryboardImage and checks the size, orientation and
 * background of what comes back, or the message of what is thrown. Input is drawn into a temporary
 * folder, taken from the fixtures, or given a header that claims a huge size. What read returns is
 * reopened with jpegImage, which does not go through decode, so the two ways in are judged apart.
 * FakeChooser takes the place of the file dialog, and the last tests follow sample names through
 * sample, Shot::imageData and a JSON round trip.
 */
#include "library/helpers_fifo.h"
#include "model/fileerror.h"
#include "model/planning.h"
#include "planning/helpers_pictures.h"
#include "planning/storyboardimage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using PictureTest::pngClaiming;

namespace {

// Returns a fixed answer and records what it was asked, so a test can inspect the title and
// filters once choose has returned.
class FakeChooser : public StoryboardImage::Chooser {
public:
    explicit FakeChooser(std::optional<QString> answer) : answer(std::move(answer)) {}
    std::optional<QString> choosePicture(const QString &title, const QStringList &nameFilters) override
    {
        askedTitle = title;
        askedFilters = nameFilters;
        return answer;
    }
    // No value means the dialog was cancelled; an empty string means it was confirmed without a
    // file.
    std::optional<QString> answer;
    QString askedTitle;
    QStringList askedFilters;
};

// A picture whose left half is red and right half blue, so an applied rotation can be seen.
QImage halves(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the whole picture is filled before the left half
    // is painted over it.
    image.fill(Qt::blue);
    // The temporary painter ends with this statement, so nothing is painting on the image when it
    // is returned.
    QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    return image;
}

// The format argument, not the extension in the name, decides the encoding. The returned path is
// good only while the temporary folder object lives.
QString writePicture(const QTemporaryDir &dir, const QString &name, const QImage &image, const char *format,
                     QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone)
{
    const QString path = dir.filePath(name);
    QImageWriter writer(path, format);
    // This records an orientation beside the pixels instead of turning them, and it has to be set
    // before the write.
    writer.setTransformation(transformation);
    if (!writer.write(image))
        qFatal("cannot write test picture: %s", qPrintable(writer.errorString()));
    return path;
}

// An unreadable file ends the program. Returning empty bytes instead would let a test that expects
// a decoding failure pass for the wrong reason.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// Decodes stored bytes with Qt alone. If that fails the image is null and 0 by 0, so the size
// comparisons in the tests fail.
QImage jpegImage(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    // An orientation flag left in the stored bytes is not applied here, so a picture that read
    // failed to turn shows up with its sides swapped.
    reader.setAutoTransform(false);
    return reader.read();
}

QString hostile(const QString &name)
{
    return QStringLiteral(INKWARDEN_TEST_FIXTURES "/hostile/") + name;
}

// The hostile progressive JPEG with the size its frame header declares changed.
QByteArray progressiveJpegClaiming(quint16 width, quint16 height)
{
    // Only the declared size is changed; the compressed data stays that of the fixture.
    QByteArray jpeg = fileBytes(hostile(QStringLiteral("jpeg-progressive-800-megapixels.jpg")));
    // FF C2 is the marker that starts the frame of a progressive JPEG, and the first match is
    // taken.
    const qsizetype frame = jpeg.indexOf("\xFF\xC2");
    // Marker, length (2), precision (1), then height and width.
    qToBigEndian(height, jpeg.data() + frame + 5);
    // JPEG stores numbers with the high byte first. Counted from the marker, bytes 0-1 are the
    // marker, 2-3 the length, 4 the precision, 5-6 the height and 7-8 the width.
    qToBigEndian(width, jpeg.data() + frame + 7);
    return jpeg;
}

// The text has typographic apostrophes (U+2019), so a message with plain ones would not match.
QString expectedMessage()
{
    return QStringLiteral("The file couldn\u2019t be opened because it isn\u2019t in the correct format.");
}

} // namespace

// Qt Test runs a slot once for each row filled in by the slot of the same name ending in _data.
class TestStoryboardImage : public QObject {
    Q_OBJECT

private slots:
    void readBoundsTheSize_data();
    void readBoundsTheSize();
    void readAppliesTheOrientation();
    void readsTheSmallPicturesOfEachFormat_data();
    void readsTheSmallPicturesOfEachFormat();
    void readRejectsWhatIsNoPicture_data();
    void readRejectsWhatIsNoPicture();
    void readRefusesWhatIsNoFileAtOnce_data();
    void readRefusesWhatIsNoFileAtOnce();
    void readSaysAPictureIsTooLarge_data();
    void readSaysAPictureIsTooLarge();
    void chooseAsksAndReduces();
    void chooseCancelled_data();
    void chooseCancelled();
    void decodeFailsWithoutExhaustingMemory_data();
    void decodeFailsWithoutExhaustingMemory();
    void decodeShowsStoredFrames();
    void transparentPicturesGoOntoWhite();
    void samplesAreShipped();
    void sampleNamesAreNeverPaths_data();
    void sampleNamesAreNeverPaths();
    void shotImageData();
    void importedSampleNameIsNoPath();
};

void TestStoryboardImage::readBoundsTheSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("stored");
    // The longer side becomes 1440 and the other keeps the ratio: 3000 * 1440 / 4000 = 1080.
    QTest::newRow("large landscape jpeg") << QSize(4000, 3000) << QByteArray("jpeg") << QSize(1440, 1080);
    QTest::newRow("large portrait png") << QSize(3000, 4000) << QByteArray("png") << QSize(1080, 1440);
    QTest::newRow("within bound keeps its size") << QSize(800, 600) << QByteArray("jpeg") << QSize(800, 600);
    // A longer side of exactly 1440 is still within the bound, so the picture is not resized.
    QTest::newRow("exactly the bound") << QSize(1440, 900) << QByteArray("png") << QSize(1440, 900);
    // In proportion the height would be 2 * 1440 / 6000 = 0.48, which rounds to nothing; at least
    // one pixel has to remain.
    QTest::newRow("thin strip keeps a pixel") << QSize(6000, 2) << QByteArray("bmp") << QSize(1440, 1);
}

void TestStoryboardImage::readBoundsTheSize()
{
    QFETCH(QSize, picture);
    QFETCH(QByteArray, format);
    QFETCH(QSize, stored);
    QTemporaryDir dir;
    const QString path = writePicture(dir, QStringLiteral("picture.") + QString::fromLatin1(format),
                                      halves(picture), format.constData());
    const QByteArray data = StoryboardImage::read(path);
    // FF D8 FF opens a JPEG, so this also proves that PNG and BMP sources were encoded anew.
    QVERIFY(data.startsWith("\xFF\xD8\xFF"));
    const QImage image = jpegImage(data);
    QCOMPARE(image.size(), stored);
}

void TestStoryboardImage::readAppliesTheOrientation()
{
    QTemporaryDir dir;
    // Stored sideways with an orientation flag: turned a quarter clockwise, the red half is on top.
    const QString path = writePicture(dir, QStringLiteral("sideways.jpg"), halves(QSize(3000, 1000)), "jpeg",
                                      QImageIOHandler::TransformationRotate90);
    const QImage image = jpegImage(StoryboardImage::read(path));
    // The turn makes 3000 by 1000 into 1000 by 3000, and the bound then scales that by 0.48 to 480
    // by 1440.
    QCOMPARE(image.size(), QSize(480, 1440));
    // Both samples lie in the middle column about 100 pixels from an end, far from the seam at 720
    // where JPEG blurs the two colours.
    const QColor top = image.pixelColor(240, 100);
    const QColor bottom = image.pixelColor(240, 1340);
    // JPEG does not keep colours exactly, so the channels are held to limits instead of being
    // compared with pure red and blue.
    QVERIFY2(top.red() > 200 && top.blue() < 60, qPrintable(top.name()));
    QVERIFY2(bottom.blue() > 200 && bottom.red() < 60, qPrintable(bottom.name()));
}

// The small pictures that seed the picture fuzz target: each is read by this build.
void TestStoryboardImage::readsTheSmallPicturesOfEachFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("PNG") << "frame.png" << QSize(32, 24);
    QTest::newRow("palette PNG") << "frame-indexed.png" << QSize(32, 24);
    QTest::newRow("JPEG") << "frame.jpg" << QSize(32, 24);
    // The expected size is the turned one, so both read and decode have to apply the orientation.
    QTest::newRow("progressive JPEG stored sideways") << "frame-progressive-rotated.jpg" << QSize(24, 32);
    QTest::newRow("WebP") << "frame.webp" << QSize(32, 24);
    QTest::newRow("lossless WebP") << "frame-lossless.webp" << QSize(32, 24);
    QTest::newRow("GIF") << "frame.gif" << QSize(32, 24);
    QTest::newRow("TIFF") << "frame.tiff" << QSize(32, 24);
    QTest::newRow("BMP") << "frame.bmp" << QSize(32, 24);
}

void TestStoryboardImage::readsTheSmallPicturesOfEachFormat()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QString path = QStringLiteral(INKWARDEN_TEST_FIXTURES "/pictures/") + name;
    // The same file takes both ways in: read encodes it anew as JPEG, while decode gets the
    // original bytes. With sides of at most 32 pixels the bound changes nothing.
    QCOMPARE(jpegImage(StoryboardImage::read(path)).size(), size);
    QCOMPARE(StoryboardImage::decode(fileBytes(path)).size(), size);
}

void TestStoryboardImage::readRejectsWhatIsNoPicture_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::newRow("text with a picture extension") << QByteArray("Not a picture at all.\n") << "notes.png";
    QTest::newRow("empty file") << QByteArray() << "empty.jpg";
    // The length is given because the bytes contain a zero. Without it the array would end there
    // and hold 4 bytes instead of 10.
    QTest::newRow("truncated header") << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) << "cut.jpg";
}

void TestStoryboardImage::readRejectsWhatIsNoPicture()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    {
        // The inner block closes the file, which flushes its content to disk before read opens it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    try {
        StoryboardImage::read(path);
        QFAIL("read succeeded");
    } catch (const CorruptFileError &error) {
        QCOMPARE(error.message(), expectedMessage());
    }
}

void TestStoryboardImage::readRefusesWhatIsNoFileAtOnce_data()
{
    QTest::addColumn<QString>("kind"); // "pipe", "folder", "missing", or the target of a link
    QTest::addColumn<QString>("reason");
    QTest::newRow("pipe") << "pipe" << "it is a pipe, not a file";
    QTest::newRow("missing (removed before reading)") << "missing" << "it is missing";
    // A kind that is none of the three words becomes a link target. This one is relative, so it is
    // looked up in the temporary folder, where nothing has that name.
    QTest::newRow("dangling link") << "moved-away.png" << "it is a link to a file that is missing";
    // This device never comes to an end, so the refusal has to rest on the kind of file and not on
    // its content.
    QTest::newRow("link to /dev/zero") << "/dev/zero" << "it is a device, not a file";
    QTest::newRow("folder") << "folder" << "it is a folder, not a file";
}

void TestStoryboardImage::readRefusesWhatIsNoFileAtOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frame.png"));
    // Filled only for the pipe row, and declared out here so that the pipe outlives the call to
    // read and can be questioned afterwards.
    std::optional<PlantedFifo> fifo;
    if (kind == QLatin1String("pipe")) {
        fifo.emplace(path);
        QVERIFY(fifo->made());
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind != QLatin1String("missing")) {
        QVERIFY(QFile::link(kind, path));
    }
    // Refused is the expected outcome. A CorruptFileError that blames the format fails the test
    // and shows its text.
    try {
        StoryboardImage::read(path);
        QFAIL("read succeeded");
    } catch (const StoryboardImage::Refused &refused) {
        QCOMPARE(refused.message(), QStringLiteral("The image could not be opened: %1.").arg(reason));
    } catch (const CorruptFileError &error) {
        QFAIL(qPrintable(error.message()));
    }
    // The right message alone is not enough: opening a pipe to read can block until a writer turns
    // up, so read must not have opened it.
    if (fifo)
        QVERIFY2(!fifo->heldAReader(), "the picture was opened and waited for");
}

// A picture beyond what the image readers may allocate, or larger than any camera makes, is
// refused for its size, not its format.
void TestStoryboardImage::readSaysAPictureIsTooLarge_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::newRow("PNG of 63 megapixels") << pngClaiming(9000, 7000) << QSize(9000, 7000);
    QTest::newRow("progressive JPEG of 810 megapixels in 264 bytes")
        << fileBytes(hostile(QStringLiteral("jpeg-progressive-800-megapixels.jpg"))) << QSize(25714, 31522);
}

void TestStoryboardImage::readSaysAPictureIsTooLarge()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    // The name has no extension, so the kind of picture has to be found from the content.
    const QString path = dir.filePath(QStringLiteral("large"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out what is still buffered; otherwise read could meet a short or empty file.
    file.close();
    try {
        StoryboardImage::read(path);
        QFAIL("read succeeded");
    } catch (const StoryboardImage::Refused &refused) {
        // The message groups digits by locale, for example 9,000 or 9.000, so the expected text is
        // built with the default locale too.
        const QLocale locale;
        QCOMPARE(refused.message(), QStringLiteral("The image is too large to open (%1 \u00d7 %2 pixels).")
                                        .arg(locale.toString(size.width()), locale.toString(size.height())));
    } catch (const CorruptFileError &error) {
        QFAIL(qPrintable(error.message()));
    }
}

void TestStoryboardImage::chooseAsksAndReduces()
{
    QTemporaryDir dir;
    const QString path = writePicture(dir, QStringLiteral("frame.png"), halves(QSize(2880, 1620)), "png");
    FakeChooser chooser(path);
    const std::optional<QByteArray> data = StoryboardImage::choose(chooser);
    QCOMPARE(chooser.askedTitle, QStringLiteral("Choose Storyboard Image"));
    QCOMPARE(chooser.askedFilters.size(), 1);
    QVERIFY(chooser.askedFilters.first().contains(QStringLiteral("*.jpg")));
    QVERIFY(chooser.askedFilters.first().contains(QStringLiteral("*.png")));
    // This has to come before the dereference below, which is undefined for an optional without a
    // value.
    QVERIFY(data);
    // 2880 by 1620 is exactly twice the bound, so both sides are halved.
    QCOMPARE(jpegImage(*data).size(), QSize(1440, 810));

    FakeChooser wrong(dir.filePath(QStringLiteral("missing.png")));
    // A chosen file that has gone missing is reported as an exception, unlike a cancelled dialog,
    // which yields no value.
    QVERIFY_THROWS_EXCEPTION(CorruptFileError, StoryboardImage::choose(wrong));
}

void TestStoryboardImage::chooseCancelled_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::newRow("cancelled") << std::optional<QString>();
    // The optional does hold a value here, a null string, so asking only whether there is an
    // answer would go on to read an empty path.
    QTest::newRow("confirmed without a file") << std::optional<QString>(QString());
}

void TestStoryboardImage::chooseCancelled()
{
    QFETCH(std::optional<QString>, answer);
    FakeChooser chooser(answer);
    QCOMPARE(StoryboardImage::choose(chooser), std::nullopt);
}

void TestStoryboardImage::decodeFailsWithoutExhaustingMemory_data()
{
    QTest::addColumn<QByteArray>("data");
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        halves(QSize(64, 48)).save(&buffer, "jpeg");
    }
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("{\"not\": \"a picture\"}");
    // The first 20 bytes are the start marker (2) and the JFIF segment (18), so the cut comes
    // before any frame size.
    QTest::newRow("jpeg cut after its header") << jpeg.left(20);
    // 60000 * 60000 is 3.6 thousand million pixels, more than a signed 32-bit count can hold.
    QTest::newRow("png claiming 60000 by 60000") << pngClaiming(60000, 60000);
    // This is the greatest width PNG allows; at four bytes a pixel the length of one row no longer
    // fits in 32 bits.
    QTest::newRow("png claiming 2^31-1 wide") << pngClaiming(0x7FFFFFFF, 1);
    // libjpeg clears coefficient buffers for the whole declared size before scaling down.
    QTest::newRow("progressive jpeg claiming 810 megapixels")
        << fileBytes(hostile(QStringLiteral("jpeg-progressive-800-megapixels.jpg")));
    // Far beyond any stored frame: decoding it would take a second for nothing.
    QTest::newRow("progressive jpeg claiming 49 megapixels") << progressiveJpegClaiming(7000, 7000);
}

void TestStoryboardImage::decodeFailsWithoutExhaustingMemory()
{
    QFETCH(QByteArray, data);
    // Huge claims get the same format message as plain text here, whereas read names the size of a
    // picture it finds too large.
    try {
        StoryboardImage::decode(data);
        QFAIL("decode succeeded");
    } catch (const CorruptFileError &error) {
        QCOMPARE(error.message(), expectedMessage());
    }
}

void TestStoryboardImage::decodeShowsStoredFrames()
{
    QTemporaryDir dir;
    const QString path = writePicture(dir, QStringLiteral("big.png"), halves(QSize(3000, 2000)), "png");
    const QByteArray stored = StoryboardImage::read(path);
    QCOMPARE(StoryboardImage::decode(stored).size(), QSize(1440, 960));
    // An oversized frame from an imported project is shown within the bound.
    QCOMPARE(StoryboardImage::decode(fileBytes(path)).size(), QSize(1440, 960));
    // Thumbnails ask for less; a larger wish than the bound still gets the bound.
    QCOMPARE(StoryboardImage::decode(stored, 480).size(), QSize(480, 320));
    // The stored frame is 1440 wide already, so this also shows that a larger wish does not
    // enlarge it.
    QCOMPARE(StoryboardImage::decode(stored, 5000).size(), QSize(1440, 960));
}

void TestStoryboardImage::transparentPicturesGoOntoWhite()
{
    // A clear picture with an opaque red square in its middle: the clear part used to turn black.
    QImage picture(QSize(200, 100), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter(&picture).fillRect(75, 25, 50, 50, Qt::red);
    QTemporaryDir dir;
    // JPEG has no transparency, so read has to lay the picture on a background first. At 200 by
    // 100 nothing is scaled, and the coordinates below are those of the source.
    const QImage stored = jpegImage(StoryboardImage::read(writePicture(dir, QStringLiteral("clear.png"), picture, "png")));
    const QColor corner = stored.pixelColor(5, 5);
    QVERIFY2(corner.red() > 240 && corner.green() > 240 && corner.blue() > 240, qPrintable(corner.name()));
    const QColor middle = stored.pixelColor(100, 50);
    QVERIFY2(middle.red() > 200 && middle.green() < 60, qPrintable(middle.name()));
}

void TestStoryboardImage::samplesAreShipped()
{
    // The order of the names is checked as well as the names themselves.
    QCOMPARE(StoryboardImage::sampleNames(),
             QStringList({"salt-flats", "station-wagon", "service-road", "motel"}));
    for (const QString &name : StoryboardImage::sampleNames()) {
        const std::optional<QByteArray> data = StoryboardImage::sample(name);
        QVERIFY2(data, qPrintable(name));
        QVERIFY(data->startsWith("\xFF\xD8\xFF"));
        const QImage image = StoryboardImage::decode(*data);
        QVERIFY(!image.isNull());
        QVERIFY(image.width() <= StoryboardImage::maxPixelSize && image.height() <= StoryboardImage::maxPixelSize);
    }
}

void TestStoryboardImage::sampleNamesAreNeverPaths_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("unknown") << "desert";
    // Names are matched by exact letter case.
    QTest::newRow("other case") << "Motel";
    QTest::newRow("with extension") << "motel.jpg";
    QTest::newRow("absolute path") << "/etc/hostname";
    QTest::newRow("relative path") << "../../etc/hostname";
    // Even the form of a resource path is refused; only a bare sample name is looked up.
    QTest::newRow("resource path") << ":/Storyboard/motel.jpg";
    QTest::newRow("empty") << "";
}

void TestStoryboardImage::sampleNamesAreNeverPaths()
{
    QFETCH(QString, name);
    QCOMPARE(StoryboardImage::sample(name), std::nullopt);
}

void TestStoryboardImage::shotImageData()
{
    Shot shot;
    QCOMPARE(shot.imageData(), std::nullopt);
    shot.sampleImage = QStringLiteral("motel");
    QCOMPARE(shot.imageData(), StoryboardImage::sample(QStringLiteral("motel")));
    // A stored frame wins over the sample, and is returned as it is, without decoding.
    shot.image = QByteArray("not checked");
    QCOMPARE(shot.imageData(), QByteArray("not checked"));
    // With the frame gone the sample name counts again, and an unknown name gives no picture
    // instead of an error.
    shot.image.reset();
    shot.sampleImage = QStringLiteral("desert");
    QCOMPARE(shot.imageData(), std::nullopt);
}

void TestStoryboardImage::importedSampleNameIsNoPath()
{
    // A project file naming a file on disk as its sample picture shows nothing and reads nothing.
    QTemporaryDir dir;
    const QString path = writePicture(dir, QStringLiteral("secret.jpg"), halves(QSize(40, 30)), "jpeg");
    Shot shot;
    shot.sampleImage = path;
    const Shot imported = Json::decode<Shot>(Json::encode(shot));
    // The path survives encoding and decoding unchanged, so it is imageData that declines to use
    // it, not the decoder that drops it.
    QCOMPARE(imported.sampleImage, path);
    QCOMPARE(imported.imageData(), std::nullopt);
    // Without its last four characters, ".jpg", the path would still reach the file if the lookup
    // added that extension to the name.
    shot.sampleImage = path.chopped(4);
    QCOMPARE(Json::decode<Shot>(Json::encode(shot)).imageData(), std::nullopt);
}

// Runs without a GUI application, which is enough for painting and decoding on QImage.
QTEST_GUILESS_MAIN(TestStoryboardImage)
#include "tst_storyboardimage.moc"

// Picture bytes, as a stored frame from an imported project and as a chosen picture file, must fail
// cleanly or give a frame within the bound; a chosen picture that is taken must show again.
#include "model/fileerror.h"
#include "planning/storyboardimage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> folder;
QString picturePath;
QList<QByteArray> formats;

// The image plugins are not instrumented, so the fuzzer sees no difference between a PNG, a GIF and
// a TIFF and would drop all but one picture seed. Counting each format with each pixel format it
// decoded to, in counters the fuzzer reads as coverage, keeps one input per kind to work from.
constexpr int pixelFormats = 64;
constexpr int formatSlots = 32;
__attribute__((section("__libfuzzer_extra_counters"))) uint8_t kinds[formatSlots * pixelFormats];

void count(const QByteArray &bytes, const QImage &image)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const qsizetype format = formats.indexOf(QImageReader::imageFormat(&buffer)) + 1;
    const int slot = int(std::min<qsizetype>(format, formatSlots - 1));
    const int pixels = std::clamp(int(image.format()), 0, pixelFormats - 1);
    ++kinds[slot * pixelFormats + pixels];
}

bool withinBound(const QImage &image, int side)
{
    return !image.isNull() && image.width() <= side && image.height() <= side;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Image format plugins are found through the application object.
    static QCoreApplication app(*argc, *argv);
    // The readers warn about every damaged picture; at thousands a second that is most of the run.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    formats = QImageReader::supportedImageFormats();
    folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid())
        std::abort();
    picturePath = folder->filePath(QStringLiteral("picture"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const QImage image = StoryboardImage::decode(bytes);
        if (!withinBound(image, StoryboardImage::maxPixelSize))
            std::abort();
        count(bytes, image);
    } catch (const CorruptFileError &) {
    }

    // The chooser hands over a path: the picture is read from a file, as the shot editor reads it.
    {
        QFile file(picturePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }
    QByteArray frame;
    try {
        frame = StoryboardImage::read(picturePath);
    } catch (const CorruptFileError &) { // Refused among them
        return 0;
    }
    try {
        if (!withinBound(StoryboardImage::decode(frame), StoryboardImage::maxPixelSize))
            std::abort();
    } catch (const CorruptFileError &) {
        std::abort();
    }
    return 0;
}

#include "planning/storyboardimage.h"

#include "model/fileerror.h"
#include "model/planning.h"
#include "model/regularfile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLocale>
#include <QPainter>

#include <algorithm>

// The sample pictures are compiled into the static core library; without this their resource
// object could be dropped by the linker, as nothing else refers to it.
static void initStoryboardResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(storyboard);
        return true;
    }();
    Q_UNUSED(done);
}

namespace StoryboardImage {

namespace {

// The largest size within `limit` on both sides, keeping the aspect ratio.
QSize bounded(QSize size, int limit)
{
    const int longest = std::max(size.width(), size.height());
    if (longest <= limit)
        return size;
    const double factor = double(limit) / longest;
    return QSize(std::clamp(qRound(size.width() * factor), 1, limit),
                 std::clamp(qRound(size.height() * factor), 1, limit));
}

// No camera makes pictures this large. The readers' allocation limit does not cover the decoders'
// own buffers: a progressive JPEG of a few hundred bytes that declares 800 megapixels had libjpeg
// clear gigabytes for its coefficients before a scaled-down frame came out.
constexpr double largestPixelCount = 250'000'000;
// Frames are stored at most maxPixelSize a side. One that declares more pixels than a frame four
// times as wide and high never came from this application; decoding it could still take seconds.
constexpr double largestStoredPixelCount = 16.0 * maxPixelSize * maxPixelSize;

// Decodes the first picture of a reader, upright and within the bound; a null image on failure,
// and for a picture that declares more than `pixelLimit` pixels. `stored` receives the size the
// picture declares, when it does.
QImage reduced(QImageReader &reader, int limit, double pixelLimit, QSize *stored = nullptr)
{
    // Decide by content, as a picture may carry the wrong extension and a text file a picture's.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return {};
    const QSize declared = reader.size();
    if (stored)
        *stored = declared;
    if (declared.isValid()) {
        if (declared.isEmpty() || double(declared.width()) * declared.height() > pixelLimit)
            return {};
        const QSize target = bounded(declared, limit);
        if (target != declared)
            reader.setScaledSize(target);
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Formats that cannot tell their size up front are scaled after decoding.
    const QSize target = bounded(image.size(), limit);
    if (target != image.size())
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

// Whether a picture of this size is refused for it: above the largest pixel count, or beyond what
// the image readers may allocate to decode it whole (some formats are decoded whole, then scaled).
bool tooLarge(const QSize &size, QImage::Format format)
{
    if (!size.isValid())
        return false;
    if (double(size.width()) * size.height() > largestPixelCount)
        return true;
    const int limit = QImageReader::allocationLimit();
    if (limit <= 0)
        return false;
    const int bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    return double(size.width()) * size.height() * bits / 8 > double(limit) * 1024 * 1024;
}

} // namespace

QString chooserTitle()
{
    return QStringLiteral("Choose Storyboard Image");
}

QStringList pictureNameFilters()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return {QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' ')))};
}

std::optional<QByteArray> choose(Chooser &chooser)
{
    const std::optional<QString> path = chooser.choosePicture(chooserTitle(), pictureNameFilters());
    if (!path || path->isEmpty())
        return std::nullopt;
    return read(*path);
}

QByteArray read(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened (missing, a dangling link, not readable) is not one of the wrong
    // format: the reason is said as it is.
    if (const std::optional<RegularFile::Failure> failure = RegularFile::open(file))
        throw Refused(QStringLiteral("The image could not be opened: %1.").arg(failure->reason));
    QImageReader reader(&file);
    QSize stored;
    QImage image = reduced(reader, maxPixelSize, largestPixelCount, &stored);
    if (image.isNull()) {
        // Qt's own message would call a picture it refuses for its size one of the wrong format.
        if (tooLarge(stored, reader.imageFormat())) {
            const QLocale locale;
            throw Refused(QStringLiteral("The image is too large to open (%1 \u00d7 %2 pixels).")
                              .arg(locale.toString(stored.width()), locale.toString(stored.height())));
        }
        throw CorruptFileError();
    }
    // JPEG keeps no transparency: see-through areas go onto white paper, as they look on a page,
    // instead of the black the colour values behind them would give.
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    }

    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(jpegQuality);
    if (!writer.write(image) || data.isEmpty())
        throw CorruptFileError();
    return data;
}

QImage decode(const QByteArray &data, int maxSide)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image = reduced(reader, std::clamp(maxSide, 1, maxPixelSize), largestStoredPixelCount);
    if (image.isNull())
        throw CorruptFileError();
    return image;
}

const QStringList &sampleNames()
{
    static const QStringList names = {QStringLiteral("salt-flats"), QStringLiteral("station-wagon"),
                                      QStringLiteral("service-road"), QStringLiteral("motel")};
    return names;
}

std::optional<QByteArray> sample(const QString &name)
{
    if (!sampleNames().contains(name))
        return std::nullopt;
    initStoryboardResources();
    QFile file(QStringLiteral(":/Storyboard/") + name + QStringLiteral(".jpg"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace StoryboardImage

std::optional<QByteArray> Shot::imageData() const
{
    if (image)
        return image;
    // A sample name may come from an imported project file: only shipped names are looked up.
    if (sampleImage)
        return StoryboardImage::sample(*sampleImage);
    return std::nullopt;
}

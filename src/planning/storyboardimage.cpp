#include "planning/storyboardimage.h"

#include "model/fileerror.h"
#include "planning/planning.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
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

// Decodes the first picture of a reader, upright and within the bound; a null image on failure.
QImage reduced(QImageReader &reader, int limit = maxPixelSize)
{
    // Decide by content, as a picture may carry the wrong extension and a text file a picture's.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return {};
    const QSize stored = reader.size();
    if (stored.isValid()) {
        if (stored.isEmpty())
            return {};
        const QSize target = bounded(stored, limit);
        if (target != stored)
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
    QImageReader reader(path);
    QImage image = reduced(reader);
    if (image.isNull())
        throw CorruptFileError();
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
    QImage image = reduced(reader, std::clamp(maxSide, 1, maxPixelSize));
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

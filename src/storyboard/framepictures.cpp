// Decoded reference frames for the storyboard's views.
#include "storyboard/framepictures.h"

#include "planning/storyboardimage.h"

#include <QCoreApplication>

namespace {

// A picture's key from its content and the side asked for: its length and a hash of its ends,
// which differ between any two JPEG pictures, without hashing every byte on every paint.
QString keyOf(const Shot &shot, int side)
{
    if (shot.image) {
        const QByteArray &data = *shot.image;
        const QByteArrayView view(data);
        const size_t head = qHash(view.first(std::min<qsizetype>(data.size(), 1024)));
        const size_t tail = qHash(view.last(std::min<qsizetype>(data.size(), 4096)));
        return QStringLiteral("i%1:%2:%3:%4").arg(data.size()).arg(head).arg(tail).arg(side);
    }
    if (shot.sampleImage)
        return QStringLiteral("s%1:%2").arg(side).arg(*shot.sampleImage);
    return {};
}

} // namespace

FramePictures &FramePictures::instance()
{
    static FramePictures *shared = [] {
        auto *pictures = new FramePictures(QCoreApplication::instance());
        return pictures;
    }();
    return *shared;
}

FramePictures::FramePictures(QObject *parent)
    : QObject(parent)
{
    // Two decoders keep the window responsive on a machine shared with the rest of the desktop.
    m_pool.setMaxThreadCount(2);
    // Cost in kilobytes: about 100 MB of decoded frames.
    m_images.setMaxCost(100 * 1024);
}

FramePictures::~FramePictures()
{
    m_pool.clear();
    m_pool.waitForDone();
}

bool FramePictures::hasPicture(const Shot &shot)
{
    return shot.image || (shot.sampleImage && StoryboardImage::sampleNames().contains(*shot.sampleImage));
}

FramePictures::Picture FramePictures::picture(const Shot &shot, int side)
{
    if (!hasPicture(shot))
        return {};
    const QString key = keyOf(shot, side);
    if (const QImage *image = m_images.object(key))
        return {State::ready, *image};
    if (m_failed.contains(key))
        return {};
    if (m_pending.contains(key))
        return {State::pending, {}};
    const std::optional<QByteArray> data = shot.imageData();
    if (!data) {
        m_failed.insert(key);
        return {};
    }
    m_pending.insert(key);
    m_pool.start([this, key, data = *data, side] {
        QImage image;
        try {
            image = StoryboardImage::decode(data, side);
        } catch (...) {
            image = QImage();
        }
        // Back on the main thread. The destructor waits for the workers, so this object is still
        // there; a call still queued when it goes is dropped with it.
        QMetaObject::invokeMethod(this, [this, key, image] { deliver(key, image); }, Qt::QueuedConnection);
    });
    return {State::pending, {}};
}

void FramePictures::deliver(const QString &key, const QImage &image)
{
    m_pending.remove(key);
    if (image.isNull())
        m_failed.insert(key);
    else
        m_images.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    Q_EMIT decoded();
}

void FramePictures::finishPending()
{
    m_pool.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

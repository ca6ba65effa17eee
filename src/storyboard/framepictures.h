// Decoded reference frames for the storyboard's views, decoded away from the main thread.
#pragma once

#include "model/planning.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

// The pictures of the frames on screen. A picture is decoded on a worker thread the first time a
// view asks for it, at most `side` pixels on its longest side, and kept for the next paint until
// the cache is full; the view shows its placeholder meanwhile and repaints on `decoded`.
class FramePictures : public QObject {
    Q_OBJECT
public:
    // Sides views ask for: thumbnails of cards and rows, and the large frames.
    static constexpr int thumbnailSide = 640;
    static constexpr int largeSide = 1440;

    enum class State { none, pending, ready };
    struct Picture {
        State state = State::none;
        QImage image;
    };

    static FramePictures &instance();
    ~FramePictures() override;

    // The shot's picture: ready, pending (asked for now or before), or none (no picture, or one
    // that cannot be decoded).
    Picture picture(const Shot &shot, int side);
    // Whether the shot names a picture at all, without decoding it.
    static bool hasPicture(const Shot &shot);
    // Blocks until every decode asked for so far has been delivered (tests and benchmarks).
    void finishPending();

Q_SIGNALS:
    void decoded();

private:
    explicit FramePictures(QObject *parent = nullptr);
    void deliver(const QString &key, const QImage &image);

    QThreadPool m_pool;
    QCache<QString, QImage> m_images;
    QSet<QString> m_pending;
    QSet<QString> m_failed;
};

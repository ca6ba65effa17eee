// The reference frame of a shot: its picture filling the area, or a placeholder.
#pragma once

#include "model/planning.h"

#include <QMetaObject>
#include <QWidget>

// Makes the storyboard's own symbols ("photo", "play", "chevron.left", ...) available (once).
void initStoryboardSymbols();

// Shows the shot's picture scaled to fill its whole area (the overflow cut off, centred), or the
// rail colour with a "photo" symbol when the shot has no picture that decodes. The picture is
// decoded off the main thread the first time it is needed; until then the area stays plain.
class FrameImage : public QWidget {
    Q_OBJECT
public:
    // Side: the longest side, in pixels, to decode the picture at.
    explicit FrameImage(int side, QWidget *parent = nullptr);

    void setShot(const Shot &shot);
    const Shot &shot() const { return m_shot; }
    // Rounded corners of this radius clip the frame.
    void setCornerRadius(qreal radius);
    // A label drawn over the top-leading corner, as the cards show a shot's label.
    void setBadge(const QString &badge);
    // Whether a picture is shown (false while it is being decoded or when there is none).
    bool showsPicture() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void follow(bool follows);

    Shot m_shot;
    int m_side;
    qreal m_radius = 0;
    QString m_badge;
    QMetaObject::Connection m_decoded;
};

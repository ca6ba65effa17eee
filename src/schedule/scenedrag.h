// Dragging scenes by their ids: the sources (drag handles, available cards) and the drop targets
// (scheduled rows, the end zone) of the Shoot Days tab.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QStringList>
#include <QUuid>

#include <functional>

class QMimeData;
class QWidget;

namespace SceneDrag {

// The drag's payload: the scene id as plain text, upper case, without braces.
QMimeData *mimeData(const QUuid &sceneID);
// The texts a drop carries: its plain text, when it has any.
QStringList texts(const QMimeData *data);

// Makes a widget draggable: a press and a move past the drag distance start a drag of the scene.
class Source : public QObject {
public:
    // `picture`: what the pointer carries, when not the widget as it is drawn.
    Source(QWidget *widget, const QUuid &sceneID, std::function<QPixmap()> picture = {});
    void setScene(const QUuid &sceneID) { m_sceneID = sceneID; }
    const QUuid &scene() const { return m_sceneID; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
    QUuid m_sceneID;
    std::function<QPixmap()> m_picture;
    QPoint m_pressed;
    bool m_armed = false;
};

// Makes a widget a drop target. `wouldTake` decides while a drag hovers (so the pointer shows
// whether a drop can land); `drop` places it and says whether anything changed. A drop that
// changed nothing is reported to the dragging side as ignored.
class Target : public QObject {
public:
    using Check = std::function<bool(const QStringList &texts)>;
    Target(QWidget *widget, Check wouldTake, Check drop);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Check m_wouldTake;
    Check m_drop;
};

} // namespace SceneDrag

// Dragging scenes by their ids between the Shoot Days tab's cards, rows and drop zones.
#include "schedule/scenedrag.h"

#include "planning/shootschedule.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

namespace SceneDrag {

// Makes widgets into drag sources and drop targets through event filters, so the widgets need no
// subclass. A Source starts a drag carrying the scene id as text; a Target passes the dragged text
// to its two callbacks and turns their answers into accept or ignore. Each is a child of the
// widget it serves and is deleted with it. Any text can be dragged onto a target, so the callbacks
// must decide what counts as a scene.
QMimeData *mimeData(const QUuid &sceneID)
{
    auto *data = new QMimeData;
    data->setText(ShootSchedule::payload(sceneID));
    return data;
}

QStringList texts(const QMimeData *data)
{
    if (!data || !data->hasText())
        return {};
    return {data->text()};
}

Source::Source(QWidget *widget, const QUuid &sceneID, std::function<QPixmap()> picture)
    : QObject(widget)
    , m_widget(widget)
    , m_sceneID(sceneID)
    , m_picture(std::move(picture))
{
    widget->installEventFilter(this);
    widget->setCursor(Qt::OpenHandCursor);
}

bool Source::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_widget)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A press of another button disarms the source. Returning false lets the widget handle the
        // press as usual.
        m_armed = mouse->button() == Qt::LeftButton;
        m_pressed = mouse->position().toPoint();
        return false;
    }
    case QEvent::MouseButtonRelease:
        m_armed = false;
        return false;
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The distance is the sum of both directions: with a drag distance of 10, a move of 4
        // across and 5 down is still a click, and 6 and 5 starts the drag.
        if (!m_armed || !(mouse->buttons() & Qt::LeftButton)
            || (mouse->position().toPoint() - m_pressed).manhattanLength() < QApplication::startDragDistance())
            return false;
        // Disarmed before exec(), which runs until the drop; the release that ends a drag may not
        // arrive here to do it.
        m_armed = false;
        auto *drag = new QDrag(m_widget);
        drag->setMimeData(mimeData(m_sceneID));
        drag->setPixmap(m_picture ? m_picture() : m_widget->grab());
        // Holds the picture at the point where the widget was pressed, so it does not jump under
        // the pointer.
        drag->setHotSpot(m_pressed);
        drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
        return true;
    }
    default:
        return false;
    }
}

Target::Target(QWidget *widget, Check wouldTake, Check drop)
    : QObject(widget)
    , m_wouldTake(std::move(wouldTake))
    , m_drop(std::move(drop))
{
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

bool Target::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // The enter event derives from the move event, so one cast serves both.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // Both callbacks are called untested, so a Target must be given two non-empty functions.
        if (m_wouldTake(texts(drag->mimeData())))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // An ignored drop ends the drag with no action on the dragging side.
        if (m_drop(texts(drop->mimeData())))
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    default:
        return false;
    }
}

} // namespace SceneDrag

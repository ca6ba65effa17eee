// Scrolling a list while something is dragged over it.
#include "widgets/dragscroll.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDropEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace DragScroll {

namespace {

const char *const followedProperty = "scrollsWhileDragging";

// The followed area whose viewport holds the widget, the nearest one when areas nest.
QAbstractScrollArea *areaOf(QWidget *widget)
{
    for (QWidget *inside = widget; inside && !inside->isWindow(); inside = inside->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(inside->parentWidget());
        if (area && area->viewport() == inside && area->property(followedProperty).toBool())
            return area;
    }
    return nullptr;
}

// The widget a drop at the global point goes to: the one under it that takes drops.
QWidget *dropTargetAt(QWidget *window, const QPoint &global)
{
    QWidget *under = window->childAt(window->mapFromGlobal(global));
    while (under && !under->acceptDrops() && !under->isWindow())
        under = under->parentWidget();
    return under && under->acceptDrops() ? under : nullptr;
}

// Watches the drags of the whole application: a drag's events go to the widget under the pointer
// that takes drops (a row, a card), never to the list around it, so the list itself never hears
// of them.
class Scroller : public QObject {
public:
    static Scroller &instance()
    {
        static QPointer<Scroller> scroller;
        if (!scroller)
            scroller = new Scroller(qApp);
        return *scroller;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            return dragMoved(qobject_cast<QWidget *>(watched), static_cast<QDragMoveEvent *>(event));
        case QEvent::DragLeave:
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && areaOf(widget) == m_area)
                stop();
            return false;
        case QEvent::Drop:
            return dropped(qobject_cast<QWidget *>(watched), static_cast<QDropEvent *>(event));
        case QEvent::Wheel:
            return wheeled(watched, static_cast<QWheelEvent *>(event));
        case QEvent::MouseButtonRelease:
            // The drag is over, whichever way it ended.
            stop();
            m_takenIn = nullptr;
            return false;
        default:
            return false;
        }
    }

private:
    explicit Scroller(QObject *parent)
        : QObject(parent)
    {
        m_timer.setInterval(interval);
        connect(&m_timer, &QTimer::timeout, this, &Scroller::scrollStep);
        qApp->installEventFilter(this);
    }

    bool dragMoved(QWidget *widget, QDragMoveEvent *drag)
    {
        if (!widget || m_redirecting)
            return false;
        QAbstractScrollArea *area = areaOf(widget);
        if (!area) {
            stop();
            return false;
        }
        if (drag->type() == QEvent::DragEnter)
            comeFirst();
        m_area = area;
        m_pointer = widget->mapToGlobal(drag->position().toPoint());
        const int delta = scrollDelta();
        if (delta == 0)
            m_timer.stop();
        else if (!m_timer.isActive())
            m_timer.start();
        if (widget != area->viewport()) {
            m_takenIn = area;
            return false;
        }
        // The list itself takes the drag in, or it would hear of no move after this one (a widget
        // that refused a drag gets none of its moves), but no drop lands on it: its moves are
        // refused. Between the rows at an edge, though, a drag a row took stays taken while the
        // list scrolls, so that letting go there drops on the row the scrolling brought under the
        // pointer.
        if (drag->type() == QEvent::DragEnter || (delta != 0 && m_takenIn == area))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }

    bool dropped(QWidget *widget, QDropEvent *drop)
    {
        stop();
        m_takenIn = nullptr;
        if (!widget || m_redirecting || !areaOf(widget))
            return false;
        // The window hands the drop to the widget the pointer last moved over; the list may have
        // scrolled another widget under the pointer since.
        const QPoint global = widget->mapToGlobal(drop->position().toPoint());
        QWidget *target = dropTargetAt(widget->window(), global);
        if (target == widget)
            return false;
        if (!target) {
            drop->ignore();
            return true;
        }
        // Entered first: a widget takes a drop only after it took the drag.
        const QPointF local = target->mapFromGlobal(QPointF(global));
        m_redirecting = true;
        QDragEnterEvent enter(local.toPoint(), drop->possibleActions(), drop->mimeData(), drop->buttons(),
                              drop->modifiers());
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent forwarded(local, drop->possibleActions(), drop->mimeData(), drop->buttons(), drop->modifiers());
        if (enter.isAccepted())
            QCoreApplication::sendEvent(target, &forwarded);
        m_redirecting = false;
        stop();
        drop->setDropAction(forwarded.dropAction());
        drop->setAccepted(forwarded.isAccepted());
        return true;
    }

    bool wheeled(QObject *watched, QWheelEvent *wheel)
    {
        if (!m_area || watched == m_area->verticalScrollBar())
            return false;
        QWidget *viewport = m_area->viewport();
        if (!viewport->rect().contains(viewport->mapFromGlobal(wheel->globalPosition().toPoint())))
            return false;
        // The drag machinery swallows the wheel while a drag is on, and a scroll bar takes none
        // while a button is held: the list scrolls here as the wheel would scroll it otherwise,
        // a fraction of a line kept for the next turn.
        QScrollBar *bar = m_area->verticalScrollBar();
        m_wheelRest += QApplication::wheelScrollLines() * bar->singleStep() * wheel->angleDelta().y() / 120.0;
        const int pixels = std::clamp(int(m_wheelRest), -bar->pageStep(), bar->pageStep());
        m_wheelRest -= int(m_wheelRest);
        bar->setValue(bar->value() - pixels);
        wheel->accept();
        return true;
    }

    // Application filters run newest first, and a drag installs one of its own as it starts, which
    // swallows the wheel: this one goes in front again once the drag has begun. Queued, as the
    // filters are running now.
    void comeFirst()
    {
        if (m_comingFirst)
            return;
        m_comingFirst = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_comingFirst = false;
                qApp->installEventFilter(this);
            },
            Qt::QueuedConnection);
    }

    // Signed pixels to scroll for where the pointer stands: 0 outside the edge zones.
    int scrollDelta() const
    {
        if (!m_area)
            return 0;
        const QWidget *viewport = m_area->viewport();
        const QPoint at = viewport->mapFromGlobal(m_pointer);
        if (!viewport->rect().contains(at))
            return 0;
        const int zone = std::max(1, std::min(edgeZone, viewport->height() / 3));
        if (at.y() < zone)
            return -step(at.y(), zone);
        const int below = viewport->height() - 1 - at.y();
        if (below < zone)
            return step(below, zone);
        return 0;
    }

    void scrollStep()
    {
        const int delta = scrollDelta();
        if (delta == 0) {
            m_timer.stop();
            return;
        }
        QScrollBar *bar = m_area->verticalScrollBar();
        bar->setValue(bar->value() + delta);
    }

    void stop()
    {
        m_timer.stop();
        m_area = nullptr;
    }

    QPointer<QAbstractScrollArea> m_area;     // the list the drag is over
    QPointer<QAbstractScrollArea> m_takenIn;  // the list a widget of which took the drag last
    QPoint m_pointer;                         // where the drag is, in global coordinates
    QTimer m_timer;
    double m_wheelRest = 0;                   // the part of a line the wheel turned beyond whole ones
    bool m_redirecting = false;
    bool m_comingFirst = false;
};

} // namespace

void follow(QAbstractScrollArea *area)
{
    Scroller::instance();
    area->setProperty(followedProperty, true);
    // So that a drag over the gaps between the rows reaches the list too.
    area->viewport()->setAcceptDrops(true);
}

int step(int distance, int zone)
{
    if (zone <= 0 || distance >= zone)
        return 0;
    const double depth = double(zone - std::max(0, distance)) / zone;
    return std::max(1, int(std::lround(fastestStep * depth * depth)));
}

} // namespace DragScroll

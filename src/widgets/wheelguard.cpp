// WheelGuard: the mouse wheel changes a value control only once the user has given it the focus.
#include "widgets/wheelguard.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

bool isValueControl(const QWidget *widget)
{
    if (qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
        || qobject_cast<const QCalendarWidget *>(widget))
        return true;
    // A scroll bar is a slider too, but scrolling is what it is for.
    return qobject_cast<const QAbstractSlider *>(widget) && !qobject_cast<const QScrollBar *>(widget);
}

} // namespace

QWidget *WheelGuard::guardedControl(QWidget *widget)
{
    if (!widget || qobject_cast<QScrollBar *>(widget))
        return nullptr;
    // A picker's open list is a window of its own, so the walk never leaves it for the picker.
    for (QWidget *part = widget; part; part = part->parentWidget()) {
        if (isValueControl(part))
            return part;
        if (part->isWindow())
            break;
    }
    return nullptr;
}

void WheelGuard::adjustFocusPolicy(QWidget *widget)
{
    if (auto *picker = qobject_cast<QComboBox *>(widget); picker && !picker->isEditable()) {
        picker->setFocusPolicy(Qt::TabFocus);
        return;
    }
    // A click on a day gives the calendar the keyboard, so the arrows go on from the day picked;
    // never the wheel alone. The grid is the calendar's focus proxy.
    if (auto *calendar = qobject_cast<QCalendarWidget *>(widget)) {
        calendar->setFocusPolicy(Qt::StrongFocus);
        if (auto *grid = calendar->findChild<QAbstractItemView *>())
            grid->setFocusPolicy(Qt::StrongFocus);
        return;
    }
    // Qt gives the focus to a wheel-focus widget under the wheel before anyone sees the event.
    if ((widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus && guardedControl(widget))
        widget->setFocusPolicy(Qt::StrongFocus);
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the application passes here: the type is the cheapest test.
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        m_tabbing = type == QEvent::KeyPress && (key == Qt::Key_Tab || key == Qt::Key_Backtab);
        return false;
    }
    if ((type != QEvent::Wheel && type != QEvent::FocusIn && type != QEvent::FocusOut) || !watched->isWidgetType())
        return false;
    if (type != QEvent::Wheel) {
        focusMoved(static_cast<QWidget *>(watched), event);
        return false;
    }
    auto *receiver = static_cast<QWidget *>(watched);
    QWidget *control = guardedControl(receiver);
    if (!control)
        return false;
    const QWidget *focus = QApplication::focusWidget();
    if (control == m_chosen && focus && (focus == control || control->isAncestorOf(focus)))
        return false;
    passOn(control, receiver, static_cast<QWheelEvent *>(event));
    // Handled here: Qt must not also hand it on to the control's parents.
    event->accept();
    return true;
}

void WheelGuard::focusMoved(QWidget *widget, QEvent *event)
{
    Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    // Qt also hands the focus on with the Tab reason by itself, when the control holding it is
    // hidden or disabled (a sheet's page switched as it opens): only a Tab key the user pressed
    // counts.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && !m_tabbing)
        reason = Qt::OtherFocusReason;
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::MouseFocusReason:
        if (event->type() == QEvent::FocusIn)
            m_chosen = guardedControl(widget);
        else if (guardedControl(widget) == m_chosen)
            m_chosen = nullptr;
        break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        // A window or a picker's list coming and going hands the focus back as it was. A new
        // window's first control gets the focus this way too, and stays unchosen.
        break;
    default:
        // The program moved the focus.
        if (event->type() == QEvent::FocusIn || guardedControl(widget) == m_chosen)
            m_chosen = nullptr;
        break;
    }
}

void WheelGuard::passOn(QWidget *control, QWidget *receiver, QWheelEvent *event)
{
    if (control->isWindow() || control->testAttribute(Qt::WA_NoMousePropagation))
        return;
    QWidget *holder = control->parentWidget();
    QPointF position = receiver->mapTo(holder, event->position());
    while (holder) {
        QWheelEvent passed(position, event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                           event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                           event->source(), event->pointingDevice());
        passed.setTimestamp(event->timestamp());
        QCoreApplication::sendEvent(holder, &passed);
        if (passed.isAccepted() || holder->isWindow() || holder->testAttribute(Qt::WA_NoMousePropagation))
            return;
        position += holder->pos();
        holder = holder->parentWidget();
    }
}

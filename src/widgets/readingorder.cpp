// Tab and Backtab in reading order through a view whose parts are built at different times.
#include "widgets/readingorder.h"

#include "widgets/lazycolumn.h"

#include <QApplication>
#include <QList>
#include <QVariant>
#include <QWidget>

namespace ReadingOrder {

namespace {

const char *const marker = "inkwardenReadingOrder";

bool takesTab(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && !widget->focusProxy();
}

// The places Tab stops at, depth first in the order the widgets were made.
void collect(const QWidget *widget, QList<QWidget *> &stops)
{
    for (QObject *child : widget->children()) {
        auto *part = qobject_cast<QWidget *>(child);
        if (!part || part->isWindow() || !part->isVisible())
            continue;
        if (qobject_cast<LazyColumn *>(part)) {
            stops.append(part);
            continue;
        }
        if (takesTab(part))
            stops.append(part);
        collect(part, stops);
    }
}

// The first control along the window's focus order past the view and all inside it.
QWidget *outside(QWidget *view, bool next)
{
    QWidget *widget = next ? view->nextInFocusChain() : view->previousInFocusChain();
    for (int steps = 0; widget && widget != view && steps < 100000; ++steps) {
        if (!view->isAncestorOf(widget) && takesTab(widget) && widget->isVisible() && widget->window() == view->window())
            return widget;
        widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain();
    }
    return nullptr;
}

} // namespace

bool step(QWidget *view, bool next)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !view->isAncestorOf(focus))
        return false;
    QList<QWidget *> stops;
    collect(view, stops);
    // The innermost place holding the keyboard: a control, or the column whose row holds it.
    qsizetype at = -1;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        if (stops.at(i) == focus || stops.at(i)->isAncestorOf(focus))
            at = i;
    }
    if (at < 0)
        return false;
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    for (qsizetype i = at + (next ? 1 : -1); i >= 0 && i < stops.size(); i += next ? 1 : -1) {
        QWidget *stop = stops.at(i);
        if (auto *column = qobject_cast<LazyColumn *>(stop)) {
            if (column->enter(next))
                return true;
            continue;
        }
        stop->setFocus(reason);
        return true;
    }
    if (QWidget *beyond = outside(view, next)) {
        beyond->setFocus(reason);
        return true;
    }
    return false;
}

void follow(QWidget *view)
{
    view->setProperty(marker, true);
}

QWidget *viewAround(const QWidget *widget)
{
    for (QWidget *holder = widget ? widget->parentWidget() : nullptr; holder; holder = holder->parentWidget()) {
        if (holder->property(marker).toBool())
            return holder;
        if (holder->isWindow())
            break;
    }
    return nullptr;
}

} // namespace ReadingOrder

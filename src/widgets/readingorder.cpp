// Tab and Backtab in reading order through a view whose parts are built at different times.
#include "widgets/readingorder.h"

#include "widgets/lazycolumn.h"

#include <QApplication>
#include <QGridLayout>
#include <QLayout>
#include <QList>
#include <QSet>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace ReadingOrder {

namespace {

const char *const marker = "inkwardenReadingOrder";

bool takesTab(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && !widget->focusProxy();
}

// The widgets a layout holds, in the order they stand in it: a grid by row, then column.
void laidOut(QLayout *layout, QList<QWidget *> &parts)
{
    QList<int> items;
    for (int i = 0; i < layout->count(); ++i)
        items.append(i);
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        const auto place = [grid](int i) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            return std::pair(row, column);
        };
        std::stable_sort(items.begin(), items.end(), [&](int a, int b) { return place(a) < place(b); });
    }
    for (int i : std::as_const(items)) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *part = item->widget())
            parts.append(part);
        else if (QLayout *inner = item->layout())
            laidOut(inner, parts);
    }
}

// The places Tab stops at, depth first in the order the widgets stand in their layouts, those in
// none after them in the order they were made: a part added to a layout later (a day card put
// above the button that adds one) stands where the user sees it.
void collect(const QWidget *widget, QList<QWidget *> &stops)
{
    QList<QWidget *> parts;
    if (QLayout *layout = widget->layout())
        laidOut(layout, parts);
    parts.removeIf([widget](const QWidget *part) { return part->parentWidget() != widget; });
    const QSet<const QWidget *> placed(parts.cbegin(), parts.cend());
    for (QObject *child : widget->children()) {
        auto *part = qobject_cast<QWidget *>(child);
        if (part && !placed.contains(part))
            parts.append(part);
    }
    for (QWidget *part : std::as_const(parts)) {
        if (part->isWindow() || !part->isVisible())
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

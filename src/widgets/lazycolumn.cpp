// The long list's column: widgets for the rows in view, handed on as the user scrolls.
#include "widgets/lazycolumn.h"

#include "library/palette.h"
#include "widgets/dragscroll.h"
#include "widgets/readingorder.h"
#include "widgets/studiowidgets.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

LazyColumn::LazyColumn(QScrollArea *scroll, QWidget *parent)
    : QWidget(parent)
    , m_scroll(scroll)
{
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &LazyColumn::placeVisible);
    connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &LazyColumn::placeVisible);
    scroll->viewport()->installEventFilter(this);
    scroll->installEventFilter(this);
    DragScroll::follow(scroll);
    // Kept after each change, so a focus arriving in a row knows where it came from.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { m_lastFocus = now; });
}

void LazyColumn::setRows(QList<Row> rows, int height)
{
    m_laidOutWidth = width();
    // The focused row's widget stays on its row (found again by its key), or lets the focus go.
    QWidget *focused = nullptr;
    Row focusedRow;
    for (auto it = m_built.cbegin(); it != m_built.cend(); ++it) {
        if (rowHolding(QApplication::focusWidget()) == it.key()) {
            focused = it.value();
            focusedRow = m_rows.at(it.key());
        }
    }
    for (auto it = m_built.cbegin(); it != m_built.cend(); ++it) {
        if (it.value() != focused)
            release(it.value(), m_rows.at(it.key()).kind);
    }
    m_built.clear();
    m_rows = std::move(rows);
    setMinimumHeight(height);
    if (focused) {
        const auto found = std::find_if(m_rows.cbegin(), m_rows.cend(), [&](const Row &row) {
            return row.kind == focusedRow.kind && row.key == focusedRow.key;
        });
        if (found != m_rows.cend()) {
            const qsizetype row = found - m_rows.cbegin();
            m_built.insert(row, focused);
            fillWidget(focused, row);
            focused->setGeometry(found->box);
        } else {
            // Its row is gone: the focus goes to the list rather than to a row the user never chose.
            m_scroll->setFocus(Qt::OtherFocusReason);
            release(focused, focusedRow.kind);
        }
    }
    placeVisible();
}

QWidget *LazyColumn::widget(qsizetype row) const
{
    return m_built.value(row);
}

QList<QWidget *> LazyColumn::shownWidgets() const
{
    return m_built.values();
}

QRect LazyColumn::visibleArea() const
{
    const QWidget *viewport = m_scroll->viewport();
    return QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size());
}

void LazyColumn::placeVisible()
{
    if (!isVisible()) {
        hideSpare();
        return;
    }
    const QRect area = visibleArea().adjusted(0, -overscan, 0, overscan);
    // The rows' bottoms rise with their tops, so the first row in view is found by halving.
    const auto first = std::lower_bound(m_rows.cbegin(), m_rows.cend(), area.top(),
                                        [](const Row &row, int top) { return row.box.bottom() < top; });
    const qsizetype from = first - m_rows.cbegin();
    qsizetype to = from;
    while (to < m_rows.size() && m_rows.at(to).box.top() <= area.bottom())
        ++to;

    const qsizetype focusedRow = rowHolding(QApplication::focusWidget());
    for (auto it = m_built.begin(); it != m_built.end();) {
        if ((it.key() >= from && it.key() < to) || it.key() == focusedRow) {
            ++it;
            continue;
        }
        release(it.value(), m_rows.at(it.key()).kind);
        it = m_built.erase(it);
    }
    for (qsizetype row = from; row < to; ++row) {
        if (m_built.contains(row))
            continue;
        const Row &placed = m_rows.at(row);
        QWidget *widget = take(placed.kind);
        fillWidget(widget, row);
        widget->setGeometry(placed.box);
        widget->show();
        m_built.insert(row, widget);
    }
    hideSpare();
}

QWidget *LazyColumn::take(int kind)
{
    QList<QWidget *> &spare = m_spare[kind];
    if (!spare.isEmpty())
        return spare.takeLast();
    QWidget *widget = makeWidget(kind);
    widget->setParent(this);
    m_kinds.insert(widget, kind);
    // Focus arriving by Tab from outside the column lands on the first row in view, not on
    // whichever row's widget happens to come first in the window's focus chain.
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->installEventFilter(this);
    return widget;
}

void LazyColumn::release(QWidget *widget, int kind)
{
    m_spare[kind].append(widget);
}

void LazyColumn::hideSpare()
{
    // Hidden last, so that a widget handed straight on to another row is never hidden and shown.
    for (const QList<QWidget *> &spare : std::as_const(m_spare)) {
        for (QWidget *widget : spare) {
            if (!widget->isHidden())
                widget->hide();
        }
    }
}

QWidget *LazyColumn::reveal(int kind, const QUuid &key)
{
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).kind == kind && m_rows.at(row).key == key)
            return reveal(row);
    }
    return nullptr;
}

void LazyColumn::paintCards(QPainter &painter, const QRect &exposed, const QList<QRect> &cards, qreal inset,
                            int dividedKind, int gap, qreal radius) const
{
    painter.fillRect(exposed, Palette::of(Palette::Color::canvas, palette()));

    // A card taller than the view is drawn from just above to just below it, far enough out that
    // its rounded corners stay as they are and a huge shape is never filled.
    const QColor fill = Palette::of(Palette::Color::card, palette());
    auto card = std::lower_bound(cards.cbegin(), cards.cend(), exposed.top(),
                                 [](const QRect &rect, int top) { return rect.bottom() < top; });
    for (; card != cards.cend() && card->top() <= exposed.bottom(); ++card) {
        const int top = std::max(card->top(), exposed.top() - 16);
        const int bottom = std::min(card->bottom(), exposed.bottom() + 16);
        StudioWidgets::fillCard(
            painter, QRectF(card->left(), top, card->width(), bottom - top + 1).adjusted(inset, inset, -inset, -inset),
            radius, fill);
    }

    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor line = Palette::of(Palette::Color::line, palette());
    auto row = std::lower_bound(m_rows.cbegin(), m_rows.cend(), exposed.top(),
                                [](const Row &row, int top) { return row.box.bottom() < top; });
    for (; row != m_rows.cend() && row->box.top() - gap - 1 <= exposed.bottom(); ++row) {
        if (row->kind == dividedKind)
            painter.fillRect(QRect(row->box.left(), row->box.top() - gap - 1, row->box.width(), 1), line);
    }
}

QWidget *LazyColumn::reveal(qsizetype row)
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    const QRect box = m_rows.at(row).box;
    const QRect area = visibleArea();
    QScrollBar *bar = m_scroll->verticalScrollBar();
    if (box.top() < area.top())
        bar->setValue(bar->value() - (area.top() - box.top()));
    else if (box.bottom() > area.bottom())
        bar->setValue(bar->value() + std::min(box.bottom() - area.bottom(), box.top() - area.top()));
    placeVisible();
    if (!m_built.contains(row)) {
        // Out of reach of the scroll bar (a column not yet laid out): built where it stands.
        QWidget *widget = take(m_rows.at(row).kind);
        fillWidget(widget, row);
        widget->setGeometry(box);
        widget->show();
        m_built.insert(row, widget);
    }
    return m_built.value(row);
}

void LazyColumn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (width() != m_laidOutWidth) {
        m_laidOutWidth = width();
        widthChanged();
    }
    placeVisible();
}

void LazyColumn::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    placeVisible();
}

void LazyColumn::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeVisible();
}

qsizetype LazyColumn::rowHolding(const QWidget *focus) const
{
    if (!focus)
        return -1;
    for (auto it = m_built.cbegin(); it != m_built.cend(); ++it) {
        if (it.value() == focus || it.value()->isAncestorOf(focus))
            return it.key();
    }
    return -1;
}

QList<QWidget *> LazyColumn::tabStops(QWidget *rowWidget) const
{
    QList<QWidget *> stops;
    // Not the widgets of a popup the row owns (a picker's list), which is a window of its own.
    const auto stopsAt = [rowWidget](const QWidget *widget) {
        return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(rowWidget)
            && widget->window() == rowWidget->window();
    };
    if (stopsAt(rowWidget))
        stops.append(rowWidget);
    // Children come in the order they were made, which is the order they stand in the row.
    for (QWidget *child : rowWidget->findChildren<QWidget *>()) {
        if (stopsAt(child))
            stops.append(child);
    }
    return stops;
}

QWidget *LazyColumn::tabStopOutside(bool next) const
{
    // The first widget along the window's focus chain, past this column and everything in it.
    const QWidget *start = this;
    QWidget *widget = next ? start->nextInFocusChain() : start->previousInFocusChain();
    for (int steps = 0; widget && widget != this && steps < 100000; ++steps) {
        if (!isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()
            && widget->isVisible() && widget->window() == window())
            return widget;
        widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain();
    }
    return nullptr;
}

bool LazyColumn::focusRow(qsizetype from, bool next, Qt::FocusReason reason)
{
    for (qsizetype row = from; row >= 0 && row < m_rows.size(); row += next ? 1 : -1) {
        if (!m_rows.at(row).takesFocus)
            continue;
        QWidget *widget = reveal(row);
        const QList<QWidget *> stops = widget ? tabStops(widget) : QList<QWidget *>();
        if (stops.isEmpty())
            continue;
        QWidget *target = next ? stops.constFirst() : stops.constLast();
        target->setFocus(reason);
        return true;
    }
    return false;
}

bool LazyColumn::focusNextPrevChild(bool next)
{
    QWidget *focus = QApplication::focusWidget();
    const qsizetype row = rowHolding(focus);
    if (row < 0)
        return QWidget::focusNextPrevChild(next);
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    QWidget *rowWidget = m_built.value(row);
    const QList<QWidget *> stops = tabStops(rowWidget);
    const qsizetype at = stops.indexOf(focus);
    const qsizetype step = next ? 1 : -1;
    if (at >= 0 && at + step >= 0 && at + step < stops.size()) {
        QWidget *target = stops.at(at + step);
        reveal(row);
        target->setFocus(reason);
        return true;
    }
    if (focusRow(row + step, next, reason))
        return true;
    // A view that walks its controls in reading order knows what follows the column.
    if (QWidget *view = ReadingOrder::viewAround(this); view && ReadingOrder::step(view, next))
        return true;
    if (QWidget *outside = tabStopOutside(next)) {
        outside->setFocus(reason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

bool LazyColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport()) {
        if (event->type() == QEvent::Resize)
            placeVisible();
        return false;
    }
    if (watched == m_scroll && event->type() == QEvent::FocusIn && !m_redirecting) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
            return false;
        // The keyboard arrived on the list itself: it goes on to the row the list chooses, to its
        // first control whichever way it came, as it would stop there for a click.
        const qsizetype row = rowEntered(reason == Qt::TabFocusReason);
        QWidget *widget = row >= 0 ? reveal(row) : nullptr;
        const QList<QWidget *> stops = widget ? tabStops(widget) : QList<QWidget *>();
        if (!stops.isEmpty()) {
            m_redirecting = true;
            stops.constFirst()->setFocus(reason);
            m_redirecting = false;
        }
        return false;
    }
    if (watched == m_scroll) {
        // Tab from the list itself goes into its rows. Their widgets stand in the window's focus
        // order where they were made, after those another lazy list made meanwhile, so Tab would
        // otherwise leave for that list's rows.
        if (event->type() != QEvent::KeyPress || m_redirecting)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Tab || (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const qsizetype start = rowInView(true);
        if (start < 0)
            return false;
        m_redirecting = true;
        const bool moved = focusRow(start, true, Qt::TabFocusReason);
        m_redirecting = false;
        return moved;
    }
    if (event->type() != QEvent::FocusIn || m_redirecting)
        return false;
    const auto *focus = static_cast<QFocusEvent *>(event);
    if (focus->reason() != Qt::TabFocusReason && focus->reason() != Qt::BacktabFocusReason)
        return false;
    if (m_lastFocus && (m_lastFocus == this || isAncestorOf(m_lastFocus)))
        return false;
    // Arriving from outside: the first row in view going forwards, the last going backwards.
    const bool next = focus->reason() == Qt::TabFocusReason;
    const qsizetype start = rowInView(next);
    if (start < 0)
        return false;
    m_redirecting = true;
    focusRow(start, next, focus->reason());
    m_redirecting = false;
    return false;
}

bool LazyColumn::enter(bool next)
{
    const qsizetype start = rowInView(next);
    if (start < 0)
        return false;
    m_redirecting = true;
    const bool moved = focusRow(start, next, next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    m_redirecting = false;
    return moved;
}

qsizetype LazyColumn::rowInView(bool first) const
{
    const QRect area = visibleArea();
    qsizetype found = -1;
    for (auto it = m_built.cbegin(); it != m_built.cend(); ++it) {
        const QRect &box = m_rows.at(it.key()).box;
        if (box.bottom() < area.top() || box.top() > area.bottom())
            continue;
        found = it.key();
        if (first)
            break;
    }
    return found;
}

int LazyColumn::measureWidth() const
{
    const QScrollBar *bar = m_scroll->verticalScrollBar();
    if (m_scroll->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff || bar->isVisibleTo(m_scroll))
        return width();
    return std::max(0, width() - bar->sizeHint().width());
}

int LazyColumn::measuredHeight(QWidget *widget, int width)
{
    if (widget->layout())
        StudioWidgets::invalidateAll(widget->layout());
    return widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
}

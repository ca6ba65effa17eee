// A tall column of rows inside a scroll area that makes widgets only for the rows in view.
#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QUuid>
#include <QWidget>

class QPainter;
class QScrollArea;

// The rows of a long list, laid out by the subclass, with widgets only for the rows in view of the
// scroll area the column sits in (as its content or deeper inside it). As the user scrolls, the
// widgets of rows that leave the view are handed to the rows that come in, so a list of any
// length costs what one screen of it costs. What lies between the widgets (cards, dividers) the
// subclass paints. The row holding the keyboard focus keeps its widget while the focus stays in
// it, even out of view, and keeps it across new rows when its key is still listed; Tab and
// Shift+Tab walk the rows in order, bringing each into view, as they would a column of widgets,
// and Tab from the list's own scroll area goes to its first row in view (a subclass may send the
// keyboard to a row of its choice as soon as the scroll area takes it).
// A drag over the list scrolls it near its edges and by the wheel.
class LazyColumn : public QWidget {
    Q_OBJECT
public:
    struct Row {
        QRect box;        // the row's widget in the column
        int kind = 0;     // which kind of widget shows it; widgets go only to rows of their kind
        QUuid key;        // the row's identity across new rows
        bool takesFocus = true;  // whether its widget has controls that Tab stops at
    };

    explicit LazyColumn(QScrollArea *scroll, QWidget *parent = nullptr);

    // New rows, top to bottom and not overlapping, and the column's height. The widgets in view
    // show their new rows at once.
    void setRows(QList<Row> rows, int height);
    const QList<Row> &rows() const { return m_rows; }
    // The widget showing the row, or none while the row is out of view.
    QWidget *widget(qsizetype row) const;
    // The widgets of the rows in view (and of a focused row out of view), top to bottom.
    QList<QWidget *> shownWidgets() const;
    // Scrolls the row into view and gives its widget (none for a row that does not exist).
    QWidget *reveal(qsizetype row);
    // The same for the row of this kind and key (none when no row has them).
    QWidget *reveal(int kind, const QUuid &key);
    // Builds what is in view now rather than on the next scroll or resize.
    void placeVisible();
    // Gives the keyboard, as Tab (Backtab) arriving from outside would, to the first control of the
    // first row in view (the last of the last); false when no row takes it.
    bool enter(bool next);

    // The width the rows are measured at: the column's, less the room of the scroll bar while the
    // bar is hidden. Rows keep their heights whether the bar shows or not, so the bar appearing
    // cannot make them taller and the list longer, and the bar shows only when there is something
    // to scroll.
    int measureWidth() const;

    // The height the widget asks for at this width, measured now: layouts keep their measures
    // until they are next laid out, and a widget shown or hidden inside one only asks for that later.
    static int measuredHeight(QWidget *widget, int width);

    // How far beyond the view widgets are kept ready, in pixels.
    static constexpr int overscan = 120;

protected:
    // A new widget of the kind; the column parents it.
    virtual QWidget *makeWidget(int kind) = 0;
    // Shows the row in a widget made for the row's kind.
    virtual void fillWidget(QWidget *widget, qsizetype row) = 0;
    // The column's width changed: lay the rows out again with setRows.
    virtual void widthChanged() {}
    // The row the keyboard goes on to at once, to its first control, when Tab (`next`) or
    // Shift+Tab brings it to the list's own scroll area; -1, as here, leaves it on the scroll area.
    virtual qsizetype rowEntered(bool next) const
    {
        Q_UNUSED(next);
        return -1;
    }

    // Paints the canvas, the cards (top to bottom) that meet the exposed area, each drawn `inset`
    // inside its edge with corners of `radius`, and a one-pixel line `gap` + 1 pixels above every row
    // of `dividedKind`.
    void paintCards(QPainter &painter, const QRect &exposed, const QList<QRect> &cards, qreal inset, int dividedKind,
                    int gap, qreal radius = 6) const;

    // The row whose widget is, or holds, this widget; -1 when none does.
    qsizetype rowHolding(const QWidget *widget) const;
    // The part of the column the scroll area shows now, in the column's coordinates.
    QRect visibleArea() const;
    // The first (or last) row in view with a widget; -1 when none.
    qsizetype rowInView(bool first) const;

    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *take(int kind);
    void release(QWidget *widget, int kind);
    void hideSpare();
    QList<QWidget *> tabStops(QWidget *rowWidget) const;
    QWidget *tabStopOutside(bool next) const;
    bool focusRow(qsizetype from, bool next, Qt::FocusReason reason);

    QScrollArea *m_scroll;
    QList<Row> m_rows;
    int m_laidOutWidth = -1;
    QMap<qsizetype, QWidget *> m_built;          // row -> widget, in row order
    QHash<int, QList<QWidget *>> m_spare;        // widgets free to take, by kind
    QHash<const QWidget *, int> m_kinds;         // every widget made, with its kind
    QPointer<QWidget> m_lastFocus;               // the focus before the one now arriving
    bool m_redirecting = false;
};

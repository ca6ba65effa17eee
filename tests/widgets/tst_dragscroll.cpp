// A list that scrolls while something is dragged over it: near its edges, faster nearer the edge,
// and a drop landing on what the scrolling brought under the pointer.
#include "widgets/dragscroll.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A row that takes every drop and remembers the texts dropped on it.
class DropRow : public QWidget {
public:
    explicit DropRow(int number, QWidget *parent)
        : QWidget(parent)
        , number(number)
    {
        setAcceptDrops(true);
        setFixedHeight(60);
    }
    int number;
    QStringList dropped;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent *event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent *event) override
    {
        dropped << event->mimeData()->text();
        event->acceptProposedAction();
    }
};

// Forty rows in a list 300 pixels high, followed while dragging.
struct List {
    QScrollArea scroll;
    QList<DropRow *> rows;
    QMimeData data;

    List()
    {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        // Row against row, so that a row is under the pointer wherever the list scrolled to.
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (int number = 1; number <= 40; ++number) {
            rows << new DropRow(number, content);
            column->addWidget(rows.constLast());
        }
        scroll.setWidget(content);
        scroll.setWidgetResizable(true);
        scroll.resize(240, 300);
        DragScroll::follow(&scroll);
        scroll.show();
        data.setText(u"scene"_s);
    }

    QScrollBar *bar() { return scroll.verticalScrollBar(); }
    QWidget *viewport() { return scroll.viewport(); }

    // The row under the point of the viewport.
    DropRow *rowAt(const QPoint &at)
    {
        for (DropRow *row : std::as_const(rows)) {
            if (QRect(row->mapTo(viewport(), QPoint(0, 0)), row->size()).contains(at))
                return row;
        }
        return nullptr;
    }

    // The drag moving to the point of the viewport, entering the row there.
    DropRow *dragTo(const QPoint &at)
    {
        DropRow *row = rowAt(at);
        const QPoint local = row->mapFrom(viewport(), at);
        QDragEnterEvent enter(local, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(row, &enter);
        QDragMoveEvent move(local, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(row, &move);
        return row;
    }
};

} // namespace

class TestDragScroll : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Faster nearer the edge, never still inside the zone, and still outside it.
    void stepsGrowTowardTheEdge()
    {
        const int zone = DragScroll::edgeZone;
        QCOMPARE(DragScroll::step(0, zone), DragScroll::fastestStep);
        QCOMPARE(DragScroll::step(zone - 1, zone), 1);
        QCOMPARE(DragScroll::step(zone, zone), 0);
        for (int distance = 1; distance < zone; ++distance)
            QVERIFY(DragScroll::step(distance, zone) <= DragScroll::step(distance - 1, zone));
        QVERIFY(DragScroll::step(2, zone) > DragScroll::step(zone / 2, zone));
    }

    void aDragNearAnEdgeScrollsAndInTheMiddleDoesNot()
    {
        List list;
        const int middle = list.viewport()->height() / 2;
        const int x = list.viewport()->width() / 2;
        list.dragTo(QPoint(x, middle));
        QTest::qWait(10 * DragScroll::interval);
        QCOMPARE(list.bar()->value(), 0);

        // Held near the bottom edge it scrolls down without moving; back in the middle it stops.
        list.dragTo(QPoint(x, list.viewport()->height() - 3));
        QTRY_VERIFY(list.bar()->value() > 200);
        list.dragTo(QPoint(x, middle));
        const int stopped = list.bar()->value();
        QTest::qWait(10 * DragScroll::interval);
        QCOMPARE(list.bar()->value(), stopped);

        // Near the top edge it scrolls back up, until the drag leaves the list.
        list.dragTo(QPoint(x, 2));
        QTRY_VERIFY(list.bar()->value() < stopped - 100);
        QDragLeaveEvent leave;
        QApplication::sendEvent(list.rowAt(QPoint(x, 2)), &leave);
        const int left = list.bar()->value();
        QTest::qWait(10 * DragScroll::interval);
        QCOMPARE(list.bar()->value(), left);
    }

    // The stripboard's strips take no drop, but a strip dragged to the list's edge still scrolls it.
    void aListThatTakesNoDropScrollsToo()
    {
        List list;
        for (DropRow *row : std::as_const(list.rows))
            row->setAcceptDrops(false);
        QWidget *viewport = list.viewport();
        const QPoint middle(viewport->width() / 2, viewport->height() / 2);
        QDragEnterEvent enter(middle, Qt::MoveAction, &list.data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        const QPoint edge(middle.x(), viewport->height() - 2);
        QDragMoveEvent move(edge, Qt::MoveAction, &list.data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        // Nothing can be dropped there.
        QVERIFY(!move.isAccepted());
        QTRY_VERIFY(list.bar()->value() > 200);
        QDragLeaveEvent leave;
        QApplication::sendEvent(viewport, &leave);
    }

    // The window hands a drop to the widget the pointer last moved over, though the list scrolled
    // another one under it since: the drop goes on to that one.
    void aDropAfterScrollingLandsOnTheRowUnderThePointer()
    {
        List list;
        const QPoint at(list.viewport()->width() / 2, list.viewport()->height() - 3);
        DropRow *hovered = list.dragTo(at);
        QTRY_VERIFY(list.bar()->value() > 300);
        DropRow *reached = list.rowAt(at);
        QVERIFY(reached && reached != hovered);
        QDropEvent drop(QPointF(hovered->mapFrom(list.viewport(), at)), Qt::MoveAction, &list.data, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(hovered, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(reached->dropped, QStringList{u"scene"_s});
        QVERIFY(hovered->dropped.isEmpty());
        // Dropped, the list stops scrolling.
        const int dropped = list.bar()->value();
        QTest::qWait(10 * DragScroll::interval);
        QCOMPARE(list.bar()->value(), dropped);
    }
};

QTEST_MAIN(TestDragScroll)
#include "tst_dragscroll.moc"

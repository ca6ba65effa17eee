// A ring over a view's edge while it holds the keyboard focus.
#include "widgets/focusmark.h"

#include "widgets/studiowidgets.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <cmath>

namespace FocusMark {

namespace {

// Ring declares no meta-object of its own, so this name is what lets follow() and shown() tell a
// view's ring from its other direct child widgets.
const char *const ringName = "focusMark";

// Laid over the whole view but masked to its edge, so that it neither hides nor repaints the content.
class Ring : public QWidget {
public:
    explicit Ring(QWidget *view)
        : QWidget(view)
        , m_view(view)
    {
        setObjectName(QString::fromLatin1(ringName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_view)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            // Placed afresh before showing, because resizes are ignored while the ring is hidden
            // and its old geometry may no longer fit.
            place();
            raise();
            show();
            break;
        case QEvent::FocusOut:
            hide();
            break;
        case QEvent::Resize:
            if (isVisible())
                place();
            break;
        default:
            break;
        }
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        StudioWidgets::paintFocusRing(painter, QRectF(rect()), 0, palette());
    }

private:
    void place()
    {
        const QRect whole = m_view->rect();
        setGeometry(whole);
        // Rounded up so that a fractional ring width is not clipped by the mask.
        const int width = int(std::ceil(StudioWidgets::focusRingWidth));
        // With a width of 2, a 200 by 100 view leaves a 196 by 96 hole starting at (2, 2).
        setMask(QRegion(whole) - QRegion(whole.adjusted(width, width, -width, -width)));
    }

    QWidget *m_view;
};

} // namespace

bool EveryFocus::eventFilter(QObject *watched, QEvent *event)
{
    // Seen before the control itself takes the focus and repaints.
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
        QWidget *window = static_cast<QWidget *>(watched)->window();
        // Checked at each focus arrival rather than set once, since showing a window again clears
        // the attribute.
        if (!window->testAttribute(Qt::WA_KeyboardFocusChange))
            window->setAttribute(Qt::WA_KeyboardFocusChange);
    }
    return false;
}

void follow(QWidget *view)
{
    if (view->findChild<Ring *>(QString::fromLatin1(ringName), Qt::FindDirectChildrenOnly))
        return;
    // The view owns the ring as its parent, so the pointer need not be kept.
    new Ring(view);
}

bool shown(const QWidget *view)
{
    const auto *ring = view->findChild<Ring *>(QString::fromLatin1(ringName), Qt::FindDirectChildrenOnly);
    // False also while the view or its window is hidden, because isVisible() depends on the
    // ancestors too.
    return ring && ring->isVisible();
}

} // namespace FocusMark

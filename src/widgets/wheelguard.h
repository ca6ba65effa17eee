// WheelGuard: the mouse wheel changes a value control only once the user has given it the focus.
#pragma once

#include <QObject>
#include <QPointer>

class QWheelEvent;
class QWidget;

// Watches every wheel event of the application. Over a picker, spin box, slider or month calendar
// that the user has not given the keyboard focus (by Tab, a shortcut or a click), the wheel goes to
// what holds the control, so scrolling a list or a sheet past such controls scrolls it and never
// changes what they show. Focus a window or the program handed out by itself (the first control of
// a sheet as it opens, the next one when the control holding it is hidden) does not count. Scroll
// bars keep the wheel. The application style installs one for the whole application.
class WheelGuard : public QObject {
public:
    using QObject::QObject;

    // The value control the wheel over this widget would change (the widget itself or the control
    // it is part of, within its window); none when the widget is no part of such a control.
    static QWidget *guardedControl(QWidget *widget);
    // Gives a widget the focus policy the rule needs: a picker without a text field takes the focus
    // by Tab only, as buttons do, so a click that chose an item does not hand it the wheel; a month
    // calendar takes it by a click on a day too, for its arrow keys; no part of a guarded control
    // takes the focus from the wheel itself.
    static void adjustFocusPolicy(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Follows which control the user gave the focus to.
    void focusMoved(QWidget *widget, QEvent *event);
    // Delivers the wheel to the control's holders in turn, innermost first, until one takes it.
    static void passOn(QWidget *control, QWidget *receiver, QWheelEvent *event);

    QPointer<QWidget> m_chosen;
    bool m_tabbing = false;  // a Tab or Backtab key is being pressed
};

// The shoot day sheet's month calendar, bound to the day's date.
#pragma once

#include "library/binding.h"
#include "model/date.h"

#include <QCalendarWidget>

// A month calendar showing a date held elsewhere. Picking a day stores the start of that day in
// the user's time zone; a redraw moves the calendar only when the bound date is on another day.
// It takes its colours from the window's palette, so it follows the appearance in force. Return in
// its days runs the sheet's default action, as Return does anywhere in a sheet.
class ShootDateCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit ShootDateCalendar(Binding<Date> date, QWidget *parent = nullptr);

    // The binding a pick writes to; replaced on every redraw of the parent.
    void setBinding(Binding<Date> date);
    // Shows the bound date, unless the calendar already shows its day.
    void render();
    // What a click on a day does.
    void pick(const QDate &day);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Binding<Date> m_date;
    bool m_rendering = false;
};

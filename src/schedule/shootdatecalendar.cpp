// The shoot day sheet's month calendar.
#include "schedule/shootdatecalendar.h"

#include "planning/shootdayform.h"

#include <QKeyEvent>
#include <QTableView>

using namespace Qt::StringLiterals;

ShootDateCalendar::ShootDateCalendar(Binding<Date> date, QWidget *parent)
    : QCalendarWidget(parent)
    , m_date(std::move(date))
{
    setAccessibleName(u"Shoot date"_s);
    setGridVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setFirstDayOfWeek(QLocale().firstDayOfWeek());
    connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        if (!m_rendering)
            pick(selectedDate());
    });
    // A click on the day already shown still moves a bound time of day to the day's start.
    connect(this, &QCalendarWidget::clicked, this, &ShootDateCalendar::pick);
    // The days' table keeps Return to itself and does nothing with it.
    if (auto *days = findChild<QTableView *>())
        days->installEventFilter(this);
    render();
}

bool ShootDateCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<QTableView *>(watched)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Passed on to the sheet, with the day the arrows chose already stored.
            event->ignore();
            return true;
        }
    }
    return QCalendarWidget::eventFilter(watched, event);
}

void ShootDateCalendar::setBinding(Binding<Date> date)
{
    m_date = std::move(date);
}

void ShootDateCalendar::render()
{
    if (!m_date.get)
        return;
    const QDate bound = m_date.get().toDateTime().toLocalTime().date();
    if (bound == selectedDate())
        return;
    m_rendering = true;
    setSelectedDate(bound);
    m_rendering = false;
}

void ShootDateCalendar::pick(const QDate &day)
{
    if (m_date.set && day.isValid())
        m_date.set(ShootDayForm::startOfDay(day));
}

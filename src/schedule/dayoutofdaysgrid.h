// The painted grid of the DOOD tab: a "Cast" column, one column per shoot day with a header that
// opens the day, and each person's count of days.
#pragma once

#include "model/shootday.h"
#include "planning/dayoutofdays.h"

#include <QList>
#include <QWidget>

#include <functional>

class DayOutOfDaysGrid : public QWidget {
public:
    explicit DayOutOfDaysGrid(std::function<void(const QUuid &dayID)> openDay, QWidget *parent = nullptr);

    // The sorted days and the rows; sized to hold them all, repainted only on a change.
    void setGrid(const QList<ShootDay> &days, const QList<DayOutOfDays::Row> &rows);
    const QList<DayOutOfDays::Row> &rows() const { return m_rows; }

    // The header cell of a day column, and the day column under a point (-1 for none).
    QRect dayHeaderRect(int column) const;
    int dayHeaderAt(const QPoint &point) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Day {
        QUuid id;
        QString name;
        QString dateLabel;
        friend bool operator==(const Day &, const Day &) = default;
    };

    int rowTop(int row) const;

    std::function<void(const QUuid &)> m_openDay;
    QList<Day> m_days;
    QList<DayOutOfDays::Row> m_rows;
};

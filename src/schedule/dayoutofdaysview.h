// The DOOD tab of the Production workspace: every cast member's start, work and finish days
// across the shoot days in date order.
#pragma once

#include "model/planning.h"
#include "planning/dayoutofdays.h"
#include "widgets/studiowidgets.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class DayOutOfDaysGrid;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class StudioState;
class UnavailableView;

// Derived from the store on every render with new inputs; it changes nothing in the project. Its
// only actions ask the host to show a day on the Shoot Days tab.
class DayOutOfDaysView : public StudioWidgets::Fill {
public:
    using OpenSchedule = std::function<void(const std::optional<QUuid> &dayID)>;

    DayOutOfDaysView(StudioState &state, OpenSchedule openSchedule, QWidget *parent = nullptr);

    void render();

    // --- for tests -------------------------------------------------------------------------------
    QString subtitle() const;
    // The empty state's title while it shows, else "".
    QString emptyTitle() const;
    QPushButton *openButton() const { return m_open; }
    DayOutOfDaysGrid *grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Inputs {
        QUuid project;
        QString source;
        std::optional<Planning> planning;
        friend bool operator==(const Inputs &, const Inputs &) = default;
    };

    StudioState &m_state;
    OpenSchedule m_openSchedule;
    std::optional<Inputs> m_shown;
    std::optional<QUuid> m_firstDay;
    bool m_stale = true;

    StudioWidgets::Label *m_subtitle;
    QPushButton *m_open;
    QStackedWidget *m_body;
    UnavailableView *m_empty;
    QScrollArea *m_scroll;
    DayOutOfDaysGrid *m_grid;
};

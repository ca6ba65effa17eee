// The stripboard's schedule dock: the project's shoot days as cards with their page budgets, the
// target-day picker, new days, and the band legend of the whole script.
#pragma once

#include "planning/stripboard.h"
#include "schedule/daycardview.h"
#include "widgets/studiowidgets.h"

#include <QList>
#include <QUuid>

#include <optional>

class QComboBox;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class ScheduleDock : public StudioWidgets::Fill {
public:
    struct Actions {
        DayCardView::Actions card;
        std::function<void()> createDay;
    };

    ScheduleDock(Actions actions, QWidget *parent = nullptr);

    // The cards of the sorted days, the target day and the legend; equal values change nothing.
    void render(const QList<Stripboard::DayCard> &cards, const std::optional<QUuid> &target,
                const QList<Stripboard::LegendRow> &legend);

    // --- for tests -------------------------------------------------------------------------------
    QComboBox *targetPicker() const { return m_picker; }
    QPushButton *newShootDayButton() const { return m_newShootDay; }
    QPushButton *newDayButton() const { return m_newDay; }
    QList<DayCardView *> cards() const { return m_cards; }
    bool showsDays() const;
    // "INT / DAY 3", one per legend row.
    QStringList legendTexts() const;

private:
    QWidget *buildNoDays();
    QWidget *buildDays();
    void renderLegend(const QList<Stripboard::LegendRow> &legend);

    Actions m_actions;
    QScrollArea *m_scroll;
    QWidget *m_content;
    QWidget *m_noDays;
    QWidget *m_days;
    QComboBox *m_picker;
    QVBoxLayout *m_cardsColumn;
    QList<DayCardView *> m_cards;
    QPushButton *m_newShootDay;
    QPushButton *m_newDay;
    QVBoxLayout *m_legendColumn;
    QList<Stripboard::LegendRow> m_legend;
    QList<QWidget *> m_legendRows;
};

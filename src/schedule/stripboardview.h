// The Stripboard tab of the Production workspace: one colour strip per scene beside the schedule
// dock of shoot days, with the band filter, the sort order and the target day of "+".
#pragma once

#include "model/planning.h"
#include "model/screenplay.h"
#include "planning/stripboard.h"
#include "widgets/studiowidgets.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// Registers the symbols the stripboard and the day-out-of-days grid draw; safe to call repeatedly.
void initStripboardSymbols();

class QComboBox;
class QHBoxLayout;
class QMenu;
class QStackedWidget;
class ScheduleDock;
class StripList;
class StudioState;
class UnavailableView;

// Draws everything from the store on each render and changes the project only through it, one
// update per action; an action that would change nothing makes no update. Its own view state
// (band filter, sort, target day) starts over each time the tab is shown anew. Rendered by its
// host while shown; hidden, it catches up when shown again.
class StripboardView : public StudioWidgets::Fill {
public:
    struct Actions {
        std::function<void(const ScriptScene &)> openScene;
        // Shows the Shoot Days tab on that day.
        std::function<void(const std::optional<QUuid> &dayID)> openSchedule;
    };

    StripboardView(StudioState &state, Actions actions, QWidget *parent = nullptr);
    ~StripboardView() override;

    void render();

    // --- view state ------------------------------------------------------------------------------
    const std::optional<StripBand> &bandFilter() const { return m_bandFilter; }
    void setBandFilter(const std::optional<StripBand> &band);
    Stripboard::Sort sort() const { return m_sort; }
    void setSort(Stripboard::Sort sort);
    const std::optional<QUuid> &targetDay() const { return m_targetDay; }
    void setTargetDay(const std::optional<QUuid> &dayID);

    // --- actions ---------------------------------------------------------------------------------
    void select(int sceneNumber);
    // "+": the scene goes to the end of the target day (or the first day); without any day, a
    // day is created and becomes the target instead.
    void assign(const QUuid &sceneID);
    // "Assign to" of a strip's menu: the day becomes the target.
    void assignTo(const QUuid &sceneID, const QUuid &dayID);
    // "Unassign from": off every day.
    void unassign(const QUuid &sceneID);
    // "New Shoot Day" and "New Day": a day with a budget of 32 eighths becomes the target.
    void createDay();
    // The card's "Budget", from the budget the card shows.
    void cycleBudget(const Stripboard::DayCard &card);
    // A drop on a day card: a scene of the project makes the day the target; true only when the
    // schedule changed.
    bool drop(const QStringList &texts, const QUuid &dayID);
    bool wouldTake(const QStringList &texts) const;
    // The context menu of the shown strip at the index, built afresh; the caller owns it.
    QMenu *stripMenu(int index, QWidget *parent);

    // --- for tests -------------------------------------------------------------------------------
    QString summaryLine() const;
    // The empty state's title while the script has no scenes, else "".
    QString emptyTitle() const;
    QComboBox *filterPicker() const { return m_filter; }
    QComboBox *sortPicker() const { return m_sortPicker; }
    StripList *stripList() const { return m_strips; }
    ScheduleDock *dock() const { return m_dock; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Everything a render draws from; equal inputs draw nothing new.
    struct Inputs {
        QUuid project;
        QString source;
        std::optional<Planning> planning;
        int selectedScene = 0;
        std::optional<StripBand> bandFilter;
        Stripboard::Sort sort = Stripboard::Sort::script;
        std::optional<QUuid> targetDay;
        friend bool operator==(const Inputs &, const Inputs &) = default;
    };

    // What a render takes from the script alone, kept while the script, the filter and the order
    // stay: a schedule change then reads no scene heading again.
    struct ScriptRows {
        QString source;
        std::optional<StripBand> bandFilter;
        Stripboard::Sort sort = Stripboard::Sort::script;
        QList<ScriptScene> visible;
        QList<Stripboard::LegendRow> legend;
    };

    // The filter and sort pickers, after the title and summary in the header row.
    void buildControls(QHBoxLayout *row);
    void openMenu(int index, const QPoint &globalPosition);
    // Runs the edit on a copy first and updates the store only when it changes the project.
    bool apply(const std::function<bool(Draft &)> &edit);
    void startOver();

    StudioState &m_state;
    Actions m_actions;

    std::optional<StripBand> m_bandFilter;
    Stripboard::Sort m_sort = Stripboard::Sort::script;
    std::optional<QUuid> m_targetDay;
    // The sorted day ids of the last render; none until the first render after being shown.
    std::optional<QList<QUuid>> m_shownDayIDs;
    std::optional<Inputs> m_shown;
    std::optional<ScriptRows> m_scriptRows;
    bool m_stale = true;
    bool m_fresh = false;

    StudioWidgets::Label *m_summary;
    QComboBox *m_filter;
    QComboBox *m_sortPicker;
    QStackedWidget *m_body;
    UnavailableView *m_empty;
    QWidget *m_board;
    StripList *m_strips;
    ScheduleDock *m_dock;
    QPointer<QMenu> m_menu;
};

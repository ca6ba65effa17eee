// The Shoot Days tab of the Production workspace: one shoot day with its ordered scenes, the scenes
// still available for it, the day sheet and the removal confirmation.
#pragma once

#include "model/planning.h"
#include "model/screenplay.h"
#include "model/shootday.h"
#include "planning/shootschedule.h"
#include "schedule/shootdaysheet.h"
#include "widgets/followedsheet.h"
#include "widgets/studiowidgets.h"

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

class AvailableScenesPanel;
class QComboBox;
class QHBoxLayout;
class QLabel;

class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class ScheduledList;
class ScheduledRow;
class StudioState;
class UnavailableView;

// Shows the day the window's StudioState has chosen (or the first day by date) and changes the
// project only through the store, one update per action; an action or drop that would change
// nothing makes no update. Its own view state (the panel's filters and grouping, the day being
// edited, the day awaiting removal) starts over each time the tab is shown anew. Rendered by its
// host while shown; hidden, it catches up when shown again.
class ShootScheduleView : public StudioWidgets::Fill {
    Q_OBJECT
public:
    // What the tab asks of its host.
    struct Actions {
        std::function<void(const ScriptScene &)> openScene;
        std::function<void(const QUuid &sceneID)> openBoard;
        std::function<void(const QUuid &dayID)> openCoverage;
    };

    ShootScheduleView(StudioState &state, Actions actions, QWidget *parent = nullptr);
    ~ShootScheduleView() override;

    void render();

    // --- view state ------------------------------------------------------------------------------
    ShootSchedule::Grouping grouping() const { return m_grouping; }
    // Also returns the group picker to "All".
    void setGrouping(ShootSchedule::Grouping grouping);
    bool unscheduledOnly() const { return m_unscheduledOnly; }
    void setUnscheduledOnly(bool only);
    const QString &query() const { return m_query; }
    void setQuery(const QString &query);
    const QString &selectedGroup() const { return m_selectedGroup; }
    void setSelectedGroup(const QString &group);
    // The day shown in the day sheet, while it is open.
    const std::optional<ShootDay> &editing() const { return m_editing; }
    const std::optional<ShootDay> &removing() const { return m_removing; }

    // --- actions ---------------------------------------------------------------------------------
    // The day shown now, if any.
    std::optional<ShootDay> day() const;
    void chooseDay(const QUuid &dayID);
    // Opens the day sheet on a new, unstored day.
    void newDay();
    // Opens the day sheet on the shown day at a section.
    void editDay(ShootDaySheet::Section section);
    // The sheet's "Save Day": stores the day, shows it and closes the sheet.
    void saveDay(const ShootDay &day);
    void cancelEditing();
    // Asks to confirm removing the shown day.
    void requestRemoval();
    // The confirmation's "Remove Shoot Day".
    void confirmRemoval();
    void cancelRemoval();
    // A drop of texts on the day, before a scene or at the end; true only when the day changed.
    bool drop(const QStringList &texts, const QUuid &dayID, const std::optional<QUuid> &before);
    // Whether such a drop would be placed (a current scene id, not on its own row).
    bool wouldTake(const QStringList &texts, const std::optional<QUuid> &before) const;
    // The "+" of an available card: the scene goes to the end of the shown day.
    void assign(const QUuid &sceneID);
    // "Add n Scenes" of the chosen group.
    void addSelectedGroup();
    void markHeadingReviewed(const QUuid &dayID, const QUuid &sceneID);
    void moveScene(const QUuid &dayID, const QUuid &sceneID, int offset);
    void unassign(const QUuid &dayID, const QUuid &sceneID);
    void moveToDay(const QUuid &sceneID, const QUuid &fromDayID, const QUuid &toDayID);
    void openScene(const ScriptScene &scene);
    void openBoard(const QUuid &sceneID);
    void exportDayPrep();
    void exportBatchCastSides();
    void exportCoverageCSV();
    void exportShootDay(bool sides);

    // --- for tests -------------------------------------------------------------------------------
    QComboBox *dayPicker() const { return m_dayPicker; }
    QPushButton *coverageButton() const { return m_coverage; }
    QPushButton *dayPrepButton() const { return m_dayPrep; }
    QToolButton *moreExports() const { return m_moreExports; }
    QPushButton *newDayButton() const { return m_newDay; }
    // The empty state's title while no day is shown, else "".
    QString emptyTitle() const;
    QString dayTitle() const;
    QString summaryLine() const;
    // The summary line's colour: red over budget, else muted.
    bool showsOverBudget() const { return m_overBudget; }
    QPushButton *addressButton() const { return m_address; }
    QAbstractButton *removeButton() const;
    QPushButton *editCallTimesButton() const { return m_editCallTimes; }
    QPushButton *dayPrepPackageButton() const { return m_dayPrepPackage; }
    QPushButton *scriptSidesButton() const { return m_scriptSides; }
    // The day's rows in view, top to bottom.
    QList<ScheduledRow *> rows() const;
    // Scrolls the scene's row into view and gives it; none when the day does not hold the scene.
    ScheduledRow *row(const QUuid &sceneID);
    ScheduledList *list() const { return m_list; }
    QScrollArea *rowsScrollArea() const { return m_rowsScroll; }
    QWidget *endZone() const;
    QString endZoneText() const;
    AvailableScenesPanel *availablePanel() const { return m_panel; }
    ShootDaySheet *sheet() const { return m_sheet.get(); }
    QMessageBox *removalAlert() const { return m_alert; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Everything a render draws from; equal inputs draw nothing new.
    struct Inputs {
        QUuid project;
        QString source;
        std::optional<Planning> planning;
        std::optional<QUuid> selected;
        ShootSchedule::Grouping grouping;
        bool unscheduledOnly;
        QString query;
        QString selectedGroup;
        friend bool operator==(const Inputs &, const Inputs &) = default;
    };

    // The day picker, the day's exports and "New Shoot Day", in the header row.
    void buildControls(QHBoxLayout *row);
    QWidget *buildDayColumn();
    void renderDay(const Draft &draft, const ShootDay &day);
    void renderPanel(const Draft &draft, const ShootDay &day);
    // Runs the edit on a copy first and updates the store only when it changes the project.
    bool apply(const std::function<bool(Draft &)> &edit);
    // Opens or closes the day sheet to match `editing`.
    void followSheet();
    void closeAlert();
    // After a sheet or alert: the keyboard focus goes to the day's list, never to a button.
    void settleFocus();

    StudioState &m_state;
    Actions m_actions;

    ShootSchedule::Grouping m_grouping = ShootSchedule::Grouping::script;
    bool m_unscheduledOnly = true;
    QString m_query;
    QString m_selectedGroup;
    std::optional<QStringList> m_groupIDs;  // of the last render, to notice a change
    std::optional<ShootDay> m_editing;
    ShootDaySheet::Section m_editSection = ShootDaySheet::Section::schedule;
    std::optional<ShootDay> m_removing;
    std::optional<Inputs> m_shown;
    bool m_overBudget = false;
    bool m_stale = true;
    bool m_fresh = false;  // shown anew: the panel's state starts over

    QComboBox *m_dayPicker;
    QWidget *m_dayPickerLabel;
    QPushButton *m_coverage;
    QPushButton *m_dayPrep;
    QToolButton *m_moreExports;
    QPushButton *m_newDay;
    QStackedWidget *m_body;
    UnavailableView *m_empty;
    QWidget *m_dayLayout;
    StudioWidgets::Label *m_title;
    QLabel *m_summary;
    StudioWidgets::IconButton *m_remove;
    QPushButton *m_address;
    QPushButton *m_editCallTimes;
    QPushButton *m_dayPrepPackage;
    QPushButton *m_scriptSides;
    QScrollArea *m_rowsScroll;
    ScheduledList *m_list;
    AvailableScenesPanel *m_panel;
    FollowedSheet<ShootDaySheet> m_sheet;
    QPointer<QMessageBox> m_alert;
};

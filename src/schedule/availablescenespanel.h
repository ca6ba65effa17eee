// The Shoot Days tab's panel of scenes that can still go on the shown day: search, "Unscheduled
// only", the grouping with its group picker and "Add n Scenes", and a draggable card per scene.
#pragma once

#include "planning/shootschedule.h"

#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class ShootScheduleView;
namespace StudioWidgets {
class IconButton;
class Label;
} // namespace StudioWidgets

// One available scene: its label and "+"; the whole card drags the scene.
class AvailableCard : public QWidget {
    Q_OBJECT
public:
    AvailableCard(ShootScheduleView &view, const ShootScene &scene, QWidget *parent = nullptr);
    const QUuid &sceneID() const { return m_sceneID; }
    QString label() const;
    StudioWidgets::IconButton *assignButton() const { return m_assign; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QUuid m_sceneID;
    StudioWidgets::Label *m_label;
    StudioWidgets::IconButton *m_assign;
};

// The panel draws what the view hands it and sends every choice back to the view, which holds the
// panel's state.
class AvailableScenesPanel : public QWidget {
    Q_OBJECT
public:
    explicit AvailableScenesPanel(ShootScheduleView &view, QWidget *parent = nullptr);

    // Shows the groups under the view's current filters.
    void render(const QList<ShootSchedule::Group> &groups);

    // --- for tests -------------------------------------------------------------------------------
    QLineEdit *queryField() const { return m_query; }
    QComboBox *groupingPicker() const { return m_grouping; }
    QCheckBox *unscheduledOnlyToggle() const { return m_unscheduled; }
    // The "Location" or "Cast" picker; hidden under script order.
    QComboBox *groupPicker() const { return m_group; }
    QString groupPickerTitle() const;
    // "Add n Scenes"; hidden while no group is chosen.
    QPushButton *addGroupButton() const { return m_addGroup; }
    // "No available scenes match these filters." while there are no groups, else "".
    QString emptyText() const;
    // The group headers and card labels in order, headers as "# Name".
    QStringList shownLines() const;
    QList<AvailableCard *> cards() const { return m_cards; }

private:
    ShootScheduleView &m_view;
    QLineEdit *m_query;
    QComboBox *m_grouping;
    QCheckBox *m_unscheduled;
    QWidget *m_groupRow;
    StudioWidgets::Label *m_groupTitle;
    QComboBox *m_group;
    QPushButton *m_addGroup;
    StudioWidgets::Label *m_empty;
    QScrollArea *m_scroll;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QList<QWidget *> m_entries;
    QList<AvailableCard *> m_cards;
};

// One scheduled scene of a shoot day: label, cast, shots filmed, warnings, heading change, its
// buttons and menus; a drag handle to reorder it and a drop target for scenes placed before it.
#pragma once

#include "model/shootday.h"
#include "planning/shootschedule.h"
#include "planning/shootscene.h"

#include <QList>
#include <QWidget>

class QMenu;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class ShootScheduleView;
namespace SceneDrag {
class Source;
}
namespace StudioWidgets {
class Label;
class Symbol;
} // namespace StudioWidgets

// It shows whichever scene it is given, so the day's list hands it from scene to scene as the user
// scrolls. The card itself is painted by the list, behind it.
class ScheduledRow : public QWidget {
    Q_OBJECT
public:
    ScheduledRow(ShootScheduleView &view, QWidget *parent = nullptr);

    // Fills the row in place: the scene with its texts, its index on the day, the day and the other
    // days ("Move to Day" lists them when it opens).
    void setScene(const ShootScene &scene, const ShootSchedule::RowLines &lines, int index, const ShootDay &day,
                  const QList<ShootDay> &otherDays);
    const QUuid &sceneID() const { return m_scene.id; }

    static constexpr qreal radius = 5;

    // --- for tests -------------------------------------------------------------------------------
    QWidget *handle() const;
    QString label() const;
    // The row's lines below the label, as shown (cast, shots, warnings, heading change).
    QStringList details() const;
    QPushButton *scriptButton() const { return m_script; }
    QPushButton *storyboardButton() const { return m_storyboard; }
    QToolButton *moveMenuButton() const { return m_moveToDay; }
    QMenu *moveMenu() const { return m_moveMenu; }
    QToolButton *actionsButton() const;
    QMenu *actionsMenu() const { return m_actionsMenu; }

private:
    friend class ScheduledList;  // which measures the room its texts have

    void rebuildActions(int index, qsizetype count, bool headingChanged);
    void rebuildMoveMenu();

    ShootScheduleView &m_view;
    ShootScene m_scene;
    ShootDay m_day;
    QList<ShootDay> m_otherDays;

    StudioWidgets::Symbol *m_handle;
    SceneDrag::Source *m_drag;
    StudioWidgets::Label *m_label;
    StudioWidgets::Label *m_cast;
    StudioWidgets::Label *m_shots;
    StudioWidgets::Label *m_warnings;
    QWidget *m_changed;
    StudioWidgets::Label *m_revision;
    QWidget *m_buttons;
    QPushButton *m_script;
    QPushButton *m_storyboard;
    QToolButton *m_moveToDay;
    QMenu *m_moveMenu;
    QToolButton *m_actions;
    QMenu *m_actionsMenu;
};

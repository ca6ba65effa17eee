// The Shoot Days tab's panel of scenes that can still go on the shown day: search, "Unscheduled
// only", the grouping with its group picker and "Add n Scenes", and a draggable card per scene.
#pragma once

#include "planning/shootschedule.h"
#include "widgets/lazycolumn.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class ShootScheduleView;
namespace SceneDrag {
class Source;
} // namespace SceneDrag
namespace StudioWidgets {
class IconButton;
class Label;
} // namespace StudioWidgets

// One available scene: its label and "+"; the whole card drags the scene. It shows whichever scene
// it is given, so the list hands it from scene to scene as the user scrolls. The card itself is
// painted by the list, behind it.
class AvailableCard : public QWidget {
    Q_OBJECT
public:
    explicit AvailableCard(ShootScheduleView &view, QWidget *parent = nullptr);
    void setScene(const QUuid &sceneID, const QString &label);
    const QUuid &sceneID() const { return m_sceneID; }
    QString label() const;
    StudioWidgets::IconButton *assignButton() const { return m_assign; }

    static constexpr qreal radius = 5;

private:
    friend class AvailableList;  // which measures the room its label has

    QUuid m_sceneID;
    StudioWidgets::Label *m_label;
    StudioWidgets::IconButton *m_assign;
    SceneDrag::Source *m_drag;
};

// The panel's column: under a grouping a heading per group, and a card per scene, 9 points apart.
class AvailableList : public LazyColumn {
public:
    AvailableList(ShootScheduleView &view, QScrollArea *scroll, QWidget *parent = nullptr);

    // The groups to show, in order, with their headings or without; lays them out afresh.
    void setGroups(const QList<ShootSchedule::Group> &groups, bool headed);
    // The headings and card labels in order, headings as "# Name".
    QStringList lines() const;
    // The cards in view, top to bottom.
    QList<AvailableCard *> shownCards() const;

    static constexpr int spacing = 9;

protected:
    QWidget *makeWidget(int kind) override;
    void fillWidget(QWidget *widget, qsizetype row) override;
    void widthChanged() override;
    void paintEvent(QPaintEvent *event) override;

private:
    enum Kind { headerKind, cardKind };
    // What a row shows: a group's heading (no id), or a scene's label.
    struct Entry {
        QUuid sceneID;
        QString text;
    };
    void layOut();
    int headerHeight(const QString &text);
    int cardHeight(const QString &label);
    // How many lines the label surely takes at the room it has, from the sum of its letters: 1, 2,
    // or 0 when only shaping it can tell.
    int estimatedLines(const QString &label) const;

    ShootScheduleView &m_view;
    QList<Entry> m_entries;  // one per row of the column
    QList<QRect> m_cards;    // each card's rectangle
    // Widgets made once to measure the rows' heights, never shown.
    StudioWidgets::Label *m_measuredHeader = nullptr;
    AvailableCard *m_measuredCard = nullptr;
    StudioWidgets::Label *m_measuredText = nullptr;  // a card's label, outside any layout
    QHash<int, int> m_cardHeights;  // by the label's height, for the width laid out
    QHash<QString, int> m_labelHeights;  // by the label's text, for the width laid out
    int m_measuredWidth = -1;
    int m_headerLine = 0;  // a one-line heading's height
    int m_labelRoom = 0;   // the width a card's label has
    int m_labelLine = 0;   // a one-line label's height
    int m_labelTwoLines = 0;  // a two-line label's height, once one is measured; 0 before
    std::array<float, 256> m_advances{};  // of the Latin-1 letters in a card's font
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
    // The cards in view, top to bottom.
    QList<AvailableCard *> cards() const;
    AvailableList *list() const { return m_list; }
    QScrollArea *scrollArea() const { return m_scroll; }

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
    AvailableList *m_list;
};

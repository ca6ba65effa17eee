// The Coverage tab's list: one card per scene group with a row per shot, widgets only for what is in view.
#pragma once

#include "library/coverage.h"
#include "widgets/lazycolumn.h"
#include "widgets/studiowidgets.h"

#include <QHash>
#include <QList>

#include <functional>

class QComboBox;
class QPushButton;
class QScrollArea;

// One shot's row: label, name, take and notes, the status picker and "Take & Notes". It shows
// whichever shot it is given, so the list hands it from shot to shot as the user scrolls.
class CoverageShotRow : public QWidget {
public:
    CoverageShotRow(std::function<void(const PlannedShot &, ShotStatus)> setStatus,
                    std::function<void(const PlannedShot &)> openNotes, QWidget *parent = nullptr);

    void setRow(const PlannedShot &row);
    const PlannedShot &row() const { return m_row; }
    QComboBox *statusPicker() const { return m_status; }
    QPushButton *notesButton() const { return m_notes; }
    // The texts of the name column shown, top to bottom.
    QStringList texts() const;

private:
    friend class CoverageList;  // which measures the room its notes have

    PlannedShot m_row;
    StudioWidgets::Label *m_label;
    StudioWidgets::Label *m_name;
    StudioWidgets::Label *m_take;
    StudioWidgets::Label *m_notesText;
    QComboBox *m_status;
    QPushButton *m_notes;
};

// The top of a scene's card: its heading and, for a scene of the current script, "Storyboard".
class CoverageCardHeader : public QWidget {
public:
    explicit CoverageCardHeader(std::function<void(const QUuid &)> openBoard, QWidget *parent = nullptr);

    void setGroup(const Coverage::Group &group);
    const Coverage::Group &group() const { return m_group; }
    QString heading() const;
    // None for a group that opens no board.
    QPushButton *boardButton() const;

private:
    Coverage::Group m_group;
    StudioWidgets::Label *m_heading;
    QPushButton *m_board;
};

// The cards, 13 points apart inside 15 points of margin: each padded 10 points on the card colour,
// its header, then for each shot a divider and the shot's row, 4 points apart.
class CoverageList : public LazyColumn {
public:
    struct Actions {
        std::function<void(const QUuid &sceneID)> openBoard;
        std::function<void(const PlannedShot &, ShotStatus)> setStatus;
        std::function<void(const PlannedShot &)> openNotes;
    };

    CoverageList(QScrollArea *scroll, Actions actions, QWidget *parent = nullptr);

    // The visible groups, in order; lays them out afresh.
    void setGroups(const QList<Coverage::Group> &groups);
    const QList<Coverage::Group> &groups() const { return m_groups; }
    // The row of a shot while it is in view, else none.
    CoverageShotRow *shotRow(const QUuid &shotID) const;
    // The header of the group's card while it is in view, else none.
    CoverageCardHeader *header(qsizetype group) const;
    // Scrolls a shot's row into view; none for a shot not listed.
    CoverageShotRow *revealShot(const QUuid &shotID);

    static constexpr int margin = 15;
    static constexpr int cardSpacing = 13;
    static constexpr int cardPadding = 10;
    static constexpr int rowSpacing = 4;

protected:
    QWidget *makeWidget(int kind) override;
    void fillWidget(QWidget *widget, qsizetype row) override;
    void widthChanged() override;
    void paintEvent(QPaintEvent *event) override;

private:
    enum Kind { headerKind, shotKind };
    void layOut();
    int headerHeight(bool opensBoard);
    int shotHeight(const PlannedShot &row, int width);

    Actions m_actions;
    QList<Coverage::Group> m_groups;
    // For each row of the column: its group, and its shot in the group (-1 for the header).
    QList<std::pair<qsizetype, qsizetype>> m_places;
    QList<QRect> m_cards;
    // Rows made once to measure the rows' heights, never shown.
    CoverageShotRow *m_measuredRow = nullptr;
    CoverageCardHeader *m_measuredHeader = nullptr;
    QHash<int, int> m_heights;  // by shape, for the width laid out
    int m_measuredWidth = -1;
    int m_textRoom = 0;  // the row's width less what the name column cannot use, but for the label
};

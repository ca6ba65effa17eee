// The content of the Storyboard workspace: the visible rows as a grid of frame cards or as a list.
#pragma once

#include "library/storyboard.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QWidget>

class FrameCard;
class QScrollArea;
class ShotListRow;
class StoryboardActions;

// Lays out every row but builds the card or list row of a shot only when it comes near the
// visible part of the scroll area, and keeps it (updated in place) while its shot stays visible.
// The content is at most 1270 points wide and centred; the grid's columns are at least 235
// points wide, 16 points apart.
class ShotGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxContentWidth = 1270;
    static constexpr int minCardWidth = 235;
    static constexpr int gap = 16;

    ShotGrid(StoryboardActions &actions, QScrollArea *scroll, QWidget *parent = nullptr);

    void setRows(const QList<StoryboardRow> &rows, StoryboardDisplay display);
    const QList<StoryboardRow> &rows() const { return m_rows; }
    StoryboardDisplay display() const { return m_display; }
    int columns() const { return m_columns; }

    // The built card or list row of a shot (none while it is far from view).
    FrameCard *card(const QUuid &shotID) const;
    ShotListRow *listRow(const QUuid &shotID) const;
    // Builds what is in view now instead of on the next layout.
    void placeVisible();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void relayout();
    QWidget *widgetFor(const StoryboardRow &row);
    void dropWidget(const QUuid &id);

    StoryboardActions &m_actions;
    QScrollArea *m_scroll;
    QList<StoryboardRow> m_rows;
    StoryboardDisplay m_display = StoryboardDisplay::frames;
    QList<QRect> m_boxes;
    QRect m_panel;
    int m_columns = 1;
    int m_laidOutWidth = -1;
    QHash<QUuid, QWidget *> m_widgets;
};

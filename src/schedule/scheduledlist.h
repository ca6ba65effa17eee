// The shown day's scheduled scenes as a lazy column: a card per scene and the drop zone after them.
#pragma once

#include "model/shootday.h"
#include "planning/shootschedule.h"
#include "planning/shootscene.h"
#include "widgets/lazycolumn.h"

#include <QHash>
#include <QList>

#include <array>

class QScrollArea;
class ScheduledRow;
class ShootScheduleView;
namespace StudioWidgets {
class Label;
} // namespace StudioWidgets

// A card per scheduled scene, 8 points apart inside a 15-point margin, and under the last the zone
// where a dropped scene goes to the end of the day. Rows are keyed by scene id (a scene the day
// holds again gets a key of its own for each repeat).
class ScheduledList : public LazyColumn {
public:
    ScheduledList(ShootScheduleView &view, QScrollArea *scroll, QWidget *parent = nullptr);

    // The day's scenes in shooting order and the days they can move to; lays them out afresh.
    void setDay(const ShootDay &day, const QList<ShootScene> &scenes, const QList<ShootDay> &otherDays);
    // Every row's label, top to bottom.
    QStringList labels() const;
    // The rows in view (and a focused row out of view), top to bottom.
    QList<ScheduledRow *> shownRows() const;
    // Scrolls the scene's first row into view and gives it; none when the day does not hold it.
    ScheduledRow *reveal(const QUuid &sceneID);
    QWidget *endZone() const { return m_endZone; }
    QString endZoneText() const;

    static constexpr int margin = 15;
    static constexpr int spacing = 8;

protected:
    QWidget *makeWidget(int kind) override;
    void fillWidget(QWidget *widget, qsizetype row) override;
    void widthChanged() override;
    void paintEvent(QPaintEvent *event) override;

private:
    // A label made once to measure one kind of the row's texts, never shown.
    struct Measure {
        StudioWidgets::Label *label = nullptr;
        int line = 0;  // the height of one line, at the room laid out
        std::array<float, 256> advances{};  // of the Latin-1 letters, to spare shaping short texts
    };
    void layOut();
    void measure(int width);
    int rowHeight(qsizetype row);
    // The height of the text wrapped at the room the row's texts have; 0 when it is not shown.
    int textHeight(Measure &measure, const QString &text, bool shown) const;

    ShootScheduleView &m_view;
    ShootDay m_day;
    QList<ShootScene> m_scenes;
    QList<ShootSchedule::RowLines> m_lines;  // one per scene
    QList<ShootDay> m_otherDays;
    QList<QRect> m_cards;
    QWidget *m_endZone;
    StudioWidgets::Label *m_endZoneLabel;
    // Made once to measure the rows' heights, never shown.
    ScheduledRow *m_measuredRow;
    Measure m_label;     // the scene's label
    Measure m_detail;    // cast, shots and warnings
    Measure m_revision;  // the heading change
    QHash<QList<int>, int> m_heights;  // by the heights of a row's lines, for the width laid out
    int m_measuredWidth = -1;
    int m_room = 0;  // the width a row's texts have
};

// The breakdown form's tags of one scene, a row each, widgets only for the rows in view.
#pragma once

#include "planning/breakdowntagrows.h"
#include "widgets/lazycolumn.h"

#include <QList>

class ProductionView;
class QScrollArea;
class TagOccurrenceRow;

// The rows 8 points apart, each naming the item and its department, inside the form's scroll area.
class BreakdownTagList : public LazyColumn {
public:
    BreakdownTagList(ProductionView &production, QScrollArea *scroll, QWidget *parent = nullptr);

    // The scene's tag rows, in order; lays them out afresh.
    void setTagRows(const QList<BreakdownTagRow> &rows);
    const QList<BreakdownTagRow> &tagRows() const { return m_tagRows; }
    // The rows in view, top to bottom.
    QList<TagOccurrenceRow *> shownRows() const;

    static constexpr int spacing = 8;

protected:
    QWidget *makeWidget(int kind) override;
    void fillWidget(QWidget *widget, qsizetype row) override;
    void widthChanged() override;

private:
    void layOut();

    ProductionView &m_production;
    QList<BreakdownTagRow> m_tagRows;
    int m_rowHeight = 0;
};

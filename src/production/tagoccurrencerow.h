// One breakdown tag as a row: where or what it is, its excerpt, and its script and removal actions.
#pragma once

#include "planning/breakdowntagrows.h"
#include "widgets/studiowidgets.h"

#include <QWidget>

class ProductionView;
class QMenu;
class QPushButton;

// With the item shown (the breakdown form) the first line names the item and its department;
// without it (the tagged items report) it names the scene. A tag that needs review offers
// "Relink", any other "Show in Script"; the menu asks the production view to confirm removal.
class TagOccurrenceRow : public QWidget {
public:
    TagOccurrenceRow(ProductionView &production, const BreakdownTagRow &row, bool includeItem,
                     QWidget *parent = nullptr);

    // Shows another state of the same kind of row in place.
    void setRow(const BreakdownTagRow &row);
    const BreakdownTagRow &row() const { return m_row; }

    QString title() const;
    QString excerpt() const;
    // "Show in Script", or "Relink" for a tag that needs review.
    QPushButton *actionButton() const { return m_action; }
    bool showsNeedsReview() const;
    QMenu *menu() const { return m_menu; }

private:
    ProductionView &m_production;
    BreakdownTagRow m_row;
    bool m_includeItem;
    StudioWidgets::Label *m_title;
    StudioWidgets::Label *m_excerpt;
    QWidget *m_review;
    QPushButton *m_action;
    StudioWidgets::IconButton *m_more;
    QMenu *m_menu;
};

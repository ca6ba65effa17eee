// The rules of the tagged items report: the department and text filters, the cards, the empty state.
#pragma once

#include "model/breakdowncatalog.h"
#include "planning/breakdowntagrows.h"

#include <QList>
#include <QString>

#include <optional>

namespace TaggedItems {

// One item with its shown tag rows.
struct Card {
    BreakdownItem item;
    QList<BreakdownTagRow> rows;
};

// The rows of the department (all rows without one), in order.
QList<BreakdownTagRow> departmentRows(const QList<BreakdownTagRow> &rows,
                                      const std::optional<BreakdownDepartment> &department);
// Whether the query (as typed; empty keeps all) occurs, case ignored, in the item's name, the
// scene's heading, the excerpt or the department's label. The scene number is not searched.
bool passes(const BreakdownTagRow &row, const QString &query);
// One card per item in the order its first row comes; each card keeps its rows' order.
QList<Card> cards(const QList<BreakdownTagRow> &shownRows);

// The department picker's entries: "All Departments", then each department.
QString departmentTitle(const std::optional<BreakdownDepartment> &department);

struct EmptyState {
    QString title;
    QString description;
};
// What to say when no row is shown: no tags at all, or none passing the filters.
EmptyState emptyState(bool hasRows);

// What the report shows for the department and the text filter.
struct Report {
    QList<Card> cards;  // the rows of the department that pass the filter
    // Export writes the whole department list, so it needs a row of the department; the text
    // filter plays no part.
    bool canExport = false;
    // Without a card: no tags at all, or none passing the filters; nothing while cards show.
    std::optional<EmptyState> empty;
};
Report report(const QList<BreakdownTagRow> &rows, const std::optional<BreakdownDepartment> &department,
              const QString &query);

} // namespace TaggedItems

// The tagged items report's filters and grouping.
#include "library/taggeditems.h"

#include "model/strings.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace TaggedItems {

QList<BreakdownTagRow> departmentRows(const QList<BreakdownTagRow> &rows,
                                      const std::optional<BreakdownDepartment> &department)
{
    if (!department)
        return rows;
    QList<BreakdownTagRow> kept;
    for (const BreakdownTagRow &row : rows) {
        if (row.item.department == *department)
            kept.append(row);
    }
    return kept;
}

bool passes(const BreakdownTagRow &row, const QString &query)
{
    if (query.isEmpty())
        return true;
    return Strings::containsIgnoringCase(row.item.name, query) || Strings::containsIgnoringCase(row.heading, query)
        || Strings::containsIgnoringCase(row.tag.excerpt, query)
        || Strings::containsIgnoringCase(rawValue(row.item.department), query);
}

QList<Card> cards(const QList<BreakdownTagRow> &shownRows)
{
    QList<Card> result;
    QHash<QUuid, qsizetype> cardOf;
    for (const BreakdownTagRow &row : shownRows) {
        const auto found = cardOf.constFind(row.item.id);
        if (found != cardOf.constEnd()) {
            result[*found].rows.append(row);
            continue;
        }
        cardOf.insert(row.item.id, result.size());
        result.append(Card{row.item, {row}});
    }
    return result;
}

QString departmentTitle(const std::optional<BreakdownDepartment> &department)
{
    return department ? rawValue(*department) : u"All Departments"_s;
}

EmptyState emptyState(bool hasRows)
{
    if (!hasRows)
        return {u"No tagged items yet"_s, u"Select text in the script and click Tag Selection."_s};
    return {u"No matching tags"_s, u"Change the department or search terms."_s};
}

Report report(const QList<BreakdownTagRow> &rows, const std::optional<BreakdownDepartment> &department,
              const QString &query)
{
    Report report;
    QList<BreakdownTagRow> shown;
    const QList<BreakdownTagRow> ofDepartment = departmentRows(rows, department);
    for (const BreakdownTagRow &row : ofDepartment) {
        if (passes(row, query))
            shown.append(row);
    }
    report.cards = cards(shown);
    report.canExport = !ofDepartment.isEmpty();
    if (report.cards.isEmpty())
        report.empty = emptyState(!rows.isEmpty());
    return report;
}

} // namespace TaggedItems

// The tagged items report's filters and grouping.
#include "library/taggeditems.h"

#include "model/strings.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace TaggedItems {

// Rows are picked by the department of their item, and the kept ones stay in the order they came
// in.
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
    // The four texts are tried in turn and the first hit decides. The whole query must occur
    // within one of them, so words split between the item's name and the heading don't match.
    return Strings::containsIgnoringCase(row.item.name, query) || Strings::containsIgnoringCase(row.heading, query)
        || Strings::containsIgnoringCase(row.tag.excerpt, query)
        || Strings::containsIgnoringCase(rawValue(row.item.department), query);
}

QList<Card> cards(const QList<BreakdownTagRow> &shownRows)
{
    QList<Card> result;
    // Maps an item's id to the position of its card in the result. A position stays valid when the
    // list grows and moves its cards, which a pointer or reference into it would not.
    QHash<QUuid, qsizetype> cardOf;
    for (const BreakdownTagRow &row : shownRows) {
        const auto found = cardOf.constFind(row.item.id);
        if (found != cardOf.constEnd()) {
            result[*found].rows.append(row);
            continue;
        }
        // Must run before the append: the size at this moment is the index the new card is about
        // to get. For rows of items A, B, A, the card of A gets 0 and that of B gets 1, and the
        // third row finds 0 and joins A's card.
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

namespace {

// The text filter over many rows: they repeat a few item names, headings and excerpts thousands of
// times, so each distinct text is case-folded and searched once.
class Matcher {
public:
    // The known answers are stored by text alone, so they hold for one query only; another query
    // needs a new matcher.
    explicit Matcher(const QString &query) : m_query(query) {}

    bool passes(const BreakdownTagRow &row)
    {
        // Must test the same four texts as the free `passes`, or the report and that function
        // would disagree about a row. An empty query returns before anything is stored.
        return m_query.isEmpty() || holds(row.item.name) || holds(row.heading) || holds(row.tag.excerpt)
            || holds(rawValue(row.item.department));
    }

private:
    bool holds(const QString &text)
    {
        // The lookup compares texts exactly, so "Lamp" and "lamp" are searched separately, with
        // the same outcome. Misses are stored as well as hits.
        const auto found = m_known.constFind(text);
        if (found != m_known.constEnd())
            return *found;
        const bool held = Strings::containsIgnoringCase(text, m_query);
        m_known.insert(text, held);
        return held;
    }

    QString m_query;
    QHash<QString, bool> m_known;
};

} // namespace

Report report(const QList<BreakdownTagRow> &rows, const std::optional<BreakdownDepartment> &department,
              const QString &query)
{
    Report report;
    Matcher matcher(query);
    // One pass, each row kept copied once, straight into its item's card (as `cards` groups them).
    QHash<QUuid, qsizetype> cardOf;
    for (const BreakdownTagRow &row : rows) {
        if (department && row.item.department != *department)
            continue;
        // Set after the department test but before the text test: a row of the department counts
        // here even when the query then hides it.
        report.canExport = true;
        if (!matcher.passes(row))
            continue;
        const auto found = cardOf.constFind(row.item.id);
        if (found != cardOf.constEnd()) {
            report.cards[*found].rows.append(row);
            continue;
        }
        cardOf.insert(row.item.id, report.cards.size());
        report.cards.append(Card{row.item, {row}});
    }
    // Looks at the unfiltered rows: with tags only in other departments the message is "No
    // matching tags", and "No tagged items yet" appears only when the list passed in is empty.
    if (report.cards.isEmpty())
        report.empty = emptyState(!rows.isEmpty());
    return report;
}

} // namespace TaggedItems

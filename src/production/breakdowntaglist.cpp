// The breakdown form's tag rows, made only for what is in view.
#include "production/breakdowntaglist.h"

#include "production/tagoccurrencerow.h"

using namespace Qt::StringLiterals;

BreakdownTagList::BreakdownTagList(ProductionView &production, QScrollArea *scroll, QWidget *parent)
    : LazyColumn(scroll, parent)
    , m_production(production)
{
    setObjectName(u"breakdownTagList"_s);
    // Every row is as tall as any other: measured once.
    TagOccurrenceRow row(production, BreakdownTagRow{}, true);
    m_rowHeight = row.sizeHint().height();
}

void BreakdownTagList::setTagRows(const QList<BreakdownTagRow> &rows)
{
    m_tagRows = rows;
    layOut();
}

QWidget *BreakdownTagList::makeWidget(int)
{
    return new TagOccurrenceRow(m_production, BreakdownTagRow{}, true, this);
}

void BreakdownTagList::fillWidget(QWidget *widget, qsizetype row)
{
    static_cast<TagOccurrenceRow *>(widget)->setRow(m_tagRows.at(row));
}

void BreakdownTagList::widthChanged()
{
    layOut();
}

void BreakdownTagList::layOut()
{
    QList<Row> rows;
    rows.reserve(m_tagRows.size());
    for (qsizetype i = 0; i < m_tagRows.size(); ++i)
        rows.append(Row{QRect(0, int(i) * (m_rowHeight + spacing), width(), m_rowHeight), 0, m_tagRows.at(i).id(), true});
    const int height = m_tagRows.isEmpty() ? 0 : int(m_tagRows.size()) * (m_rowHeight + spacing) - spacing;
    // As tall as its rows and no taller, like the column of rows it stands for.
    setMaximumHeight(std::max(height, minimumHeight()));
    setRows(std::move(rows), height);
    setMaximumHeight(height);
}

QList<TagOccurrenceRow *> BreakdownTagList::shownRows() const
{
    QList<TagOccurrenceRow *> result;
    for (QWidget *widget : shownWidgets())
        result.append(static_cast<TagOccurrenceRow *>(widget));
    return result;
}

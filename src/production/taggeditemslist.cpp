// The tagged items report's cards and tag rows, made only for what is in view.
#include "production/taggeditemslist.h"

#include "production/tagoccurrencerow.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

// --- TaggedItemHeader ----------------------------------------------------------------------------

TaggedItemHeader::TaggedItemHeader(QWidget *parent)
    : QWidget(parent)
{
    auto *top = new QHBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(TaggedItemsList::rowSpacing);
    m_name = new Label(QString(), Palette::Color::text, this);
    m_name->setObjectName(u"itemName"_s);
    m_name->setFont(systemFont(17, QFont::DemiBold));
    // The stretch gives the name all spare width and so pushes the department to the right edge.
    top->addWidget(m_name, 1);
    m_department = new Label(QString(), Palette::Color::muted, this);
    m_department->setFont(systemFont(11));
    top->addWidget(m_department);
}

// Called again and again on the same widget as it is filled for different cards, so it sets both
// labels and skips those already right.
void TaggedItemHeader::setItem(const BreakdownItem &item)
{
    if (m_name->text() != item.name)
        m_name->setText(item.name);
    const QString department = rawValue(item.department);
    if (m_department->text() != department)
        m_department->setText(department);
}

QString TaggedItemHeader::name() const
{
    return m_name->text();
}

// --- TaggedItemsList -----------------------------------------------------------------------------

TaggedItemsList::TaggedItemsList(ProductionView &production, QScrollArea *scroll, QWidget *parent)
    : LazyColumn(scroll, parent)
    , m_production(production)
{
    setObjectName(u"taggedItemsList"_s);
    // Every header and every row of the report is as tall as any other: measured once.
    TaggedItemHeader header;
    // A sample name gives the label a line of text to measure. Both samples are locals, discarded
    // once their heights are known; the fixed heights let layOut() place rows that have no widget.
    header.setItem(BreakdownItem{QUuid(), u"x"_s, BreakdownDepartment::props});
    m_headerHeight = header.sizeHint().height();
    TagOccurrenceRow row(production, BreakdownTagRow{}, false);
    m_rowHeight = row.sizeHint().height();
}

// The cards must be replaced before the layout, since m_places holds indexes into m_cards.
void TaggedItemsList::setCards(const QList<TaggedItems::Card> &cards)
{
    m_cards = cards;
    layOut();
}

// Makes a blank widget of the kind layOut() gave the row; fillWidget() supplies the content.
QWidget *TaggedItemsList::makeWidget(int kind)
{
    if (kind == headerKind)
        return new TaggedItemHeader(this);
    return new TagOccurrenceRow(m_production, BreakdownTagRow{}, false, this);
}

// The casts rely on layOut() pairing a tag index of -1 with headerKind and the others with
// tagKind.
void TaggedItemsList::fillWidget(QWidget *widget, qsizetype row)
{
    const auto [card, tag] = m_places.at(row);
    if (tag < 0)
        static_cast<TaggedItemHeader *>(widget)->setItem(m_cards.at(card).item);
    else
        static_cast<TagOccurrenceRow *>(widget)->setRow(m_cards.at(card).rows.at(tag));
}

void TaggedItemsList::widthChanged()
{
    layOut();
}

// Computes every rectangle without creating widgets. With a header 20 high and a tag row 30 high,
// a single card with one tag starts at 25, its header at 37 and its row at 76; the card ends at
// 118 and the column is 143 high.
void TaggedItemsList::layOut()
{
    // A width of 400 gives cards of 350 and rows of 326; the clamps keep very narrow widths from
    // going negative.
    const int cardWidth = std::max(0, width() - 2 * margin);
    const int inner = std::max(0, cardWidth - 2 * cardPadding);
    QList<Row> rows;
    m_places.clear();
    m_boxes.clear();
    qsizetype count = 0;
    for (const TaggedItems::Card &card : std::as_const(m_cards))
        count += 1 + card.rows.size();
    rows.reserve(count);
    m_places.reserve(count);
    m_boxes.reserve(m_cards.size());
    const int left = margin + cardPadding;
    int y = margin;
    for (qsizetype c = 0; c < m_cards.size(); ++c) {
        const TaggedItems::Card &card = m_cards.at(c);
        const int top = y;
        y += cardPadding;
        rows.append(Row{QRect(left, y, inner, m_headerHeight), headerKind, card.item.id, false});
        // Appended in step with rows, because fillWidget() looks up a row's place by the same
        // index.
        m_places.append({c, -1});
        y += m_headerHeight;
        for (qsizetype t = 0; t < card.rows.size(); ++t) {
            // The divider and the spacing on either side of it.
            y += rowSpacing + 1 + rowSpacing;
            rows.append(Row{QRect(left, y, inner, m_rowHeight), tagKind, card.rows.at(t).id(), true});
            m_places.append({c, t});
            y += m_rowHeight;
        }
        y += cardPadding;
        m_boxes.append(QRect(margin, top, cardWidth, y - top));
        y += cardSpacing;
    }
    // The last card also added cardSpacing, which is taken off again before the bottom margin.
    // Places and boxes are complete by now, so they match the rows being handed over.
    setRows(std::move(rows), m_cards.isEmpty() ? 0 : y - cardSpacing + margin);
    update();
}

QList<TagOccurrenceRow *> TaggedItemsList::shownRows() const
{
    QList<TagOccurrenceRow *> result;
    for (QWidget *widget : shownWidgets()) {
        // Headers are among the shown widgets too; the cast leaves them out.
        if (auto *row = dynamic_cast<TagOccurrenceRow *>(widget))
            result.append(row);
    }
    return result;
}

TagOccurrenceRow *TaggedItemsList::revealTag(const QUuid &tagID)
{
    return static_cast<TagOccurrenceRow *>(reveal(tagKind, tagID));
}

void TaggedItemsList::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Cards have no widgets of their own: their backgrounds are drawn here from m_boxes, beneath
    // the header and row widgets.
    paintCards(painter, event->rect(), m_boxes, 0.5, tagKind, rowSpacing);
}

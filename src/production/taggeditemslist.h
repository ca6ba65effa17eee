// The Tagged Items tab's list: one card per item with a row per tag, widgets only for what is in view.
#pragma once

#include "library/taggeditems.h"
#include "widgets/lazycolumn.h"
#include "widgets/studiowidgets.h"

#include <QList>

class ProductionView;
class QScrollArea;
class TagOccurrenceRow;

// The top of an item's card: its name, and its department's label at the right.
class TaggedItemHeader : public QWidget {
public:
    explicit TaggedItemHeader(QWidget *parent = nullptr);

    void setItem(const BreakdownItem &item);
    QString name() const;

private:
    StudioWidgets::Label *m_name;
    StudioWidgets::Label *m_department;
};

// The cards, 12 points apart inside 25 points of margin: each padded 12 points on the card colour,
// the item's header, then for each tag a divider and the tag's row, 9 points apart.
class TaggedItemsList : public LazyColumn {
public:
    TaggedItemsList(ProductionView &production, QScrollArea *scroll, QWidget *parent = nullptr);

    // The cards to show, in order; lays them out afresh.
    void setCards(const QList<TaggedItems::Card> &cards);
    const QList<TaggedItems::Card> &cards() const { return m_cards; }
    // The rows in view, top to bottom.
    QList<TagOccurrenceRow *> shownRows() const;
    // Scrolls a tag's row into view; none for a tag not listed.
    TagOccurrenceRow *revealTag(const QUuid &tagID);

    static constexpr int margin = 25;
    static constexpr int cardSpacing = 12;
    static constexpr int cardPadding = 12;
    static constexpr int rowSpacing = 9;

protected:
    QWidget *makeWidget(int kind) override;
    void fillWidget(QWidget *widget, qsizetype row) override;
    void widthChanged() override;
    void paintEvent(QPaintEvent *event) override;

private:
    enum Kind { headerKind, tagKind };
    void layOut();

    ProductionView &m_production;
    QList<TaggedItems::Card> m_cards;
    // For each row of the column: its card, and its tag in the card (-1 for the header).
    QList<std::pair<qsizetype, qsizetype>> m_places;
    QList<QRect> m_boxes;  // each card's rectangle
    int m_headerHeight = 0;
    int m_rowHeight = 0;
};

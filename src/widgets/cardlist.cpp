// The scrolling column of cards.
#include "widgets/cardlist.h"

#include "widgets/studiowidgets.h"

#include <QVBoxLayout>

CardList::CardList(int margin, int spacing, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    auto *page = new StudioWidgets::Fill(Palette::Color::canvas);
    m_column = new QVBoxLayout(page);
    m_column->setContentsMargins(margin, margin, margin, margin);
    m_column->setSpacing(spacing);
    m_column->addStretch(1);
    setWidget(page);
}

void CardList::setCards(const QList<QWidget *> &cards)
{
    qDeleteAll(m_cards);
    m_cards = cards;
    // Each goes above the stretch that keeps the column at the top.
    for (QWidget *card : cards)
        m_column->insertWidget(m_column->count() - 1, card);
}

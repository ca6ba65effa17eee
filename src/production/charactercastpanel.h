// The Cast tab: one card per speaking character with counts, bible summary, scene chips and actions.
#pragma once

#include "library/castlist.h"
#include "widgets/studiowidgets.h"

#include <QList>
#include <QString>
#include <QStringList>

class CardList;
class ProductionView;
class QPushButton;
class UnavailableView;

// It changes nothing itself: "Bible" and "Sides" and the chips ask the production view.
class CharacterCastPanel : public StudioWidgets::Fill {
public:
    CharacterCastPanel(ProductionView &production, QWidget *parent = nullptr);

    // The filter text of the tab, as typed.
    void setQuery(const QString &query) { m_query = query; }
    void render();

    UnavailableView *emptyState() const { return m_empty; }
    // Each card as "NAME | counts | summary", in order.
    QStringList cardTexts() const { return m_cardTexts; }
    QPushButton *bibleButton(const QString &name) const;
    QPushButton *sidesButton(const QString &name) const;

private:
    QWidget *buildCard(const QStringList &texts, const CastList::Card &shown);

    ProductionView &m_production;
    QString m_query;
    UnavailableView *m_empty;
    CardList *m_list;
    QStringList m_cardTexts;
    QList<CastList::Card> m_shown;  // what the cards were built from
};

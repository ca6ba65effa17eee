// The Cast tab: one card per speaking character with counts, bible summary, scene chips and actions.
#pragma once

#include "library/castlist.h"
#include "widgets/studiowidgets.h"

#include <QList>
#include <QString>
#include <QStringList>

class BibleCardList;
class ProductionView;
class QPushButton;
class QScrollArea;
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
    QStringList cardTexts() const;
    // The card's buttons, its card scrolled into view; none for a name not listed.
    QPushButton *bibleButton(const QString &name) const;
    QPushButton *sidesButton(const QString &name) const;
    // The cards; widgets exist only for those in view.
    BibleCardList *list() const { return m_list; }
    QScrollArea *scrollArea() const { return m_scroll; }

private:
    ProductionView &m_production;
    QString m_query;
    UnavailableView *m_empty;
    QScrollArea *m_scroll;
    BibleCardList *m_list;
    QList<CastList::Card> m_shown;  // what the cards were made from
};

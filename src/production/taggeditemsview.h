// The Tagged Items tab: one card per breakdown item with its tags, filtered by department and text.
#pragma once

#include "library/taggeditems.h"
#include "studio/studiowidgets.h"

#include <QList>
#include <QStringList>

class ProductionView;
class QComboBox;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class TagOccurrenceRow;
class UnavailableView;

class TaggedItemsView : public StudioWidgets::Fill {
public:
    TaggedItemsView(ProductionView &production, QWidget *parent = nullptr);

    void render();

    QComboBox *departmentPicker() const { return m_department; }
    QToolButton *exportMenu() const { return m_export; }
    UnavailableView *emptyState() const { return m_empty; }
    // The cards shown, as "Item: scene label | scene label".
    QStringList cardTexts() const;
    QList<TagOccurrenceRow *> rows() const { return m_rows; }

private:
    QWidget *buildHeader();
    QWidget *buildCard(const TaggedItems::Card &card);

    ProductionView &m_production;
    QComboBox *m_department;
    QToolButton *m_export;
    UnavailableView *m_empty;
    QScrollArea *m_scroll;
    QVBoxLayout *m_cardLayout;
    QList<QWidget *> m_cards;
    QList<TagOccurrenceRow *> m_rows;
    QStringList m_cardTexts;
    QStringList m_shownShape;  // the items (id, name, department) and tag ids shown, in order
};

// The Tagged Items tab: one card per breakdown item with its tags, filtered by department and text.
#pragma once

#include "library/taggeditems.h"
#include "planning/breakdowntagrows.h"
#include "widgets/studiowidgets.h"

#include <QList>
#include <QStringList>

#include <optional>

class ProductionView;
class QComboBox;
class QScrollArea;
class QToolButton;
class TaggedItemsList;
class TagOccurrenceRow;
class UnavailableView;

class TaggedItemsView : public StudioWidgets::Fill {
public:
    TaggedItemsView(ProductionView &production, QWidget *parent = nullptr);

    void render();

    QComboBox *departmentPicker() const { return m_department; }
    QToolButton *exportMenu() const { return m_export; }
    UnavailableView *emptyState() const { return m_empty; }
    // The cards listed, as "Item: scene label | scene label".
    QStringList cardTexts() const;
    // The cards and rows; widgets exist only for those in view.
    TaggedItemsList *list() const { return m_list; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // The rows in view, top to bottom.
    QList<TagOccurrenceRow *> rows() const;

private:
    QWidget *buildHeader();

    // The department and text the list was last filtered by.
    struct Filter {
        std::optional<BreakdownDepartment> department;
        QString query;
        friend bool operator==(const Filter &, const Filter &) = default;
    };

    ProductionView &m_production;
    QComboBox *m_department;
    QToolButton *m_export;
    UnavailableView *m_empty;
    QScrollArea *m_scroll;
    TaggedItemsList *m_list;
    // The project's rows and what they were joined from; the filter the cards were last made for.
    QList<BreakdownTagRow> m_rows;
    std::optional<BreakdownTagRowInputs> m_rowsFrom;
    std::optional<Filter> m_shownFilter;
};

// The tagged items report: department picker, export menu and the cards of tagged items.
#include "production/taggeditemsview.h"

#include "library/library.h"
#include "library/studiostate.h"
#include "production/productionview.h"
#include "production/taggeditemslist.h"
#include "production/tagoccurrencerow.h"
#include "widgets/studiowidgets.h"
#include "widgets/symbols.h"
#include "widgets/unavailableview.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace StudioWidgets;
using namespace Qt::StringLiterals;

TaggedItemsView::TaggedItemsView(ProductionView &production, QWidget *parent)
    : Fill(Palette::Color::canvas, parent)
    , m_production(production)
{
    setObjectName(u"taggedItems"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(new Rule(Qt::Horizontal, this));
    m_empty = new UnavailableView(u"tag"_s, QString(), QString(), this);
    column->addWidget(m_empty, 1);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_list = new TaggedItemsList(production, m_scroll);
    m_scroll->setWidget(m_list);
    column->addWidget(m_scroll, 1);
}

QWidget *TaggedItemsView::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(25, 12, 25, 12);
    m_department = new StudioWidgets::Picker(header);
    m_department->setAccessibleName(u"Department"_s);
    m_department->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_department->addItem(TaggedItems::departmentTitle(std::nullopt), -1);
    for (BreakdownDepartment department : allBreakdownDepartments())
        m_department->addItem(TaggedItems::departmentTitle(department), int(department));
    connect(m_department, &QComboBox::activated, this, [this](int index) {
        const int value = m_department->itemData(index).toInt();
        m_production.setDepartment(value < 0 ? std::nullopt
                                             : std::optional<BreakdownDepartment>(BreakdownDepartment(value)));
    });
    row->addWidget(m_department);
    row->addStretch(1);

    m_export = new QToolButton(header);
    m_export->setText(u"Export Department List"_s);
    m_export->setToolTip(u"Exports all tagged items in the selected department"_s);
    m_export->setPopupMode(QToolButton::InstantPopup);
    m_export->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_export->setIcon(Symbols::themed(u"square.and.arrow.up"_s, Palette::Color::text, 12));
    auto *menu = new QMenu(m_export);
    // The text filter plays no part in what is exported: the whole department list is written.
    menu->addAction(u"Export PDF\u2026"_s, this,
                    [this] { m_production.state().library().exportTaggedItems(m_production.department(), true); });
    menu->addAction(u"Export CSV\u2026"_s, this,
                    [this] { m_production.state().library().exportTaggedItems(m_production.department(), false); });
    m_export->setMenu(menu);
    row->addWidget(m_export);
    return header;
}

void TaggedItemsView::render()
{
    const std::optional<BreakdownDepartment> &chosen = m_production.department();
    const int pick = m_department->findData(chosen ? int(*chosen) : -1);
    if (m_department->currentIndex() != pick)
        m_department->setCurrentIndex(pick);

    // The rows are joined again only when the tags or the scenes change, and the cards only when
    // those or the filters do: a render with the same inputs (another view changed) does nothing.
    Library &library = m_production.state().library();
    const QList<ScriptScene> &scenes = library.analysis().scenes;
    const Draft draft = library.draft();
    BreakdownTagRowInputs inputs = BreakdownTagRowInputs::of(draft, scenes);
    const Filter filter{chosen, m_production.query()};
    const bool newRows = inputs != m_rowsFrom;
    if (!newRows && filter == m_shownFilter)
        return;
    if (newRows) {
        m_rows = breakdownTagRows(draft, scenes);
        m_rowsFrom = std::move(inputs);
    }
    const TaggedItems::Report report = TaggedItems::report(m_rows, chosen, filter.query);
    m_export->setEnabled(report.canExport);

    m_empty->setVisible(report.empty.has_value());
    m_scroll->setVisible(!report.empty);
    if (report.empty)
        m_empty->setContent(u"tag"_s, report.empty->title, report.empty->description);

    // The rows in view show their tags' new state at once; the rest when they come into view.
    m_list->setCards(report.cards);
    // A new filter shows its results from the top; a change to the tags keeps the place.
    if (filter != m_shownFilter) {
        m_shownFilter = filter;
        m_scroll->verticalScrollBar()->setValue(0);
    }
}

QStringList TaggedItemsView::cardTexts() const
{
    QStringList texts;
    for (const TaggedItems::Card &card : m_list->cards()) {
        QStringList scenes;
        for (const BreakdownTagRow &row : card.rows)
            scenes << row.sceneLabel();
        texts << card.item.name + u": "_s + scenes.join(u" | "_s);
    }
    return texts;
}

QList<TagOccurrenceRow *> TaggedItemsView::rows() const
{
    return m_list->shownRows();
}

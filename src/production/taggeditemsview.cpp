// The tagged items report: department picker, export menu and the cards of tagged items.
#include "production/taggeditemsview.h"

#include "library/library.h"
#include "production/cardframe.h"
#include "production/productionview.h"
#include "production/tagoccurrencerow.h"
#include "production/unavailableview.h"
#include "studio/studiostate.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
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
    auto *page = new Fill(Palette::Color::canvas);
    m_cardLayout = new QVBoxLayout(page);
    m_cardLayout->setContentsMargins(25, 25, 25, 25);
    m_cardLayout->setSpacing(12);
    m_cardLayout->addStretch(1);
    m_scroll->setWidget(page);
    column->addWidget(m_scroll, 1);
}

QWidget *TaggedItemsView::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(25, 12, 25, 12);
    m_department = new QComboBox(header);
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
    m_export->setToolButtonStyle(Qt::ToolButtonTextOnly);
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

QWidget *TaggedItemsView::buildCard(const TaggedItems::Card &card)
{
    auto *frame = new CardFrame(Palette::Color::card, 6);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(9);
    auto *top = new QHBoxLayout;
    auto *name = new Label(card.item.name, Palette::Color::text, frame);
    name->setObjectName(u"itemName"_s);
    name->setFont(systemFont(17, QFont::DemiBold));
    top->addWidget(name, 1);
    auto *department = new Label(rawValue(card.item.department), Palette::Color::muted, frame);
    department->setFont(systemFont(11));
    top->addWidget(department);
    column->addLayout(top);
    for (const BreakdownTagRow &row : card.rows) {
        column->addWidget(new Rule(Qt::Horizontal, frame));
        auto *line = new TagOccurrenceRow(m_production, row, false, frame);
        column->addWidget(line);
        m_rows.append(line);
    }
    return frame;
}

void TaggedItemsView::render()
{
    const std::optional<BreakdownDepartment> &chosen = m_production.department();
    const int pick = m_department->findData(chosen ? int(*chosen) : -1);
    if (m_department->currentIndex() != pick)
        m_department->setCurrentIndex(pick);

    Library &library = m_production.state().library();
    const QList<BreakdownTagRow> all = breakdownTagRows(library.draft(), library.analysis().scenes);
    const QList<BreakdownTagRow> departmentRows = TaggedItems::departmentRows(all, chosen);
    m_export->setEnabled(!departmentRows.isEmpty());
    QList<BreakdownTagRow> shown;
    for (const BreakdownTagRow &row : departmentRows) {
        if (TaggedItems::passes(row, m_production.query()))
            shown.append(row);
    }
    const QList<TaggedItems::Card> cards = TaggedItems::cards(shown);

    m_empty->setVisible(cards.isEmpty());
    m_scroll->setVisible(!cards.isEmpty());
    if (cards.isEmpty()) {
        const TaggedItems::EmptyState empty = TaggedItems::emptyState(!all.isEmpty());
        m_empty->setContent(u"tag"_s, empty.title, empty.description);
    }

    QStringList shape;
    for (const TaggedItems::Card &card : cards) {
        shape.append(card.item.id.toString() + card.item.name + rawValue(card.item.department));
        for (const BreakdownTagRow &row : card.rows)
            shape.append(row.id().toString());
    }
    if (shape == m_shownShape) {
        // The same cards and rows: bring each row up to date in place.
        qsizetype index = 0;
        for (const TaggedItems::Card &card : cards) {
            for (const BreakdownTagRow &row : card.rows)
                m_rows.at(index++)->setRow(row);
        }
        return;
    }
    m_shownShape = shape;
    qDeleteAll(m_cards);
    m_cards.clear();
    m_rows.clear();
    m_cardTexts.clear();
    for (const TaggedItems::Card &card : cards) {
        QWidget *frame = buildCard(card);
        m_cardLayout->insertWidget(m_cardLayout->count() - 1, frame);
        m_cards.append(frame);
        QStringList scenes;
        for (const BreakdownTagRow &row : card.rows)
            scenes << row.sceneLabel();
        m_cardTexts << card.item.name + u": "_s + scenes.join(u" | "_s);
    }
}

QStringList TaggedItemsView::cardTexts() const
{
    return m_cardTexts;
}

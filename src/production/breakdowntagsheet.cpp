// The breakdown tag sheet: department, item name (or an existing item) and the link-all choice.
#include "production/breakdowntagsheet.h"

#include "library/palette.h"
#include "library/tagsheet.h"
#include "widgets/studiowidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using StudioWidgets::systemFont;

// Widgets are built first, then filled from the prefill, and only then connected. Filling
// therefore fires none of the sheet's slots, so the item menu and the save button's state are set
// by hand once before the connections are made.
BreakdownTagSheet::BreakdownTagSheet(const QString &excerpt, qsizetype matchCount, const QList<BreakdownItem> &items,
                                     Save save, QWidget *parent)
    : QDialog(parent)
    , m_items(items)
    , m_onSave(std::move(save))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(u"Tag for Breakdown"_s);
    // Only the width is fixed: the height is left to the layout, since the excerpt takes up to
    // three lines and the link-all box may be missing.
    setFixedWidth(410);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    auto *title = new QLabel(u"Tag for Breakdown"_s, this);
    QFont serif(u"DejaVu Serif"_s);
    serif.setStyleHint(QFont::Serif);
    serif.setPixelSize(26);
    title->setFont(serif);
    column->addWidget(title);

    m_excerpt = new StudioWidgets::Label(u"\u201C"_s + excerpt + u"\u201D"_s, Palette::Color::muted, this);
    m_excerpt->setFont(systemFont(12));
    m_excerpt->setLineLimit(3);
    column->addWidget(m_excerpt);

    auto *departmentRow = new QFormLayout;
    m_department = new StudioWidgets::Picker(this);
    // Each entry carries its enum value as data, so the prefill and department() find a department
    // by value and do not depend on its position in the picker.
    for (BreakdownDepartment department : allBreakdownDepartments())
        m_department->addItem(rawValue(department), int(department));
    m_department->setAccessibleName(u"Department"_s);
    departmentRow->addRow(u"Department"_s, m_department);
    column->addLayout(departmentRow);

    auto *nameBlock = new QVBoxLayout;
    nameBlock->setSpacing(6);
    auto *nameLabel = new QLabel(u"Item Name"_s, this);
    nameLabel->setFont(systemFont(12, QFont::DemiBold));
    nameBlock->addWidget(nameLabel);
    auto *nameRow = new QHBoxLayout;
    m_name = new QLineEdit(this);
    m_name->setPlaceholderText(u"Item name"_s);
    m_name->setAccessibleName(u"Item Name"_s);
    nameLabel->setBuddy(m_name);
    nameRow->addWidget(m_name, 1);
    m_existing = new QToolButton(this);
    m_existing->setText(u"Use Existing Item"_s);
    m_existing->setPopupMode(QToolButton::InstantPopup);
    m_existing->setMenu(new QMenu(m_existing));
    nameRow->addWidget(m_existing);
    nameBlock->addLayout(nameRow);
    column->addLayout(nameBlock);

    // When the choice is not offered m_linkAll stays null, and anything that reads it must test
    // the pointer first.
    if (TagSheet::offersLinkAll(matchCount)) {
        m_linkAll = new QCheckBox(TagSheet::linkAllLabel(matchCount), this);
        column->addWidget(m_linkAll);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(u"Cancel"_s, this);
    // In a dialog a focused auto-default button takes over Return. With it off, Return still goes
    // to Save Tag after tabbing to Cancel.
    m_cancel->setAutoDefault(false);
    m_save = new QPushButton(u"Save Tag"_s, this);
    m_save->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);

    const TagSheet::Prefill prefill = TagSheet::prefill(excerpt, items);
    m_name->setText(prefill.name);
    m_department->setCurrentIndex(m_department->findData(int(prefill.department)));
    // Needed even after setting the index: the signal is not connected yet, and an index that does
    // not change would emit nothing anyway.
    showDepartment();
    m_save->setEnabled(TagSheet::canSave(m_name->text()));

    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString &name) { m_save->setEnabled(TagSheet::canSave(name)); });
    // The name is kept when the department changes; only the items on offer follow it.
    connect(m_department, &QComboBox::currentIndexChanged, this, &BreakdownTagSheet::showDepartment);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &BreakdownTagSheet::save);
}

BreakdownDepartment BreakdownTagSheet::department() const
{
    // With no department chosen the data is invalid and toInt() gives 0, so the result is then
    // whatever enum value 0 is.
    return BreakdownDepartment(m_department->currentData().toInt());
}

QString BreakdownTagSheet::excerptText() const
{
    return m_excerpt->text();
}

// Rebuilds the menu from the items of the chosen department. Clearing first deletes the previous
// department's actions, which the menu owns.
void BreakdownTagSheet::showDepartment()
{
    const QList<BreakdownItem> existing = TagSheet::existingItems(m_items, department());
    QMenu *menu = m_existing->menu();
    menu->clear();
    // The name is copied into the action because the list of items ends with this method. Setting
    // it goes through textChanged, so picking an item also updates the save button.
    for (const BreakdownItem &item : existing)
        menu->addAction(item.name, this, [this, name = item.name] { m_name->setText(name); });
    m_existing->setVisible(!existing.isEmpty());
}

void BreakdownTagSheet::save()
{
    // Return reaches the default button even while it is disabled on some styles: check again.
    if (!TagSheet::canSave(m_name->text()))
        return;
    // An empty std::function would throw when called, hence the test. A missing link-all box
    // counts as unchecked, so the callback gets false for all matches.
    if (m_onSave)
        m_onSave(m_name->text(), department(), m_linkAll && m_linkAll->isChecked());
}

void BreakdownTagSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_name->setFocus(Qt::OtherFocusReason);
    // With the prefilled name selected, the first key typed replaces it, while Return keeps it.
    // This happens again each time the sheet is shown.
    m_name->selectAll();
}

void BreakdownTagSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::of(Palette::Color::top, palette()));
}

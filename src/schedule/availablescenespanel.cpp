// The Shoot Days tab's panel of available scenes.
#include "schedule/availablescenespanel.h"

#include "schedule/scenedrag.h"
#include "schedule/shootscheduleview.h"
#include "widgets/studiowidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;
using ShootSchedule::Grouping;

AvailableCard::AvailableCard(ShootScheduleView &view, const ShootScene &scene, QWidget *parent)
    : QWidget(parent)
    , m_sceneID(scene.id)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(4);
    const QString label = scene.label();
    m_label = new Label(label, Palette::Color::text, this);
    m_label->setFont(systemFont(11));
    m_label->setWordWrap(true);
    m_label->setMaximumHeight(QFontMetrics(m_label->font()).lineSpacing() * 2 + 2);
    row->addWidget(m_label, 1);
    m_assign = new IconButton(u"plus.circle"_s, u"Assign %1"_s.arg(label), 20, Palette::Color::accent,
                              [&view, id = scene.id] { view.assign(id); }, this);
    row->addWidget(m_assign, 0, Qt::AlignVCenter);
    new SceneDrag::Source(this, scene.id);
}

QString AvailableCard::label() const
{
    return m_label->text();
}

void AvailableCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::of(Palette::Color::card, palette()));
    painter.drawRoundedRect(QRectF(rect()), 5, 5);
}

AvailableScenesPanel::AvailableScenesPanel(ShootScheduleView &view, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
{
    setFixedWidth(245);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(15, 15, 15, 15);
    column->setSpacing(10);

    auto *title = new Label(u"Available Scenes"_s, Palette::Color::text, this);
    title->setFont(systemFont(16, QFont::DemiBold));
    column->addWidget(title);

    m_query = new QLineEdit(this);
    m_query->setPlaceholderText(u"Find scene or cast"_s);
    m_query->setAccessibleName(u"Find scene or cast"_s);
    m_query->setClearButtonEnabled(true);
    connect(m_query, &QLineEdit::textChanged, this, [this](const QString &text) { m_view.setQuery(text); });
    column->addWidget(m_query);

    auto *groupingRow = new QHBoxLayout;
    auto *groupingLabel = new Label(u"Group"_s, Palette::Color::text, this);
    groupingRow->addWidget(groupingLabel);
    m_grouping = new StudioWidgets::Picker(this);
    m_grouping->setAccessibleName(u"Group"_s);
    for (Grouping grouping : ShootSchedule::allGroupings())
        m_grouping->addItem(ShootSchedule::rawValue(grouping), int(grouping));
    connect(m_grouping, &QComboBox::activated, this, [this](int index) {
        m_view.setGrouping(Grouping(m_grouping->itemData(index).toInt()));
    });
    groupingRow->addWidget(m_grouping, 1);
    column->addLayout(groupingRow);

    m_unscheduled = new QCheckBox(u"Unscheduled only"_s, this);
    m_unscheduled->setFont(systemFont(11));
    connect(m_unscheduled, &QCheckBox::toggled, this, [this](bool on) { m_view.setUnscheduledOnly(on); });
    column->addWidget(m_unscheduled);

    m_groupRow = new QWidget(this);
    auto *groupColumn = new QVBoxLayout(m_groupRow);
    groupColumn->setContentsMargins(0, 0, 0, 0);
    groupColumn->setSpacing(8);
    auto *pickerRow = new QHBoxLayout;
    m_groupTitle = new Label(QString(), Palette::Color::text, m_groupRow);
    pickerRow->addWidget(m_groupTitle);
    m_group = new StudioWidgets::Picker(m_groupRow);
    connect(m_group, &QComboBox::activated, this, [this](int index) { m_view.setSelectedGroup(m_group->itemData(index).toString()); });
    pickerRow->addWidget(m_group, 1);
    groupColumn->addLayout(pickerRow);
    m_addGroup = new QPushButton(m_groupRow);
    m_addGroup->setFont(systemFont(11));
    m_addGroup->setAutoDefault(false);
    connect(m_addGroup, &QPushButton::clicked, this, [this] { m_view.addSelectedGroup(); });
    groupColumn->addWidget(m_addGroup, 0, Qt::AlignLeft);
    column->addWidget(m_groupRow);

    m_empty = new Label(u"No available scenes match these filters."_s, Palette::Color::muted, this);
    m_empty->setFont(systemFont(11));
    m_empty->setWordWrap(true);
    column->addWidget(m_empty);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list = new Fill(Palette::Color::canvas, m_scroll);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(9);
    m_listLayout->addStretch(1);
    m_scroll->setWidget(m_list);
    column->addWidget(m_scroll, 1);
}

void AvailableScenesPanel::render(const QList<ShootSchedule::Group> &groups)
{
    const Grouping grouping = m_view.grouping();
    if (m_query->text() != m_view.query()) {
        const QSignalBlocker blocker(m_query);
        m_query->setText(m_view.query());
    }
    m_grouping->setCurrentIndex(m_grouping->findData(int(grouping)));
    {
        const QSignalBlocker blocker(m_unscheduled);
        m_unscheduled->setChecked(m_view.unscheduledOnly());
    }

    const bool picking = grouping != Grouping::script && !groups.isEmpty();
    m_groupRow->setVisible(picking);
    m_groupTitle->setText(grouping == Grouping::location ? u"Location"_s : u"Cast"_s);
    m_group->setAccessibleName(m_groupTitle->text());
    m_group->clear();
    m_group->addItem(u"All"_s, QString());
    for (const ShootSchedule::Group &group : groups)
        m_group->addItem(group.id, group.id);
    const std::optional<ShootSchedule::Group> chosen = m_view.selectedGroup().isEmpty()
                                                           ? std::nullopt
                                                           : ShootSchedule::group(groups, m_view.selectedGroup());
    m_group->setCurrentIndex(chosen ? m_group->findData(chosen->id) : 0);
    m_addGroup->setVisible(chosen.has_value());
    if (chosen)
        m_addGroup->setText(ShootSchedule::addGroupLabel(*chosen));
    m_empty->setVisible(groups.isEmpty());

    // Entries go later, not at once: the click that changed the panel may still be running in one.
    for (QWidget *entry : std::as_const(m_entries)) {
        m_listLayout->removeWidget(entry);
        entry->hide();
        entry->deleteLater();
    }
    m_entries.clear();
    m_cards.clear();
    int at = 0;
    for (const ShootSchedule::Group &group : groups) {
        if (chosen && group.id != chosen->id)
            continue;
        if (grouping != Grouping::script) {
            auto *header = new Label(group.id, Palette::Color::amber, m_list);
            header->setFont(systemFont(11, QFont::DemiBold));
            header->setWordWrap(true);
            m_listLayout->insertWidget(at++, header);
            m_entries.append(header);
        }
        for (const ShootScene &scene : group.scenes) {
            auto *card = new AvailableCard(m_view, scene, m_list);
            m_listLayout->insertWidget(at++, card);
            card->show();
            m_entries.append(card);
            m_cards.append(card);
        }
    }
}

QString AvailableScenesPanel::groupPickerTitle() const
{
    return m_groupRow->isHidden() ? QString() : m_groupTitle->text();
}

QString AvailableScenesPanel::emptyText() const
{
    return m_empty->isHidden() ? QString() : m_empty->text();
}

QStringList AvailableScenesPanel::shownLines() const
{
    QStringList lines;
    for (QWidget *entry : m_entries) {
        if (auto *card = qobject_cast<AvailableCard *>(entry))
            lines << card->label();
        else if (auto *label = dynamic_cast<Label *>(entry))
            lines << u"# "_s + label->text();
    }
    return lines;
}

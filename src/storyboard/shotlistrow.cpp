// One shot of the Shot List layout.
#include "storyboard/shotlistrow.h"

#include "library/studiofigures.h"
#include "storyboard/frameimage.h"
#include "storyboard/framepictures.h"
#include "storyboard/shotmenubutton.h"
#include "storyboard/statuslabel.h"
#include "storyboard/storyboardactions.h"
#include "widgets/studiowidgets.h"
#include "widgets/textbutton.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

// Builds one line of widgets once and refills it for whatever shot it is given. The constructor
// leaves the texts empty; setRow() stores the row and pushes its values into the children, so one
// widget can follow its shot through changes of the plan. The name button acts on the row stored
// here while the menu button keeps a copy of its own, so setRow() has to pass the row on to the
// menu as well.
ShotListRow::ShotListRow(StoryboardActions &actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(actions)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(13);
    m_label = new Label(QString(), Palette::Color::amber, this);
    m_label->setFont(monospacedFont(10, QFont::Medium));
    m_label->setFixedWidth(45);
    row->addWidget(m_label);
    m_thumbnail = new FrameImage(FramePictures::thumbnailSide, this);
    m_thumbnail->setFixedSize(74, 42);
    m_thumbnail->setCornerRadius(4);
    row->addWidget(m_thumbnail);
    m_name = new TextButton(systemFont(13, QFont::DemiBold), Palette::Color::text, this);
    m_name->setSubtitle(QString(), systemFont(10), Palette::Color::muted);
    // 62 - 20 = 42: the row height less the 10-point margins above and below, which is also the
    // height of the thumbnail.
    m_name->setFixedHeight(rowHeight - 20);
    // Reads m_row at the moment of the click, so this one connection serves every later setRow().
    connect(m_name, &QAbstractButton::clicked, this, [this] { m_actions.editShot(m_row.shot); });
    row->addWidget(m_name, 1);
    m_details = new Label(QString(), Palette::Color::muted, this);
    m_details->setFont(monospacedFont(10));
    m_details->setElided(true);
    m_details->setMaximumWidth(260);
    row->addWidget(m_details);
    m_status = new StatusLabel(ShotStatus::planned, this);
    auto *statusBox = new QWidget(this);
    statusBox->setFixedWidth(64);
    auto *statusRow = new QHBoxLayout(statusBox);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->addWidget(m_status);
    statusRow->addStretch();
    m_status->setParent(statusBox);
    row->addWidget(statusBox);
    m_menu = new ShotMenuButton(actions, this);
    row->addWidget(m_menu);
}

void ShotListRow::setRow(const StoryboardRow &row)
{
    // An unchanged row skips the refill. The label test lets the first call through even if the
    // new row equals the default one in m_row.
    if (row == m_row && !m_row.label.isEmpty())
        return;
    m_row = row;
    m_label->setText(row.label);
    m_thumbnail->setShot(row.shot);
    m_name->setLines(row.shot.name(), StudioFigures::capitalizedWords(Storyboard::location(row)));
    m_name->setAccessibleName(row.shot.name());
    m_details->setText(row.shot.cameraDetails());
    // The status chip may be wider than its column for "Needs Another Take"; it is cut there.
    m_status->setStatus(row.shot.status);
    m_menu->setRow(row);
}

QString ShotListRow::labelText() const
{
    return m_label->text();
}

QString ShotListRow::detailsText() const
{
    return m_details->text();
}

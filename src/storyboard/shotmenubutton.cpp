// The "…" button of a card or list row with the per-shot actions.
#include "storyboard/shotmenubutton.h"

#include "storyboard/storyboardactions.h"

#include <QMenu>

using namespace Qt::StringLiterals;

// Puts a popup menu on an icon button and rebuilds its items each time it is about to show.
// setRow() only stores the row and renews the label; populate() reads that row and wires each item
// to a call on the actions object, which is held by reference and must outlive the button.
ShotMenuButton::ShotMenuButton(StoryboardActions &actions, QWidget *parent)
    : IconButton(u"ellipsis"_s, u"Shot actions"_s, 24, Palette::Color::muted, nullptr, parent)
    , m_actions(actions)
    , m_menu(new QMenu(this))
{
    setFixedSize(18, 18);
    setPopupMode(QToolButton::InstantPopup);
    setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &ShotMenuButton::populate);
}

void ShotMenuButton::setRow(const StoryboardRow &row)
{
    m_row = row;
    setLabel(u"Shot actions for "_s + row.shot.name());
}

void ShotMenuButton::populate()
{
    // Without this each opening would append a second set of items.
    m_menu->clear();
    // Each item works on the row as it was when the menu opened.
    const StoryboardRow row = m_row;
    StoryboardActions &actions = m_actions;
    m_menu->addAction(u"Edit Shot"_s, this, [&actions, row] { actions.editShot(row.shot); });
    if (row.scene)
        m_menu->addAction(u"Open Scene in Script"_s, this, [&actions, row] { actions.openScene(*row.scene); });
    QMenu *status = m_menu->addMenu(u"Set Status"_s);
    for (ShotStatus choice : allShotStatuses())
        status->addAction(rawValue(choice), this, [&actions, row, choice] { actions.setShotStatus(row.shot, choice); });
    m_menu->addSeparator();
    // Looked up once and captured by both move items, so the enabled state and the move's target
    // come from the same answer. Without an earlier neighbour, "Move Earlier" is shown disabled.
    const Storyboard::Neighbours next = actions.neighbours(row.shot);
    QAction *earlier = m_menu->addAction(u"Move Earlier"_s, this, [&actions, row, next] {
        if (next.earlier)
            actions.reorderShot(row.id(), *next.earlier);
    });
    earlier->setEnabled(next.earlier.has_value());
    QAction *later = m_menu->addAction(u"Move Later"_s, this, [&actions, row, next] {
        if (next.later)
            actions.reorderShot(row.id(), *next.later);
    });
    later->setEnabled(next.later.has_value());
    m_menu->addAction(u"Duplicate Shot"_s, this, [&actions, row] { actions.duplicateShot(row.shot); });
    m_menu->addSeparator();
    m_menu->addAction(u"Delete Shot"_s, this, [&actions, row] { actions.askToDelete(row.shot); });
}

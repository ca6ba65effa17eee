// The "Appearance" menu of both windows.
#include "widgets/appearancepicker.h"

#include <QActionGroup>
#include <QMenu>

// Fills a submenu with one checkable item per appearance; a click writes through the binding, then
// sync() reads it back to set the checks.
AppearancePicker::AppearancePicker(Binding<StudioAppearance> appearance, QMenu *parent)
    : QObject(parent)
    , m_appearance(std::move(appearance))
    , m_menu(parent->addMenu(tr("Appearance")))
    , m_group(new QActionGroup(this))
{
    m_group->setExclusive(true);
    for (StudioAppearance choice : allStudioAppearances()) {
        QAction *item = m_menu->addAction(rawValue(choice));
        item->setCheckable(true);
        item->setData(int(choice));
        m_group->addAction(item);
        connect(item, &QAction::triggered, this, [this, choice] {
            if (m_appearance.set)
                m_appearance.set(choice);
            // Qt has already checked the clicked item; rereading moves the check back if the
            // binding kept another value.
            sync();
        });
    }
    sync();
}

void AppearancePicker::sync()
{
    // Without a getter, -1 is compared with each item's stored enum value.
    const int current = m_appearance.get ? int(m_appearance.get()) : -1;
    for (QAction *item : m_group->actions())
        item->setChecked(item->data().toInt() == current);
}

// The "Appearance" menu of both windows: the appearance choices, the bound one checked.
#pragma once

#include "library/appearance.h"
#include "library/binding.h"

#include <QObject>

class QActionGroup;
class QMenu;

// The "Appearance" submenu: "System", "Light", "Dark", the bound value checked.
class AppearancePicker : public QObject {
    Q_OBJECT
public:
    AppearancePicker(Binding<StudioAppearance> appearance, QMenu *parent);
    QMenu *menu() const { return m_menu; }
    // Shows the bound value as the checked item, after a change made elsewhere.
    void sync();

private:
    Binding<StudioAppearance> m_appearance;
    QMenu *m_menu;
    QActionGroup *m_group;
};

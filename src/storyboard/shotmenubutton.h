// The "…" button of a card or list row with the per-shot actions.
#pragma once

#include "library/storyboard.h"
#include "widgets/studiowidgets.h"

class QMenu;
class StoryboardActions;

// Its menu is filled each time it opens, from the row and the plan of that moment, so the move
// items follow every change of the plan: "Edit Shot", "Open Scene in Script" (with a scene),
// "Set Status", "Move Earlier", "Move Later", "Duplicate Shot" and "Delete Shot".
class ShotMenuButton : public StudioWidgets::IconButton {
public:
    ShotMenuButton(StoryboardActions &actions, QWidget *parent = nullptr);
    void setRow(const StoryboardRow &row);
    // Fills the menu for the current row (done before it opens).
    void populate();
    QMenu *shotMenu() const { return m_menu; }

private:
    StoryboardActions &m_actions;
    StoryboardRow m_row;
    QMenu *m_menu;
};

// What the storyboard's cards, list rows and shot menus ask of their workspace.
#pragma once

#include "library/storyboard.h"

// Every change goes through the workspace, which turns it into one store update or opens a sheet.
class StoryboardActions {
public:
    virtual ~StoryboardActions() = default;
    // Opens the shot editor on the shot; nothing is stored until it saves.
    virtual void editShot(const Shot &shot) = 0;
    virtual void openScene(const ScriptScene &scene) = 0;
    virtual void setShotStatus(const Shot &shot, ShotStatus status) = 0;
    // Moves the source shot to the target's place; false (and nothing changed) when refused.
    virtual bool reorderShot(const QUuid &source, const QUuid &target) = 0;
    // Opens the shot editor on a copy of the shot.
    virtual void duplicateShot(const Shot &shot) = 0;
    // Asks for confirmation, then deletes.
    virtual void askToDelete(const Shot &shot) = 0;
    // The shots of the same group a shot can move next to, over the current plan.
    virtual Storyboard::Neighbours neighbours(const Shot &shot) const = 0;
};

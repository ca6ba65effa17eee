// The window's production sheets: the breakdown tag sheet and the character bible sheet.
#pragma once

#include "library/studiostate.h"
#include "widgets/followedsheet.h"

#include <QObject>
#include <QUuid>

class BreakdownTagSheet;
class CharacterBibleSheet;
class ProductionView;
class QWidget;

// Each sheet is shown exactly while its request is in the window's state (the tag request's id,
// the character's name); closing the sheet clears the request. Rendered from Studio::render.
class ProductionSheets : public QObject {
public:
    ProductionSheets(StudioState &state, ProductionView &production, QWidget *window);
    ~ProductionSheets() override;

    // Opens and closes the sheets to match the requests.
    void present();

    BreakdownTagSheet *tagSheet() const;
    CharacterBibleSheet *characterSheet() const;

    // The tag sheet's save: tags the selection or every match in one store update, then closes.
    void saveTag(const QString &name, BreakdownDepartment department, bool allMatches);

private:
    void presentTagSheet();
    void presentCharacterSheet();
    // The keyboard goes back to the script when a sheet closes over it.
    void refocus();

    StudioState &m_state;
    ProductionView &m_production;
    QWidget *m_window;
    FollowedSheet<BreakdownTagSheet> m_tagSheet;
    // What the open tag sheet was built for: its request and the project it was made in.
    std::optional<TagEditor> m_tagRequest;
    QUuid m_tagProject;
    FollowedSheet<CharacterBibleSheet> m_characterSheet;
    bool m_openedScene = false;
};

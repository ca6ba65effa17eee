// Presents the breakdown tag sheet and the character bible sheet for the window's requests.
#include "production/productionsheets.h"

#include "library/library.h"
#include "planning/breakdowntagging.h"
#include "production/biblesheetparts.h"
#include "production/breakdowntagsheet.h"
#include "production/characterbiblesheet.h"
#include "production/productionview.h"


using namespace Qt::StringLiterals;

// Keeps two sheets in step with requests held in the window's state: one tags a piece of script
// text, the other shows a character. Each present() hands both current requests to their followed
// sheets, along with a function that builds the sheet and one that runs when it closes. Closing
// clears the request only if it is still the same one, then may return the keyboard to the script.
// Saving a tag works from the request and project copied when the sheet was built, not from the
// current state.
ProductionSheets::ProductionSheets(StudioState &state, ProductionView &production, QWidget *window)
    : QObject(window)
    , m_state(state)
    , m_production(production)
    , m_window(window)
{
}

ProductionSheets::~ProductionSheets() = default;

BreakdownTagSheet *ProductionSheets::tagSheet() const
{
    return m_tagSheet.get();
}

CharacterBibleSheet *ProductionSheets::characterSheet() const
{
    return m_characterSheet.get();
}

void ProductionSheets::present()
{
    presentTagSheet();
    presentCharacterSheet();
}

void ProductionSheets::presentTagSheet()
{
    const std::optional<TagEditor> &request = m_state.tagEditor();
    // Copied by value so that the closing handler compares against the request seen here, whatever
    // the state holds by then.
    const QUuid id = request ? request->id : QUuid();
    m_tagSheet.follow(
        request,
        [&] {
            m_tagRequest = request;
            // saveTag() compares this with the store, since the request's text ranges mean nothing
            // in another project.
            m_tagProject = m_state.library().selected();
            const Draft draft = m_state.library().draft();
            const QList<BreakdownItem> items = draft.planning && draft.planning->tagCatalog
                                                   ? draft.planning->tagCatalog->items
                                                   : QList<BreakdownItem>();
            return new BreakdownTagSheet(request->excerpt, request->matches.size(), items,
                                         [this](const QString &name, BreakdownDepartment department, bool all) {
                                             saveTag(name, department, all);
                                         },
                                         m_window);
        },
        [this, id] {
            // A newer request made before this render keeps its own sheet.
            if (m_state.tagEditor() && m_state.tagEditor()->id == id)
                m_state.setTagEditor(std::nullopt);
            refocus();
        });
}

void ProductionSheets::saveTag(const QString &name, BreakdownDepartment department, bool allMatches)
{
    // Empty only until the first tag sheet has been built.
    if (!m_tagRequest)
        return;
    Library &library = m_state.library();
    if (!BibleSheetParts::isStillOpen(library, m_tagProject)) {
        library.setError(u"The project this text was selected in is no longer open, so the tag was not saved."_s);
        return;
    }
    // With three matches, saving for all gives three ranges to tag; otherwise the list holds just
    // the selected range.
    const QList<TextRange> ranges = allMatches ? m_tagRequest->matches : QList<TextRange>{m_tagRequest->range};
    const QList<ScriptScene> scenes = library.analysis().scenes;
    library.update([&](Draft &draft) {
        for (const TextRange &range : ranges)
            tag(draft, range, name, department, std::nullopt, scenes);
    });
    // Clearing the request is what closes the sheet, at the next present(). The refusal above
    // returns earlier and so leaves the request in place.
    m_state.setTagEditor(std::nullopt);
}

void ProductionSheets::presentCharacterSheet()
{
    const std::optional<CharacterFocus> &focus = m_state.characterFocus();
    const QString name = focus ? focus->name : QString();
    m_characterSheet.follow(
        focus,
        [&] {
            // Reset for each new sheet, or a scene opened from an earlier one would keep this one
            // from giving the keyboard back.
            m_openedScene = false;
            return new CharacterBibleSheet(
                m_state.library(), focus->name,
                [this](const ScriptScene &scene) {
                    // openScene() already asks the editor to jump to the scene, and the closing
                    // handler reads this flag to avoid a second editor request after it.
                    m_openedScene = true;
                    m_production.openScene(scene);
                },
                [this](const QString &character) { m_production.exportCastSides(character); }, m_window);
        },
        [this, name] {
            if (m_state.characterFocus() && m_state.characterFocus()->name == name)
                m_state.setCharacterFocus(std::nullopt);
            // A scene opened from the sheet has already put the script where it belongs.
            if (!m_openedScene)
                refocus();
        });
}

void ProductionSheets::refocus()
{
    // In other workspaces the script is not what lies under the sheet, so no focus is requested.
    if (m_state.workspace() == Workspace::script)
        m_state.requestEditor(EditorCommand::focusing());
}

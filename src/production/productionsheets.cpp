// Presents the breakdown tag sheet and the character bible sheet for the window's requests.
#include "production/productionsheets.h"

#include "library/library.h"
#include "planning/breakdowntagging.h"
#include "production/biblesheetparts.h"
#include "production/breakdowntagsheet.h"
#include "production/characterbiblesheet.h"
#include "production/productionview.h"


using namespace Qt::StringLiterals;

namespace {

// Closes a sheet whose request went away, without its own closing handler acting again.
template <typename Dialog>
void dismiss(QPointer<Dialog> &dialog)
{
    if (!dialog)
        return;
    Dialog *closing = dialog;
    dialog = nullptr;
    QObject::disconnect(closing, &QDialog::finished, nullptr, nullptr);
    closing->done(QDialog::Rejected);
    closing->deleteLater();
}

} // namespace

ProductionSheets::ProductionSheets(StudioState &state, ProductionView &production, QWidget *window)
    : QObject(window)
    , m_state(state)
    , m_production(production)
    , m_window(window)
{
}

BreakdownTagSheet *ProductionSheets::tagSheet() const
{
    return m_tagSheet;
}

CharacterBibleSheet *ProductionSheets::characterSheet() const
{
    return m_characterSheet;
}

void ProductionSheets::present()
{
    presentTagSheet();
    presentCharacterSheet();
}

void ProductionSheets::presentTagSheet()
{
    const std::optional<TagEditor> &request = m_state.tagEditor();
    if (m_tagSheet && (!request || request->id != m_tagRequest->id))
        dismiss(m_tagSheet);
    if (!request || m_tagSheet)
        return;
    m_tagRequest = request;
    m_tagProject = m_state.library().selected();
    const Draft draft = m_state.library().draft();
    const QList<BreakdownItem> items =
        draft.planning && draft.planning->tagCatalog ? draft.planning->tagCatalog->items : QList<BreakdownItem>();
    m_tagSheet = new BreakdownTagSheet(request->excerpt, request->matches.size(), items,
                                       [this](const QString &name, BreakdownDepartment department, bool all) {
                                           saveTag(name, department, all);
                                       },
                                       m_window);
    m_tagSheet->setAttribute(Qt::WA_DeleteOnClose);
    const QUuid id = request->id;
    connect(m_tagSheet, &QDialog::finished, this, [this, id] {
        m_tagSheet = nullptr;
        if (m_state.tagEditor() && m_state.tagEditor()->id == id)
            m_state.setTagEditor(std::nullopt);
        refocus();
    });
    m_tagSheet->open();
}

void ProductionSheets::saveTag(const QString &name, BreakdownDepartment department, bool allMatches)
{
    if (!m_tagRequest)
        return;
    Library &library = m_state.library();
    if (!BibleSheetParts::isStillOpen(library, m_tagProject)) {
        library.setError(u"The project this text was selected in is no longer open, so the tag was not saved."_s);
        return;
    }
    const QList<TextRange> ranges = allMatches ? m_tagRequest->matches : QList<TextRange>{m_tagRequest->range};
    const QList<ScriptScene> scenes = library.analysis().scenes;
    library.update([&](Draft &draft) {
        for (const TextRange &range : ranges)
            tag(draft, range, name, department, std::nullopt, scenes);
    });
    m_state.setTagEditor(std::nullopt);
}

void ProductionSheets::presentCharacterSheet()
{
    const std::optional<CharacterFocus> &focus = m_state.characterFocus();
    if (m_characterSheet && (!focus || focus->name != m_characterName))
        dismiss(m_characterSheet);
    if (!focus || m_characterSheet)
        return;
    m_characterName = focus->name;
    m_openedScene = false;
    m_characterSheet = new CharacterBibleSheet(
        m_state.library(), focus->name,
        [this](const ScriptScene &scene) {
            m_openedScene = true;
            m_production.openScene(scene);
        },
        [this](const QString &name) { m_production.exportCastSides(name); }, m_window);
    m_characterSheet->setAttribute(Qt::WA_DeleteOnClose);
    const QString name = focus->name;
    connect(m_characterSheet, &QDialog::finished, this, [this, name] {
        m_characterSheet = nullptr;
        if (m_state.characterFocus() && m_state.characterFocus()->name == name)
            m_state.setCharacterFocus(std::nullopt);
        if (!m_openedScene)
            refocus();
    });
    m_characterSheet->open();
}

void ProductionSheets::refocus()
{
    if (m_state.workspace() == Workspace::script)
        m_state.requestEditor(EditorCommand::focusing());
}

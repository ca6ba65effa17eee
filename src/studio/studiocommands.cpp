#include "studio/studiocommands.h"

#include "library/action.h"
#include "library/library.h"
#include "memos/voicememospanel.h"
#include "memos/voicememossheet.h"
#include "planning/projectplanning.h"
#include "studio/inspectorfigures.h"
#include "studio/projectdetailssheet.h"
#include "studio/scenepicker.h"
#include "studio/snapshotnamesheet.h"
#include "studio/studiostate.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

StudioCommands::StudioCommands(StudioState &state, Binding<bool> showsLibrary, QWidget *window)
    : QObject(window)
    , m_state(state)
    , m_showsLibrary(std::move(showsLibrary))
    , m_window(window)
{
    connect(&CommandBus::instance(), &CommandBus::posted, this, &StudioCommands::command);
    // Presenting on the next turn lets a burst of state changes settle into one decision.
    connect(&m_state, &StudioState::changed, this, [this] { QTimer::singleShot(0, this, &StudioCommands::present); });
    connect(&m_state.library(), &Library::changed, this,
            [this] { QTimer::singleShot(0, this, &StudioCommands::present); });
}

void StudioCommands::command(const QString &name, const QVariant &object)
{
    const std::optional<Action> action = actionNamed(name);
    if (!action)
        return;
    switch (*action) {
    case Action::new_:
        m_state.setProjectEdit(ProjectEdit{});
        break;
    case Action::open:
        if (m_state.library().importDraft() && m_showsLibrary.set)
            m_showsLibrary.set(false);
        break;
    case Action::goToScene:
        m_state.setShowScenePicker(true);
        break;
    case Action::voiceMemos:
        if (!(m_showsLibrary.get && m_showsLibrary.get()) && !m_state.isShowingProductionMemos())
            m_state.setShowsVoiceMemos(true);
        break;
    case Action::rewrite:
        m_state.setRewriteMode(commandValue<RewriteMode>(object));
        break;
    case Action::snapshot:
        snapshot(QString());
        break;
    case Action::namedSnapshot:
        m_state.setSnapshotEdit(SnapshotEdit{QUuid::createUuid(), std::nullopt, QString()});
        break;
    default:
        break; // the view state's own commands
    }
    present();
}

void StudioCommands::snapshot(const QString &name)
{
    m_state.library().update([&](Draft &draft) { takeSnapshot(draft, name); });
    m_state.switchWorkspace(Workspace::script);
    m_state.setInspector(Inspector::history);
    m_state.setShowInspector(true);
    m_state.setFocused(false);
}

void StudioCommands::saveSnapshotName(const QString &name)
{
    const std::optional<SnapshotEdit> edit = m_state.snapshotEdit();
    if (!edit)
        return;
    if (edit->snapshotID) {
        const QUuid id = *edit->snapshotID;
        m_state.library().update([&](Draft &draft) { renameSnapshot(draft, id, name); });
    } else {
        snapshot(name);
    }
    m_state.setSnapshotEdit(std::nullopt);
    present();
}

void StudioCommands::confirmRestore()
{
    if (const std::optional<Snapshot> snapshot = m_state.restore()) {
        m_state.library().update([&](Draft &draft) { InspectorFigures::restoreSnapshot(draft, *snapshot); });
        m_state.setSelectedScene(1);
        m_state.requestEditor(EditorCommand::jump(TextRange{0, 0}));
    }
    m_state.setRestore(std::nullopt);
    present();
}

void StudioCommands::pickScene(const ScriptScene &scene)
{
    m_state.setPickedScene(scene);
    m_state.setShowScenePicker(false);
    present();
}

void StudioCommands::pickerClosed()
{
    m_state.setShowScenePicker(false);
    const std::optional<ScriptScene> scene = m_state.pickedScene();
    if (!scene)
        return;
    m_state.setPickedScene(std::nullopt);
    openScene(*scene);
}

void StudioCommands::openScene(const ScriptScene &scene)
{
    m_state.setSelectedScene(scene.number);
    m_state.switchWorkspace(Workspace::script);
    m_state.requestEditor(EditorCommand::jump(scene.range));
}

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

void StudioCommands::present()
{
    Library &library = m_state.library();

    // Project details.
    const std::optional<ProjectEdit> &edit = m_state.projectEdit();
    if (m_projectSheet && (!edit || edit->identity() != m_projectSheetIdentity))
        dismiss(m_projectSheet);
    if (edit && !m_projectSheet) {
        const std::optional<Draft> project = edit->draft;
        m_projectSheetIdentity = edit->identity();
        m_projectSheet = new ProjectDetailsSheet(project, [this, project](const ProjectDetails &details) {
            Library &store = m_state.library();
            if (!project) {
                store.add(details.newDraft());
                if (m_showsLibrary.set)
                    m_showsLibrary.set(false);
            } else if (store.selected() == project->id) {
                store.update([&](Draft &draft) { details.applyTo(draft); });
            }
        }, m_window);
        m_projectSheet->setAttribute(Qt::WA_DeleteOnClose);
        const QString identity = m_projectSheetIdentity;
        connect(m_projectSheet, &QDialog::finished, this, [this, identity] {
            m_projectSheet = nullptr;
            if (m_state.projectEdit() && m_state.projectEdit()->identity() == identity)
                m_state.setProjectEdit(std::nullopt);
        });
        m_projectSheet->open();
    }

    // Snapshot name.
    const std::optional<SnapshotEdit> &naming = m_state.snapshotEdit();
    if (m_snapshotSheet && (!naming || naming->id != m_snapshotSheetID))
        dismiss(m_snapshotSheet);
    if (naming && !m_snapshotSheet) {
        m_snapshotSheetID = naming->id;
        m_snapshotSheet = new SnapshotNameSheet(naming->snapshotID.has_value(), naming->name,
                                                [this](const QString &name) { saveSnapshotName(name); }, m_window);
        m_snapshotSheet->setAttribute(Qt::WA_DeleteOnClose);
        const QUuid id = m_snapshotSheetID;
        connect(m_snapshotSheet, &QDialog::finished, this, [this, id] {
            m_snapshotSheet = nullptr;
            if (m_state.snapshotEdit() && m_state.snapshotEdit()->id == id)
                m_state.setSnapshotEdit(std::nullopt);
        });
        m_snapshotSheet->open();
    }

    // Go to Scene: the jump waits until the picker has gone.
    if (m_picker && !m_state.showScenePicker()) {
        dismiss(m_picker);
        pickerClosed();
    }
    if (m_state.showScenePicker() && !m_picker) {
        const Draft draft = library.draft();
        const QSet<int> bookmarks = draft.planning ? draft.planning->bookmarkedSceneNumbers() : QSet<int>();
        m_picker = new ScenePicker(library.analysis().scenes, bookmarks,
                                   [this](const ScriptScene &scene) { pickScene(scene); }, m_window);
        m_picker->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_picker, &QDialog::finished, this, [this] {
            m_picker = nullptr;
            pickerClosed();
        });
        m_picker->open();
    }

    // Compare Revisions: the sheet reads the project as it was when it opened.
    const std::optional<ComparisonRequest> &comparison = m_state.comparison();
    if (m_comparisonSheet && (!comparison || comparison->id != m_comparisonID))
        dismiss(m_comparisonSheet);
    if (comparison && !m_comparisonSheet) {
        m_comparisonID = comparison->id;
        m_comparisonSheet = new RevisionComparisonView(library.draft(), comparison->snapshotID,
                                                       [this](const ScriptScene &scene) { openScene(scene); }, m_window);
        m_comparisonSheet->setAttribute(Qt::WA_DeleteOnClose);
        const QUuid id = m_comparisonID;
        connect(m_comparisonSheet, &QDialog::finished, this, [this, id] {
            m_comparisonSheet = nullptr;
            if (m_state.comparison() && m_state.comparison()->id == id)
                m_state.setComparison(std::nullopt);
        });
        m_comparisonSheet->open();
    }

    // Voice memos, filed against the whole project; a new project gets a new panel.
    if (m_memoSheet && (!m_state.showsVoiceMemos() || m_memoSheetProject != library.selected()))
        dismiss(m_memoSheet);
    if (m_state.showsVoiceMemos() && !m_memoSheet) {
        m_memoSheetProject = library.selected();
        m_memoSheet = new VoiceMemosSheet(library, [this] { m_state.setShowsVoiceMemos(false); }, m_window);
        m_memoSheet->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_memoSheet, &QDialog::finished, this, [this] {
            m_memoSheet = nullptr;
            m_state.setShowsVoiceMemos(false);
        });
        m_memoSheet->open();
    }
    if (m_memoSheet)
        m_memoSheet->panel()->render();

    // Restore confirmation.
    const std::optional<Snapshot> &restore = m_state.restore();
    if (m_restoreAlert && (!restore || restore->id != m_restoreID))
        dismiss(m_restoreAlert);
    if (restore && !m_restoreAlert) {
        m_restoreID = restore->id;
        // Sheets on this platform show no title bar, so the title is also the alert's main text.
        auto *alert = new QMessageBox(QMessageBox::NoIcon, u"Restore this snapshot?"_s, u"Restore this snapshot?"_s,
                                      QMessageBox::NoButton, m_window);
        alert->setInformativeText(u"Your current script will be saved as a new snapshot first."_s);
        alert->setWindowModality(Qt::WindowModal);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->addButton(QMessageBox::Cancel);
        QPushButton *confirm = alert->addButton(u"Restore"_s, QMessageBox::AcceptRole);
        alert->setDefaultButton(confirm);
        m_restoreAlert = alert;
        connect(alert, &QMessageBox::buttonClicked, this, [this, confirm](QAbstractButton *button) {
            m_restoreAlert = nullptr;
            if (button == confirm)
                confirmRestore();
        });
        connect(alert, &QDialog::finished, this, [this] {
            m_restoreAlert = nullptr;
            m_state.setRestore(std::nullopt);
        });
        alert->open();
    }

    // The store's error text.
    const std::optional<QString> &error = library.error();
    if (m_errorAlert && !error)
        dismiss(m_errorAlert);
    if (error && !m_errorAlert) {
        auto *alert = new QMessageBox(QMessageBox::Warning, u"Inkwarden"_s, *error, QMessageBox::Ok, m_window);
        alert->setWindowModality(Qt::WindowModal);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        m_errorAlert = alert;
        connect(alert, &QDialog::finished, this, [this] {
            m_errorAlert = nullptr;
            m_state.library().setError(std::nullopt);
        });
        alert->open();
    }
}

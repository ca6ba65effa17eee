/*
 * Turns posted commands into requests held by StudioState, and those requests into sheets and
 * alerts. command() mostly just sets a request; Studio::render() calls present(), which gives each
 * request to follow() with one function that builds the window and another for its closing.
 * Choices made in a sheet come back through callbacks that change the project or the view state.
 * Most closing functions clear the request, so that it does not still stand at the next present().
 */
#include "studio/studiocommands.h"

#include "library/action.h"
#include "library/inspectorfigures.h"
#include "library/library.h"
#include "library/studiostate.h"
#include "memos/voicememospanel.h"
#include "memos/voicememossheet.h"
#include "planning/projectplanning.h"
#include "studio/projectdetailssheet.h"
#include "studio/scenepicker.h"
#include "studio/snapshotnamesheet.h"

#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

StudioCommands::StudioCommands(StudioState &state, Binding<bool> showsLibrary, QWidget *window)
    : QObject(window)
    , m_state(state)
    , m_showsLibrary(std::move(showsLibrary))
    , m_window(window)
{
    // Studio connects to the same signal before it creates this object, so StudioState::perform()
    // has already run for a command by the time it arrives here.
    connect(&CommandBus::instance(), &CommandBus::posted, this, &StudioCommands::command);
}

void StudioCommands::command(const QString &name, const QVariant &object)
{
    const std::optional<Action> action = actionNamed(name);
    if (!action)
        return;
    switch (*action) {
    case Action::new_:
        // An edit without a draft is what present() takes as a new project.
        m_state.setProjectEdit(ProjectEdit{});
        break;
    case Action::open:
        // The bookshelf is left only after importDraft() reports success, and the binding may have
        // no setter.
        if (m_state.library().importDraft() && m_showsLibrary.set)
            m_showsLibrary.set(false);
        break;
    case Action::goToScene:
        m_state.setShowScenePicker(true);
        break;
    case Action::voiceMemos:
        // Ignored behind the bookshelf and while the production memos are up. A binding without a
        // getter counts as the bookshelf not showing.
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
        // With no snapshot ID, saveSnapshotName() takes a new snapshot instead of renaming one.
        m_state.setSnapshotEdit(SnapshotEdit{QUuid::createUuid(), std::nullopt, QString()});
        break;
    default:
        break; // the view state's own commands
    }
}

void StudioCommands::snapshot(const QString &name)
{
    m_state.library().update([&](Draft &draft) { takeSnapshot(draft, name); });
    // Brings the new snapshot into view in the history. Studio::render() displays the inspector
    // only in the Script workspace and outside focused mode, so the workspace and the focused flag
    // are set as well.
    m_state.switchWorkspace(Workspace::script);
    m_state.setInspector(Inspector::history);
    m_state.setShowInspector(true);
    m_state.setFocused(false);
}

void StudioCommands::saveSnapshotName(const QString &name)
{
    const std::optional<SnapshotEdit> edit = m_state.snapshotEdit();
    // The first Save clears the request, so a second one before the sheet goes away takes no
    // further snapshot.
    if (!edit)
        return;
    if (edit->snapshotID) {
        const QUuid id = *edit->snapshotID;
        m_state.library().update([&](Draft &draft) { renameSnapshot(draft, id, name); });
    } else {
        snapshot(name);
    }
    m_state.setSnapshotEdit(std::nullopt);
}

void StudioCommands::confirmRestore()
{
    if (const std::optional<Snapshot> snapshot = m_state.restore()) {
        m_state.library().update([&](Draft &draft) { InspectorFigures::restoreSnapshot(draft, *snapshot); });
        // Scene numbers may mean other scenes in the restored script, so the selection goes back
        // to the first.
        m_state.setSelectedScene(1);
        // The restored script may lack the scene the storyboard was narrowed to.
        m_state.setStoryboardScope(StoryboardScope::all());
        m_state.requestEditor(EditorCommand::jump(TextRange{0, 0}));
    }
    m_state.setRestore(std::nullopt);
}

void StudioCommands::pickScene(const ScriptScene &scene)
{
    // Stored before the picker is dismissed, so that pickerClosed() finds the scene; the jump is
    // made there and not here.
    m_state.setPickedScene(scene);
    m_state.setShowScenePicker(false);
}

void StudioCommands::focusScript()
{
    // Closing a sheet gives the focus back to the script, never to the button that opened it.
    if (m_state.workspace() == Workspace::script)
        m_state.requestEditor(EditorCommand::focusing());
}

void StudioCommands::pickerClosed()
{
    m_state.setShowScenePicker(false);
    const std::optional<ScriptScene> scene = m_state.pickedScene();
    if (!scene)
        return;
    // Taken out before it is opened, because both the closing function and present() call this. If
    // scene 7 was picked, the first call opens it and the second finds nothing and returns.
    m_state.setPickedScene(std::nullopt);
    openScene(*scene);
}

void StudioCommands::openScene(const ScriptScene &scene)
{
    m_state.setSelectedScene(scene.number);
    m_state.switchWorkspace(Workspace::script);
    // A request rather than a direct call, since Studio drops the editor in the other workspaces
    // and it may not exist again until the next render.
    m_state.requestEditor(EditorCommand::jump(scene.range));
}

void StudioCommands::present()
{
    // The building functions below capture this call's locals by reference and so must run within
    // it. Callbacks that stay with a sheet capture this, or copies, instead.
    Library &library = m_state.library();

    const std::optional<ProjectEdit> &edit = m_state.projectEdit();
    m_projectSheet.follow(edit, [&] {
        const std::optional<Draft> project = edit->draft;
        return new ProjectDetailsSheet(project, [this, project](const ProjectDetails &details) {
            Library &store = m_state.library();
            if (!project) {
                store.add(details.newDraft());
                if (m_showsLibrary.set)
                    m_showsLibrary.set(false);
            } else if (store.selected() == project->id) {
                // update() works on the current project, so the details are dropped if another
                // project was selected while the sheet was open.
                store.update([&](Draft &draft) { details.applyTo(draft); });
            }
        }, m_window);
    }, [this] {
        m_state.setProjectEdit(std::nullopt);
        focusScript();
    });

    const std::optional<SnapshotEdit> &naming = m_state.snapshotEdit();
    m_snapshotSheet.follow(naming, [&] {
        return new SnapshotNameSheet(naming->snapshotID.has_value(), naming->name,
                                     [this](const QString &name) { saveSnapshotName(name); }, m_window);
    }, [this] {
        m_state.setSnapshotEdit(std::nullopt);
        focusScript();
    });

    // Go to Scene: the jump waits until the picker has gone.
    m_picker.follow(m_state.showScenePicker(), [&] {
        const Draft draft = library.draft();
        const QSet<int> bookmarks = draft.planning ? draft.planning->bookmarkedSceneNumbers() : QSet<int>();
        return new ScenePicker(library.analysis().scenes, bookmarks,
                               [this](const ScriptScene &scene) { pickScene(scene); }, m_window);
    }, [this] {
        // Checked before pickerClosed() clears the pick: with a scene picked the editor is asked
        // just for the jump, otherwise only for the focus.
        if (!m_state.pickedScene())
            focusScript();
        pickerClosed();
    });
    if (!m_state.showScenePicker())
        pickerClosed();

    // Compare Revisions: the sheet reads the project as it was when it opened.
    m_comparisonSheet.follow(m_state.comparison(), [&] {
        return new RevisionComparisonView(library.draft(), m_state.comparison()->snapshotID,
                                          [this](const ScriptScene &scene) { openScene(scene); }, m_window);
    }, [this] {
        // A scene opened from the sheet asks for its own jump after this.
        m_state.setComparison(std::nullopt);
        focusScript();
    });

    // Voice memos, filed against the whole project; a new project gets a new panel.
    const std::optional<QUuid> memos =
        m_state.showsVoiceMemos() ? std::optional<QUuid>(library.selected()) : std::nullopt;
    m_memoSheet.follow(memos, [&] {
        return new VoiceMemosSheet(library, [this] { m_state.setShowsVoiceMemos(false); }, m_window);
    }, [this] {
        m_state.setShowsVoiceMemos(false);
        focusScript();
    });
    // The builder runs only when a sheet is made, so an open one is brought up to date here on
    // each call.
    if (m_memoSheet)
        m_memoSheet->panel()->render();

    // The rewrite sheet, opened in the requested mode with the find bar's text.
    m_rewriteView.follow(
        m_state.rewriteMode(),
        [&] { return new RewriteView(library, *m_state.rewriteMode(), m_state.query(), m_window); },
        [this] {
            m_state.setRewriteMode(std::nullopt);
            focusScript();
        });

    m_restoreAlert.follow(m_state.restore(), [&] {
        // Sheets on this platform show no title bar, so the title is also the alert's main text.
        auto *alert = new QMessageBox(QMessageBox::NoIcon, u"Restore this snapshot?"_s, u"Restore this snapshot?"_s,
                                      QMessageBox::NoButton, m_window);
        alert->setInformativeText(u"Your current script will be saved as a new snapshot first."_s);
        alert->addButton(QMessageBox::Cancel);
        QPushButton *confirm = alert->addButton(u"Restore"_s, QMessageBox::AcceptRole);
        alert->setDefaultButton(confirm);
        StudioWidgets::widenAlert(alert);
        // A message box emits buttonClicked before it closes, so a confirmed restore is done and
        // its request cleared when the closing function looks at it.
        connect(alert, &QMessageBox::buttonClicked, this, [this, confirm](QAbstractButton *button) {
            if (button == confirm)
                confirmRestore();
        });
        return alert;
    }, [this] {
        // Still requested: cancelled. A confirmed restore has cleared it and asked for its own jump.
        if (m_state.restore())
            focusScript();
        m_state.setRestore(std::nullopt);
    });

    // A long export, shown until it ends; closing the sheet cancels it. Before the error alert,
    // which may carry its failure.
    m_exportSheet.follow(library.exportStatus(), [&] { return new ExportProgressSheet(library, m_window); },
                         [this] { m_state.library().cancelExport(); });
    if (m_exportSheet)
        m_exportSheet->render();

    m_errorAlert.follow(library.error(), [&] {
        auto *alert = new QMessageBox(QMessageBox::Warning, u"Inkwarden"_s, *library.error(), QMessageBox::Ok, m_window);
        StudioWidgets::widenAlert(alert);
        return alert;
    }, [this] {
        // Otherwise the same error would still be set at the next present().
        m_state.library().setError(std::nullopt);
        focusScript();
    });
}

#pragma once

#include "library/appearance.h"
#include "library/binding.h"
#include "library/studiostate.h"
#include "studio/inspectorpanel.h"

#include <QUuid>
#include <QWidget>

class FindBar;
class Library;
class ProductionSheets;
class ProductionView;
class QSettings;
class QStackedWidget;
class ScriptEditor;
class Sidebar;
class StatusBar;
class StudioCommands;
class SceneBoardView;
class StudioToolbar;
class StoryboardView;

class WritingRoom;

// The project window's layout while a project is open: the sidebar, the current workspace, the
// inspector and the status bar. It keeps no project data; it shows the store and its own view
// state, and re-renders after either changed (once per turn of the event loop).
class Studio : public QWidget {
    Q_OBJECT
public:
    // Settings: where the editor settings live; none means the application's own.
    Studio(Library &library, Binding<StudioAppearance> appearance, Binding<bool> showsLibrary,
           QSettings *settings = nullptr, QWidget *parent = nullptr);
    ~Studio() override;

    StudioState &state() { return *m_state; }
    Library &library() const { return m_library; }

    // Brings every view up to date now, instead of on the next turn.
    void render();

    Sidebar *sidebar() const { return m_sidebar; }
    WritingRoom *writingRoom() const { return m_writingRoom; }
    FindBar *findBar() const { return m_findBar; }
    StatusBar *statusBar() const { return m_statusBar; }
    InspectorPanel *inspectorPanel() const { return m_inspector; }
    // The editor of the Script workspace, once it has been shown.
    ScriptEditor *editor() const;
    // The widget shown for the current workspace.
    QWidget *workspaceView() const;
    // The commands, sheets and alerts of the window.
    StudioCommands *commands() const { return m_commands; }
    SceneBoardView *sceneBoard() const { return m_board; }
    StoryboardView *storyboard() const { return m_storyboard; }
    StudioToolbar *toolbar() const { return m_toolbar; }
    ProductionView *productionView() const { return m_production; }
    // The breakdown tag sheet and the character bible sheet.
    ProductionSheets *productionSheets() const { return m_productionSheets; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

public:
    // Folds every change of one event-loop turn into one render; new views are rendered from
    // render(), never from a change signal of their own.
    void scheduleRender();

private:
    void command(const QString &name, const QVariant &object);
    // Puts the keyboard focus in the script when the Script workspace is shown.
    void focusScript();
    // Gives the keyboard to the main view of the workspace just entered (the script page in
    // Script), rather than to whichever control follows the one hidden with the old workspace.
    void focusWorkspace();

    Library &m_library;
    Binding<StudioAppearance> m_appearance;
    Binding<bool> m_showsLibrary;
    StudioState *m_state;
    QUuid m_project;
    bool m_renderPending = false;
    bool m_viewsStale = false;
    Workspace m_shownWorkspace = Workspace::script;

    Sidebar *m_sidebar;
    QWidget *m_sidebarRule;
    QStackedWidget *m_workspaces;
    QWidget *m_scriptColumn;
    FindBar *m_findBar;
    QWidget *m_findRule;
    WritingRoom *m_writingRoom;
    QWidget *m_inspectorRule;
    InspectorPanel *m_inspector;
    StatusBar *m_statusBar;
    StudioCommands *m_commands;
    SceneBoardView *m_board;
    StoryboardView *m_storyboard;
    ProductionView *m_production;
    ProductionSheets *m_productionSheets;
    StudioToolbar *m_toolbar;
};

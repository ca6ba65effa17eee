#include "studio/studio.h"

#include "library/action.h"
#include "library/library.h"
#include "production/productionsheets.h"
#include "production/productionview.h"
#include "storyboard/storyboardview.h"
#include "studio/editor/scripteditor.h"
#include "studio/inspectorpanel.h"
#include "studio/sceneboard.h"
#include "studio/sidebar.h"
#include "studio/statusbar.h"
#include "studio/studiocommands.h"
#include "studio/studiotoolbar.h"
#include "studio/writingroom.h"
#include "widgets/studiowidgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace StudioWidgets;

Studio::Studio(Library &library, Binding<StudioAppearance> appearance, Binding<bool> showsLibrary,
               QSettings *settings, QWidget *parent)
    : QWidget(parent)
    , m_library(library)
    , m_appearance(std::move(appearance))
    , m_showsLibrary(std::move(showsLibrary))
    , m_state(new StudioState(library, settings, this))
    , m_project(library.draft().id)
{
    initSymbols();
    setObjectName(QStringLiteral("studio"));

    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);

    auto *main = new QHBoxLayout();
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    m_sidebar = new Sidebar(*m_state, m_showsLibrary, this);
    m_sidebar->setFixedWidth(228);
    main->addWidget(m_sidebar);
    m_sidebarRule = new Rule(Qt::Vertical, this);
    main->addWidget(m_sidebarRule);

    m_workspaces = new QStackedWidget(this);
    m_scriptColumn = new QWidget(m_workspaces);
    m_scriptColumn->setObjectName(QStringLiteral("scriptColumn"));
    auto *script = new QVBoxLayout(m_scriptColumn);
    script->setContentsMargins(0, 0, 0, 0);
    script->setSpacing(0);
    m_findBar = new FindBar(*m_state, m_scriptColumn);
    script->addWidget(m_findBar);
    m_findRule = new Rule(Qt::Horizontal, m_scriptColumn);
    script->addWidget(m_findRule);
    m_writingRoom = new WritingRoom(*m_state, m_scriptColumn);
    script->addWidget(m_writingRoom, 1);
    m_workspaces->addWidget(m_scriptColumn);
    m_board = new SceneBoardView(*m_state, m_workspaces);
    m_workspaces->addWidget(m_board);
    m_storyboard = new StoryboardView(*m_state, m_workspaces);
    m_workspaces->addWidget(m_storyboard);
    m_production = new ProductionView(*m_state, m_workspaces);
    m_workspaces->addWidget(m_production);
    main->addWidget(m_workspaces, 1);

    m_inspectorRule = new Rule(Qt::Vertical, this);
    main->addWidget(m_inspectorRule);
    m_inspector = new InspectorPanel(*m_state, this);
    m_inspector->setFixedWidth(244);
    main->addWidget(m_inspector);
    frame->addLayout(main, 1);

    frame->addWidget(new Rule(Qt::Horizontal, this));
    m_statusBar = new StatusBar(*m_state, this);
    frame->addWidget(m_statusBar);

    connect(m_state, &StudioState::changed, this, &Studio::scheduleRender);
    connect(&m_library, &Library::changed, this, [this] {
        // The window follows a change of the current project with its per-project reset.
        const QUuid project = m_library.draft().id;
        if (project != m_project) {
            m_project = project;
            m_state->projectChanged();
            focusScript();
        }
        scheduleRender();
    });
    connect(&CommandBus::instance(), &CommandBus::posted, this, &Studio::command);
    m_commands = new StudioCommands(*m_state, m_showsLibrary, this);
    m_toolbar = new StudioToolbar(*m_state, *m_commands, m_showsLibrary, m_appearance, this);
    m_productionSheets = new ProductionSheets(*m_state, *m_production, this);
    render();
}

Studio::~Studio() = default;

void Studio::command(const QString &name, const QVariant &object)
{
    const std::optional<Action> action = actionNamed(name);
    if (action)
        m_state->perform(*action, object);
}

void Studio::changeEvent(QEvent *event)
{
    // A new appearance: the views that pick colours when rendering pick them again.
    if (event->type() == QEvent::PaletteChange)
        scheduleRender();
    QWidget::changeEvent(event);
}

void Studio::showEvent(QShowEvent *event)
{
    // Coming from the bookshelf, typing goes to the script, never to a button that happened to
    // take the focus (the project button's menu would switch projects on a typed letter).
    QWidget::showEvent(event);
    focusScript();
    if (m_viewsStale)
        render();
}

void Studio::focusScript()
{
    // A request, not a direct focus: the editor of the project being shown may not exist yet.
    if (m_state->workspace() == Workspace::script)
        m_state->requestEditor(EditorCommand::focusing());
}

void Studio::scheduleRender()
{
    if (m_renderPending)
        return;
    m_renderPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_renderPending)
            render();
    });
}

void Studio::render()
{
    m_renderPending = false;
    // Sheets may be asked for from the bookshelf too (a new project), so they follow first.
    m_commands->present();
    m_toolbar->render();
    if (m_showsLibrary.get && m_showsLibrary.get()) {
        // Hidden behind the bookshelf: the views catch up when the window is shown again.
        m_viewsStale = true;
        return;
    }
    m_viewsStale = false;
    const bool focused = m_state->focused();
    const Workspace workspace = m_state->workspace();
    m_sidebar->setVisible(!focused);
    m_sidebarRule->setVisible(!focused);
    const bool inspector = m_state->showInspector() && !focused && workspace == Workspace::script;
    m_inspectorRule->setVisible(inspector);
    m_inspector->setVisible(inspector);
    m_workspaces->setCurrentIndex(int(allWorkspaces().indexOf(workspace)));

    // The editor first: after a change made elsewhere it reads the script into lines, which the
    // store's analysis that the other views show is then built from.
    if (workspace == Workspace::script) {
        m_findBar->setVisible(m_state->showSearch());
        m_findRule->setVisible(m_state->showSearch());
        if (m_state->showSearch())
            m_findBar->render();
        m_writingRoom->render();
    } else {
        m_writingRoom->dropEditor();
    }
    if (inspector)
        m_inspector->render();
    if (!focused)
        m_sidebar->render();
    if (workspace == Workspace::board)
        m_board->render();
    if (workspace == Workspace::storyboard)
        m_storyboard->render();
    if (workspace == Workspace::production)
        m_production->render();
    m_statusBar->render();
    m_productionSheets->present();
    if (RewriteView *rewrite = m_commands->rewriteView())
        rewrite->render();
    if (workspace != m_shownWorkspace) {
        m_shownWorkspace = workspace;
        focusWorkspace();
    }
}

void Studio::focusWorkspace()
{
    QWidget *view = nullptr;
    switch (m_state->workspace()) {
    case Workspace::script:
        // The find command has put the keyboard in the find field.
        if (!m_state->searchField())
            view = m_writingRoom->editor();
        break;
    case Workspace::board:
        view = m_board->mainView();
        break;
    case Workspace::storyboard:
        view = m_storyboard->mainView();
        break;
    case Workspace::production:
        view = m_production->mainView();
        break;
    }
    if (view)
        view->setFocus(Qt::OtherFocusReason);
}

ScriptEditor *Studio::editor() const
{
    return m_writingRoom->editor();
}

QWidget *Studio::workspaceView() const
{
    return m_workspaces->currentWidget();
}

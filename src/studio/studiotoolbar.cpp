/*
 * Builds the project window's toolbar and keeps it in step with the window's state. Clicks flow
 * outwards: each handler writes to StudioState, calls StudioCommands or the Library, or sets the
 * library binding, and changes no item itself. The result comes back through render(), which
 * re-reads the state and sets visibility, the checked segment and enabled states. The toolbar
 * starts out hidden as a child of the studio widget; an event filter on that widget lets attach()
 * move it into the main window that holds it.
 */
#include "studio/studiotoolbar.h"

#include "library/action.h"
#include "library/exportformat.h"
#include "library/library.h"
#include "library/palette.h"
#include "library/studiostate.h"
#include "studio/studiocommands.h"
#include "widgets/appearancepicker.h"
#include "widgets/symbols.h"
#include "widgets/toolsymbols.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QKeySequence>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

// Parsed once, on the first call; later calls return the same object. StrictMode turns malformed
// text into an invalid URL instead of a repaired one, and the constructor then hides the link.
const QUrl &StudioToolbar::supportAddress()
{
    static const QUrl address(u"https://inkwarden.example/support"_s, QUrl::StrictMode);
    return address;
}

namespace {

// Tinted when drawn, so the toolbar follows the appearance without re-making its icons.
QIcon symbol(const QString &name)
{
    return Symbols::themed(name, Palette::Color::text, 16);
}

} // namespace

// The order matters in two places: buildTools() must run before render(), which uses
// m_compareRevisions, and the items must exist before the event filter is installed, since a Show
// or Hide event leads straight to render().
StudioToolbar::StudioToolbar(StudioState &state, StudioCommands &commands, Binding<bool> showsLibrary,
                             Binding<StudioAppearance> appearance, QWidget *studio)
    : QToolBar(u"Toolbar"_s, studio)
    , m_state(state)
    , m_commands(commands)
    , m_showsLibrary(std::move(showsLibrary))
    , m_studio(studio)
{
    initToolSymbols();
    setObjectName(u"studioToolbar"_s);
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(16, 16));

    // The donation link, at the leading end. No badge artwork is bundled, so it shows its text.
    m_support = addAction(u"Support Inkwarden"_s, this, [] {
        // openUrl() lets the desktop pick a program by the address's scheme, so anything but https
        // is refused here, even when the URL is valid.
        if (supportAddress().isValid() && supportAddress().scheme() == u"https"_s)
            QDesktopServices::openUrl(supportAddress());
    });
    m_support->setToolTip(u"Support Inkwarden on its donation page"_s);
    m_support->setVisible(supportAddress().isValid());
    if (auto *button = qobject_cast<QToolButton *>(widgetForAction(m_support)))
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // The workspace picker, in the centre.
    auto *leading = new QWidget(this);
    // Two expanding blanks, one on each side of the picker, share the free width equally. The
    // picker is thus centred between the donation link and the items on the right, not in the
    // window as a whole.
    leading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The action returned by addWidget() is what gets stored: a widget in a QToolBar is shown and
    // hidden through its action, not through its own setVisible().
    m_studioItems.append(addWidget(leading));
    auto *picker = new QWidget(this);
    picker->setAccessibleName(u"Workspace"_s);
    auto *segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    m_workspaceGroup = new QButtonGroup(this);
    m_workspaceGroup->setExclusive(true);
    for (Workspace workspace : allWorkspaces()) {
        auto *segment = new QToolButton(picker);
        segment->setText(rawValue(workspace));
        segment->setCheckable(true);
        segment->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // A button's id is its workspace's position in allWorkspaces(), so the first has id 0. The
        // click handler turns the id back into a workspace, and render() finds the button from the
        // workspace; both rely on the same list order.
        m_workspaceGroup->addButton(segment, int(allWorkspaces().indexOf(workspace)));
        segments->addWidget(segment);
        m_segments.append(segment);
    }
    // The picker asks for the switch; the checked segment follows the window's workspace on render.
    connect(m_workspaceGroup, &QButtonGroup::idClicked, this, [this](int id) {
        // idClicked comes from user clicks only, so the setChecked() in render() cannot loop back
        // into another switch.
        m_state.switchWorkspace(allWorkspaces().value(id));
    });
    m_studioItems.append(addWidget(picker));
    auto *trailing = new QWidget(this);
    trailing->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_studioItems.append(addWidget(trailing));

    m_library = addAction(symbol(u"books.vertical"_s), u"Library"_s, this, [this] {
        if (m_showsLibrary.set)
            m_showsLibrary.set(true);
    });
    // Only the tooltip names the keys; no shortcut is set on the action here. NativeText spells
    // them the platform's way, such as Ctrl+Shift+L on Windows.
    m_library->setToolTip(u"Return to Project Library (%1)"_s.arg(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L).toString(QKeySequence::NativeText)));
    if (auto *button = qobject_cast<QToolButton *>(widgetForAction(m_library)))
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_find = addAction(symbol(u"magnifyingglass"_s), u"Find in Script"_s, this, [this] { findInScript(); });
    m_find->setToolTip(u"Find in Script"_s);
    m_voiceMemos = addAction(symbol(u"mic"_s), u"Voice Memos"_s, this,
                             [this] { m_state.setShowsVoiceMemos(true); });
    m_voiceMemos->setToolTip(u"Voice Memos (%1)"_s.arg(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M).toString(QKeySequence::NativeText)));
    m_focus = addAction(symbol(u"arrow.up.left.and.arrow.down.right"_s), u"Focus Mode"_s, this,
                        [this] { toggleFocus(); });
    m_inspector = addAction(symbol(u"sidebar.trailing"_s), u"Toggle Inspector"_s, this,
                            [this] { toggleInspector(); });
    m_inspector->setToolTip(u"Toggle Inspector"_s);
    m_studioItems << m_library << m_find << m_voiceMemos << m_focus << m_inspector;

    m_tools = new QMenu(u"Tools"_s, this);
    buildTools(std::move(appearance));
    auto *tools = new QToolButton(this);
    tools->setText(u"Tools"_s);
    tools->setIcon(symbol(u"slider.horizontal.3"_s));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tools->setPopupMode(QToolButton::InstantPopup);
    tools->setMenu(m_tools);
    m_toolsButton = tools;
    m_studioItems.append(addWidget(tools));

    m_export = new QMenu(u"Export"_s, this);
    connect(m_export, &QMenu::aboutToShow, this, &StudioToolbar::rebuildExport);
    // Filled once now as well, so exportMenu() has entries before the menu is first opened.
    rebuildExport();
    auto *exports = new QToolButton(this);
    exports->setText(u"Export"_s);
    exports->setIcon(symbol(u"square.and.arrow.up"_s));
    exports->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    exports->setPopupMode(QToolButton::InstantPopup);
    exports->setMenu(m_export);
    m_exportButton = exports;
    m_studioItems.append(addWidget(exports));

    // The window renders the toolbar with its other views, once per turn; showing and hiding the
    // project window (the bookshelf flag) reaches it here.
    m_studio->installEventFilter(this);
    // The application puts the project window into its main window after building it.
    hide();
    // Succeeds at once if the studio widget already sits in a main window; otherwise the toolbar
    // stays hidden, as it would be drawn over the studio widget.
    attach();
    // Tries again when control returns to the event loop, and does nothing if already attached.
    // With the toolbar as receiver, the call is dropped if the toolbar is destroyed first.
    QTimer::singleShot(0, this, &StudioToolbar::attach);
    render();
}

void StudioToolbar::buildTools(Binding<StudioAppearance> appearance)
{
    m_tools->addAction(u"Go to Scene\u2026"_s, this, [this] { m_state.setShowScenePicker(true); });
    // A menu title's ampersand is written twice, or it marks the next letter as a mnemonic.
    m_tools->addAction(u"Find && Replace\u2026"_s, this, [this] { m_state.setRewriteMode(RewriteMode::replace); });
    m_tools->addAction(u"Rename Character\u2026"_s, this, [this] { m_state.setRewriteMode(RewriteMode::rename); });
    QMenu *format = m_tools->addMenu(u"Format Line"_s);
    // Each entry captures its element by value, because the loop variable is gone when the entry
    // is clicked.
    for (Element element : allElements()) {
        format->addAction(rawValue(element), this, [this, element] {
            m_state.switchWorkspace(Workspace::script);
            m_state.requestEditor(EditorCommand::applying(element));
        });
    }
    m_tools->addSeparator();
    QMenu *snapshots = m_tools->addMenu(u"Snapshots"_s);
    snapshots->addAction(u"Save Snapshot"_s, this, [this] { m_commands.snapshot(QString()); });
    snapshots->addAction(u"Save Named Snapshot\u2026"_s, this,
                         [this] { m_state.setSnapshotEdit(SnapshotEdit{QUuid::createUuid(), std::nullopt, QString()}); });
    // Kept in a member so that render() can disable it while the draft has no snapshots.
    m_compareRevisions = snapshots->addAction(u"Compare Revisions\u2026"_s, this, [this] {
        m_state.setComparison(ComparisonRequest{QUuid::createUuid(), std::nullopt});
    });
    QMenu *project = m_tools->addMenu(u"Project"_s);
    project->addAction(u"New Screenplay\u2026"_s, this, [this] { m_state.setProjectEdit(ProjectEdit{}); });
    project->addAction(u"Import Screenplay\u2026"_s, this, [this] { m_commands.command(name(Action::open), {}); });
    // The draft is read at the click, not when the menu is built, so the request carries the
    // details as they then stand.
    project->addAction(u"Edit Screenplay Details\u2026"_s, this,
                       [this] { m_state.setProjectEdit(ProjectEdit{m_state.library().draft()}); });
    project->addAction(u"Save Library"_s, this, [this] { m_state.library().save(); });
    // The binding is moved into the picker and must not be used after this. Syncing at each
    // opening picks up an appearance changed while the menu was closed.
    m_picker = new AppearancePicker(std::move(appearance), m_tools);
    connect(m_tools, &QMenu::aboutToShow, m_picker, &AppearancePicker::sync);
}

// Runs at each opening, so the list follows the library's current formats. clear() also deletes
// the old entries, which the menu owns, so they don't pile up. The new ones hold a reference to
// the library, which must outlive them.
void StudioToolbar::rebuildExport()
{
    m_export->clear();
    Library &library = m_state.library();
    for (ExportFormat format : library.exportFormats())
        m_export->addAction(rawValue(format), this, [&library, format] { library.exportAs(format); });
}

void StudioToolbar::findInScript()
{
    m_state.switchWorkspace(Workspace::script);
    m_state.setShowSearch(true);
    m_state.setSearchField(true);
}

// focused() is read after the switch, so the flip starts from whatever state the switch left.
void StudioToolbar::toggleFocus()
{
    m_state.switchWorkspace(Workspace::script);
    m_state.setFocused(!m_state.focused());
}

// Flips the inspector only where it can be seen: in Script, outside focus mode. Elsewhere the flag
// may be on while nothing shows, and a flip would turn it off. So from focus mode with the flag
// already on, a click leaves focus mode and keeps the inspector on.
void StudioToolbar::toggleInspector()
{
    if (!m_state.focused() && m_state.workspace() == Workspace::script) {
        m_state.setShowInspector(!m_state.showInspector());
        return;
    }
    m_state.switchWorkspace(Workspace::script);
    m_state.setFocused(false);
    m_state.setShowInspector(true);
}

void StudioToolbar::render()
{
    // A binding without a getter counts as a project being shown.
    const bool project = !(m_showsLibrary.get && m_showsLibrary.get());
    for (QAction *item : std::as_const(m_studioItems))
        item->setVisible(project);
    // button() returns null for an id it doesn't know, such as the -1 of a workspace that isn't in
    // the list; the previous segment then stays checked.
    if (QAbstractButton *segment = m_workspaceGroup->button(int(allWorkspaces().indexOf(m_state.workspace()))))
        segment->setChecked(true);
    // The Production workspace's Memos tab already shows the panel.
    m_voiceMemos->setEnabled(!m_state.isShowingProductionMemos());
    // Nothing to compare before the first snapshot.
    m_compareRevisions->setEnabled(!m_state.library().draft().snapshots.isEmpty());
    // m_shownFocused starts empty and equals neither true nor false, so the first render sets the
    // text, tooltip and icon. Later ones return early unless the mode has changed; updates needed
    // on every render belong above this point.
    const bool focused = m_state.focused();
    if (m_shownFocused == focused)
        return;
    m_shownFocused = focused;
    m_focus->setText(focused ? u"Exit Focus Mode"_s : u"Focus Mode"_s);
    m_focus->setToolTip(m_focus->text());
    m_focus->setIcon(symbol(focused ? u"arrow.down.right.and.arrow.up.left"_s : u"arrow.up.left.and.arrow.down.right"_s));
}

// ParentChange reaches the studio widget only when its own parent changes; when an ancestor is
// moved to another window, the Show that follows does the work. The base class's result is passed
// on, so the studio widget still gets its events.
bool StudioToolbar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_studio) {
        switch (event->type()) {
        case QEvent::Show:
            attach();
            render();
            break;
        case QEvent::Hide:
            render();
            break;
        case QEvent::ParentChange:
            attach();
            break;
        default:
            break;
        }
    }
    return QToolBar::eventFilter(watched, event);
}

// Can be called repeatedly: it returns early without a main window or when already in the right
// one. addToolBar() makes the main window the toolbar's parent, and so its owner in place of the
// studio widget. The final show() undoes the constructor's hide().
void StudioToolbar::attach()
{
    auto *window = qobject_cast<QMainWindow *>(m_studio->window());
    if (!window || parentWidget() == window)
        return;
    window->setUnifiedTitleAndToolBarOnMac(true);
    window->addToolBar(Qt::TopToolBarArea, this);
    show();
}

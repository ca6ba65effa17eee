#pragma once

#include "library/appearance.h"
#include "library/binding.h"

#include <QList>
#include <QToolBar>
#include <QUrl>

#include <optional>

class AppearancePicker;
class QAction;
class QButtonGroup;
class QMenu;
class QToolButton;
class StudioState;
class StudioCommands;

// The project window's toolbar: the donation link, always; the workspace picker and the seven
// window items only while a project is shown. It attaches itself to the main window that holds
// the project window.
class StudioToolbar : public QToolBar {
    Q_OBJECT
public:
    // The donation page: a constant of the application, never read from project data.
    static const QUrl &supportAddress();

    StudioToolbar(StudioState &state, StudioCommands &commands, Binding<bool> showsLibrary,
                  Binding<StudioAppearance> appearance, QWidget *studio);

    // Brings labels and enabled states up to date with the window.
    void render();

    QAction *supportItem() const { return m_support; }
    QList<QToolButton *> workspaceSegments() const { return m_segments; }
    QAction *libraryItem() const { return m_library; }
    QAction *findItem() const { return m_find; }
    QAction *voiceMemosItem() const { return m_voiceMemos; }
    QAction *focusItem() const { return m_focus; }
    QAction *inspectorItem() const { return m_inspector; }
    QMenu *toolsMenu() const { return m_tools; }
    QMenu *exportMenu() const { return m_export; }
    // The items shown while a project is open (all but the donation link).
    QList<QAction *> studioItems() const { return m_studioItems; }

    // The toolbar actions.
    void toggleInspector();
    void toggleFocus();
    void findInScript();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTools(Binding<StudioAppearance> appearance);
    void rebuildExport();
    void attach();

    StudioState &m_state;
    StudioCommands &m_commands;
    Binding<bool> m_showsLibrary;
    QWidget *m_studio;

    QAction *m_support;
    QButtonGroup *m_workspaceGroup;
    QList<QToolButton *> m_segments;
    QAction *m_library;
    QAction *m_find;
    QAction *m_voiceMemos;
    QAction *m_focus;
    QAction *m_inspector;
    QMenu *m_tools;
    QAction *m_compareRevisions = nullptr;
    QMenu *m_export;
    QToolButton *m_toolsButton = nullptr;
    QToolButton *m_exportButton = nullptr;
    AppearancePicker *m_picker = nullptr;
    QList<QAction *> m_studioItems;
    std::optional<bool> m_shownFocused;
};

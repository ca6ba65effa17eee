#pragma once

#include "library/binding.h"
#include "model/screenplay.h"
#include "widgets/lazycolumn.h"
#include "widgets/studiowidgets.h"

#include <QAbstractButton>
#include <QList>
#include <QSet>
#include <QUuid>

#include <functional>
#include <optional>
#include <utility>

class QScrollArea;
class QToolButton;
class StudioState;

// One scene of the scene list: its number badge, location and heading, and its bookmark button
// (scenes not yet given an id have none). The list hands it from scene to scene as the user scrolls.
class SceneRow : public QWidget {
public:
    explicit SceneRow(bool hasSceneID, QWidget *parent = nullptr);

    const ScriptScene &scene() const { return m_scene; }
    // The scene to show, or the same scene after an edit: its texts and range may have changed.
    void setScene(const ScriptScene &scene);
    void setBookmarked(bool bookmarked);
    bool isCurrent() const { return m_current; }
    void setCurrent(bool current);
    QAbstractButton *sceneButton() const { return m_button; }
    StudioWidgets::IconButton *bookmarkButton() const { return m_bookmark; }

    std::function<void()> onChoose;
    std::function<void()> onToggleBookmark;
    // A list key (arrows, pages, ends) pressed on the scene button; true when the list took it.
    std::function<bool(int key)> onListKey;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class Button;
    ScriptScene m_scene;
    bool m_current = false;
    std::optional<std::pair<bool, int>> m_bookmarkShown; // bookmarked, for scene number
    QAbstractButton *m_button;
    StudioWidgets::IconButton *m_bookmark = nullptr;
};

// The scene rows, with widgets only for those in view: a long script lists thousands of scenes.
class SceneList : public LazyColumn {
public:
    SceneList(QScrollArea *scroll, QWidget *parent = nullptr);

    // The scenes to list, their bookmarks and how many of them have ids (the first ones); the rows
    // are laid out afresh.
    void setScenes(const QList<ScriptScene> &scenes, const QSet<int> &bookmarks, qsizetype withIDs);
    // The same scenes after an edit (texts and ranges only): the rows in view show them.
    void updateScenes(const QList<ScriptScene> &scenes);
    // The scene marked as current (0 for none).
    void setCurrent(int sceneNumber);
    // Scrolls the scene's row into view.
    SceneRow *reveal(int sceneNumber);
    QList<SceneRow *> shownRows() const;
    // Moves the keyboard from the row to the scene button of the row the key leads to (Up, Down,
    // Page Up, Page Down, Home, End), bringing that row into view; false for any other key.
    bool moveFocus(const SceneRow *from, int key);

    std::function<void(const ScriptScene &)> onChoose;
    std::function<void(int sceneNumber)> onToggleBookmark;

    static constexpr int rowHeight = 7 + 30 + 7;
    static constexpr int spacing = 3;
    static constexpr int margin = 9;

protected:
    QWidget *makeWidget(int kind) override;
    void fillWidget(QWidget *widget, qsizetype row) override;
    void widthChanged() override;
    // The current scene's row (else the first row in view, the last going backwards), so that the
    // list's keys work at once when Tab or Shift+Tab reaches it.
    qsizetype rowEntered(bool next) const override;

private:
    enum Kind { bookmarkableKind, plainKind };
    void layOut();
    qsizetype indexOf(int sceneNumber) const;

    QList<ScriptScene> m_scenes;
    QSet<int> m_bookmarks;
    qsizetype m_withIDs = 0;
    int m_current = 0;
};

// The left column: the project card with its menu, the scene list, New Script and import.
class Sidebar : public StudioWidgets::Fill {
public:
    Sidebar(StudioState &state, Binding<bool> showsLibrary, QWidget *parent = nullptr);
    void render();

    // The rows shown now, in list order (a long list shows only those in view).
    QList<SceneRow *> rows() const { return m_list->shownRows(); }
    // The scene's row when it is shown, else none.
    SceneRow *row(int sceneNumber) const;
    // Scrolls the scene's row into view.
    SceneRow *revealRow(int sceneNumber) { return m_list->reveal(sceneNumber); }
    QString headerTitle() const;
    QString countText() const;
    QString emptyMessage() const; // empty while scenes are listed
    QToolButton *projectButton() const { return m_project; }
    StudioWidgets::IconButton *bookmarkFilter() const { return m_filter; }
    StudioWidgets::IconButton *addSceneButton() const { return m_add; }

private:
    void rebuildProjectMenu();
    void importScreenplay();

    StudioState &m_state;
    Binding<bool> m_showsLibrary;
    QToolButton *m_project;
    StudioWidgets::Label *m_projectTitle;
    StudioWidgets::Label *m_projectAuthor;
    StudioWidgets::Label *m_header;
    StudioWidgets::Label *m_count;
    StudioWidgets::IconButton *m_filter;
    StudioWidgets::IconButton *m_add;
    QScrollArea *m_scroll;
    SceneList *m_list;
    QWidget *m_emptyBox;
    StudioWidgets::Label *m_empty;

    // What the rows were built from, so a render that changes none of it keeps them.
    QList<std::pair<int, bool>> m_builtShape; // number and whether it has an id, per row
    QSet<int> m_builtBookmarks;
    int m_lastSelected = 0;
};

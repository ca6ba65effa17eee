#pragma once

#include "library/binding.h"
#include "model/screenplay.h"
#include "widgets/studiowidgets.h"

#include <QAbstractButton>
#include <QList>
#include <QSet>
#include <QUuid>

#include <optional>
#include <utility>

class QScrollArea;
class QToolButton;
class QVBoxLayout;
class StudioState;

// One scene of the scene list: its number badge, location and heading, and its bookmark button.
class SceneRow : public QWidget {
public:
    SceneRow(const ScriptScene &scene, bool bookmarked, bool hasSceneID, QWidget *parent = nullptr);

    const ScriptScene &scene() const { return m_scene; }
    // The same scene after an edit: its texts and range may have changed, not its number.
    void setScene(const ScriptScene &scene);
    bool isCurrent() const { return m_current; }
    void setCurrent(bool current);
    QAbstractButton *sceneButton() const { return m_button; }
    StudioWidgets::IconButton *bookmarkButton() const { return m_bookmark; }

    std::function<void()> onChoose;
    std::function<void()> onToggleBookmark;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class Button;
    ScriptScene m_scene;
    bool m_current = false;
    QAbstractButton *m_button;
    StudioWidgets::IconButton *m_bookmark = nullptr;
};

// The left column: the project card with its menu, the scene list, New Script and import.
class Sidebar : public StudioWidgets::Fill {
public:
    Sidebar(StudioState &state, Binding<bool> showsLibrary, QWidget *parent = nullptr);
    void render();

    // The rows shown now, in list order.
    QList<SceneRow *> rows() const { return m_rows; }
    SceneRow *row(int sceneNumber) const;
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
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QWidget *m_emptyBox;
    StudioWidgets::Label *m_empty;
    QList<SceneRow *> m_rows;

    // What the rows were built from, so a render that changes none of it keeps them.
    QList<std::pair<int, bool>> m_builtShape; // number and whether it has an id, per row
    QSet<int> m_builtBookmarks;
    int m_lastSelected = 0;
};

#pragma once

#include "model/screenplay.h"
#include "studio/sceneboardlogic.h"
#include "widgets/lazycolumn.h"
#include "widgets/studiowidgets.h"

#include <QList>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class StudioState;

// One scene on the board: its number, move buttons, heading, rewrite status, text and footer. The
// board hands it from scene to scene as the user scrolls; a card for scenes without an id has no
// status menu and no shots button.
class SceneCard : public QWidget {
    Q_OBJECT
public:
    SceneCard(StudioState &state, bool hasSceneID, QWidget *parent = nullptr);

    // The scene to show (or the same one after a change), what the plan holds for it, and how many
    // scenes the script has.
    void setScene(const ScriptScene &scene, const SceneBoard::CardFacts &facts, qsizetype sceneCount);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    const ScriptScene &scene() const { return m_scene; }
    StudioWidgets::IconButton *earlierButton() const { return m_earlier; }
    StudioWidgets::IconButton *laterButton() const { return m_later; }
    // Absent for a scene without an id.
    QToolButton *statusMenu() const { return m_status; }
    QPushButton *openButton() const { return m_open; }
    QPushButton *shotsButton() const { return m_shots; }
    QString text() const;
    StudioWidgets::Label *headingLabel() const { return m_heading; }
    StudioWidgets::Label *textLabel() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void tintStatus();

    StudioState &m_state;
    ScriptScene m_scene;
    SceneBoard::CardFacts m_facts;
    bool m_selected = false;
    StudioWidgets::Label *m_badge;
    StudioWidgets::Label *m_eighths;
    StudioWidgets::IconButton *m_earlier;
    StudioWidgets::IconButton *m_later;
    QToolButton *m_status = nullptr;
    StudioWidgets::Label *m_heading;
    StudioWidgets::Label *m_text;
    QPushButton *m_open;
    QPushButton *m_shots = nullptr;
};

// The board's cards in adaptive columns, with widgets only for the cards in view: a long script has
// thousands of scenes. Tab walks the cards in reading order, row by row.
class SceneGrid : public LazyColumn {
    Q_OBJECT
public:
    SceneGrid(StudioState &state, QScrollArea *scroll, QWidget *parent = nullptr);

    // The cards to show, in order, with their facts; laid out afresh only when the cards are other
    // scenes (or the same in another order), else the cards in view show the new facts in place.
    void setScenes(const QList<ScriptScene> &scenes, const QList<SceneBoard::CardFacts> &facts, qsizetype sceneCount);
    // The scene whose card is marked as chosen (0 for none).
    void setSelected(int sceneNumber);
    qsizetype cardCount() const { return m_scenes.size(); }
    QList<SceneCard *> shownCards() const;
    // Scrolls the scene's card into view and gives it (none when the scene has no card).
    SceneCard *reveal(int sceneNumber);
    int columns() const { return m_columns; }

    static constexpr int minCardWidth = 205;
    static constexpr int cardHeight = 195;
    static constexpr int spacing = 12;

protected:
    QWidget *makeWidget(int kind) override;
    void fillWidget(QWidget *widget, qsizetype row) override;
    void widthChanged() override;

private:
    enum Kind { plannedKind, plainKind };
    void layOut();
    QUuid keyOf(qsizetype index) const;

    StudioState &m_state;
    QList<ScriptScene> m_scenes;
    QList<SceneBoard::CardFacts> m_facts;
    qsizetype m_sceneCount = 0;
    int m_selected = 0;
    int m_columns = 1;
};

// The Scene Board workspace: every scene of the script as a card, narrowed by a find text and a
// rewrite-status filter.
class SceneBoardView : public StudioWidgets::Fill {
    Q_OBJECT
public:
    explicit SceneBoardView(StudioState &state, QWidget *parent = nullptr);
    void render();
    // What takes the keyboard as the workspace is entered: the board of cards.
    QWidget *mainView() const;

    // The cards built now, in board order: those in view (and one holding the keyboard).
    QList<SceneCard *> cards() const;
    // How many scenes the filters keep, built or not.
    qsizetype cardCount() const;
    SceneGrid *grid() const { return m_grid; }
    QLineEdit *queryField() const { return m_query; }
    QToolButton *filterMenu() const { return m_filter; }
    QString headerLine() const;
    // Empty while cards are shown.
    QString emptyText() const;

protected:
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    StudioState &m_state;
    QScrollArea *m_scroll;
    StudioWidgets::Label *m_header;
    QLineEdit *m_query;
    QToolButton *m_filter;
    StudioWidgets::Label *m_empty;
    SceneGrid *m_grid;

    // What the cards were last filled from, so a render that changes none of it only moves the mark.
    QList<ScriptScene> m_shownScenes;
    QList<SceneBoard::CardFacts> m_shownFacts;
    std::optional<SceneBoard::Filter> m_shownFilter;
};

// Moves a scene one place in the script through the store, keeping every scene's id, and selects
// it at its new place. A move the script refuses changes nothing.
void moveScene(StudioState &state, const ScriptScene &scene, int step);
// Sets or clears a scene's rewrite status through the store.
void markRewrite(StudioState &state, const QUuid &sceneID, const std::optional<RewriteStatus> &status);

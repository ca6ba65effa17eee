#pragma once

#include "model/screenplay.h"
#include "studio/sceneboardlogic.h"
#include "widgets/studiowidgets.h"

#include <QList>
#include <QWidget>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class StudioState;

// One scene on the board: its number, move buttons, heading, rewrite status, text and footer.
class SceneCard : public QWidget {
    Q_OBJECT
public:
    SceneCard(StudioState &state, const ScriptScene &scene, const SceneBoard::CardFacts &facts, qsizetype sceneCount,
              bool selected, QWidget *parent = nullptr);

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

    ScriptScene m_scene;
    bool m_selected;
    StudioWidgets::IconButton *m_earlier;
    StudioWidgets::IconButton *m_later;
    QToolButton *m_status = nullptr;
    StudioWidgets::Label *m_heading;
    StudioWidgets::Label *m_text;
    QPushButton *m_open;
    QPushButton *m_shots = nullptr;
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

    QList<SceneCard *> cards() const { return m_cards; }
    QLineEdit *queryField() const { return m_query; }
    QToolButton *filterMenu() const { return m_filter; }
    QString headerLine() const;
    // Empty while cards are shown.
    QString emptyText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutCards();

    StudioState &m_state;
    QScrollArea *m_scroll;
    StudioWidgets::Label *m_header;
    QLineEdit *m_query;
    QToolButton *m_filter;
    StudioWidgets::Label *m_empty;
    QWidget *m_grid;
    QGridLayout *m_gridLayout;
    QList<SceneCard *> m_cards;
    int m_columns = 0;
};

// Moves a scene one place in the script through the store, keeping every scene's id, and selects
// it at its new place. A move the script refuses changes nothing.
void moveScene(StudioState &state, const ScriptScene &scene, int step);
// Sets or clears a scene's rewrite status through the store.
void markRewrite(StudioState &state, const QUuid &sceneID, const std::optional<RewriteStatus> &status);

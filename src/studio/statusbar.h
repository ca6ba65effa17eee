#pragma once

#include "widgets/studiowidgets.h"

class QLineEdit;
class QPushButton;
class StudioState;

// The bar along the bottom of the window: whether the library is saved, then the size of the script.
class StatusBar : public StudioWidgets::Fill {
public:
    explicit StatusBar(StudioState &state, QWidget *parent = nullptr);
    void render();

    // What it shows, in order, for tests: the saved text and the figures on the right.
    QString savedText() const;
    QStringList figures() const;

private:
    StudioState &m_state;
    StudioWidgets::Symbol *m_savedIcon;
    StudioWidgets::Label *m_saved;
    QWidget *m_figures;
    QStringList m_shown;
};

// The find bar above the script: the find text, the match count, previous, next, replace, close.
class FindBar : public StudioWidgets::Fill {
public:
    explicit FindBar(StudioState &state, QWidget *parent = nullptr);
    void render();

    QLineEdit *field() const { return m_field; }
    QString countText() const;
    StudioWidgets::IconButton *previousButton() const { return m_previous; }
    StudioWidgets::IconButton *nextButton() const { return m_next; }
    QPushButton *replaceButton() const { return m_replace; }
    StudioWidgets::IconButton *closeButton() const { return m_close; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    StudioState &m_state;
    QLineEdit *m_field;
    StudioWidgets::Label *m_count;
    StudioWidgets::IconButton *m_previous;
    StudioWidgets::IconButton *m_next;
    QPushButton *m_replace;
    StudioWidgets::IconButton *m_close;
};

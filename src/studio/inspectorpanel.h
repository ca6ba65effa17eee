/*
 * Declares a panel widget with three pages and a small bar widget that stores a fraction and
 * paints itself. The panel works on a StudioState it holds by reference, and gives its child
 * controls and displayed texts out through const accessors. Building and refreshing are separate
 * steps: there is one build method per page, while refreshing goes through render(), with private
 * counterparts for Draft and History.
 */
#pragma once

#include "widgets/studiowidgets.h"

#include <QList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class StudioState;

// The bar that fills to the word goal.
class GoalBar : public QWidget {
public:
    explicit GoalBar(QWidget *parent = nullptr);
    void setFraction(double fraction);
    double fraction() const { return m_fraction; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fraction = 0;
};

// The inspector of the Script workspace: a tab picker over Draft (elements, word goal, cast),
// Notes and History.
class InspectorPanel : public StudioWidgets::Fill {
    Q_OBJECT
public:
    explicit InspectorPanel(StudioState &state, QWidget *parent = nullptr);
    void render();

    // Draft
    QList<QAbstractButton *> elementButtons() const { return m_elements; }
    // The accessors hand out plain pointers to widgets the panel keeps using, so callers must not
    // delete them.
    QToolButton *goalMenu() const { return m_goalMenu; }
    QString wordCountText() const;
    QString goalText() const;
    GoalBar *goalBar() const { return m_goalBar; }
    QString pageSummary() const;
    QString castMessage() const; // empty while cast rows are shown
    // Returned by value: a list fetched earlier does not follow later changes to the member.
    QList<QAbstractButton *> castFindButtons() const { return m_castFind; }
    QList<QToolButton *> castBibleButtons() const { return m_castBible; }
    // Each cast row's figures as shown ("7 w · 1 sc").
    QStringList castFigures() const;
    // Notes
    QPlainTextEdit *notesEditor() const { return m_notes; }
    // History
    QPushButton *saveSnapshotButton() const { return m_saveSnapshot; }
    QPushButton *compareButton() const { return m_compare; }
    QString historyMessage() const; // empty while rows are shown
    QList<QToolButton *> snapshotMenus() const { return m_snapshotMenus; }
    QStringList snapshotTitles() const;

private:
    QWidget *buildDraft();
    QWidget *buildNotes();
    QWidget *buildHistory();
    void renderDraft();
    void renderHistory();
    void addCastRow(const QString &characterName);

    // A reference, not a copy, so the state object must outlive the panel.
    StudioState &m_state;
    // These pointers have no initialisers, so the constructor must set them before an accessor or
    // render() reads them.
    QButtonGroup *m_tabs;
    QStackedWidget *m_pages;

    QList<QAbstractButton *> m_elements;
    QToolButton *m_goalMenu;
    StudioWidgets::Label *m_wordCount;
    StudioWidgets::Label *m_goal;
    GoalBar *m_goalBar;
    StudioWidgets::Label *m_pageSummary;
    StudioWidgets::Label *m_castEmpty;
    QVBoxLayout *m_castRows;
    QList<QWidget *> m_castWidgets;
    QList<QAbstractButton *> m_castFind;
    QList<QToolButton *> m_castBible;
    QStringList m_castNames;

    QPlainTextEdit *m_notes;

    QPushButton *m_saveSnapshot;
    QPushButton *m_compare;
    StudioWidgets::Label *m_historyEmpty;
    QVBoxLayout *m_historyRows;
    QList<QWidget *> m_historyWidgets;
    QList<QToolButton *> m_snapshotMenus;
    QStringList m_snapshotTitles;
    QList<QUuid> m_builtSnapshots;
};

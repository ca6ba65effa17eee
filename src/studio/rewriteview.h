// The rewrite sheet: find and replace over the whole script, and renaming a character everywhere.
#pragma once

#include "model/scriptreplacement.h"
#include "revisions/characterrename.h"
#include "revisions/rewrite.h"
#include "revisions/rewritemode.h"
#include "widgets/studiowidgets.h"

#include <QAbstractListModel>
#include <QDialog>
#include <QList>
#include <QListView>
#include <QString>
#include <QStringList>

#include <optional>

class Library;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The preview rows of a list of replacements: the scene label and the line before and after,
// worked out only for the rows the list draws. With ticks, a row's check state says whether the
// replacement is included.
class RewritePreviewModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { sceneLabelRole = Qt::UserRole + 1, beforeRole, afterRole, idRole };

    explicit RewritePreviewModel(bool selectable, QObject *parent = nullptr);

    // A new list resets the rows; the same list only refreshes the ticks.
    void show(const Rewrite::Listing &rows, const QString &source, const QList<ScriptScene> &scenes,
              const Rewrite::Ticks &ticks);
    const Rewrite::Listing &rows() const { return m_rows; }
    bool selectable() const { return m_selectable; }

    // The list view asks for an index of every row as it lays them out: made here without the
    // general checks, which cost more than the layout itself on a long list.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    // The user ticked or unticked the replacement with this id.
    void includedChanged(qsizetype id, bool included);

private:
    bool m_selectable;
    Rewrite::Listing m_rows;
    QString m_source;
    Rewrite::SceneLabels m_labels{{}};
    Rewrite::Ticks m_ticks;
};

// The scrolling list of preview cards; Ctrl+C copies the chosen rows as they read.
class RewritePreviewList : public QListView {
    Q_OBJECT
public:
    explicit RewritePreviewList(RewritePreviewModel *model, QWidget *parent = nullptr);

protected:
    // A change of ticks alone repaints the rows: the list view answers any other change of data by
    // placing every row again, a batch at a time from the first, and a long list lost its place
    // and the row under the pointer.
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) override;
    void keyPressEvent(QKeyEvent *event) override;
    // End and Page Down first place the rows still waiting for their batch, so they reach them.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
};

// An empty list's stand-in: a symbol, a title and, sometimes, a line of description.
class RewriteEmptyState : public QWidget {
public:
    explicit RewriteEmptyState(QWidget *parent = nullptr);
    void show(const QString &symbol, const QString &title, const QString &description = QString());
    QString title() const;
    QString description() const;

private:
    StudioWidgets::Symbol *m_symbol;
    StudioWidgets::Label *m_title;
    StudioWidgets::Label *m_description;
};

// The sheet itself. It reads the open project on every render and changes it in one store update
// per rewrite, then closes; when the script changed under it, it stays open and says so instead.
class RewriteView : public QDialog {
    Q_OBJECT
public:
    RewriteView(Library &library, RewriteMode mode, const QString &query, QWidget *parent = nullptr);

    RewriteMode mode() const { return m_mode; }
    const Rewrite::Listing &listing() const { return m_listed; }
    QList<ScriptReplacement> replacements() const { return m_listed.replacements(); }
    QList<ScriptReplacement> selectedReplacements() const;
    const std::optional<CharacterRenamePlan> &plan() const { return m_plan; }

    QToolButton *modeButton(RewriteMode mode) const;
    QLineEdit *findField() const { return m_find; }
    QLineEdit *replacementField() const { return m_replacement; }
    QCheckBox *matchCaseBox() const { return m_matchCase; }
    QLabel *countLabel() const;
    QPushButton *selectAllButton() const { return m_selectAll; }
    QPushButton *clearSelectionButton() const { return m_clearSelection; }
    RewritePreviewModel *replacePreview() const { return m_replaceModel; }
    RewritePreviewModel *renamePreview() const { return m_renameModel; }
    RewriteEmptyState *replaceEmptyState() const { return m_replaceEmpty; }
    RewriteEmptyState *renameEmptyState() const { return m_renameEmpty; }
    QComboBox *characterPicker() const { return m_character; }
    QLineEdit *newNameField() const { return m_newName; }
    QLabel *summaryLabel() const;
    QLabel *mergeLabel() const;
    QLabel *noteLabel() const;
    QLabel *problemLabel() const;
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *replaceButton() const { return m_replaceButton; }
    QPushButton *renameButton() const { return m_renameButton; }
    // Whether the replacement list or the rename preview is showing rows (else the empty state).
    bool showsReplaceList() const;
    bool showsRenameList() const;

public Q_SLOTS:
    // Draws the current project's state; the window calls it in its render.
    void render();
    void setMode(RewriteMode mode);
    void selectAll();
    void clearSelection();
    void setIncluded(qsizetype id, bool included);
    // "Replace Selected" and "Rename Character".
    void replaceSelected();
    void renameCharacter();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildReplace();
    QWidget *buildRename();
    void renderReplace(const Draft &draft);
    void renderRename(const Draft &draft);
    void focusMode();
    void showProblem(const std::optional<QString> &problem);

    Library &m_library;
    RewriteMode m_mode;
    Rewrite::Ticks m_ticks;
    QString m_shownSource;     // the script the list and plan were made from
    bool m_rendered = false;
    Rewrite::Listing m_listed;
    Rewrite::Derived m_derived;
    QStringList m_characters;
    // Set to the first character when the rename first shows, so that finding and replacing
    // never reads the cast.
    std::optional<QString> m_chosenCharacter;
    std::optional<CharacterRenamePlan> m_plan;
    std::optional<QString> m_problem;

    QButtonGroup *m_modes;
    QStackedWidget *m_pages;
    QLineEdit *m_find;
    QLineEdit *m_replacement;
    QCheckBox *m_matchCase;
    StudioWidgets::Label *m_count;
    QPushButton *m_selectAll;
    QPushButton *m_clearSelection;
    QStackedWidget *m_replaceContent;
    RewritePreviewModel *m_replaceModel;
    RewriteEmptyState *m_replaceEmpty;
    QComboBox *m_character;
    QLineEdit *m_newName;
    StudioWidgets::Label *m_summary;
    StudioWidgets::Label *m_merge;
    QStackedWidget *m_renameContent;
    RewritePreviewModel *m_renameModel;
    RewriteEmptyState *m_renameEmpty;
    StudioWidgets::Label *m_note;
    StudioWidgets::Label *m_problemLabel;
    QPushButton *m_cancel;
    QPushButton *m_replaceButton;
    QPushButton *m_renameButton;
};

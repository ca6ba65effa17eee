// The "Compare Revisions" sheet: two version pickers and one foldable card per changed scene.
#pragma once

#include "model/draft.h"
#include "revisions/revisioncomparison.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// One column of an unfolded card: its title, then one row per line, marked lines tinted. Painted
// in one widget, so a scene of thousands of lines unfolds without a widget per line.
class RevisionColumn : public QWidget {
public:
    RevisionColumn(const QString &title, const QList<RevisionComparison::MarkedLine> &lines, bool before,
                   QWidget *parent = nullptr);

    // The rows as they read: prefix and text, or a single space for an empty line.
    QStringList rowTexts() const;
    // Whether each row is marked.
    QList<bool> marks() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void layOut(int width) const;

    QString m_title;
    QList<RevisionComparison::MarkedLine> m_lines;
    bool m_before;
    mutable int m_laidWidth = -1;
    mutable QList<int> m_tops;     // of each row
    mutable QList<int> m_heights;  // of each row
    mutable int m_height = 0;
};

// One changed scene: the disclosure label, the unfolded columns and, when the scene is still in
// the script, the button that opens it.
class RevisionCard : public QWidget {
public:
    RevisionCard(const RevisionChange &change, bool expanded, std::function<void(bool)> toggled,
                 std::function<void()> openScene, QWidget *parent = nullptr);

    const RevisionChange &change() const { return m_change; }
    bool isExpanded() const { return m_columns != nullptr; }
    QToolButton *disclosure() const { return m_disclosure; }
    QPushButton *openButton() const { return m_open; }
    // The label's texts, top to bottom.
    QStringList labelTexts() const;
    RevisionColumn *beforeColumn() const { return m_beforeColumn; }
    RevisionColumn *afterColumn() const { return m_afterColumn; }

    void setExpanded(bool expanded);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    RevisionChange m_change;
    std::function<void(bool)> m_toggled;
    QVBoxLayout *m_column;
    QToolButton *m_disclosure;
    QList<QLabel *> m_labels;
    QWidget *m_columns = nullptr;
    RevisionColumn *m_beforeColumn = nullptr;
    RevisionColumn *m_afterColumn = nullptr;
    QPushButton *m_open = nullptr;
};

// The sheet. It only reads the project it was given; "Open Current Scene" closes it and then hands
// the scene of the current script to its caller.
class RevisionComparisonView : public QDialog {
    Q_OBJECT
public:
    RevisionComparisonView(const Draft &draft, const std::optional<QUuid> &initialSnapshot,
                           std::function<void(const ScriptScene &)> openScene, QWidget *parent = nullptr);

    QComboBox *fromPicker() const { return m_from; }
    QComboBox *toPicker() const { return m_to; }
    QLabel *countLabel() const { return m_count; }
    QCheckBox *productionOnlyToggle() const { return m_productionOnly; }
    QPushButton *doneButton() const { return m_done; }
    // The title of the empty state, or "" while cards are shown.
    QString emptyTitle() const;

    std::optional<QUuid> fromID() const { return m_fromID; }
    std::optional<QUuid> toID() const { return m_toID; }
    const QList<RevisionChange> &shownChanges() const { return m_shown; }
    QList<RevisionCard *> cards() const { return m_cards; }

    // Chooses a version by snapshot id (nothing: the current script); every card folds.
    void setFromID(const std::optional<QUuid> &id);
    void setToID(const std::optional<QUuid> &id);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QComboBox *versionPicker(const QString &title, QLayout *row);
    void pickerChosen(QComboBox *picker);
    void render();
    void setExpanded(const RevisionKey &key, bool expanded);
    void openScene(const RevisionChange &change);

    Draft m_draft;
    std::function<void(const ScriptScene &)> m_openScene;
    std::optional<QUuid> m_fromID;
    std::optional<QUuid> m_toID;
    QSet<RevisionKey> m_expanded;

    // What the cards were last built from.
    std::optional<std::pair<std::optional<QUuid>, std::optional<QUuid>>> m_compared;
    QList<RevisionChange> m_changes;
    QList<RevisionChange> m_shown;
    bool m_builtProductionOnly = false;
    bool m_built = false;

    QComboBox *m_from;
    QComboBox *m_to;
    QLabel *m_count;
    QCheckBox *m_productionOnly;
    QStackedWidget *m_content;
    QScrollArea *m_scroll;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QLabel *m_emptyTitle;
    QPushButton *m_done;
    QList<RevisionCard *> m_cards;
};

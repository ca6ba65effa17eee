// The "Quick Add Shots" sheet: several shots for one scene from a pasted list or a coverage template.
#pragma once

#include "library/storyboard.h"
#include "planning/shotlist.h"

#include <QDialog>
#include <QList>
#include <QUuid>

#include <functional>

class QButtonGroup;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
namespace StudioWidgets {
class Label;
}

// Reads its rows again after every change; the add button hands the chosen scene and one new
// shot per row to `add` and leaves closing to the caller. Nothing is stored by the sheet itself.
class QuickShotsSheet : public QDialog {
    Q_OBJECT
public:
    QuickShotsSheet(const std::optional<QUuid> &sceneID, QuickAddMode mode, const QList<ScriptScene> &scenes,
                    const QList<QUuid> &sceneIDs, std::function<void(const std::optional<QUuid> &, const QList<Shot> &)> add,
                    QWidget *parent = nullptr);

    QuickAddMode mode() const { return m_mode; }
    void setMode(QuickAddMode mode);
    const std::optional<QUuid> &sceneID() const { return m_sceneID; }
    QList<ShotListEntry> rows() const;
    // The template preview's lines, "title|framing" each.
    QStringList previewLines() const;

    QComboBox *scenePicker() const { return m_scene; }
    QComboBox *framingPicker() const { return m_framing; }
    QComboBox *templatePicker() const { return m_template; }
    QPlainTextEdit *listEditor() const { return m_list; }
    QPushButton *modeButton(QuickAddMode mode) const;
    QPushButton *addButton() const { return m_add; }
    QPushButton *cancelButton() const { return m_cancel; }

public Q_SLOTS:
    void addShots();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void focusSource();
    void applyAppearance();

    std::optional<QUuid> m_sceneID;
    QuickAddMode m_mode;
    QList<QUuid> m_sceneIDs;
    std::function<void(const std::optional<QUuid> &, const QList<Shot> &)> m_onAdd;
    QList<ShotListEntry> m_rows;

    QComboBox *m_scene;
    QButtonGroup *m_modes;
    QStackedWidget *m_pages;
    QComboBox *m_framing;
    QPlainTextEdit *m_list;
    QComboBox *m_template;
    QWidget *m_preview;
    QVBoxLayout *m_previewLines;
    QPushButton *m_cancel;
    QPushButton *m_add;
};

// The small sheet in which a script supervisor records a shot's preferred take and coverage notes.
#pragma once

#include "planning/shootscene.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// It hands the texts to `save`, which answers whether they were stored: the caller closes the
// sheet; when the shot is gone the sheet stays open and says so, so nothing typed is lost.
class CoverageNoteSheet : public QDialog {
    Q_OBJECT
public:
    CoverageNoteSheet(const PlannedShot &row, std::function<bool(const QString &take, const QString &notes)> save,
                      QWidget *parent = nullptr);

    const PlannedShot &row() const { return m_row; }
    QLabel *heading() const { return m_heading; }
    QLineEdit *takeField() const { return m_take; }
    QPlainTextEdit *notesField() const { return m_notes; }
    QLabel *message() const { return m_message; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }

public Q_SLOTS:
    void save();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitNotes();

    PlannedShot m_row;
    std::function<bool(const QString &, const QString &)> m_onSave;
    QLabel *m_heading;
    QLineEdit *m_take;
    QPlainTextEdit *m_notes;
    QLabel *m_message;
    QPushButton *m_cancel;
    QPushButton *m_save;
};

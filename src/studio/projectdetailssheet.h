#pragma once

#include "model/draft.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the project details sheet hands back when the user saves; never stored.
struct ProjectDetails {
    QString title;
    QString author;
    std::optional<ProjectFormat> format;
    QString draftLabel;
    QString contact;
    QString basedOn;

    friend bool operator==(const ProjectDetails &, const ProjectDetails &) = default;

    // The form's texts as saved: trimmed, a blank title becoming "Untitled Screenplay".
    static ProjectDetails fromForm(const QString &title, const QString &author, std::optional<ProjectFormat> format,
                                   const QString &draftLabel, const QString &contact, const QString &basedOn);
    // A new, empty project with these details and every other field at its default.
    Draft newDraft() const;
    // Writes the details into a project, leaving its script, notes, goal, snapshots and the rest.
    void applyTo(Draft &draft) const;
};

// The form that names a new screenplay or edits the title-page details of the current one.
// It takes its values once, when built; "Cancel" (Escape) changes nothing.
class ProjectDetailsSheet : public QDialog {
    Q_OBJECT
public:
    // Without a project the sheet creates one.
    ProjectDetailsSheet(const std::optional<Draft> &draft, std::function<void(const ProjectDetails &)> save,
                        QWidget *parent = nullptr);

    bool creating() const { return m_creating; }
    QLabel *heading() const { return m_heading; }
    QLineEdit *titleField() const { return m_title; }
    QLineEdit *authorField() const { return m_author; }
    QLineEdit *draftLabelField() const { return m_draftLabel; }
    QLineEdit *basedOnField() const { return m_basedOn; }
    QLineEdit *contactField() const { return m_contact; }
    // "Unspecified", then one item per format.
    QComboBox *formatPicker() const { return m_format; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }

public Q_SLOTS:
    // Hands the trimmed details to the callback and closes the sheet.
    void save();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_creating;
    std::function<void(const ProjectDetails &)> m_onSave;
    QLabel *m_heading;
    QLineEdit *m_title;
    QLineEdit *m_author;
    QLineEdit *m_draftLabel;
    QLineEdit *m_basedOn;
    QLineEdit *m_contact;
    QComboBox *m_format;
    QPushButton *m_cancel;
    QPushButton *m_save;
};

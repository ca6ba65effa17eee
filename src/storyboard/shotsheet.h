// The shot editor: every field of one shot, its duration and its reference picture.
#pragma once

#include "model/planning.h"
#include "model/screenplay.h"
#include "planning/storyboardimage.h"

#include <QDialog>
#include <QList>
#include <QUuid>

#include <functional>

class FrameImage;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace StudioWidgets {
class Label;
}

// Works on its own copy of the shot; "Save Shot" hands the finished shot (title trimmed, seconds
// read from the duration field) to `onSave` and closes, and nothing reaches the project before.
// A duration that is not a whole number from 0 to 86400 keeps the sheet open with a message.
class ShotSheet : public QDialog {
    Q_OBJECT
public:
    // Scenes and their plan ids pair by position; the chooser asks for a picture file.
    ShotSheet(const Shot &shot, const QList<ScriptScene> &scenes, const QList<QUuid> &sceneIDs,
              std::function<void(const Shot &)> onSave, StoryboardImage::Chooser &chooser, QWidget *parent = nullptr);

    const Shot &shot() const { return m_shot; }
    QString heading() const;
    // The message of the bottom row; empty when there is none.
    QString error() const;

    QLineEdit *titleField() const { return m_title; }
    QComboBox *scenePicker() const { return m_scene; }
    QComboBox *framingPicker() const { return m_framing; }
    QComboBox *movementPicker() const { return m_movement; }
    QComboBox *statusPicker() const { return m_status; }
    QLineEdit *lensField() const { return m_lens; }
    QLineEdit *durationField() const { return m_duration; }
    QPlainTextEdit *actionField() const { return m_action; }
    QPushButton *imageButton() const { return m_image; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

public Q_SLOTS:
    void chooseImage();
    void removeImage();
    void save();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showImage();
    void applyAppearance();

    Shot m_shot;
    QList<QUuid> m_sceneIDs;
    std::function<void(const Shot &)> m_onSave;
    StoryboardImage::Chooser &m_chooser;

    StudioWidgets::Label *m_heading;
    FrameImage *m_frame;
    QPushButton *m_image;
    QPushButton *m_remove;
    QLineEdit *m_title;
    QComboBox *m_scene;
    QComboBox *m_framing;
    QComboBox *m_movement;
    QComboBox *m_status;
    QLineEdit *m_lens;
    QLineEdit *m_duration;
    QPlainTextEdit *m_action;
    StudioWidgets::Label *m_error;
    QPushButton *m_cancel;
    QPushButton *m_save;
};

// One shot of the Frames layout: its reference frame with its label, and a caption below.
#pragma once

#include "library/storyboard.h"

#include <QPoint>
#include <QWidget>

class FrameImage;
class ShotMenuButton;
class StatusLabel;
class StoryboardActions;
class TextButton;
namespace StudioWidgets {
class Label;
}

// The frame and the name open the shot editor; the card can be dragged onto another card of its
// group to reorder the plan, and takes such drops itself (the payload is the shot id as text).
class FrameCard : public QWidget {
    Q_OBJECT
public:
    explicit FrameCard(StoryboardActions &actions, QWidget *parent = nullptr);

    void setRow(const StoryboardRow &row);
    const StoryboardRow &row() const { return m_row; }
    // The height of the card of this shot at this width.
    static int heightFor(const Shot &shot, int width);

    FrameImage *frame() const { return m_frame; }
    TextButton *nameButton() const { return m_name; }
    ShotMenuButton *menuButton() const { return m_menu; }
    StatusLabel *statusLabel() const { return m_status; }
    QString locationText() const;
    QString detailsText() const;
    // Empty and hidden for a shot without action notes.
    QString actionText() const;
    bool showsAction() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void startDrag();

    StoryboardActions &m_actions;
    StoryboardRow m_row;
    FrameImage *m_frame;
    StudioWidgets::Label *m_location;
    StatusLabel *m_status;
    ShotMenuButton *m_menu;
    TextButton *m_name;
    StudioWidgets::Label *m_details;
    StudioWidgets::Label *m_action;
    QPoint m_pressed;
    bool m_pressing = false;
    bool m_dragged = false;
};

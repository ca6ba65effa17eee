// One shot of the Shot List layout: label, thumbnail, name and place, camera details, status, menu.
#pragma once

#include "library/storyboard.h"

#include <QWidget>

class FrameImage;
class ShotMenuButton;
class StatusLabel;
class StoryboardActions;
class TextButton;
namespace StudioWidgets {
class Label;
}

// The row's name button opens the shot editor; rows are reordered through the menu only.
class ShotListRow : public QWidget {
public:
    static constexpr int rowHeight = 62;

    explicit ShotListRow(StoryboardActions &actions, QWidget *parent = nullptr);
    void setRow(const StoryboardRow &row);
    const StoryboardRow &row() const { return m_row; }

    TextButton *nameButton() const { return m_name; }
    ShotMenuButton *menuButton() const { return m_menu; }
    FrameImage *thumbnail() const { return m_thumbnail; }
    QString labelText() const;
    QString detailsText() const;

private:
    StoryboardActions &m_actions;
    StoryboardRow m_row;
    StudioWidgets::Label *m_label;
    FrameImage *m_thumbnail;
    TextButton *m_name;
    StudioWidgets::Label *m_details;
    StatusLabel *m_status;
    ShotMenuButton *m_menu;
};

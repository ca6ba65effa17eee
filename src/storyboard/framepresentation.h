// Presenting the visible frames one at a time over the whole window.
#pragma once

#include "library/storyboard.h"

#include <QDialog>
#include <QList>

class FrameImage;
class QPushButton;
namespace StudioWidgets {
class IconButton;
class Label;
}

// Opens on the first frame; the step buttons and the left and right arrow keys move one frame
// and never wrap; "Done" and Escape close it. New rows keep the position, moved back to the last
// row when the rows shrank below it; with no row left the presentation closes.
class FramePresentation : public QDialog {
    Q_OBJECT
public:
    FramePresentation(const QList<StoryboardRow> &rows, const QString &title, QWidget *parent = nullptr);

    void setRows(const QList<StoryboardRow> &rows, const QString &title);
    const QList<StoryboardRow> &rows() const { return m_rows; }
    int index() const { return m_index; }
    QString positionText() const;
    QString headingText() const;
    QString nameText() const;

    StudioWidgets::IconButton *previousButton() const { return m_previous; }
    StudioWidgets::IconButton *nextButton() const { return m_next; }
    QPushButton *doneButton() const { return m_done; }

public Q_SLOTS:
    void step(int offset);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showFrame(int index);

    QList<StoryboardRow> m_rows;
    int m_index = 0;
    StudioWidgets::Label *m_title;
    QPushButton *m_done;
    FrameImage *m_frame;
    StudioWidgets::Label *m_heading;
    StudioWidgets::Label *m_name;
    StudioWidgets::Label *m_details;
    StudioWidgets::IconButton *m_previous;
    StudioWidgets::Label *m_position;
    StudioWidgets::IconButton *m_next;
    StudioWidgets::Label *m_action;
};

// A row of scene-number chips that scrolls sideways; each chip opens its scene.
#pragma once

#include "model/screenplay.h"

#include <QList>
#include <QRect>
#include <QWidget>

#include <functional>

// One widget paints every chip of the row, so a row of thousands costs what the chips in view cost.
// A click on a chip opens its scene. The row takes the focus as one control whose current chip
// shows the focus mark: Tab and Shift+Tab (and Right and Left) walk the chips one by one, leaving
// the row past its ends by Tab; Return or Space opens the current chip. The row scrolls sideways
// by a sideways wheel and to keep the current chip in view. Each chip is named "Scene N" to
// accessibility and tips its scene's title.
class SceneChips : public QWidget {
    Q_OBJECT
public:
    SceneChips(const QList<ScriptScene> &scenes, std::function<void(const ScriptScene &)> open,
               QWidget *parent = nullptr);

    // Shows these scenes instead; back at the row's start with the first chip current.
    void setScenes(const QList<ScriptScene> &scenes);
    const QList<ScriptScene> &scenes() const { return m_scenes; }
    // Each chip's text ("%02d" of its scene's number), in order.
    QStringList chipTexts() const;
    // The chip's box in the row as it is scrolled now (it may lie outside the row); empty for none.
    QRect chipRect(qsizetype chip) const;
    // The chip under the point of the row; -1 for none.
    qsizetype chipAt(const QPoint &point) const;
    // The chip that the focus mark and Return act on.
    qsizetype currentChip() const { return m_current; }
    // Makes the chip current and scrolls it into view; nothing for a chip that does not exist.
    void setCurrentChip(qsizetype chip);
    // Opens the chip's scene, as a click on it does; nothing for a chip that does not exist.
    void open(qsizetype chip);
    // How far the row is scrolled, in pixels from its start.
    int scrollOffset() const { return m_offset; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void scrollTo(int offset);
    int contentWidth() const;
    void announceCurrent();

    std::function<void(const ScriptScene &)> m_open;
    QList<ScriptScene> m_scenes;
    QStringList m_texts;
    QList<int> m_starts;  // each chip's left edge from the row's start
    QList<int> m_widths;
    int m_chipHeight = 0;
    int m_offset = 0;
    qsizetype m_current = 0;
    qsizetype m_pressed = -1;
};

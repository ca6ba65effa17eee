// A row of scene-number chips that scrolls sideways; each chip opens its scene.
#pragma once

#include "model/screenplay.h"

#include <QList>
#include <QRect>
#include <QWidget>

#include <functional>

class QScrollBar;

// One widget paints every chip of the row, so a row of thousands costs what the chips in view cost.
// A click on a chip opens its scene. The row takes the focus as one control whose current chip
// shows the focus mark: Tab and Shift+Tab (and Right and Left) walk the chips one by one, leaving
// the row past its ends by Tab; Return or Space opens the current chip. The row scrolls sideways
// by a sideways wheel and to keep the current chip in view. Each chip is named "Scene N" to
// accessibility and tips its scene's title. While the chips are wider than the row, a scroll bar
// under them shows where the row stands and moves it, and a sideways wheel notch moves it by about
// a row's width of chips.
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
    // The bar under the chips; shown only while they are wider than the row.
    QScrollBar *scrollBar() const { return m_bar; }
    // How far one sideways notch of the wheel moves the row: its width less one chip, so that the
    // chip at the edge stays in view.
    int notchStep() const;
    // Whether the chips of these scenes are wider than a row of that width, so that it shows its
    // scroll bar (and is taller by it).
    static bool overflows(const QList<ScriptScene> &scenes, int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The chips' height, and the bar's under them when the chips are wider than that width.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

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
    // Shows the bar while the chips overflow the row, with its range.
    void fitBar();
    int contentWidth() const;
    void announceCurrent();

    std::function<void(const ScriptScene &)> m_open;
    QList<ScriptScene> m_scenes;
    QStringList m_texts;
    QList<int> m_starts;  // each chip's left edge from the row's start
    QList<int> m_widths;
    int m_chipHeight = 0;
    int m_offset = 0;
    QScrollBar *m_bar = nullptr;
    qsizetype m_current = 0;
    qsizetype m_pressed = -1;
};

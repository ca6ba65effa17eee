// The stripboard's scrolling list of colour strips, painted row by row so that only the strips in
// view cost anything, with their "+" buttons, drags, context menus and tooltips.
#pragma once

#include "planning/stripboard.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class StripList : public QAbstractScrollArea {
public:
    // What the strips ask of their view; each takes the strip's index in the shown list.
    struct Actions {
        std::function<void(int index)> select;
        std::function<void(int index)> assign;
        std::function<void(int index, const QPoint &globalPosition)> openMenu;
    };

    StripList(Actions actions, QWidget *parent = nullptr);

    // The strips to show, the selected scene number and how "+" reads. Repaints only on a change.
    void setStrips(const QList<Stripboard::Strip> &strips, int selectedScene, bool canAssign,
                   const QString &assignToolTip);
    const QList<Stripboard::Strip> &strips() const { return m_strips; }
    bool canAssign() const { return m_canAssign; }
    const QString &assignToolTip() const { return m_assignToolTip; }

    // Where a strip and its "+" stand in the viewport (an empty "+" for a strip without id).
    QRect stripRect(int index) const;
    QRect plusRect(int index) const;
    // The strip under a viewport point, or -1.
    int stripAt(const QPoint &point) const;

    // The strip the keyboard stands on (-1 for none) and whether on its "+" rather than the strip.
    int focusedStrip() const { return m_focusStop < 0 ? -1 : m_focusStop / 2; }
    bool focusesPlus() const { return m_focusStop >= 0 && m_focusStop % 2 == 1; }

    static constexpr int stripHeight = 50;
    static constexpr int spacing = 6;
    static constexpr int margin = 18;
    static constexpr int plusWidth = 28;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    // Tab and Backtab walk each strip and its "+" in turn (from the first in view as the keyboard
    // arrives), then leave the list; Up and Down go to the strip above or below; Return and Space
    // press what the keyboard stands on, the menu key opens the strip's menu.
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateScrollRange();
    void paintStrip(QPainter &painter, int index);
    // The strip's shape, fill, band bar, border and shade, drawn once per band, selection, size
    // and accent colour: antialiased paths are the costly part of a strip.
    QPixmap stripFace(StripBand band, bool selected, const QSize &size) const;
    void startDrag(int index);
    // Whether the keyboard can stand on the place: every strip, a "+" only while it can be pressed.
    bool isStop(int stop) const;
    // The first (last) place of the strips in view; -1 when none.
    int stopInView(bool first) const;
    void focusStop(int stop);

    Actions m_actions;
    // Tinted when painted, so the appearance in force gives its amber.
    QIcon m_plus;
    mutable QHash<QString, QPixmap> m_faces;
    QList<Stripboard::Strip> m_strips;
    int m_selected = 0;
    bool m_canAssign = false;
    QString m_assignToolTip;
    int m_pressed = -1;
    bool m_pressedPlus = false;
    QPoint m_pressPoint;
    int m_focusStop = -1;  // twice the strip's index, plus one on its "+"
};

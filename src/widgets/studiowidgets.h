#pragma once

#include "library/palette.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <functional>

class QAction;
class QFileDialog;
class QLayout;
class QMenu;
class QPainter;
class QPushButton;

// The small building blocks the project window is drawn with. Every one of them picks its named
// colour when it paints, so a change of appearance recolours the window without a rebuild.
namespace StudioWidgets {

// Makes the window's bundled symbols available (once).
void initSymbols();

// A plain area filled with one named colour.
class Fill : public QWidget {
public:
    explicit Fill(Palette::Color color, QWidget *parent = nullptr);
    void setColor(Palette::Color color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Palette::Color m_color;
};

// The window's separators: a 1-point line in the line colour, across or down.
class Rule : public Fill {
public:
    explicit Rule(Qt::Orientation orientation = Qt::Horizontal, QWidget *parent = nullptr);
};

// A label whose text is drawn in a named colour. Cut (elided, or beyond its line limit), it shows
// the whole text in its tooltip, unless it was given a tooltip of its own.
class Label : public QLabel {
public:
    Label(const QString &text, Palette::Color color, QWidget *parent = nullptr);
    void setColor(Palette::Color color);
    void setOpacity(qreal opacity);
    // Cut to one line with an ellipsis when the text is wider than the label.
    void setElided(bool elided);
    // Wraps the text and shows at most this many lines, the last ending in an ellipsis when the
    // text goes on; 0 for no limit.
    void setLineLimit(int lines);
    // The lines shown when the text needs more than the limit at the label's width; empty when it
    // fits (it is then shown as wrapped).
    QStringList limitedLines() const;
    // Whether the text is shown cut, by its ellipsis or its line limit.
    bool isCut() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Palette::Color m_color;
    qreal m_opacity = 1;
    // The height of as many lines as the limit allows, with the label's margins.
    int limitHeight() const;
    // Paints a text that needs more lines than the limit: the lines that fit, the last cut with
    // an ellipsis. False, painting nothing, when the text fits.
    bool paintLimited(const QColor &color);

    bool m_elided = false;
    int m_lineLimit = 0;
};

// A symbol drawn in a named colour, at a given point size.
class Symbol : public QWidget {
public:
    Symbol(const QString &name, Palette::Color color, int size, QWidget *parent = nullptr);
    void setSymbol(const QString &name, Palette::Color color);
    const QString &name() const { return m_name; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    Palette::Color m_color;
    int m_size;
};

// The window's square symbol button: borderless, the whole square clickable, the label both the
// accessible name and the hover help. The symbol is 13 points in squares above 22 points, else 10.
class IconButton : public QToolButton {
public:
    IconButton(const QString &symbol, const QString &label, int size, Palette::Color tint,
               std::function<void()> action, QWidget *parent = nullptr);
    void setSymbol(const QString &symbol, Palette::Color tint);
    void setLabel(const QString &label);
    const QString &symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    Palette::Color m_tint;
    int m_size;
};

// A borderless button holding a row of its own child widgets, on a rounded fill of the accent
// colour while checked (and a faint one while hovered), all picked when painted. No style sheet,
// so its children keep following the application palette.
class RowButton : public QAbstractButton {
public:
    // `checkedOpacity`: how strongly the accent fills the checked button.
    explicit RowButton(QWidget *parent = nullptr, qreal checkedOpacity = 0.1, qreal radius = 4);
    // Drawn inside a 1-point line, as the segments of a picker are.
    void setOutlined(bool outlined);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    qreal m_checkedOpacity;
    qreal m_radius;
    bool m_hovered = false;
    bool m_outlined = false;
};

// A pop-up picker whose chosen item, when wider than the picker, is cut with an ellipsis (never
// mid-character) and shown whole in the picker's tooltip, unless the owner gave the picker a
// tooltip of its own. The open list is as wide as its items up to `popupWidthLimit` (or the
// picker's own width when wider) and never wider than the window; an item cut there ends in an
// ellipsis and shows whole in its tooltip.
class Picker : public QComboBox {
public:
    static constexpr int popupWidthLimit = 480;

    explicit Picker(QWidget *parent = nullptr);
    // The chosen item's text as the picker draws it.
    QString shownText() const;
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateToolTip();
    QString m_ownToolTip;
};

// The lines a text wraps into between its words at the width, when it needs more than `limit`:
// those that fit, the last cut after a whole word (within a word only when one fills it) and
// ended with an ellipsis. Empty when the text fits. A line break of the text's own breaks a line.
QStringList limitedLines(const QString &text, const QFont &font, int width, int limit);

// A submenu of long texts (scene headings), added to the menu under the title: each text cut with an
// ellipsis (never mid-character) where the submenu would grow wider than Picker::popupWidthLimit,
// and shown whole in its item's tooltip; an ampersand is shown as written. A submenu taller than
// the screen scrolls in one column (the application style's rule for every menu). Its items, in
// the order of the texts.
QList<QAction *> addLimitedMenu(QMenu *menu, const QString &title, const QStringList &texts);

// The least width of an alert: its question and a sentence of text on one line each, and the
// window manager's title bar wide enough for the title (a narrow alert's bar cut "Delete voice
// memo?" to "Delete… emo?"). `widenAlert` gives it an alert once its texts and icon are set, as
// setting them lays the alert out anew.
constexpr int alertWidth = 380;
void widenAlert(QMessageBox *alert);

// Qt's own file dialog, used where the desktop offers none, opens so small that it cuts the
// sidebar's folder names and the type and date columns. `roomyFileDialog` gives it room before it
// opens; a desktop's dialog is left as the desktop sizes it.
void roomyFileDialog(QFileDialog &dialog);

// Tells every layout inside to measure afresh: a widget shown, hidden or grown inside nested
// layouts marks only its own parent's layout as changed.
void invalidateAll(QLayout *layout);

// Fills a rounded card, smoothed, in `fill`: the one shape every card of the window is painted with.
void fillCard(QPainter &painter, const QRectF &shape, qreal radius, const QColor &fill);

// The mark of the keyboard focus on the controls that paint themselves: a ring 2 points wide in the
// accent colour just inside the shape, which shows on either appearance and on any surface.
void paintFocusRing(QPainter &painter, const QRectF &shape, qreal radius, const QPalette &palette);
// The same ring in another colour, for a control filled with the accent or the amber: its ink.
void paintFocusRing(QPainter &painter, const QRectF &shape, qreal radius, const QColor &color);
constexpr qreal focusRingWidth = 2;

// A section heading: a small symbol and a title in capitals, in the muted colour.
QWidget *sectionLabel(const QString &title, const QString &symbol, QWidget *parent = nullptr);

// A bordered push button in 11-point text that never answers Return as the window's default.
QPushButton *smallButton(const QString &text, QWidget *parent = nullptr);

// A font of the system family at a size in points of the layout (device-independent pixels).
QFont systemFont(qreal points, QFont::Weight weight = QFont::Normal);
QFont monospacedFont(qreal points, QFont::Weight weight = QFont::Normal);
// The serif of titles and headings, at a pixel size.
QFont titleFont(int pixels, QFont::Weight weight = QFont::Normal);

} // namespace StudioWidgets

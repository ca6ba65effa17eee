// ApplicationStyle: the desktop style every window is drawn in, with checked buttons made plain.
#pragma once

#include "widgets/focusmark.h"
#include "widgets/wheelguard.h"

#include <QProxyStyle>

// Fusion, except that a checked button (a picker's chosen segment, a toggled tab) is filled with
// the accent: Fusion only darkens it a shade, which on the dark appearance's near-black buttons
// cannot be seen. The colour comes from the palette at paint time, so it follows the appearance.
// On the dark appearance a check box is outlined in the muted colour, which shows on every surface.
// Buttons take the keyboard focus by Tab only, never by a click: the writer's caret stays in the
// script when a panel's button opens a sheet, and the keys typed after the sheet reach the script.
// Set as the application's style, it also keeps the wheel from pickers, spin boxes, sliders and
// calendars the user has not focused (WheelGuard), for every window.
// A button that opens its menu at once (a menu button, "Export", "Move to Day") keeps room of its
// own for the drop-down mark after its label, where Fusion lays the mark over the last letter.
// A view that scrolls and takes the focus (a list, a board, a form) shows the kit's focus ring over
// its edge while it holds the focus, as Fusion draws no mark for it; text fields show their caret
// and item views their current item. Every control shows its mark whenever it holds the focus,
// however it came to hold it, not only once Tab was pressed in its window: a sheet's default button,
// which Fusion outlines as it outlines the focus, and a month calendar's days get the kit's ring.
class ApplicationStyle : public QProxyStyle {
public:
    ApplicationStyle();

    // The width kept for the drop-down mark of a menu button.
    static constexpr int dropDownRoom = 14;

    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void polish(QApplication *application) override;
    void unpolish(QApplication *application) override;
    void polish(QWidget *widget) override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

private:
    WheelGuard m_wheelGuard;
    FocusMark::EveryFocus m_focusMarks;
};

// ApplicationStyle: the desktop style every window is drawn in, with checked buttons made plain.
#pragma once

#include <QProxyStyle>

// Fusion, except that a checked button (a picker's chosen segment, a toggled tab) is filled with
// the accent: Fusion only darkens it a shade, which on the dark appearance's near-black buttons
// cannot be seen. The colour comes from the palette at paint time, so it follows the appearance.
class ApplicationStyle : public QProxyStyle {
public:
    ApplicationStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

#pragma once

#include "library/appearance.h"

#include <QColor>
#include <QList>
#include <QPalette>

#include <optional>

// The named colours every view paints with. Most have a light and a dark value and are picked when
// drawn, from the scheme of the widget being drawn, so changing the appearance recolours every view
// without any view re-reading a setting. `ink`, `paper` and `paperMuted` are the same in both, so
// the script page stays white with near-black text.
namespace Palette {

enum class Color {
    rail,
    top,
    canvas,
    card,
    line,
    text,
    muted,
    accent,
    amber,
    amberPressed, // amber-filled buttons while held down
    onAmber,      // text on amber-filled controls
    paperEdge,
    paperShadow,
    ink,
    paper,
    paperMuted,
    red,   // the desktop's standard red: text that goes away
    green, // the desktop's standard green: text that comes in
};

const QList<Color> &allColors();

// The colour's value in a scheme. Without a scheme (a drawing appearance that matches neither) the
// light value is drawn.
QColor color(Color name, std::optional<ColorScheme> scheme);

// The scheme a widget draws in, read from its palette: the application gives every widget the
// palette of the scheme in force, whose window colour is `canvas`.
ColorScheme schemeOf(const QPalette &palette);

// A named colour as a widget with this palette draws it.
inline QColor of(Color name, const QPalette &palette) { return color(name, schemeOf(palette)); }

// The platform palette for a scheme, built from the named colours, so standard controls, menus and
// dialogs match the views that paint with the palette directly.
QPalette widgetPalette(ColorScheme scheme);

} // namespace Palette

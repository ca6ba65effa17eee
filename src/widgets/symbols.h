#pragma once

#include "library/palette.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The symbols the views show, by their symbol names ("magnifyingglass", "plus", ...), drawn from
// the SVG files bundled under :/symbols in the colour asked for.
namespace Symbols {

bool exists(const QString &name);
// A square picture of the symbol, `size` device-independent pixels wide, for this device ratio.
QPixmap pixmap(const QString &name, const QColor &color, int size, qreal devicePixelRatio = 1.0);
// An icon baked in one colour: for pictures that never follow the appearance.
QIcon icon(const QString &name, const QColor &color, int size = 16);
// An icon tinted each time it is drawn, in the named colour of the application palette in force
// then, so a change of appearance re-tints it with nothing to re-read. Disabled, it draws faded.
QIcon themed(const QString &name, Palette::Color color, int size = 16);
// As `themed`, but never drawn larger than `size`: a control that asks for a bigger icon gets the
// symbol at `size`, as it would from a picture of that size.
QIcon themedAtSize(const QString &name, Palette::Color color, int size);

} // namespace Symbols

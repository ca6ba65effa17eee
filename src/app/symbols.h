#pragma once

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
QIcon icon(const QString &name, const QColor &color, int size = 16);

} // namespace Symbols

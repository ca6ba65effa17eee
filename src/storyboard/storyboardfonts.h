// The fonts of the storyboard's views beyond the window's system and monospaced faces.
#pragma once

#include <QFont>

namespace StoryboardFonts {

// A serif face at a size in layout points (device-independent pixels), as the titles use.
inline QFont serif(qreal points, QFont::Weight weight = QFont::Normal)
{
    QFont font(QStringLiteral("serif"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(qRound(points));
    font.setWeight(weight);
    return font;
}

} // namespace StoryboardFonts

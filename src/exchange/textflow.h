#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

// Flowing text through fixed frames, as every PDF document lays out its body: paragraphs are
// wrapped between their indents and stacked top-down; a frame ends where the next line no longer
// fits. Coordinates are device points with the origin at the top left of the page.
namespace TextFlow {

struct Style {
    QFont font;
    QColor colour = Qt::black;
    qreal lineHeight = 0;  // fixed height of every line; 0 keeps the font's own line spacing
    qreal leftIndent = 0;
    qreal rightIndent = 0;
    bool alignRight = false;
    qreal spaceBefore = 0;  // not applied at the top of a frame
    qreal spaceAfter = 0;
    friend bool operator==(const Style &, const Style &) = default;
};

struct Paragraph {
    QString text;  // without its line end; an empty text takes one empty line
    int style = 0; // index into the style list
};

// One laid-out line: its text starts at (x, baseline).
struct Line {
    QString text;
    int style = 0;
    qreal x = 0;
    qreal baseline = 0;
    qreal width = 0;  // natural width, trailing blanks excluded
    // The text's glyphs as the layout shaped them, placed from the start of the baseline, so that
    // painting does not shape the text a second time.
    QList<QGlyphRun> glyphs;
    friend bool operator==(const Line &, const Line &) = default;
};

// The lines of every frame, in order; nothing when a frame cannot take even one line.
std::optional<QList<QList<Line>>> paginate(const QList<Paragraph> &paragraphs, const QList<Style> &styles,
                                           const QRectF &frame);
// The same frames handed over one at a time as they fill, so that a long text is never held whole;
// false when a frame cannot take even one line (the frames before it have been handed over).
bool paginate(const QList<Paragraph> &paragraphs, const QList<Style> &styles, const QRectF &frame,
              const std::function<void(const QList<Line> &)> &take);

// The lines of the first frame only; what does not fit is cut off.
QList<Line> fit(const QList<Paragraph> &paragraphs, const QList<Style> &styles, const QRectF &frame);

// The index of a style in the list, appending it when it is new.
int styleIndex(QList<Style> &styles, const Style &style);

} // namespace TextFlow

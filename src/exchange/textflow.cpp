/*
 * Wraps paragraphs into lines and stacks them into frames, keeping the shaped glyphs for painting.
 * All public layout calls go through flow, which measures the styles, wraps each paragraph and
 * hands every filled page to a sink. The sink's answer steers it: paginate always asks for more,
 * while fit stops after one page. Paragraphs refer to styles by index, so the style list must be
 * complete before layout starts.
 */
#include "exchange/textflow.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

namespace TextFlow {
namespace {

// Absorbs rounding from repeated additions to y, so that a last line which exactly fills the frame
// is not pushed to the next one.
constexpr qreal slack = 0.001;

struct Metrics {
    qreal height = 0;
    qreal ascentFromTop = 0;  // distance from the line's top to its baseline
};

Metrics metricsOf(const Style &style)
{
    const QFontMetricsF metrics(style.font);
    // With a fixed height the descent sits at the bottom and spare room goes above the text:
    // height 12 and descent 3 put the baseline 9 below the top.
    if (style.lineHeight > 0)
        return {style.lineHeight, style.lineHeight - metrics.descent()};
    return {metrics.lineSpacing(), metrics.ascent()};
}

struct Wrapped {
    QString text;
    qreal width = 0;
    QList<QGlyphRun> glyphs;
};

// Breaks at word boundaries, and inside a word only when the word alone is wider than the line.
QList<Wrapped> wrap(const QString &text, const Style &style, qreal width)
{
    // One empty line is returned so that a blank paragraph still takes up height in flow.
    if (text.isEmpty())
        return {Wrapped{}};
    QTextLayout layout(text, style.font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    QList<Wrapped> lines;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // Indents may use up the whole frame width; the floor of 1 keeps the width positive.
        line.setLineWidth(qMax<qreal>(width, 1));
        // The baseline at y 0: the glyphs are then placed from the start of the line's baseline.
        line.setPosition(QPointF(0, -line.ascent()));
        const int start = line.textStart();
        int length = line.textLength();
        // Blanks at the break are dropped from the text and glyphs, so "ab  " keeps length 2 and a
        // line of blanks keeps none.
        while (length > 0 && (text.at(start + length - 1) == QLatin1Char(' ') || text.at(start + length - 1) == QLatin1Char('\t')))
            --length;
        // Taken before the layout ends, which frees the shaped text.
        lines.append({text.mid(start, length), line.naturalTextWidth(),
                      length > 0 ? line.glyphRuns(start, length) : QList<QGlyphRun>()});
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines.append(Wrapped{});
    return lines;
}

// The sink returns false to stop early, which still counts as success. The result is false when
// the first line does not fit the frame. No paragraphs means no call to the sink.
template <typename Sink>
bool flow(const QList<Paragraph> &paragraphs, const QList<Style> &styles, const QRectF &frame, Sink &&sink)
{
    QList<Metrics> metrics;
    metrics.reserve(styles.size());
    // Measured once per style, in the order of styles, so paragraph.style indexes both lists.
    for (const Style &style : styles)
        metrics.append(metricsOf(style));

    QList<Line> page;
    qreal y = frame.top();
    for (const Paragraph &paragraph : paragraphs) {
        const Style &style = styles.at(paragraph.style);
        const Metrics &m = metrics.at(paragraph.style);
        const qreal available = frame.width() - style.leftIndent - style.rightIndent;
        if (!page.isEmpty())
            y += style.spaceBefore;
        for (const Wrapped &piece : wrap(paragraph.text, style, available)) {
            // Checked line by line, so a paragraph may split across pages.
            if (y + m.height > frame.bottom() + slack) {
                if (page.isEmpty())
                    return false;
                if (!sink(page))
                    return true;
                page.clear();
                y = frame.top();
            }
            Line line;
            line.text = piece.text;
            line.style = paragraph.style;
            line.width = piece.width;
            line.glyphs = piece.glyphs;
            // Right alignment uses the line's own width: a frame ending at 540, no right indent
            // and a width of 40 start the text at 500.
            line.x = style.alignRight ? frame.right() - style.rightIndent - piece.width
                                      : frame.left() + style.leftIndent;
            line.baseline = y + m.ascentFromTop;
            page.append(line);
            y += m.height;
        }
        // Not checked against the frame; if it passes the bottom, the next line simply opens a new
        // page.
        y += style.spaceAfter;
    }
    // The last page is seldom full, so it is handed over here; nothing follows, so the sink's
    // answer is not needed.
    if (!page.isEmpty())
        sink(page);
    return true;
}

} // namespace

std::optional<QList<QList<Line>>> paginate(const QList<Paragraph> &paragraphs, const QList<Style> &styles,
                                           const QRectF &frame)
{
    QList<QList<Line>> pages;
    // On failure the pages gathered so far are dropped with the list.
    if (!paginate(paragraphs, styles, frame, [&](const QList<Line> &page) { pages.append(page); }))
        return std::nullopt;
    return pages;
}

bool paginate(const QList<Paragraph> &paragraphs, const QList<Style> &styles, const QRectF &frame,
              const std::function<void(const QList<Line> &)> &take)
{
    return flow(paragraphs, styles, frame, [&](const QList<Line> &page) {
        take(page);
        return true;
    });
}

QList<Line> fit(const QList<Paragraph> &paragraphs, const QList<Style> &styles, const QRectF &frame)
{
    QList<Line> first;
    // The result is ignored: when the first line does not fit, first stays empty, just as for no
    // paragraphs.
    flow(paragraphs, styles, frame, [&](const QList<Line> &page) {
        first = page;
        return false;
    });
    return first;
}

int styleIndex(QList<Style> &styles, const Style &style)
{
    // Styles match only when every field is equal. New ones go at the end, so indexes given out
    // earlier stay valid.
    const qsizetype found = styles.indexOf(style);
    if (found >= 0)
        return int(found);
    styles.append(style);
    return int(styles.size() - 1);
}

} // namespace TextFlow

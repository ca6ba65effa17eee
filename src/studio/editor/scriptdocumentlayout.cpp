#include "studio/editor/scriptdocumentlayout.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

constexpr qint64 unit = 64;

qint64 toUnits(qreal value)
{
    return qRound64(value * unit);
}

qreal fromUnits(qint64 value)
{
    return qreal(value) / unit;
}

// Paragraphs longer than this keep their shaped text between layouts: a few hundred kilobytes for a
// page of text, saved many times over by not shaping it again for each paint.
constexpr int keptShapingLength = 4096;
// Changes up to this many paragraphs are laid out at once; larger ones (a load, a restyle, a new
// width) are estimated and laid out while idle.
constexpr int eagerParagraphs = 400;
// One idle slice stays well inside a frame, so a key waiting for it is not held up: it ends once
// this much time has gone, after the lines or the paragraph under way, and with the turn's own
// work (the scroll bar, the styled lines' report) the turn stays under 4 ms.
constexpr qint64 idleSliceNanoseconds = 2'000'000;

// The positions [from, to) of a laid-out paragraph whose lines lie between two heights of it, found
// by halving: a long paragraph has tens of thousands of lines.
std::pair<int, int> textBetween(const QTextLayout *layout, int length, qreal top, qreal bottom)
{
    const int lines = layout->lineCount();
    if (lines == 0)
        return {0, length};
    int low = 0;
    int high = lines;
    while (low < high) {
        const int mid = (low + high) / 2;
        const QTextLine line = layout->lineAt(mid);
        if (line.y() + line.height() < top)
            low = mid + 1;
        else
            high = mid;
    }
    const int first = std::min(low, lines - 1);
    high = lines;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (layout->lineAt(mid).y() <= bottom)
            low = mid + 1;
        else
            high = mid;
    }
    const int last = std::max(first, low - 1);
    const QTextLine end = layout->lineAt(last);
    return {layout->lineAt(first).textStart(), last == lines - 1 ? length : end.textStart() + end.textLength()};
}

} // namespace

ScriptDocumentLayout::ScriptDocumentLayout(QTextDocument *document)
    : QAbstractTextDocumentLayout(document)
{
    m_idle = new QTimer(this);
    m_idle->setSingleShot(true);
    m_idle->setInterval(0);
    connect(m_idle, &QTimer::timeout, this, &ScriptDocumentLayout::layOutWhileIdle);
    // The document tells its text changes apart from its settings only by this signal, which comes
    // before each documentChanged() of an edit.
    connect(document, &QTextDocument::contentsChange, this, [this] { m_contentsChanged = true; });
    readGeometry();
    resetAll();
}

void ScriptDocumentLayout::setCursorWidth(int width)
{
    m_cursorWidth = width;
}

int ScriptDocumentLayout::pageCount() const
{
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Geometry

bool ScriptDocumentLayout::readGeometry()
{
    const QTextDocument *doc = document();
    const QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    Geometry geometry;
    const qreal edge = frame.border() + frame.padding();
    geometry.left = frame.leftMargin() + edge;
    geometry.right = frame.rightMargin() + edge;
    geometry.top = frame.topMargin() + edge;
    geometry.bottom = frame.bottomMargin() + edge;
    geometry.pageWidth = doc->pageSize().width();
    geometry.font = doc->defaultFont();
    const QTextOption option = doc->defaultTextOption();
    geometry.wrap = option.wrapMode();
    geometry.alignment = option.alignment();
    geometry.direction = option.textDirection();
    if (geometry == m_geometry && !m_blocks.empty())
        return false;
    const bool fontChanged = !(geometry.font == m_geometry.font) || m_blocks.empty();
    m_geometry = geometry;
    if (fontChanged) {
        const QFontMetricsF metrics(m_geometry.font);
        m_charWidth = metrics.averageCharWidth();
        m_naturalLineHeight = std::ceil(metrics.ascent() + metrics.descent() + metrics.leading());
    }
    return true;
}

qreal ScriptDocumentLayout::columnWidth() const
{
    return m_geometry.pageWidth - m_geometry.left - m_geometry.right;
}

QSizeF ScriptDocumentLayout::documentSize() const
{
    const qreal width = m_geometry.pageWidth > 0 ? m_geometry.pageWidth : m_geometry.left + m_geometry.right;
    return {width, m_geometry.top + fromUnits(totalHeight()) + m_geometry.bottom};
}

QRectF ScriptDocumentLayout::frameBoundingRect(QTextFrame *) const
{
    return {QPointF(0, 0), documentSize()};
}

// ---------------------------------------------------------------------------------------------
// Paragraphs

qint64 ScriptDocumentLayout::layoutBlock(const QTextBlock &block) const
{
    QTextLayout *layout = block.layout();
    if (!block.isVisible()) {
        layout->clearLayout();
        return 0;
    }
    const QTextBlockFormat format = block.blockFormat();
    const Qt::LayoutDirection direction = block.textDirection();

    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(direction);
    option.setTabs(format.tabPositions());
    const Qt::Alignment alignment =
        format.hasProperty(QTextFormat::BlockAlignment) ? format.alignment() : option.alignment();
    option.setAlignment(QStyle::visualAlignment(direction, alignment));
    const bool wraps = !format.nonBreakableLines() && m_geometry.pageWidth >= 0;
    if (!wraps)
        option.setWrapMode(QTextOption::ManualWrap);
    layout->setTextOption(option);
    // The text engine drops a paragraph's shaped text once it is laid out, and shapes it again for
    // every paint and caret position asked of it: for a paragraph of megabytes (pasted or imported
    // without line ends) that was the whole text once more, several times a key. Long paragraphs
    // keep it.
    layout->setCacheEnabled(block.length() > keptShapingLength);

    const qreal indent = format.indent() * document()->indentWidth();
    const bool leftToRight = direction == Qt::LeftToRight;
    const qreal left = format.leftMargin() + (leftToRight ? indent : 0);
    const qreal right = format.rightMargin() + (leftToRight ? 0 : indent);
    const qreal width = wraps ? columnWidth() - left - right : qreal(INT_MAX) / 256;

    qint64 y = 0;
    qint64 bottom = 0;
    bool first = true;
    layout->beginLayout();
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        const qreal textIndent = first ? format.textIndent() : 0;
        first = false;
        line.setLineWidth(std::max<qreal>(0, width - textIndent));

        // Line heights and the baseline's place in a fixed-height line, as the text system reckons them.
        const qreal natural = std::ceil(line.ascent() + line.descent() + line.leading());
        const qint64 lineHeight = toUnits(format.lineHeight(natural, 1));
        const qint64 lineBottom = toUnits(format.lineHeight(line.height(), 1));
        qint64 adjustment = 0;
        if (format.lineHeightType() == QTextBlockFormat::FixedHeight)
            adjustment = toUnits(line.ascent() + std::max<qreal>(line.leading(), 0)) - (lineHeight * 4) / 5;
        else if (format.lineHeightType() == QTextBlockFormat::MinimumHeight)
            adjustment = toUnits(line.height()) - lineHeight;

        line.setPosition(QPointF(left + (leftToRight ? textIndent : 0), fromUnits(y - adjustment)));
        bottom = y + lineBottom;
        y += lineHeight;
    }
    layout->endLayout();
    return std::max(y, bottom);
}

qint64 ScriptDocumentLayout::estimate(const QTextBlock &block) const
{
    if (!block.isVisible())
        return 0;
    const QTextBlockFormat format = block.blockFormat();
    const qint64 lineHeight = format.lineHeightType() == QTextBlockFormat::FixedHeight
        ? toUnits(format.lineHeight())
        : toUnits(format.lineHeight(m_naturalLineHeight, 1));
    const qreal width = columnWidth() - format.leftMargin() - format.rightMargin() - format.textIndent();
    qint64 lines = 1;
    const int characters = block.length() - 1;
    if (characters > 0 && width > 0 && m_geometry.pageWidth >= 0 && m_charWidth > 0)
        lines = std::max<qint64>(1, qint64(std::ceil(characters * m_charWidth / width)));
    return lines * lineHeight;
}

void ScriptDocumentLayout::ensureLaidOut(size_t index, const QTextBlock &block) const
{
    Entry &entry = m_blocks[index];
    if (entry.laidOut)
        return;
    const qint64 height = layoutBlock(block);
    entry.laidOut = true;
    --m_waiting;
    if (height != entry.height) {
        m_total += height - entry.height;
        entry.height = height;
        m_validTops = std::min(m_validTops, index);
    }
    if (index == m_frontier)
        ++m_frontier;
}

void ScriptDocumentLayout::layOutBefore(size_t end) const
{
    end = std::min(end, m_blocks.size());
    if (m_frontier >= end)
        return;
    beginChange();
    QTextBlock block = document()->findBlockByNumber(int(m_frontier));
    for (size_t index = m_frontier; index < end && block.isValid(); ++index, block = block.next()) {
        ensureLaidOut(index, block);
        m_frontier = std::max(m_frontier, index + 1);
    }
    endChange();
}

void ScriptDocumentLayout::layOutAround(size_t index, qreal above, qreal below) const
{
    const size_t n = m_blocks.size();
    if (index >= n)
        return;
    beginChange();
    const QTextBlock at = document()->findBlockByNumber(int(index));
    qint64 covered = 0;
    QTextBlock block = at;
    for (size_t i = index; i < n && block.isValid() && covered < toUnits(below); ++i, block = block.next()) {
        ensureLaidOut(i, block);
        covered += m_blocks[i].height;
    }
    covered = 0;
    block = at.previous();
    for (size_t i = index; i > 0 && block.isValid() && covered < toUnits(above); block = block.previous()) {
        --i;
        ensureLaidOut(i, block);
        covered += m_blocks[i].height;
    }
    endChange();
    const_cast<ScriptDocumentLayout *>(this)->reportSize();
}

void ScriptDocumentLayout::setViewer(ShownTop shownTop, Follow follow)
{
    m_shownTop = std::move(shownTop);
    m_follow = std::move(follow);
}

void ScriptDocumentLayout::beginChange() const
{
    if (m_changing++ > 0)
        return;
    m_anchored = false;
    if (!m_shownTop || m_blocks.empty())
        return;
    const std::optional<qreal> shown = m_shownTop();
    if (!shown)
        return;
    m_anchor = indexAt(toUnits(*shown - m_geometry.top));
    m_anchorTop = top(m_anchor);
    m_anchored = true;
}

void ScriptDocumentLayout::endChange() const
{
    if (--m_changing > 0)
        return;
    if (m_anchored && m_anchor < m_blocks.size())
        m_unfollowed += top(m_anchor) - m_anchorTop;
    m_anchored = false;
    follow();
}

void ScriptDocumentLayout::follow() const
{
    if (!m_follow) {
        m_unfollowed = 0;
        return;
    }
    const qint64 pixels = m_unfollowed / unit;
    if (pixels == 0)
        return;
    auto *self = const_cast<ScriptDocumentLayout *>(this);
    if (m_drawing) {
        // A paint asked for a paragraph above the page: the view follows once the paint is done.
        QTimer::singleShot(0, self, [self] { self->follow(); });
        return;
    }
    m_unfollowed -= pixels * unit;
    // The scroll bar's range is changed on the side that lets the view go as far as it must: grown
    // before the view goes down, shrunk after it went up (shrunk first, it would pull a page near
    // the end up by the change, and the view would then go up by it again).
    if (pixels > 0) {
        self->reportSize();
        m_follow(int(pixels));
    } else {
        m_follow(int(pixels));
        self->reportSize();
    }
}

qint64 ScriptDocumentLayout::top(size_t index) const
{
    for (; m_validTops < index; ++m_validTops)
        m_tops[m_validTops + 1] = m_tops[m_validTops] + m_blocks[m_validTops].height;
    return m_tops[index];
}

qint64 ScriptDocumentLayout::totalHeight() const
{
    return m_total;
}

size_t ScriptDocumentLayout::indexAt(qint64 y) const
{
    const size_t n = m_blocks.size();
    if (n == 0)
        return 0;
    // Tops are summed only as far as the point: a paint near an edit does not sum the rest.
    for (; m_validTops < n && m_tops[m_validTops] <= y; ++m_validTops)
        m_tops[m_validTops + 1] = m_tops[m_validTops] + m_blocks[m_validTops].height;
    const auto after = std::upper_bound(m_tops.begin(), m_tops.begin() + qsizetype(m_validTops) + 1, y);
    const size_t index = after == m_tops.begin() ? 0 : size_t(after - m_tops.begin()) - 1;
    return std::min(index, n - 1);
}

std::pair<size_t, size_t> ScriptDocumentLayout::paragraphsBetween(qreal top, qreal bottom) const
{
    if (m_blocks.empty() || bottom < top)
        return {0, 0};
    const size_t first = indexAt(toUnits(top - m_geometry.top));
    const size_t last = indexAt(toUnits(bottom - m_geometry.top));
    return {first, last + 1};
}

std::pair<int, int> ScriptDocumentLayout::shownText(const QTextBlock &block, qreal top, qreal bottom) const
{
    const QRectF band = blockBoundingRect(block);
    if (!band.isValid() || !block.layout())
        return {0, block.length()};
    return textBetween(block.layout(), block.length(), top - band.top(), bottom - band.top());
}

QRectF ScriptDocumentLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid() || block.document() != document())
        return {};
    const size_t index = size_t(block.blockNumber());
    if (index >= m_blocks.size())
        return {};
    if (!m_blocks[index].laidOut) {
        beginChange();
        ensureLaidOut(index, block);
        endChange();
    }
    return {m_geometry.left, m_geometry.top + fromUnits(top(index)), std::max<qreal>(0, columnWidth()),
            fromUnits(m_blocks[index].height)};
}

// ---------------------------------------------------------------------------------------------
// Changes

void ScriptDocumentLayout::resetAll()
{
    const QTextDocument *doc = document();
    const size_t n = size_t(doc->blockCount());
    m_blocks.assign(n, Entry{});
    m_tops.assign(n + 1, 0);
    m_validTops = 0;
    m_total = 0;
    m_waiting = n;
    m_frontier = 0;
    const bool eager = n <= size_t(eagerParagraphs);
    size_t index = 0;
    for (QTextBlock block = doc->begin(); block.isValid() && index < n; block = block.next(), ++index) {
        if (eager) {
            ensureLaidOut(index, block);
        } else {
            block.clearLayout();
            m_blocks[index].height = estimate(block);
            m_total += m_blocks[index].height;
        }
    }
    if (m_waiting > 0)
        m_idle->start();
}

void ScriptDocumentLayout::documentChanged(int from, int removed, int added)
{
    QTextDocument *doc = document();
    const int length = doc->characterCount();
    const qint64 before = totalHeight();
    const size_t oldCount = m_blocks.size();
    const size_t count = size_t(doc->blockCount());
    const std::vector<Replaced> expected = std::exchange(m_expected, {});

    // The paragraph at the top of the page shown, with the heights before the change.
    beginChange();
    const bool geometryChanged = readGeometry();
    // The text document reports a setting given again (the page width a view sets when it takes a
    // document) as a change of everything; with the text and the geometry as they were, nothing moved.
    const bool contentsChanged = std::exchange(m_contentsChanged, false);
    if (!geometryChanged && !contentsChanged && oldCount == count && oldCount > 0 && from <= 0 && removed == 0
        && added >= length) {
        endChange();
        return;
    }
    // Runs announced by the editor are taken even when they span the whole text.
    if (!geometryChanged && oldCount != 0 && !expected.empty() && replaceRuns(expected, oldCount, count))
        return;
    bool whole = geometryChanged || oldCount == 0 || (from <= 0 && added >= length);
    size_t first = 0;
    size_t last = 0;
    size_t oldEnd = 0;  // the paragraphs [first, oldEnd) before the change became [first, last]
    if (!whole) {
        const QTextBlock firstBlock = doc->findBlock(std::max(0, from));
        const QTextBlock lastBlock = doc->findBlock(std::clamp(from + added, 0, length - 1));
        whole = !firstBlock.isValid() || !lastBlock.isValid();
        if (!whole) {
            first = size_t(firstBlock.blockNumber());
            last = size_t(lastBlock.blockNumber());
            // The paragraphs outside the change are the same before and after it.
            const qint64 mappedLast = qint64(last) - (qint64(count) - qint64(oldCount));
            whole = mappedLast < qint64(first) - 1 || mappedLast >= qint64(oldCount) || last < first;
            oldEnd = size_t(std::max<qint64>(mappedLast + 1, 0));
        }
    }
    Q_UNUSED(removed);

    qint64 changedTop = 0;
    bool heightsMoved = true;
    qint64 changedBottom = 0;
    // A change wholly above the page shown moves it, and the view follows: nothing shown changes.
    bool followed = false;
    if (whole) {
        resetAll();
        m_anchored = false;
    } else {
        if (m_anchored && oldEnd <= m_anchor) {
            m_anchor = size_t(qint64(m_anchor) + qint64(count) - qint64(oldCount));
            followed = true;
        } else if (m_anchored && first <= m_anchor) {
            m_anchored = false;
        }
        changedTop = top(first);
        qint64 oldHeight = 0;
        for (size_t i = first; i < oldEnd; ++i) {
            oldHeight += m_blocks[i].height;
            m_waiting -= m_blocks[i].laidOut ? 0 : 1;
        }
        const size_t fresh = last - first + 1;
        m_total -= oldHeight;
        m_blocks.erase(m_blocks.begin() + qsizetype(first), m_blocks.begin() + qsizetype(oldEnd));
        m_blocks.insert(m_blocks.begin() + qsizetype(first), fresh, Entry{});
        m_waiting += fresh;
        m_tops.resize(count + 1);
        m_validTops = std::min(m_validTops, first);
        const bool eager = fresh <= size_t(eagerParagraphs);
        QTextBlock block = doc->findBlockByNumber(int(first));
        qint64 newHeight = 0;
        for (size_t i = first; i <= last && block.isValid(); ++i, block = block.next()) {
            if (eager) {
                ensureLaidOut(i, block);
            } else {
                block.clearLayout();
                m_blocks[i].height = estimate(block);
                m_total += m_blocks[i].height;
            }
            newHeight += m_blocks[i].height;
        }
        // The frontier stays before the first paragraph waiting, counted in the new numbering.
        if (!eager) {
            m_frontier = std::min(m_frontier, first);
            m_idle->start();
        } else if (m_frontier >= oldEnd) {
            m_frontier = size_t(qint64(m_frontier) + qint64(count) - qint64(oldCount));
        } else if (m_frontier > first) {
            m_frontier = last + 1;
        }
        heightsMoved = newHeight != oldHeight;
        changedBottom = changedTop + newHeight;
    }

    endChange();
    // Letters and the caret reach a little past their line's band (a fixed line height can be less
    // than the font's), so the lines on either side are repainted too.
    const qreal reach = m_naturalLineHeight;
    const qreal repaintFrom = m_geometry.top + fromUnits(changedTop) - reach;
    if (whole)
        emit update(QRectF(0, 0, qreal(INT_MAX), qreal(INT_MAX)));
    else if ((heightsMoved || totalHeight() != before) && !followed)
        emit update(QRectF(0, repaintFrom, qreal(INT_MAX), qreal(INT_MAX)));
    else
        emit update(QRectF(0, repaintFrom, qreal(INT_MAX), fromUnits(changedBottom - changedTop) + 2 * reach));
    reportSize();
}

bool ScriptDocumentLayout::replaceRuns(const std::vector<Replaced> &runs, size_t oldCount, size_t count)
{
    // The runs must account for the paragraphs the document gained or lost, in order and apart.
    qint64 gained = 0;
    size_t end = 0;  // in the new numbering
    for (const Replaced &run : runs) {
        if (run.first < end || run.first + run.added > count)
            return false;
        gained += qint64(run.added) - qint64(run.removed);
        end = run.first + run.added;
    }
    if (qint64(count) - qint64(oldCount) != gained)
        return false;

    // The page shown follows the runs above it; a run that holds its first paragraph leaves it be.
    if (m_anchored) {
        qint64 shift = 0;
        for (const Replaced &run : runs) {
            const size_t oldFirst = size_t(qint64(run.first) - shift);
            if (m_anchor < oldFirst)
                break;
            if (m_anchor < oldFirst + run.removed) {
                m_anchored = false;
                break;
            }
            shift += qint64(run.added) - qint64(run.removed);
        }
        if (m_anchored)
            m_anchor = size_t(qint64(m_anchor) + shift);
    }

    size_t fresh = 0;
    for (const Replaced &run : runs)
        fresh += run.added;
    const bool eager = fresh <= size_t(eagerParagraphs);
    // One pass over the entries: those between the runs are kept with their heights, each run's are
    // made anew; the frontier moves with the paragraph it stands at.
    std::vector<Entry> blocks;
    blocks.reserve(count);
    size_t old = 0;
    size_t frontier = count;
    bool frontierPlaced = false;
    for (const Replaced &run : runs) {
        const size_t oldFirst = run.first + old - blocks.size();  // the run's first paragraph before the change
        if (!frontierPlaced && m_frontier < oldFirst + run.removed) {
            frontier = m_frontier <= oldFirst ? m_frontier - old + blocks.size() : run.first;
            frontierPlaced = true;
        }
        blocks.insert(blocks.end(), m_blocks.begin() + qsizetype(old), m_blocks.begin() + qsizetype(oldFirst));
        for (size_t i = oldFirst; i < oldFirst + run.removed; ++i) {
            m_total -= m_blocks[i].height;
            m_waiting -= m_blocks[i].laidOut ? 0 : 1;
        }
        if (run.removed == run.added) {
            // Line for line: each paragraph's height before is its estimate until it is laid out.
            for (size_t i = oldFirst; i < oldFirst + run.removed; ++i) {
                blocks.push_back({m_blocks[i].height, false});
                m_total += m_blocks[i].height;
            }
        } else {
            blocks.resize(blocks.size() + run.added);
        }
        m_waiting += run.added;
        old = oldFirst + run.removed;
    }
    if (!frontierPlaced)
        frontier = std::min(count, m_frontier - old + blocks.size());
    blocks.insert(blocks.end(), m_blocks.begin() + qsizetype(old), m_blocks.end());
    m_blocks = std::move(blocks);
    m_tops.resize(count + 1);
    m_validTops = std::min(m_validTops, runs.front().first);
    m_frontier = frontier;

    QTextDocument *doc = document();
    for (const Replaced &run : runs) {
        if (!eager) {
            // The text system has dropped the changed paragraphs' lines already.
            m_frontier = std::min(m_frontier, run.first);
            if (run.removed == run.added)
                continue;
        }
        QTextBlock block = doc->findBlockByNumber(int(run.first));
        for (size_t i = run.first; i < run.first + run.added && block.isValid(); ++i, block = block.next()) {
            if (eager) {
                ensureLaidOut(i, block);
            } else {
                m_blocks[i].height = estimate(block);
                m_total += m_blocks[i].height;
            }
        }
    }
    if (!eager)
        m_idle->start();
    endChange();
    // Everything from the first run down may have moved.
    const qreal repaintFrom = m_geometry.top + fromUnits(top(runs.front().first)) - m_naturalLineHeight;
    emit update(QRectF(0, repaintFrom, qreal(INT_MAX), qreal(INT_MAX)));
    reportSize();
    return true;
}

void ScriptDocumentLayout::reportSize()
{
    const QSizeF size = documentSize();
    if (size != m_reportedSize) {
        m_reportedSize = size;
        emit documentSizeChanged(size);
    }
}

void ScriptDocumentLayout::setIdleWork(IdleWork first, IdleWork last)
{
    m_firstIdleWork = std::move(first);
    m_lastIdleWork = std::move(last);
}

void ScriptDocumentLayout::scheduleIdleWork()
{
    if (!m_idle->isActive())
        m_idle->start();
}

void ScriptDocumentLayout::redraw(const QTextBlock &block)
{
    const QRectF band = blockBoundingRect(block);
    if (band.isValid())
        emit update(band.adjusted(-m_geometry.left, -m_naturalLineHeight, qreal(INT_MAX), m_naturalLineHeight));
}

void ScriptDocumentLayout::layOutWhileIdle()
{
    QElapsedTimer clock;
    clock.start();
    bool moreWork = m_styleWork && m_styleWork(clock, idleSliceNanoseconds);
    if (m_firstIdleWork && m_firstIdleWork(clock, idleSliceNanoseconds))
        moreWork = true;
    const size_t n = m_blocks.size();
    const qint64 before = totalHeight();
    size_t firstMoved = n;
    if (clock.nsecsElapsed() < idleSliceNanoseconds) {
        beginChange();
        // Paragraphs above the page shown move it, and the view follows; only those from its top
        // down are drawn again.
        const size_t shownFrom = m_anchored ? m_anchor : 0;
        QTextBlock block = document()->findBlockByNumber(int(std::min(m_frontier, n)));
        for (size_t index = m_frontier; index < n && block.isValid(); ++index, block = block.next()) {
            const qint64 estimated = m_blocks[index].height;
            ensureLaidOut(index, block);
            m_frontier = index + 1;
            if (m_blocks[index].height != estimated && index >= shownFrom)
                firstMoved = std::min(firstMoved, index);
            if (clock.nsecsElapsed() >= idleSliceNanoseconds)
                break;
        }
        endChange();
    }
    if (m_lastIdleWork && m_lastIdleWork(clock, idleSliceNanoseconds))
        moreWork = true;
    if (m_waiting > 0 || moreWork)
        m_idle->start();
    if (firstMoved < n) {
        emit update(QRectF(0, m_geometry.top + fromUnits(top(firstMoved)) - m_naturalLineHeight, qreal(INT_MAX),
                           qreal(INT_MAX)));
    }
    if (totalHeight() != before)
        reportSize();
}

void ScriptDocumentLayout::layoutAll()
{
    m_idle->stop();
    layOutBefore(m_blocks.size());
    reportSize();
}

// ---------------------------------------------------------------------------------------------
// Drawing and hit testing

void ScriptDocumentLayout::draw(QPainter *painter, const PaintContext &context)
{
    const size_t n = m_blocks.size();
    if (n == 0)
        return;
    const QRectF clip = context.clip;
    // A paragraph's letters can reach a little past its band: the ones just outside the clip are
    // drawn too, clipped.
    const qreal reach = m_naturalLineHeight;
    const qint64 from = toUnits(clip.top() - reach - m_geometry.top);
    // Only the paragraphs painted are laid out here: those above keep their heights, so the page
    // painted is where the view put it.
    m_drawing = true;
    size_t index = clip.isValid() ? indexAt(from) : 0;
    qint64 y = top(index);
    for (QTextBlock block = document()->findBlockByNumber(int(index)); block.isValid() && index < n;
         block = block.next(), ++index) {
        const qreal blockTop = m_geometry.top + fromUnits(y);
        if (clip.isValid() && blockTop > clip.bottom() + reach)
            break;
        ensureLaidOut(index, block);
        drawBlock(painter, context, block, QPointF(m_geometry.left, blockTop));
        y += m_blocks[index].height;
    }
    m_drawing = false;
}

void ScriptDocumentLayout::drawBlock(QPainter *painter, const PaintContext &context, const QTextBlock &block,
                                     QPointF origin) const
{
    QTextLayout *layout = block.layout();
    const int position = block.position();
    const int length = block.length();

    QList<QTextLayout::FormatRange> selections;
    if (m_marks) {
        const auto [from, to] = context.clip.isValid()
            ? textBetween(layout, length, context.clip.top() - origin.y() - m_naturalLineHeight,
                          context.clip.bottom() - origin.y() + m_naturalLineHeight)
            : std::pair<int, int>{0, length};
        selections = m_marks(block, from, to);
    }
    for (const Selection &selection : context.selections) {
        const int start = selection.cursor.selectionStart() - position;
        const int end = selection.cursor.selectionEnd() - position;
        if (start < length && end > 0 && end > start) {
            selections.append({start, end - start, selection.format});
        } else if (!selection.cursor.hasSelection() && selection.format.hasProperty(QTextFormat::FullWidthSelection)
                   && block.contains(selection.cursor.position())) {
            // A whole-line highlight is given by a caret on the line.
            const QTextLine line = layout->lineForTextPosition(selection.cursor.position() - position);
            QTextLayout::FormatRange range{line.textStart(), line.textLength(), selection.format};
            if (range.start + range.length == length - 1)
                ++range.length;
            selections.append(range);
        }
    }

    // The layout sits at the origin of the document; each paragraph is drawn at its own place.
    const QPointF offset = origin - layout->position();
    const QPen pen = painter->pen();
    painter->setPen(context.palette.color(QPalette::Text));
    layout->draw(painter, offset, selections, context.clip);
    painter->setPen(pen);

    const int caret = context.cursorPosition;
    const bool preedit = caret < -1 && !layout->preeditAreaText().isEmpty();
    if ((caret >= position && caret < position + length) || preedit) {
        const int at = preedit ? layout->preeditAreaPosition() - (caret + 2) : caret - position;
        layout->drawCursor(painter, offset, at, m_cursorWidth);
    }
}

int ScriptDocumentLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    const size_t n = m_blocks.size();
    if (n == 0)
        return -1;
    const qreal y = point.y() - m_geometry.top;
    const bool above = y < 0;
    const bool below = y >= fromUnits(totalHeight());
    if (accuracy == Qt::ExactHit && (above || below))
        return -1;
    const size_t index = indexAt(toUnits(y));
    const QTextBlock block = document()->findBlockByNumber(int(index));
    if (!block.isValid())
        return -1;
    if (!m_blocks[index].laidOut) {
        beginChange();
        ensureLaidOut(index, block);
        endChange();
    }
    const QTextLayout *layout = block.layout();
    if (layout->lineCount() == 0)
        return block.position();

    // A line answers for its whole band of the paragraph, the leading above its letters included, so
    // a click anywhere in a line lands in the column under it.
    const qreal inside = y - fromUnits(top(index));
    const qreal shift = layout->lineAt(0).y();
    int number = layout->lineCount() - 1;
    for (int i = 0; i + 1 < layout->lineCount(); ++i) {
        if (inside + shift < layout->lineAt(i + 1).y()) {
            number = i;
            break;
        }
    }
    const QTextLine line = layout->lineAt(number);
    const qreal x = point.x() - m_geometry.left - layout->position().x();
    const QRectF letters = line.naturalTextRect();
    if (accuracy == Qt::ExactHit
        && (x < letters.left() || x > letters.right() || inside < letters.top() || inside >= letters.bottom()))
        return -1;
    if (below)
        return block.position() + block.length() - 1;
    if (above)
        return 0;
    return block.position()
        + line.xToCursor(x, accuracy == Qt::ExactHit ? QTextLine::CursorOnCharacter : QTextLine::CursorBetweenCharacters);
}

#pragma once

#include <QAbstractTextDocumentLayout>
#include <QTextLayout>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QElapsedTimer;
class QTimer;

// Lays out the script editor's document: one column of paragraphs, each with its own margins,
// indent, alignment and line height, the way the text system's own layout places them.
// That layout walks every paragraph after an edit to move it, which costs a long script a frame
// per key. Here each paragraph keeps its height, tops are sums over the heights, and an edit lays
// out only the paragraphs it touched. After a large change (a load, a new width) the paragraphs are
// laid out from the top, as far as a painted area or a point asks, and further in short slices
// while the editor is idle; below that frontier they hold an estimate from the column width, which
// sizes the scroll bar. A paragraph asked for its place, painted or hit is laid out alone, and what
// is shown stays where it is: when paragraphs above the page shown change height (laid out while
// idle, styled, edited from outside), the view is told to follow, so that the page never slides
// under the writer. The editor's formats set no paragraph spacing, floats or frames, so none are
// laid out. The editor draws its own marks over a paragraph's text (misspelled words) and shares
// the idle slices for its own work.
class ScriptDocumentLayout : public QAbstractTextDocumentLayout {
    Q_OBJECT
    // The text control sets the caret's width through this property.
    Q_PROPERTY(int cursorWidth READ cursorWidth WRITE setCursorWidth)

public:
    explicit ScriptDocumentLayout(QTextDocument *document);

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override;
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    int cursorWidth() const { return m_cursorWidth; }
    void setCursorWidth(int width);

    // Whether every paragraph has been laid out, and laying out the rest at once.
    bool isComplete() const { return m_waiting == 0; }
    void layoutAll();
    // Lays out every paragraph before `end`, so that the place of paragraph `end` is exact.
    void layOutBefore(size_t end) const;
    // Lays out the paragraphs that a page showing paragraph `index` needs: those within `above`
    // of its top and within `below` of it downwards.
    void layOutAround(size_t index, qreal above, qreal below) const;

    // The view that shows the document: where its page begins in the document (none while it shows
    // nothing), and how it scrolls by a number of pixels without anything shown moving on screen.
    // Paragraphs above the page that change height make the view follow by the change.
    using ShownTop = std::function<std::optional<qreal>()>;
    using Follow = std::function<void(int)>;
    void setViewer(ShownTop shownTop, Follow follow);

    // Marks drawn over a paragraph's text, in the paragraph's own positions, under the selections;
    // asked for those in [from, to), the part of the paragraph being drawn.
    using Marks = std::function<QList<QTextLayout::FormatRange>(const QTextBlock &, int from, int to)>;
    void setMarks(Marks marks) { m_marks = std::move(marks); }
    // The editor's work in the idle slices: given the slice's clock and the time (on that clock)
    // at which the slice ends, it works until then and answers whether work remains. `first` runs
    // at the start of a slice, before the paragraphs still to be laid out; `last` in what is left.
    using IdleWork = std::function<bool(const QElapsedTimer &clock, qint64 deadline)>;
    void setIdleWork(IdleWork first, IdleWork last);
    // The editor's styling of lines still plain, run first in each slice: the paragraphs it styles
    // are laid out in their style.
    void setStyleWork(IdleWork work) { m_styleWork = std::move(work); }
    // Starts the idle slices when the editor has work waiting.
    void scheduleIdleWork();
    // Paints a paragraph again where it is shown.
    void redraw(const QTextBlock &block);
    // The paragraphs [first, end) that lie between two heights of the document.
    std::pair<size_t, size_t> paragraphsBetween(qreal top, qreal bottom) const;
    // The positions [from, to) of a paragraph, in its own positions, whose lines lie between two
    // heights of the document; its whole text while it is not laid out.
    std::pair<int, int> shownText(const QTextBlock &block, qreal top, qreal bottom) const;

    // Paragraphs replaced by the next change of the document: [first, first + removed) of the
    // numbering before it became [first, first + added), `first` counted after it.
    struct Replaced {
        size_t first = 0;
        size_t removed = 0;
        size_t added = 0;
    };
    // The next change of the document replaces these runs of paragraphs (in text order, apart) and
    // touches nothing else, so only they are laid out again however far apart they lie; a change
    // that does not fit them is taken as any other.
    void expectReplaced(std::vector<Replaced> runs) { m_expected = std::move(runs); }

protected:
    void documentChanged(int from, int removed, int added) override;

private:
    // Heights are kept in 64ths of a pixel, the text engine's own unit, so sums stay exact.
    struct Entry {
        qint64 height = 0;
        bool laidOut = false;
    };
    struct Geometry {
        qreal left = 0, right = 0, top = 0, bottom = 0;
        qreal pageWidth = 0;
        QFont font;
        QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere;
        Qt::Alignment alignment;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool operator==(const Geometry &) const = default;
    };

    bool readGeometry();
    qreal columnWidth() const;
    void resetAll();
    qint64 layoutBlock(const QTextBlock &block) const;
    qint64 estimate(const QTextBlock &block) const;
    void ensureLaidOut(size_t index, const QTextBlock &block) const;
    // A change of heights that the page shown must not see: begun and ended around each change,
    // nested; the paragraph at the page's top is remembered at the outermost begin, and its move
    // is followed by the view at the outermost end.
    void beginChange() const;
    void endChange() const;
    void follow() const;
    qint64 top(size_t index) const;
    size_t indexAt(qint64 y) const;
    qint64 totalHeight() const;
    void drawBlock(QPainter *painter, const PaintContext &context, const QTextBlock &block, QPointF origin) const;
    void layOutWhileIdle();
    void reportSize();
    // Takes a change of the runs expected; false when the document does not fit them.
    bool replaceRuns(const std::vector<Replaced> &runs, size_t oldCount, size_t count);

    Geometry m_geometry;
    qreal m_charWidth = 8;
    qreal m_naturalLineHeight = 16;
    mutable std::vector<Entry> m_blocks;
    mutable std::vector<qint64> m_tops;  // m_tops[i] is the top of paragraph i under the top margin
    mutable size_t m_validTops = 0;      // m_tops[0 … m_validTops] hold
    mutable qint64 m_total = 0;          // the sum of the heights, kept as they change
    mutable size_t m_waiting = 0;        // paragraphs holding an estimate
    mutable size_t m_frontier = 0;       // every paragraph before it is laid out
    QSizeF m_reportedSize;
    bool m_contentsChanged = false;  // the document reported a change of its text since the last layout
    int m_cursorWidth = 1;
    QTimer *m_idle = nullptr;
    Marks m_marks;
    IdleWork m_firstIdleWork;
    IdleWork m_lastIdleWork;
    IdleWork m_styleWork;
    std::vector<Replaced> m_expected;
    ShownTop m_shownTop;
    Follow m_follow;
    mutable int m_changing = 0;
    mutable bool m_anchored = false;  // during a change: the page's first paragraph is known
    mutable size_t m_anchor = 0;      // that paragraph, in the numbering of the moment
    mutable qint64 m_anchorTop = 0;   // its top when the change began
    mutable qint64 m_unfollowed = 0;  // a move of the page not yet followed (while drawing)
    bool m_drawing = false;
};

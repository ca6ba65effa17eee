/*
 * Shows drafts as book covers standing on shelves, under a header with a format filter and a
 * search field. New drafts, a chosen format and changed search text all lead to refresh(), which
 * asks Bookshelf for the matching drafts, turns them into CoverInfo and passes them to
 * ShelvesCanvas, or shows an empty page instead. The canvas works out its shelves from the view's
 * width and keeps BookCover widgets just for the shelves near the visible part, adding and
 * deleting them as it scrolls. A click on a cover returns the draft's id through the open
 * callback.
 */
#include "app/bookshelfview.h"

#include "library/palette.h"
#include "widgets/studiowidgets.h"
#include "widgets/symbols.h"

#include <QButtonGroup>
#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

using Palette::Color;

namespace {

// How far a hovered cover rises. The cover widget is taller than the book by this much, so the
// rise happens inside the widget.
constexpr int liftDistance = 6;
// The gap from the bottom of one board to the top of the covers below it.
constexpr double shelfSpacing = 34;
constexpr double boardHeight = 8;
constexpr double verticalPadding = 38;
// The format filter's segments: their outline and the room around their text.
constexpr int segmentBorder = 1;
constexpr int segmentPaddingX = 8;
constexpr int segmentPaddingY = 3;

QFont uiFont(double pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(qRound(pixelSize));
    font.setWeight(weight);
    return font;
}

// The style hint lets Qt pick another serif face where the named one isn't installed.
QFont serifFont(double pixelSize, QFont::Weight weight)
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(qRound(pixelSize));
    font.setWeight(weight);
    return font;
}

QPainterPath rounded(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// The button filled with the accent colour: the one action the screen leads with.
class ProminentButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // Replaces the style's drawing entirely, so the pressed state, the icon, the text and the
    // focus ring must all be drawn here.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = Palette::of(Color::accent, palette());
        if (isDown())
            fill = fill.darker(115);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        const QColor text = palette().color(QPalette::HighlightedText);
        const int iconSize = 14;
        const QPixmap icon = Symbols::pixmap(QStringLiteral("plus"), text, iconSize, devicePixelRatioF());
        const int textWidth = fontMetrics().horizontalAdvance(this->text());
        const int total = iconSize + 6 + textWidth;
        // Centres icon, gap and text as one group. With text 100 wide in a button of 160, the
        // group takes 14 + 6 + 100 = 120, so the icon starts at 20 and the text at 40.
        const int left = (width() - total) / 2;
        painter.drawPixmap(left, (height() - iconSize) / 2, icon);
        painter.setPen(text);
        painter.drawText(QRect(left + iconSize + 6, 0, textWidth + 2, height()), Qt::AlignVCenter, this->text());
        if (hasFocus())
            StudioWidgets::paintFocusRing(painter, QRectF(rect()).adjusted(2, 2, -2, -2), 4, text);
    }
    QSize sizeHint() const override
    {
        // Icon, gap and a margin of 14 on both sides, added to the text. The icon and gap must
        // agree with those in paintEvent(), or the margins come out uneven.
        return {fontMetrics().horizontalAdvance(text()) + 14 + 6 + 2 * 14, 32};
    }
};

// One segment of the format filter: outlined in the line colour, the chosen one raised on a card
// with the text colour, the others on the top colour in muted text.
class SegmentButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    // Measured with the same mnemonic flag as the painted text, so an ampersand marking a shortcut
    // takes no room. Text of 60 by 16 gives 60 + 2 * 9 = 78 by 16 + 2 * 4 = 24.
    QSize sizeHint() const override
    {
        const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
        return {text.width() + 2 * (segmentBorder + segmentPaddingX), text.height() + 2 * (segmentBorder + segmentPaddingY)};
    }
    // Stops a layout from squeezing the segment below the size of its text.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect frame = rect();
        painter.fillRect(frame, Palette::of(isChecked() ? Color::card : Color::top, palette()));
        painter.setPen(Palette::of(Color::line, palette()));
        // A one pixel pen draws the right and bottom sides one pixel beyond the rectangle's size,
        // where the widget would cut them off.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        painter.setPen(Palette::of(isChecked() ? Color::text : Color::muted, palette()));
        const int inset = segmentBorder + segmentPaddingX;
        painter.drawText(frame.adjusted(inset, segmentBorder + segmentPaddingY, -inset, -segmentBorder - segmentPaddingY),
                         Qt::AlignCenter | Qt::TextShowMnemonic, text());
        if (hasFocus())
            StudioWidgets::paintFocusRing(painter, QRectF(frame), 0, palette());
    }
};

// The search field's rounded, outlined background.
class SearchBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Palette::of(Color::line, palette()), 1));
        painter.setBrush(Palette::of(Color::card, palette()));
        // The pen is centred on the path, so the half pixel inset puts the outline on whole pixels
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

// A line across the full width.
class Divider : public QWidget {
public:
    explicit Divider(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Palette::of(Color::line, palette()));
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------- //

CoverInfo CoverInfo::of(const Draft &draft)
{
    // The label and the accessible text are worked out here because BookCover receives no draft,
    // just this record.
    return {draft.id, draft.title, draft.author, Bookshelf::formatLabel(draft),
            Bookshelf::accessibilityValue(draft)};
}

BookCover::BookCover(const CoverInfo &info, QWidget *parent)
    : QAbstractButton(parent)
    , m_id(info.id)
    , m_title(info.title)
    , m_author(info.author)
    , m_formatLabel(info.formatLabel)
{
    // No layout manages the covers: updateCovers() places them by arithmetic, so their size has to
    // be settled here.
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(info.title);
    setAccessibleDescription(info.accessibilityValue + QStringLiteral(". ") + tr("Opens the screenplay"));
    setToolTip(tr("Open %1").arg(info.title));

    // The effect makes the shadow from the pixels the cover paints, so the shadow rises with the
    // book. The widget takes ownership of it.
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, qRound(0.27 * 255)));
    shadow->setBlurRadius(16);
    shadow->setOffset(3, 4);
    setGraphicsEffect(shadow);

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(160);
    m_animation->setEasingCurve(QEasingCurve::OutQuad);
    // Ties the animation to the drawing: a new value moves the book within the widget and asks for
    // a repaint. The animation is a child of the cover and goes with it when scrolling deletes the
    // cover.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_lift = value.toReal();
        update();
    });
}

QSize BookCover::sizeHint() const
{
    return {int(Bookshelf::coverWidth), int(Bookshelf::coverHeight) + liftDistance};
}

void BookCover::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void BookCover::leaveEvent(QEvent *event)
{
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void BookCover::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    m_animation->stop();
    m_animation->setStartValue(m_lift);
    m_animation->setEndValue(hovered ? 1.0 : 0.0);
    m_animation->start();
}

void BookCover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // At rest, with a lift of 0, the book is drawn 6 pixels down; at 0.5 it is 3 down and at 1 it
    // touches the top. The widget itself stays put, so the rise can't pull it from under the
    // pointer and end the hover.
    painter.translate(0, liftDistance * (1 - m_lift));
    const double width = Bookshelf::coverWidth;
    const double height = Bookshelf::coverHeight;

    // The page block shows as page edges on the trailing side.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.84f, 0.79f, 0.69f));
    // Drawn before the face, which stops 6 pixels short of the right edge. That strip, a little
    // lower at top and bottom than the cover, is what remains visible of the pages.
    painter.drawPath(rounded(QRectF(10, 4, width - 10, height - 8), 4));

    paintFace(painter, QRectF(0, 0, width - 6, height));
}

// Paints from the back forwards: cloth, spine, then the texts, all clipped to the rounded cover.
// The texts are placed from both ends, label and rule from the top and author from the bottom, and
// the title gets the room left between them.
void BookCover::paintFace(QPainter &painter, const QRectF &face)
{
    const QPainterPath shape = rounded(face, 4);
    painter.save();
    painter.setClipPath(shape);

    // Chosen by the draft's id and not its title, so a renamed project keeps its colours.
    const Bookshelf::Binding colours = Bookshelf::binding(m_id);
    QLinearGradient cloth(face.topRight(), face.bottomLeft());
    cloth.setColorAt(0, colours.cover);
    cloth.setColorAt(1, colours.edge);
    painter.fillPath(shape, cloth);

    // Dark at both edges and clear in the middle, over 13 pixels, to look like the fold beside a
    // book's spine.
    QLinearGradient spine(face.left(), 0, face.left() + 13, 0);
    spine.setColorAt(0, QColor(0, 0, 0, qRound(0.42 * 255)));
    spine.setColorAt(0.5, QColor(0, 0, 0, 0));
    spine.setColorAt(1, QColor(0, 0, 0, qRound(0.23 * 255)));
    painter.fillRect(QRectF(face.left(), face.top(), 13, face.height()), spine);

    // The column of texts.
    const QRectF column = face.adjusted(24, 26, -15, -26);
    QFont label(QStringLiteral("DejaVu Sans Mono"));
    label.setStyleHint(QFont::Monospace);
    label.setPixelSize(9);
    label.setWeight(QFont::DemiBold);
    label.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    painter.setFont(label);
    painter.setPen(QColor::fromRgbF(1, 0.86f, 0.64f));
    const double labelHeight = QFontMetricsF(label).height();
    painter.drawText(QRectF(column.left(), column.top(), column.width(), labelHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, m_formatLabel);
    const double ruleTop = column.top() + labelHeight + 9;
    painter.fillRect(QRectF(column.left(), ruleTop, 25, 1), QColor(255, 255, 255, qRound(0.38 * 255)));

    double bottom = column.bottom();
    if (!m_author.isEmpty()) {
        const QFont author = uiFont(11, QFont::Medium);
        const QFontMetricsF metrics(author);
        // The height of a million is just a bound no name reaches, so the result is the full
        // height of the wrapped text.
        const QRectF needed = metrics.boundingRect(QRectF(0, 0, column.width(), 1e6),
                                                   Qt::TextWordWrap, m_author);
        // Allows two lines at most. With a line spacing of 14, a name wrapping to three lines gets
        // 28 pixels, and the clip set below hides the third.
        const double authorHeight = std::min(needed.height(), 2 * metrics.lineSpacing());
        const QRectF box(column.left(), column.bottom() - authorHeight, column.width(), authorHeight);
        painter.save();
        painter.setClipRect(box);
        painter.setFont(author);
        painter.setPen(QColor(255, 255, 255, qRound(0.85 * 255)));
        painter.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_author);
        painter.restore();
        // Ends the title's room 9 pixels above the author. Without an author the title may use the
        // column down to its bottom.
        bottom = box.top() - 9;
    }

    // The title stands between the rule and the author, in up to four lines, shrunk to fit.
    const QRectF space(column.left(), ruleTop + 1 + 9 + 5, column.width(),
                       std::max(0.0, bottom - 5 - (ruleTop + 1 + 9 + 5)));
    QFont title = serifFont(25, QFont::Medium);
    // The font passed in sets the starting size. The size that comes back must be applied before
    // the line spacing is measured, or the lines would be spaced for the larger type.
    const Bookshelf::CoverTitle shown = Bookshelf::coverTitle(m_title, title, space.width(), space.height());
    title.setPixelSize(shown.pixelSize);
    const double lineSpacing = QFontMetricsF(title).lineSpacing();
    const double titleHeight = std::min(shown.lines.size() * lineSpacing, space.height());
    // Centres the block of lines: three lines of 26 in a space of 120 start (120 - 78) / 2 = 21
    // below its top. The limit on titleHeight keeps this offset from going negative, which would
    // push the first line over the rule.
    double lineTop = space.top() + (space.height() - titleHeight) / 2;
    painter.save();
    painter.setFont(title);
    painter.setPen(QColor::fromRgbF(1, 0.96f, 0.88f));
    for (const QString &line : shown.lines) {
        painter.drawText(QRectF(space.left(), lineTop, space.width(), lineSpacing),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        lineTop += lineSpacing;
    }
    painter.restore();

    // Ends the clip before the outline and the focus ring, which are drawn over the finished face.
    painter.restore();
    painter.setPen(QPen(QColor(255, 255, 255, qRound((m_hovered ? 0.43 : 0.22) * 255)), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rounded(face.adjusted(0.5, 0.5, -0.5, -0.5), 4));
    // The covers' cloths differ: the title's colour shows on every one of them.
    if (hasFocus())
        StudioWidgets::paintFocusRing(painter, face.adjusted(2, 2, -2, -2), 3, QColor::fromRgbF(1, 0.96f, 0.88f));
}

// ---------------------------------------------------------------------------------------------- //

ShelvesCanvas::ShelvesCanvas(QScrollArea *scrollArea)
    : m_scrollArea(scrollArea)
{
    // Scrolling moves the canvas without resizing it, so resizeEvent() alone would leave newly
    // visible shelves without covers.
    connect(scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &ShelvesCanvas::updateCovers);
}

// Takes over a new list and lays it out again. The shelf width, the covers per shelf and the
// shelves must be set before updateCovers() runs, as it places the covers from them. The measured
// width is that of the whole view, as passed by refresh(), and not the canvas's own.
void ShelvesCanvas::setCovers(QList<CoverInfo> covers, double measuredWidth,
                              std::function<void(const QUuid &)> open)
{
    m_infos = std::move(covers);
    m_open = std::move(open);
    m_shelfWidth = Bookshelf::shelfWidth(measuredWidth);
    m_perShelf = Bookshelf::coversPerShelf(measuredWidth);
    m_shelves = Bookshelf::shelves(m_infos.size(), m_perShelf);
    const qsizetype count = m_shelves.size();
    // For two shelves this is 76 of padding, 16 of boards and 34 of spacing, so 126 plus two cover
    // heights. The max() matters for an empty list, where count - 1 would otherwise take 34 off
    // the padding.
    const double height = 2 * verticalPadding + count * (Bookshelf::coverHeight + boardHeight)
        + std::max<qsizetype>(0, count - 1) * shelfSpacing;
    // The scroll area stretches the canvas to its viewport but not below this minimum, and that is
    // what makes a long library scroll.
    setMinimumHeight(int(std::ceil(height)));
    // Covers are rebuilt for the new list; a cover keeps nothing worth carrying over.
    qDeleteAll(m_covers);
    // updateCovers() looks covers up in this map, so the deleted pointers must be gone before it
    // runs.
    m_covers.clear();
    updateCovers();
    update();
}

double ShelvesCanvas::columnLeft() const
{
    // Centres the shelves in the canvas, rounded down to a whole pixel: 99 left over gives 49, not
    // 49.5.
    return std::floor((width() - m_shelfWidth) / 2);
}

QRectF ShelvesCanvas::shelfRect(int shelf) const
{
    // Holds the covers and their board but not the gap below. Both the covers and the boards are
    // placed from this rectangle, which keeps them together.
    const double top = verticalPadding + shelf * (Bookshelf::coverHeight + boardHeight + shelfSpacing);
    return {columnLeft(), top, m_shelfWidth, Bookshelf::coverHeight + boardHeight};
}

// Matches the cover widgets to the scrolled position in two passes. The first creates or moves the
// covers of shelves near the viewport and notes their ids; the second deletes the covers whose ids
// weren't noted.
void ShelvesCanvas::updateCovers()
{
    const QWidget *viewport = m_scrollArea->viewport();
    // The scroll area scrolls by moving the canvas up, so a y of -300 means the visible part
    // starts 300 down.
    const double visibleTop = -y();
    const double visibleBottom = visibleTop + viewport->height();
    QSet<QUuid> wanted;
    for (int shelf = 0; shelf < m_shelves.size(); ++shelf) {
        const QRectF rect = shelfRect(shelf);
        // One shelf's worth of margin, so scrolling never shows a shelf before its covers.
        if (rect.bottom() < visibleTop - rect.height() || rect.top() > visibleBottom + rect.height())
            continue;
        const Bookshelf::Shelf &range = m_shelves.at(shelf);
        for (qsizetype index = range.first; index < range.end; ++index) {
            const CoverInfo &info = m_infos.at(index);
            wanted.insert(info.id);
            BookCover *cover = m_covers.value(info.id);
            // A cover already on screen is kept and just moved, so its hover state and keyboard
            // focus outlast scrolling.
            if (!cover) {
                cover = new BookCover(info, this);
                // The id is captured by value because `info` refers into m_infos, which the next
                // setCovers() replaces.
                connect(cover, &QAbstractButton::clicked, this, [this, id = info.id] {
                    if (m_open)
                        m_open(id);
                });
                m_covers.insert(info.id, cover);
            }
            const double left = rect.left() + Bookshelf::shelfMargin
                + (index - range.first) * (Bookshelf::coverWidth + Bookshelf::bookSpacing);
            // Placed higher by the lift distance, which paintEvent() adds back for a cover at
            // rest. The book therefore stands exactly on the board and rises from there.
            cover->move(int(left), int(rect.top()) - liftDistance);
            // A child added to a parent already on screen stays hidden until it is shown.
            cover->show();
        }
    }
    for (auto it = m_covers.begin(); it != m_covers.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        delete it.value();
        // erase() returns the next entry, so the loop must not step on by itself after a removal.
        it = m_covers.erase(it);
    }
}

void ShelvesCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width shifts the centred column, and a new height can bring more shelves into view.
    updateCovers();
}

void ShelvesCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    for (int shelf = 0; shelf < m_shelves.size(); ++shelf) {
        const QRectF rect = shelfRect(shelf);
        const QRectF board(rect.left(), rect.top() + Bookshelf::coverHeight, rect.width(), boardHeight);
        // The margins take in the shadow, which reaches 6 pixels to the sides and 5 + 6 = 11 below
        // the board. Smaller ones could leave part of it unpainted after a partial update.
        if (!board.adjusted(-8, -8, 8, 16).intersects(dirty))
            continue;
        // The board's soft shadow, five points down.
        for (int step = 0; step < 6; ++step) {
            // Six faint layers, with spreads from 6 down to 1 and an alpha of 7 out of 255, lie on
            // top of each other. They add up near the board and thin out towards the edge, which
            // passes for a blur.
            const double spread = 6 - step;
            painter.fillRect(board.translated(0, 5).adjusted(-spread, -spread / 2, spread, spread),
                             QColor(0, 0, 0, qRound(0.16 * 255 / 6)));
        }
        // Painted after the shadow, to cover the part of it that falls on the board itself.
        painter.fillRect(board, Palette::of(Color::top, palette()));
        painter.fillRect(QRectF(board.left(), board.top(), board.width(), 1), Palette::of(Color::line, palette()));
    }
}

// ---------------------------------------------------------------------------------------------- //

BookshelfView::BookshelfView(std::function<void(const QUuid &)> open, std::function<void()> create,
                             std::function<void()> importScript, QWidget *parent)
    : QWidget(parent)
    , m_open(std::move(open))
{
    setObjectName(QStringLiteral("bookshelf"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Header, centred and at most the layout width wide.
    m_header = new QWidget(this);
    auto *headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addStretch();
    // The header has the one stretch factor in the row, so it takes the spare width until it meets
    // the maximum set in resizeEvent(). Past that, the stretches on both sides share the rest and
    // centre it.
    headerRow->addWidget(m_header, 1);
    headerRow->addStretch();
    outer->addLayout(headerRow);

    auto *header = new QVBoxLayout(m_header);
    header->setContentsMargins(int(Bookshelf::inset), 34, int(Bookshelf::inset), 22);
    header->setSpacing(24);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(20);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto *title = new QLabel(tr("Project Library"), m_header);
    title->setObjectName(QStringLiteral("bookshelfTitle"));
    title->setFont(serifFont(46, QFont::Medium));
    title->setAccessibleName(title->text());
    m_count = new StudioWidgets::Label(QString(), Color::muted, m_header);
    m_count->setFont(uiFont(13, QFont::Normal));
    titles->addWidget(title);
    titles->addWidget(m_count);
    titleRow->addLayout(titles);
    titleRow->addStretch();

    m_import = new QPushButton(tr("Import…"), m_header);
    m_import->setIcon(Symbols::themed(QStringLiteral("square.and.arrow.down"), Color::text));
    m_import->setMinimumHeight(32);
    m_create = new ProminentButton(tr("New Screenplay"), m_header);
    m_create->setMinimumHeight(32);
    titleRow->addWidget(m_import, 0, Qt::AlignVCenter);
    titleRow->addSpacing(10 - titleRow->spacing());
    titleRow->addWidget(m_create, 0, Qt::AlignVCenter);
    header->addLayout(titleRow);

    auto *filterRow = new QHBoxLayout;
    filterRow->setSpacing(12);
    auto *segments = new QWidget(m_header);
    segments->setObjectName(QStringLiteral("formatFilter"));
    segments->setAccessibleName(tr("Format"));
    segments->setFixedWidth(244);
    auto *segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    m_formats = new QButtonGroup(this);
    // Checking one segment unchecks the others; setFormat() and resetFilters() rely on this and
    // check just the new one.
    m_formats->setExclusive(true);
    // Button ids: 0 for all scripts, else the format's position plus one.
    const QList<std::pair<QString, int>> choices{{tr("All Scripts"), 0},
                                                 {tr("Movies"), int(ProjectFormat::movie) + 1},
                                                 {tr("Series"), int(ProjectFormat::series) + 1}};
    for (const auto &[label, id] : choices) {
        auto *button = new SegmentButton(label, segments);
        button->setObjectName(QStringLiteral("segment"));
        button->setCheckable(true);
        button->setMinimumHeight(26);
        button->setChecked(id == 0);
        segmentRow->addWidget(button, 1);
        m_formats->addButton(button, id);
    }
    // This signal comes from clicks and not from setChecked(), so code that changes the segment
    // itself must also set m_format and call refresh().
    connect(m_formats, &QButtonGroup::idClicked, this, [this](int id) {
        m_format = id <= 0 ? std::nullopt : std::optional(ProjectFormat(id - 1));
        refresh();
    });
    filterRow->addWidget(segments);
    filterRow->addStretch();

    auto *searchBox = new SearchBox(m_header);
    searchBox->setFixedSize(248, 32);
    auto *searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(10, 0, 10, 0);
    searchRow->setSpacing(8);
    m_searchIcon = new StudioWidgets::Symbol(QStringLiteral("magnifyingglass"), Color::muted, 14, searchBox);
    m_searchIcon->setFixedSize(14, 14);
    m_search = new QLineEdit(searchBox);
    m_search->setObjectName(QStringLiteral("bookshelfSearch"));
    m_search->setFrame(false);
    m_search->setPlaceholderText(tr("Search titles or authors"));
    m_search->setAccessibleName(tr("Search titles or authors"));
    // Only the field's own background is made clear; a style sheet would fix its text colour to
    // the appearance of the moment.
    QPalette clear = m_search->palette();
    // Lets the rounded background painted by SearchBox show through the field.
    clear.setBrush(QPalette::Base, Qt::transparent);
    m_search->setPalette(clear);
    searchRow->addWidget(m_searchIcon);
    searchRow->addWidget(m_search, 1);
    // Unlike the segments' signal, this one also fires when code sets the text, so setSearch()
    // needs no refresh() of its own.
    connect(m_search, &QLineEdit::textChanged, this, &BookshelfView::refresh);
    filterRow->addWidget(searchBox);
    header->addLayout(filterRow);

    outer->addWidget(new Divider(this));

    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack, 1);

    auto *empty = new QWidget(m_stack);
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch();
    m_emptyIcon = new StudioWidgets::Symbol(QStringLiteral("books.vertical"), Color::muted, 48, empty);
    m_emptyIcon->setFixedSize(48, 48);
    auto *emptyLabel = new QLabel(tr("No matching screenplays"), empty);
    emptyLabel->setObjectName(QStringLiteral("emptyState"));
    emptyLabel->setAlignment(Qt::AlignCenter);
    emptyLabel->setFont(uiFont(20, QFont::DemiBold));
    m_clearFilters = new QPushButton(tr("Clear Filters"), empty);
    emptyColumn->addWidget(m_emptyIcon, 0, Qt::AlignHCenter);
    emptyColumn->addSpacing(8);
    emptyColumn->addWidget(emptyLabel);
    emptyColumn->addSpacing(12);
    emptyColumn->addWidget(m_clearFilters, 0, Qt::AlignHCenter);
    emptyColumn->addStretch();
    connect(m_clearFilters, &QPushButton::clicked, this, &BookshelfView::resetFilters);
    // Added first, which makes it page 0, with the shelves as page 1. refresh() and
    // showsEmptyState() use these numbers, so the order of the two addWidget() calls matters.
    m_stack->addWidget(empty);

    m_scrollArea = new QScrollArea(m_stack);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // Keeps the canvas as wide as the viewport, which columnLeft() needs for centring the shelves.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_canvas = new ShelvesCanvas(m_scrollArea);
    m_canvas->setAutoFillBackground(false);
    m_scrollArea->setWidget(m_canvas);
    m_stack->addWidget(m_scrollArea);

    // The callback is copied into the lambda, since the constructor's parameter is gone by the
    // time of a click. Calling an empty std::function would throw, hence the check.
    connect(m_import, &QPushButton::clicked, this, [importScript] {
        if (importScript)
            importScript();
    });
    connect(m_create, &QPushButton::clicked, this, [create] {
        if (create)
            create();
    });
    // Comes last because it uses the count label, the search field, the stack and the canvas,
    // which must all exist by then.
    refresh();
}

void BookshelfView::setDrafts(const QList<Draft> &drafts, bool reading)
{
    m_drafts = drafts;
    m_reading = reading;
    refresh();
}

void BookshelfView::resetFilters()
{
    // Without the blocker, clearing the text would run refresh() while the old format was still
    // set, and rebuild the covers twice.
    const QSignalBlocker blocker(m_search);
    m_search->clear();
    m_format = std::nullopt;
    if (QAbstractButton *all = m_formats->button(0))
        all->setChecked(true);
    refresh();
}

QString BookshelfView::search() const
{
    return m_search->text();
}

void BookshelfView::setSearch(const QString &text)
{
    m_search->setText(text);
}

void BookshelfView::setFormat(std::optional<ProjectFormat> format)
{
    m_format = format;
    // Maps a format to its button id, one above the enum's value, with no format as 0. The click
    // handler in the constructor does the reverse, so the two must change together.
    if (QAbstractButton *button = m_formats->button(format ? int(*format) + 1 : 0))
        button->setChecked(true);
    refresh();
}

bool BookshelfView::showsEmptyState() const
{
    return m_stack->currentIndex() == 0;
}

// Brings the count, the visible page and the covers in line with the drafts and filters. The count
// is given the size of the whole list, not the number of matches. The pointers in `visible` lead
// into m_drafts, so that list must not change before the CoverInfo records are made.
void BookshelfView::refresh()
{
    m_count->setText(Bookshelf::statusText(m_drafts.size(), m_reading));
    const QList<const Draft *> visible = Bookshelf::visibleDrafts(m_drafts, m_search->text(), m_format);
    // Empty shelves while the first projects are still on their way, not "No matching screenplays".
    if (visible.isEmpty() && !(m_reading && m_drafts.isEmpty())) {
        m_stack->setCurrentIndex(0);
        // Empties the canvas as well, so covers from the previous result don't live on behind the
        // empty page.
        m_canvas->setCovers({}, width(), m_open);
        return;
    }
    QList<CoverInfo> covers;
    covers.reserve(visible.size());
    for (const Draft *draft : visible)
        covers.append(CoverInfo::of(*draft));
    m_stack->setCurrentIndex(1);
    // The width passed is this view's own, the same one resizeEvent() compares against. Using
    // another width in one of the two places could make them disagree on the layout.
    m_canvas->setCovers(std::move(covers), width(), m_open);
}

void BookshelfView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Rebuilding deletes the covers, so it is kept for widths that change the shelves themselves.
    // For other widths the canvas's own resizeEvent() moves the existing covers.
    m_header->setMaximumWidth(int(Bookshelf::layoutWidth(width())));
    if (Bookshelf::coversPerShelf(width()) != m_canvas->perShelf()
        || Bookshelf::shelfWidth(width()) != m_canvas->shelfWidth())
        refresh();
}

void BookshelfView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The colour is looked up at each paint, so a changed palette shows with the next repaint.
    painter.fillRect(rect(), Palette::of(Color::canvas, palette()));
}

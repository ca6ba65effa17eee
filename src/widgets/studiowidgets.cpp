/*
 * Supplies the fonts, fills, labels, combo box, icons, buttons and menu, alert and dialog helpers
 * that the window is built from. Widgets keep a palette role rather than a colour and resolve it
 * while painting, so changing a role needs only a repaint. Where text may not fit, the measurement
 * that decides how it is painted also decides whether a tooltip gives it whole, so the two have to
 * change together. Symbol and IconButton register the symbol resources in their constructors,
 * before a pixmap is asked for, and the buttons painted here share one focus ring routine.
 */
#include "widgets/studiowidgets.h"

#include "widgets/symbols.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSplitter>
#include <QStyleOptionMenuItem>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTextLayout>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>
#include <cmath>

// The window's own symbols are compiled into the static UI library beside the shared ones.
static void initStudioSymbolResources()
{
    // The macro declares an external function, so it must expand outside any namespace; inside
    // StudioWidgets it would name a function that does not exist and fail to link. Resources in a
    // static library need this explicit call to be registered.
    Q_INIT_RESOURCE(studiosymbols);
}

namespace StudioWidgets {

void initSymbols()
{
    // The static's initialiser runs on the first call only, so every constructor that needs
    // symbols can call this freely.
    static const bool done = [] {
        initStudioSymbolResources();
        return true;
    }();
    Q_UNUSED(done);
}

QFont systemFont(qreal points, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // The size is set in whole pixels despite the parameter's name: 10.5 becomes 11. The floor of
    // 1 is there because Qt refuses a pixel size of zero or less.
    font.setPixelSize(std::max(1, int(std::lround(points))));
    font.setWeight(weight);
    return font;
}

QFont titleFont(int pixels, QFont::Weight weight)
{
    QFont font(QStringLiteral("serif"));
    // The hint lets font matching settle on some serif face where no family is called "serif". The
    // pixel size is passed on without a floor, so it must be above zero.
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QFont monospacedFont(qreal points, QFont::Weight weight)
{
    // The scene chips measure one width for each number of digits, which holds only while this
    // font gives all digits the same advance.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(std::max(1, int(std::lround(points))));
    font.setWeight(weight);
    return font;
}

Fill::Fill(Palette::Color color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
{
}

void Fill::setColor(Palette::Color color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void Fill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::of(m_color, palette()));
}

Rule::Rule(Qt::Orientation orientation, QWidget *parent)
    : Fill(Palette::Color::line, parent)
{
    // One pixel thick across its direction and expanding along it, so the layout sets only the
    // length.
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

Label::Label(const QString &text, Palette::Color color, QWidget *parent)
    : QLabel(text, parent)
    , m_color(color)
{
    // Markup in the text is shown as typed. The eliding and line limiting below also measure the
    // raw string, which would not match what is drawn if it were rendered as rich text.
    setTextFormat(Qt::PlainText);
}

void Label::setColor(Palette::Color color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void Label::setOpacity(qreal opacity)
{
    // Multiplied into the colour's own alpha when painted: a colour at 0.5 with an opacity of 0.5
    // is drawn at 0.25. Expected to lie between 0 and 1.
    m_opacity = opacity;
    update();
}

void Label::setElided(bool elided)
{
    m_elided = elided;
    // Ignored makes the layout disregard the text's width, so a long text does not widen the row
    // and the label takes the room that is left.
    setSizePolicy(elided ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Preferred);
    updateGeometry();
    update();
}

void Label::setLineLimit(int lines)
{
    // Zero lifts the limit, and negative values count as zero. Setting a limit turns word wrap on;
    // lifting it leaves word wrap as it is.
    m_lineLimit = std::max(0, lines);
    if (m_lineLimit > 0)
        setWordWrap(true);
    updateGeometry();
    update();
}

int Label::limitHeight() const
{
    const QMargins margins = contentsMargins();
    // The tallest a limited label asks to be, shared by both size hints and heightForWidth so that
    // they agree. Three lines at a spacing of 16 with no margins give 3 * 16 + 2 = 50.
    return m_lineLimit * fontMetrics().lineSpacing() + 2 + margins.top() + margins.bottom() + 2 * margin();
}

QSize Label::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    if (m_elided)
        size.setWidth(0);
    // Only ever lowers the height, so a text shorter than the limit keeps its own smaller size.
    if (m_lineLimit > 0)
        size.setHeight(std::min(size.height(), limitHeight()));
    return size;
}

QSize Label::sizeHint() const
{
    QSize size = QLabel::sizeHint();
    if (m_lineLimit > 0)
        size.setHeight(std::min(size.height(), limitHeight()));
    return size;
}

QStringList Label::limitedLines() const
{
    // An empty list stands both for no limit and for a text that fits; either way the label is
    // painted by QLabel.
    if (m_lineLimit <= 0)
        return {};
    // Qualified because the member of the same name hides the free function. The width matches the
    // box paintLimited draws in, so lines break where they are painted.
    return StudioWidgets::limitedLines(text(), font(), contentsRect().width() - 2 * margin(), m_lineLimit);
}

bool Label::isCut() const
{
    // Eliding takes precedence over a line limit, here as in paintEvent, and is measured against
    // the same rectangle.
    if (m_elided)
        return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
    return m_lineLimit > 0 && !limitedLines().isEmpty();
}

bool Label::event(QEvent *event)
{
    // Decided when the pointer rests on the label, so changes of text, font or size need no
    // bookkeeping. A tooltip set by the owner goes to QLabel unchanged.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (isCut())
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

bool Label::paintLimited(const QColor &color)
{
    const QStringList lines = limitedLines();
    // False tells paintEvent that nothing was drawn and QLabel has to paint the text.
    if (lines.isEmpty())
        return false;
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int spacing = fontMetrics().lineSpacing();
    const int height = spacing * int(lines.size());
    int top = box.top();
    // Places the block of lines by the label's vertical alignment, centred when neither top nor
    // bottom is set. In a box from 0 of height 60, two lines of 16 start at 28 for bottom, 14 for
    // centre and 0 for top; the + 1 is there because QRect::bottom() is the last row inside.
    if (alignment() & Qt::AlignBottom)
        top = box.bottom() + 1 - height;
    else if (!(alignment() & Qt::AlignTop))
        top = box.top() + (box.height() - height) / 2;
    QPainter painter(this);
    painter.setPen(color);
    painter.setFont(font());
    // Only the horizontal part of the alignment is kept, as the vertical part is already spent on
    // the block's top.
    const int flags = int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine;
    for (qsizetype k = 0; k < lines.size(); ++k)
        painter.drawText(QRect(box.left(), top + spacing * int(k), box.width(), spacing), flags, lines.at(k));
    return true;
}

int Label::heightForWidth(int width) const
{
    const int height = QLabel::heightForWidth(width);
    return m_lineLimit > 0 ? std::min(height, limitHeight()) : height;
}

void Label::paintEvent(QPaintEvent *event)
{
    QColor color = Palette::of(m_color, palette());
    color.setAlphaF(color.alphaF() * m_opacity);
    if (m_elided) {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(color);
        const QRect box = contentsRect();
        painter.drawText(box, int(alignment()) | Qt::TextSingleLine,
                         fontMetrics().elidedText(text(), Qt::ElideRight, box.width()));
        return;
    }
    if (m_lineLimit > 0 && paintLimited(color))
        return;
    QPalette shown = palette();
    // Setting a palette while painting causes another paint. This comparison ends that after one
    // round, since the next pass finds the colour already in place.
    if (shown.color(QPalette::WindowText) != color) {
        // Only the text colour is set; the window colour the scheme is read from stays inherited.
        shown.setColor(QPalette::WindowText, color);
        setPalette(shown);
    }
    QLabel::paintEvent(event);
}

Picker::Picker(QWidget *parent)
    : QComboBox(parent)
{
    // What is shown depends on the text, the width, the font and the style, so the tooltip is also
    // refreshed on resize and on font or style changes.
    connect(this, &QComboBox::currentTextChanged, this, [this] { updateToolTip(); });
}

QString Picker::shownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The label's place as the style draws it: the edit field, less the icon and a point each side.
    int width = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width() - 2;
    // An edit field 120 wide with a 16 pixel icon leaves 120 - 2 - 16 - 4 = 98 for the text.
    // Painting and the tooltip both use this result.
    if (!option.currentIcon.isNull())
        width -= option.iconSize.width() + 4;
    return fontMetrics().elidedText(option.currentText, Qt::ElideRight, std::max(0, width));
}

void Picker::showPopup()
{
    // The base class sizes and places the popup as it shows it, so the narrowing below has to come
    // after.
    QComboBox::showPopup();
    QWidget *popup = view()->window();
    // A list without a window of its own must be left alone, or the lines below would resize the
    // window holding the picker.
    if (popup == window())
        return;
    // A picker wider than popupWidthLimit may have a list as wide as itself, but no list is made
    // wider than the window. The clamp below relies on that, as its upper bound must not fall
    // under its lower one.
    const int limit = std::min(std::max(width(), popupWidthLimit), window()->width());
    if (popup->width() > limit) {
        // Kept under the picker's leading edge, and inside the window.
        QRect shown(popup->geometry().topLeft(), QSize(limit, popup->height()));
        const QRect bounds(window()->mapToGlobal(QPoint(0, 0)), window()->size());
        // In a window from x = 100 and 800 wide, a list of 300 may start between 100 and 600, so a
        // picker at 700 gets its list at 600.
        shown.moveLeft(std::clamp(mapToGlobal(QPoint(0, 0)).x(), bounds.left(), bounds.right() + 1 - limit));
        popup->setGeometry(shown);
    }
    // The list elides what it cannot hold; the item's tooltip then gives it whole.
    const QFontMetrics metrics(view()->font());
    // Measured once the popup has its final width, less the margin an item view keeps on each side
    // of its text.
    const int room = view()->viewport()->width() - 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view()) + 1);
    for (int row = 0; row < count(); ++row) {
        const QString text = itemText(row);
        const QString tip = metrics.horizontalAdvance(text) > room ? text : QString();
        // Written only on a change, to spare the model needless signals. The picker owns this
        // role: a tip put on an item elsewhere is replaced or cleared whenever the list opens.
        if (itemData(row, Qt::ToolTipRole).toString() != tip)
            setItemData(row, tip.isEmpty() ? QVariant() : QVariant(tip), Qt::ToolTipRole);
    }
}

void Picker::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // The frame is drawn first from the untouched option; then the style gets the text already
    // cut, so the label and the tooltip agree on what fits.
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void Picker::resizeEvent(QResizeEvent *event)
{
    QComboBox::resizeEvent(event);
    updateToolTip();
}

void Picker::changeEvent(QEvent *event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateToolTip();
}

void Picker::updateToolTip()
{
    // A tooltip the owner set (a status picker explaining its state) is theirs to keep.
    if (toolTip() != m_ownToolTip)
        return;
    // Remembered so that the next call can tell this tooltip from one the owner set. It is empty
    // when the whole text is shown.
    m_ownToolTip = shownText() == currentText() ? QString() : currentText();
    setToolTip(m_ownToolTip);
}

// Returns an empty list when the text fits within the limit, otherwise exactly that many lines
// with an ellipsis ending the last. The limit must be at least 1, as the last line is looked up at
// limit - 1.
QStringList limitedLines(const QString &text, const QFont &font, int width, int limit)
{
    // Line breaks of the text's own break the layout's lines, as a label shows them.
    QString broken = text;
    // One character replaces one character, so positions in the laid out copy are also valid in
    // the original text, which the lines below are cut from.
    broken.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(broken, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    // Lays out at most one line more than the limit: with a limit of 3 it stops at 4, which is
    // enough to know that text is left over, however long it is.
    while (lines.size() <= limit) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines.append(line);
    }
    layout.endLayout();
    if (lines.size() <= limit)
        return {};
    QStringList shown;
    for (int k = 0; k + 1 < limit; ++k)
        shown.append(text.mid(lines.at(k).textStart(), lines.at(k).textLength()).trimmed());
    // The last line holds the rest of the text, up to a line break of its own, on one line and cut
    // where it no longer fits; an ellipsis always ends it, as more text follows.
    const QString rest = text.mid(lines.at(limit - 1).textStart());
    const qsizetype lineBreak = rest.indexOf(u'\n');
    const QString last = (lineBreak < 0 ? rest : rest.first(lineBreak)).simplified();
    const QFontMetrics metrics(font);
    const QChar ellipsis(0x2026);
    // Room for the ellipsis is held back because one is added below in any case; the one
    // elidedText may have put in is taken off again so that there are not two.
    QString elided = metrics.elidedText(last, Qt::ElideRight, width - metrics.horizontalAdvance(ellipsis));
    if (elided.endsWith(ellipsis))
        elided.chop(1);
    // Cut after the last whole word that fits, as the lines before break between words; a single
    // word wider than the line is cut where the line is full.
    if (elided.size() < last.size() && !last.at(elided.size()).isSpace()) {
        // With "The quick brown fox" cut to "The quick bro", the next character is a "w", so the
        // text goes back to the last space and gives "The quick". A cut that falls right before a
        // space keeps its last word.
        const qsizetype space = elided.lastIndexOf(u' ');
        if (space > 0)
            elided.truncate(space);
    }
    shown.append(elided.trimmed() + ellipsis);
    return shown;
}

// Returns one action for each text, in the same order and with duplicates kept, so a caller can
// match them by position; the labels may be cut and are no key.
QList<QAction *> addLimitedMenu(QMenu *menu, const QString &title, const QStringList &texts)
{
    QMenu *limited = menu->addMenu(title);
    // What the menu adds around an item's text, measured on a menu of one item in the same style
    // and font: the item's margins and columns, the menu's frame and margins.
    QMenu probe;
    probe.setFont(limited->font());
    const QString sample = QStringLiteral("Scene");
    probe.addAction(sample);
    const QFontMetrics metrics(limited->font());
    // A probe menu 100 wide around a sample of 40 gives 60 to subtract from the width limit.
    const int chrome = probe.sizeHint().width() - metrics.horizontalAdvance(sample);
    const int room = std::max(0, Picker::popupWidthLimit - chrome);
    QList<QAction *> actions;
    actions.reserve(texts.size());
    for (const QString &text : texts) {
        const QString shown = metrics.elidedText(text, Qt::ElideRight, room);
        QString escaped = shown;
        // A single ampersand would mark a shortcut letter, so "Q&A" is added as "Q&&A". Doubling
        // comes after eliding, as the pair is drawn as one character and would be measured too
        // wide.
        QAction *action = limited->addAction(escaped.replace(u'&', QStringLiteral("&&")));
        // Menus do not show their actions' tooltips by default, so that is turned on once an item
        // has been cut.
        if (shown != text) {
            action->setToolTip(text);
            limited->setToolTipsVisible(true);
        }
        actions.append(action);
    }
    return actions;
}

// Adds the spacer as a new row under the existing ones, across every column. An alert whose layout
// is not a grid is left unchanged.
void widenAlert(QMessageBox *alert)
{
    // The alert sizes itself to its layout's least width, so a spacer across the grid sets it.
    if (auto *grid = qobject_cast<QGridLayout *>(alert->layout()))
        grid->addItem(new QSpacerItem(alertWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

// Goes down through nested layouts, because invalidating the outer one leaves the sizes cached by
// those inside it. It does not enter the layouts of widgets held as items.
void invalidateAll(QLayout *layout)
{
    layout->invalidate();
    for (int index = 0; index < layout->count(); ++index) {
        if (QLayout *nested = layout->itemAt(index)->layout())
            invalidateAll(nested);
    }
}

// The painter's pen and brush are left alone, but antialiasing stays on afterwards.
void fillCard(QPainter &painter, const QRectF &shape, qreal radius, const QColor &fill)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(shape, radius, radius);
    painter.fillPath(path, fill);
}

void paintFocusRing(QPainter &painter, const QRectF &shape, qreal radius, const QPalette &palette)
{
    paintFocusRing(painter, shape, radius, Palette::of(Palette::Color::accent, palette));
}

void paintFocusRing(QPainter &painter, const QRectF &shape, qreal radius, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, focusRingWidth));
    painter.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so moving the path in by half the width keeps the ring
    // inside the shape, where the widget does not clip it. A ring 2 wide on a radius of 8 is drawn
    // 1 pixel in with a radius of 7.
    const qreal half = focusRingWidth / 2;
    painter.drawRoundedRect(shape.adjusted(half, half, -half, -half), std::max(0.0, radius - half),
                            std::max(0.0, radius - half));
    painter.restore();
}

void roomyFileDialog(QFileDialog &dialog)
{
    // Found by the object names inside Qt's own file dialog. A native dialog has no such children
    // and keeps its own size.
    auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter"));
    auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!splitter || !details)
        return;
    constexpr int width = 900;
    constexpr int sidebar = 200;
    dialog.resize(width, 560);
    splitter->setSizes({sidebar, width - sidebar});
    // The name column takes what the size, type and date columns leave once they fit their text.
    QHeaderView *header = details->header();
    // The order matters: the mode for all columns would undo the name column's stretch if it came
    // after it, and a stretched last section would compete with that column for the spare width.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
}

Symbol::Symbol(const QString &name, Palette::Color color, int size, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_color(color)
    , m_size(size)
{
    initSymbols();
    // One pixel more than the picture on each side; paintEvent centres it, so a size of 9 gives a
    // widget of 11 with the picture at 1.
    setFixedSize(size + 2, size + 2);
    // Clicks go through to the widget underneath, so a symbol placed on a button does not block
    // it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Symbol::setSymbol(const QString &name, Palette::Color color)
{
    if (m_name == name && m_color == color)
        return;
    m_name = name;
    m_color = color;
    update();
}

void Symbol::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPixmap picture =
        Symbols::pixmap(m_name, Palette::of(m_color, palette()), m_size, devicePixelRatioF());
    painter.drawPixmap((width() - m_size) / 2, (height() - m_size) / 2, picture);
}

IconButton::IconButton(const QString &symbol, const QString &label, int size, Palette::Color tint,
                       std::function<void()> action, QWidget *parent)
    : QToolButton(parent)
    , m_symbol(symbol)
    , m_tint(tint)
    , m_size(size)
{
    initSymbols();
    setAutoRaise(true);
    setFixedSize(size, size);
    // Reached by Tab only: a click does not take the keyboard from where the user was typing.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::ArrowCursor);
    setLabel(label);
    // The action may be empty, in which case nothing is connected; calling an empty function would
    // throw.
    if (action)
        connect(this, &QToolButton::clicked, this, [action = std::move(action)] { action(); });
}

void IconButton::setSymbol(const QString &symbol, Palette::Color tint)
{
    if (m_symbol == symbol && m_tint == tint)
        return;
    m_symbol = symbol;
    m_tint = tint;
    update();
}

void IconButton::setLabel(const QString &label)
{
    // The button shows no text, so the label reaches the user only as its accessible name and
    // tooltip.
    setAccessibleName(label);
    setToolTip(label);
}

void IconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int glyph = m_size > 22 ? 13 : 10;
    QColor color = Palette::of(m_tint, palette());
    // Disabled is tested first, so such a button is only faded and never shown as pressed.
    if (!isEnabled())
        color.setAlphaF(color.alphaF() * 0.4);
    else if (isDown())
        color = color.darker(130);
    const QPixmap picture = Symbols::pixmap(m_symbol, color, glyph, devicePixelRatioF());
    painter.drawPixmap((width() - glyph) / 2, (height() - glyph) / 2, picture);
    if (hasFocus())
        paintFocusRing(painter, QRectF(rect()), std::min(width(), height()) / 4.0, palette());
}

RowButton::RowButton(QWidget *parent, qreal checkedOpacity, qreal radius)
    : QAbstractButton(parent)
    , m_checkedOpacity(checkedOpacity)
    , m_radius(radius)
{
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

void RowButton::setOutlined(bool outlined)
{
    m_outlined = outlined;
    update();
}

QSize RowButton::sizeHint() const
{
    // The size comes from the layout its owner puts in the button; without one it hints at 16 by
    // 16 but may shrink to nothing.
    return layout() ? layout()->sizeHint() : QSize(16, 16);
}

QSize RowButton::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QSize(0, 0);
}

void RowButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void RowButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void RowButton::paintEvent(QPaintEvent *)
{
    QColor fill = Palette::of(Palette::Color::accent, palette());
    // The stronger tint wins rather than adding up: with a checked opacity of 0.1, hovering at
    // 0.06 changes nothing, while pressing raises it to 0.14. A disabled button shows only its
    // checked tint.
    qreal opacity = isChecked() ? m_checkedOpacity : 0;
    if (isEnabled() && (m_hovered || isDown()))
        opacity = std::max(opacity, isDown() ? 0.14 : 0.06);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (opacity > 0) {
        fill.setAlphaF(opacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }
    if (m_outlined) {
        painter.setPen(QPen(Palette::of(Palette::Color::line, palette()), 1));
        painter.setBrush(Qt::NoBrush);
        // Inset by half a pixel so that the line, 1 wide, covers whole pixels instead of blurring
        // over two.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }
    if (hasFocus())
        paintFocusRing(painter, QRectF(rect()), m_radius, palette());
}

// The returned box belongs to the parent, and the symbol and text to the box. The text is named
// "sectionTitle" so that it can be found inside it.
QWidget *sectionLabel(const QString &title, const QString &symbol, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(new Symbol(symbol, Palette::Color::muted, 9, box));
    auto *text = new Label(title, Palette::Color::muted, box);
    QFont font = systemFont(9, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.15);
    text->setFont(font);
    text->setObjectName(QStringLiteral("sectionTitle"));
    row->addWidget(text);
    return box;
}

QPushButton *smallButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFont(systemFont(11));
    // In a dialog a push button is otherwise a candidate for the default button and could be
    // pressed by Return.
    button->setAutoDefault(false);
    return button;
}

} // namespace StudioWidgets

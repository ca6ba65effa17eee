/*
 * Lets the user find a scene by number, heading or cast name and hands the chosen one to a
 * callback. The ScenePicking functions hold the matching and highlighting rules without any
 * widget, and the dialog feeds them its state. A changed search text or checkbox runs rebuild,
 * which refills m_results and the list in the same order and ends in showCurrent. The highlight is
 * kept as a scene id, not a row, so it can outlast a rebuild; when its scene is gone, the first
 * result is current.
 */
#include "studio/scenepicker.h"

#include "library/palette.h"
#include "revisions/search.h"
#include "widgets/studiowidgets.h"
#include "widgets/symbols.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::StringLiterals;

namespace ScenePicking {

// Takes one optional sign and then ASCII digits only: "+7" and "007" give 7, while "", "-" and
// "7a" give nothing.
std::optional<qint64> wholeNumber(const QString &text)
{
    qsizetype start = 0;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-'))
        start = 1;
    if (start >= text.size())
        return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    // toLongLong accepts exactly this form once the characters are checked, and fails outside 64 bits.
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

namespace {

// Splits on whitespace and drops the gaps: "  INT.  kitchen " gives "INT." and "kitchen", and a
// query of spaces gives no terms at all.
QStringList terms(const QString &query)
{
    QStringList result;
    QString current;
    for (QChar c : query) {
        if (c.isSpace()) {
            if (!current.isEmpty())
                result.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty())
        result.append(current);
    return result;
}

bool containsText(const QString &text, const QString &term)
{
    return !Screenplay::search(term, text).isEmpty();
}

// A term such as "#12" is decided by the scene number alone, without a look at the text. When no
// whole number follows, as in "#abc", the # stays part of the text searched for in title and cast.
bool termMatches(const ScriptScene &scene, const QString &term)
{
    if (term.startsWith(u'#')) {
        if (const auto number = wholeNumber(term.sliced(1)))
            return scene.number == *number;
    }
    if (containsText(scene.title, term))
        return true;
    for (const QString &name : scene.cast) {
        if (containsText(name, term))
            return true;
    }
    return false;
}

} // namespace

// Bookmarks, held as scene numbers, narrow the list first, and the query works only on what is
// left. The order of the scenes is kept throughout.
QList<ScriptScene> results(const QList<ScriptScene> &scenes, const QSet<int> &bookmarks, bool bookmarksOnly,
                           const QString &query)
{
    QList<ScriptScene> base;
    for (const ScriptScene &scene : scenes) {
        if (!bookmarksOnly || bookmarks.contains(scene.number))
            base.append(scene);
    }
    const QStringList words = terms(query);
    if (words.isEmpty())
        return base;
    // A lone number, with or without #, picks by scene number and skips the text search, so "12"
    // does not find a heading that merely contains 12. Among several words a bare number is
    // ordinary text: "12 anna" looks for both in title and cast, while "#12 anna" asks for scene
    // 12 with a match for anna.
    if (words.size() == 1) {
        QString term = words.front();
        if (term.startsWith(u'#'))
            term.remove(0, 1);
        if (const auto number = wholeNumber(term)) {
            QList<ScriptScene> picked;
            for (const ScriptScene &scene : base) {
                if (scene.number == *number)
                    picked.append(scene);
            }
            return picked;
        }
    }
    QList<ScriptScene> matched;
    for (const ScriptScene &scene : base) {
        // Every term must match, but each may do so in a different place, one in the title and
        // another in a cast name.
        bool all = true;
        for (const QString &term : words) {
            if (!termMatches(scene, term)) {
                all = false;
                break;
            }
        }
        if (all)
            matched.append(scene);
    }
    return matched;
}

// Gives nothing only for an empty list. Without a highlight, or with one that has dropped out of
// the results, the first row counts as current, so Return has a scene to open whenever something
// is listed.
std::optional<qsizetype> currentIndex(const QList<ScriptScene> &results, std::optional<int> highlighted)
{
    if (results.isEmpty())
        return std::nullopt;
    if (highlighted) {
        for (qsizetype i = 0; i < results.size(); ++i) {
            if (results.at(i).id() == *highlighted)
                return i;
        }
    }
    return 0;
}

std::optional<int> moved(const QList<ScriptScene> &results, std::optional<int> highlighted, int step)
{
    if (results.isEmpty())
        return highlighted;
    // The index holds a value here because an empty list has already returned. Without a highlight
    // the start is row 0, so the first Down goes to row 1. The clamp stops at the ends instead of
    // wrapping: with 5 results, a step down from row 4 stays on 4.
    const qsizetype start = *currentIndex(results, highlighted);
    const qsizetype next = std::clamp<qsizetype>(start + step, 0, results.size() - 1);
    return results.at(next).id();
}

QString emptyMessage(bool hasScenes, bool bookmarksOnly, bool hasBookmarks)
{
    // The broadest cause is named first, so an empty script is not reported as missing bookmarks
    // or a failed search.
    if (!hasScenes)
        return u"Add a scene heading to your script first."_s;
    if (bookmarksOnly && !hasBookmarks)
        return u"No bookmarked scenes."_s;
    return u"No scenes match your search."_s;
}

} // namespace ScenePicking

namespace {

constexpr int rowPadding = 9;
constexpr int rowGap = 12;
constexpr int rowSpacing = 3;
constexpr int numberRole = Qt::UserRole;
constexpr int titleRole = Qt::UserRole + 1;
constexpr int bookmarkedRole = Qt::UserRole + 2;

// Paints one scene row: the padded number and title, the bookmark, and the current row's tint.
class SceneRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        const int text = std::max(QFontMetrics(StudioWidgets::monospacedFont(11)).height(),
                                  QFontMetrics(StudioWidgets::systemFont(12)).height());
        // rowSpacing is part of the row's height, but paint leaves it blank as the gap to the next
        // row. A font height of 15 gives 18 + 15 + 3 = 36, of which 33 can be tinted.
        return {option.rect.width(), rowPadding * 2 + text + rowSpacing};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QPalette &palette = option.widget ? option.widget->palette() : option.palette;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect row = option.rect.adjusted(0, 0, 0, -rowSpacing);
        if (option.state & QStyle::State_Selected) {
            QPainterPath path;
            path.addRoundedRect(QRectF(row), 5, 5);
            QColor tint = Palette::of(Palette::Color::accent, palette);
            tint.setAlphaF(0.15f);
            painter->fillPath(path, tint);
        }
        QRect content = row.adjusted(rowPadding, 0, -rowPadding, 0);
        const QFont mono = StudioWidgets::monospacedFont(11);
        const QString number = QString::asprintf("%02d", index.data(numberRole).toInt());
        painter->setFont(mono);
        painter->setPen(Palette::of(Palette::Color::accent, palette));
        painter->drawText(content, Qt::AlignLeft | Qt::AlignVCenter, number);
        // Measured from the number as drawn, so a three-digit number pushes its title further
        // right.
        content.setLeft(content.left() + QFontMetrics(mono).horizontalAdvance(number) + rowGap);
        if (index.data(bookmarkedRole).toBool()) {
            const int size = 12;
            // QRect::right() is the last pixel inside, hence the + 1: with right at 100 the mark
            // covers 89 to 100, which is 12 pixels. The content then ends before the mark, so a
            // long title is elided instead of running under it.
            const QRect mark(content.right() - size + 1, row.center().y() - size / 2, size, size);
            Symbols::themed(u"bookmark.fill"_s, Palette::Color::accent, 10).paint(painter, mark);
            content.setRight(mark.left() - rowGap);
        }
        const QFont title = StudioWidgets::systemFont(12);
        painter->setFont(title);
        painter->setPen(palette.color(QPalette::Text));
        painter->drawText(content, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(title).elidedText(index.data(titleRole).toString(), Qt::ElideRight,
                                                         content.width()));
        painter->restore();
    }
};

} // namespace

ScenePicker::ScenePicker(const QList<ScriptScene> &scenes, const QSet<int> &bookmarks,
                         std::function<void(const ScriptScene &)> open, QWidget *parent)
    : QDialog(parent)
    , m_scenes(scenes)
    , m_bookmarks(bookmarks)
    , m_onOpen(std::move(open))
{
    StudioWidgets::initSymbols();
    setWindowModality(Qt::WindowModal);
    setWindowTitle(u"Go to Scene"_s);
    // The 44 is the margin of 22 on both sides, which leaves 490 by 390 for the content.
    setFixedSize(490 + 44, 390 + 44);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(14);

    auto *top = new QHBoxLayout;
    auto *title = new QLabel(u"Go to Scene"_s, this);
    QFont serif(u"serif"_s);
    serif.setStyleHint(QFont::Serif);
    serif.setPointSizeF(24);
    title->setFont(serif);
    top->addWidget(title);
    top->addStretch();
    m_bookmarksOnly = new QCheckBox(u"Bookmarked only"_s, this);
    QFont small = m_bookmarksOnly->font();
    small.setPointSizeF(11);
    m_bookmarksOnly->setFont(small);
    top->addWidget(m_bookmarksOnly);
    column->addLayout(top);

    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(9);
    searchRow->setContentsMargins(10, 10, 10, 10);
    auto *glass = new StudioWidgets::Symbol(u"magnifyingglass"_s, Palette::Color::muted, 14, this);
    searchRow->addWidget(glass);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(u"Scene number, heading or character"_s);
    m_search->setFrame(false);
    m_search->installEventFilter(this);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);

    auto *stack = new QStackedLayout;
    m_list = new QListWidget(this);
    // Keeps the keyboard in the search field, from where eventFilter moves the highlight.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setItemDelegate(new SceneRowDelegate(m_list));
    m_message = new QLabel(this);
    m_message->setAlignment(Qt::AlignCenter);
    stack->addWidget(m_list);
    stack->addWidget(m_message);
    column->addLayout(stack, 1);

    auto *bottom = new QHBoxLayout;
    auto *hint = new QLabel(u"\u2191 \u2193 to select \u00b7 Return to open"_s, this);
    hint->setFont(small);
    bottom->addWidget(hint);
    bottom->addStretch();
    m_cancel = new QPushButton(u"Cancel"_s, this);
    // Push buttons in a dialog are auto-default unless told otherwise, and Return in the search
    // field would then press one besides firing returnPressed.
    m_cancel->setAutoDefault(false);
    m_open = new QPushButton(u"Open Scene"_s, this);
    m_open->setAutoDefault(false);
    bottom->addWidget(m_cancel);
    bottom->addWidget(m_open);
    column->addLayout(bottom);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_open, &QPushButton::clicked, this, &ScenePicker::openCurrent);
    // A new text starts again at the first result, whereas the checkbox keeps the highlight if its
    // scene is still listed.
    connect(m_search, &QLineEdit::textChanged, this, [this] {
        m_highlighted.reset();
        rebuild();
    });
    connect(m_search, &QLineEdit::returnPressed, this, &ScenePicker::openCurrent);
    connect(m_bookmarksOnly, &QCheckBox::toggled, this, &ScenePicker::rebuild);
    // A click opens the row's own scene, whichever row is highlighted.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const qsizetype row = m_list->row(item);
        if (row >= 0 && row < m_results.size() && m_onOpen)
            m_onOpen(m_results.at(row));
    });

    // Has to come after the layout is built, since rebuild reaches the stack through it and
    // showCurrent uses m_open.
    rebuild();
    m_search->setFocus(Qt::OtherFocusReason);
}

QList<ScriptScene> ScenePicker::results() const
{
    return m_results;
}

std::optional<ScriptScene> ScenePicker::currentScene() const
{
    const auto index = ScenePicking::currentIndex(m_results, m_highlighted);
    if (!index)
        return std::nullopt;
    return m_results.at(*index);
}

void ScenePicker::moveHighlight(int step)
{
    m_highlighted = ScenePicking::moved(m_results, m_highlighted, step);
    showCurrent();
}

// Serves both the button and Return. Without a result or a callback nothing happens, and the
// dialog is not closed here.
void ScenePicker::openCurrent()
{
    if (const auto scene = currentScene(); scene && m_onOpen)
        m_onOpen(*scene);
}

// Row n of the list must stand for entry n of m_results, because clicks and showCurrent go from
// one to the other by index.
void ScenePicker::rebuild()
{
    m_results = ScenePicking::results(m_scenes, m_bookmarks, m_bookmarksOnly->isChecked(), m_search->text());
    m_list->clear();
    for (const ScriptScene &scene : std::as_const(m_results)) {
        // The item adds itself to m_list, which owns it and deletes it on clear(). The delegate
        // draws from the roles set below, not from this text.
        auto *item = new QListWidgetItem(QString::asprintf("%02d", scene.number) + u"   "_s + scene.title, m_list);
        item->setData(numberRole, scene.number);
        item->setData(titleRole, scene.title);
        if (m_bookmarks.contains(scene.number)) {
            item->setData(bookmarkedRole, true);
            item->setData(Qt::AccessibleDescriptionRole, u"Bookmarked"_s);
        }
    }
    // Finds the stack by its place in the column: title row 0, search row 1, stack 2. The casts
    // are unchecked, so an item added above the stack means changing this index.
    auto *stack = static_cast<QStackedLayout *>(static_cast<QVBoxLayout *>(layout())->itemAt(2)->layout());
    if (m_results.isEmpty()) {
        m_message->setText(ScenePicking::emptyMessage(!m_scenes.isEmpty(), m_bookmarksOnly->isChecked(),
                                                      !m_bookmarks.isEmpty()));
        stack->setCurrentWidget(m_message);
    } else {
        stack->setCurrentWidget(m_list);
    }
    showCurrent();
}

void ScenePicker::showCurrent()
{
    const auto index = ScenePicking::currentIndex(m_results, m_highlighted);
    m_open->setEnabled(index.has_value());
    if (!index)
        return;
    // Makes the row selected, which is the state the delegate tints. Each rebuild needs this
    // again, since clearing the list drops the selection.
    m_list->setCurrentRow(int(*index));
    m_list->scrollToItem(m_list->item(int(*index)), QAbstractItemView::EnsureVisible);
}

bool ScenePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            moveHighlight(key == Qt::Key_Up ? -1 : 1);
            // Stops the arrow keys here; other keys go on to the line edit, so typing and Return
            // still reach it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The search row is a bare layout with no background, so its card is painted here, beneath the
// child widgets. The field's geometry is widened by the row's margin of 10 on all sides, and on
// the left also by the icon's 14 and the spacing of 9, 33 in all. These numbers must follow the
// ones set in the constructor.
void ScenePicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::of(Palette::Color::top, palette()));
    // The search row's card.
    const QRect search = m_search->geometry().adjusted(-10 - 14 - 9, -10, 10, 10);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::of(Palette::Color::card, palette()));
    painter.drawRoundedRect(search, 6, 6);
}

// The rewrite sheet: find and replace over the whole script, and renaming a character everywhere.
#include "studio/rewriteview.h"

#include "library/library.h"
#include "library/palette.h"
#include "revisions/replacements.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using StudioWidgets::Label;
using StudioWidgets::monospacedFont;
using StudioWidgets::smallButton;
using StudioWidgets::systemFont;

namespace {

// Shows a dialog with a replace page and a rename page, each listing before and after cards. User
// input changes a field, the ticks or the mode and ends in render(), which reads the library's
// draft afresh, derives the rows of the mode on show and hands them to that page's model. A tick
// travels the other way: the delegate calls the model's setData(), which only signals the sheet;
// the sheet stores the tick and renders again. Replacing or renaming is checked against the
// library's current draft first, and the sheet closes only after the library has been updated.
constexpr int rowPadding = 8;
constexpr int lineGap = 5;
constexpr int checkSize = 14;

// Paints one preview card; its tick box answers clicks and the space bar.
class PreviewDelegate : public QStyledItemDelegate {
public:
    // The fonts are looked up and measured once: a new sheet's first list would otherwise wait
    // for the font database when its first key shows rows.
    explicit PreviewDelegate(QObject *parent)
        : QStyledItemDelegate(parent)
        , m_labelFont(systemFont(10, QFont::DemiBold))
        , m_mono(monospacedFont(11))
        , m_rowHeight(rowPadding * 2 + QFontMetrics(m_labelFont).height() + 2 * (lineGap + QFontMetrics(m_mono).height()))
    {
    }

    // Gives the same height for every row, which the list's uniform item sizes rely on.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // Measured at the width the rows have inside the list's spacing and beside the scroll bar,
        // whether or not the bar shows yet: every row takes the first row's size, and the bar
        // arriving as the rows are placed would otherwise leave them wider than the list.
        int width = option.rect.width();
        // The width comes from the list only when the delegate's parent is that list, as
        // RewritePreviewList arranges; with another parent the option's own width stands.
        if (const auto *list = qobject_cast<const QListView *>(parent())) {
            const QScrollBar *bar = list->verticalScrollBar();
            // A visible bar has already narrowed the viewport, so its extent comes off only while
            // it is hidden. With a viewport of 640, spacing 4 and a hidden bar of 15, a row is 640
            // - 8 - 15 = 617 wide.
            width = list->viewport()->width() - 2 * list->spacing()
                - (bar->isVisibleTo(list) ? 0 : list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar));
        }
        return {width, m_rowHeight};
    }

    // Draws the card, then the tick box if the model is selectable, then three lines of text from
    // top to bottom. The heights used here must add up to m_rowHeight, or the last line leaves the
    // card.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QPalette &palette = option.widget ? option.widget->palette() : option.palette;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The outline is centred on the path, so half of its pixel falls outside it; the pixel
        // taken off the right keeps that half inside the row.
        const QRect card = option.rect.adjusted(0, 0, -1, 0);
        QPainterPath path;
        path.addRoundedRect(QRectF(card), 5, 5);
        painter->fillPath(path, Palette::of(Palette::Color::card, palette));
        if (option.state & QStyle::State_Selected) {
            painter->setPen(QPen(Palette::of(Palette::Color::accent, palette), 1));
            painter->drawPath(path);
        }

        QRect content = card.adjusted(rowPadding, rowPadding, -rowPadding, -rowPadding);
        const auto *model = qobject_cast<const RewritePreviewModel *>(index.model());
        if (model && model->selectable()) {
            QStyleOptionButton box;
            box.rect = checkRect(card);
            box.state = QStyle::State_Enabled
                | (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
            box.palette = palette;
            const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
            // The text starts one padding after the box. For a card at x = 0 the box covers 8 to
            // 21, so the text starts at 21 + 1 + 8 = 30.
            content.setLeft(box.rect.right() + 1 + rowPadding);
        }

        const auto line = [&](const QFont &font, Palette::Color colour, const QString &text) {
            const QFontMetrics metrics(font);
            painter->setFont(font);
            painter->setPen(Palette::of(colour, palette));
            const QRect bounds(content.left(), content.top(), content.width(), metrics.height());
            painter->drawText(bounds, Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(text, Qt::ElideRight, bounds.width()));
            content.setTop(bounds.bottom() + 1 + lineGap);
        };
        const QString after = index.data(RewritePreviewModel::afterRole).toString();
        line(m_labelFont, Palette::Color::muted, index.data(RewritePreviewModel::sceneLabelRole).toString());
        line(m_mono, Palette::Color::red, u"\u2212 "_s + index.data(RewritePreviewModel::beforeRole).toString());
        // A replacement can leave nothing of its line, and the placeholder keeps the green row
        // from looking unpainted.
        line(m_mono, Palette::Color::green, u"+ "_s + (after.isEmpty() ? u"(empty line)"_s : after));
        painter->restore();
    }

    // Turns a click or key into a setData() call with the opposite of the present state. A true
    // result tells the view that the event is used up; rows without the checkable flag, as in the
    // rename list, leave at once.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (!(index.flags() & Qt::ItemIsUserCheckable))
            return false;
        bool toggle = false;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The target is 4 pixels larger than the box on each side, so the 14 pixel box answers
            // in a square of 22.
            toggle = mouse->button() == Qt::LeftButton
                && checkRect(option.rect).adjusted(-4, -4, 4, 4).contains(mouse->position().toPoint());
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // Swallowed so that a quick second click on the box does not count as a row activation.
            return checkRect(option.rect).contains(static_cast<QMouseEvent *>(event)->position().toPoint());
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            toggle = key == Qt::Key_Space || key == Qt::Key_Select;
        }
        if (!toggle)
            return false;
        // The state is read from the model at the moment of the click, because the delegate keeps
        // no tick of its own.
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    // Shared by painting and hit testing, so the box is clicked where it is drawn. paint() passes
    // the card and editorEvent() the full row; they differ only at the right edge, which is not
    // used here.
    static QRect checkRect(const QRect &card)
    {
        return {card.left() + rowPadding, card.top() + rowPadding, checkSize, checkSize};
    }

    QFont m_labelFont;
    QFont m_mono;
    // Two paddings, the label line, and twice a gap with a monospaced line. With font heights of
    // 12 and 14 that is 16 + 12 + 2 * (5 + 14) = 66.
    int m_rowHeight;
};

} // namespace

// ---- Preview rows --------------------------------------------------------------------------------

RewritePreviewModel::RewritePreviewModel(bool selectable, QObject *parent)
    : QAbstractListModel(parent)
    , m_selectable(selectable)
{
}

// Takes a new state from the sheet and does the least the change allows. Equal rows over an equal
// source keep their place, so the selection and scroll position survive a tick; anything else
// resets the model. The scenes must belong to the source given, because the labels are rebuilt
// only on a reset.
void RewritePreviewModel::show(const Rewrite::Listing &rows, const QString &source,
                               const QList<ScriptScene> &scenes, const Rewrite::Ticks &ticks)
{
    if (rows == m_rows && source == m_source) {
        if (ticks != m_ticks) {
            m_ticks = ticks;
            // An empty list has no last row to name. With three rows the signal covers rows 0 to
            // 2, even when a single tick changed, and it carries the check role alone, which
            // RewritePreviewList::dataChanged() looks for.
            if (!m_rows.isEmpty())
                Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {Qt::CheckStateRole});
        }
        return;
    }
    // Rows, source and labels change together inside the reset, since data() uses positions from
    // the rows to read the other two.
    beginResetModel();
    m_rows = rows;
    m_source = source;
    m_labels = Rewrite::SceneLabels(scenes);
    m_ticks = ticks;
    endResetModel();
}

// The list is flat, so an index needs nothing but its row. With three rows, row 2 gets an index,
// while row 3, row -1 or column 1 gets an invalid one.
QModelIndex RewritePreviewModel::index(int row, int column, const QModelIndex &parent) const
{
    return row >= 0 && row < m_rows.size() && column == 0 && !parent.isValid() ? createIndex(row, 0) : QModelIndex();
}

// A valid parent is a row, and rows have no children.
int RewritePreviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

// Works out each text on request from the row and the source, so nothing is prepared for rows that
// are not looked at.
QVariant RewritePreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ScriptReplacement row = m_rows.at(index.row());
    switch (role) {
    case Qt::CheckStateRole:
        if (!m_selectable)
            return {};
        // The tick is asked for by row.id(), while setData() reports the start of the row's range.
        // Both must give the same number, or a click would tick another row than the one painted.
        return m_ticks.includes(row.id()) ? Qt::Checked : Qt::Unchecked;
    case sceneLabelRole: return m_labels.at(row.range.location);
    case beforeRole: return Screenplay::replacementPreview(row, m_source).first;
    case afterRole: return Screenplay::replacementPreview(row, m_source).second;
    case idRole: return QVariant::fromValue(row.id());
    // The whole card as three lines of text, used for assistive tools and by the list's copy
    // command.
    case Qt::AccessibleTextRole:
    case Qt::DisplayRole: {
        const auto [before, after] = Screenplay::replacementPreview(row, m_source);
        // All three texts are filled in by one arg() call, so a "%2" written in the script is
        // shown as it is and not taken for a place marker.
        return u"%1\n\u2212 %2\n+ %3"_s.arg(m_labels.at(row.range.location), before,
                                             after.isEmpty() ? u"(empty line)"_s : after);
    }
    default: return {};
    }
}

// Does not change m_ticks itself. It signals the sheet, which owns the ticks and brings the new
// state back through show(); that is also where dataChanged comes from.
bool RewritePreviewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_selectable || role != Qt::CheckStateRole || !index.isValid() || index.row() >= m_rows.size())
        return false;
    Q_EMIT includedChanged(m_rows.ranges.at(index.row()).location, value.toInt() == Qt::Checked);
    return true;
}

// The checkable flag is what lets PreviewDelegate::editorEvent() act, so a model built without
// ticks ignores clicks and the space bar.
Qt::ItemFlags RewritePreviewModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractListModel::flags(index);
    if (m_selectable && index.isValid())
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

RewritePreviewList::RewritePreviewList(RewritePreviewModel *model, QWidget *parent) : QListView(parent)
{
    setModel(model);
    // The delegate takes the list as its parent both for ownership and because sizeHint() finds
    // the viewport through it.
    setItemDelegate(new PreviewDelegate(this));
    // Rows are built as they scroll into view; all have the same height.
    setUniformItemSizes(true);
    // A query of one letter lists hundreds of thousands of rows: they are placed a batch at a time
    // once the first screen shows, not all before the key does.
    setLayoutMode(QListView::Batched);
    // A list of 10,000 rows is placed in three batches: 4096, 4096 and the remaining 1808.
    setBatchSize(4096);
    setSpacing(4);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With no background of their own, the list and its viewport let the colour painted by the
    // sheet show between the cards.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setAccessibleName(model->selectable() ? u"Replacements"_s : u"Renamed cues"_s);
}

void RewritePreviewList::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    // A tick never changes a row's size, so the rows stay where they are placed. Ticks changed over
    // many rows (Select All, Clear Selection) repaint the page: the item view would ask every row of
    // the range for its place to find the part shown, 90 ms for a one-letter query's list.
    if (roles == QList<int>{Qt::CheckStateRole}) {
        // The model's show() reports the full range for any tick change, so the second branch
        // serves a list of one row. The test above needs exactly the check role; with a further
        // role the change takes the ordinary path below.
        if (topLeft.row() != bottomRight.row())
            viewport()->update();
        else
            QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    QListView::dataChanged(topLeft, bottomRight, roles);
}

// Copies the selected cards as text, separated by blank lines. With nothing selected the clipboard
// keeps its content, and the key still counts as handled.
void RewritePreviewList::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        QStringList texts;
        QModelIndexList chosen = selectionModel()->selectedIndexes();
        // The selection model returns indexes in the order of its ranges, which depends on how the
        // user selected them; sorting puts the copy in script order.
        std::sort(chosen.begin(), chosen.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
        for (const QModelIndex &index : std::as_const(chosen))
            texts << index.data(Qt::DisplayRole).toString();
        if (!texts.isEmpty())
            QGuiApplication::clipboard()->setText(texts.join(u"\n\n"_s));
        return;
    }
    QListView::keyPressEvent(event);
}

// Moving to the end or a page down can reach rows that no batch has placed yet, so the remaining
// rows are placed first.
QModelIndex RewritePreviewList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action == MoveEnd || action == MovePageDown) {
        // doItemsLayout() places every row at once only while the mode is SinglePass. Batched is
        // restored straight after, so that the next new list again shows its first screen early.
        setLayoutMode(QListView::SinglePass);
        doItemsLayout();
        setLayoutMode(QListView::Batched);
    }
    // The batched list counts only the rows placed when it last looked: the last row is the model's.
    if (action == MoveEnd && model() && model()->rowCount() > 0)
        return model()->index(model()->rowCount() - 1, 0);
    return QListView::moveCursor(action, modifiers);
}

RewriteEmptyState::RewriteEmptyState(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->addStretch();
    m_symbol = new StudioWidgets::Symbol(u"magnifyingglass"_s, Palette::Color::muted, 36, this);
    column->addWidget(m_symbol, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    m_title = new Label(QString(), Palette::Color::text, this);
    m_title->setFont(systemFont(17, QFont::DemiBold));
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title);
    m_description = new Label(QString(), Palette::Color::muted, this);
    m_description->setFont(systemFont(12));
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setWordWrap(true);
    column->addWidget(m_description);
    column->addStretch();
}

// Runs on every render that finds no rows, so the symbol is set again only when its name differs.
// An empty description hides its label, which then takes no room in the column.
void RewriteEmptyState::show(const QString &symbol, const QString &title, const QString &description)
{
    if (m_symbol->name() != symbol)
        m_symbol->setSymbol(symbol, Palette::Color::muted);
    m_title->setText(title);
    m_description->setText(description);
    m_description->setVisible(!description.isEmpty());
}

QString RewriteEmptyState::title() const
{
    return m_title->text();
}

QString RewriteEmptyState::description() const
{
    // isVisibleTo() asks whether the label was hidden explicitly, so the answer also holds while
    // this page or the sheet is not on screen.
    return m_description->isVisibleTo(this) ? m_description->text() : QString();
}

// ---- The sheet -------------------------------------------------------------------------------------

RewriteView::RewriteView(Library &library, RewriteMode mode, const QString &query, QWidget *parent)
    : QDialog(parent)
    , m_library(library)
    , m_mode(mode)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(rawValue(mode));
    setFixedSize(685, 510);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(21, 21, 21, 21);
    column->setSpacing(14);

    auto *picker = new QWidget(this);
    picker->setFixedWidth(300);
    picker->setAccessibleName(u"Rewrite tool"_s);
    auto *segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    m_modes = new QButtonGroup(this);
    m_modes->setExclusive(true);
    for (RewriteMode each : allRewriteModes()) {
        auto *segment = new QToolButton(picker);
        // A button's ampersand is written twice, or it marks the next letter as a mnemonic.
        segment->setText(rawValue(each).replace(u'&', u"&&"_s));
        segment->setCheckable(true);
        segment->setChecked(each == mode);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        segment->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The button's id is the mode's position in allRewriteModes(); the click handler,
        // modeButton() and render() all translate through that same list.
        m_modes->addButton(segment, int(allRewriteModes().indexOf(each)));
        segments->addWidget(segment);
    }
    // idClicked comes from clicks and not from setChecked(), so render() can check the segment
    // without calling setMode() again.
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int id) { setMode(allRewriteModes().value(id)); });
    column->addWidget(picker);

    m_pages = new QStackedWidget(this);
    // The order matters: render() shows page 0 for replacing and page 1 for renaming.
    m_pages->addWidget(buildReplace());
    m_pages->addWidget(buildRename());
    // The pages take the stretch, so in the fixed-size sheet a problem text that appears takes its
    // room from them.
    column->addWidget(m_pages, 1);

    m_problemLabel = new Label(QString(), Palette::Color::amber, this);
    m_problemLabel->setFont(systemFont(11));
    m_problemLabel->setWordWrap(true);
    m_problemLabel->hide();
    column->addWidget(m_problemLabel);

    auto *buttons = new QHBoxLayout;
    m_note = new Label(QString(), Palette::Color::muted, this);
    m_note->setFont(systemFont(10));
    buttons->addWidget(m_note);
    buttons->addStretch();
    m_cancel = new QPushButton(u"Cancel"_s, this);
    // Push buttons in a dialog are auto-default; without this, Cancel would become the button for
    // Enter as soon as it had the focus.
    m_cancel->setAutoDefault(false);
    m_replaceButton = new QPushButton(u"Replace Selected"_s, this);
    m_renameButton = new QPushButton(u"Rename Character"_s, this);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_replaceButton);
    buttons->addWidget(m_renameButton);
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_replaceButton, &QPushButton::clicked, this, &RewriteView::replaceSelected);
    connect(m_renameButton, &QPushButton::clicked, this, &RewriteView::renameCharacter);

    // The query is set before the connections so that it counts as the starting state.
    m_find->setText(query);
    // Another search text finds other occurrences, so the ticks return to their initial state, in
    // which every row is ticked. The case switch below does the same for the same reason.
    connect(m_find, &QLineEdit::textChanged, this, [this] {
        m_ticks = {};
        showProblem(std::nullopt);
        render();
    });
    connect(m_matchCase, &QCheckBox::toggled, this, [this] {
        m_ticks = {};
        showProblem(std::nullopt);
        render();
    });
    // The ticks stay here, because the replacement text does not move the occurrences. With one of
    // five matches unticked, four stay selected while the user edits this field.
    connect(m_replacement, &QLineEdit::textChanged, this, [this] {
        showProblem(std::nullopt);
        render();
    });

    // Setting the query sent no signal to the sheet, so the first state of both labels and buttons
    // comes from this call.
    render();
    // The script is folded for caseless search once the sheet is up, not by the first key typed.
    QTimer::singleShot(0, this, [this] { m_library.foldedSource().fold(); });
}

// Builds the replace page without content; render() fills it. The constructor connects the fields
// made here only after it has set the starting query.
QWidget *RewriteView::buildReplace()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *fields = new QHBoxLayout;
    m_find = new QLineEdit(page);
    m_find->setPlaceholderText(u"Find text"_s);
    m_find->setAccessibleName(u"Find text"_s);
    m_find->setClearButtonEnabled(true);
    m_replacement = new QLineEdit(page);
    m_replacement->setPlaceholderText(u"Replace with"_s);
    m_replacement->setAccessibleName(u"Replace with"_s);
    m_matchCase = new QCheckBox(u"Match case"_s, page);
    fields->addWidget(m_find, 1);
    fields->addWidget(m_replacement, 1);
    fields->addWidget(m_matchCase);
    column->addLayout(fields);

    auto *counts = new QHBoxLayout;
    m_count = new Label(QString(), Palette::Color::muted, page);
    m_count->setFont(systemFont(11));
    m_selectAll = smallButton(u"Select All"_s, page);
    m_clearSelection = smallButton(u"Clear Selection"_s, page);
    counts->addWidget(m_count);
    counts->addStretch();
    counts->addWidget(m_selectAll);
    counts->addWidget(m_clearSelection);
    column->addLayout(counts);
    connect(m_selectAll, &QPushButton::clicked, this, &RewriteView::selectAll);
    connect(m_clearSelection, &QPushButton::clicked, this, &RewriteView::clearSelection);

    m_replaceContent = new QStackedWidget(page);
    m_replaceModel = new RewritePreviewModel(true, this);
    // The list is page 0 and the empty state page 1, which renderReplace() and showsReplaceList()
    // rely on. The rename page uses the same order.
    m_replaceContent->addWidget(new RewritePreviewList(m_replaceModel, m_replaceContent));
    m_replaceEmpty = new RewriteEmptyState(m_replaceContent);
    m_replaceContent->addWidget(m_replaceEmpty);
    column->addWidget(m_replaceContent, 1);
    // Closes the circle of a tick: the signal reaches setIncluded(), which renders and so calls
    // the model's show() with the new ticks.
    connect(m_replaceModel, &RewritePreviewModel::includedChanged, this, &RewriteView::setIncluded);
    return page;
}

QWidget *RewriteView::buildRename()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *fields = new QHBoxLayout;
    auto *label = new QLabel(u"Character"_s, page);
    m_character = new StudioWidgets::Picker(page);
    m_character->setMaximumWidth(250);
    m_character->setAccessibleName(u"Character"_s);
    label->setBuddy(m_character);
    m_newName = new QLineEdit(page);
    m_newName->setPlaceholderText(u"New character name"_s);
    m_newName->setAccessibleName(u"New character name"_s);
    fields->addWidget(label);
    fields->addWidget(m_character, 1);
    fields->addWidget(m_newName, 1);
    column->addLayout(fields);
    // activated is sent only when the user picks an entry. render() refills this picker and sets
    // its index, which would call back into render() through currentIndexChanged.
    connect(m_character, &QComboBox::activated, this, [this](int index) {
        m_chosenCharacter = m_character->itemData(index).toString();
        showProblem(std::nullopt);
        render();
    });
    connect(m_newName, &QLineEdit::textChanged, this, [this] {
        showProblem(std::nullopt);
        render();
    });

    m_summary = new Label(QString(), Palette::Color::muted, page);
    m_summary->setFont(systemFont(11));
    column->addWidget(m_summary);
    m_merge = new Label(QString(), Palette::Color::amber, page);
    m_merge->setFont(systemFont(11));
    m_merge->setWordWrap(true);
    column->addWidget(m_merge);

    m_renameContent = new QStackedWidget(page);
    // Without ticks the list is a preview only: a rename applies to its whole plan.
    m_renameModel = new RewritePreviewModel(false, this);
    m_renameContent->addWidget(new RewritePreviewList(m_renameModel, m_renameContent));
    m_renameEmpty = new RewriteEmptyState(m_renameContent);
    m_renameContent->addWidget(m_renameEmpty);
    column->addWidget(m_renameContent, 1);
    return page;
}

QToolButton *RewriteView::modeButton(RewriteMode mode) const
{
    return qobject_cast<QToolButton *>(m_modes->button(int(allRewriteModes().indexOf(mode))));
}

QLabel *RewriteView::countLabel() const { return m_count; }
QLabel *RewriteView::summaryLabel() const { return m_summary; }
QLabel *RewriteView::mergeLabel() const { return m_merge; }
QLabel *RewriteView::noteLabel() const { return m_note; }
QLabel *RewriteView::problemLabel() const { return m_problemLabel; }

bool RewriteView::showsReplaceList() const
{
    return m_replaceContent->currentIndex() == 0;
}

bool RewriteView::showsRenameList() const
{
    return m_renameContent->currentIndex() == 0;
}

// Filters the rows of the last render by the present ticks, so it answers for the text in
// m_shownSource and not for a later draft.
QList<ScriptReplacement> RewriteView::selectedReplacements() const
{
    return Rewrite::selected(m_listed, m_ticks);
}

// Brings every widget in line with the library and the sheet's fields. It can be called at any
// time and repeatedly; handlers change their state first and then call it.
void RewriteView::render()
{
    // One copy of the draft serves the whole pass, so the rows, the source they point into and
    // m_shownSource agree.
    const Draft draft = m_library.draft();
    // Ticks name occurrences by place, and places mean nothing in another text.
    if (m_rendered && draft.source != m_shownSource)
        m_ticks = {};
    m_rendered = true;
    // Kept for the next render's comparison and for replaceSelected(), which passes it on to check
    // the rows against the draft of that moment.
    m_shownSource = draft.source;

    m_modes->button(int(allRewriteModes().indexOf(m_mode)))->setChecked(true);
    m_pages->setCurrentIndex(m_mode == RewriteMode::replace ? 0 : 1);
    m_replaceButton->setVisible(m_mode == RewriteMode::replace);
    m_renameButton->setVisible(m_mode == RewriteMode::rename);
    // Only the mode on show is worked out: each of them reads the whole script.
    if (m_mode == RewriteMode::replace)
        renderReplace(draft);
    else
        renderRename(draft);
    m_problemLabel->setText(m_problem.value_or(QString()));
    m_problemLabel->setVisible(m_problem.has_value());
}

// Derives the matches, then sets the counts, buttons and list from them. m_listed has to be set
// first, as selectedReplacements() later takes its rows from it.
void RewriteView::renderReplace(const Draft &draft)
{
    m_listed = m_derived.replacements(m_library.foldedSource(), m_find->text(), m_replacement->text(),
                                      m_matchCase->isChecked());
    const qsizetype selected = Rewrite::selectedCount(m_listed, m_ticks);
    m_count->setText(Rewrite::countText(selected, m_listed.size()));
    m_selectAll->setVisible(!m_listed.isEmpty());
    m_clearSelection->setVisible(!m_listed.isEmpty());
    // With five matches and three ticked both buttons work; with all five ticked only Clear
    // Selection does, and with none only Select All.
    m_selectAll->setEnabled(selected < m_listed.size());
    m_clearSelection->setEnabled(selected > 0);
    if (m_listed.isEmpty()) {
        // The hidden list is emptied too, so it holds no rows or source of the previous search.
        m_replaceModel->show({}, QString(), {}, {});
        m_replaceEmpty->show(u"magnifyingglass"_s, Rewrite::emptyListTitle(m_find->text()));
        m_replaceContent->setCurrentIndex(1);
    } else {
        m_replaceModel->show(m_listed, draft.source, m_library.analysis().scenes, m_ticks);
        m_replaceContent->setCurrentIndex(0);
    }
    m_note->setText(selected > 0 ? u"A snapshot of the script is saved before replacing."_s : QString());
    m_replaceButton->setEnabled(selected > 0);
    // A dialog has one default button, so each mode claims Enter for its own button when it
    // renders.
    m_replaceButton->setDefault(true);
}

// Fills the picker, asks for a plan for the chosen character and new name, and shows what it would
// change. m_plan stays empty or without changes until the input makes a rename possible, and
// renameCharacter() uses the plan kept here.
void RewriteView::renderRename(const Draft &draft)
{
    const QStringList &characters = m_derived.characters(draft);
    // Every appearance starts on the first character of the list.
    if (!m_chosenCharacter)
        m_chosenCharacter = characters.isEmpty() ? QString() : characters.first();
    // The picker is refilled only when the names change. The count test covers the first pass of a
    // script without characters: both lists are empty and equal, yet the "No characters" entry
    // still has to be added.
    if (characters != m_characters || m_character->count() == 0) {
        m_characters = characters;
        m_character->clear();
        if (characters.isEmpty())
            m_character->addItem(u"No characters"_s, QString());
        for (const QString &name : characters)
            m_character->addItem(name, name);
    }
    m_character->setCurrentIndex(std::max(0, m_character->findData(*m_chosenCharacter)));

    m_plan = m_derived.plan(draft, *m_chosenCharacter, m_newName->text());
    // A plan can exist and change nothing; only one with at least one change enables the button
    // and shows the summary.
    const bool planned = m_plan && m_plan->changeCount() > 0;
    m_summary->setVisible(planned);
    m_merge->setVisible(planned && m_plan->existingName);
    if (planned) {
        m_summary->setText(Rewrite::planSummary(*m_plan));
        m_merge->setText(Rewrite::mergeNote(*m_plan));
    }
    // A plan may have changes but no cues. The page then says that only production entries are
    // affected, rather than asking for a name that has already been entered.
    if (planned && !m_plan->cues.isEmpty()) {
        m_renameModel->show(Rewrite::Listing(m_plan->cues), draft.source, m_library.analysis().scenes, {});
        m_renameContent->setCurrentIndex(0);
    } else {
        m_renameModel->show({}, QString(), {}, {});
        if (planned)
            m_renameEmpty->show(u"person.text.rectangle"_s, u"This character has production entries only"_s);
        else if (!characters.isEmpty())
            m_renameEmpty->show(u"person.text.rectangle"_s, u"Enter a new character name"_s,
                                u"Names can include letters, numbers and spaces. Cue extensions stay as written."_s);
        else
            m_renameEmpty->show(u"person.text.rectangle"_s, u"No characters to rename"_s);
        m_renameContent->setCurrentIndex(1);
    }
    // Follows the cues and not the number of changes: a rename that touches production entries
    // only shows no note about a snapshot.
    m_note->setText(m_plan && !m_plan->cues.isEmpty() ? u"A snapshot of the script is saved before renaming."_s
                                                      : QString());
    m_renameButton->setEnabled(planned);
    m_renameButton->setDefault(true);
}

// The text fields and ticks of the mode being left are kept. A click on the segment already
// checked also arrives here and must not clear the problem on show.
void RewriteView::setMode(RewriteMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    setWindowTitle(rawValue(mode));
    showProblem(std::nullopt);
    render();
    // Comes after render(), which brings the mode's page to the front, so that the focus goes to a
    // field on show.
    focusMode();
}

void RewriteView::selectAll()
{
    // The default value means that every row is ticked, whatever their number, so no ids have to
    // be collected.
    m_ticks = {};
    showProblem(std::nullopt);
    render();
}

void RewriteView::clearSelection()
{
    // The flag reverses the starting point: no row is ticked until setIncluded() adds one. Of five
    // matches, one click then leaves exactly one selected.
    m_ticks = Rewrite::Ticks{true, {}};
    showProblem(std::nullopt);
    render();
}

// The id is the start of the occurrence in the source, as sent by the model's setData(). It means
// something only for the text last rendered.
void RewriteView::setIncluded(qsizetype id, bool included)
{
    m_ticks.set(id, included);
    showProblem(std::nullopt);
    render();
}

// Applies the ticked rows and closes the sheet. The draft may have changed since the rows were
// listed, so they are checked against the present one first.
void RewriteView::replaceSelected()
{
    const QList<ScriptReplacement> selected = selectedReplacements();
    if (selected.isEmpty())
        return;
    if (const std::optional<QString> problem = Rewrite::replaceProblem(m_library.draft(), m_shownSource, selected)) {
        // On a problem the sheet stays open and the draft is left alone. render() then lists the
        // present text, and if the source has changed it also resets the ticks, so a second press
        // works on what is now shown.
        showProblem(problem);
        render();
        return;
    }
    // The store has read the script already: its scenes spare the replacement reading it again.
    const ScriptAnalysis read = m_library.analysis();
    m_library.update([&](Draft &draft) { Rewrite::replaceSelected(draft, selected, &read); });
    accept();
}

// Follows the same steps as replaceSelected(): check, update, close. The guard repeats the
// condition that enables the button.
void RewriteView::renameCharacter()
{
    if (!m_plan || m_plan->changeCount() == 0)
        return;
    // The plan and both names are copied before the check, so the update gets the very values that
    // were checked.
    const CharacterRenamePlan plan = *m_plan;
    const QString from = m_chosenCharacter.value_or(QString());
    const QString to = m_newName->text();
    if (const std::optional<QString> problem = Rewrite::renameProblem(m_library.draft(), plan, from)) {
        showProblem(problem);
        render();
        return;
    }
    // Taken before update(), because it has to describe the script as it stands before the rename.
    const ScriptAnalysis read = m_library.analysis();
    m_library.update([&](Draft &draft) { Rewrite::renameCharacter(draft, plan, from, to, &read); });
    accept();
}

// Stores the text as well as showing it, because render() sets the label from m_problem again.
// Passing nothing clears both.
void RewriteView::showProblem(const std::optional<QString> &problem)
{
    m_problem = problem;
    m_problemLabel->setText(problem.value_or(QString()));
    m_problemLabel->setVisible(problem.has_value());
}

void RewriteView::focusMode()
{
    if (m_mode == RewriteMode::replace)
        m_find->setFocus(Qt::OtherFocusReason);
    else
        m_newName->setFocus(Qt::OtherFocusReason);
}

// The sheet opens with the cursor in the field of its starting mode, so typing can begin at once.
void RewriteView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    focusMode();
}

void RewriteView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::of(Palette::Color::top, palette()));
}

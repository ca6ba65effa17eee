/*
 * Shows the differences between two versions of a draft as a list of foldable cards in a dialog.
 * Picking a version or ticking the filter leads to render(), which compares again only when the
 * pair of versions has changed and rebuilds the cards only when the pair or the filter has. The
 * view owns the fold state as a set of change keys: a card reports a click through its callback,
 * and the view records it and tells the card to fold or unfold. An unfolded card holds two columns
 * that measure their wrapped rows for the current width and paint just the exposed ones.
 */
#include "studio/revisioncomparisonview.h"

#include "library/palette.h"
#include "widgets/studiowidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

namespace {

// layOut() and paintEvent() both use these measures; if one of them used other values, text would
// no longer fit the row heights worked out for it.
constexpr int columnPadding = 6;
constexpr int rowSpacing = 4;
constexpr int rowPaddingX = 4;
constexpr int rowPaddingY = 2;
constexpr int rowFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// The desktop's standard red (text that goes away) and green (text that comes in), in the
// appearance the widget draws in.
QColor markColor(bool removal, const QPalette &palette)
{
    return Palette::of(removal ? Palette::Color::red : Palette::Color::green, palette);
}


} // namespace

// --- RevisionColumn ------------------------------------------------------------------------------

RevisionColumn::RevisionColumn(const QString &title, const QList<RevisionComparison::MarkedLine> &lines, bool before,
                               QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_lines(lines)
    , m_before(before)
{
    setFont(monospacedFont(10));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Rows wrap, so a narrower column is a taller one. This flag makes the layout ask
    // heightForWidth() rather than rely on the size hint alone.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(title);
}

// Gives one text per entry of m_lines in the same order, so layOut() can use one index for texts,
// tops and heights.
QStringList RevisionColumn::rowTexts() const
{
    QStringList rows;
    rows.reserve(m_lines.size());
    for (const RevisionComparison::MarkedLine &line : m_lines)
        rows.append(RevisionComparison::rowText(line, m_before));
    return rows;
}

QList<bool> RevisionColumn::marks() const
{
    QList<bool> result;
    result.reserve(m_lines.size());
    for (const RevisionComparison::MarkedLine &line : m_lines)
        result.append(line.marked);
    return result;
}

// Works out the top and height of each row for a width and keeps them until another width is asked
// for. With a title 14 high, the first row starts at 6 + 14 + 4 = 24; if its text is 30 high, the
// row takes 34 and the next one starts at 24 + 34 + 4 = 62.
void RevisionColumn::layOut(int width) const
{
    if (width == m_laidWidth)
        return;
    m_laidWidth = width;
    const QFontMetrics title(systemFont(10, QFont::DemiBold));
    const QFontMetrics rows(font());
    // A width of 200 leaves 200 - 12 - 8 = 180 for text. The lower bound of 1 keeps the measuring
    // rectangle valid in very narrow columns.
    const int textWidth = std::max(1, width - 2 * columnPadding - 2 * rowPaddingX);
    int y = columnPadding + title.height();
    m_tops.resize(m_lines.size());
    m_heights.resize(m_lines.size());
    const QStringList texts = rowTexts();
    for (qsizetype k = 0; k < texts.size(); ++k) {
        y += rowSpacing;
        // The huge height lets the text wrap freely, while a quarter of INT_MAX leaves room for
        // coordinate sums without overflow.
        const int height = rows.boundingRect(QRect(0, 0, textWidth, INT_MAX / 4), rowFlags, texts.at(k)).height();
        m_tops[k] = y;
        // An empty text still gets the height of one line, so blank rows stay visible as gaps.
        m_heights[k] = std::max(height, rows.height()) + 2 * rowPaddingY;
        y += m_heights[k];
    }
    m_height = y + columnPadding;
}

int RevisionColumn::heightForWidth(int width) const
{
    layOut(width);
    return m_height;
}

QSize RevisionColumn::sizeHint() const
{
    // Before the widget has a width, 300 stands in so that a height can be worked out at all.
    const int width = this->width() > 0 ? this->width() : 300;
    return {width, heightForWidth(width)};
}

QSize RevisionColumn::minimumSizeHint() const
{
    return {60, heightForWidth(std::max(width(), 60))};
}

void RevisionColumn::paintEvent(QPaintEvent *event)
{
    // The size hints may have laid the rows out for another width, so the positions are brought
    // back to the actual one before they are used.
    layOut(width());
    QPainter painter(this);
    fillCard(painter, rect(), 4, Palette::of(Palette::Color::rail, palette()));
    painter.setRenderHint(QPainter::Antialiasing, false);

    painter.setFont(systemFont(10, QFont::DemiBold));
    painter.setPen(Palette::of(Palette::Color::muted, palette()));
    painter.drawText(QRect(columnPadding, columnPadding, width() - 2 * columnPadding, QFontMetrics(painter.font()).height()),
                     Qt::AlignLeft | Qt::AlignTop, m_title);

    // Only the rows in the exposed area are drawn.
    const QRect exposed = event->rect();
    // Finds the first row that starts at or below the exposed top; the tops ascend, which the
    // binary search needs.
    const auto first = std::upper_bound(m_tops.cbegin(), m_tops.cend(), exposed.top() - 1,
                                        [](int y, int top) { return y < top; });
    // Steps back one row, since the row before may reach into the exposed area. With tops 24, 62
    // and 100 and an exposed top of 70, the search gives index 2 and painting starts at 1, the row
    // at 62. The clamp covers a search result of 0.
    qsizetype k = std::max<qsizetype>(0, (first - m_tops.cbegin()) - 1);
    // The column's side picks the colour: red for "Before", green for "After". The low alpha keeps
    // the text readable on top of it.
    QColor tint = markColor(m_before, palette());
    tint.setAlphaF(0.2f);
    const QColor text = Palette::of(Palette::Color::text, palette());
    painter.setFont(font());
    const int rowWidth = width() - 2 * columnPadding;
    for (; k < m_lines.size() && m_tops.at(k) <= exposed.bottom(); ++k) {
        const QRect row(columnPadding, m_tops.at(k), rowWidth, m_heights.at(k));
        if (m_lines.at(k).marked)
            painter.fillRect(row, tint);
        painter.setPen(text);
        // The padding taken off here leaves the same text width that layOut() measured with, so
        // the lines break at the same places.
        painter.drawText(row.adjusted(rowPaddingX, rowPaddingY, -rowPaddingX, -rowPaddingY), rowFlags,
                         RevisionComparison::rowText(m_lines.at(k), m_before));
    }
}

void RevisionColumn::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // No real width equals -1, so the next layOut() measures again with the new font even if
        // the width is unchanged.
        m_laidWidth = -1;
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

// --- RevisionCard --------------------------------------------------------------------------------

RevisionCard::RevisionCard(const RevisionChange &change, bool expanded, std::function<void(bool)> toggled,
                           std::function<void()> openScene, QWidget *parent)
    : QWidget(parent)
    , m_change(change)
    , m_toggled(std::move(toggled))
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(10, 10, 10, 10);
    m_column->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    m_disclosure = new QToolButton(this);
    m_disclosure->setAutoRaise(true);
    m_disclosure->setCheckable(true);
    m_disclosure->setArrowType(Qt::RightArrow);
    m_disclosure->setFixedSize(16, 16);
    m_disclosure->setAccessibleName(change.heading());
    header->addWidget(m_disclosure, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    const auto addText = [&](const QString &text, Palette::Color color, QFont font) {
        auto *label = new Label(text, color, this);
        label->setFont(font);
        label->setWordWrap(true);
        texts->addWidget(label);
        m_labels.append(label);
    };
    addText(change.heading(), Palette::Color::text, systemFont(13, QFont::DemiBold));
    addText(RevisionComparison::detailLine(change), Palette::Color::amber, systemFont(11));
    if (const auto renamed = RevisionComparison::headingChange(change))
        addText(*renamed, Palette::Color::muted, systemFont(11));
    if (const auto moved = RevisionComparison::sceneMove(change))
        addText(*moved, Palette::Color::muted, systemFont(10));
    header->addLayout(texts, 1);
    m_column->addLayout(header);

    // Without a current scene there is nothing to open, so the button is not made;
    // mousePressEvent() has to test m_open for that reason.
    if (change.currentScene) {
        m_open = new QPushButton(u"Open Current Scene"_s, this);
        m_open->setFont(systemFont(11));
        m_open->setAutoDefault(false);
        connect(m_open, &QPushButton::clicked, this, [openScene = std::move(openScene)] {
            if (openScene)
                openScene();
        });
        m_column->addWidget(m_open, 0, Qt::AlignLeft);
    }

    // Uses clicked, not toggled: setChecked() in setExpanded() emits toggled as well, and would
    // report the view's own changes back to it.
    connect(m_disclosure, &QToolButton::clicked, this, [this](bool checked) {
        if (m_toggled)
            m_toggled(checked);
    });
    setExpanded(expanded);
}

QStringList RevisionCard::labelTexts() const
{
    QStringList texts;
    for (const QLabel *label : m_labels)
        texts.append(label->text());
    return texts;
}

// Makes the card match the given state. The arrow and its check mark are set even when the state
// is unchanged; the return after them keeps a second pair of columns from being built.
void RevisionCard::setExpanded(bool expanded)
{
    m_disclosure->setChecked(expanded);
    m_disclosure->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    if (expanded == isExpanded())
        return;
    if (!expanded) {
        // Deleting the container also deletes both columns, its children, so all three pointers
        // are cleared together.
        delete m_columns;
        m_columns = nullptr;
        m_beforeColumn = m_afterColumn = nullptr;
        return;
    }
    // The columns are built only while the card is unfolded.
    const RevisionComparison::SideBySide sides = RevisionComparison::sideBySide(
        m_change.before ? m_change.before->text : QString(), m_change.after ? m_change.after->text : QString());
    m_columns = new QWidget(this);
    auto *row = new QHBoxLayout(m_columns);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(8);
    m_beforeColumn = new RevisionColumn(u"Before"_s, sides.before, true, m_columns);
    m_afterColumn = new RevisionColumn(u"After"_s, sides.after, false, m_columns);
    row->addWidget(m_beforeColumn, 1, Qt::AlignTop);
    row->addWidget(m_afterColumn, 1, Qt::AlignTop);
    // Position 1 is right below the header, which puts the columns above the "Open Current Scene"
    // button if there is one.
    m_column->insertWidget(1, m_columns);
}

void RevisionCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    fillCard(painter, rect(), 6, Palette::of(Palette::Color::card, palette()));
}

void RevisionCard::mousePressEvent(QMouseEvent *event)
{
    // The whole label folds and unfolds the card, as the arrow does.
    const int headerBottom = m_columns ? m_columns->geometry().top() : (m_open ? m_open->geometry().top() : height());
    if (event->button() == Qt::LeftButton && event->position().y() < headerBottom) {
        // A simulated click flips the check mark and emits clicked, so both ways of folding run
        // through the same callback.
        m_disclosure->click();
        return;
    }
    QWidget::mousePressEvent(event);
}

// --- RevisionComparisonView ----------------------------------------------------------------------

RevisionComparisonView::RevisionComparisonView(const Draft &draft, const std::optional<QUuid> &initialSnapshot,
                                               std::function<void(const ScriptScene &)> openScene, QWidget *parent)
    : QDialog(parent)
    , m_draft(draft)
    , m_openScene(std::move(openScene))
{
    initSymbols();
    setWindowModality(Qt::WindowModal);
    setWindowTitle(u"Compare Revisions"_s);
    // The 44 is the 22 margin on two sides, which leaves 759 by 565 for the content.
    setFixedSize(759 + 44, 565 + 44);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(13);

    auto *title = new QLabel(u"Compare Revisions"_s, this);
    title->setFont(StudioWidgets::titleFont(27));
    column->addWidget(title);

    auto *pickers = new QHBoxLayout;
    pickers->setSpacing(15);
    m_from = versionPicker(u"From"_s, pickers);
    m_to = versionPicker(u"To"_s, pickers);
    pickers->addStretch();
    column->addLayout(pickers);

    auto *counts = new QHBoxLayout;
    m_count = new Label(QString(), Palette::Color::muted, this);
    m_count->setFont(systemFont(11));
    counts->addWidget(m_count);
    counts->addStretch();
    m_productionOnly = new QCheckBox(u"Production impact only"_s, this);
    m_productionOnly->setFont(systemFont(11));
    counts->addWidget(m_productionOnly);
    column->addLayout(counts);

    column->addWidget(new Rule(Qt::Horizontal, this));

    m_content = new QStackedWidget(this);
    m_scroll = new QScrollArea(m_content);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The list takes the width of the viewport, so the cards wrap to it and no horizontal
    // scrolling is needed.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = new Fill(Palette::Color::top);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(8);
    // This stretch must stay the last item: it pushes the cards to the top, and render() inserts
    // each card just before it.
    m_listLayout->addStretch();
    m_scroll->setWidget(m_list);
    // Added first, so the list is page 0 and the empty message page 1; render() and emptyTitle()
    // rely on these numbers.
    m_content->addWidget(m_scroll);

    auto *empty = new QWidget(m_content);
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch();
    emptyColumn->addWidget(new Symbol(u"doc.on.doc"_s, Palette::Color::muted, 40, empty), 0, Qt::AlignHCenter);
    m_emptyTitle = new Label(QString(), Palette::Color::text, empty);
    m_emptyTitle->setFont(systemFont(17, QFont::DemiBold));
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyTitle, 0, Qt::AlignHCenter);
    emptyColumn->addStretch();
    m_content->addWidget(empty);
    column->addWidget(m_content, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    m_done = new QPushButton(u"Done"_s, this);
    m_done->setAutoDefault(false);
    bottom->addWidget(m_done);
    column->addLayout(bottom);

    // Escape rejects the dialog, which is what "Done" does.
    connect(m_done, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_productionOnly, &QCheckBox::toggled, this, &RevisionComparisonView::render);

    // Comes last because it can call render(), which needs the widgets above. It returns early if
    // the starting version equals the current one, so render() is called once more; when nothing
    // is left to do, that call costs little.
    setFromID(RevisionComparison::initialFrom(m_draft, initialSnapshot));
    render();
    m_from->setFocus(Qt::OtherFocusReason);
}

QComboBox *RevisionComparisonView::versionPicker(const QString &title, QLayout *row)
{
    auto *box = new QHBoxLayout;
    box->setSpacing(6);
    auto *label = new QLabel(title, this);
    box->addWidget(label);
    auto *picker = new StudioWidgets::Picker(this);
    picker->setMaximumWidth(300);
    picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    picker->setAccessibleName(title);
    label->setBuddy(picker);
    // Carries no data, unlike the snapshot items, and so becomes an empty id in pickerChosen().
    picker->addItem(u"Current Script"_s);
    for (const Snapshot &snapshot : std::as_const(m_draft.snapshots))
        picker->addItem(snapshot.label(), snapshot.id);
    box->addWidget(picker);
    static_cast<QHBoxLayout *>(row)->addLayout(box);
    // The activated signal comes from the user's choice and not from setCurrentIndex(), so
    // showVersion() can move the picker without coming back here.
    connect(picker, &QComboBox::activated, this, [this, picker] { pickerChosen(picker); });
    return picker;
}

void RevisionComparisonView::pickerChosen(QComboBox *picker)
{
    const QVariant data = picker->currentData();
    const std::optional<QUuid> id = data.isValid() ? std::optional(data.toUuid()) : std::nullopt;
    if (picker == m_from)
        setFromID(id);
    else
        setToID(id);
}

namespace {

// An empty id selects item 0, "Current Script". An id that no item carries gives -1 from
// findData(), which is raised to 0 as well.
void showVersion(QComboBox *picker, const std::optional<QUuid> &id)
{
    const int index = id ? picker->findData(*id) : 0;
    picker->setCurrentIndex(std::max(index, 0));
}

} // namespace

void RevisionComparisonView::setFromID(const std::optional<QUuid> &id)
{
    showVersion(m_from, id);
    if (m_fromID == id)
        return;
    m_fromID = id;
    // The fold state belongs to the old pair of versions, so the cards of a new comparison start
    // folded. It has to be cleared before render() reads it.
    m_expanded.clear();
    render();
}

void RevisionComparisonView::setToID(const std::optional<QUuid> &id)
{
    showVersion(m_to, id);
    if (m_toID == id)
        return;
    m_toID = id;
    m_expanded.clear();
    render();
}

QString RevisionComparisonView::emptyTitle() const
{
    return m_content->currentIndex() == 1 ? m_emptyTitle->text() : QString();
}

// Works in two stages: the comparison is redone only for a new pair of versions, while a changed
// filter just selects again from the kept m_changes. If neither changed and the cards were built
// once, it returns without touching a widget.
void RevisionComparisonView::render()
{
    const std::pair versions{m_fromID, m_toID};
    bool rebuild = !m_built;
    if (m_compared != versions) {
        m_changes = revisionChanges(m_draft, RevisionComparison::version(m_draft, m_fromID),
                                    RevisionComparison::version(m_draft, m_toID));
        m_compared = versions;
        rebuild = true;
    }
    const bool productionOnly = m_productionOnly->isChecked();
    if (productionOnly != m_builtProductionOnly)
        rebuild = true;
    if (!rebuild)
        return;
    m_built = true;
    m_builtProductionOnly = productionOnly;
    m_shown = RevisionComparison::shown(m_changes, productionOnly);

    // A deleted widget leaves its layout by itself, so only the stretch remains in m_listLayout.
    qDeleteAll(m_cards);
    m_cards.clear();
    for (const RevisionChange &change : std::as_const(m_shown)) {
        // The callbacks below capture the key and the change by value, so they do not depend on
        // m_shown, which the next render() replaces.
        const RevisionKey key = change.key();
        auto *card = new RevisionCard(
            change, m_expanded.contains(key), [this, key](bool expanded) { setExpanded(key, expanded); },
            [this, change] { openScene(change); }, m_list);
        // The last position belongs to the stretch: with two cards in place the count is 3, and
        // the new card goes in at 2.
        m_listLayout->insertWidget(m_listLayout->count() - 1, card);
        m_cards.append(card);
    }
    m_count->setText(RevisionComparison::countLabel(m_shown.size()));
    m_emptyTitle->setText(RevisionComparison::emptyTitle(productionOnly));
    m_content->setCurrentIndex(m_shown.isEmpty() ? 1 : 0);
}

// Records the state and updates the matching card in place, without a rebuild. Because the set
// outlives the cards, a card that the filter hides and later brings back is still unfolded.
void RevisionComparisonView::setExpanded(const RevisionKey &key, bool expanded)
{
    if (expanded)
        m_expanded.insert(key);
    else
        m_expanded.remove(key);
    for (RevisionCard *card : std::as_const(m_cards)) {
        if (card->change().key() == key)
            card->setExpanded(expanded);
    }
}

void RevisionComparisonView::openScene(const RevisionChange &change)
{
    if (!change.currentScene)
        return;
    // The change is held by a callback inside a card, so the scene is copied before the dialog
    // closes.
    const ScriptScene scene = *change.currentScene;
    // Copied first: closing the sheet may end its life.
    const std::function<void(const ScriptScene &)> open = m_openScene;
    done(QDialog::Accepted);
    // Uses only the local copies, since members may be gone once done() has returned.
    if (open)
        open(scene);
}

void RevisionComparisonView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::of(Palette::Color::top, palette()));
}

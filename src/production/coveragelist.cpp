// The coverage tracker's cards and shot rows, made only for what is in view.
#include "production/coveragelist.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

namespace {

void setText(QLabel *label, const QString &text)
{
    // A label that already has this text is left alone, so refilling a row with much the same shot
    // sets only what differs.
    if (label->text() != text)
        label->setText(text);
}


} // namespace

// --- CoverageShotRow -----------------------------------------------------------------------------

CoverageShotRow::CoverageShotRow(std::function<void(const PlannedShot &, ShotStatus)> setStatus,
                                 std::function<void(const PlannedShot &)> openNotes, QWidget *parent)
    : QWidget(parent)
{
    // The row holds no shot yet: the texts start empty and setRow fills them. The widgets stay for
    // the row's life while the shot behind them changes.
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 3, 0, 3);
    line->setSpacing(8);

    m_label = new Label(QString(), Palette::Color::amber, this);
    m_label->setFont(monospacedFont(10));
    line->addWidget(m_label, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    // Adds one line to the name column and returns it. The order of the calls is the order from
    // top to bottom, which texts() follows too.
    const auto addText = [&](Palette::Color color, const QFont &font) {
        auto *item = new Label(QString(), color, this);
        item->setFont(font);
        texts->addWidget(item);
        return item;
    };
    m_name = addText(Palette::Color::text, systemFont(12, QFont::Medium));
    m_take = addText(Palette::Color::muted, systemFont(10));
    m_notesText = addText(Palette::Color::muted, systemFont(10));
    // At most two lines of the notes, the second cut with an ellipsis when they go on.
    m_notesText->setLineLimit(2);
    // The cap is two line heights of the notes' own font, so a line spacing of 13 gives 26.
    m_notesText->setMaximumHeight(2 * QFontMetrics(m_notesText->font()).lineSpacing());
    line->addLayout(texts, 1);
    line->addSpacing(5);

    m_status = new QComboBox(this);
    for (ShotStatus status : allShotStatuses())
        m_status->addItem(rawValue(status));
    // The activated signal comes from the user's choice and not from setCurrentIndex, so setRow
    // can move the picker without writing a status back. The handler reads m_row when it runs and
    // so reports the shot shown at that moment, not the one shown when the row was made.
    connect(m_status, &QComboBox::activated, this, [this, setStatus = std::move(setStatus)](int index) {
        // An empty callback is allowed, as in the row kept for measuring. The index is checked
        // because it goes straight into the list of statuses, whose order the picker's items
        // share.
        if (setStatus && index >= 0 && index < allShotStatuses().size())
            setStatus(m_row, allShotStatuses().at(index));
    });
    line->addWidget(m_status, 0, Qt::AlignVCenter);

    // "&&": a single ampersand would be read as a keyboard mnemonic.
    m_notes = smallButton(u"Take && Notes"_s, this);
    // The accessible name is read out and not parsed for mnemonics, so here the ampersand stands
    // alone.
    m_notes->setAccessibleName(u"Take & Notes"_s);
    connect(m_notes, &QPushButton::clicked, this, [this, openNotes = std::move(openNotes)] {
        if (openNotes)
            openNotes(m_row);
    });
    line->addWidget(m_notes, 0, Qt::AlignVCenter);
}

// Hands the row to another shot. Whatever depends on the shot must be set or hidden here, because
// the widget still carries the state of the shot it showed before.
void CoverageShotRow::setRow(const PlannedShot &row)
{
    m_row = row;
    setText(m_label, row.label);
    setText(m_name, row.shot.name());
    const std::optional<QString> take = Coverage::takeLine(row.shot);
    if (take)
        setText(m_take, *take);
    // Without a take the label keeps its old text but is hidden. A hidden label takes no room in
    // the layout, which is why shotHeight tells rows with and without a take apart.
    m_take->setVisible(take.has_value());
    const std::optional<QString> notes = Coverage::notesLine(row.shot);
    if (notes)
        setText(m_notesText, *notes);
    m_notesText->setVisible(notes.has_value());
    // A status missing from the list gives -1, which leaves the picker with nothing chosen.
    const int index = int(allShotStatuses().indexOf(row.shot.status));
    if (m_status->currentIndex() != index)
        m_status->setCurrentIndex(index);
    const QString label = Coverage::statusLabel(row.shot);
    if (m_status->accessibleName() != label) {
        m_status->setAccessibleName(label);
        m_status->setToolTip(label);
    }
}

// Asks isHidden rather than isVisible: it tells whether the label itself was hidden, so the answer
// also holds while the window is not on screen.
QStringList CoverageShotRow::texts() const
{
    QStringList result{m_name->text()};
    for (const Label *label : {m_take, m_notesText}) {
        if (!label->isHidden())
            result.append(label->text());
    }
    return result;
}

// --- CoverageCardHeader --------------------------------------------------------------------------

CoverageCardHeader::CoverageCardHeader(std::function<void(const QUuid &)> openBoard, QWidget *parent)
    : QWidget(parent)
{
    auto *top = new QHBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(CoverageList::rowSpacing);
    m_heading = new Label(QString(), Palette::Color::text, this);
    m_heading->setFont(systemFont(12, QFont::DemiBold));
    // The heading is cut to one line instead of wrapping, so headerHeight can measure a single
    // letter for headings of every length.
    m_heading->setElided(true);
    top->addWidget(m_heading, 1);
    m_board = smallButton(u"Storyboard"_s, this);
    // As in the shot rows, the group is read at the click. A group without an id asks for no
    // board, even if it is marked as opening one.
    connect(m_board, &QPushButton::clicked, this, [this, openBoard = std::move(openBoard)] {
        if (openBoard && m_group.opensBoard && m_group.id)
            openBoard(*m_group.id);
    });
    top->addWidget(m_board);
}

void CoverageCardHeader::setGroup(const Coverage::Group &group)
{
    m_group = group;
    setText(m_heading, group.heading);
    m_board->setVisible(group.opensBoard);
}

QString CoverageCardHeader::heading() const
{
    return m_heading->text();
}

// Tests the button's own hidden flag, so the result does not depend on whether the list is on
// screen.
QPushButton *CoverageCardHeader::boardButton() const
{
    return m_board->isHidden() ? nullptr : m_board;
}

// --- CoverageList --------------------------------------------------------------------------------

CoverageList::CoverageList(QScrollArea *scroll, Actions actions, QWidget *parent)
    : LazyColumn(scroll, parent)
    , m_actions(std::move(actions))
{
    setObjectName(u"coverageList"_s);
    // Both measuring widgets are children of the list, which owns them, and get empty callbacks.
    // They are hidden explicitly because children are otherwise shown along with their parent.
    m_measuredRow = new CoverageShotRow({}, {}, this);
    m_measuredRow->hide();
    m_measuredHeader = new CoverageCardHeader({}, this);
    m_measuredHeader->hide();
}

void CoverageList::setGroups(const QList<Coverage::Group> &groups)
{
    // The groups are stored before the layout, since layOut reads them and m_places then holds
    // indexes into this very list.
    m_groups = groups;
    layOut();
}

QWidget *CoverageList::makeWidget(int kind)
{
    if (kind == headerKind)
        return new CoverageCardHeader(m_actions.openBoard, this);
    return new CoverageShotRow(m_actions.setStatus, m_actions.openNotes, this);
}

// The casts rely on layOut: a place whose shot is -1 is added together with a row of headerKind,
// any other with one of shotKind.
void CoverageList::fillWidget(QWidget *widget, qsizetype row)
{
    const auto [group, shot] = m_places.at(row);
    if (shot < 0)
        static_cast<CoverageCardHeader *>(widget)->setGroup(m_groups.at(group));
    else
        static_cast<CoverageShotRow *>(widget)->setRow(m_groups.at(group).shots.at(shot));
}

void CoverageList::widthChanged()
{
    // A new width can wrap the notes differently and so move every row below them; the whole
    // column is laid out again.
    layOut();
}

// Header heights share m_heights with the shot rows. Their keys are -1 and -2, clear of the shot
// shapes 0 to 3. The width comes from m_measuredWidth, so layOut must set that first.
int CoverageList::headerHeight(bool opensBoard)
{
    const int shape = opensBoard ? -1 : -2;
    if (const auto found = m_heights.constFind(shape); found != m_heights.constEnd())
        return *found;
    m_measuredHeader->setGroup(Coverage::Group{std::nullopt, u"x"_s, {}, opensBoard});
    const int height = measuredHeight(m_measuredHeader, m_measuredWidth);
    m_heights.insert(shape, height);
    return height;
}

// Gives a row's height without building a widget for it. The shape adds 1 for a take and 2 for
// notes on one line: a shot with both has shape 3, one with neither has 0. Rows of one shape share
// a measured height.
int CoverageList::shotHeight(const PlannedShot &row, int width)
{
    const bool take = Coverage::takeLine(row.shot).has_value();
    const std::optional<QString> notes = Coverage::notesLine(row.shot);
    int shape = take ? 1 : 0;
    if (notes) {
        // Most notes fit on one line; any other is measured as its row lays it out.
        const QFontMetrics metrics(systemFont(10));
        // The label's width comes off the shared room. The first test below is the cheap one,
        // characters times the widest glyph: 10 characters at 15 are 150, which fits a room of 152
        // without measuring the text. Only when that fails is the text itself measured.
        const int room = m_textRoom - QFontMetrics(monospacedFont(10)).horizontalAdvance(row.label);
        // (Two points to spare: the label measures its text a little differently.)
        const bool oneLine = !notes->contains(u'\n')
            && (notes->size() * metrics.maxWidth() <= room - 2 || metrics.horizontalAdvance(*notes) <= room - 2);
        // The height of longer notes depends on their wording, so it is measured for this shot and
        // not kept under a shape.
        if (!oneLine) {
            m_measuredRow->setRow(row);
            return measuredHeight(m_measuredRow, width);
        }
        shape += 2;
    }
    if (const auto found = m_heights.constFind(shape); found != m_heights.constEnd())
        return *found;
    // For one-line texts the wording does not matter, so a letter stands in for each and the
    // result serves later rows of the same shape.
    PlannedShot sample;
    sample.label = row.label;
    sample.shot.title = u"x"_s;
    if (take)
        sample.shot.preferredTake = u"x"_s;
    if (notes)
        sample.shot.coverageNotes = u"x"_s;
    m_measuredRow->setRow(sample);
    const int height = measuredHeight(m_measuredRow, width);
    m_heights.insert(shape, height);
    return height;
}

// Works out the place of every card and row in one pass and hands the rows to setRows. m_places
// must get one entry for each row, in the same order, because fillWidget and header look rows up
// by position.
void CoverageList::layOut()
{
    // A list narrower than its margins and padding gives 0 instead of a negative width.
    const int cardWidth = std::max(0, width() - 2 * margin);
    const int inner = std::max(0, cardWidth - 2 * cardPadding);
    // The kept heights hold for one width only. m_measuredWidth starts at -1, so the first pass
    // always measures.
    if (inner != m_measuredWidth) {
        m_measuredWidth = inner;
        m_heights.clear();
        // What the name column has for the notes, once the label's own width is taken off.
        PlannedShot sample;
        sample.shot.coverageNotes = u"x"_s;
        m_measuredRow->setRow(sample);
        // The measuring row is hidden and would not be laid out by itself. Its layout is run by
        // hand so that the label widths read next are current.
        m_measuredRow->resize(inner, measuredHeight(m_measuredRow, inner));
        m_measuredRow->layout()->activate();
        m_measuredRow->layout()->setGeometry(m_measuredRow->rect());
        // The sample's own label width is added back, so that shotHeight can take off each shot's
        // instead. With notes 300 wide beside a label of 0, the room is 300; a label 24 wide then
        // leaves 276.
        m_textRoom = m_measuredRow->m_notesText->width() + m_measuredRow->m_label->width();
    }

    QList<Row> rows;
    m_places.clear();
    m_cards.clear();
    qsizetype count = 0;
    // One row for the header and one for each shot: groups of 3 and 0 shots make 5 rows.
    for (const Coverage::Group &group : std::as_const(m_groups))
        count += 1 + group.shots.size();
    rows.reserve(count);
    m_places.reserve(count);
    m_cards.reserve(m_groups.size());
    const int left = margin + cardPadding;
    int y = margin;
    for (qsizetype g = 0; g < m_groups.size(); ++g) {
        const Coverage::Group &group = m_groups.at(g);
        // With a header 20 high and one shot row of 30, the first card starts at 15, its header at
        // 25 and its shot at 45 + 9 = 54. The row ends at 84 and the card at 94, so it is 79 high
        // and the next card starts at 107.
        const int top = y;
        y += cardPadding;
        const int header = headerHeight(group.opensBoard);
        rows.append(Row{QRect(left, y, inner, header), headerKind, group.id.value_or(QUuid()), group.opensBoard});
        m_places.append({g, -1});
        y += header;
        for (qsizetype s = 0; s < group.shots.size(); ++s) {
            // The divider and the spacing on either side of it.
            y += rowSpacing + 1 + rowSpacing;
            const int height = shotHeight(group.shots.at(s), inner);
            rows.append(Row{QRect(left, y, inner, height), shotKind, group.shots.at(s).shot.id, true});
            m_places.append({g, s});
            y += height;
        }
        y += cardPadding;
        m_cards.append(QRect(margin, top, cardWidth, y - top));
        y += cardSpacing;
    }
    // The gap after the last card is taken back and the bottom margin added: in the example above,
    // 107 - 13 + 15 = 109. Without groups the height is 0.
    setRows(std::move(rows), m_groups.isEmpty() ? 0 : y - cardSpacing + margin);
    // The cards are painted by the list itself, so it must repaint even where no row widget
    // changed.
    update();
}

CoverageShotRow *CoverageList::shotRow(const QUuid &shotID) const
{
    for (QWidget *widget : shownWidgets()) {
        // The shown widgets include card headers; the cast gives null for those and they are
        // passed over.
        if (auto *row = dynamic_cast<CoverageShotRow *>(widget); row && row->row().shot.id == shotID)
            return row;
    }
    return nullptr;
}

CoverageCardHeader *CoverageList::header(qsizetype group) const
{
    for (qsizetype row = 0; row < m_places.size(); ++row) {
        if (m_places.at(row).first == group && m_places.at(row).second < 0)
            return static_cast<CoverageCardHeader *>(widget(row));
    }
    return nullptr;
}

CoverageShotRow *CoverageList::revealShot(const QUuid &shotID)
{
    // The cast holds because the search is limited to rows of shotKind, which makeWidget builds as
    // CoverageShotRow.
    return static_cast<CoverageShotRow *>(reveal(shotKind, shotID));
}

void CoverageList::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Uses the rectangles from the last layOut, so the cards do not depend on which row widgets
    // exist.
    paintCards(painter, event->rect(), m_cards, 0, shotKind, rowSpacing);
}

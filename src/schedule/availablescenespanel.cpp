// The Shoot Days tab's panel of available scenes.
#include "schedule/availablescenespanel.h"

#include "schedule/scenedrag.h"
#include "schedule/shootscheduleview.h"
#include "widgets/studiowidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;
using ShootSchedule::Grouping;

namespace {

// Writes the text only when it differs, so a recycled widget that already shows the right text is
// left alone.
void setText(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

// Makes both the headings in the list and the hidden one that measures them, so font and wrapping
// agree and a measured height fits the heading shown.
Label *headerLabel(QWidget *parent)
{
    auto *header = new Label(QString(), Palette::Color::amber, parent);
    header->setFont(systemFont(11, QFont::DemiBold));
    header->setWordWrap(true);
    return header;
}

// Shared by the cards and the list's measuring label, which must match in font and line limit. The
// limit of two lines is why the height code tells apart only one line and two.
Label *cardLabel(QWidget *parent)
{
    auto *label = new Label(QString(), Palette::Color::text, parent);
    label->setFont(systemFont(11));
    label->setLineLimit(2);
    return label;
}

// A text shorter than the room by this much is one line however a label measures it.
constexpr int oneLineSlack = 2;

// Widths summed from single letters are trusted only this far: kerning may make a text a little
// wider or narrower than the sum of its letters.
constexpr qreal estimateShare = 0.95;

} // namespace

// --- AvailableCard -------------------------------------------------------------------------------

AvailableCard::AvailableCard(ShootScheduleView &view, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(4);
    m_label = cardLabel(this);
    row->addWidget(m_label, 1);
    // The id is copied first: the card may be handed to another scene while the scene is assigned.
    m_assign = new IconButton(u"plus.circle"_s, QString(), 20, Palette::Color::accent,
                              [this, &view] {
                                  const QUuid id = m_sceneID;
                                  view.assign(id);
                              },
                              this);
    row->addWidget(m_assign, 0, Qt::AlignVCenter);
    // The list paints the card behind the widget; the picture the pointer carries has it too.
    m_drag = new SceneDrag::Source(this, QUuid(), [this] {
        // The grabbed size is in device pixels, so the new pixmap takes over the pixel ratio
        // before painting and drawing can use widget coordinates. At ratio 2 a 200 by 40 card
        // grabs as 400 by 80 pixels, yet rect() still covers it. The rounded card goes down first,
        // then the content on top.
        const QPixmap content = grab();
        QPixmap picture(content.size());
        picture.setDevicePixelRatio(content.devicePixelRatio());
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::of(Palette::Color::card, palette()));
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        painter.drawPixmap(0, 0, content);
        return picture;
    });
}

// Hands the card to another scene. The id that "+" assigns, the id the drag carries and the
// visible label change together, so a reused card can't act for its former scene. The list also
// calls this with a null id on its measuring card, where only the text matters.
void AvailableCard::setScene(const QUuid &sceneID, const QString &label)
{
    m_sceneID = sceneID;
    m_drag->setScene(sceneID);
    setText(m_label, label);
    const QString assign = u"Assign %1"_s.arg(label);
    if (m_assign->accessibleName() != assign)
        m_assign->setLabel(assign);
}

QString AvailableCard::label() const
{
    return m_label->text();
}

// --- AvailableList -------------------------------------------------------------------------------

AvailableList::AvailableList(ShootScheduleView &view, QScrollArea *scroll, QWidget *parent)
    : LazyColumn(scroll, parent)
    , m_view(view)
{
    setObjectName(u"availableScenesList"_s);
    // The measuring widgets are children of the list and are hidden explicitly, because otherwise
    // showing the list would show them too.
    m_measuredHeader = headerLabel(this);
    m_measuredHeader->hide();
    m_measuredCard = new AvailableCard(view, this);
    m_measuredCard->hide();
    m_measuredText = cardLabel(this);
    m_measuredText->hide();
    // Advances are taken once per Latin-1 code from the card label's font, so estimatedLines can
    // add up a label's width by table lookup.
    const QFontMetricsF metrics(m_measuredText->font());
    for (int letter = 0; letter < 256; ++letter)
        m_advances[letter] = float(metrics.horizontalAdvance(QChar(letter)));
}

// Flattens the groups into one entry per row. Groups of 3 and 2 scenes give 7 entries when headed
// and 5 when not.
void AvailableList::setGroups(const QList<ShootSchedule::Group> &groups, bool headed)
{
    m_entries.clear();
    qsizetype count = 0;
    for (const ShootSchedule::Group &group : groups)
        count += (headed ? 1 : 0) + group.scenes.size();
    m_entries.reserve(count);
    for (const ShootSchedule::Group &group : groups) {
        // The null id is what marks an entry as a heading everywhere else in this class, so a
        // scene must come with a non-null id.
        if (headed)
            m_entries.append(Entry{QUuid(), group.id});
        for (const ShootScene &scene : group.scenes)
            m_entries.append(Entry{scene.id, scene.label()});
    }
    layOut();
}

QStringList AvailableList::lines() const
{
    QStringList lines;
    lines.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        lines << (entry.sceneID.isNull() ? u"# "_s + entry.text : entry.text);
    return lines;
}

// Covers only the rows that have a widget at the moment. The cast drops the headings, which are
// plain labels.
QList<AvailableCard *> AvailableList::shownCards() const
{
    QList<AvailableCard *> cards;
    for (QWidget *widget : shownWidgets()) {
        if (auto *card = qobject_cast<AvailableCard *>(widget))
            cards.append(card);
    }
    return cards;
}

// The kind is the one layOut gave the row. The widget starts without content and gets it from
// fillWidget.
QWidget *AvailableList::makeWidget(int kind)
{
    if (kind == headerKind)
        return headerLabel(this);
    return new AvailableCard(m_view, this);
}

// The row number indexes m_entries directly, because layOut appends exactly one row per entry in
// the same order. The static casts hold because the null id test here is the one by which layOut
// chose the row's kind.
void AvailableList::fillWidget(QWidget *widget, qsizetype row)
{
    const Entry &entry = m_entries.at(row);
    if (entry.sceneID.isNull())
        setText(static_cast<Label *>(widget), entry.text);
    else
        static_cast<AvailableCard *>(widget)->setScene(entry.sceneID, entry.text);
}

// A new width can wrap texts differently and also changes the row rectangles. The cached heights
// are dropped in layOut, and only if the measuring width really changed.
void AvailableList::widthChanged()
{
    layOut();
}

// A heading that fits with the slack to spare gets the known one-line height; at a width of 200
// that means up to 198. A wider one is set on the hidden label, which works out its wrapped
// height.
int AvailableList::headerHeight(const QString &text)
{
    if (QFontMetrics(m_measuredHeader->font()).horizontalAdvance(text) <= m_measuredWidth - oneLineSlack)
        return m_headerLine;
    m_measuredHeader->setText(text);
    return m_measuredHeader->heightForWidth(m_measuredWidth);
}

// Works in two steps, from label text to text height and from text height to card height. A
// hundred labels that come to two different text heights thus need only two card layouts.
int AvailableList::cardHeight(const QString &label)
{
    // The card's height follows its label's alone: measured once for each height the label takes.
    // A label is measured once for the width laid out: every render of the panel lays out all
    // its cards again, and shaping each label's text was most of that.
    // Most labels are one line or surely two, which the sum of their letters tells without
    // shaping them; a line's height is the same for every such text in the card's font.
    auto labelHeight = m_labelHeights.constFind(label);
    if (labelHeight == m_labelHeights.constEnd()) {
        const int lines = estimatedLines(label);
        int height = m_labelLine;
        // Once one label estimated at two lines has been measured, later ones with that estimate
        // reuse its height. The first of them falls through to the branch below.
        if (lines == 2 && m_labelTwoLines > 0) {
            height = m_labelTwoLines;
        } else if (lines != 1
                   && QFontMetrics(m_measuredText->font()).horizontalAdvance(label) > m_labelRoom - oneLineSlack) {
            m_measuredText->setText(label);
            height = std::min(m_measuredText->heightForWidth(m_labelRoom), m_measuredText->maximumHeight());
            // An undecided label (0) doesn't set the shared two-line height, even if it wraps to
            // two, since its letters may come from another font with another line height.
            if (lines == 2)
                m_labelTwoLines = height;
        }
        labelHeight = m_labelHeights.insert(label, height);
    }
    if (const auto found = m_cardHeights.constFind(*labelHeight); found != m_cardHeights.constEnd())
        return *found;
    // Reached once per distinct text height at this width. Any label of that height would do, so
    // the id is left null.
    m_measuredCard->setScene(QUuid(), label);
    const int height = measuredHeight(m_measuredCard, m_measuredWidth);
    m_cardHeights.insert(*labelHeight, height);
    return height;
}

int AvailableList::estimatedLines(const QString &label) const
{
    qreal total = 0;
    qreal word = 0;
    qreal longest = 0;
    for (QChar letter : label) {
        // Letters beyond Latin-1 may come from another font, with other widths and line heights.
        if (letter.unicode() > 0xff)
            return 0;
        const qreal advance = m_advances[letter.unicode()];
        total += advance;
        if (letter == u' ') {
            longest = std::max(longest, word);
            word = 0;
        } else {
            word += advance;
        }
    }
    // The last word has no space after it, so the loop hasn't compared it yet.
    longest = std::max(longest, word);
    if (label.isEmpty() || total <= (m_labelRoom - oneLineSlack) * estimateShare)
        return 1;
    // Wider than one line, and short enough for two: the first line leaves out less than the
    // word that opens the second and its space, so the second line holds the rest.
    if (total * estimateShare > m_labelRoom && (total + longest + m_advances[u' ']) / estimateShare <= 2 * m_labelRoom)
        return 2;
    return 0;
}

// Refreshes the width-dependent measurements if needed, then stacks all rows from the top. It must
// run after every change of m_entries, since the rows and card rectangles mirror them.
void AvailableList::layOut()
{
    const int width = this->width();
    const int measured = measureWidth();
    // m_measuredWidth starts at -1, so the first layout takes this branch and fills the
    // measurements. All cached heights belong to one width and have to go together.
    if (measured != m_measuredWidth) {
        m_measuredWidth = measured;
        m_cardHeights.clear();
        m_labelHeights.clear();
        m_labelTwoLines = 0;
        // The room a card's label has once the card's margins and its "+" are taken off.
        m_measuredCard->setScene(QUuid(), u"x"_s);
        // The measuring card is never shown, so its layout is run by hand before the label's width
        // is read. Margins and spacing take 8 + 8 + 4 = 20 off the card's width, and the button
        // takes its own share.
        m_measuredCard->resize(measured, measuredHeight(m_measuredCard, measured));
        m_measuredCard->layout()->activate();
        m_measuredCard->layout()->setGeometry(m_measuredCard->rect());
        m_labelRoom = m_measuredCard->m_label->width();
        m_measuredHeader->setText(u"x"_s);
        m_headerLine = m_measuredHeader->heightForWidth(measured);
        // Has to follow the reading of m_labelRoom, the width this label is measured at.
        m_measuredText->setText(u"x"_s);
        m_labelLine = m_measuredText->heightForWidth(m_labelRoom);
    }

    QList<Row> rows;
    rows.reserve(m_entries.size());
    m_cards.clear();
    QUuid group;  // the key of the heading above, under a grouping
    int y = 0;
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.sceneID.isNull()) {
            const int height = headerHeight(entry.text);
            // A version 5 UUID is derived from its input, so a heading keeps the same key from one
            // layout to the next. Distinct keys need distinct group ids.
            group = QUuid::createUuidV5(QUuid(), entry.text);
            rows.append(Row{QRect(0, y, width, height), headerKind, group, false});
            y += height + spacing;
            continue;
        }
        const int height = cardHeight(entry.text);
        const QRect box(0, y, width, height);
        // A scene listed under two groups is two rows, each with an identity of its own.
        const QUuid key = group.isNull() ? entry.sceneID : QUuid::createUuidV5(group, entry.sceneID.toString());
        rows.append(Row{box, cardKind, key, true});
        // Only cards are collected here, because paintEvent draws a background for them and none
        // for headings.
        m_cards.append(box);
        y += height + spacing;
    }
    // The loop adds a gap after every row, so the last one is taken off. Two cards 40 high sit at
    // 0 and 49, y ends at 98 and the column is 89 high. Without rows the height is 0 instead of
    // -9.
    setRows(std::move(rows), m_entries.isEmpty() ? 0 : y - spacing);
    // The card backgrounds are painted by the list itself, so it has to repaint when the
    // rectangles move.
    update();
}

// Qt paints a parent before its children, so these backgrounds end up behind the card widgets. The
// drag picture uses the same radius.
void AvailableList::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    paintCards(painter, event->rect(), m_cards, 0, -1, 0, AvailableCard::radius);
}

// --- AvailableScenesPanel ------------------------------------------------------------------------

AvailableScenesPanel::AvailableScenesPanel(ShootScheduleView &view, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
{
    // The margins of 15 on each side leave 215 for the content.
    setFixedWidth(245);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(15, 15, 15, 15);
    column->setSpacing(10);

    auto *title = new Label(u"Available Scenes"_s, Palette::Color::text, this);
    title->setFont(systemFont(16, QFont::DemiBold));
    column->addWidget(title);

    m_query = new QLineEdit(this);
    m_query->setPlaceholderText(u"Find scene or cast"_s);
    m_query->setAccessibleName(u"Find scene or cast"_s);
    m_query->setClearButtonEnabled(true);
    // textChanged also fires when the text is set from code, which is why render blocks the
    // field's signals.
    connect(m_query, &QLineEdit::textChanged, this, [this](const QString &text) { m_view.setQuery(text); });
    column->addWidget(m_query);

    auto *groupingRow = new QHBoxLayout;
    auto *groupingLabel = new Label(u"Group"_s, Palette::Color::text, this);
    groupingRow->addWidget(groupingLabel);
    m_grouping = new StudioWidgets::Picker(this);
    m_grouping->setAccessibleName(u"Group"_s);
    for (Grouping grouping : ShootSchedule::allGroupings())
        m_grouping->addItem(ShootSchedule::rawValue(grouping), int(grouping));
    // activated fires on a user's choice and not on setCurrentIndex, so render can set the index
    // without calling back into the view. The grouping travels as the item's integer data.
    connect(m_grouping, &QComboBox::activated, this, [this](int index) {
        m_view.setGrouping(Grouping(m_grouping->itemData(index).toInt()));
    });
    groupingRow->addWidget(m_grouping, 1);
    column->addLayout(groupingRow);

    m_unscheduled = new QCheckBox(u"Unscheduled only"_s, this);
    m_unscheduled->setFont(systemFont(11));
    connect(m_unscheduled, &QCheckBox::toggled, this, [this](bool on) { m_view.setUnscheduledOnly(on); });
    column->addWidget(m_unscheduled);

    // Picker and button share one container, so render can hide both at once.
    m_groupRow = new QWidget(this);
    auto *groupColumn = new QVBoxLayout(m_groupRow);
    groupColumn->setContentsMargins(0, 0, 0, 0);
    groupColumn->setSpacing(8);
    auto *pickerRow = new QHBoxLayout;
    m_groupTitle = new Label(QString(), Palette::Color::text, m_groupRow);
    pickerRow->addWidget(m_groupTitle);
    m_group = new StudioWidgets::Picker(m_groupRow);
    // The "All" item carries an empty string, which render reads back as no group chosen.
    connect(m_group, &QComboBox::activated, this, [this](int index) { m_view.setSelectedGroup(m_group->itemData(index).toString()); });
    pickerRow->addWidget(m_group, 1);
    groupColumn->addLayout(pickerRow);
    m_addGroup = new QPushButton(m_groupRow);
    m_addGroup->setFont(systemFont(11));
    m_addGroup->setAutoDefault(false);
    connect(m_addGroup, &QPushButton::clicked, this, [this] { m_view.addSelectedGroup(); });
    groupColumn->addWidget(m_addGroup, 0, Qt::AlignLeft);
    column->addWidget(m_groupRow);

    m_empty = new Label(u"No available scenes match these filters."_s, Palette::Color::muted, this);
    m_empty->setFont(systemFont(11));
    m_empty->setWordWrap(true);
    column->addWidget(m_empty);

    m_scroll = new QScrollArea(this);
    // The list follows the viewport's width, so its texts wrap and sideways scrolling isn't
    // needed.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = new AvailableList(view, m_scroll);
    m_scroll->setWidget(m_list);
    column->addWidget(m_scroll, 1);
}

// Copies the view's state into the widgets without sending any of it back as a user's choice. The
// groups passed in fill the picker and the list alike.
void AvailableScenesPanel::render(const QList<ShootSchedule::Group> &groups)
{
    const Grouping grouping = m_view.grouping();
    // Setting the text moves the cursor to the end, so a field that already matches is left alone
    // while the user types in the middle of it.
    if (m_query->text() != m_view.query()) {
        const QSignalBlocker blocker(m_query);
        m_query->setText(m_view.query());
    }
    m_grouping->setCurrentIndex(m_grouping->findData(int(grouping)));
    {
        // toggled fires for changes from code too, so it is blocked while the box takes over the
        // view's value.
        const QSignalBlocker blocker(m_unscheduled);
        m_unscheduled->setChecked(m_view.unscheduledOnly());
    }

    const bool picking = grouping != Grouping::script && !groups.isEmpty();
    m_groupRow->setVisible(picking);
    m_groupTitle->setText(grouping == Grouping::location ? u"Location"_s : u"Cast"_s);
    m_group->setAccessibleName(m_groupTitle->text());
    // The picker is rebuilt on each render because the groups vary with the filters. "All" goes in
    // first, so index 0 stands for no group.
    m_group->clear();
    m_group->addItem(u"All"_s, QString());
    for (const ShootSchedule::Group &group : groups)
        m_group->addItem(group.id, group.id);
    // A selected group that isn't found among the current groups counts as none: the picker shows
    // "All", the add button hides and every group is listed. The view's own selection isn't
    // changed here.
    const std::optional<ShootSchedule::Group> chosen = m_view.selectedGroup().isEmpty()
                                                           ? std::nullopt
                                                           : ShootSchedule::group(groups, m_view.selectedGroup());
    m_group->setCurrentIndex(chosen ? m_group->findData(chosen->id) : 0);
    m_addGroup->setVisible(chosen.has_value());
    if (chosen)
        m_addGroup->setText(ShootSchedule::addGroupLabel(*chosen));
    m_empty->setVisible(groups.isEmpty());

    QList<ShootSchedule::Group> shown;
    if (chosen)
        shown.append(*chosen);
    // A chosen group is listed alone, still under its heading. Script order lists its scenes
    // without headings.
    m_list->setGroups(chosen ? shown : groups, grouping != Grouping::script);
}

QString AvailableScenesPanel::groupPickerTitle() const
{
    // isHidden follows the setVisible call in render even while the whole panel is off screen,
    // where isVisible would be false for every child.
    return m_groupRow->isHidden() ? QString() : m_groupTitle->text();
}

QString AvailableScenesPanel::emptyText() const
{
    return m_empty->isHidden() ? QString() : m_empty->text();
}

QStringList AvailableScenesPanel::shownLines() const
{
    // Includes rows scrolled out of view, unlike cards(), because it reads the entries and not the
    // widgets.
    return m_list->lines();
}

QList<AvailableCard *> AvailableScenesPanel::cards() const
{
    return m_list->shownCards();
}

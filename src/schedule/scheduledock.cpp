// The stripboard's schedule dock.
#include "schedule/scheduledock.h"

#include "planning/strippalette.h"
#include "widgets/dragscroll.h"
#include "widgets/symbols.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

namespace {

// A band's colour: a small rounded square with a faint edge.
class Swatch : public QWidget {
public:
    Swatch(StripBand band, QWidget *parent)
        : QWidget(parent)
        , m_band(band)
    {
        setFixedSize(14, 14);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // An alpha of 38 out of 255 is about 15% black, so the edge darkens whatever fill lies
        // under it instead of having a colour of its own.
        painter.setPen(QPen(QColor(0, 0, 0, 38), 1));
        painter.setBrush(StripPalette::fill(m_band));
        // The 1-wide pen is centred on the path, so the rectangle is pulled in by half a pixel on
        // each side. The 14 by 14 widget gives a 13 by 13 path starting at (0.5, 0.5), and the
        // whole stroke stays inside the widget instead of being half clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }

private:
    StripBand m_band;
};

} // namespace

// Builds the fixed parts once; the day cards and legend rows come later, with render(). The
// actions are stored before the build methods run, and the handlers made there read them through
// this at the moment of a click.
ScheduleDock::ScheduleDock(Actions actions, QWidget *parent)
    : Fill(Palette::Color::rail, parent)
    , m_actions(std::move(actions))
{
    setObjectName(u"scheduleDock"_s);
    setFixedWidth(250);
    // The contents stay at the top and scroll only when a long schedule has more day cards than
    // the dock has room for.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, so the wrapped hints break at the dock's edge. With
    // the horizontal bar off, anything wider would be cut off with no way to reach it.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Day cards take drops: a strip dragged to a day out of view scrolls the dock to it.
    DragScroll::follow(m_scroll);
    // Has to exist before buildNoDays() and buildDays() run, as both parent their box to it.
    m_content = new Fill(Palette::Color::rail, m_scroll);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(12);
    auto *title = new Label(u"Schedule Dock"_s, Palette::Color::text, m_content);
    title->setFont(systemFont(14, QFont::DemiBold));
    column->addWidget(title);
    auto *hint = new Label(u"Drop strips here or use +. Set an eighths budget per day."_s, Palette::Color::muted,
                           m_content);
    hint->setFont(systemFont(10));
    hint->setWordWrap(true);
    column->addWidget(hint);

    // Shown one at a time; a hidden one takes no room.
    m_noDays = buildNoDays();
    m_days = buildDays();
    // Matches a schedule without days, so the dock is consistent before the first render().
    m_days->hide();
    column->addWidget(m_noDays);
    column->addWidget(m_days);
    column->addWidget(new Rule(Qt::Horizontal, m_content));
    m_legendColumn = new QVBoxLayout;
    m_legendColumn->setSpacing(6);
    column->addLayout(m_legendColumn);
    column->addStretch(1);
    m_scroll->setWidget(m_content);
    outer->addWidget(m_scroll);
}

// Builds what an empty schedule shows. The handler tests the action when clicked, because calling
// an empty std::function throws.
QWidget *ScheduleDock::buildNoDays()
{
    auto *box = new QWidget(m_content);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_newShootDay = new QPushButton(u"New Shoot Day"_s, box);
    m_newShootDay->setIcon(Symbols::themed(u"plus"_s, Palette::Color::text, 12));
    m_newShootDay->setFont(systemFont(11));
    m_newShootDay->setDefault(true);
    m_newShootDay->setFocusPolicy(Qt::TabFocus);
    connect(m_newShootDay, &QPushButton::clicked, this, [this] {
        if (m_actions.createDay)
            m_actions.createDay();
    });
    column->addWidget(m_newShootDay, 0, Qt::AlignLeft);
    auto *text = new Label(u"Create a day, then drag scenes onto it."_s, Palette::Color::muted, box);
    text->setFont(systemFont(10));
    text->setWordWrap(true);
    column->addWidget(text);
    return box;
}

QWidget *ScheduleDock::buildDays()
{
    auto *box = new QWidget(m_content);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *pickerRow = new QHBoxLayout;
    auto *label = new Label(u"Target day"_s, Palette::Color::text, box);
    label->setFont(systemFont(11));
    pickerRow->addWidget(label);
    m_picker = new StudioWidgets::Picker(box);
    m_picker->setAccessibleName(u"Target day"_s);
    m_picker->setFont(systemFont(11));
    // The width hint comes from the eight characters set below and not from the longest item, so a
    // long day label cannot ask for more room than the 250-wide dock has.
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_picker->setMinimumContentsLength(8);
    m_picker->setFocusPolicy(Qt::TabFocus);
    // activated comes only from the user's choice, not from clear() or setCurrentIndex(), so
    // render() can refill the picker without choosing a day. Each item carries its day's id as
    // data.
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        if (m_actions.card.choose)
            m_actions.card.choose(m_picker->itemData(index).toUuid());
    });
    pickerRow->addWidget(m_picker, 1);
    column->addLayout(pickerRow);

    m_cardsColumn = new QVBoxLayout;
    m_cardsColumn->setContentsMargins(0, 0, 0, 0);
    m_cardsColumn->setSpacing(8);
    m_newDay = new QPushButton(u"New Day"_s, box);
    m_newDay->setIcon(Symbols::themed(u"plus"_s, Palette::Color::text, 12));
    m_newDay->setFont(systemFont(11));
    m_newDay->setAutoDefault(false);
    m_newDay->setFocusPolicy(Qt::TabFocus);
    connect(m_newDay, &QPushButton::clicked, this, [this] {
        if (m_actions.createDay)
            m_actions.createDay();
    });
    // Stays the last item of this column: render() inserts each new card at the index equal to the
    // number of cards, which is just before the button.
    m_cardsColumn->addWidget(m_newDay, 0, Qt::AlignLeft);
    column->addLayout(m_cardsColumn);
    return box;
}

// Brings the picker, the cards and the legend in line with the values given, in that order. With
// no cards the picker is emptied, all card widgets go and the box without days is shown.
void ScheduleDock::render(const QList<Stripboard::DayCard> &cards, const std::optional<QUuid> &target,
                          const QList<Stripboard::LegendRow> &legend)
{
    m_noDays->setVisible(cards.isEmpty());
    m_days->setVisible(!cards.isEmpty());
    // The picker shows the target, or the first day while there is none.
    const std::optional<QUuid> shown = target ? target : cards.isEmpty() ? std::nullopt : std::optional(cards.first().id);
    // The count is compared first, so the loop reads an item only where a card has its
    // counterpart. A changed id, label or order is enough to refill the picker.
    bool samePicker = m_picker->count() == cards.size();
    for (int i = 0; samePicker && i < cards.size(); ++i)
        samePicker = m_picker->itemData(i).toUuid() == cards.at(i).id && m_picker->itemText(i) == cards.at(i).pickerLabel();
    if (!samePicker) {
        m_picker->clear();
        for (const Stripboard::DayCard &card : cards)
            m_picker->addItem(card.pickerLabel(), card.id);
    }
    // A target that is not among the cards gives -1 and leaves the picker without a selection; the
    // first day stands in only when there is no target at all. This comes after the refill, which
    // can leave another item current.
    const int index = shown ? m_picker->findData(*shown) : -1;
    if (m_picker->currentIndex() != index)
        m_picker->setCurrentIndex(index);

    // Cards are kept while their number stays and filled in place.
    while (m_cards.size() > cards.size()) {
        DayCardView *card = m_cards.takeLast();
        m_cardsColumn->removeWidget(card);
        card->hide();
        // Deletion waits for the event loop, so a render started from one of the card's own
        // signals does not destroy it in the middle of that call. Hiding takes it off the screen
        // at once.
        card->deleteLater();
    }
    while (m_cards.size() < cards.size()) {
        auto *card = new DayCardView(m_actions.card, m_newDay->parentWidget());
        // With two cards the button is at index 2; the third card goes in at 2 and pushes the
        // button to 3.
        m_cardsColumn->insertWidget(int(m_cards.size()), card);
        card->show();
        m_cards.append(card);
    }
    // Kept cards are set again too: when the first of three days goes, the last widget is removed
    // and the first one now shows the former second day. The flag compares with the target and not
    // with the picker's fallback, so without a target no card is flagged.
    for (qsizetype i = 0; i < cards.size(); ++i)
        m_cards.at(i)->setCard(cards.at(i), target && cards.at(i).id == *target);
    renderLegend(legend);
}

void ScheduleDock::renderLegend(const QList<Stripboard::LegendRow> &legend)
{
    // An empty legend does not return here, since there are no rows then, but the loops below have
    // nothing to do for it.
    if (legend == m_legend && !m_legendRows.isEmpty())
        return;
    m_legend = legend;
    for (QWidget *row : std::as_const(m_legendRows)) {
        m_legendColumn->removeWidget(row);
        row->deleteLater();
    }
    m_legendRows.clear();
    for (const Stripboard::LegendRow &entry : legend) {
        auto *row = new QWidget(m_content);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(new Swatch(entry.band, row));
        auto *name = new Label(rawValue(entry.band), Palette::Color::text, row);
        name->setFont(systemFont(10));
        line->addWidget(name);
        line->addStretch(1);
        auto *count = new Label(QString::number(entry.count), Palette::Color::muted, row);
        count->setFont(monospacedFont(10));
        count->setObjectName(u"legendCount"_s);
        line->addWidget(count);
        // The object name carries band and count together, and legendTexts() returns it as it is.
        // A change of format here changes that method's result.
        row->setObjectName(rawValue(entry.band) + u' ' + QString::number(entry.count));
        m_legendColumn->addWidget(row);
        m_legendRows.append(row);
    }
}

bool ScheduleDock::showsDays() const
{
    // Reads the flag set by render(). isVisible() would be false whenever the dock or a parent is
    // not on screen.
    return !m_days->isHidden();
}

QStringList ScheduleDock::legendTexts() const
{
    QStringList texts;
    for (const QWidget *row : m_legendRows)
        texts.append(row->objectName());
    return texts;
}

// The cast and location cards, made only for what is in view.
#include "production/biblecardlist.h"

#include "production/biblecard.h"
#include "widgets/scenechips.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QUuid>

namespace {

// A card's row key: the same name gives the same key in every list.
QUuid rowKey(const QString &key)
{
    static const QUuid space = QUuid::fromString(QStringLiteral("{6f3b2a90-4c1e-4f7a-9a54-1d2e8c0b7e31}"));
    return QUuid::createUuidV5(space, key);
}

} // namespace

BibleCardList::BibleCardList(QScrollArea *scroll, Qt::Alignment buttonAlignment, QList<Button> buttons,
                             std::function<void(qsizetype, const QString &)> pressed,
                             std::function<void(const ScriptScene &)> open, QWidget *parent)
    : LazyColumn(scroll, parent)
    , m_buttonAlignment(buttonAlignment)
    , m_buttons(std::move(buttons))
    , m_pressed(std::move(pressed))
    , m_open(std::move(open))
{
    m_probe = makeCard();
    m_probe->setParent(this);
    m_probe->hide();
}

BibleCard *BibleCardList::makeCard()
{
    auto *card = new BibleCard({}, m_buttonAlignment);
    for (qsizetype b = 0; b < m_buttons.size(); ++b) {
        const Button &button = m_buttons.at(b);
        // The card's object name is the key of the card it shows now.
        QPushButton *made = card->addButton(button.title, button.objectName,
                                            [this, card, b] { m_pressed(b, card->objectName()); });
        if (!button.toolTip.isEmpty())
            made->setToolTip(button.toolTip);
    }
    card->addChips({}, [this](const ScriptScene &scene) { m_open(scene); });
    return card;
}

void BibleCardList::fill(BibleCard *card, const Card &shown) const
{
    if (card->objectName() != shown.key)
        card->setObjectName(shown.key);
    card->setTexts(shown.texts);
    for (qsizetype b = 0; b < m_buttons.size(); ++b) {
        auto *button = card->findChild<QPushButton *>(m_buttons.at(b).objectName);
        const bool enabled = shown.enabled.value(b, true);
        if (button && button->isEnabled() != enabled)
            button->setEnabled(enabled);
    }
    card->setChips(shown.chips);
}

void BibleCardList::setCards(const QList<Card> &cards)
{
    m_cards = cards;
    layOut();
}

QWidget *BibleCardList::makeWidget(int)
{
    return makeCard();
}

void BibleCardList::fillWidget(QWidget *widget, qsizetype row)
{
    fill(static_cast<BibleCard *>(widget), m_cards.at(row));
}

void BibleCardList::widthChanged()
{
    layOut();
}

int BibleCardList::height(const Card &card, int width)
{
    if (width != m_measuredWidth) {
        m_measuredWidth = width;
        m_heights.clear();
    }
    const bool chips = card.chips && !card.chips->isEmpty();
    const bool overflow = chips && SceneChips::overflows(*card.chips, width - 2 * BibleCard::padding);
    const std::pair<QString, int> shape{card.texts.value(2), !chips ? 0 : overflow ? 2 : 1};
    const auto found = m_heights.constFind(shape);
    if (found != m_heights.constEnd())
        return *found;
    // A row of chips that fits is as tall with one chip as with many, and one wider than the card as
    // tall with its bar whatever its length: the probe makes no more than it needs for that.
    Card probe = card;
    if (probe.chips && probe.chips->size() > 1 && !overflow)
        probe.chips = probe.chips->mid(0, 1);
    fill(m_probe, probe);
    const int measured = measuredHeight(m_probe, width);
    m_heights.insert(shape, measured);
    return measured;
}

void BibleCardList::layOut()
{
    const int cardWidth = std::max(0, width() - 2 * margin);
    QList<Row> rows;
    rows.reserve(m_cards.size());
    int y = margin;
    for (const Card &card : std::as_const(m_cards)) {
        const int tall = height(card, cardWidth);
        rows.append(Row{QRect(margin, y, cardWidth, tall), 0, rowKey(card.key), true});
        y += tall + spacing;
    }
    setRows(std::move(rows), m_cards.isEmpty() ? 0 : y - spacing + margin);
    update();
}

BibleCard *BibleCardList::revealCard(const QString &key)
{
    return static_cast<BibleCard *>(reveal(0, rowKey(key)));
}

void BibleCardList::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Palette::of(Palette::Color::canvas, palette()));
}

// The cast panel's cards.
#include "production/charactercastpanel.h"

#include "library/castlist.h"
#include "library/library.h"
#include "library/studiostate.h"
#include "production/biblecard.h"
#include "production/biblecardlist.h"
#include "production/productionview.h"
#include "widgets/unavailableview.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace StudioWidgets;
using namespace Qt::StringLiterals;

// The empty view and the scroll area both stand in the column with the same stretch; render()
// shows one and hides the other.
CharacterCastPanel::CharacterCastPanel(ProductionView &production, QWidget *parent)
    : Fill(Palette::Color::canvas, parent)
    , m_production(production)
{
    setObjectName(u"castPanel"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_empty = new UnavailableView(u"person.2"_s, QString(), QString(), this);
    column->addWidget(m_empty, 1);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // The order matters: the callback below takes index 0 as the bible and anything else as sides,
    // and render() gives its flags in this order. The names "bible" and "sides" are also what
    // bibleButton() and sidesButton() search for.
    const QList<BibleCardList::Button> buttons{
        {u"Bible"_s, u"bible"_s, QString()},
        {u"Sides"_s, u"sides"_s, u"Export this character\u2019s scene sides as PDF"_s}};
    m_list = new BibleCardList(
        m_scroll, Qt::AlignTop, buttons,
        [this](qsizetype button, const QString &name) {
            if (button == 0)
                m_production.openCharacter(name);
            else
                m_production.exportCastSides(name);
        },
        [this](const ScriptScene &scene) { m_production.openScene(scene); });
    m_scroll->setWidget(m_list);
    column->addWidget(m_scroll, 1);
}

// Must be called after setQuery(), which only stores the text.
void CharacterCastPanel::render()
{
    Library &library = m_production.state().library();
    const QList<CastList::Card> cards = CastList::cards(library.draft(), library.analysis(), m_query);

    m_empty->setVisible(cards.isEmpty());
    m_scroll->setVisible(!cards.isEmpty());
    // Done before the comparison below, as the text depends on the query: going from one query
    // without matches to another leaves the cards equal, both lists empty, yet the message may
    // have to change.
    if (cards.isEmpty()) {
        const CastList::EmptyState empty = CastList::emptyState(m_query);
        m_empty->setContent(u"person.2"_s, empty.title, empty.description);
    }

    // Equal cards are left standing, so a render without changes does not lay the list out again.
    if (cards == m_shown)
        return;
    m_shown = cards;
    QList<BibleCardList::Card> shown;
    shown.reserve(cards.size());
    for (const CastList::Card &card : cards) {
        // The bible flag is set for every card. Without sides the second flag is false and the
        // scenes are nullopt, which is distinct from an empty list of scenes.
        shown.append(BibleCardList::Card{card.name, {card.name, card.counts, card.summary}, {true, card.offersSides},
                                         card.offersSides ? std::optional(card.scenes) : std::nullopt});
    }
    m_list->setCards(shown);
}

QStringList CharacterCastPanel::cardTexts() const
{
    QStringList texts;
    for (const BibleCardList::Card &card : m_list->cards())
        texts << card.texts.join(u" | "_s);
    return texts;
}

QPushButton *CharacterCastPanel::bibleButton(const QString &name) const
{
    // Only cards in view have widgets, so the card is revealed first and its button looked up
    // afterwards. An unknown name gives null.
    BibleCard *card = m_list->revealCard(name);
    return card ? card->findChild<QPushButton *>(u"bible"_s) : nullptr;
}

QPushButton *CharacterCastPanel::sidesButton(const QString &name) const
{
    BibleCard *card = m_list->revealCard(name);
    return card ? card->findChild<QPushButton *>(u"sides"_s) : nullptr;
}

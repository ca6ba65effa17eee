// The cast panel's cards.
#include "production/charactercastpanel.h"

#include "library/castlist.h"
#include "library/library.h"
#include "library/studiostate.h"
#include "production/biblecard.h"
#include "production/productionview.h"
#include "widgets/cardlist.h"
#include "widgets/unavailableview.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace StudioWidgets;
using namespace Qt::StringLiterals;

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
    m_list = new CardList(25, 10, this);
    column->addWidget(m_list, 1);
}

void CharacterCastPanel::render()
{
    Library &library = m_production.state().library();
    const QList<CastList::Card> cards = CastList::cards(library.draft(), library.analysis(), m_query);

    m_empty->setVisible(cards.isEmpty());
    m_list->setVisible(!cards.isEmpty());
    if (cards.isEmpty()) {
        const CastList::EmptyState empty = CastList::emptyState(m_query);
        m_empty->setContent(u"person.2"_s, empty.title, empty.description);
    }

    if (cards == m_shown)
        return;
    m_shown = cards;
    QList<QWidget *> frames;
    m_cardTexts.clear();
    for (const CastList::Card &card : cards) {
        const QStringList texts{card.name, card.counts, card.summary};
        frames.append(buildCard(texts, card));
        m_cardTexts << texts.join(u" | "_s);
    }
    m_list->setCards(frames);
}

QWidget *CharacterCastPanel::buildCard(const QStringList &texts, const CastList::Card &shown)
{
    const QString name = shown.name;
    auto *card = new BibleCard(texts, Qt::AlignTop);
    card->setObjectName(name);
    card->addButton(u"Bible"_s, u"bible"_s, [this, name] { m_production.openCharacter(name); });
    QPushButton *sides = card->addButton(u"Sides"_s, u"sides"_s, [this, name] { m_production.exportCastSides(name); });
    sides->setToolTip(u"Export this character\u2019s scene sides as PDF"_s);
    sides->setEnabled(shown.offersSides);
    if (shown.offersSides)
        card->addChips(shown.scenes, [this](const ScriptScene &scene) { m_production.openScene(scene); });
    return card;
}

QPushButton *CharacterCastPanel::bibleButton(const QString &name) const
{
    for (QWidget *card : m_list->cards()) {
        if (card->objectName() == name)
            return card->findChild<QPushButton *>(u"bible"_s);
    }
    return nullptr;
}

QPushButton *CharacterCastPanel::sidesButton(const QString &name) const
{
    for (QWidget *card : m_list->cards()) {
        if (card->objectName() == name)
            return card->findChild<QPushButton *>(u"sides"_s);
    }
    return nullptr;
}

// The cast panel's cards.
#include "production/charactercastpanel.h"

#include "library/castlist.h"
#include "library/library.h"
#include "library/studiostate.h"
#include "production/productionview.h"
#include "widgets/cardframe.h"
#include "widgets/scenechips.h"
#include "widgets/unavailableview.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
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
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    auto *page = new Fill(Palette::Color::canvas);
    m_cardLayout = new QVBoxLayout(page);
    m_cardLayout->setContentsMargins(25, 25, 25, 25);
    m_cardLayout->setSpacing(10);
    m_cardLayout->addStretch(1);
    m_scroll->setWidget(page);
    column->addWidget(m_scroll, 1);
}

void CharacterCastPanel::render()
{
    Library &library = m_production.state().library();
    const QList<CastList::Card> cards = CastList::cards(library.draft(), library.analysis(), m_query);

    m_empty->setVisible(cards.isEmpty());
    m_scroll->setVisible(!cards.isEmpty());
    if (cards.isEmpty()) {
        const CastList::EmptyState empty = CastList::emptyState(m_query);
        m_empty->setContent(u"person.2"_s, empty.title, empty.description);
    }

    if (cards == m_shown)
        return;
    m_shown = cards;
    qDeleteAll(m_cards);
    m_cards.clear();
    m_cardTexts.clear();
    for (const CastList::Card &card : cards) {
        const QStringList texts{card.name, card.counts, card.summary};
        QWidget *frame = buildCard(texts, card);
        m_cardLayout->insertWidget(m_cardLayout->count() - 1, frame);
        m_cards.append(frame);
        m_cardTexts << texts.join(u" | "_s);
    }
}

QWidget *CharacterCastPanel::buildCard(const QStringList &texts, const CastList::Card &shown)
{
    const QString name = shown.name;
    auto *card = new CardFrame(Palette::Color::card, 8, Palette::Color::line);
    card->setObjectName(name);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    auto *top = new QHBoxLayout;
    top->addLayout(cardHeading(texts, card), 1);
    auto *right = new QVBoxLayout;
    right->setSpacing(6);
    auto *bible = new QPushButton(u"Bible"_s, card);
    bible->setObjectName(u"bible"_s);
    bible->setFont(systemFont(11));
    connect(bible, &QPushButton::clicked, this, [this, name] { m_production.openCharacter(name); });
    right->addWidget(bible, 0, Qt::AlignRight);
    auto *sides = new QPushButton(u"Sides"_s, card);
    sides->setObjectName(u"sides"_s);
    sides->setFont(systemFont(11));
    sides->setToolTip(u"Export this character\u2019s scene sides as PDF"_s);
    sides->setEnabled(shown.offersSides);
    connect(sides, &QPushButton::clicked, this, [this, name] { m_production.exportCastSides(name); });
    right->addWidget(sides, 0, Qt::AlignRight);
    right->addStretch(1);
    top->addLayout(right);
    column->addLayout(top);
    if (shown.offersSides)
        column->addWidget(
            new SceneChips(shown.scenes, [this](const ScriptScene &scene) { m_production.openScene(scene); }, card));
    return card;
}

QPushButton *CharacterCastPanel::bibleButton(const QString &name) const
{
    for (QWidget *card : m_cards) {
        if (card->objectName() == name)
            return card->findChild<QPushButton *>(u"bible"_s);
    }
    return nullptr;
}

QPushButton *CharacterCastPanel::sidesButton(const QString &name) const
{
    for (QWidget *card : m_cards) {
        if (card->objectName() == name)
            return card->findChild<QPushButton *>(u"sides"_s);
    }
    return nullptr;
}

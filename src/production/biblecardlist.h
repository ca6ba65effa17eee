// The cast and location panels' column of cards, with widgets only for the cards in view.
#pragma once

#include "model/screenplay.h"
#include "widgets/lazycolumn.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class BibleCard;
class QScrollArea;

// The cards stand 10 points apart, 25 points inside the column's edges, each as tall as its texts
// and chips ask at the column's width. A card's buttons and chips tell the panel which card's key
// they were pressed on.
class BibleCardList : public LazyColumn {
public:
    struct Button {
        QString title;
        QString objectName;  // so that it can be found
        QString toolTip;
    };
    struct Card {
        QString key;                              // the card's identity, told to its buttons
        QStringList texts;                        // name, counts, summary (as BibleCard)
        QList<bool> enabled;                      // per button; a button not listed is enabled
        std::optional<QList<ScriptScene>> chips;  // none: no row of chips
        friend bool operator==(const Card &, const Card &) = default;
    };

    // `pressed` gets the button's place in `buttons` and the card's key; `open` a chip's scene.
    BibleCardList(QScrollArea *scroll, Qt::Alignment buttonAlignment, QList<Button> buttons,
                  std::function<void(qsizetype, const QString &)> pressed,
                  std::function<void(const ScriptScene &)> open, QWidget *parent = nullptr);

    // The cards to show, in order; lays them out afresh.
    void setCards(const QList<Card> &cards);
    const QList<Card> &cards() const { return m_cards; }
    // Scrolls the card of the key into view and gives its widget; none for a key not listed.
    BibleCard *revealCard(const QString &key);

    static constexpr int margin = 25;
    static constexpr int spacing = 10;

protected:
    QWidget *makeWidget(int kind) override;
    void fillWidget(QWidget *widget, qsizetype row) override;
    void widthChanged() override;
    void paintEvent(QPaintEvent *event) override;

private:
    BibleCard *makeCard();
    void fill(BibleCard *card, const Card &shown) const;
    int height(const Card &card, int width);
    void layOut();

    Qt::Alignment m_buttonAlignment;
    QList<Button> m_buttons;
    std::function<void(qsizetype, const QString &)> m_pressed;
    std::function<void(const ScriptScene &)> m_open;
    QList<Card> m_cards;
    BibleCard *m_probe = nullptr;  // measures cards; never shown
    // A card's height depends only on its summary and on its chips (none, a row that fits, a row
    // wider than the card, under its scroll bar), at one width.
    QHash<std::pair<QString, int>, int> m_heights;
    int m_measuredWidth = -1;
};

// A scrolling column of cards on the canvas, rebuilt whole when its cards change.
#pragma once

#include <QList>
#include <QScrollArea>

class QVBoxLayout;

// The cards stand at the top of the column, `spacing` apart, `margin` inside its edges; the list
// owns them.
class CardList : public QScrollArea {
public:
    CardList(int margin, int spacing, QWidget *parent = nullptr);

    // Puts `cards` in place of the cards shown, in order, and deletes those.
    void setCards(const QList<QWidget *> &cards);
    const QList<QWidget *> &cards() const { return m_cards; }

private:
    QVBoxLayout *m_column;
    QList<QWidget *> m_cards;
};

// One shoot day's card in the stripboard's schedule dock: its eighths against its page budget,
// "Open" and "Budget", a tap that makes it the target day, and a drop target for strips.
#pragma once

#include "planning/stripboard.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QPushButton;

class DayCardView : public QWidget {
public:
    struct Actions {
        std::function<void(const QUuid &dayID)> choose;
        std::function<void(const QUuid &dayID)> open;
        std::function<void(const Stripboard::DayCard &card)> cycleBudget;
        std::function<bool(const QStringList &texts)> wouldTake;
        std::function<bool(const QStringList &texts, const QUuid &dayID)> drop;
    };

    DayCardView(Actions actions, QWidget *parent = nullptr);

    // Repaints only when the card or its being the target changed.
    void setCard(const Stripboard::DayCard &card, bool target);
    const Stripboard::DayCard &card() const { return m_card; }
    bool isTarget() const { return m_target; }
    QPushButton *openButton() const { return m_open; }
    QPushButton *budgetButton() const { return m_budget; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    Actions m_actions;
    Stripboard::DayCard m_card;
    bool m_target = false;
    QPushButton *m_open;
    QPushButton *m_budget;
};

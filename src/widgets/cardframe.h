// A rounded card in a named colour, optionally outlined, that holds other widgets.
#pragma once

#include "library/palette.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

class CardFrame : public QWidget {
public:
    CardFrame(Palette::Color fill, qreal radius, std::optional<Palette::Color> border = std::nullopt,
              QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Palette::Color m_fill;
    qreal m_radius;
    std::optional<Palette::Color> m_border;
};

// The heading of a cast or location card: the name in serif, its counts and, when there is one, a
// summary of at most two lines in amber (`texts` holds the three in that order).
QVBoxLayout *cardHeading(const QStringList &texts, QWidget *card);

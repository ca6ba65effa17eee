// A rounded card in a named colour, optionally outlined, that holds other widgets.
#pragma once

#include "library/palette.h"

#include <QWidget>

#include <optional>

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

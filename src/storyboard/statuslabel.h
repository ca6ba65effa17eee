// The status chip of a shot: a dot (or a checkmark once filmed) and the status, in its colour.
#pragma once

#include "library/palette.h"
#include "model/planning.h"

#include <QWidget>

class StatusLabel : public QWidget {
public:
    explicit StatusLabel(ShotStatus status, QWidget *parent = nullptr);
    void setStatus(ShotStatus status);
    ShotStatus status() const { return m_status; }
    QString text() const;
    // Filmed shots read in the text colour, planned ones muted, the rest in amber.
    static Palette::Color colorOf(ShotStatus status);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ShotStatus m_status;
};

// A flat button that is only text: one line in a named colour, optionally a second line below.
#pragma once

#include "library/palette.h"

#include <QAbstractButton>

// The storyboard's name buttons: clickable over their whole rectangle, the text cut with an
// ellipsis when it does not fit, the colours picked when painted.
class TextButton : public QAbstractButton {
public:
    TextButton(const QFont &font, Palette::Color color, QWidget *parent = nullptr);
    // A second, smaller line under the text (none when empty).
    void setSubtitle(const QString &subtitle, const QFont &font, Palette::Color color);
    void setLines(const QString &text, const QString &subtitle);
    const QString &subtitle() const { return m_subtitle; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Palette::Color m_color;
    QString m_subtitle;
    QFont m_subtitleFont;
    Palette::Color m_subtitleColor = Palette::Color::muted;
};

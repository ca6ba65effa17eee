// Scene chips: "%02d" on a rail-coloured capsule, the scene's title as the tip.
#include "widgets/scenechips.h"

#include "library/palette.h"
#include "widgets/studiowidgets.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

class Chip : public QPushButton {
public:
    Chip(const QString &text, QWidget *parent)
        : QPushButton(text, parent)
    {
        setFont(StudioWidgets::monospacedFont(10, QFont::DemiBold));
        setCursor(Qt::PointingHandCursor);
        const QFontMetrics metrics(font());
        setFixedSize(metrics.horizontalAdvance(text) + 16, metrics.height() + 10);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = Palette::of(Palette::Color::rail, palette());
        if (isDown())
            fill = fill.darker(115);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.setPen(Palette::of(Palette::Color::text, palette()));
        painter.drawText(rect(), Qt::AlignCenter, text());
        if (hasFocus())
            StudioWidgets::paintFocusRing(painter, QRectF(rect()), height() / 2.0, palette());
    }
};

} // namespace

SceneChips::SceneChips(const QList<ScriptScene> &scenes, std::function<void(const ScriptScene &)> open,
                       QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (const ScriptScene &scene : scenes) {
        auto *chip = new Chip(QString::asprintf("%02d", scene.number), strip);
        chip->setToolTip(scene.title);
        chip->setAccessibleName(u"Scene %1"_s.arg(scene.number));
        connect(chip, &QPushButton::clicked, this, [open, scene] { open(scene); });
        row->addWidget(chip);
        m_chips.append(chip);
    }
    row->addStretch(1);
    setWidget(strip);
    // Neither the strip (which the scroll area sets to fill) nor the viewport paints a background, so
    // the card shows through. Marking the strip translucent instead clears it to transparent, which
    // shows as black.
    strip->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    const int height = m_chips.isEmpty() ? 0 : m_chips.constFirst()->height();
    setFixedHeight(height);
}

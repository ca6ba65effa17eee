// Scene chips: "%02d" on a rail-coloured capsule, the scene's title as the tip.
#include "widgets/scenechips.h"

#include "library/palette.h"
#include "widgets/studiowidgets.h"

#include <QHBoxLayout>
#include <QHash>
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
        setChipText(text);
    }

    void setChipText(const QString &text)
    {
        setText(text);
        // The numbers are set in a monospaced font: a chip's width follows from its number of digits.
        static QHash<qsizetype, QSize> sizes;
        auto size = sizes.constFind(text.size());
        if (size == sizes.constEnd()) {
            const QFontMetrics metrics(font());
            size = sizes.insert(text.size(), QSize(metrics.horizontalAdvance(text) + 16, metrics.height() + 10));
        }
        if (this->size() != *size || minimumSize() != *size || maximumSize() != *size)
            setFixedSize(*size);
    }

    // Its fixed size, without measuring the text as a push button would.
    QSize sizeHint() const override { return minimumSize(); }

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
    , m_open(std::move(open))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    m_strip = new QWidget;
    auto *row = new QHBoxLayout(m_strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addStretch(1);
    setWidget(m_strip);
    // Neither the strip (which the scroll area sets to fill) nor the viewport paints a background, so
    // the card shows through. Marking the strip translucent instead clears it to transparent, which
    // shows as black.
    m_strip->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setScenes(scenes);
}

QSize SceneChips::sizeHint() const
{
    // The row scrolls sideways, so it asks for no width of its own: the card decides.
    return {0, minimumHeight()};
}

void SceneChips::setScenes(const QList<ScriptScene> &scenes)
{
    m_scenes = scenes;
    auto *row = static_cast<QHBoxLayout *>(m_strip->layout());
    for (qsizetype i = 0; i < scenes.size(); ++i) {
        const ScriptScene &scene = scenes.at(i);
        const QString text = QString::asprintf("%02d", scene.number);
        QPushButton *chip = m_chips.value(i);
        if (!chip) {
            chip = new Chip(text, m_strip);
            // Before the stretch that keeps the chips at the start.
            row->insertWidget(row->count() - 1, chip);
            connect(chip, &QPushButton::clicked, this, [this, i] {
                if (i < m_scenes.size())
                    m_open(m_scenes.at(i));
            });
            m_chips.append(chip);
        } else if (chip->text() != text) {
            static_cast<Chip *>(chip)->setChipText(text);
        }
        chip->setToolTip(scene.title);
        chip->setAccessibleName(u"Scene %1"_s.arg(scene.number));
        if (chip->isHidden())
            chip->show();
    }
    for (qsizetype i = scenes.size(); i < m_chips.size(); ++i) {
        if (!m_chips.at(i)->isHidden())
            m_chips.at(i)->hide();
    }
    horizontalScrollBar()->setValue(0);
    // Every chip is as tall as any other; without one the row takes no room.
    const int height = m_chips.isEmpty() || scenes.isEmpty() ? 0 : m_chips.constFirst()->height();
    if (maximumHeight() != height || minimumHeight() != height)
        setFixedHeight(height);
}

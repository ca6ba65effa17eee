/*
 * Draws a card in the bottom right corner of its host that announces an available update, slides
 * it in and out, and keeps it in place as the host resizes. A change in the update source or a
 * press on "Later" leads to one refresh, which compares the available version with the dismissed
 * one and starts the matching slide. One animation serves both directions, so a flag records that
 * the card is leaving and must be hidden at the end. The colours come from the palette, and the
 * labels need them set again when it changes.
 */
#include "app/updatecard.h"

#include "library/appupdates.h"
#include "library/palette.h"
#include "widgets/studiowidgets.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>

using Palette::Color;

namespace {

constexpr int cardWidth = 300;
constexpr int trailingSpace = 18;
constexpr int bottomSpace = 40;

QFont systemFont(int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// A filled circle with a downward arrow cut out of it.
class DownloadIcon : public QWidget {
public:
    explicit DownloadIcon(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(22, 22);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::of(Color::amber, palette()));
        painter.drawEllipse(QRectF(1, 1, 20, 20));
        // Nothing is really cut out: the arrow is painted in the card's own colour, so it looks
        // like a hole only on that background.
        QPen pen(Palette::of(Color::card, palette()), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(QPointF(11, 6), QPointF(11, 15.5));
        painter.drawPolyline(QPolygonF({QPointF(7, 11.5), QPointF(11, 15.5), QPointF(15, 11.5)}));
    }
};

} // namespace

CapsuleButton::CapsuleButton(const QString &text, bool filled, QWidget *parent)
    : QAbstractButton(parent)
    , m_filled(filled)
{
    setText(text);
    setFont(systemFont(12, filled ? QFont::DemiBold : QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CapsuleButton::sizeHint() const
{
    // The padding goes on both sides: a filled button whose text measures 60 by 15 becomes 84 by
    // 25. The fixed size policy makes this the actual size in a layout.
    const int horizontal = m_filled ? 12 : 10;
    const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text());
    return {text.width() + 2 * horizontal, text.height() + 2 * 5};
}

void CapsuleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel is taken off each side so that the one-pixel outline lies wholly inside the
    // widget. A radius of half the height then makes the ends semicircles.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = bounds.height() / 2;
    if (m_filled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::of(isDown() ? Color::amberPressed : Color::amber, palette()));
        painter.drawRoundedRect(bounds, radius, radius);
        painter.setPen(Palette::of(Color::onAmber, palette()));
    } else {
        painter.setPen(QPen(Palette::of(Color::line, palette()), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(bounds, radius, radius);
        painter.setPen(Palette::of(Color::muted, palette()));
    }
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus()) {
        // On the filled button the ring is drawn inside the edge in the text's colour, to stand
        // out from the amber. Its radius shrinks by the same 2 pixels, which keeps the curves
        // parallel.
        if (m_filled)
            StudioWidgets::paintFocusRing(painter, bounds.adjusted(2, 2, -2, -2), radius - 2, Palette::of(Color::onAmber, palette()));
        else
            StudioWidgets::paintFocusRing(painter, bounds, radius, palette());
    }
}

UpdateCard::UpdateCard(AppUpdates *updates, QWidget *host)
    : QWidget(host)
    , m_updates(updates)
{
    setObjectName(QStringLiteral("updateCard"));
    setFixedWidth(cardWidth);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    row->setAlignment(Qt::AlignTop);
    row->addWidget(new DownloadIcon(this), 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setSpacing(3);
    m_title = new QLabel(tr("Update available"), this);
    m_title->setFont(systemFont(13, QFont::DemiBold));
    m_message = new QLabel(this);
    m_message->setFont(systemFont(12, QFont::Normal));
    m_message->setWordWrap(true);
    column->addWidget(m_title);
    column->addWidget(m_message);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 7, 0, 0);
    buttons->setSpacing(8);
    m_updateNow = new CapsuleButton(tr("Update Now"), true, this);
    m_later = new CapsuleButton(tr("Later"), false, this);
    buttons->addWidget(m_updateNow);
    buttons->addWidget(m_later);
    buttons->addStretch();
    column->addLayout(buttons);
    row->addLayout(column, 1);

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, qRound(0.28 * 255)));
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 8);
    setGraphicsEffect(shadow);

    connect(m_updateNow, &QAbstractButton::clicked, this, [this] {
        // The pointer is guarded and turns null if the update source is destroyed before the card.
        if (m_updates)
            m_updates->check();
    });
    connect(m_later, &QAbstractButton::clicked, this, [this] {
        if (m_updates && m_updates->available())
            m_dismissed = m_updates->available()->version;
        refresh();
    });
    m_slide = new QPropertyAnimation(this, "pos", this);
    // An entering slide ends here too; only a leaving one may hide the card.
    connect(m_slide, &QPropertyAnimation::finished, this, [this] {
        if (m_leaving) {
            m_leaving = false;
            hide();
        }
    });
    if (m_updates)
        connect(m_updates, &AppUpdates::availableChanged, this, &UpdateCard::refresh);
    // The host must not be null. Its resizes are watched because a child gets no event of its own
    // when its parent changes size.
    host->installEventFilter(this);
    applyColours();
    // An explicit hide keeps the card from appearing along with its host, and makes the refresh
    // below treat a first showing as an entrance.
    hide();
    // An update may have been found before the signal was connected.
    refresh();
}

bool UpdateCard::shows() const
{
    if (!m_updates || !m_updates->available())
        return false;
    // An empty optional differs from any version, so nothing is held back until "Later" is
    // pressed. After 2.1 is dismissed, 2.2 still brings the card up.
    return m_dismissed != m_updates->available()->version;
}

void UpdateCard::refresh()
{
    if (shows()) {
        const QString version = m_updates->available()->version;
        m_message->setText(tr("Inkwarden %1 is ready to install.").arg(version));
        setAccessibleName(tr("Inkwarden %1 is available").arg(version));
        // A card caught on its way out counts as entering again. One already in place only gets
        // its new text and position, without another slide.
        const bool entering = isHidden() || m_leaving;
        // This must be cleared before placing, which would otherwise hide the card instead of
        // positioning it.
        m_leaving = false;
        place();
        raise();
        show();
        // The start lies just below the host: with a host 600 high and a card 90 high, the resting
        // top is 470 and the slide begins at 470 + 130 = 600. The curve overshoots a little before
        // it settles.
        if (entering)
            slide(pos() + QPoint(0, bottomSpace + height()), pos(), 450, QEasingCurve::OutBack);
    } else if (!isHidden() && !m_leaving) {
        // Leaves by moving down off the bottom edge.
        m_leaving = true;
        // Starting from the current position lets a card dismissed halfway in turn back without a
        // jump.
        slide(pos(), QPoint(x(), parentWidget() ? parentWidget()->height() : y() + height()), 200,
              QEasingCurve::OutQuad);
    }
}

void UpdateCard::slide(const QPoint &from, const QPoint &to, int milliseconds, QEasingCurve::Type curve)
{
    // Stopping a slide midway does not emit its finished signal, so the handler that hides the
    // card does not run for an interrupted one.
    m_slide->stop();
    m_slide->setStartValue(from);
    m_slide->setEndValue(to);
    m_slide->setDuration(milliseconds);
    m_slide->setEasingCurve(curve);
    // The card may already stand at its resting place, so it is moved to the start before it can
    // be painted there.
    move(from);
    m_slide->start();
}

void UpdateCard::place()
{
    QWidget *host = parentWidget();
    if (!host)
        return;
    // A running slide still aims at a position worked out for the old host size. An entering card
    // therefore goes straight to its new resting place.
    m_slide->stop();
    // A leaving card is hidden at once, since the stopped slide will no longer do it.
    if (m_leaving) {
        m_leaving = false;
        hide();
        return;
    }
    adjustSize();
    const int height = sizeHint().height();
    // In a host of 800 by 600, a card 90 high lands at x = 800 - 18 - 300 = 482 and y = 600 - 40 -
    // 90 = 470.
    setGeometry(host->width() - trailingSpace - cardWidth, host->height() - bottomSpace - height,
                cardWidth, height);
}

bool UpdateCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    // The event is only observed; the host still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void UpdateCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Palette::of(Color::line, palette()), 1));
    painter.setBrush(Palette::of(Color::card, palette()));
    painter.drawRoundedRect(bounds, 12, 12);
}

void UpdateCard::changeEvent(QEvent *event)
{
    // The labels carry colours set explicitly, which a new inherited palette does not replace. The
    // painted parts look theirs up at each paint.
    if (event->type() == QEvent::PaletteChange)
        applyColours();
    QWidget::changeEvent(event);
}

void UpdateCard::applyColours()
{
    // Each label's palette is copied and one role changed, so its other roles stay as they were.
    QPalette title = m_title->palette();
    title.setColor(QPalette::WindowText, Palette::of(Color::text, palette()));
    m_title->setPalette(title);
    QPalette message = m_message->palette();
    message.setColor(QPalette::WindowText, Palette::of(Color::muted, palette()));
    m_message->setPalette(message);
}

// ApplicationStyle: the desktop style every window is drawn in, with checked buttons made plain.
#include "widgets/applicationstyle.h"

#include "library/palette.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

ApplicationStyle::ApplicationStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void ApplicationStyle::polish(QApplication *application)
{
    QProxyStyle::polish(application);
    application->installEventFilter(&m_wheelGuard);
}

void ApplicationStyle::unpolish(QApplication *application)
{
    application->removeEventFilter(&m_wheelGuard);
    QProxyStyle::unpolish(application);
}

void ApplicationStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    WheelGuard::adjustFocusPolicy(widget);
}

int ApplicationStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                QStyleHintReturn *returnData) const
{
    // Read by every button as it is built.
    if (hint == SH_Button_FocusPolicy)
        return Qt::TabFocus;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void ApplicationStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                     const QWidget *widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element == PE_IndicatorCheckBox && Palette::schemeOf(option->palette) == ColorScheme::dark) {
        // Fusion outlines a box a shade darker than the window: on the dark appearance's cards an
        // unticked box vanished. A line in the muted colour shows it on any background.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Palette::of(Palette::Color::muted, option->palette));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
        painter->restore();
        return;
    }
    // Tool button panels are drawn through the command panel, so marking only this one marks each
    // checked button once.
    if (element != PE_PanelButtonCommand || !(option->state & State_On))
        return;
    QColor fill = option->palette.color(QPalette::Highlight);
    fill.setAlphaF(option->state & State_Enabled ? 0.3f : 0.12f);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(QRectF(option->rect).adjusted(1, 1, -1, -1), 2, 2);
    painter->restore();
}

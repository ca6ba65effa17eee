// ApplicationStyle: the desktop style every window is drawn in, with checked buttons made plain.
#include "widgets/applicationstyle.h"

#include "library/palette.h"
#include "widgets/focusmark.h"
#include "widgets/studiowidgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStyleOptionToolButton>
#include <QTextEdit>

namespace {

// A tool button with a menu that opens at once, where the style marks the menu over the label.
bool marksDropDown(const QStyleOption *option)
{
    const auto *button = qstyleoption_cast<const QStyleOptionToolButton *>(option);
    return button && (button->features & QStyleOptionToolButton::HasMenu)
        && !(button->features & QStyleOptionToolButton::MenuButtonPopup);
}

} // namespace

ApplicationStyle::ApplicationStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void ApplicationStyle::polish(QApplication *application)
{
    QProxyStyle::polish(application);
    application->installEventFilter(&m_wheelGuard);
    application->installEventFilter(&m_focusMarks);
}

void ApplicationStyle::unpolish(QApplication *application)
{
    application->removeEventFilter(&m_focusMarks);
    application->removeEventFilter(&m_wheelGuard);
    QProxyStyle::unpolish(application);
}

void ApplicationStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    WheelGuard::adjustFocusPolicy(widget);
    if (qobject_cast<QAbstractScrollArea *>(widget) && !qobject_cast<QAbstractItemView *>(widget)
        && !qobject_cast<QTextEdit *>(widget) && !qobject_cast<QPlainTextEdit *>(widget))
        FocusMark::follow(widget);
    // The days' grid marks only the chosen day, the same focused or not.
    if (auto *calendar = qobject_cast<QCalendarWidget *>(widget)) {
        if (auto *grid = calendar->findChild<QAbstractItemView *>())
            FocusMark::follow(grid);
    }
}

void ApplicationStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // Fusion outlines a default button in the focus colour whether it holds the focus or not.
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (element != CE_PushButton || !button || !(button->features & QStyleOptionButton::DefaultButton)
        || !(option->state & State_HasFocus))
        return;
    painter->save();
    StudioWidgets::paintFocusRing(*painter, QRectF(option->rect).adjusted(1, 1, -1, -1), 4, option->palette);
    painter->restore();
}

QSize ApplicationStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                         const QWidget *widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_ToolButton && marksDropDown(option))
        result.rwidth() += dropDownRoom;
    return result;
}

void ApplicationStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                          QPainter *painter, const QWidget *widget) const
{
    // Fusion draws the track and the handle from the button colour, so that is where the bar's
    // appearance is read: the script's page gives its bar a white window but the dark buttons.
    if (control == CC_ScrollBar && option->palette.color(QPalette::Button).lightness() < 128) {
        // Fusion fills the handle with the button colour, a shade off the dark track: the handle
        // all but vanished. A lighter handle stands off the track as the light one does.
        if (const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option)) {
            QStyleOptionSlider rest = *bar;
            rest.subControls &= ~SC_ScrollBarSlider;
            QProxyStyle::drawComplexControl(control, &rest, painter, widget);
            QStyleOptionSlider handle = *bar;
            handle.subControls &= SC_ScrollBarSlider;
            handle.palette.setColor(QPalette::Button, Palette::color(Palette::Color::line, ColorScheme::dark).lighter(140));
            if (handle.subControls)
                QProxyStyle::drawComplexControl(control, &handle, painter, widget);
            return;
        }
    }
    if (control == CC_ToolButton && (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange)
        && option->state & State_AutoRaise) {
        // Fusion marks a focused raised tool button (a symbol on a card) with a faint square, all
        // but invisible on the dark appearance: it takes the kit's ring, as every other control.
        if (const auto *button = qstyleoption_cast<const QStyleOptionToolButton *>(option)) {
            QStyleOptionToolButton plain = *button;
            plain.state &= ~State_HasFocus;
            drawComplexControl(control, &plain, painter, widget);
            painter->save();
            const QRectF shape(option->rect);
            StudioWidgets::paintFocusRing(*painter, shape, std::min(shape.width(), shape.height()) / 4.0, option->palette);
            painter->restore();
            return;
        }
    }
    if (control != CC_ToolButton || !marksDropDown(option)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const auto *button = qstyleoption_cast<const QStyleOptionToolButton *>(option);
    // The frame, the hover and the focus mark over the whole button, without the label or the mark.
    QStyleOptionToolButton frame = *button;
    frame.features &= ~QStyleOptionToolButton::HasMenu;
    frame.text.clear();
    frame.icon = QIcon();
    frame.arrowType = Qt::NoArrow;
    QProxyStyle::drawComplexControl(control, &frame, painter, widget);

    // The label before the room kept for the mark, and the mark in it, on the trailing side.
    const QRect whole = button->rect;
    const int frameWidth = proxy()->pixelMetric(PM_DefaultFrameWidth, option, widget);
    QStyleOptionToolButton label = *button;
    label.features &= ~QStyleOptionToolButton::HasMenu;
    label.rect = visualRect(button->direction, whole,
                            whole.adjusted(frameWidth, frameWidth, -frameWidth - dropDownRoom, -frameWidth));
    proxy()->drawControl(CE_ToolButtonLabel, &label, painter, widget);

    QStyleOption mark = *button;
    constexpr int side = 8;
    const QRect markBox(whole.right() - frameWidth - dropDownRoom + (dropDownRoom - side) / 2,
                        whole.top() + (whole.height() - side) / 2, side, side);
    mark.rect = visualRect(button->direction, whole, markBox);
    proxy()->drawPrimitive(PE_IndicatorArrowDown, &mark, painter, widget);
}

int ApplicationStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                QStyleHintReturn *returnData) const
{
    // Read by every button as it is built.
    if (hint == SH_Button_FocusPolicy)
        return Qt::TabFocus;
    // A menu taller than the screen scrolls in one column: Fusion set a menu of hundreds of scenes
    // out in columns across the whole screen and past its edge.
    if (hint == SH_Menu_Scrollable)
        return true;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void ApplicationStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                     const QWidget *widget) const
{
    if (element == PE_FrameLineEdit && !(option->state & State_HasFocus)
        && Palette::schemeOf(option->palette) == ColorScheme::dark) {
        // Fusion outlines a one-line field a shade darker than the window: on the dark sheets an
        // empty field was a faint patch with no edge. It takes the line colour the boxed fields
        // beside it have, in Fusion's own shape.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(0.5, 0.5);
        painter->setPen(Palette::of(Palette::Color::line, option->palette));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0, 0, -1, -1), 2, 2);
        painter->restore();
        return;
    }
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

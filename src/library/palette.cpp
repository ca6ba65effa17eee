/*
 * Turns colour names into concrete colours for a light or dark scheme and builds a complete widget
 * palette from them. The values sit in one switch, where most entries pass a light and a dark
 * number through a helper that picks one and unpacks it. The widget palette asks that switch for
 * nearly all its roles, so a changed value there reaches the widgets too. In the other direction,
 * a scheme can be read back from an existing palette by the brightness of its window colour.
 */
#include "library/palette.h"

namespace Palette {

const QList<Color> &allColors()
{
    // Built once, on the first call, so the returned reference stays valid afterwards. The list is
    // kept by hand: a new colour name needs an entry here as well as a case in color().
    static const QList<Color> all{
        Color::rail,   Color::top,      Color::canvas,       Color::card,    Color::line,
        Color::text,   Color::muted,    Color::accent,       Color::amber,   Color::amberPressed,
        Color::onAmber, Color::paperEdge, Color::paperShadow, Color::ink,    Color::paper,
        Color::paperMuted, Color::red, Color::green,
    };
    return all;
}

namespace {

QColor rgb(quint32 value)
{
    // The bytes are red, green and blue from the top down: 0x205DA3 gives 32, 93 and 163. The
    // colour is fully opaque.
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// A light value and an optional dark value; without a dark value the dark scheme draws nothing.
QColor adaptive(quint32 light, std::optional<quint32> dark, std::optional<ColorScheme> scheme)
{
    // No scheme at all counts as light.
    if (scheme != ColorScheme::dark)
        return rgb(light);
    return dark ? rgb(*dark) : QColor(Qt::transparent);
}

} // namespace

QColor color(Color name, std::optional<ColorScheme> scheme)
{
    switch (name) {
    case Color::rail: return adaptive(0xF4F4F4, 0x111111, scheme);
    case Color::top: return adaptive(0xFAFAFA, 0x161616, scheme);
    case Color::canvas: return adaptive(0xE7E7E7, 0x1A1A1A, scheme);
    case Color::card: return adaptive(0xFFFFFF, 0x242424, scheme);
    case Color::line: return adaptive(0xD0D0D0, 0x3C3C3C, scheme);
    case Color::text: return adaptive(0x1F1F1F, 0xF6F6F6, scheme);
    case Color::muted: return adaptive(0x565656, 0xADADAD, scheme);
    case Color::accent: return adaptive(0x205DA3, 0xF4BF6B, scheme);
    case Color::amber: return adaptive(0x85510F, 0xF4BF6B, scheme);
    case Color::amberPressed: return adaptive(0x6B3E0A, 0xC99C56, scheme);
    case Color::onAmber: return adaptive(0xFFFFFF, 0x141414, scheme);
    case Color::paperEdge: return adaptive(0xD4D4D4, std::nullopt, scheme);
    case Color::paperShadow: {
        QColor shadow = adaptive(0x000000, std::nullopt, scheme);
        // The alpha is scaled, not set. In light it goes from 1 to 0.12; in dark it is 0 and stays
        // 0. Setting it to 0.12 outright would draw a black shadow in dark, since Qt's transparent
        // is black with no alpha.
        shadow.setAlphaF(shadow.alphaF() * 0.12f);
        return shadow;
    }
    // Ink, paper and muted paper text ignore the scheme, so they look the same in light and dark.
    case Color::ink: return QColor::fromRgbF(0.08f, 0.08f, 0.08f);
    case Color::paper: return QColor::fromRgbF(1, 1, 1);
    case Color::paperMuted: return QColor::fromRgbF(0.38f, 0.38f, 0.38f);
    case Color::red: return adaptive(0xFF3B30, 0xFF453A, scheme);
    case Color::green: return adaptive(0x34C759, 0x30D158, scheme);
    }
    // Reached only by a value that is none of the names above, and gives an invalid colour.
    // Without a default case the compiler can warn about a name left out of the switch.
    return {};
}

ColorScheme schemeOf(const QPalette &palette)
{
    // Lightness runs from 0 to 255. The canvas colours used for Window below give 231 in light and
    // 26 in dark, so a palette built here reads back as the scheme it was built for.
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128 ? ColorScheme::dark
                                                                                : ColorScheme::light;
}

QPalette widgetPalette(ColorScheme scheme)
{
    const auto c = [scheme](Color name) { return color(name, scheme); };
    QPalette palette;
    // Each group is filled in full, and only the window, body and button text differ when
    // disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? c(Color::muted) : c(Color::text);
        palette.setColor(group, QPalette::Window, c(Color::canvas));
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, c(Color::card));
        palette.setColor(group, QPalette::AlternateBase, c(Color::top));
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, c(Color::card));
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::BrightText, c(Color::onAmber));
        palette.setColor(group, QPalette::PlaceholderText, c(Color::muted));
        palette.setColor(group, QPalette::ToolTipBase, c(Color::card));
        palette.setColor(group, QPalette::ToolTipText, c(Color::text));
        palette.setColor(group, QPalette::Highlight, c(Color::accent));
        // The highlight is a dark blue in light and a pale amber in dark, so the text on it has to
        // switch from white to near black.
        palette.setColor(group, QPalette::HighlightedText,
                         scheme == ColorScheme::dark ? c(Color::onAmber) : QColor(Qt::white));
        palette.setColor(group, QPalette::Link, c(Color::accent));
        palette.setColor(group, QPalette::LinkVisited, c(Color::accent));
        palette.setColor(group, QPalette::Light, c(Color::top));
        palette.setColor(group, QPalette::Midlight, c(Color::line));
        palette.setColor(group, QPalette::Mid, c(Color::line));
        palette.setColor(group, QPalette::Dark, c(Color::line));
        // The one role that is the same in both schemes: black at alpha 90 of 255, about 35
        // percent.
        palette.setColor(group, QPalette::Shadow, QColor(0, 0, 0, 90));
    }
    return palette;
}

} // namespace Palette

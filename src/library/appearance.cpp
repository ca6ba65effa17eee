/*
 * Turns the appearance setting into text and back, keeps it in QSettings, and works out whether
 * the window is light or dark. A stored string becomes an enum value in storedAppearance.
 * effectiveColorScheme then takes the scheme that value fixes or falls back to the desktop's,
 * which systemColorScheme computes.
 */
#include "library/appearance.h"

#include "model/common.h"

#include <QPalette>
#include <QSettings>

QString rawValue(StudioAppearance appearance)
{
    switch (appearance) {
    case StudioAppearance::system: return QStringLiteral("System");
    case StudioAppearance::light: return QStringLiteral("Light");
    case StudioAppearance::dark: return QStringLiteral("Dark");
    }
    return {};
}

std::optional<StudioAppearance> parseStudioAppearance(const QString &raw)
{
    return parseAmong(allStudioAppearances(), raw);
}

const QList<StudioAppearance> &allStudioAppearances()
{
    // Built on the first call and kept until exit, so the returned reference stays valid for
    // callers.
    static const QList<StudioAppearance> all{StudioAppearance::system, StudioAppearance::light,
                                             StudioAppearance::dark};
    return all;
}

std::optional<ColorScheme> colorScheme(StudioAppearance appearance)
{
    switch (appearance) {
    case StudioAppearance::system: return std::nullopt;
    case StudioAppearance::light: return ColorScheme::light;
    case StudioAppearance::dark: return ColorScheme::dark;
    }
    return std::nullopt;
}

StudioAppearance storedAppearance(const QSettings &settings)
{
    const QVariant value = settings.value(QLatin1String(appearanceKey));
    // Stops a value of another type, such as a number, from being converted to text and parsed.
    if (value.typeId() != QMetaType::QString)
        return StudioAppearance::dark;
    return parseStudioAppearance(value.toString()).value_or(StudioAppearance::dark);
}

void storeAppearance(QSettings &settings, StudioAppearance appearance)
{
    settings.setValue(QLatin1String(appearanceKey), rawValue(appearance));
}

ColorScheme systemColorScheme(std::optional<uint> portalValue, const QPalette &platformPalette)
{
    if (portalValue == 1u)
        return ColorScheme::dark;
    if (portalValue == 2u)
        return ColorScheme::light;
    // Reached for 0, other numbers and no answer. Lightness runs from 0 to 255, so a grey window
    // of 32 is dark and one of exactly 128 is light.
    return platformPalette.color(QPalette::Active, QPalette::Window).lightness() < 128
        ? ColorScheme::dark
        : ColorScheme::light;
}

ColorScheme effectiveColorScheme(StudioAppearance appearance, ColorScheme systemScheme)
{
    return colorScheme(appearance).value_or(systemScheme);
}

#pragma once

#include <QList>
#include <QString>

#include <optional>

class QPalette;
class QSettings;

// The appearance setting: follow the desktop, always light, or always dark. Declaration order is
// the order of the Appearance picker.
enum class StudioAppearance { system, light, dark };

QString rawValue(StudioAppearance appearance);
// Exactly "System", "Light" or "Dark", case-sensitive.
std::optional<StudioAppearance> parseStudioAppearance(const QString &raw);
const QList<StudioAppearance> &allStudioAppearances();

enum class ColorScheme { light, dark };

// The scheme the window is given: none for `system`, which follows the desktop.
std::optional<ColorScheme> colorScheme(StudioAppearance appearance);

// Stored under "studio.appearance" as the raw value; missing or unreadable reads as dark.
inline constexpr const char *appearanceKey = "studio.appearance";
StudioAppearance storedAppearance(const QSettings &settings);
void storeAppearance(QSettings &settings, StudioAppearance appearance);

// The desktop's scheme. `portalValue` is the freedesktop appearance portal's "color-scheme"
// (1 prefers dark, 2 prefers light, 0 no preference) when the portal answered; without a
// preference the platform palette decides by its window colour's lightness.
ColorScheme systemColorScheme(std::optional<uint> portalValue, const QPalette &platformPalette);

// The scheme in force: the setting's own, or the desktop's for `system`.
ColorScheme effectiveColorScheme(StudioAppearance appearance, ColorScheme systemScheme);

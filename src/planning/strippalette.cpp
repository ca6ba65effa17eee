// The strip band colours.
#include "planning/strippalette.h"

namespace StripPalette {

// Each band has a fixed opaque fill, pale enough to carry the dark text colours from ink(). Both
// functions switch over the same bands, so a change of a fill should be checked against its ink.
QColor fill(StripBand band)
{
    switch (band) {
    case StripBand::intDay: return QColor::fromRgbF(0.96f, 0.96f, 0.94f);
    case StripBand::intNight: return QColor::fromRgbF(0.62f, 0.78f, 0.93f);
    case StripBand::extDay: return QColor::fromRgbF(0.97f, 0.90f, 0.45f);
    case StripBand::extNight: return QColor::fromRgbF(0.55f, 0.78f, 0.58f);
    case StripBand::intExt: return QColor::fromRgbF(0.93f, 0.72f, 0.48f);
    case StripBand::other: return QColor::fromRgbF(0.86f, 0.84f, 0.80f);
    }
    // Reached only by a value outside the listed bands, which then looks like `other`.
    return QColor::fromRgbF(0.86f, 0.84f, 0.80f);
}

QColor ink(StripBand band)
{
    switch (band) {
    case StripBand::intNight: return QColor::fromRgbF(0.10f, 0.18f, 0.32f);
    case StripBand::extDay: return QColor::fromRgbF(0.28f, 0.22f, 0.05f);
    case StripBand::extNight: return QColor::fromRgbF(0.08f, 0.22f, 0.12f);
    // These three share the near-black below; naming them instead of writing a default lets a
    // compiler warn about an unhandled band.
    case StripBand::intDay:
    case StripBand::intExt:
    case StripBand::other: break;
    }
    return QColor::fromRgbF(0.14f, 0.12f, 0.10f);
}

} // namespace StripPalette

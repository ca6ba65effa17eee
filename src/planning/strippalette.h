// The fixed fill and ink colours of the six strip bands, the same in light and dark appearance.
#pragma once

#include "model/screenplay.h"

#include <QColor>

namespace StripPalette {

// The strip's colour for the band.
QColor fill(StripBand band);
// The colour of text drawn on that strip.
QColor ink(StripBand band);

} // namespace StripPalette

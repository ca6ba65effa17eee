// Scrolling a list while something is dragged over it, as item views do.
#pragma once

class QAbstractScrollArea;

namespace DragScroll {

// While a drag is over the area, the area scrolls when the pointer nears its top or bottom edge,
// faster nearer the edge, and the wheel scrolls it. A drop after scrolling lands on what is under
// the pointer then, not on what was under it before the list moved.
void follow(QAbstractScrollArea *area);

// How near an edge, in pixels, the pointer starts the scrolling (less in a short area: a third of
// its height).
constexpr int edgeZone = 40;
// The pixels one step scrolls with the pointer `distance` pixels inside an edge of a zone `zone`
// deep: 1 at the zone's inner end, up to `fastestStep` at the edge itself.
constexpr int fastestStep = 18;
int step(int distance, int zone);
// How often a held pointer scrolls the area, in milliseconds.
constexpr int interval = 16;

} // namespace DragScroll

// Tab and Backtab in reading order through a view whose parts are built at different times.
#pragma once

class QWidget;

namespace ReadingOrder {

// Moves the keyboard to the next (or previous) control inside the view, in the order its
// widgets stand in their layouts (a grid by row, then column; those in no layout in the order
// they were made), whenever each part was built: the window's own focus order puts a part built
// later (a tab's content, a card scrolled into view) after everything made before it. A lazily built column counts as one place, entered at
// its first row in view (its last going backwards), which then walks its rows itself. Past either
// end the keyboard goes to the first control outside the view along the window's order. False
// when the keyboard is not inside the view.
bool step(QWidget *view, bool next);

// Marks the view as one that walks its controls so; the lazy columns inside it hand Tab back to
// it when they run out of rows.
void follow(QWidget *view);
// The nearest view around the widget that walks its controls so, or none.
QWidget *viewAround(const QWidget *widget);

} // namespace ReadingOrder

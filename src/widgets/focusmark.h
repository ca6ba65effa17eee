// The keyboard focus mark of views that draw none of their own: a list or a page that scrolls.
#pragma once

class QWidget;

namespace FocusMark {

// From now on the view shows the kit's focus ring over its edge while it holds the keyboard focus,
// above its content and its scroll bars. Once per view; a second call changes nothing.
void follow(QWidget *view);
// Whether the view's ring is showing now.
bool shown(const QWidget *view);

} // namespace FocusMark

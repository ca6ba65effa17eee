// The keyboard focus mark: a ring over views that draw none of their own (a list or a page that
// scrolls), and the style's own mark on every control that holds the focus.
#pragma once

#include <QObject>

class QWidget;

namespace FocusMark {

// Qt's styles draw a control's own focus mark only in a window where Tab was pressed since the
// window was last shown. Installed on the application, this has every window draw it whenever a
// control holds the focus, however the focus came there (a sheet's first picker as it opens).
class EveryFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// From now on the view shows the kit's focus ring over its edge while it holds the keyboard focus,
// above its content and its scroll bars. Once per view; a second call changes nothing.
void follow(QWidget *view);
// Whether the view's ring is showing now.
bool shown(const QWidget *view);

} // namespace FocusMark

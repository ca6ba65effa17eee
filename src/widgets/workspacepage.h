// The frame of a planning tab: its header, the rule under it and a stacked body opening on the empty state.
#pragma once

#include "widgets/studiowidgets.h"

#include <QMargins>
#include <QString>

#include <optional>

class QHBoxLayout;
class QStackedWidget;
class QVBoxLayout;
class UnavailableView;

// What a tab keeps of its frame. The header holds an optional serif title, an optional muted
// one-line subtitle cut with an ellipsis, and the tab's own controls after them; the body's first
// page is the empty state, and the tab adds its other pages after it.
struct WorkspacePage {
    // Where the subtitle stands.
    enum class Subtitle {
        none,
        besideTitle,   // one row: the title, the subtitle taking the slack, the controls
        underTitle,    // the title over the subtitle, the controls beside both
        underControls, // a line of its own under the row of controls
    };

    // How the tabs' headers differ.
    struct Header {
        // Without one the header holds only the tab's controls.
        QString title;
        Subtitle subtitle = Subtitle::none;
        QMargins margins{24, 14, 24, 14};
        // Between the items of the row; below zero, the style's spacing.
        int spacing = -1;
        // Between the title and a subtitle under it, or between the row and the lines under it.
        int lineSpacing = 4;
        // Painted behind the header; without one the tab's own background shows.
        std::optional<Palette::Color> background;
    };

    // The empty state the body opens on.
    struct Empty {
        QString symbol;
        QString title;
        QString description;
    };

    // Lays the frame out in `view`, which has no layout yet: the header, the rule, then the body
    // taking the remaining height.
    static WorkspacePage build(QWidget *view, const Header &header, const Empty &empty);

    StudioWidgets::Label *title = nullptr;    // none without a title
    StudioWidgets::Label *subtitle = nullptr; // none without a subtitle
    // The header's row, which the tab fills with its controls after the title and subtitle.
    QHBoxLayout *controls = nullptr;
    // The lines under the row, after the subtitle; only with `Subtitle::underControls`.
    QVBoxLayout *lines = nullptr;
    QStackedWidget *body = nullptr;
    UnavailableView *empty = nullptr;
};

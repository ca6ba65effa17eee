// The planning tabs' shared frame: header, rule and a stacked body with its empty state.
#include "widgets/workspacepage.h"

#include "widgets/unavailableview.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace StudioWidgets;

namespace {

// Either kind of header is a child of the view, which deletes it.
QWidget *headerWidget(QWidget *view, const WorkspacePage::Header &header)
{
    if (header.background)
        return new Fill(*header.background, view);
    return new QWidget(view);
}

} // namespace

WorkspacePage WorkspacePage::build(QWidget *view, const Header &header, const Empty &empty)
{
    // Returned by value, it only points at widgets and layouts that the view's object tree owns,
    // so a copy must not be used after the view is gone. What the header does not ask for stays
    // null.
    WorkspacePage page;
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QWidget *bar = headerWidget(view, header);
    // Created without a parent; one of the two branches below attaches it to the bar.
    page.controls = new QHBoxLayout;
    // The row is the header's own layout unless lines go under it: nested, a row without a
    // spacing of its own would take the column's.
    if (header.subtitle == Subtitle::underControls) {
        page.lines = new QVBoxLayout(bar);
        page.lines->setContentsMargins(header.margins);
        page.lines->setSpacing(header.lineSpacing);
        page.lines->addLayout(page.controls);
    } else {
        bar->setLayout(page.controls);
        page.controls->setContentsMargins(header.margins);
    }
    // Zero is a real spacing and packs the items without a gap; only a negative value leaves the
    // style's own.
    if (header.spacing >= 0)
        page.controls->setSpacing(header.spacing);

    if (!header.title.isEmpty()) {
        page.title = new Label(header.title, Palette::Color::text, bar);
        page.title->setFont(titleFont(22, QFont::DemiBold));
    }
    if (header.subtitle != Subtitle::none) {
        // Starts empty: the tab sets the text later through page.subtitle.
        page.subtitle = new Label(QString(), Palette::Color::muted, bar);
        page.subtitle->setFont(systemFont(11));
        page.subtitle->setElided(true);
    }
    // The title and subtitle go into the row now, so the controls the tab appends later come after
    // them. Where the subtitle shares the row, its stretch of 1 pushes those controls to the far
    // end; in the other cases the row gets no stretch here.
    switch (header.subtitle) {
    case Subtitle::none:
        if (page.title)
            page.controls->addWidget(page.title);
        break;
    case Subtitle::besideTitle:
        if (page.title)
            page.controls->addWidget(page.title);
        page.controls->addWidget(page.subtitle, 1);
        break;
    case Subtitle::underTitle: {
        auto *titles = new QVBoxLayout;
        titles->setSpacing(header.lineSpacing);
        if (page.title)
            titles->addWidget(page.title);
        titles->addWidget(page.subtitle);
        page.controls->addLayout(titles, 1);
        break;
    }
    case Subtitle::underControls:
        if (page.title)
            page.controls->addWidget(page.title);
        // The lines layout exists here because it was created above under this same condition.
        page.lines->addWidget(page.subtitle);
        break;
    }
    column->addWidget(bar);
    column->addWidget(new Rule(Qt::Horizontal, view));

    page.body = new QStackedWidget(view);
    page.empty = new UnavailableView(empty.symbol, empty.title, empty.description, page.body);
    // The first page added to a stacked widget becomes the current one, and pages added after it
    // do not change that, so the empty state shows until the tab switches.
    page.body->addWidget(page.empty);
    column->addWidget(page.body, 1);
    return page;
}

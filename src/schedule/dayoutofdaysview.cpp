// The DOOD tab of the Production workspace.
#include "schedule/dayoutofdaysview.h"

#include "library/library.h"
#include "library/studiostate.h"
#include "planning/shootscene.h"
#include "schedule/dayoutofdaysgrid.h"
#include "schedule/stripboardview.h"
#include "widgets/unavailableview.h"
#include "widgets/workspacepage.h"

#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

// Shows the cast against the shoot days, or an empty state in place of the table. render() reads
// the draft and the analysis from the library and rebuilds the rows only if its inputs differ from
// those last shown. While the view is hidden, render() just marks it stale, and showEvent catches
// up. The button and the day headers both report through m_openSchedule, the button with the first
// day and a header with its own.
DayOutOfDaysView::DayOutOfDaysView(StudioState &state, OpenSchedule openSchedule, QWidget *parent)
    : Fill(Palette::Color::canvas, parent)
    , m_state(state)
    , m_openSchedule(std::move(openSchedule))
{
    initStripboardSymbols();  // the grid draws from the stripboard's symbols
    initSymbols();
    setObjectName(u"dayOutOfDays"_s);
    WorkspacePage::Header header;
    header.title = u"Day Out of Days"_s;
    header.subtitle = WorkspacePage::Subtitle::underTitle;
    WorkspacePage page = WorkspacePage::build(this, header,
                                              {u"calendar.badge.clock"_s, u"No shoot days yet"_s,
                                               u"Assign scenes to shoot days, then return here for cast continuity."_s});
    m_subtitle = page.subtitle;
    m_subtitle->setObjectName(u"doodSubtitle"_s);
    m_body = page.body;
    m_empty = page.empty;
    m_open = new QPushButton(u"Open Shoot Days"_s, this);
    m_open->setFont(systemFont(11));
    m_open->setAutoDefault(false);
    m_open->setFocusPolicy(Qt::TabFocus);
    connect(m_open, &QPushButton::clicked, this, [this] {
        // m_firstDay is read at the click, so it is the first day of the latest render. It is
        // empty when there are no days, and the button is hidden then too.
        if (m_openSchedule && m_firstDay)
            m_openSchedule(m_firstDay);
    });
    page.controls->addWidget(m_open, 0, Qt::AlignVCenter);

    m_scroll = new QScrollArea(m_body);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    auto *canvas = new Fill(Palette::Color::canvas, m_scroll);
    auto *canvasColumn = new QVBoxLayout(canvas);
    canvasColumn->setContentsMargins(0, 0, 0, 0);
    m_grid = new DayOutOfDaysGrid(
        [this](const QUuid &day) {
            if (m_openSchedule)
                m_openSchedule(day);
        },
        canvas);
    canvasColumn->addWidget(m_grid, 0, Qt::AlignLeft | Qt::AlignTop);
    canvasColumn->addStretch(1);
    m_scroll->setWidget(canvas);
    // The canvas grows to fill the viewport around a small grid, while its layout keeps it from
    // shrinking below the grid's fixed size; past that point the scroll bars appear.
    m_scroll->setWidgetResizable(true);
    m_body->addWidget(m_scroll);
}

void DayOutOfDaysView::render()
{
    // isVisible() is also false when a parent is hidden. m_stale starts out true, so the first
    // show renders even if render() was not called before.
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    Library &library = m_state.library();
    const Draft draft = library.draft();
    const ScriptAnalysis analysis = library.analysis();
    // These three values decide whether the rows are rebuilt. If the matrix comes to depend on
    // something else in the project, it has to be added to Inputs, or the table will keep showing
    // old rows.
    const Inputs inputs{draft.id, analysis.source, draft.planning};
    // An empty optional equals no value, so the first render always gets past this test.
    if (m_shown == inputs)
        return;
    m_shown = inputs;

    const QList<ShootDay> days = sortedShootDays(draft.planning.value_or(Planning()));
    const QList<DayOutOfDays::Row> rows = DayOutOfDays::matrix(draft, analysis.scenes, analysis.characterStats);
    m_firstDay = days.isEmpty() ? std::nullopt : std::optional<QUuid>(days.first().id);
    const QString subtitle = DayOutOfDays::subtitle(int(rows.size()), int(days.size()));
    if (m_subtitle->text() != subtitle)
        m_subtitle->setText(subtitle);
    m_open->setVisible(!days.isEmpty());
    // Missing days are tested before missing cast, so with neither the message is about the days.
    if (days.isEmpty()) {
        m_empty->setContent(u"calendar.badge.clock"_s, u"No shoot days yet"_s,
                            u"Assign scenes to shoot days, then return here for cast continuity."_s);
        m_body->setCurrentWidget(m_empty);
    } else if (rows.isEmpty()) {
        m_empty->setContent(u"person.2"_s, u"No cast found"_s,
                            u"Character cues and breakdown cast appear here once scenes are scheduled."_s);
        m_body->setCurrentWidget(m_empty);
    } else {
        m_body->setCurrentWidget(m_scroll);
    }
    // Also done while the empty state shows, so the grid behind it does not keep the rows of an
    // earlier state.
    m_grid->setGrid(days, rows);
}

QString DayOutOfDaysView::subtitle() const
{
    return m_subtitle->text();
}

QString DayOutOfDaysView::emptyTitle() const
{
    return m_body->currentWidget() == m_empty ? m_empty->title() : QString();
}

void DayOutOfDaysView::showEvent(QShowEvent *event)
{
    Fill::showEvent(event);
    // Qt marks a widget visible before it sends the show event, so render() gets past its own
    // visibility test here.
    if (m_stale)
        render();
}

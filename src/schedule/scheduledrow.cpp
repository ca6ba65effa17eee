// One scheduled scene of a shoot day.
#include "schedule/scheduledrow.h"

#include "planning/shootschedule.h"
#include "schedule/scenedrag.h"
#include "schedule/shootscheduleview.h"
#include "widgets/studiowidgets.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

namespace {

void setText(QLabel *label, const QString &text)
{
    // An equal text is skipped, so a refill that changes nothing here leaves the label and the
    // layout around it alone.
    if (label->text() != text)
        label->setText(text);
}

void setShown(QWidget *widget, bool shown)
{
    // Equal values mean the state is wrong: hidden while it should be shown, or the reverse.
    // isHidden() reads the widget's own flag, so this also works while the row itself is not on
    // screen, when isVisible() would be false for every child.
    if (widget->isHidden() == shown)
        widget->setVisible(shown);
}

} // namespace

// Builds all the widgets once, without a scene; setScene() fills them. The handlers read m_scene
// and m_day when they run, so the connections stay right when the row is handed to another scene.
// The row keeps a reference to the view, which has to outlive it.
ScheduledRow::ScheduledRow(ShootScheduleView &view, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);

    auto *handleBox = new QVBoxLayout;
    handleBox->setContentsMargins(0, 2, 0, 0);
    m_handle = new Symbol(u"line.3.horizontal"_s, Palette::Color::muted, 14, this);
    m_handle->setFixedSize(16, 16);
    m_handle->setAttribute(Qt::WA_TransparentForMouseEvents, false);  // symbols let presses through; this one starts drags
    handleBox->addWidget(m_handle);
    handleBox->addStretch();
    row->addLayout(handleBox);
    // The null id holds only until setScene() gives the source a real one.
    m_drag = new SceneDrag::Source(m_handle, QUuid());

    auto *text = new QVBoxLayout;
    text->setSpacing(5);
    m_label = new Label(QString(), Palette::Color::text, this);
    m_label->setFont(systemFont(12, QFont::DemiBold));
    m_label->setWordWrap(true);
    text->addWidget(m_label);
    // Each call adds one wrapped label under the previous one, so the order of the calls below is
    // the order on screen.
    const auto detail = [&](Palette::Color color) {
        auto *label = new Label(QString(), color, this);
        label->setFont(systemFont(10));
        label->setWordWrap(true);
        text->addWidget(label);
        return label;
    };
    m_cast = detail(Palette::Color::muted);
    m_shots = detail(Palette::Color::muted);
    m_warnings = detail(Palette::Color::amber);

    // The notice and the revision text are separate widgets in the same column; setScene() shows
    // and hides them together.
    m_changed = new QWidget(this);
    auto *changedRow = new QHBoxLayout(m_changed);
    changedRow->setContentsMargins(0, 0, 0, 0);
    changedRow->setSpacing(4);
    changedRow->addWidget(new Symbol(u"exclamationmark.triangle"_s, Palette::Color::amber, 11, m_changed));
    auto *changedLabel = new Label(u"Scene heading changed"_s, Palette::Color::amber, m_changed);
    changedLabel->setFont(systemFont(11, QFont::DemiBold));
    changedRow->addWidget(changedLabel);
    changedRow->addStretch();
    text->addWidget(m_changed);
    m_revision = new Label(QString(), Palette::Color::muted, this);
    m_revision->setFont(systemFont(11));
    m_revision->setWordWrap(true);
    text->addWidget(m_revision);

    m_buttons = new QWidget(this);
    auto *buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 3, 0, 0);
    buttons->setSpacing(7);
    m_script = new QPushButton(u"Script"_s, m_buttons);
    m_script->setToolTip(u"Open scene in script"_s);
    connect(m_script, &QPushButton::clicked, this, [this] {
        // The scene is copied out, so the one passed on stays intact if the call leads to a refill
        // of this row. When there is no script scene, the click does nothing.
        if (const std::optional<ScriptScene> scene = m_scene.scene)
            m_view.openScene(*scene);
    });
    m_storyboard = new QPushButton(u"Storyboard"_s, m_buttons);
    m_storyboard->setToolTip(u"Open scene storyboard"_s);
    connect(m_storyboard, &QPushButton::clicked, this, [this] {
        const QUuid id = m_scene.id;
        m_view.openBoard(id);
    });
    m_moveToDay = new QToolButton(m_buttons);
    m_moveToDay->setText(u"Move to Day"_s);
    m_moveToDay->setFont(systemFont(11, QFont::DemiBold));
    m_moveToDay->setPopupMode(QToolButton::InstantPopup);
    m_moveMenu = new QMenu(m_moveToDay);
    // Filled as it opens: a row handed on while scrolling would otherwise remake every day's item.
    connect(m_moveMenu, &QMenu::aboutToShow, this, &ScheduledRow::rebuildMoveMenu);
    m_moveToDay->setMenu(m_moveMenu);
    for (QPushButton *button : {m_script, m_storyboard}) {
        button->setFont(systemFont(11));
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addWidget(m_moveToDay);
    buttons->addStretch();
    text->addWidget(m_buttons);
    // The stretch gives the texts all the width that the handle and the actions button leave over.
    // That width decides where they wrap, and so how tall the row is.
    row->addLayout(text, 1);
    row->addSpacing(4);

    auto *actionsBox = new QVBoxLayout;
    m_actions = new IconButton(u"ellipsis.circle"_s, QString(), 22, Palette::Color::muted, {}, this);
    m_actions->setPopupMode(QToolButton::InstantPopup);
    m_actionsMenu = new QMenu(m_actions);
    m_actions->setMenu(m_actionsMenu);
    actionsBox->addWidget(m_actions);
    actionsBox->addStretch();
    row->addLayout(actionsBox);

    // A scene dropped on the row goes just above it.
    new SceneDrag::Target(
        this, [this](const QStringList &texts) { return m_view.wouldTake(texts, m_scene.id); },
        [this](const QStringList &texts) {
            const QUuid day = m_day.id;
            const QUuid before = m_scene.id;
            return m_view.drop(texts, day, before);
        });
}

// Safe to call again and again on the same row: each widget is set or hidden for the new scene, so
// nothing of the previous one stays in view. The scene, the day and the other days are stored
// because the click, drop and menu handlers read them later.
void ScheduledRow::setScene(const ShootScene &scene, const ShootSchedule::RowLines &lines, int index,
                            const ShootDay &day, const QList<ShootDay> &otherDays)
{
    m_scene = scene;
    m_day = day;
    m_otherDays = otherDays;
    // Without this the handle would go on dragging the scene the row showed before.
    m_drag->setScene(scene.id);
    setText(m_label, lines.label);
    const QString handle = u"Drag to reorder %1"_s.arg(lines.label);
    // The name and the tooltip are always set together, so comparing the name is enough for both.
    if (m_handle->accessibleName() != handle) {
        m_handle->setAccessibleName(handle);
        m_handle->setToolTip(handle);
    }

    setText(m_cast, lines.cast);
    // A hidden label takes neither its line nor the column's spacing of 5, so a scene without cast
    // leaves no gap.
    setShown(m_cast, !lines.cast.isEmpty());
    setText(m_shots, lines.shots);
    setShown(m_shots, !lines.shots.isEmpty());
    setText(m_warnings, lines.warnings);
    setShown(m_warnings, !lines.warnings.isEmpty());
    // The test is whether a revision exists, not whether it has text: an empty one still shows the
    // notice. Without one, the revision label is emptied as well as hidden.
    setShown(m_changed, lines.revision.has_value());
    setText(m_revision, lines.revision.value_or(QString()));
    setShown(m_revision, lines.revision.has_value());

    // Script, Storyboard and Move to Day go together when the scene is not live; the actions menu
    // stays, so the scene can still be reordered or unassigned.
    setShown(m_buttons, lines.live);
    // With no other day the menu would open empty, so the button is disabled and its tooltip tells
    // what is needed first.
    m_moveToDay->setEnabled(!otherDays.isEmpty());
    m_moveToDay->setToolTip(otherDays.isEmpty() ? u"Create another shoot day to move this scene."_s
                                                : u"Move scene to another shoot day"_s);
    const QString actions = u"Schedule actions for %1"_s.arg(lines.label);
    if (m_actions->accessibleName() != actions) {
        m_actions->setAccessibleName(actions);
        m_actions->setToolTip(actions);
    }
    // The count comes from the day's own list of ids, which decides whether a later place exists.
    rebuildActions(index, day.sceneIDs.size(), lines.revision.has_value());
}

// Runs each time the menu is about to open, so it lists the days given by the latest setScene().
// The target's id is captured by value, because m_otherDays may be replaced before the action is
// done; the scene and its present day are read when the action is triggered.
void ScheduledRow::rebuildMoveMenu()
{
    m_moveMenu->clear();
    for (const ShootDay &other : std::as_const(m_otherDays)) {
        m_moveMenu->addAction(ShootSchedule::dayTitle(other), this, [this, to = other.id] {
            const QUuid scene = m_scene.id;
            const QUuid from = m_day.id;
            m_view.moveToDay(scene, from, to);
        });
    }
}

// Fills the menu afresh on every setScene(), since its first entry and the enabled moves depend on
// the scene and its place.
void ScheduledRow::rebuildActions(int index, qsizetype count, bool headingChanged)
{
    // The ids are copied first: the render that follows an edit may hand the row to another scene.
    m_actionsMenu->clear();
    if (headingChanged) {
        m_actionsMenu->addAction(u"Mark Heading Reviewed"_s, this, [this] {
            const QUuid day = m_day.id, scene = m_scene.id;
            m_view.markHeadingReviewed(day, scene);
        });
    }
    QAction *earlier = m_actionsMenu->addAction(u"Move Earlier"_s, this, [this] {
        const QUuid day = m_day.id, scene = m_scene.id;
        m_view.moveScene(day, scene, -1);
    });
    // The index counts from 0. Of three scenes, 0 can only move later, 1 can move both ways, and 2
    // can only move earlier, as 2 + 1 < 3 fails. A lone scene can do neither.
    earlier->setEnabled(index > 0);
    QAction *later = m_actionsMenu->addAction(u"Move Later"_s, this, [this] {
        const QUuid day = m_day.id, scene = m_scene.id;
        m_view.moveScene(day, scene, +1);
    });
    later->setEnabled(index + 1 < count);
    m_actionsMenu->addSeparator();
    m_actionsMenu->addAction(u"Unassign"_s, this, [this] {
        const QUuid day = m_day.id, scene = m_scene.id;
        m_view.unassign(day, scene);
    });
}

QWidget *ScheduledRow::handle() const
{
    return m_handle;
}

QString ScheduledRow::label() const
{
    return m_label->text();
}

QStringList ScheduledRow::details() const
{
    QStringList lines;
    for (Label *label : {m_cast, m_shots, m_warnings}) {
        // Goes by each label's own hidden flag, so the result is the same whether or not the row
        // is on screen.
        if (!label->isHidden())
            lines << label->text();
    }
    // The wording repeats that of the constructor's label, which is kept in no field; a change to
    // one has to be made to the other.
    if (!m_changed->isHidden())
        lines << u"Scene heading changed"_s << m_revision->text();
    return lines;
}

QToolButton *ScheduledRow::actionsButton() const
{
    return m_actions;
}

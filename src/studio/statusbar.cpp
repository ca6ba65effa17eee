/*
 * Feeds two bars from the shared StudioState. Neither listens for changes itself: Studio::render()
 * calls their render(), which reads the state afresh and updates the widgets. The status bar only
 * displays, while the find bar also writes back: typing, Return, its buttons, Escape and focus
 * changes go to the state first and show in the bar at the next render().
 */
#include "studio/statusbar.h"

#include "library/library.h"
#include "library/studiofigures.h"
#include "library/studiostate.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

using namespace StudioWidgets;

namespace {

// The small drawn dot between the status bar's items.
class Dot : public QWidget {
public:
    explicit Dot(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(3, 3);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::of(Palette::Color::line, palette()));
        painter.drawEllipse(rect());
    }
};

} // namespace

StatusBar::StatusBar(StudioState &state, QWidget *parent)
    : Fill(Palette::Color::top, parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("statusBar"));
    setFixedHeight(31);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(15, 0, 15, 0);
    row->setSpacing(13);
    auto *saved = new QWidget(this);
    auto *savedRow = new QHBoxLayout(saved);
    savedRow->setContentsMargins(0, 0, 0, 0);
    savedRow->setSpacing(6);
    m_savedIcon = new Symbol(QStringLiteral("checkmark.circle"), Palette::Color::text, 11, saved);
    m_saved = new Label(QString(), Palette::Color::muted, saved);
    m_saved->setFont(systemFont(10, QFont::Medium));
    savedRow->addWidget(m_savedIcon);
    savedRow->addWidget(m_saved);
    row->addWidget(saved);
    row->addStretch(1);
    m_figures = new QWidget(this);
    auto *figures = new QHBoxLayout(m_figures);
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(13);
    row->addWidget(m_figures);
}

void StatusBar::render()
{
    const Library &library = m_state.library();
    if (library.saved()) {
        m_savedIcon->setSymbol(QStringLiteral("checkmark.circle"), Palette::Color::text);
        m_saved->setText(tr("Saved locally"));
    } else {
        m_savedIcon->setSymbol(QStringLiteral("circle.dotted"), Palette::Color::amber);
        m_saved->setText(tr("Unsaved changes"));
    }

    const ScriptAnalysis analysis = library.analysis();
    QStringList shown;
    if (m_state.workspace() == Workspace::script) {
        shown << tr("Tab changes element") << StudioFigures::wordCount(analysis.words);
    } else {
        // A project without planning counts as having no shots.
        const Draft draft = library.draft();
        shown << StudioFigures::shotCount(draft.planning ? draft.planning->shots.size() : 0);
    }
    shown << StudioFigures::pageSummary(analysis) << StudioFigures::sceneCount(analysis.scenes.size());
    // The saved state above is refreshed on every call, but the labels stay as they are when the
    // strings match. The first call always gets past this, since m_shown starts empty and the new
    // list never is.
    if (shown == m_shown)
        return;
    m_shown = shown;

    // Rebuilt only when a figure changed: a label per item with a dot between neighbours.
    QLayout *figures = m_figures->layout();
    // takeAt() hands over the layout item but leaves its widget a child of m_figures, so both are
    // deleted here; without the first delete the old labels would stay on screen. It returns null
    // once the layout is empty, which ends the loop.
    while (QLayoutItem *item = figures->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // Three strings give label, dot, label, dot, label: the first has no dot before it and
        // none follows the last.
        if (i > 0)
            figures->addWidget(new Dot(m_figures));
        auto *label = new Label(shown.at(i), Palette::Color::muted, m_figures);
        label->setFont(systemFont(10, QFont::Medium));
        figures->addWidget(label);
    }
}

QString StatusBar::savedText() const
{
    return m_saved->text();
}

QStringList StatusBar::figures() const
{
    return m_shown;
}

// ---------------------------------------------------------------------------------------------- //

FindBar::FindBar(StudioState &state, QWidget *parent)
    : Fill(Palette::Color::top, parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("findBar"));
    setFixedHeight(40);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(10);
    row->addWidget(new Symbol(QStringLiteral("magnifyingglass"), Palette::Color::muted, 13, this));

    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("findField"));
    m_field->setFrame(false);
    m_field->setPlaceholderText(tr("Find in script"));
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Only the field's own background is made clear; a style sheet would fix its text colour to
    // the appearance of the moment.
    QPalette clear = m_field->palette();
    clear.setBrush(QPalette::Base, Qt::transparent);
    m_field->setPalette(clear);
    m_field->installEventFilter(this);
    // textEdited comes only from the user's editing, not from setText(), so the text that render()
    // puts in the field is not sent back as a new query.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) { m_state.setQuery(text); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { m_state.jumpMatch(+1); });
    row->addWidget(m_field, 1);

    m_count = new Label(QString(), Palette::Color::muted, this);
    m_count->setFont(systemFont(11));
    row->addWidget(m_count);

    m_previous = new IconButton(QStringLiteral("chevron.up"), tr("Previous Match"), 26, Palette::Color::muted,
                                [this] { m_state.jumpMatch(-1); }, this);
    m_next = new IconButton(QStringLiteral("chevron.down"), tr("Next Match"), 26, Palette::Color::muted,
                            [this] { m_state.jumpMatch(+1); }, this);
    row->addWidget(m_previous);
    row->addWidget(m_next);

    m_replace = new QPushButton(tr("Replace…"), this);
    m_replace->setFont(systemFont(11));
    connect(m_replace, &QPushButton::clicked, this, [this] { m_state.setRewriteMode(RewriteMode::replace); });
    row->addWidget(m_replace);

    m_close = new IconButton(QStringLiteral("xmark"), tr("Close Search"), 26, Palette::Color::muted,
                             [this] { m_state.closeSearch(); }, this);
    row->addWidget(m_close);
}

void FindBar::render()
{
    // The field is drawn on the bar, in the text colours of the appearance in force.
    const QColor text = Palette::of(Palette::Color::text, palette());
    // Starts from the field's own palette so that the transparent base set in the constructor
    // survives. Comparing first avoids a palette change on every render.
    if (m_field->palette().color(QPalette::Text) != text) {
        QPalette colours = m_field->palette();
        colours.setColor(QPalette::Text, text);
        colours.setColor(QPalette::PlaceholderText, Palette::of(Palette::Color::muted, palette()));
        m_field->setPalette(colours);
    }
    // setText() moves the cursor to the end, so it is left out when the text already matches;
    // otherwise typing in the middle of the query would throw the cursor to the end at the next
    // render().
    if (m_field->text() != m_state.query())
        m_field->setText(m_state.query());
    const qsizetype matches = m_state.library().matches(m_state.query()).size();
    m_count->setText(StudioFigures::matchCount(m_state.query(), matches, m_state.currentMatch()));
    m_previous->setEnabled(matches > 0);
    m_next->setEnabled(matches > 0);
    // A request for the keyboard is met once the bar is visible. The focus check matters: without
    // it each render() would select all the text again, and the next letter typed would replace
    // the whole query.
    if (m_state.searchField() && isVisible() && !m_field->hasFocus()) {
        m_field->setFocus(Qt::OtherFocusReason);
        m_field->selectAll();
    }
}

QString FindBar::countText() const
{
    return m_count->text();
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            m_state.closeSearch();
            // Consumed, so neither the field nor its parents act on the same Escape.
            return true;
        }
        // The flag follows the real focus. Clearing it on the way out keeps the next render() from
        // pulling the keyboard back into the field, and both events still go on to the field
        // itself.
        if (event->type() == QEvent::FocusIn)
            m_state.setSearchField(true);
        else if (event->type() == QEvent::FocusOut)
            m_state.setSearchField(false);
    }
    return Fill::eventFilter(watched, event);
}

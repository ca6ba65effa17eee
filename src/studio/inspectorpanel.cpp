/*
 * Builds a side panel of three pages (draft figures, project notes, snapshot history) and keeps it
 * in step with a shared StudioState. The fixed widgets are made once in the constructor, which
 * leaves the figures empty; render() then fills in the page that is showing. Clicks and typing do
 * not change the figures directly: they go to the state or its library, and the panel shows the
 * result at the next render(). Cast and snapshot rows are the exception to the fixed widgets,
 * being thrown away and made again when their names or ids change.
 */
#include "studio/inspectorpanel.h"

#include "library/inspectorfigures.h"
#include "library/library.h"
#include "library/studiofigures.h"
#include "library/studiostate.h"
#include "widgets/symbols.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/toolsymbols.h"

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

GoalBar::GoalBar(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(4);
    setAccessibleName(u"Word goal"_s);
}

void GoalBar::setFraction(double fraction)
{
    // A fraction past the goal stops at a full bar: 1.4 becomes 1.0, and a negative one becomes 0.
    m_fraction = std::clamp(fraction, 0.0, 1.0);
    update();
}

void GoalBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::of(Palette::Color::line, palette()));
    painter.drawRoundedRect(rect(), 2, 2);
    // The full-width track is already painted, and the accent goes over its left part: at a width
    // of 200 and a fraction of 0.25 it covers 50. At zero nothing is drawn over the track.
    if (m_fraction > 0) {
        painter.setBrush(Palette::of(Palette::Color::accent, palette()));
        painter.drawRoundedRect(QRectF(0, 0, width() * m_fraction, height()), 2, 2);
    }
}

namespace {

QWidget *scrolled(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    // The content takes the viewport's width, so with the horizontal bar off its labels have to
    // wrap or shorten to fit.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership here, whatever parent the content was built with.
    scroll->setWidget(content);
    return scroll;
}

// The menu starts empty; the caller adds its actions through menu().
QToolButton *ellipsisMenu(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    // A press opens the menu straight away, so the button needs no click handler of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0; }"_s);
    button->setIcon(Symbols::themed(u"ellipsis"_s, Palette::Color::muted, 14));
    button->setFixedSize(24, 24);
    // QToolButton does not take ownership of its menu, so the button is made its parent and both
    // go together.
    button->setMenu(new QMenu(button));
    return button;
}

// Empties a list of row widgets. Lists that point to buttons inside those rows must be cleared by
// the caller as well, or they would hold dangling pointers.
void clearRows(QList<QWidget *> &widgets)
{
    for (QWidget *widget : std::as_const(widgets)) {
        // Hiding takes the row out of the layout now, while deleteLater() waits for the event
        // loop, so a row whose own click or menu led here is not destroyed during its signal.
        widget->hide();
        widget->deleteLater();
    }
    widgets.clear();
}

} // namespace

InspectorPanel::InspectorPanel(StudioState &state, QWidget *parent)
    : Fill(Palette::Color::rail, parent)
    , m_state(state)
{
    initToolSymbols();
    setObjectName(u"inspector"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *picker = new QHBoxLayout;
    picker->setContentsMargins(12, 13, 12, 13);
    picker->setSpacing(0);
    m_tabs = new QButtonGroup(this);
    m_tabs->setExclusive(true);
    // A tab's id is its place in allInspectors(). The click handler turns the id back into an
    // inspector, and render() uses the same number for both the tab and the page.
    for (Inspector inspector : allInspectors()) {
        auto *tab = new RowButton(this, 0.22, 5);
        tab->setOutlined(true);
        tab->setText(rawValue(inspector));
        tab->setAccessibleName(rawValue(inspector));
        tab->setCheckable(true);
        tab->setAccessibleDescription(u"Inspector"_s);
        tab->setMinimumHeight(24);
        auto *face = new QHBoxLayout(tab);
        face->setContentsMargins(8, 3, 8, 3);
        auto *title = new Label(rawValue(inspector), Palette::Color::text, tab);
        title->setFont(systemFont(12));
        title->setAlignment(Qt::AlignCenter);
        face->addWidget(title);
        m_tabs->addButton(tab, int(allInspectors().indexOf(inspector)));
        picker->addWidget(tab);
    }
    // idClicked comes from clicks and not from setChecked(), so render() can check a tab without
    // setting the inspector again.
    connect(m_tabs, &QButtonGroup::idClicked, this,
            [this](int id) { m_state.setInspector(allInspectors().value(id)); });
    column->addLayout(picker);
    column->addWidget(new Rule(Qt::Horizontal, this));

    // The pages must be added in the order of allInspectors(), since render() picks them by that
    // index. Only the draft page is scrolled as a whole: the notes editor scrolls itself, and the
    // history page scrolls its list so that its two buttons stay in view.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(scrolled(buildDraft(), m_pages));
    m_pages->addWidget(buildNotes());
    m_pages->addWidget(buildHistory());
    column->addWidget(m_pages, 1);
}

// Builds the draft page with its figures blank and no cast rows; renderDraft() supplies both.
QWidget *InspectorPanel::buildDraft()
{
    auto *page = new Fill(Palette::Color::rail, this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(20);

    auto *elements = new QVBoxLayout;
    elements->setSpacing(11);
    elements->addWidget(sectionLabel(u"ELEMENTS"_s, u"textformat"_s, page));
    auto *list = new QVBoxLayout;
    list->setSpacing(2);
    // Counts along with allElements(): the first element gets Qt::Key_0 + 1, which is Key_1, so it
    // shows Ctrl+Alt+1. The digit keys are consecutive up to Key_9; a tenth element would land on
    // Key_Colon.
    int number = 1;
    for (Element element : allElements()) {
        auto *button = new RowButton(page);
        // A click toggles the check by itself; renderDraft() sets it again from the active
        // element.
        button->setCheckable(true);
        button->setToolTip(u"Set current line to "_s + rawValue(element));
        button->setAccessibleName(rawValue(element));
        auto *row = new QHBoxLayout(button);
        row->setContentsMargins(6, 7, 6, 7);
        row->setSpacing(9);
        auto *symbol = new Symbol(icon(element), Palette::Color::muted, 11, button);
        symbol->setFixedWidth(16);
        row->addWidget(symbol);
        auto *name = new Label(rawValue(element), Palette::Color::text, button);
        name->setFont(systemFont(11, QFont::Medium));
        row->addWidget(name);
        row->addStretch();
        // The same shortcut the Screenplay menu gives the element, in this desktop's spelling.
        const QKeySequence shortcut(Qt::CTRL | Qt::ALT | Qt::Key(Qt::Key_0 + number++));
        auto *keys = new Label(shortcut.toString(QKeySequence::NativeText), Palette::Color::muted, button);
        keys->setFont(monospacedFont(9));
        row->addWidget(keys);
        button->setMinimumHeight(28);
        connect(button, &QAbstractButton::clicked, this, [this, element] {
            // The workspace changes first, so that the script is the current one when the editor
            // is asked to apply the element.
            m_state.switchWorkspace(Workspace::script);
            m_state.requestEditor(EditorCommand::applying(element));
        });
        list->addWidget(button);
        // Kept in the order of allElements(), because renderDraft() matches buttons to elements by
        // index.
        m_elements.append(button);
    }
    elements->addLayout(list);
    column->addLayout(elements);
    column->addWidget(new Rule(Qt::Horizontal, page));

    auto *goal = new QVBoxLayout;
    goal->setSpacing(12);
    auto *goalHeader = new QHBoxLayout;
    goalHeader->addWidget(sectionLabel(u"WORD GOAL"_s, u"scope"_s, page));
    goalHeader->addStretch();
    m_goalMenu = ellipsisMenu(page);
    m_goalMenu->setAccessibleName(u"Word goal"_s);
    for (int preset : InspectorFigures::goalPresets()) {
        m_goalMenu->menu()->addAction(InspectorFigures::goalWords(preset), this, [this, preset] {
            // Only the draft changes here; the goal text and bar follow in renderDraft(). The
            // preset is captured by value, as the action runs long after this loop.
            m_state.library().update([preset](Draft &draft) { draft.goal = preset; });
        });
    }
    goalHeader->addWidget(m_goalMenu);
    goal->addLayout(goalHeader);
    auto *count = new QHBoxLayout;
    count->setSpacing(4);
    m_wordCount = new Label(QString(), Palette::Color::text, page);
    m_wordCount->setFont(titleFont(25, QFont::Medium));
    // The count is set at 25 and the goal at 10, so both are aligned on the baseline to read as
    // one line.
    count->addWidget(m_wordCount, 0, Qt::AlignBaseline);
    m_goal = new Label(QString(), Palette::Color::muted, page);
    m_goal->setFont(systemFont(10));
    count->addWidget(m_goal, 0, Qt::AlignBaseline);
    count->addStretch();
    goal->addLayout(count);
    m_goalBar = new GoalBar(page);
    goal->addWidget(m_goalBar);
    m_pageSummary = new Label(QString(), Palette::Color::muted, page);
    m_pageSummary->setFont(systemFont(10));
    goal->addWidget(m_pageSummary);
    column->addLayout(goal);
    column->addWidget(new Rule(Qt::Horizontal, page));

    auto *cast = new QVBoxLayout;
    cast->setSpacing(11);
    cast->addWidget(sectionLabel(u"CAST"_s, u"person.2"_s, page));
    m_castEmpty = new Label(u"Character cues appear here."_s, Palette::Color::muted, page);
    m_castEmpty->setFont(systemFont(11));
    cast->addWidget(m_castEmpty);
    // An empty layout that holds the place of the cast rows, below the message; addCastRow()
    // appends to it.
    m_castRows = new QVBoxLayout;
    m_castRows->setSpacing(4);
    cast->addLayout(m_castRows);
    column->addLayout(cast);
    // Takes up the spare height, so the sections stay together at the top.
    column->addStretch(1);
    return page;
}

QWidget *InspectorPanel::buildNotes()
{
    auto *page = new Fill(Palette::Color::rail, this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(sectionLabel(u"PROJECT NOTES"_s, u"text.book.closed"_s, page));
    m_notes = new QPlainTextEdit(page);
    m_notes->setAccessibleName(u"Project Notes"_s);
    m_notes->setFont(systemFont(13));
    m_notes->setFrameShape(QFrame::NoFrame);
    m_notes->document()->setDocumentMargin(5);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_notes->toPlainText();
        // textChanged also fires when render() puts the draft's notes into the editor. The texts
        // are equal then, so nothing is written back and the two cannot chase each other.
        if (text != m_state.library().draft().notes)
            m_state.library().update([text](Draft &draft) { draft.notes = text; });
    });
    column->addWidget(m_notes, 1);
    return page;
}

QWidget *InspectorPanel::buildHistory()
{
    auto *page = new Fill(Palette::Color::rail, this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    m_saveSnapshot = new QPushButton(u"Save Snapshot\u2026"_s, page);
    m_saveSnapshot->setIcon(Symbols::themed(u"camera"_s, Palette::Color::text, 12));
    // No snapshot id and an empty name stand for a new snapshot; Rename in renderHistory() passes
    // the id and name of an existing one. Each click makes a fresh request id, so two requests in
    // a row still differ.
    connect(m_saveSnapshot, &QPushButton::clicked, this,
            [this] { m_state.setSnapshotEdit(SnapshotEdit{QUuid::createUuid(), std::nullopt, QString()}); });
    column->addWidget(m_saveSnapshot, 0, Qt::AlignLeft);
    m_compare = new QPushButton(u"Compare Revisions"_s, page);
    m_compare->setIcon(Symbols::themed(u"doc.on.doc"_s, Palette::Color::text, 12));
    // Asks for a comparison without choosing a snapshot, where the action in a snapshot's row
    // names its own.
    connect(m_compare, &QPushButton::clicked, this,
            [this] { m_state.setComparison(ComparisonRequest{QUuid::createUuid(), std::nullopt}); });
    column->addWidget(m_compare, 0, Qt::AlignLeft);

    auto *list = new Fill(Palette::Color::rail, page);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(9);
    m_historyEmpty = new Label(u"Save a snapshot before revising so you can return to this draft."_s,
                               Palette::Color::muted, list);
    m_historyEmpty->setFont(systemFont(12));
    m_historyEmpty->setWordWrap(true);
    rows->addWidget(m_historyEmpty);
    m_historyRows = new QVBoxLayout;
    m_historyRows->setSpacing(9);
    rows->addLayout(m_historyRows);
    rows->addStretch(1);
    column->addWidget(scrolled(list, page), 1);
    return page;
}

// Brings the tab, the page and that page's contents in line with the state. The other two pages
// are left as they were and catch up when render() runs with their inspector chosen.
void InspectorPanel::render()
{
    const int tab = int(allInspectors().indexOf(m_state.inspector()));
    if (QAbstractButton *button = m_tabs->button(tab))
        button->setChecked(true);
    m_pages->setCurrentIndex(tab);
    switch (m_state.inspector()) {
    case Inspector::draft:
        renderDraft();
        break;
    case Inspector::notes: {
        const QString notes = m_state.library().draft().notes;
        // setPlainText() resets the cursor and the editor's undo history, so it is called only for
        // a text that came from elsewhere. After the writer's own typing the draft already holds
        // the same text, and the cursor stays put.
        if (m_notes->toPlainText() != notes)
            m_notes->setPlainText(notes);
        break;
    }
    case Inspector::history:
        renderHistory();
        break;
    }
}

void InspectorPanel::renderDraft()
{
    const ScriptAnalysis analysis = m_state.library().analysis();
    const int goal = m_state.library().draft().goal;
    const std::optional<Element> active = m_state.activeElement();
    for (qsizetype i = 0; i < m_elements.size(); ++i) {
        // Without an active element no button is checked.
        const bool current = active && allElements().at(i) == *active;
        m_elements.at(i)->setChecked(current);
        // Only the colour changes; the symbol is given its own name back.
        if (auto *symbol = m_elements.at(i)->findChild<Symbol *>())
            symbol->setSymbol(symbol->name(), current ? Palette::Color::accent : Palette::Color::muted);
    }
    m_wordCount->setText(InspectorFigures::groupedCount(analysis.words));
    m_goal->setText(u"/ "_s + InspectorFigures::goalWords(goal));
    m_goalBar->setFraction(InspectorFigures::goalFraction(analysis.words, goal));
    m_goalBar->setAccessibleDescription(InspectorFigures::goalAccessibilityValue(analysis.words, goal));
    m_pageSummary->setText(StudioFigures::pageSummary(analysis));

    m_castEmpty->setVisible(analysis.characters.isEmpty());
    // Rows are made again only when the set of names changes; each row shows its figures anew on
    // every render, so a line typed for a character counts at once.
    QStringList names;
    for (const CharacterStat &stat : analysis.characterStats)
        names.append(stat.name);
    // The comparison goes by order too: going from ANNA, BEN to BEN, ANNA makes the rows again.
    // This keeps row i belonging to characterStats entry i, which the loop below relies on.
    if (names != m_castNames || m_castWidgets.size() != names.size()) {
        clearRows(m_castWidgets);
        // These buttons are children of the rows just cleared, so the pointers must go with them.
        m_castFind.clear();
        m_castBible.clear();
        m_castNames = names;
        for (const CharacterStat &stat : analysis.characterStats)
            addCastRow(stat.name);
    }
    for (qsizetype i = 0; i < m_castWidgets.size(); ++i) {
        const CharacterStat &stat = analysis.characterStats.at(i);
        auto *row = m_castWidgets.at(i);
        // The labels are found by the object names given in addCastRow(), and the result is used
        // unchecked, so a name changed there must be changed here and in castFigures() too.
        row->findChild<Label *>(u"castFigures"_s)
            ->setText(InspectorFigures::castFigures(stat.dialogueWords, stat.sceneCount()));
        row->findChild<Label *>(u"castCues"_s)->setText(QString::number(stat.cues));
    }
}

// Adds one row with its figures and cue count blank; renderDraft() writes them right after.
void InspectorPanel::addCastRow(const QString &characterName)
{
    // The message label's parent is the draft page, so the row gets the same parent as the rest of
    // the section.
    auto *row = new QWidget(m_castEmpty->parentWidget());
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    auto *find = new RowButton(row);
    find->setToolTip(u"Find %1 in the script"_s.arg(characterName));
    find->setAccessibleName(characterName);
    find->setMinimumHeight(30);
    auto *label = new QHBoxLayout(find);
    label->setContentsMargins(0, 0, 0, 0);
    label->setSpacing(8);
    auto *badge = new Label(InspectorFigures::badgeLetter(characterName), Palette::Color::accent, find);
    badge->setFont(systemFont(10, QFont::DemiBold));
    badge->setFixedSize(23, 23);
    badge->setAlignment(Qt::AlignCenter);
    label->addWidget(badge);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new Label(characterName, Palette::Color::text, find);
    name->setFont(systemFont(11));
    // A long name is shortened to the panel's width; the tooltip still has it in full.
    name->setElided(true);
    texts->addWidget(name);
    auto *figures = new Label(QString(), Palette::Color::muted, find);
    figures->setObjectName(u"castFigures"_s);
    figures->setFont(monospacedFont(9));
    texts->addWidget(figures);
    label->addLayout(texts, 1);
    auto *cues = new Label(QString(), Palette::Color::muted, find);
    cues->setObjectName(u"castCues"_s);
    cues->setFont(monospacedFont(10));
    label->addWidget(cues);
    // The name is copied into the handler, because the reference points into an analysis that ends
    // with renderDraft().
    connect(find, &QAbstractButton::clicked, this, [this, characterName] { m_state.findCharacter(characterName); });
    line->addWidget(find, 1);

    // Stands beside the find button and not inside it, so that each has its own clicks.
    auto *bible = new QToolButton(row);
    bible->setAutoRaise(true);
    bible->setFixedSize(22, 22);
    bible->setIcon(Symbols::themed(u"person.text.rectangle"_s, Palette::Color::muted, 11));
    bible->setToolTip(u"Open character bible for %1"_s.arg(characterName));
    connect(bible, &QToolButton::clicked, this,
            [this, characterName] { m_state.setCharacterFocus(CharacterFocus{characterName}); });
    line->addWidget(bible);
    m_castRows->addWidget(row);
    // The three lists grow together: entry i of each belongs to the same character.
    m_castWidgets.append(row);
    m_castFind.append(find);
    m_castBible.append(bible);
}

// Shows the draft's snapshots, with the empty message and the Compare button following whether
// there are any.
void InspectorPanel::renderHistory()
{
    const Draft draft = m_state.library().draft();
    m_historyEmpty->setVisible(draft.snapshots.isEmpty());
    m_compare->setEnabled(!draft.snapshots.isEmpty());
    QList<QUuid> ids;
    QStringList titles;
    for (const Snapshot &snapshot : draft.snapshots) {
        ids.append(snapshot.id);
        titles.append(InspectorFigures::snapshotTitle(snapshot));
    }
    // An added, removed, reordered or renamed snapshot changes one of the two lists. Otherwise the
    // rows stay, and with them a menu that may be open. With no snapshots at first, both pairs are
    // empty and nothing is built.
    if (ids == m_builtSnapshots && titles == m_snapshotTitles)
        return;
    clearRows(m_historyWidgets);
    // The menu buttons belong to the rows just cleared, as with the cast.
    m_snapshotMenus.clear();
    m_builtSnapshots = ids;
    m_snapshotTitles = titles;
    for (const Snapshot &snapshot : draft.snapshots) {
        auto *row = new Fill(Palette::Color::card, m_historyEmpty->parentWidget());
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(8, 8, 8, 8);
        line->setSpacing(8);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto *title = new Label(InspectorFigures::snapshotTitle(snapshot), Palette::Color::text, row);
        title->setFont(systemFont(11, QFont::DemiBold));
        title->setLineLimit(2);
        texts->addWidget(title);
        auto *subtitle = new Label(InspectorFigures::snapshotSubtitle(snapshot), Palette::Color::muted, row);
        subtitle->setFont(systemFont(10));
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        QToolButton *actions = ellipsisMenu(row);
        actions->setAccessibleName(u"Actions for "_s + snapshot.label());
        // The id is copied into the action, since the loop's snapshot refers to a local draft that
        // is gone when the menu is used. The two actions below copy the whole snapshot for the
        // same reason.
        actions->menu()->addAction(u"Compare to Current Script"_s, this, [this, id = snapshot.id] {
            m_state.setComparison(ComparisonRequest{QUuid::createUuid(), id});
        });
        actions->menu()->addAction(u"Rename\u2026"_s, this, [this, snapshot] {
            // A snapshot without a name of its own passes an empty one, not the title shown in the
            // row.
            m_state.setSnapshotEdit(SnapshotEdit{QUuid::createUuid(), snapshot.id, snapshot.name.value_or(QString())});
        });
        actions->menu()->addAction(u"Restore\u2026"_s, this, [this, snapshot] { m_state.setRestore(snapshot); });
        line->addWidget(actions);
        m_historyRows->addWidget(row);
        m_historyWidgets.append(row);
        m_snapshotMenus.append(actions);
    }
}

// The answers from here on come from the widgets and lists, not from the state, so they give what
// was last rendered.
QString InspectorPanel::wordCountText() const { return m_wordCount->text(); }
QString InspectorPanel::goalText() const { return m_goal->text(); }
QString InspectorPanel::pageSummary() const { return m_pageSummary->text(); }
// One text per cast row, in the order shown.
QStringList InspectorPanel::castFigures() const
{
    QStringList figures;
    for (QWidget *row : m_castWidgets)
        figures.append(row->findChild<Label *>(u"castFigures"_s)->text());
    return figures;
}

// isHidden() looks at the label's own flag, where isVisible() would also be false while the panel
// or its page is not showing. The message can therefore be read before the window is on screen.
QString InspectorPanel::castMessage() const { return m_castEmpty->isHidden() ? QString() : m_castEmpty->text(); }
QString InspectorPanel::historyMessage() const
{
    return m_historyEmpty->isHidden() ? QString() : m_historyEmpty->text();
}
// The titles as of the last rebuild in renderHistory(), in the draft's order.
QStringList InspectorPanel::snapshotTitles() const { return m_snapshotTitles; }

// The scene breakdown form: heading, fields, cast, tags and notes of the selected scene.
#include "production/scenebreakdownview.h"

#include "library/library.h"
#include "library/studiofigures.h"
#include "library/studiostate.h"
#include "production/breakdowntaglist.h"
#include "production/productionview.h"
#include "production/tagoccurrencerow.h"
#include "widgets/cardframe.h"
#include "widgets/growingtextedit.h"
#include "widgets/symbols.h"
#include "widgets/unavailableview.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace StudioWidgets;
using namespace Qt::StringLiterals;
using SceneBreakdown::Field;

namespace {

// The size goes to Qt in pixels despite the parameter's name, and the conversion to int drops any
// fraction, so 27.5 would give 27. The style hint lets Qt fall back to another serif face where
// the named family is not installed.
QFont serifFont(qreal points)
{
    QFont font(u"DejaVu Serif"_s);
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(int(points));
    return font;
}

Label *caption(const QString &text, QWidget *parent)
{
    auto *label = new Label(text, Palette::Color::text, parent);
    label->setFont(systemFont(11, QFont::DemiBold));
    return label;
}

} // namespace

// Builds the empty state and the scrolled form into one column. Both are created once and stay
// alive; render() then shows exactly one of them, depending on whether there is a scene. The
// scroll area starts hidden, so the empty state is what stands there until the first render().
SceneBreakdownView::SceneBreakdownView(ProductionView &production, QWidget *parent)
    : Fill(Palette::Color::canvas, parent)
    , m_production(production)
{
    setObjectName(u"sceneBreakdown"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_empty = new UnavailableView(u"film"_s, u"No scenes to break down"_s,
                                  u"Write a scene heading in your script to start a breakdown."_s, this);
    column->addWidget(m_empty, 1);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new Fill(Palette::Color::canvas);
    auto *pageRow = new QHBoxLayout(page);
    pageRow->setContentsMargins(0, 0, 0, 0);
    // Has to come after m_scroll is created, because buildForm() passes that pointer on to the tag
    // list.
    m_form = buildForm();
    // At most 690 wide, against the leading edge; the rest of the width stays empty.
    pageRow->addWidget(m_form, 1);
    pageRow->addStretch(0);
    m_scroll->setWidget(page);
    column->addWidget(m_scroll, 1);
    m_scroll->hide();
}

// Creates the form's widgets a single time, without scene data. render() later changes only their
// text and visibility, so whatever it has to reach is kept in a member or, for the editors, in
// m_fields.
QWidget *SceneBreakdownView::buildForm()
{
    auto *form = new QWidget;
    form->setObjectName(u"breakdownForm"_s);
    form->setMaximumWidth(690);
    auto *stack = new QVBoxLayout(form);
    stack->setContentsMargins(25, 25, 25, 25);
    stack->setSpacing(17);

    auto *heading = new QVBoxLayout;
    heading->setSpacing(8);
    m_number = new Label(QString(), Palette::Color::amber, form);
    QFont number = monospacedFont(10, QFont::DemiBold);
    number.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    m_number->setFont(number);
    heading->addWidget(m_number);
    m_location = new Label(QString(), Palette::Color::text, form);
    m_location->setFont(serifFont(27));
    m_location->setWordWrap(true);
    heading->addWidget(m_location);
    m_parts = new Label(QString(), Palette::Color::muted, form);
    m_parts->setFont(monospacedFont(10));
    heading->addWidget(m_parts);
    auto *buttons = new QHBoxLayout;
    m_openScript = new QPushButton(u"Open Script"_s, form);
    m_openBoard = new QPushButton(u"Open Storyboard"_s, form);
    // Tinted when drawn, so an appearance switch re-tints them.
    m_openScript->setIcon(Symbols::themed(u"doc.text"_s, Palette::Color::text, 12));
    m_openBoard->setIcon(Symbols::themed(u"photo.on.rectangle"_s, Palette::Color::text, 12));
    for (QPushButton *button : {m_openScript, m_openBoard}) {
        button->setFont(systemFont(11));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    // The handler reads m_scene at the moment of the click, so this one connection serves
    // whichever scene render() stored last, and does nothing when there is none.
    connect(m_openScript, &QPushButton::clicked, this, [this] {
        if (m_scene)
            m_production.openScene(*m_scene);
    });
    // The storyboard is opened by planning ID rather than by script scene, so this button depends
    // on m_sceneID, which can be empty while m_scene is set.
    connect(m_openBoard, &QPushButton::clicked, this, [this] {
        if (m_sceneID)
            m_production.openBoard(*m_sceneID);
    });
    heading->addLayout(buttons);
    stack->addLayout(heading);
    stack->addWidget(new Rule(Qt::Horizontal, form));

    stack->addWidget(buildField(Field::storyBeat));

    auto *cast = new QVBoxLayout;
    cast->setSpacing(7);
    // Groups the caption with the names so render() can hide both at once when nobody is found.
    // The editable cast field is added to the outer layout instead and therefore stays visible.
    m_cast = new QWidget(form);
    auto *castLines = new QVBoxLayout(m_cast);
    castLines->setContentsMargins(0, 0, 0, 0);
    castLines->setSpacing(7);
    castLines->addWidget(caption(u"Cast in this scene"_s, m_cast));
    m_castNames = new Label(QString(), Palette::Color::amber, m_cast);
    m_castNames->setFont(monospacedFont(11));
    m_castNames->setWordWrap(true);
    castLines->addWidget(m_castNames);
    cast->addWidget(m_cast);
    cast->addWidget(buildField(Field::cast));
    stack->addLayout(cast);

    stack->addWidget(buildField(Field::props));
    stack->addWidget(buildField(Field::wardrobe));
    stack->addWidget(buildField(Field::sound));

    m_tags = new QWidget(form);
    auto *tagLayout = new QVBoxLayout(m_tags);
    tagLayout->setContentsMargins(0, 0, 0, 0);
    tagLayout->setSpacing(BreakdownTagList::spacing);
    tagLayout->addWidget(caption(u"Script tags included in breakdown and packet"_s, m_tags));
    m_tagList = new BreakdownTagList(m_production, m_scroll, m_tags);
    tagLayout->addWidget(m_tagList);
    stack->addWidget(m_tags);

    auto *notes = new QVBoxLayout;
    notes->setSpacing(6);
    notes->addWidget(caption(SceneBreakdown::label(Field::notes), form));
    auto *card = new CardFrame(Palette::Color::card, 5, std::nullopt, form);
    // The fixed height less the 5 pixel margins above and below leaves at most 68 pixels for the
    // notes editor, whatever the length of the text.
    card->setFixedHeight(78);
    auto *inside = new QVBoxLayout(card);
    inside->setContentsMargins(5, 5, 5, 5);
    auto *editor = new GrowingTextEdit(0, 0, card);
    editor->setFont(systemFont(12));
    editor->setAccessibleName(SceneBreakdown::label(Field::notes));
    editor->setObjectName(u"breakdownNotes"_s);
    editor->setEdited([this](const QString &text) { edit(Field::notes, text); });
    // Notes are built here rather than by buildField(), so the editor must be registered by hand:
    // render() looks up an editor for every field and uses it without a null check.
    m_fields.insert(Field::notes, editor);
    inside->addWidget(editor);
    notes->addWidget(card);
    stack->addLayout(notes);
    stack->addStretch(1);
    return form;
}

// Builds one captioned editor and registers it in m_fields under its field, which is how render()
// and field() find it. The box has no parent yet; it gets one when the layout the caller adds it
// to becomes part of the form.
QWidget *SceneBreakdownView::buildField(Field field)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(caption(SceneBreakdown::label(field), box));
    auto *card = new CardFrame(Palette::Color::card, 5, Palette::Color::line, box);
    auto *inside = new QVBoxLayout(card);
    inside->setContentsMargins(8, 8, 8, 8);
    auto *editor = new GrowingTextEdit(1, 3, card);
    editor->setFont(systemFont(12));
    editor->setAccessibleName(SceneBreakdown::label(field));
    // The field is captured by value because the parameter is gone by the time the user types.
    editor->setEdited([this, field](const QString &text) { edit(field, text); });
    m_fields.insert(field, editor);
    inside->addWidget(editor);
    column->addWidget(card);
    return box;
}

// Writes one field's text into the draft through the library, under the scene ID that render()
// stored last. Without an ID there is nothing to file the text under, and it is dropped.
void SceneBreakdownView::edit(Field field, const QString &text)
{
    if (!m_sceneID)
        return;
    // A local copy keeps the write on the scene it was typed for, even if m_sceneID were to change
    // during the update.
    const QUuid id = *m_sceneID;
    m_production.state().library().update(
        [&](Draft &draft) { SceneBreakdown::setText(draft, id, field, text); });
}

// Brings the form in line with the library and the selected scene. There are three outcomes: no
// scene shows the empty state; a scene without a planning ID shows the scroll area with the form
// hidden; a scene with an ID fills the form.
void SceneBreakdownView::render()
{
    Library &library = m_production.state().library();
    const QList<ScriptScene> scenes = library.analysis().scenes;
    const std::optional<ScriptScene> scene = SceneBreakdown::chosenScene(scenes, m_production.state().selectedScene());
    m_empty->setVisible(!scene);
    m_scroll->setVisible(scene.has_value());
    const Draft draft = library.draft();
    const std::optional<QUuid> id = scene ? SceneBreakdown::sceneID(draft, *scene) : std::nullopt;
    m_form->setVisible(id.has_value());
    // Must be compared before m_sceneID is overwritten below. An empty ID counts as different too,
    // so going from scene A to none and back to A starts the form afresh.
    const bool another = id != m_sceneID;
    // Stored ahead of the early return, so that the buttons and edit() stop acting on the previous
    // scene even when there is nothing to fill in.
    m_scene = scene;
    m_sceneID = id;
    if (!scene || !id)
        return;

    if (another) {
        // Another scene is a new form: its fields start afresh, scrolled to the top.
        for (GrowingTextEdit *editor : std::as_const(m_fields)) {
            editor->setText(QString());
            // Without this, undo could bring the previous scene's text back into this scene's
            // field.
            editor->document()->clearUndoRedoStacks();
        }
        m_scroll->verticalScrollBar()->setValue(0);
    }
    const QString number = SceneBreakdown::sceneLabel(*scene);
    // Labels are touched only when their text differs, since render() may run after every
    // keystroke with most of the form unchanged.
    if (m_number->text() != number)
        m_number->setText(number);
    const QString location = StudioFigures::capitalizedWords(scene->location());
    if (m_location->text() != location)
        m_location->setText(location);
    const QString parts = SceneBreakdown::partsLine(*scene, draft.planning->shotCountFor(*id));
    if (m_parts->text() != parts)
        m_parts->setText(parts);

    // Covers the notes as well as the fields from buildField(). The text comes from the draft each
    // time, so the editors never hold the authoritative copy; the placeholder is renewed with it
    // because it depends on the scene.
    for (Field field : SceneBreakdown::allFields()) {
        GrowingTextEdit *editor = m_fields.value(field);
        editor->setText(SceneBreakdown::text(draft, *id, field));
        editor->setPlaceholder(SceneBreakdown::placeholder(field, *scene));
    }

    const QStringList people = SceneBreakdown::people(draft, *scene);
    m_cast->setVisible(!people.isEmpty());
    const QString names = people.join(u", "_s);
    if (m_castNames->text() != names)
        m_castNames->setText(names);

    // Joined again only when the tags, the scenes or the scene shown change: not on a key typed in
    // a field above.
    std::pair<BreakdownTagRowInputs, QUuid> tagsFrom{BreakdownTagRowInputs::of(draft, scenes), *id};
    // m_tagsFrom starts empty, so the first filled render always joins the rows. The scene ID is
    // part of the comparison because the draft and the scenes can be equal while another scene is
    // selected.
    if (tagsFrom != m_tagsFrom) {
        m_tagsFrom = std::move(tagsFrom);
        renderTags(breakdownTagRows(draft, scenes, QSet<QUuid>{*id}));
    }
}

// Hides the caption together with the list when the scene has no tags; the list still receives the
// empty rows, so none of the earlier scene's remain in it.
void SceneBreakdownView::renderTags(const QList<BreakdownTagRow> &rows)
{
    m_tags->setVisible(!rows.isEmpty());
    // The rows in view show their tags' new state at once; the rest when they come into view.
    m_tagList->setTagRows(rows);
}

QList<TagOccurrenceRow *> SceneBreakdownView::tagRows() const
{
    return m_tagList->shownRows();
}

// Reads the label, so it gives the capitalized form on screen, not the script's spelling. render()
// leaves the label alone when it returns early, so the last heading remains then.
QString SceneBreakdownView::headingText() const
{
    return m_location->text();
}

QString SceneBreakdownView::partsLine() const
{
    return m_parts->text();
}

QString SceneBreakdownView::castLine() const
{
    // isHidden() reflects only the explicit hiding done by render(), so the line can be read even
    // while the window itself is not on screen.
    return m_cast->isHidden() ? QString() : m_castNames->text();
}

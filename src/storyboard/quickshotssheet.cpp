// The "Quick Add Shots" sheet.
#include "storyboard/quickshotssheet.h"

#include "model/common.h"
#include "storyboard/storyboardfonts.h"
#include "widgets/studiowidgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

namespace {

// The template preview: a card-coloured panel with one line per row.
class PreviewPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(shape, Palette::of(Palette::Color::card, palette()));
    }
};

// The label's text is also the field's accessible name, so a screen reader announces the field
// with the words shown beside it. The returned row has no parent until the caller adds it to a
// layout.
QHBoxLayout *labelled(const QString &label, QWidget *field, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    auto *name = new Label(label, Palette::Color::text, parent);
    name->setFont(systemFont(12));
    row->addWidget(name);
    row->addWidget(field, 1);
    field->setAccessibleName(label);
    return row;
}

} // namespace

// Fills the pickers and both pages first and calls setMode last, because the refresh it runs reads
// the pickers and the list editor and updates the add button.
QuickShotsSheet::QuickShotsSheet(const std::optional<QUuid> &sceneID, QuickAddMode mode,
                                 const QList<ScriptScene> &scenes, const QList<QUuid> &sceneIDs,
                                 std::function<void(const std::optional<QUuid> &, const QList<Shot> &)> add,
                                 QWidget *parent)
    : QDialog(parent)
    , m_sceneID(sceneID)
    , m_mode(mode)
    , m_sceneIDs(sceneIDs)
    , m_onAdd(std::move(add))
{
    setObjectName(u"quickShotsSheet"_s);
    setWindowTitle(u"Quick Add Shots"_s);
    setWindowModality(Qt::WindowModal);
    setFixedWidth(480);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(23, 23, 23, 23);
    column->setSpacing(14);

    auto *heading = new Label(u"Quick Add Shots"_s, Palette::Color::text, this);
    heading->setFont(StoryboardFonts::serif(26));
    column->addWidget(heading);

    m_scene = new StudioWidgets::Picker(this);
    const QList<Storyboard::SceneChoice> choices = Storyboard::quickAddSceneChoices(scenes, sceneIDs);
    for (const Storyboard::SceneChoice &choice : choices)
        m_scene->addItem(choice.title);
    // A preselected scene that left the script matches no option, and adding waits for a choice.
    m_scene->setCurrentIndex(Storyboard::sceneChoiceIndex(choices, sceneID));
    // Only a choice by the user emits activated, so the setCurrentIndex above leaves m_sceneID
    // untouched. The choices are captured by value because the connection outlives this
    // constructor, and an index outside them keeps the former scene.
    connect(m_scene, &QComboBox::activated, this, [this, choices](int index) {
        if (const Storyboard::SceneChoice *choice = at_safe(choices, index))
            m_sceneID = choice->sceneID;
        refresh();
    });
    column->addLayout(labelled(u"Scene"_s, m_scene, this));

    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    m_modes = new QButtonGroup(this);
    for (QuickAddMode each : allQuickAddModes()) {
        auto *button = new QPushButton(rawValue(each), this);
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setChecked(each == mode);
        // The mode's integer value is the button's id; idClicked turns it back into a mode and
        // modeButton looks the button up by it.
        m_modes->addButton(button, int(each));
        segments->addWidget(button, 1);
    }
    m_modes->setExclusive(true);
    // Sent for clicks only, so the setChecked call in setMode does not lead back here.
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int id) { setMode(QuickAddMode(id)); });
    column->addLayout(segments);

    m_pages = new QStackedWidget(this);
    auto *paste = new QWidget(m_pages);
    auto *pasteColumn = new QVBoxLayout(paste);
    pasteColumn->setContentsMargins(0, 0, 0, 0);
    pasteColumn->setSpacing(14);
    m_framing = new StudioWidgets::Picker(paste);
    // Items stand in the order of allFramings, since refresh uses the picker's index to look the
    // framing up in that list.
    for (Framing framing : allFramings())
        m_framing->addItem(rawValue(framing));
    m_framing->setCurrentIndex(int(allFramings().indexOf(Framing::wide)));
    connect(m_framing, &QComboBox::activated, this, [this] { refresh(); });
    pasteColumn->addLayout(labelled(u"Default framing"_s, m_framing, paste));
    auto *hint = new Label(u"One shot per line. If pasting two columns, put the title first and action notes second."_s,
                           Palette::Color::muted, paste);
    hint->setFont(systemFont(11));
    hint->setWordWrap(true);
    pasteColumn->addWidget(hint);
    m_list = new QPlainTextEdit(paste);
    m_list->setFont(systemFont(13));
    m_list->setFixedHeight(152);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->document()->setDocumentMargin(6);
    m_list->setAccessibleName(u"Shot list"_s);
    // Tab types a tab character into the list instead of moving to the next field.
    m_list->setTabChangesFocus(false);
    connect(m_list, &QPlainTextEdit::textChanged, this, [this] { refresh(); });
    pasteColumn->addWidget(m_list);
    // The pages must be added in the order of allQuickAddModes, because setMode selects a page by
    // the mode's index in that list.
    m_pages->addWidget(paste);

    auto *coverage = new QWidget(m_pages);
    auto *coverageColumn = new QVBoxLayout(coverage);
    coverageColumn->setContentsMargins(0, 0, 0, 0);
    coverageColumn->setSpacing(14);
    m_template = new StudioWidgets::Picker(coverage);
    // The same rule as for the framings: the picker's index is an index into allShotTemplates.
    for (ShotTemplate shotTemplate : allShotTemplates())
        m_template->addItem(rawValue(shotTemplate));
    m_template->setCurrentIndex(int(allShotTemplates().indexOf(ShotTemplate::dialogue)));
    connect(m_template, &QComboBox::activated, this, [this] { refresh(); });
    coverageColumn->addLayout(labelled(u"Template"_s, m_template, coverage));
    m_preview = new PreviewPanel(coverage);
    m_previewLines = new QVBoxLayout(m_preview);
    m_previewLines->setContentsMargins(10, 0, 10, 0);
    m_previewLines->setSpacing(0);
    coverageColumn->addWidget(m_preview);
    coverageColumn->addStretch(1);
    m_pages->addWidget(coverage);
    column->addWidget(m_pages);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_cancel = new QPushButton(u"Cancel"_s, this);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(m_cancel);
    m_add = new QPushButton(this);
    // No keyboard shortcut: Return in the list editor starts a new line.
    m_add->setAutoDefault(false);
    connect(m_add, &QPushButton::clicked, this, &QuickShotsSheet::addShots);
    bottom->addWidget(m_add);
    column->addLayout(bottom);

    applyAppearance();
    setMode(mode);
}

// The cast holds because the constructor puts nothing but QPushButtons in the group.
QPushButton *QuickShotsSheet::modeButton(QuickAddMode mode) const
{
    return static_cast<QPushButton *>(m_modes->button(int(mode)));
}

// m_mode is set before the calls below, since refresh picks the source of the rows by it and
// focusSource the field to focus.
void QuickShotsSheet::setMode(QuickAddMode mode)
{
    // The pasted text, framing and template stay as they are.
    m_mode = mode;
    modeButton(mode)->setChecked(true);
    m_pages->setCurrentIndex(int(allQuickAddModes().indexOf(mode)));
    refresh();
    focusSource();
}

void QuickShotsSheet::focusSource()
{
    // Typing goes to the list editor (or the template picker), never to a button.
    if (m_mode == QuickAddMode::paste)
        m_list->setFocus(Qt::OtherFocusReason);
    else
        m_template->setFocus(Qt::OtherFocusReason);
}

QList<ShotListEntry> QuickShotsSheet::rows() const
{
    return m_rows;
}

// Empty in paste mode, where m_rows holds the pasted entries and no preview is shown.
QStringList QuickShotsSheet::previewLines() const
{
    QStringList lines;
    if (m_mode != QuickAddMode::coverageTemplate)
        return lines;
    for (const ShotListEntry &row : m_rows)
        lines << row.title + u'|' + rawValue(row.framing);
    return lines;
}

// Derives everything shown from the current input: first m_rows from the source of the active
// mode, then the add button's title and state from the number of rows, and last the preview. Each
// change of scene, mode, framing, template or text ends up here, so m_rows matches what is on
// screen when addShots reads it.
void QuickShotsSheet::refresh()
{
    // A picker without a selection has index -1, which the lower bound turns into the first entry.
    if (m_mode == QuickAddMode::coverageTemplate)
        m_rows = entries(allShotTemplates().at(std::max(0, m_template->currentIndex())));
    else
        m_rows = ShotListEntry::parse(m_list->toPlainText(), allFramings().at(std::max(0, m_framing->currentIndex())));
    m_add->setText(Storyboard::addTitle(m_rows.size()));
    m_add->setEnabled(Storyboard::canAdd(m_sceneID, m_sceneIDs, m_rows.size()));

    // In paste mode the old preview lines may stay, as their page is hidden; setMode refreshes
    // again when the template page comes back.
    if (m_mode != QuickAddMode::coverageTemplate)
        return;
    // takeAt hands the layout item to the caller, and deleting an item does not delete its widget,
    // so both are deleted here. The labels go with the line widget that is their parent.
    while (QLayoutItem *item = m_previewLines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const ShotListEntry &row : std::as_const(m_rows)) {
        auto *line = new QWidget(m_preview);
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 7, 0, 7);
        auto *title = new Label(row.title, Palette::Color::text, line);
        title->setFont(systemFont(12));
        layout->addWidget(title, 1);
        auto *framing = new Label(rawValue(row.framing), Palette::Color::muted, line);
        framing->setFont(systemFont(12));
        layout->addWidget(framing);
        m_previewLines->addWidget(line);
    }
}

// Checks again although the button is disabled in the same case, because this is a public slot
// that can be called without the button. All shots get the same m_sceneID.
void QuickShotsSheet::addShots()
{
    if (!Storyboard::canAdd(m_sceneID, m_sceneIDs, m_rows.size()))
        return;
    QList<Shot> shots;
    shots.reserve(m_rows.size());
    for (const ShotListEntry &row : std::as_const(m_rows))
        shots.append(row.shot(m_sceneID));
    // Calling an empty std::function would throw, so a sheet made without a callback does nothing
    // here.
    if (m_onAdd)
        m_onAdd(m_sceneID, shots);
}

// The editor's background is set explicitly and would not follow a change of theme, so changeEvent
// calls this again. Only the Base colour is replaced; the rest of the editor's palette is kept.
void QuickShotsSheet::applyAppearance()
{
    QPalette card = m_list->palette();
    card.setColor(QPalette::Base, Palette::of(Palette::Color::card, palette()));
    m_list->setPalette(card);
}

void QuickShotsSheet::changeEvent(QEvent *event)
{
    // The new palette goes to the editor and not to the sheet, so applyAppearance does not set off
    // another change here.
    if (event->type() == QEvent::PaletteChange)
        applyAppearance();
    QDialog::changeEvent(event);
}

// Runs after the base class, so the focus ends on the field of the current mode even though
// setMode already asked for it before the sheet was visible.
void QuickShotsSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    focusSource();
}

void QuickShotsSheet::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Palette::of(Palette::Color::top, palette()));
}

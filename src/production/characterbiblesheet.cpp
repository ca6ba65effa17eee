// The character bible sheet's form, statistics and scene list.
#include "production/characterbiblesheet.h"

#include "library/castlist.h"
#include "library/library.h"
#include "library/palette.h"
#include "model/bibles.h"
#include "production/biblesheetparts.h"
#include "widgets/growingtextedit.h"
#include "widgets/studiowidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using StudioWidgets::Label;
using StudioWidgets::monospacedFont;
using StudioWidgets::paintFocusRing;
using StudioWidgets::systemFont;

namespace {

// A scene of the character: number, title and length on a card, opening the scene when clicked.
class SceneRowButton : public QPushButton {
public:
    SceneRowButton(const ScriptScene &scene, QWidget *parent)
        : QPushButton(parent)
    {
        // The title is filled in last, so a title that itself holds something like %1 is not taken
        // for a placeholder.
        setAccessibleName(u"Scene %1, %2"_s.arg(scene.number).arg(scene.title));
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 8, 8, 8);
        // Pads to two digits so that short numbers line up: 7 reads 07, 12 stays 12 and 120 keeps
        // its three digits.
        auto *number = new Label(QString::asprintf("%02d", scene.number), Palette::Color::amber, this);
        number->setFont(monospacedFont(10));
        row->addWidget(number);
        auto *title = new Label(scene.title, Palette::Color::text, this);
        title->setFont(systemFont(11));
        title->setElided(true);
        row->addWidget(title, 1);
        auto *eighths = new Label(scene.eighthsLabel(), Palette::Color::muted, this);
        eighths->setFont(monospacedFont(10));
        row->addWidget(eighths);
        // Mouse events pass through the labels to the button, so the whole card presses as one.
        // The casts give the braced list a single element type.
        for (QWidget *child : {static_cast<QWidget *>(number), static_cast<QWidget *>(title),
                               static_cast<QWidget *>(eighths)})
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A push button takes its size hint from its own text and icon, which are empty here, and
        // not from a layout inside it. The height is therefore taken from the layout.
        setFixedHeight(row->sizeHint().height());
    }

protected:
    // Replaces the style's button drawing altogether, so the pressed and focused looks have to be
    // painted here too.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = Palette::of(Palette::Color::card, palette());
        if (isDown())
            fill = fill.darker(110);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        // The half-pixel inset keeps the smoothed edge inside the widget: a row 100 wide and 30
        // high is filled from 0.5 to 99.5 and from 0.5 to 29.5.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        if (hasFocus())
            paintFocusRing(painter, QRectF(rect()), 5, palette());
    }
};

} // namespace

// Delegates so that the store is read once into one Sheet. The base needs its title while the
// members need its entry, statistics and scenes, and both can then be set from the same result.
CharacterBibleSheet::CharacterBibleSheet(Library &library, const QString &name,
                                         std::function<void(const ScriptScene &)> openScene,
                                         std::function<void(const QString &)> exportSides, QWidget *parent)
    : CharacterBibleSheet(library, CastList::sheet(library.draft(), library.analysis(), name), std::move(openScene),
                          std::move(exportSides), parent)
{
}

// The sheet argument is a temporary that ends with construction, so members and slots copy what
// they need from it. The selected project is remembered here for the check in save().
CharacterBibleSheet::CharacterBibleSheet(Library &library, const CastList::Sheet &sheet,
                                         std::function<void(const ScriptScene &)> openScene,
                                         std::function<void(const QString &)> exportSides, QWidget *parent)
    : BibleSheet(sheet.title, QSize(520, 560), 16, 28, parent)
    , m_library(library)
    , m_project(library.selected())
    , m_entry(sheet.entry)
    , m_stat(sheet.stat)
    , m_openScene(std::move(openScene))
    , m_exportSides(std::move(exportSides))
{
    const QList<ScriptScene> &scenes = sheet.scenes;
    // The label is made even without statistics and merely hidden, so countsLine() can ask it
    // without a null test.
    m_counts = new Label(m_stat ? CastList::countsLine(*m_stat, true) : QString(), Palette::Color::muted, this);
    m_counts->setFont(systemFont(11));
    m_counts->setVisible(m_stat.has_value());
    titles()->addWidget(m_counts);
    m_export = new QPushButton(u"Export Cast Sides"_s, this);
    m_export->setAutoDefault(false);
    m_export->setEnabled(sheet.canExportSides);
    connect(m_export, &QPushButton::clicked, this, [this, sidesName = sheet.sidesName] {
        if (m_exportSides)
            m_exportSides(sidesName);
    });
    header()->addWidget(m_export, 0, Qt::AlignTop);

    addForm(220);
    m_role = addLine(u"Role / description"_s, m_entry.role);
    m_age = addLine(u"Age"_s, m_entry.age);
    m_traits = addField(u"Traits"_s, m_entry.traits, 2, 4);
    m_arc = addField(u"Arc"_s, m_entry.arc, 2, 4);
    m_notes = addField(u"Notes"_s, m_entry.notes, 3, 6);

    // A character without scenes gets neither heading nor list, and sceneRows() stays empty.
    if (!scenes.isEmpty()) {
        auto *heading = new QLabel(u"Scenes"_s, this);
        heading->setFont(systemFont(12, QFont::DemiBold));
        column()->addWidget(heading);
        auto *scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setMaximumHeight(160);
        // Made without a parent because the scroll area takes ownership in setWidget() below.
        auto *list = new QWidget;
        auto *rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(6);
        for (const ScriptScene &scene : scenes) {
            auto *row = new SceneRowButton(scene, list);
            row->setAutoDefault(false);
            // The scene opens first; then the sheet goes, as a click on a row always closes it.
            connect(row, &QPushButton::clicked, this, [this, scene] {
                if (m_openScene)
                    m_openScene(scene);
                reject();
            });
            rows->addWidget(row);
            m_sceneRows.append(row);
        }
        // Takes up the spare height, so a few rows stay together at the top when the list is
        // shorter than the viewport.
        rows->addStretch(1);
        scroll->setWidget(list);
        // The sheet shows through the list and the viewport; the scroll area sets the list to fill.
        list->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
        column()->addWidget(scroll);
    }

    addFoot(u"Save Character"_s);
    // Connected only after addFoot(), as the save button is null until the foot is made.
    connect(saveButton(), &QPushButton::clicked, this, &CharacterBibleSheet::save);
}

QString CharacterBibleSheet::countsLine() const
{
    // Asks isHidden() and not isVisible(): a label in a sheet not yet shown is not visible either,
    // and its line would wrongly read as empty.
    return m_counts->isHidden() ? QString() : m_counts->text();
}

CharacterBibleEntry CharacterBibleSheet::entry() const
{
    // Starts from the entry as it was read, so whatever the form has no field for is carried over
    // unchanged; only the five edited texts are replaced.
    CharacterBibleEntry entry = m_entry;
    entry.role = m_role->text();
    entry.age = m_age->text();
    entry.traits = m_traits->text();
    entry.arc = m_arc->text();
    entry.notes = m_notes->text();
    return entry;
}

// The update below is given no project id, so the check before it is all that ties the write to
// the project the sheet was opened for. On failure nothing is written, and the notice appears with
// the fields untouched.
void CharacterBibleSheet::save()
{
    if (!BibleSheetParts::isStillOpen(m_library, m_project)) {
        showNotice(BibleSheetParts::notOpenMessage());
        return;
    }
    const CharacterBibleEntry edited = entry();
    m_library.update([&edited](Draft &draft) { upsertCharacterBible(draft, edited); });
    accept();
}

// The character bible sheet's form, statistics and scene list.
#include "production/characterbiblesheet.h"

#include "library/castlist.h"
#include "library/library.h"
#include "library/palette.h"
#include "model/bibles.h"
#include "production/biblesheetparts.h"
#include "widgets/growingtextedit.h"
#include "widgets/studiowidgets.h"

#include <QFormLayout>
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
using StudioWidgets::systemFont;

namespace {

// A scene of the character: number, title and length on a card, opening the scene when clicked.
class SceneRowButton : public QPushButton {
public:
    SceneRowButton(const ScriptScene &scene, QWidget *parent)
        : QPushButton(parent)
    {
        setAccessibleName(u"Scene %1, %2"_s.arg(scene.number).arg(scene.title));
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 8, 8, 8);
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
        for (QWidget *child : {static_cast<QWidget *>(number), static_cast<QWidget *>(title),
                               static_cast<QWidget *>(eighths)})
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedHeight(row->sizeHint().height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = Palette::of(Palette::Color::card, palette());
        if (isDown())
            fill = fill.darker(110);
        painter.setPen(hasFocus() ? QPen(Palette::of(Palette::Color::accent, palette()), 1) : QPen(Qt::NoPen));
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
};

} // namespace

CharacterBibleSheet::CharacterBibleSheet(Library &library, const QString &name,
                                         std::function<void(const ScriptScene &)> openScene,
                                         std::function<void(const QString &)> exportSides, QWidget *parent)
    : QDialog(parent)
    , m_library(library)
    , m_project(library.selected())
    , m_openScene(std::move(openScene))
    , m_exportSides(std::move(exportSides))
{
    setWindowModality(Qt::WindowModal);
    setFixedSize(520, 560);
    const CastList::Sheet sheet = CastList::sheet(library.draft(), library.analysis(), name);
    m_entry = sheet.entry;
    m_stat = sheet.stat;
    const QList<ScriptScene> &scenes = sheet.scenes;
    const QString &title = sheet.title;
    setWindowTitle(title);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(16);

    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    m_title = new QLabel(title, this);
    QFont serif(u"DejaVu Serif"_s);
    serif.setStyleHint(QFont::Serif);
    serif.setPixelSize(28);
    m_title->setFont(serif);
    titles->addWidget(m_title);
    m_counts = new Label(m_stat ? CastList::countsLine(*m_stat, true) : QString(), Palette::Color::muted, this);
    m_counts->setFont(systemFont(11));
    m_counts->setVisible(m_stat.has_value());
    titles->addWidget(m_counts);
    header->addLayout(titles, 1);
    m_export = new QPushButton(u"Export Cast Sides"_s, this);
    m_export->setAutoDefault(false);
    m_export->setEnabled(sheet.canExportSides);
    connect(m_export, &QPushButton::clicked, this, [this, sidesName = sheet.sidesName] {
        if (m_exportSides)
            m_exportSides(sidesName);
    });
    header->addWidget(m_export, 0, Qt::AlignTop);
    column->addLayout(header);

    auto *formBox = new QWidget(this);
    formBox->setMinimumHeight(220);
    auto *form = new QFormLayout(formBox);
    form->setContentsMargins(0, 0, 0, 0);
    m_role = new QLineEdit(m_entry.role, formBox);
    m_role->setAccessibleName(u"Role / description"_s);
    form->addRow(u"Role / description"_s, m_role);
    m_age = new QLineEdit(m_entry.age, formBox);
    m_age->setAccessibleName(u"Age"_s);
    form->addRow(u"Age"_s, m_age);
    m_traits = BibleSheetParts::addField(form, u"Traits"_s, 2, 4, formBox);
    m_traits->setText(m_entry.traits);
    m_arc = BibleSheetParts::addField(form, u"Arc"_s, 2, 4, formBox);
    m_arc->setText(m_entry.arc);
    m_notes = BibleSheetParts::addField(form, u"Notes"_s, 3, 6, formBox);
    m_notes->setText(m_entry.notes);
    column->addWidget(formBox);

    if (!scenes.isEmpty()) {
        auto *heading = new QLabel(u"Scenes"_s, this);
        heading->setFont(systemFont(12, QFont::DemiBold));
        column->addWidget(heading);
        auto *scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setMaximumHeight(160);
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
        rows->addStretch(1);
        scroll->setWidget(list);
        // The sheet shows through the list and the viewport; the scroll area sets the list to fill.
        list->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
        column->addWidget(scroll);
    }
    column->addStretch(1);

    const BibleSheetParts::Foot foot = BibleSheetParts::addFoot(column, u"Save Character"_s, this);
    m_notice = foot.notice;
    m_cancel = foot.cancel;
    m_save = foot.save;
    connect(m_save, &QPushButton::clicked, this, &CharacterBibleSheet::save);
}

QString CharacterBibleSheet::title() const
{
    return m_title->text();
}

QString CharacterBibleSheet::countsLine() const
{
    return m_counts->isHidden() ? QString() : m_counts->text();
}

QString CharacterBibleSheet::notice() const
{
    return m_notice->isHidden() ? QString() : m_notice->text();
}

CharacterBibleEntry CharacterBibleSheet::entry() const
{
    CharacterBibleEntry entry = m_entry;
    entry.role = m_role->text();
    entry.age = m_age->text();
    entry.traits = m_traits->text();
    entry.arc = m_arc->text();
    entry.notes = m_notes->text();
    return entry;
}

void CharacterBibleSheet::save()
{
    if (!BibleSheetParts::isStillOpen(m_library, m_project)) {
        m_notice->setText(BibleSheetParts::notOpenMessage());
        m_notice->show();
        return;
    }
    const CharacterBibleEntry edited = entry();
    m_library.update([&edited](Draft &draft) { upsertCharacterBible(draft, edited); });
    accept();
}

void CharacterBibleSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_role->setFocus(Qt::OtherFocusReason);
}

void CharacterBibleSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::of(Palette::Color::top, palette()));
}

/*
 * Turns the text typed into a form into a value object and writes that object into a project. The
 * dialog fills its fields from an optional draft when built; without a draft it words itself for
 * creating one. On saving, save() reads the widgets, fromForm() normalises the texts, and the
 * callback receives the result before the dialog closes. The dialog never touches a project
 * itself: the receiver of the details can use newDraft() or applyTo() for that.
 */
#include "studio/projectdetailssheet.h"

#include "library/palette.h"
#include "model/strings.h"
#include "widgets/studiowidgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ProjectDetails ProjectDetails::fromForm(const QString &title, const QString &author,
                                        std::optional<ProjectFormat> format, const QString &draftLabel,
                                        const QString &contact, const QString &basedOn)
{
    ProjectDetails details;
    details.title = title.trimmed();
    // Tested after trimming, so a title of three spaces also gets the fallback name. The other
    // texts may stay empty.
    if (details.title.isEmpty())
        details.title = u"Untitled Screenplay"_s;
    details.author = author.trimmed();
    details.format = format;
    details.draftLabel = draftLabel.trimmed();
    details.contact = contact.trimmed();
    details.basedOn = basedOn.trimmed();
    return details;
}

Draft ProjectDetails::newDraft() const
{
    Draft draft;
    draft.title = title;
    draft.author = author;
    draft.projectFormat = format;
    // Title and author are stored as plain strings even when empty; these three go through
    // nilIfEmpty first.
    draft.draftLabel = Strings::nilIfEmpty(draftLabel);
    draft.contact = Strings::nilIfEmpty(contact);
    draft.basedOn = Strings::nilIfEmpty(basedOn);
    return draft;
}

// Sets the same six fields as newDraft(), so a detail added to the form has to be added in both
// places and in fromForm().
void ProjectDetails::applyTo(Draft &draft) const
{
    draft.title = title;
    draft.author = author;
    draft.projectFormat = format;
    draft.draftLabel = Strings::nilIfEmpty(draftLabel);
    draft.contact = Strings::nilIfEmpty(contact);
    draft.basedOn = Strings::nilIfEmpty(basedOn);
}

namespace {

QFont headingFont(qreal points)
{
    QFont font(u"serif"_s);
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(points);
    return font;
}

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(12);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

} // namespace

ProjectDetailsSheet::ProjectDetailsSheet(const std::optional<Draft> &draft,
                                         std::function<void(const ProjectDetails &)> save, QWidget *parent)
    : QDialog(parent)
    , m_creating(!draft)
    , m_onSave(std::move(save))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(m_creating ? u"New Screenplay"_s : u"Edit Screenplay"_s);
    setFixedWidth(390);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(17);

    m_heading = new QLabel(m_creating ? u"New Screenplay"_s : u"Edit Screenplay"_s, this);
    m_heading->setFont(headingFont(26));
    column->addWidget(m_heading);

    auto *fields = new QVBoxLayout;
    fields->setSpacing(8);
    // Each call appends a label and its field to the column, so the order of the calls below is
    // the order on screen and, by Qt's default, the tab order.
    auto addField = [&](const QString &label, const QString &placeholder, const QString &text) {
        fields->addWidget(fieldLabel(label, this));
        auto *field = new QLineEdit(text, this);
        field->setPlaceholderText(placeholder);
        field->setAccessibleName(label);
        fields->addWidget(field);
        return field;
    };
    m_title = addField(u"Title"_s, u"Untitled Screenplay"_s, draft ? draft->title : QString());
    m_author = addField(u"Written by"_s, u"Author"_s, draft ? draft->author : QString());
    m_draftLabel = addField(u"Draft label"_s, u"WHITE, BLUE, PINK\u2026"_s, draft ? draft->draftLabelText() : QString());
    m_basedOn = addField(u"Based on"_s, u"Optional source material"_s, draft ? draft->basedOnText() : QString());
    m_contact = addField(u"Contact"_s, u"Email or phone for the title page"_s, draft ? draft->contactText() : QString());

    auto *formatRow = new QHBoxLayout;
    formatRow->addWidget(new QLabel(u"Format"_s, this));
    m_format = new StudioWidgets::Picker(this);
    m_format->setAccessibleName(u"Format"_s);
    // The invalid QVariant marks "no format"; save() recognises this item by it.
    m_format->addItem(u"Unspecified"_s, QVariant());
    for (ProjectFormat format : allProjectFormats())
        m_format->addItem(rawValue(format), QVariant::fromValue(int(format)));
    if (draft && draft->projectFormat)
        m_format->setCurrentIndex(int(allProjectFormats().indexOf(*draft->projectFormat)) + 1);
    formatRow->addWidget(m_format);
    formatRow->addStretch();
    fields->addLayout(formatRow);
    column->addLayout(fields);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(u"Cancel"_s, this);
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // take over Return from the save button.
    m_cancel->setAutoDefault(false);
    m_save = new QPushButton(m_creating ? u"Create Screenplay"_s : u"Save Changes"_s, this);
    m_save->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);

    // Escape reaches reject() through QDialog; Return reaches the default button from any field.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &ProjectDetailsSheet::save);
}

void ProjectDetailsSheet::save()
{
    // Stays empty when the chosen item carries no data, which is how "Unspecified" reaches the
    // details.
    std::optional<ProjectFormat> format;
    const QVariant data = m_format->currentData();
    if (data.isValid())
        format = allProjectFormats().value(data.toInt());
    const ProjectDetails details = ProjectDetails::fromForm(m_title->text(), m_author->text(), format,
                                                            m_draftLabel->text(), m_contact->text(), m_basedOn->text());
    // Calling an empty std::function would throw, so a sheet built without a callback just closes.
    // The callback runs while the dialog is still open.
    if (m_onSave)
        m_onSave(details);
    accept();
}

void ProjectDetailsSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::of(Palette::Color::top, palette()));
}

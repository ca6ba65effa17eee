// The bible sheets' shared frame: title block, form, notice and foot.
#include "production/biblesheet.h"

#include "widgets/cardframe.h"
#include "widgets/growingtextedit.h"
#include "widgets/studiowidgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Makes the title block; the rest is added in call order, which is also the order on screen:
// addForm before addLine or addField, which need its form, then addFoot, which makes the label
// that showNotice and notice use.
BibleSheet::BibleSheet(const QString &title, const QSize &size, int spacing, int titlePixels, QWidget *parent)
    : QDialog(parent)
{
    setWindowModality(Qt::WindowModal);
    setFixedSize(size);
    setWindowTitle(title);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(22, 22, 22, 22);
    m_column->setSpacing(spacing);

    m_header = new QHBoxLayout;
    m_titles = new QVBoxLayout;
    m_titles->setSpacing(4);
    // A long name wraps between its words; beyond two lines it ends in an ellipsis, whole in the tip.
    auto *heading = new StudioWidgets::Label(title, Palette::Color::text, this);
    heading->setLineLimit(2);
    m_title = heading;
    m_title->setFont(StudioWidgets::titleFont(titlePixels));
    m_titles->addWidget(m_title);
    m_header->addLayout(m_titles, 1);
    m_column->addLayout(m_header);
}

QString BibleSheet::title() const
{
    return m_title->text();
}

void BibleSheet::addForm(int minimumHeight)
{
    // Without a minimum height the form is a plain nested layout. A layout cannot be given a
    // minimum height directly, so otherwise a box widget carries it.
    if (minimumHeight <= 0) {
        m_form = new QFormLayout;
        m_column->addLayout(m_form);
        return;
    }
    m_formBox = new QWidget(this);
    m_formBox->setMinimumHeight(minimumHeight);
    m_form = new QFormLayout(m_formBox);
    // A layout set on a widget takes the style's margins; zero keeps the boxed form aligned with
    // the title above it.
    m_form->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(m_formBox);
}

QWidget *BibleSheet::fieldParent()
{
    return m_formBox ? m_formBox : this;
}

QLineEdit *BibleSheet::addLine(const QString &label, const QString &text)
{
    auto *field = new QLineEdit(text, fieldParent());
    field->setAccessibleName(label);
    m_form->addRow(label, field);
    if (!m_firstField)
        m_firstField = field;
    return field;
}

GrowingTextEdit *BibleSheet::addField(const QString &label, const QString &text, int minimumLines, int maximumLines)
{
    // The field is transparent, so it sits on a filled, outlined box like the production forms'
    // fields: a bare frame all but vanishes on the dark sheet.
    auto *box = new CardFrame(Palette::Color::card, 4, Palette::Color::line, fieldParent());
    auto *inside = new QVBoxLayout(box);
    inside->setContentsMargins(6, 4, 6, 4);
    auto *field = new GrowingTextEdit(minimumLines, maximumLines, box);
    field->setAccessibleName(label);
    field->setText(text);
    inside->addWidget(field);
    // The row holds the box, so a label made by addRow would have the box as its buddy; this one
    // points at the text field itself.
    auto *title = new QLabel(label, fieldParent());
    title->setBuddy(field);
    m_form->addRow(title, box);
    if (!m_firstField)
        m_firstField = field;
    return field;
}

void BibleSheet::addFoot(const QString &saveTitle)
{
    // The sheet's size is fixed, so this stretch takes the spare height and keeps notice and
    // buttons at the bottom.
    m_column->addStretch(1);
    m_notice = new StudioWidgets::Label(QString(), Palette::Color::amber, this);
    m_notice->setFont(StudioWidgets::systemFont(11));
    m_notice->setWordWrap(true);
    m_notice->hide();
    m_column->addWidget(m_notice);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(u"Cancel"_s, this);
    // Push buttons in a dialog are auto-default and take over Return when focused; without that,
    // Return still goes to the save button while Cancel has the focus.
    m_cancel->setAutoDefault(false);
    m_save = new QPushButton(saveTitle, this);
    m_save->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    m_column->addLayout(buttons);
    // Only Cancel is connected here; making the save button is not enough to close the sheet.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// An empty notice hides the label, so it takes no room in the column.
void BibleSheet::showNotice(const QString &notice)
{
    m_notice->setText(notice);
    m_notice->setVisible(!notice.isEmpty());
}

QString BibleSheet::notice() const
{
    // Asks for the label's own flag, so a notice set before the sheet is on screen is already
    // reported.
    return m_notice->isHidden() ? QString() : m_notice->text();
}

void BibleSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs at each show, so a sheet opened again starts in its first field; a sheet without fields
    // keeps the dialog's own choice.
    if (m_firstField)
        m_firstField->setFocus(Qt::OtherFocusReason);
}

void BibleSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::of(Palette::Color::top, palette()));
}

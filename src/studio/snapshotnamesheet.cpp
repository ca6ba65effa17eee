/*
 * Builds a window-modal dialog of one text field and two buttons, with its wording chosen by the
 * renaming flag. Cancel rejects the dialog, while Save hands the field's current text to the
 * callback kept from construction and does not accept.
 */
#include "studio/snapshotnamesheet.h"

#include "library/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SnapshotNameSheet::SnapshotNameSheet(bool renaming, const QString &name, std::function<void(const QString &)> save,
                                     QWidget *parent)
    : QDialog(parent)
    , m_onSave(std::move(save))
{
    setWindowModality(Qt::WindowModal);
    const QString title = renaming ? u"Rename Snapshot"_s : u"Save Snapshot"_s;
    setWindowTitle(title);
    setFixedWidth(370);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(13);

    m_heading = new QLabel(title, this);
    QFont font(u"serif"_s);
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(24);
    m_heading->setFont(font);
    column->addWidget(m_heading);

    m_name = new QLineEdit(name, this);
    m_name->setPlaceholderText(u"Snapshot name (optional)"_s);
    m_name->setAccessibleName(u"Snapshot name"_s);
    column->addWidget(m_name);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(u"Cancel"_s, this);
    // Push buttons in a dialog are auto-default, so Cancel would become the default once focused
    // and Return would then discard the name.
    m_cancel->setAutoDefault(false);
    m_save = new QPushButton(renaming ? u"Save Changes"_s : u"Save Snapshot"_s, this);
    m_save->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &SnapshotNameSheet::save);
}

void SnapshotNameSheet::save()
{
    // Calling an empty std::function throws, so Save does nothing when no callback was given.
    if (m_onSave)
        m_onSave(m_name->text());
}

void SnapshotNameSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Done after the base class has handled the show, so the field ends up with the keyboard
    // whichever widget had it.
    m_name->setFocus(Qt::OtherFocusReason);
}

void SnapshotNameSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::of(Palette::Color::top, palette()));
}

/*
 * Shows a modal sheet with a field for the take and one for the notes, filled from a copy of the
 * shot's row. Saving passes both texts to the callback given at construction and acts on its
 * answer: true leaves the closing to the caller, false reveals a message and keeps the text. The
 * sheet never touches the project itself. The notes field is resized on each edit, and the sheet's
 * layout follows it.
 */
#include "production/coveragenotesheet.h"

#include "library/coverage.h"
#include "library/palette.h"
#include "widgets/studiowidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

CoverageNoteSheet::CoverageNoteSheet(const PlannedShot &row,
                                     std::function<bool(const QString &, const QString &)> save, QWidget *parent)
    : QDialog(parent)
    , m_row(row)
    , m_onSave(std::move(save))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(Coverage::noteTitle(row));
    // The fields are 390 wide and the margins 23 on each side, 436 together.
    setFixedWidth(390 + 46);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(23, 23, 23, 23);
    column->setSpacing(12);
    // The layout keeps the sheet at its preferred size, so it grows and shrinks with the notes
    // field and makes room when the message appears.
    column->setSizeConstraint(QLayout::SetFixedSize);

    m_heading = new QLabel(Coverage::noteTitle(row), this);
    m_heading->setFont(titleFont(23));
    m_heading->setWordWrap(true);
    column->addWidget(m_heading);

    m_take = new QLineEdit(row.shot.preferredTake.value_or(QString()), this);
    m_take->setPlaceholderText(u"Preferred take"_s);
    m_take->setAccessibleName(u"Preferred take"_s);
    column->addWidget(m_take);

    m_notes = new QPlainTextEdit(row.shot.coverageNotes.value_or(QString()), this);
    m_notes->setPlaceholderText(u"Coverage notes"_s);
    m_notes->setAccessibleName(u"Coverage notes"_s);
    // Tab moves on to the next control instead of typing a tab into the notes.
    m_notes->setTabChangesFocus(true);
    m_notes->setFixedWidth(390);
    column->addWidget(m_notes);

    m_message = new Label(QString(), Palette::Color::amber, this);
    m_message->setFont(systemFont(11));
    m_message->setWordWrap(true);
    m_message->hide();
    column->addWidget(m_message);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(u"Cancel"_s, this);
    // In a dialog a focused push button would otherwise take over Enter; this leaves it to Save
    // Notes.
    m_cancel->setAutoDefault(false);
    m_save = new QPushButton(u"Save Notes"_s, this);
    m_save->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &CoverageNoteSheet::save);
    connect(m_take, &QLineEdit::returnPressed, this, &CoverageNoteSheet::save);
    connect(m_notes, &QPlainTextEdit::textChanged, this, &CoverageNoteSheet::fitNotes);
    // The initial text was set before the signal was connected, so the first fit is made by hand.
    fitNotes();
}

void CoverageNoteSheet::save()
{
    if (!m_onSave)
        return;
    // On success the callback may already have begun to close the sheet, so nothing here is
    // touched afterwards.
    if (m_onSave(m_take->text(), m_notes->toPlainText()))
        return;
    m_message->setText(u"This shot was removed from the storyboard, so these notes were not saved. "
                       "Copy them before closing."_s);
    m_message->show();
}

// The notes field grows with its text from three to seven lines.
void CoverageNoteSheet::fitNotes()
{
    const QFontMetrics metrics(m_notes->font());
    int lines = 0;
    // Counts lines as wrapped, not just paragraphs. A block that is empty or not yet laid out
    // counts as one. One line still gives a height of three, and nine give seven, beyond which the
    // field scrolls.
    for (QTextBlock block = m_notes->document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    lines = std::clamp(lines, 3, 7);
    const QMargins margins = m_notes->contentsMargins();
    const int frame = margins.top() + margins.bottom() + 2 * int(std::ceil(m_notes->document()->documentMargin()));
    // A few pixels of slack keep the scroll bar away while the text fits.
    m_notes->setFixedHeight(lines * metrics.lineSpacing() + frame + 4);
}

void CoverageNoteSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus is set on showing, so typing starts in the take field.
    m_take->setFocus(Qt::OtherFocusReason);
}

void CoverageNoteSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::of(Palette::Color::top, palette()));
}

// The sheet that edits one shoot day.
#include "schedule/shootdaysheet.h"

#include "library/palette.h"
#include "planning/shootdayform.h"
#include "schedule/shootdatecalendar.h"
#include "widgets/studiowidgets.h"

#include <QAbstractTextDocumentLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

namespace {

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(systemFont(12, QFont::Medium));
    return label;
}

QLabel *headline(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(systemFont(13, QFont::DemiBold));
    return label;
}

// A multi-line field grows with its text from two to five lines.
void fitLines(QPlainTextEdit *field)
{
    // The layout of a plain text edit gives its document's height in lines, not in pixels, which
    // is why it can be clamped as a count. One line gives 2, and seven give 5, after which the
    // field scrolls.
    const int lines = std::clamp(int(field->document()->size().height()), 2, 5);
    const QMargins margins = field->contentsMargins();
    // The document's margin applies above and below the text, hence twice. With a line spacing of
    // 16, a document margin of 4 and contents margins of 1, three lines come to 48 + 10 + 2 = 60.
    const int frame = 2 * int(field->document()->documentMargin()) + margins.top() + margins.bottom();
    field->setFixedHeight(lines * field->fontMetrics().lineSpacing() + frame + 2);
}

} // namespace

QString ShootDaySheet::rawValue(Section section)
{
    return section == Section::schedule ? u"Schedule"_s : u"Location & Notes"_s;
}

// The order here is the order of the section buttons. The pages have their own, set in the
// constructor and relied on by setSection().
const QList<ShootDaySheet::Section> &ShootDaySheet::allSections()
{
    static const QList<Section> all{Section::schedule, Section::logistics};
    return all;
}

// Edits a copy of the day, so cancelling leaves the caller's untouched; changes get out only
// through the save callback. The last three calls need everything before them: setSection() uses
// the buttons and pages, refresh() the Save button, and fitHeight() the finished layout.
ShootDaySheet::ShootDaySheet(const ShootDay &day, Section section, const QStringList &people,
                             std::function<void(const ShootDay &)> save, QWidget *parent)
    : QDialog(parent)
    , m_day(day)
    , m_section(section)
    , m_onSave(std::move(save))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(u"Shoot Day & Call Times"_s);
    // fitHeight() works out the height of wrapped texts for this width, so it has to be set before
    // that runs.
    setFixedWidth(520);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *header = new QVBoxLayout;
    header->setContentsMargins(20, 20, 20, 20);
    header->setSpacing(14);
    auto *title = new QLabel(u"Shoot Day & Call Times"_s, this);
    title->setFont(systemFont(17, QFont::DemiBold));
    header->addWidget(title);
    auto *segments = new QWidget(this);
    segments->setAccessibleName(u"Shoot day details"_s);
    auto *segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    // A button group is exclusive unless told otherwise, so one section is checked at a time. The
    // ids are the Section values as integers, which is how setSection() and sectionButton() find a
    // button again.
    m_sections = new QButtonGroup(this);
    for (Section each : allSections()) {
        // A button reads "&" as a mnemonic marker; the title's ampersand is text.
        auto *button = new QPushButton(QString(rawValue(each)).replace(u'&', u"&&"_s), segments);
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::TabFocus);
        m_sections->addButton(button, int(each));
        segmentRow->addWidget(button, 1);
    }
    // idClicked comes from clicks only; the setChecked() in setSection() does not send it, so the
    // two do not call each other in a circle.
    connect(m_sections, &QButtonGroup::idClicked, this, [this](int id) { setSection(Section(id)); });
    header->addWidget(segments);
    outer->addLayout(header);
    outer->addWidget(new Rule(Qt::Horizontal, this));

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pages = new QStackedWidget(m_scroll);
    // The pages are made without a parent and the stack takes them over. Schedule has to be added
    // first, since setSection() takes it to be page 0.
    m_pages->addWidget(buildSchedule(people));
    m_pages->addWidget(buildLogistics());
    m_scroll->setWidget(m_pages);
    outer->addWidget(m_scroll);
    outer->addWidget(new Rule(Qt::Horizontal, this));

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(20, 13, 20, 13);
    footer->addStretch();
    m_cancel = new QPushButton(u"Cancel"_s, this);
    m_cancel->setAutoDefault(false);
    m_save = new QPushButton(u"Save Day"_s, this);
    // Return presses this button from the sheet's single-line fields. Cancel and the section
    // buttons have autoDefault off; otherwise, with the focus on one of them, Return would press
    // that one instead.
    m_save->setDefault(true);
    footer->addWidget(m_cancel);
    footer->addWidget(m_save);
    outer->addLayout(footer);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &ShootDaySheet::save);

    setSection(section);
    refresh();
    fitHeight();
}

// Each field starts from m_day and writes back to it on every edit, so the copy is up to date when
// save() runs. textEdited reports the user's typing only, so filling a field from code does not
// store anything.
QWidget *ShootDaySheet::buildSchedule(const QStringList &people)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);

    auto *top = new QHBoxLayout;
    top->setSpacing(24);
    auto *left = new QVBoxLayout;
    left->setSpacing(8);
    left->addWidget(headline(u"Shoot date"_s, page));
    // Both functions reach m_day through this, which holds because the calendar is a child of the
    // sheet and goes with it.
    m_calendar = new ShootDateCalendar(Binding<Date>{[this] { return m_day.date; }, [this](Date date) { m_day.date = date; }},
                                       page);
    // Held at its preferred size, so the column of fields beside it takes all the remaining width.
    m_calendar->setFixedSize(m_calendar->sizeHint());
    left->addWidget(m_calendar);
    left->addStretch();
    top->addLayout(left);

    auto *right = new QVBoxLayout;
    right->setSpacing(12);
    m_name = addLineField(page, right, u"Day name"_s, u"e.g. Day 1"_s);
    m_name->setText(m_day.name);
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_day.name = text;
        refresh();
    });
    m_crewCall = addLineField(page, right, u"Crew call · local time"_s, u"e.g. 07:00"_s);
    m_crewCall->setText(m_day.crewCall);
    connect(m_crewCall, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_day.crewCall = text;
        refresh();
    });

    auto *budgetRow = new QHBoxLayout;
    budgetRow->addWidget(fieldLabel(u"Eighths budget"_s, page));
    budgetRow->addStretch();
    m_budget = new QLineEdit(ShootDayForm::budgetText(m_day.eighthsBudget), page);
    m_budget->setFixedWidth(72);
    m_budget->setPlaceholderText(u"e.g. 32"_s);
    m_budget->setAccessibleName(u"Eighths budget"_s);
    connect(m_budget, &QLineEdit::textEdited, this, &ShootDaySheet::typeBudget);
    budgetRow->addWidget(m_budget);
    right->addLayout(budgetRow);
    auto *hint = new Label(u"8 eighths = 1 page. Leave blank for no cap."_s, Palette::Color::muted, page);
    hint->setFont(systemFont(10));
    right->addWidget(hint);

    m_castUsesCrewCall = new QCheckBox(u"Use crew call for cast"_s, page);
    m_castUsesCrewCall->setToolTip(u"Individual cast call times override the crew call."_s);
    // Set before the connection is made, so showing a value does not store one: a day with no
    // choice yet looks unchecked but stays unset until the box is toggled.
    m_castUsesCrewCall->setChecked(m_day.castUsesCrewCall.value_or(false));
    connect(m_castUsesCrewCall, &QCheckBox::toggled, this, [this](bool checked) {
        m_day.castUsesCrewCall = checked;
        refresh();
    });
    right->addWidget(m_castUsesCrewCall);
    right->addStretch();
    top->addLayout(right, 1);
    column->addLayout(top);

    // Without people the rule and the headline are left out too, not just the fields.
    if (!people.isEmpty()) {
        column->addWidget(new Rule(Qt::Horizontal, page));
        column->addWidget(headline(u"Cast call times"_s, page));
        for (const QString &name : people) {
            auto *row = new QHBoxLayout;
            auto *label = new QLabel(name, page);
            row->addWidget(label);
            row->addStretch();
            // A person without a stored call gets an empty field, in which the placeholder from
            // refresh() shows.
            auto *field = new QLineEdit(m_day.castCalls.value(name), page);
            field->setFixedWidth(160);
            field->setAccessibleName(u"Call time for %1"_s.arg(name));
            // The name is captured by value, as the loop's reference ends long before the user
            // types. Clearing the field stores an empty text under the name and does not remove
            // the entry.
            connect(field, &QLineEdit::textEdited, this, [this, name](const QString &text) { m_day.castCalls.insert(name, text); });
            row->addWidget(field);
            column->addLayout(row);
            m_castCalls.insert(name, field);
        }
    }
    column->addStretch();
    return page;
}

QWidget *ShootDaySheet::buildLogistics()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);
    m_address = addTextField(page, column, u"Set address"_s, u"Street address or meeting point"_s, &ShootDay::address);
    m_parking = addTextField(page, column, u"Parking and access"_s, u"Entrance, parking lot or load-in instructions"_s,
                             &ShootDay::parking);
    m_notes = addTextField(page, column, u"Production notes"_s, u"Details for the daily packet"_s, &ShootDay::notes);
    column->addStretch();
    return page;
}

QLineEdit *ShootDaySheet::addLineField(QWidget *parent, QBoxLayout *layout, const QString &label, const QString &hint)
{
    auto *stack = new QVBoxLayout;
    stack->setSpacing(5);
    stack->addWidget(fieldLabel(label, parent));
    auto *field = new QLineEdit(parent);
    field->setPlaceholderText(hint);
    // The label above is not tied to the field as its buddy, so the field carries the same words
    // for screen readers.
    field->setAccessibleName(label);
    stack->addWidget(field);
    layout->addLayout(stack);
    return field;
}

// The pointer to member says which text of the day is edited, so one method serves address,
// parking and notes: m_day.*field gives the starting text and takes each change.
QPlainTextEdit *ShootDaySheet::addTextField(QWidget *parent, QBoxLayout *layout, const QString &label,
                                            const QString &hint, QString ShootDay::*field)
{
    auto *stack = new QVBoxLayout;
    stack->setSpacing(5);
    stack->addWidget(fieldLabel(label, parent));
    auto *edit = new QPlainTextEdit(m_day.*field, parent);
    edit->setPlaceholderText(hint);
    edit->setAccessibleName(label);
    // Tab moves on to the next field, as it does in the single-line ones, instead of typing a tab
    // character.
    edit->setTabChangesFocus(true);
    // Its height is set from its lines; room to spare below the fields stays below them.
    edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fitLines(edit);
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, field] { m_day.*field = edit->toPlainText(); });
    // The line count is known once the text is laid out, which may come after the change itself.
    connect(edit->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this, edit] {
        const int before = edit->height();
        fitLines(edit);
        // Growing from two lines to three resizes the sheet; a sixth line does not, as the field
        // stays at five. Comparing heights also spares a full measurement for every change of the
        // document's size that leaves the field as it was.
        if (edit->height() != before)
            fitHeight();
    });
    stack->addWidget(edit);
    layout->addLayout(stack);
    return edit;
}

// Stores the parsed number first and then derives the field's text from it, so whatever the parser
// drops vanishes as it is typed.
void ShootDaySheet::typeBudget(const QString &text)
{
    m_day.eighthsBudget = ShootDayForm::parseBudget(text);
    // The field always shows what is stored: only the digits of the budget, or nothing.
    const QString shown = ShootDayForm::budgetText(m_day.eighthsBudget);
    // Rewritten only when different, because setText() moves the cursor to the end, which would
    // disturb typing in the middle. It does not send textEdited, so this method is not entered
    // again.
    if (m_budget->text() != shown)
        m_budget->setText(shown);
    refresh();
}

// Serves both the constructor and the section buttons, and keeps the checked button, the page and
// m_section in step.
void ShootDaySheet::setSection(Section section)
{
    m_section = section;
    if (QAbstractButton *button = m_sections->button(int(section)))
        button->setChecked(true);
    m_pages->setCurrentIndex(section == Section::schedule ? 0 : 1);
    // The hidden section claims no room: the shown one scrolls only when it does not fit itself.
    for (int index = 0; index < m_pages->count(); ++index) {
        const bool shown = index == m_pages->currentIndex();
        // A stacked layout asks for the largest of its pages' sizes but counts a page whose policy
        // is Ignored as zero in that direction.
        m_pages->widget(index)->setSizePolicy(QSizePolicy::Preferred, shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    // During construction nothing is visible yet, and showEvent() sets the focus instead.
    if (isVisible())
        focusSection();
}

QAbstractButton *ShootDaySheet::sectionButton(Section section) const
{
    return m_sections->button(int(section));
}

// Measures both pages, derives the height of everything around the scroll area, then limits the
// scroll area so that the whole fits. It runs once at construction and again whenever a multi-line
// field changes height.
void ShootDaySheet::fitHeight()
{
    // As tall as the taller section, so switching sections never changes the sheet's height.
    int content = 0;
    for (int index = 0; index < m_pages->count(); ++index) {
        const QWidget *page = m_pages->widget(index);
        // The measurement has to use fresh sizes, as a layout caches its hints and a page out of
        // view may still hold older ones.
        invalidateAll(page->layout());
        content = std::max(content, page->hasHeightForWidth() ? page->heightForWidth(width()) : page->sizeHint().height());
    }
    // Set to the full content first, so that subtracting it from the layout's hint leaves just the
    // header, rules and footer. A hint of 700 with a content of 560 gives 140.
    m_scroll->setFixedHeight(content);
    const int chrome = layout()->totalSizeHint().height() - content;

    // Up to the height of the window the sheet belongs to (and of the screen, less the sheet's own
    // title bar, which is taken to match that window's); scrolling only beyond.
    int limit = QWIDGETSIZE_MAX;
    const QWidget *over = parentWidget() ? parentWidget()->window() : nullptr;
    if (over)
        limit = over->height();
    if (const QScreen *screen = over ? over->screen() : this->screen()) {
        // The frame's height less the window's own is what the window system adds around it.
        const int titleBar = over ? over->frameGeometry().height() - over->height() : 0;
        limit = std::min(limit, screen->availableGeometry().height() - titleBar);
    }
    // With a content of 560 and 140 around it, a limit of 900 leaves 760, so the area gets its
    // full 560; a limit of 600 leaves 460 and the page scrolls. The inner min keeps the lower
    // bound from passing the upper one, which std::clamp requires. On a very small window that
    // lower bound wins, and the sheet grows past the limit.
    m_scroll->setFixedHeight(std::clamp(limit - chrome, std::min(content, minimumScrollHeight), content));
    // Makes the layout take in the new fixed height before its hint is read for the resize.
    layout()->activate();
    resize(width(), layout()->totalSizeHint().height());
}

// Brings what depends on the day's values up to date after an edit: whether it can be saved, and
// the hint in each cast field, which shows only while that field is empty.
void ShootDaySheet::refresh()
{
    m_save->setEnabled(ShootDayForm::canSave(m_day));
    const QString placeholder = ShootDayForm::castCallPlaceholder(m_day);
    for (QLineEdit *field : std::as_const(m_castCalls))
        field->setPlaceholderText(placeholder);
}

void ShootDaySheet::save()
{
    // Checked here as well, so the rule does not hang on the button's enabled state alone.
    if (!ShootDayForm::canSave(m_day))
        return;
    // The finished copy goes to the callback and m_day stays as typed. The sheet does not close
    // itself here; that is left to the owner.
    if (m_onSave)
        m_onSave(ShootDayForm::finished(m_day));
}

// Puts the cursor in the shown section's first text field, so typing can start at once after
// opening or switching.
void ShootDaySheet::focusSection()
{
    if (m_section == Section::schedule)
        m_name->setFocus(Qt::OtherFocusReason);
    else
        m_address->setFocus(Qt::OtherFocusReason);
}

void ShootDaySheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    focusSection();
}

void ShootDaySheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The colour is looked up from the current palette on each paint, so a change of appearance
    // needs no extra handling here.
    painter.fillRect(rect(), Palette::of(Palette::Color::top, palette()));
}

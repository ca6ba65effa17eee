// Presenting the visible frames one at a time.
#include "storyboard/framepresentation.h"

#include "storyboard/frameimage.h"
#include "storyboard/framepictures.h"
#include "storyboard/storyboardfonts.h"
#include "widgets/studiowidgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

// The widgets are built with empty text; setRows near the end fills them. It has to come after the
// last widget is made, because showFrame writes to the frame, the labels and both step buttons.
FramePresentation::FramePresentation(const QList<StoryboardRow> &rows, const QString &title, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"framePresentation"_s);
    setWindowTitle(u"Present"_s);
    setWindowModality(Qt::WindowModal);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(13);

    auto *top = new QHBoxLayout;
    m_title = new Label(QString(), Palette::Color::muted, this);
    m_title->setFont(systemFont(12, QFont::DemiBold));
    m_title->setElided(true);
    top->addWidget(m_title, 1);
    m_done = new QPushButton(u"Done"_s, this);
    // Push buttons in a dialog are auto-default, so Return could otherwise press this one and
    // close the presentation.
    m_done->setAutoDefault(false);
    connect(m_done, &QPushButton::clicked, this, &QDialog::reject);
    top->addWidget(m_done);
    column->addLayout(top);

    m_frame = new FrameImage(FramePictures::largeSide, this);
    m_frame->setCornerRadius(7);
    m_frame->setMinimumSize(320, 180);
    // Left-aligned, because resizeEvent fixes the frame's size and centres it through the layout's
    // margins.
    column->addWidget(m_frame, 0, Qt::AlignLeft);

    auto *info = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(5);
    m_heading = new Label(QString(), Palette::Color::amber, this);
    m_heading->setFont(monospacedFont(10, QFont::Medium));
    m_heading->setElided(true);
    texts->addWidget(m_heading);
    m_name = new Label(QString(), Palette::Color::text, this);
    m_name->setFont(StoryboardFonts::serif(25));
    m_name->setElided(true);
    texts->addWidget(m_name);
    m_details = new Label(QString(), Palette::Color::muted, this);
    m_details->setFont(systemFont(11));
    texts->addWidget(m_details);
    info->addLayout(texts, 1);
    m_previous = new IconButton(u"chevron.left"_s, u"Previous Frame"_s, 28, Palette::Color::text,
                                [this] { step(-1); }, this);
    info->addWidget(m_previous, 0, Qt::AlignTop);
    m_position = new Label(QString(), Palette::Color::muted, this);
    m_position->setFont(systemFont(11));
    info->addWidget(m_position, 0, Qt::AlignTop);
    m_next = new IconButton(u"chevron.right"_s, u"Next Frame"_s, 28, Palette::Color::text, [this] { step(1); }, this);
    info->addWidget(m_next, 0, Qt::AlignTop);
    column->addLayout(info);

    m_action = new Label(QString(), Palette::Color::muted, this);
    m_action->setFont(systemFont(12));
    m_action->setWordWrap(true);
    m_action->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Two lines, always, also for an empty action.
    m_action->setFixedHeight(QFontMetrics(m_action->font()).lineSpacing() * 2);
    column->addWidget(m_action);
    column->addStretch(1);

    // Starts as large as the parent's window; the frame's own size follows from that in
    // resizeEvent.
    if (parent)
        resize(parent->window()->size());
    setRows(rows, title);
    // The arrows and Escape reach the presentation, not a button.
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);
}

// The position kept is an index, not a shot: when a row is inserted before the shown one, the
// frame that moves into its place is presented. m_rows is replaced first because showFrame reads
// the row from it.
void FramePresentation::setRows(const QList<StoryboardRow> &rows, const QString &title)
{
    m_rows = rows;
    m_title->setText(title);
    const std::optional<int> shown = Storyboard::presentedIndex(m_index, m_rows.size());
    if (!shown) {
        // Nothing left to present: close rather than show a frame that is gone.
        reject();
        return;
    }
    showFrame(*shown);
}

// A step past either end does nothing: with 5 rows and index 4, step(1) aims at 5 and returns.
// With no rows every target is out of range.
void FramePresentation::step(int offset)
{
    const int target = m_index + offset;
    if (target < 0 || target >= m_rows.size())
        return;
    showFrame(target);
}

// The index must lie within m_rows; setRows and step check it before calling. Storing m_index here
// keeps it in line with what the labels show.
void FramePresentation::showFrame(int index)
{
    m_index = index;
    const StoryboardRow &row = m_rows.at(index);
    m_frame->setShot(row.shot);
    m_heading->setText(Storyboard::presentationHeading(row));
    m_name->setText(row.shot.name());
    m_details->setText(row.shot.cameraDetails());
    m_action->setText(row.shot.action);
    m_position->setText(Storyboard::position(index, int(m_rows.size())));
    m_previous->setEnabled(index > 0);
    m_next->setEnabled(index + 1 < m_rows.size());
}

QString FramePresentation::positionText() const
{
    return m_position->text();
}

QString FramePresentation::headingText() const
{
    return m_heading->text();
}

QString FramePresentation::nameText() const
{
    return m_name->text();
}

void FramePresentation::keyPressEvent(QKeyEvent *event)
{
    // Arrow keys can carry the keypad modifier, on macOS even those of the main keyboard, so it
    // counts as no modifier. Shift, Control and the like go on to the base class.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Left) {
            step(-1);
            return;
        }
        if (event->key() == Qt::Key_Right) {
            step(1);
            return;
        }
    }
    // The base class handles the rest, such as Escape, which rejects the dialog.
    QDialog::keyPressEvent(event);
}

void FramePresentation::resizeEvent(QResizeEvent *event)
{
    // As large as the window allows, at 16:9, leaving room for the bars around it.
    const int width = std::max(320, this->width() - 40);
    // Takes off the top and bottom margins of 20 and 200 pixels for the title bar, texts and
    // action. At the floors of 320 and 180 the frame is exactly 320 by 180.
    const int room = std::max(180, this->height() - 40 - 200);
    // Multiplies before dividing, so the integer ratio is not cut to 1. A 1280 by 800 window gives
    // width 1240 and room 560, so the frame is 995 by 559 and each side margin is 20 + 245 / 2 =
    // 142.
    const int frameWidth = std::min(width, room * 16 / 9);
    m_frame->setFixedSize(frameWidth, frameWidth * 9 / 16);
    // Everything lines up with the frame, centred in the window.
    const int side = 20 + (width - frameWidth) / 2;
    layout()->setContentsMargins(side, 20, side, 20);
    QDialog::resizeEvent(event);
}

// Asks for the focus again after the base class has run, so that showing the dialog does not leave
// it on a button.
void FramePresentation::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void FramePresentation::paintEvent(QPaintEvent *)
{
    // The canvas, so that a frame without a picture (drawn in the rail colour) still shows its edges.
    QPainter(this).fillRect(rect(), Palette::of(Palette::Color::canvas, palette()));
}

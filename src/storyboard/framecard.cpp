// One shot of the Frames layout.
#include "storyboard/framecard.h"

#include "library/studiofigures.h"
#include "model/json.h"
#include "storyboard/frameimage.h"
#include "storyboard/framepictures.h"
#include "storyboard/shotmenubutton.h"
#include "storyboard/statuslabel.h"
#include "storyboard/storyboardactions.h"
#include "storyboard/storyboardfonts.h"
#include "widgets/focusmark.h"
#include "widgets/studiowidgets.h"
#include "widgets/textbutton.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

namespace {

// Builds one card of shot widgets, fills it from a row and turns clicks, keys and drops into calls
// on StoryboardActions. The constructor makes the child widgets once; setRow then pushes each new
// row into them and keeps it in m_row, which the handlers read when input arrives. heightFor
// repeats the layout's sums without a widget, so margins, fonts and line limits must change in
// both places. Input on the frame comes through eventFilter and input on the rest of the card
// through its own mouse handlers; both share the press state and end in startDrag, whose payload
// dropEvent reads back.
constexpr int inset = 12;
constexpr int captionSpacing = 7;
constexpr int topRowHeight = 18;

QFont nameFont() { return StoryboardFonts::serif(17, QFont::Medium); }
QFont detailsFont() { return monospacedFont(10, QFont::Medium); }
QFont actionFont() { return systemFont(11); }

// Wraps the text in a rectangle 1000 high, which is just room to measure in, then caps the result
// at two lines to match the limits set on m_details. A very narrow card could pass a negative
// width, such as 20 - 24 = -4, which becomes 1.
int detailsHeight(const Shot &shot, int textWidth)
{
    const QFontMetrics metrics(detailsFont());
    const QRect needed = metrics.boundingRect(QRect(0, 0, std::max(1, textWidth), 1000),
                                              Qt::TextWordWrap, shot.cameraDetails());
    return std::min(needed.height(), metrics.lineSpacing() * 2);
}

int actionHeight()
{
    return QFontMetrics(actionFont()).lineSpacing() * 2;
}

} // namespace

FrameCard::FrameCard(StoryboardActions &actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(actions)
{
    setAcceptDrops(true);
    auto *column = new QVBoxLayout(this);
    // Inside the 1-point border, so the frame never covers it.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    m_frame = new FrameImage(FramePictures::thumbnailSide, this);
    m_frame->setCornerRadius(7);
    m_frame->setCursor(Qt::PointingHandCursor);
    // Reached by Tab as the button it is, pressed by Return or Space.
    m_frame->setFocusPolicy(Qt::TabFocus);
    FocusMark::follow(m_frame);
    m_frame->installEventFilter(this);
    column->addWidget(m_frame);

    auto *caption = new QVBoxLayout;
    // The column already leaves 1 at the card's edge, so 11 here puts the text 12 from the side
    // and bottom edges. The top takes the full inset because it is measured from the frame.
    caption->setContentsMargins(inset - 1, inset, inset - 1, inset - 1);
    caption->setSpacing(captionSpacing);
    auto *top = new QHBoxLayout;
    top->setSpacing(5);
    m_location = new Label(QString(), Palette::Color::amber, this);
    m_location->setFont(systemFont(10, QFont::DemiBold));
    m_location->setElided(true);
    top->addWidget(m_location, 1);
    m_status = new StatusLabel(ShotStatus::planned, this);
    top->addWidget(m_status);
    m_menu = new ShotMenuButton(actions, this);
    top->addWidget(m_menu);
    auto *topBox = new QWidget(this);
    topBox->setFixedHeight(topRowHeight);
    topBox->setLayout(top);
    top->setContentsMargins(0, 0, 0, 0);
    caption->addWidget(topBox);

    m_name = new TextButton(nameFont(), Palette::Color::text, this);
    // Connected once for the card's life; the lambda reads m_row at the click, so it edits
    // whichever shot the card shows by then.
    connect(m_name, &QAbstractButton::clicked, this, [this] { m_actions.editShot(m_row.shot); });
    caption->addWidget(m_name);

    m_details = new Label(QString(), Palette::Color::muted, this);
    m_details->setFont(detailsFont());
    m_details->setLineLimit(2);
    m_details->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    caption->addWidget(m_details);

    m_action = new Label(QString(), Palette::Color::muted, this);
    m_action->setFont(actionFont());
    m_action->setWordWrap(true);
    m_action->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Two lines, always: a one-word action takes the same room as a long one.
    m_action->setContentsMargins(0, 2, 0, 0);
    // The extra 2 pays for the top margin set above, which would otherwise eat into the second
    // line. heightFor adds the same 2.
    m_action->setFixedHeight(actionHeight() + 2);
    caption->addWidget(m_action);
    // Takes up surplus height, so the caption stays packed under the frame when the card is taller
    // than its content.
    caption->addStretch(1);
    column->addLayout(caption, 1);
}

int FrameCard::heightFor(const Shot &shot, int width)
{
    // The 2 is the border, top and bottom. At width 322 this gives 2 + 181 = 183, slightly above
    // what resizeEvent uses, as that takes the border off the width first.
    int height = 2 + qRound(width * 9.0 / 16.0);
    height += inset + topRowHeight + captionSpacing + QFontMetrics(nameFont()).height() + captionSpacing
        + detailsHeight(shot, width - 2 * inset);
    // setRow hides the action label when there is no text, and a hidden widget takes neither
    // height nor spacing in the layout.
    if (!shot.action.isEmpty())
        height += captionSpacing + 2 + actionHeight();
    return height + inset;
}

void FrameCard::setRow(const StoryboardRow &row)
{
    // An unchanged row costs nothing. The label test keeps a first row that equals the
    // default-constructed m_row from being skipped before the widgets were ever filled.
    if (row == m_row && !m_row.label.isEmpty())
        return;
    m_row = row;
    const Shot &shot = row.shot;
    m_frame->setShot(shot);
    m_frame->setBadge(row.label);
    m_frame->setAccessibleDescription(u"Edit "_s + shot.name());
    m_location->setText(StudioFigures::capitalizedWords(Storyboard::location(row)));
    m_status->setStatus(shot.status);
    m_menu->setRow(row);
    m_name->setText(shot.name());
    m_name->setAccessibleName(shot.name());
    m_details->setText(shot.cameraDetails());
    m_details->setMaximumHeight(QFontMetrics(detailsFont()).lineSpacing() * 2);
    m_action->setText(shot.action);
    m_action->setVisible(!shot.action.isEmpty());
    setAccessibleName(shot.name());
}

QString FrameCard::locationText() const
{
    return m_location->text();
}

QString FrameCard::detailsText() const
{
    return m_details->text();
}

QString FrameCard::actionText() const
{
    // isHidden tells what setRow chose even while the card itself is not on screen, where
    // isVisible would be false for every child.
    return m_action->isHidden() ? QString() : m_action->text();
}

bool FrameCard::showsAction() const
{
    return !m_action->isHidden();
}

void FrameCard::resizeEvent(QResizeEvent *event)
{
    // Keeps the frame at 16:9 inside the border: a card 322 wide gives 320 * 9 / 16 = 180. The
    // value depends on width alone, so the relayout it causes settles at once.
    m_frame->setFixedHeight(qRound((width() - 2) * 9.0 / 16.0));
    QWidget::resizeEvent(event);
}

void FrameCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a point inward puts the centre of the 1-wide pen on pixel centres, so the straight
    // edges stay sharp and inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(shape, Palette::of(Palette::Color::card, palette()));
    painter.setPen(QPen(Palette::of(Palette::Color::line, palette()), 1));
    painter.drawPath(shape);
}

bool FrameCard::eventFilter(QObject *watched, QEvent *event)
{
    // The frame is the card's button: a click opens the editor, a drag carries the shot.
    if (watched == m_frame) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton) {
                m_pressed = mouse->position().toPoint();
                m_pressing = true;
                m_dragged = false;
            }
            // Consuming the press keeps it from reaching the card's own mousePressEvent, which
            // would overwrite m_pressed with card coordinates while the moves here are in frame
            // coordinates.
            return true;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Small jitters still count as a click. With a start distance of 10, moving 6 across
            // and 4 down adds up to 10 and begins the drag.
            if (m_pressing && !m_dragged && (mouse->buttons() & Qt::LeftButton)
                && (mouse->position().toPoint() - m_pressed).manhattanLength() >= QApplication::startDragDistance()) {
                // Set before startDrag, because the drag runs its own event loop and a move
                // handled there must not start a second one.
                m_dragged = true;
                startDrag();
            }
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // A click needs a press that began here, no drag since, and a release still over the
            // frame, so sliding off cancels it.
            const bool click = m_pressing && !m_dragged && mouse->button() == Qt::LeftButton
                && m_frame->rect().contains(mouse->position().toPoint());
            m_pressing = false;
            if (click)
                m_actions.editShot(m_row.shot);
            return true;
        }
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            // Shift and the keypad flag are let through, so the numeric Enter works, while Ctrl,
            // Alt and Meta combinations go on to other handlers.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space)
                && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                // Repeats of a held key are swallowed without acting, so the editor is asked for
                // once.
                if (!key->isAutoRepeat())
                    m_actions.editShot(m_row.shot);
                return true;
            }
            break;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrameCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = event->position().toPoint();
        m_pressing = true;
        m_dragged = false;
    }
    QWidget::mousePressEvent(event);
}

void FrameCard::mouseMoveEvent(QMouseEvent *event)
{
    // The card has no release handler, so m_pressing can outlast a plain click; the button test
    // stops a later move from dragging.
    if (m_pressing && !m_dragged && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_pressed).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragged = true;
        startDrag();
    }
}

void FrameCard::startDrag()
{
    // The drag takes over the mouse and its release may never arrive here, so the press is ended
    // first.
    m_pressing = false;
    auto *data = new QMimeData;
    data->setText(Json::uuidText(m_row.id()));
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    const QPixmap preview = grab();
    // A grab wider than 220 pixels is shrunk to 220; a narrower one keeps its size.
    drag->setPixmap(preview.scaledToWidth(std::min(preview.width(), 220), Qt::SmoothTransformation));
    // Returns when the drag is over. The reordering is done by the receiving card's dropEvent, so
    // the result is not needed.
    drag->exec(Qt::MoveAction);
}

void FrameCard::dragEnterEvent(QDragEnterEvent *event)
{
    // Any text is let in while hovering; whether it names a shot is decided only in dropEvent.
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void FrameCard::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void FrameCard::dropEvent(QDropEvent *event)
{
    const std::optional<QUuid> source = Storyboard::droppedShot(event->mimeData()->text());
    // Text that yields no id never reaches reorderShot, and a refused reorder is reported to the
    // drag as ignored.
    if (source && m_actions.reorderShot(*source, m_row.id()))
        event->acceptProposedAction();
    else
        event->ignore();
}

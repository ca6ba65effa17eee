// The voice memos panel: the recorder card, the memo list and the delete confirmation.
#include "memos/voicememospanel.h"

#include "library/library.h"
#include "library/palette.h"
#include "model/bibles.h"
#include "planning/shootscene.h"
#include "widgets/studiowidgets.h"
#include "widgets/symbols.h"

#include <QCoreApplication>
#include <QAbstractTextDocumentLayout>
#include <QEventLoop>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;
using StudioWidgets::Label;

// Kept outside the unnamed namespace: Q_INIT_RESOURCE declares the resource's function where it
// stands, and inside a namespace that would name a function that does not exist.
static void initMemoSymbolResources()
{
    Q_INIT_RESOURCE(memossymbols);
}

namespace {

// The longest that quitting waits, in finishBeforeQuit(), for a recording to be completed.
constexpr int quitWaitMs = 5000;

// A rounded card in the card colour with a border in the line colour, both picked when painted.
class CardFill : public QWidget {
public:
    CardFill(qreal radius, bool bordered, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_radius(radius)
        , m_bordered(bordered)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side, so that the one-pixel border falls on whole pixels and is
        // not cut off at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(Palette::of(Palette::Color::card, palette()));
        painter.setPen(m_bordered ? QPen(Palette::of(Palette::Color::line, palette()), 1) : Qt::NoPen);
        painter.drawRoundedRect(box, m_radius, m_radius);
    }

private:
    qreal m_radius;
    bool m_bordered;
};

// The filled button of the recorder: amber with its symbol and text in the colour for amber.
class ProminentButton : public QPushButton {
public:
    ProminentButton(const QString &symbol, const QString &text, QWidget *parent = nullptr)
        : QPushButton(text, parent)
        , m_symbol(symbol)
    {
        setFont(StudioWidgets::systemFont(13, QFont::DemiBold));
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // The 48 points beside the text must match paintEvent(): 12 before the symbol, 16 for it,
        // 6 between it and the text, which leaves 14 at the right. A text 80 wide makes a button
        // of 128, with the text running from 34 to 114.
        return {metrics.horizontalAdvance(text()) + 16 + 8 + 24, 28};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            painter.setOpacity(0.5);
        const QColor fill = Palette::of(isDown() ? Palette::Color::amberPressed : Palette::Color::amber, palette());
        painter.setBrush(fill);
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
        const QColor ink = Palette::of(Palette::Color::onAmber, palette());
        const int symbol = 16;
        painter.drawPixmap(12, (height() - symbol) / 2, Symbols::pixmap(m_symbol, ink, symbol, devicePixelRatioF()));
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(QRect(12 + symbol + 6, 0, width() - symbol - 24, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         text());
        // The accent of the dark appearance is close to the amber: the ink shows on it instead.
        if (hasFocus())
            StudioWidgets::paintFocusRing(painter, QRectF(rect()).adjusted(2, 2, -2, -2), 4, ink);
    }

private:
    QString m_symbol;
};

// The input level: a line-coloured capsule with the level's share filled in amber from the left.
class LevelBar : public QWidget {
public:
    explicit LevelBar(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setFixedHeight(6);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setLevel(float level)
    {
        // The level is handed over at each update of the controls, so an unchanged one must not
        // cause a repaint.
        if (level == m_level)
            return;
        m_level = level;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const qreal radius = height() / 2.0;
        painter.setBrush(Palette::of(Palette::Color::line, palette()));
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        // Clamped before scaling, so a level outside 0 to 1 neither overflows the bar nor gives a
        // negative width.
        const qreal filled = std::clamp<qreal>(m_level, 0, 1) * width();
        if (filled > 0) {
            painter.setBrush(Palette::of(Palette::Color::amber, palette()));
            painter.drawRoundedRect(QRectF(0, 0, filled, height()), radius, radius);
        }
    }

private:
    float m_level = 0;
};

// The memo card's play and pause button: a 22-point symbol in amber, without button chrome.
class PlayButton : public QToolButton {
public:
    PlayButton(std::function<void()> action, QWidget *parent)
        : QToolButton(parent)
    {
        setFixedSize(26, 26);
        setAutoRaise(true);
        setCursor(Qt::PointingHandCursor);
        connect(this, &QToolButton::clicked, this, std::move(action));
        // Gives the button its first symbol, tooltip and accessible name, which exist nowhere
        // else.
        setPlaying(false);
    }

    void setPlaying(bool playing)
    {
        // Symbol and label change together and name what a click will do, not the current state.
        m_symbol = playing ? u"pause.circle.fill"_s : u"play.circle.fill"_s;
        const QString label = playing ? u"Pause memo"_s : u"Play memo"_s;
        setAccessibleName(label);
        setToolTip(label);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (!isEnabled())
            painter.setOpacity(0.4);
        const int size = 22;
        painter.drawPixmap((width() - size) / 2, (height() - size) / 2,
                           Symbols::pixmap(m_symbol, Palette::of(Palette::Color::amber, palette()), size,
                                           devicePixelRatioF()));
        if (hasFocus())
            StudioWidgets::paintFocusRing(painter, QRectF(rect()), height() / 2.0, palette());
    }

private:
    QString m_symbol;
};

} // namespace

// What the panel last showed; a render that would show the same returns early.
struct VoiceMemosPanel::Shown {
    // The texts of one card as displayed, compared instead of the memo itself: a change that
    // alters none of them needs no redraw.
    struct Card {
        QUuid id;
        QString label;
        QString meta;
        QString note;
        QString duration;
        friend bool operator==(const Card &, const Card &) = default;
    };
    QString count;
    QString target;
    // Compared on their own as well, to decide whether the target menu has to be filled again.
    QList<VoiceMemos::MenuItem> scenes;
    QList<VoiceMemos::MenuItem> days;
    QList<Card> cards;
    friend bool operator==(const Shown &, const Shown &) = default;
};

// One memo: play, texts, duration and delete.
class VoiceMemosPanel::Card : public CardFill {
public:
    // The buttons hold only the memo's id and call back into the panel, which looks the memo up
    // when clicked. A card therefore never plays or deletes from an outdated copy.
    Card(VoiceMemosPanel *panel, const QUuid &id)
        : CardFill(6, false, panel)
        , m_id(id)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(10);
        m_play = new PlayButton([panel, id] { panel->togglePlayback(id); }, this);
        row->addWidget(m_play);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(3);
        m_label = new Label(QString(), Palette::Color::text, this);
        m_label->setFont(StudioWidgets::systemFont(13, QFont::DemiBold));
        m_label->setElided(true);
        m_meta = new Label(QString(), Palette::Color::muted, this);
        m_meta->setFont(StudioWidgets::systemFont(10));
        m_meta->setWordWrap(true);
        m_note = new Label(QString(), Palette::Color::text, this);
        m_note->setFont(StudioWidgets::systemFont(11));
        m_note->setWordWrap(true);
        texts->addWidget(m_label);
        texts->addWidget(m_meta);
        texts->addWidget(m_note);
        row->addLayout(texts, 1);
        m_duration = new Label(QString(), Palette::Color::muted, this);
        m_duration->setFont(StudioWidgets::monospacedFont(11));
        row->addWidget(m_duration);
        m_delete = new StudioWidgets::IconButton(u"trash"_s, u"Delete memo"_s, 22, Palette::Color::muted,
                                                 [panel, id] { panel->requestDelete(id); }, this);
        row->addWidget(m_delete);
    }

    void setTexts(const Shown::Card &card)
    {
        m_label->setText(card.label);
        m_meta->setText(card.meta);
        m_note->setText(card.note);
        // An empty note is hidden rather than left blank, so it takes no line and no spacing in
        // the card.
        m_note->setVisible(!card.note.isEmpty());
        m_duration->setText(card.duration);
    }

    // `enabled` covers both buttons: while the session is busy with a recording, memos can be
    // neither played nor deleted.
    void setPlayback(bool playing, bool enabled)
    {
        m_play->setPlaying(playing);
        m_play->setEnabled(enabled);
        m_delete->setEnabled(enabled);
    }

    const QUuid &id() const { return m_id; }
    QToolButton *play() const { return m_play; }
    QToolButton *remove() const { return m_delete; }

private:
    QUuid m_id;
    PlayButton *m_play;
    Label *m_label;
    Label *m_meta;
    Label *m_note;
    Label *m_duration;
    StudioWidgets::IconButton *m_delete;
};

// The panel is tied for life to the project selected now. Its memos are stored by m_draftID, so
// choosing another project later cannot send a recording to the wrong one.
VoiceMemosPanel::VoiceMemosPanel(Library &library, const Attachment &attachment, std::function<void()> close,
                                 std::shared_ptr<MemoAudio> audio, QWidget *parent)
    : QWidget(parent)
    , m_library(library)
    , m_draftID(library.selected())
    , m_requested(attachment)
    , m_attachment(attachment)
    , m_close(std::move(close))
    , m_session(new VoiceMemoSession(std::move(audio), this))
{
    // Both symbol sets are registered before build(), whose buttons and icons draw from them.
    StudioWidgets::initSymbols();
    initMemoSymbolResources();
    build();
    connect(m_session, &VoiceMemoSession::changed, this, &VoiceMemosPanel::updateControls);
    // What was recorded before the disk filled up is kept, as "Stop & Save" would keep it.
    connect(m_session, &VoiceMemoSession::runningOutOfSpace, this, &VoiceMemosPanel::saveRecording);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &VoiceMemosPanel::finishBeforeQuit);
    render();
    // render() returns before it reaches the controls when the selected project is not this
    // panel's, so they are given their first state here in any case.
    updateControls();
}

VoiceMemosPanel::~VoiceMemosPanel()
{
    // Leaving may turn a running recording into one that is being finished, so the check below has
    // to come after it.
    leave();
    if (m_session->isFinishing()) {
        // The recording is still being completed: the session outlives the panel and stores the
        // memo itself, then goes.
        m_session->disconnect(this);
        // Without a parent the session is no longer deleted along with the panel. The callback in
        // saveRecording() deletes it once the memo is stored.
        m_session->setParent(nullptr);
    }
}

// Saves a running recording while the application quits. Completing the file takes events, but the
// main event loop is over by now, so a loop of its own runs here until the session is idle or the
// time is up.
void VoiceMemosPanel::finishBeforeQuit()
{
    if (!m_session->isBusy())
        return;
    QEventLoop wait;
    QTimer::singleShot(quitWaitMs, &wait, &QEventLoop::quit);
    // Connected before leave(), so no change is missed. The loop itself is the context object, so
    // the connection ends with it.
    connect(m_session, &VoiceMemoSession::changed, &wait, [this, &wait] {
        if (!m_session->isBusy())
            wait.quit();
    });
    // Starts saving a recording that is running, or cancels one that has not begun. One that was
    // already being finished simply goes on.
    leave();
    // Asked again because leave() may have settled everything at once; quitting a loop that is not
    // running yet has no effect, and the wait would then last until the timeout.
    if (m_session->isBusy())
        wait.exec();
    // The store wrote its last save before this ran; the memo needs one more.
    m_library.flush();
}

void VoiceMemosPanel::build()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    column->addWidget(buildHeader());
    column->addWidget(buildRecorder());
    column->addWidget(buildList(), 1);
}

QWidget *VoiceMemosPanel::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto *title = new Label(u"Voice Memos"_s, Palette::Color::text, header);
    title->setFont(StudioWidgets::titleFont(22, QFont::DemiBold));
    m_count = new Label(QString(), Palette::Color::muted, header);
    m_count->setFont(StudioWidgets::systemFont(11));
    titles->addWidget(title);
    titles->addWidget(m_count);
    row->addLayout(titles);
    row->addStretch();
    // Without a closing function there is no Done button and m_done is not set, which is why
    // updateControls() tests it.
    if (m_close) {
        m_done = new QPushButton(u"Done"_s, header);
        m_done->setShortcut(QKeySequence(Qt::Key_Escape));
        // In a dialog, an auto-default button would be pressed by Return typed in the title field.
        // The other plain buttons switch this off for the same reason.
        m_done->setAutoDefault(false);
        // Closing is refused while the session is busy, so Escape cannot leave in the middle of a
        // recording.
        connect(m_done, &QPushButton::clicked, this, [this] {
            if (!isBusy() && m_close)
                m_close();
        });
        row->addWidget(m_done);
    }
    return header;
}

QWidget *VoiceMemosPanel::buildRecorder()
{
    auto *card = new CardFill(8, true, this);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto *targetRow = new QHBoxLayout;
    targetRow->addWidget(new Label(u"Record for"_s, Palette::Color::muted, card));
    m_target = new QToolButton(card);
    m_target->setPopupMode(QToolButton::InstantPopup);
    m_target->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_menu = new QMenu(m_target);
    m_target->setMenu(m_menu);
    targetRow->addWidget(m_target);
    targetRow->addStretch();
    column->addLayout(targetRow);

    m_title = new QLineEdit(card);
    m_title->setPlaceholderText(u"Memo title (optional)"_s);
    m_title->setAccessibleName(u"Memo title"_s);
    column->addWidget(m_title);

    m_note = new QPlainTextEdit(card);
    m_note->setPlaceholderText(u"Note (optional)"_s);
    m_note->setAccessibleName(u"Note"_s);
    // Tab moves on to the buttons instead of being typed into the note, so the recorder can be
    // worked from the keyboard.
    m_note->setTabChangesFocus(true);
    // Two lines at first, growing with the note to at most four.
    auto fitNote = [this] {
        const QFontMetrics metrics(m_note->font());
        // The layout of a plain text edit measures its document in lines, not pixels. With a line
        // spacing of 16, a frame of 1 and a margin of 4, three lines give 3 * 16 + 2 + 8 = 58; ten
        // lines are held at four, giving 74 and a scroll bar.
        const int lines = std::clamp(int(m_note->document()->size().height()), 2, 4);
        const int frame = 2 * m_note->frameWidth() + int(2 * m_note->document()->documentMargin());
        m_note->setFixedHeight(lines * metrics.lineSpacing() + frame);
    };
    // The size also changes when the text wraps differently, so the height follows the panel's
    // width as well as typing.
    connect(m_note->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, fitNote);
    // Called once by hand, since an untouched note sends no change of size and would keep the
    // default height.
    fitNote();
    column->addWidget(m_note);

    auto *controls = new QHBoxLayout;
    controls->setSpacing(10);
    // All the recorder's controls are created here and stay; updateControls() decides which of
    // them show in each state of the session.
    m_record = new ProminentButton(u"mic.circle.fill"_s, u"Record Memo"_s, card);
    connect(m_record, &QPushButton::clicked, this, &VoiceMemosPanel::record);
    m_stop = new ProminentButton(u"stop.circle.fill"_s, u"Stop & Save"_s, card);
    connect(m_stop, &QPushButton::clicked, this, &VoiceMemosPanel::saveRecording);
    m_cancel = new QPushButton(u"Cancel Recording"_s, card);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &VoiceMemosPanel::cancelRecording);
    m_retry = new QPushButton(u"Save Again"_s, card);
    m_retry->setAutoDefault(false);
    // Hands over the memo that store() kept after a failure. Its title, note and target are those
    // of the recording, whatever the fields say by now.
    connect(m_retry, &QPushButton::clicked, this, [this] {
        if (m_unsaved)
            store(*m_unsaved);
    });
    m_timer = new Label(VoiceMemos::timerText(0), Palette::Color::amber, card);
    m_timer->setFont(StudioWidgets::monospacedFont(12));
    auto *level = new LevelBar(card);
    // updateControls() casts m_level back to LevelBar, so no other kind of widget may be put here.
    m_level = level;
    controls->addWidget(m_record);
    controls->addWidget(m_stop);
    controls->addWidget(m_cancel);
    controls->addWidget(m_retry);
    controls->addWidget(m_timer);
    controls->addWidget(m_level, 1);
    controls->addStretch();
    column->addLayout(controls);

    m_error = new QLabel(card);
    m_error->setFont(StudioWidgets::systemFont(11));
    m_error->setWordWrap(true);
    QPalette red = m_error->palette();
    red.setColor(QPalette::WindowText, QColor(0xd7, 0x3a, 0x31));
    m_error->setPalette(red);
    column->addWidget(m_error);
    return card;
}

QWidget *VoiceMemosPanel::buildList()
{
    // The pages are addressed by index in render(): 0 is the empty message, 1 the list. Adding a
    // page in front of them or swapping them would show the wrong one.
    m_body = new QStackedWidget(this);

    auto *empty = new QWidget(m_body);
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch();
    emptyColumn->addWidget(new StudioWidgets::Symbol(u"waveform"_s, Palette::Color::muted, 28, empty), 0,
                           Qt::AlignHCenter);
    auto *emptyTitle = new Label(u"No voice memos yet"_s, Palette::Color::text, empty);
    emptyTitle->setFont(StudioWidgets::systemFont(15, QFont::DemiBold));
    emptyColumn->addWidget(emptyTitle, 0, Qt::AlignHCenter);
    auto *emptyText =
        new Label(u"Choose where to save your memo, then click Record Memo."_s, Palette::Color::muted, empty);
    emptyColumn->addWidget(emptyText, 0, Qt::AlignHCenter);
    emptyColumn->addStretch();
    m_body->addWidget(empty);

    auto *scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget(scroll);
    list->setAutoFillBackground(false);
    m_cards = new QVBoxLayout(list);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(8);
    // This stretch stays the last item and keeps a short list at the top; render() inserts each
    // card just before it.
    m_cards->addStretch();
    scroll->setWidget(list);
    m_body->addWidget(scroll);
    return m_body;
}

void VoiceMemosPanel::render()
{
    // Everything below works on this one copy of the project, so the count, the menu and the cards
    // agree with each other.
    const Draft draft = m_library.draft();
    if (draft.id != m_draftID)
        return;  // the host makes a new panel for another project
    const QList<VoiceMemos::ScenePair> pairs = VoiceMemos::scenePairs(draft, m_library.analysis().scenes);
    const QList<VoiceMemo> memos = VoiceMemos::memos(draft, m_attachment);

    Shown shown;
    shown.count = VoiceMemos::countText(memos.size());
    shown.target = VoiceMemos::targetTitle(draft, pairs, m_attachment);
    shown.scenes = VoiceMemos::sceneItems(pairs);
    shown.days = VoiceMemos::dayItems(draft);
    for (const VoiceMemo &memo : memos)
        shown.cards.append({memo.id, memo.label(), VoiceMemos::meta(draft, pairs, memo), memo.note, memo.durationLabel()});
    // A change in the library that alters nothing shown here ends at this point, leaving the
    // cards, their keyboard focus and the open menu alone.
    if (m_shown && *m_shown == shown)
        return;

    m_count->setText(shown.count);
    // Cut as the scene pickers are: at most their width, whole in the tooltip.
    m_target->setText(QString());
    // The button was emptied first so that its size hint is its frame and arrow alone. What is
    // left of the limit is the room for the text, and none if the frame is wider already.
    const int room = StudioWidgets::Picker::popupWidthLimit - m_target->sizeHint().width();
    // Shortened before the ampersands are doubled: measured afterwards, a pair would count as two
    // characters and could be cut in half.
    QString label = m_target->fontMetrics().elidedText(shown.target, Qt::ElideRight, std::max(0, room));
    m_target->setToolTip(label == shown.target ? QString() : shown.target);
    // A single ampersand would mark a keyboard shortcut and vanish, so "Tom & Ann" is set as "Tom
    // && Ann" and reads as it was written.
    m_target->setText(label.replace(u'&', u"&&"_s));
    m_target->setAccessibleName(u"Record for %1"_s.arg(shown.target));
    // Refilled only when its entries differ, so a new memo or another target does not disturb the
    // menu.
    if (!m_shown || m_shown->scenes != shown.scenes || m_shown->days != shown.days) {
        m_menu->clear();
        m_menu->addAction(u"Project"_s, this, [this] { chooseAttachment(Attachment::project()); });
        const auto addTargets = [this](const QString &title, const QList<VoiceMemos::MenuItem> &items,
                                       Attachment (*attachment)(const QUuid &)) {
            // A project without scenes or shoot days gets no empty submenu for them.
            if (items.isEmpty())
                return;
            QStringList texts;
            for (const VoiceMemos::MenuItem &item : items)
                texts.append(item.text);
            const QList<QAction *> actions = StudioWidgets::addLimitedMenu(m_menu, title, texts);
            // Actions and items are matched by position, so addLimitedMenu() has to return one
            // action per text in the order given. The id is copied into the connection, as the
            // items do not outlive this call.
            for (qsizetype i = 0; i < actions.size(); ++i)
                connect(actions.at(i), &QAction::triggered, this,
                        [this, attachment, id = items.at(i).id] { chooseAttachment(attachment(id)); });
        };
        addTargets(u"Scene"_s, shown.scenes, &Attachment::scene);
        addTargets(u"Shoot Day"_s, shown.days, &Attachment::shootDay);
    }

    // Cards are rebuilt only when the listed memos change; otherwise their texts are updated.
    QList<QUuid> ids;
    for (const Shown::Card &card : shown.cards)
        ids.append(card.id);
    // The order counts too: the same memos in another order are rebuilt.
    if (ids != listedMemos()) {
        // The cards are deleted at once, so render() must not run from inside a card's own click.
        // Delete keeps to this by only opening an alert, whose answer comes later.
        qDeleteAll(m_cardList);
        m_cardList.clear();
        for (const Shown::Card &card : shown.cards) {
            auto *row = new Card(this, card.id);
            // One before the end, which puts the card after the earlier ones and ahead of the
            // closing stretch.
            m_cards->insertWidget(m_cards->count() - 1, row);
            m_cardList.append(row);
        }
    }
    // By now both lists have the same ids in the same order, whether or not the cards were
    // rebuilt, so one index serves both.
    for (qsizetype i = 0; i < m_cardList.size(); ++i)
        m_cardList[i]->setTexts(shown.cards[i]);
    m_body->setCurrentIndex(shown.cards.isEmpty() ? 0 : 1);
    m_shown = std::make_unique<Shown>(std::move(shown));
    // New cards do not know yet whether they are playing or may be used.
    updateControls();
}

void VoiceMemosPanel::updateControls()
{
    const VoiceMemoSession &session = *m_session;
    // Starting, recording and finishing look alike: in all three the recording controls take the
    // place of the Record button. Waiting for permission is not among them, so Record stays in
    // view with its waiting text.
    const bool recording = session.isRecording() || session.isFinishing() || session.isStarting();
    const bool busy = session.isBusy();
    // The keyboard follows the control that takes the place of the one it was on: Stop & Save, or
    // Cancel Recording until Stop & Save can be used.
    QWidget *focus = nullptr;
    // Worked out before anything is hidden, because hiding the widget that has the focus passes it
    // on and the question could no longer be answered.
    if (recording && m_record->hasFocus()) {
        focus = session.isRecording() ? m_stop : m_cancel;
        m_stopTakesFocus = !session.isRecording();
    } else if (!recording && (m_stop->hasFocus() || m_cancel->hasFocus())) {
        focus = m_record;
    } else if (session.isRecording() && m_stopTakesFocus && m_cancel->hasFocus()) {
        focus = m_stop;
    }
    // Once starting is over, the focus has either been moved on or the start was given up, so the
    // note is dropped.
    if (!session.isStarting())
        m_stopTakesFocus = false;
    m_record->setVisible(!recording);
    m_record->setEnabled(!session.isRequestingPermission());
    m_record->setText(session.isRequestingPermission() ? u"Waiting for Microphone Access…"_s : u"Record Memo"_s);
    m_record->updateGeometry();
    m_stop->setVisible(recording);
    // Nothing is in the file before the recorder has started: there is nothing to save yet.
    m_stop->setEnabled(session.isRecording());
    m_cancel->setVisible(recording);
    // While the file is being completed it is too late to cancel; the button stays in view but
    // cannot be used.
    m_cancel->setEnabled(!session.isFinishing());
    // Offered as long as a memo waits to be stored, but not beside the controls of a new
    // recording.
    m_retry->setVisible(m_unsaved.has_value() && !recording);
    m_timer->setVisible(recording);
    m_timer->setText(session.isStarting() ? u"Starting\u2026"_s : VoiceMemos::timerText(session.elapsed()));
    m_level->setVisible(recording);
    static_cast<LevelBar *>(m_level)->setLevel(session.level());
    // Done last, since a widget has to be visible and enabled before it can take the focus.
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    m_target->setEnabled(!busy);
    if (m_done)
        m_done->setEnabled(!busy);
    // An error of the session goes before one from storing, which shows again when the session has
    // none.
    const std::optional<QString> error = session.error() ? session.error() : m_storeError;
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    for (Card *card : std::as_const(m_cardList))
        card->setPlayback(session.playing() == card->id(), !busy);
}

void VoiceMemosPanel::setRequestedAttachment(const Attachment &attachment)
{
    if (attachment == m_requested)
        return;
    const Attachment previous = m_requested;
    // Noted even if the panel keeps its target, for example while it is busy, so the next request
    // is compared with the latest one and not with an older one.
    m_requested = attachment;
    const Attachment next = VoiceMemos::followed(m_attachment, previous, attachment, isBusy());
    if (next != m_attachment)
        chooseAttachment(next);
}

void VoiceMemosPanel::chooseAttachment(const Attachment &attachment)
{
    if (isBusy())
        return;
    // Before the comparison on purpose: choosing the target that is already set still ends the
    // playback.
    m_session->stopPlayback();
    if (attachment == m_attachment)
        return;
    m_attachment = attachment;
    render();
}

void VoiceMemosPanel::record()
{
    // A new attempt clears the old storing error, but not while the session is busy. The memo kept
    // in m_unsaved stays.
    if (!m_session->isBusy())
        m_storeError.reset();
    m_session->start();
}

void VoiceMemosPanel::saveRecording()
{
    // Title, note and target are read now, because the file is completed later, when the fields
    // may have changed or the panel may be gone.
    const QString title = m_title->text();
    const QString note = m_note->toPlainText();
    const Attachment attachment = m_attachment;
    // The callback can outlive the panel and the library. It must therefore reach them only
    // through these guarded pointers and the copies above, never through a member.
    QPointer<VoiceMemosPanel> self(this);
    QPointer<Library> library(&m_library);
    QPointer<VoiceMemoSession> session(m_session);
    const QUuid draftID = m_draftID;
    m_session->finishRecording([=](std::optional<VoiceMemoSession::Recording> recording) {
        // Without a recording nothing is stored, but the clean-up below must still run. With one,
        // a panel that still exists stores it and can offer Save Again; otherwise it goes straight
        // into the library.
        if (recording) {
            const VoiceMemo memo = VoiceMemos::makeMemo(recording->audio, recording->duration, title, note, attachment);
            if (self)
                self->store(memo);
            else if (library)
                library->update(draftID, [&](Draft &draft) { addVoiceMemo(draft, memo); });
        }
        // A panel that went while the file was being completed left its session to finish alone.
        if (!self && session)
            session->deleteLater();
    });
}

void VoiceMemosPanel::store(const VoiceMemo &memo)
{
    // False means the library had no project with this id to change, so the memo has not been kept
    // anywhere yet.
    const bool stored = m_library.update(m_draftID, [&](Draft &draft) { addVoiceMemo(draft, memo); });
    if (stored) {
        // `memo` may refer to m_unsaved itself, when it comes from Save Again, so it must not be
        // read after this line.
        m_unsaved.reset();
        m_storeError.reset();
        // Cleared only after success, ready for the next memo; after a failure the fields keep
        // what was typed.
        m_title->clear();
        m_note->clear();
        render();
    } else {
        // Kept with the panel, so "Save Again" can still store what was recorded.
        m_unsaved = memo;
        m_storeError = u"The memo could not be stored: its project is no longer in the library."_s;
    }
    updateControls();
}

void VoiceMemosPanel::cancelRecording()
{
    m_session->cancelRecording();
}

void VoiceMemosPanel::togglePlayback(const QUuid &memoID)
{
    // The audio is taken from the project as it is now. A memo that has been removed since the
    // card was drawn is not found, and the click does nothing.
    const Draft draft = m_library.draft();
    if (!draft.voiceMemos)
        return;
    for (const VoiceMemo &memo : *draft.voiceMemos) {
        if (memo.id == memoID) {
            m_session->togglePlayback(memo);
            return;
        }
    }
}

void VoiceMemosPanel::requestDelete(const QUuid &memoID)
{
    if (isBusy())
        return;
    // Set before the check for an open alert: there is one alert at a time, and its answer applies
    // to the memo asked about last.
    m_pendingDelete = memoID;
    if (m_confirm)
        return;
    m_confirm = new QMessageBox(QMessageBox::Warning, u"Delete voice memo?"_s,
                                u"Delete voice memo?"_s, QMessageBox::NoButton, this);
    m_confirm->setInformativeText(u"This removes the recording from the project."_s);
    m_confirm->setWindowModality(Qt::WindowModal);
    QPushButton *cancel = m_confirm->addButton(u"Cancel"_s, QMessageBox::RejectRole);
    QPushButton *remove = m_confirm->addButton(u"Delete"_s, QMessageBox::DestructiveRole);
    // Return and Escape both keep the memo, so deleting takes a deliberate choice of Delete.
    m_confirm->setDefaultButton(cancel);
    m_confirm->setEscapeButton(cancel);
    StudioWidgets::widenAlert(m_confirm);
    // The alert finishes before a button's own clicked signal reaches anyone else, so the answer is
    // read from the finished alert: only Delete deletes; Cancel, Escape and closing keep the memo.
    connect(m_confirm, &QMessageBox::finished, this, [this, alert = m_confirm, remove] {
        // Taken and cleared in one step, so an answer is used at most once and a request left
        // unanswered cannot leak into the next alert.
        const std::optional<QUuid> memoID = std::exchange(m_pendingDelete, std::nullopt);
        // A trash button pressed again while this alert is still being deleted asks anew.
        m_confirm.clear();
        if (memoID && alert->clickedButton() == remove)
            deleteMemo(*memoID);
        // Deleted later, because the alert is still in the middle of sending this very signal.
        alert->deleteLater();
    });
    // open() returns at once, so recording and saving keep running behind the alert, and the
    // answer arrives through finished().
    m_confirm->open();
}

void VoiceMemosPanel::deleteMemo(const QUuid &memoID)
{
    // The player is dealt with first, so a memo that is playing does not go on sounding after it
    // has left the project.
    m_session->removePlayback(memoID);
    m_library.update(m_draftID, [&](Draft &draft) { removeVoiceMemo(draft, memoID); });
    render();
}

void VoiceMemosPanel::leave()
{
    // Hiding, quitting and destruction all lead here, often one after another. The flag makes the
    // first one count, until showEvent() clears it.
    if (m_left)
        return;
    m_left = true;
    // A recording in progress is saved, not thrown away, with the title and note as they stand. A
    // file already being completed matches neither branch and is left to finish.
    if (m_session->isRecording())
        saveRecording();
    else if (m_session->isRequestingPermission() || m_session->isStarting())
        m_session->cancelRecording();  // nothing is recorded yet
    m_session->stopPlayback();
}

void VoiceMemosPanel::hideEvent(QHideEvent *event)
{
    // A minimised window hides the panel without the user leaving it.
    if (!event->spontaneous())
        leave();
    QWidget::hideEvent(event);
}

void VoiceMemosPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown again, the panel can be left again; without this, hiding it a second time would
    // neither save a recording nor stop the playback.
    m_left = false;
    // Catches up with whatever changed in the project while the panel was hidden.
    render();
    // The title gets the focus unless the user was already typing in one of the two fields.
    if (!m_title->hasFocus() && !m_note->hasFocus())
        m_title->setFocus(Qt::OtherFocusReason);
}

QLabel *VoiceMemosPanel::countLabel() const
{
    return m_count;
}

QLabel *VoiceMemosPanel::timerLabel() const
{
    return m_timer;
}

QLabel *VoiceMemosPanel::errorLabel() const
{
    return m_error;
}

// The ids in the order of the cards; render() compares them with the wanted list to decide on a
// rebuild.
QList<QUuid> VoiceMemosPanel::listedMemos() const
{
    QList<QUuid> ids;
    for (const Card *card : m_cardList)
        ids.append(card->id());
    return ids;
}

// Null when the memo has no card under the current target. The button belongs to its card and is
// gone after the next rebuild, so it should not be kept.
QToolButton *VoiceMemosPanel::playButton(const QUuid &memo) const
{
    for (Card *card : m_cardList) {
        if (card->id() == memo)
            return card->play();
    }
    return nullptr;
}

QToolButton *VoiceMemosPanel::deleteButton(const QUuid &memo) const
{
    for (Card *card : m_cardList) {
        if (card->id() == memo)
            return card->remove();
    }
    return nullptr;
}

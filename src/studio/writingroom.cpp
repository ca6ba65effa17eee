/*
 * Lays out the script page: a bar with tagging and settings, a relinking banner, and a sheet of
 * paper holding the heading and the script editor. render() reads StudioState and the library's
 * draft and passes them down, to the editor as one Description. Edits, parsed lines and selections
 * return through the callbacks in that Description. The constructor builds everything but the
 * editor, which render() creates and replaces when the draft's id changes. Widths are worked out
 * in layoutWidths(), which must run before render() because the text column depends on them.
 */
#include "studio/writingroom.h"

#include "library/library.h"
#include "library/spellchecker.h"
#include "library/studiofigures.h"
#include "library/studiostate.h"
#include "studio/editor/scripteditor.h"
#include "widgets/symbols.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

using namespace StudioWidgets;

namespace {

struct TextSize {
    const char *title;
    double points;
};
// The menu marks the current size by comparing doubles with ==, which works because these whole
// numbers pass through the action's data unchanged. A size that isn't listed leaves no entry
// checked.
const std::array<TextSize, 4> textSizes{{{"Small", 11}, {"Standard", 13}, {"Large", 16}, {"Extra Large", 18}}};

// Shared by the paper's fill, its mask, its outline and the shadow; they line up at the corners
// only while they use the same radius.
constexpr int paperRadius = 4;
constexpr int shadowRadius = 9;
constexpr int shadowOffset = 3;

// The sheet of paper: white, rounded, outlined, with its shadow drawn by the column behind it.
class Paper : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), paperRadius, paperRadius);
        painter.fillPath(shape, Palette::of(Palette::Color::paper, palette()));
    }

    // The mask clips the children too. Without it the heading and the editor would paint square
    // corners over the rounded sheet. It is in the widget's own coordinates, so each new size
    // needs a new one.
    void resizeEvent(QResizeEvent *event) override
    {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), paperRadius, paperRadius);
        setMask(QRegion(shape.toFillPolygon().toPolygon()));
        QWidget::resizeEvent(event);
    }
};

// The outline over the paper's edge; it takes no clicks.
class PaperEdge : public QWidget {
public:
    explicit PaperEdge(QWidget *parent)
        : QWidget(parent)
    {
        // The outline covers the whole paper, so without this it would swallow the clicks meant
        // for the editor below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        parent->installEventFilter(this);
    }

protected:
    // render() adds the editor to the paper after this overlay exists, which would put the editor
    // on top; the ChildAdded event is the cue to come back above it. The overlay also gets its
    // first geometry here, as the constructor sets none.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Follows the paper's size and stays above whatever the paper holds.
        if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
            setGeometry(parentWidget()->rect());
            raise();
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Palette::of(Palette::Color::paperEdge, palette()), 1));
        // A pen 1 wide is centred on its path, so half a pixel of inset keeps the whole line
        // inside the widget and on one row of pixels. The radius shrinks by the same half, from 4
        // to 3.5, to stay parallel to the paper's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), paperRadius - 0.5, paperRadius - 0.5);
    }
};

// The column behind the paper paints its shadow, so the shadow can fall outside the paper.
class Column : public QWidget {
public:
    using QWidget::QWidget;
    // Must be a direct child, since paintEvent() uses its geometry() in this widget's coordinates.
    // While it is null or hidden, only the canvas is painted.
    QWidget *paper = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Palette::of(Palette::Color::canvas, palette()));
        if (!paper || !paper->isVisible())
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor shadow = Palette::of(Palette::Color::paperShadow, palette());
        // Shifted down by 3, the 9-pixel shadow reaches 12 below the paper, 6 above it and 9 to
        // each side. The column's bottom margin of 18 leaves room for it.
        const QRectF frame = QRectF(paper->geometry()).translated(0, shadowOffset);
        // A soft edge from layers of falling opacity.
        for (int step = shadowRadius; step > 0; --step) {
            // Each layer has the same alpha, a tenth of the shadow's (1/9 times 0.9); the fade
            // comes from overlap. A pixel in the fifth ring outside the frame lies under layers 5
            // to 9 and is darkened five times, one in the ninth ring just once.
            QColor layer = shadow;
            layer.setAlphaF(shadow.alphaF() / shadowRadius * 0.9);
            const qreal grow = step;
            painter.setPen(Qt::NoPen);
            painter.setBrush(layer);
            painter.drawRoundedRect(frame.adjusted(-grow, -grow, grow, grow), paperRadius + grow, paperRadius + grow);
        }
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------- //

PaperHeading::PaperHeading(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(tr("Screenplay heading"));
    // 114 pixels in all. The last 16 is the gap paintEvent() subtracts to find the bottom of the
    // text, so the two must change together.
    setFixedHeight(37 + 9 + 8 + 44 + 16);
}

// Called on every render of the room; the comparison saves a repaint when nothing has changed.
void PaperHeading::setProject(const QString &title, const QString &author)
{
    if (m_title == title && m_author == author)
        return;
    m_title = title;
    m_author = author;
    setAccessibleDescription(title);
    update();
}

// Lays the text out from the bottom up: the title's room depends on the author's width, and the
// label's position on the title's final height.
void PaperHeading::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor muted = Palette::of(Palette::Color::paperMuted, palette());
    const QColor ink = Palette::of(Palette::Color::ink, palette());
    // The editor's own inset, so the heading's left edge follows the script's.
    const int side = ScriptEditor::horizontalInset;
    const int bottom = height() - 16;
    const int available = width() - 2 * side;

    // The author on the right, on the title's baseline row.
    int authorWidth = 0;
    if (!m_author.isEmpty()) {
        const QFont font = systemFont(11, QFont::Medium);
        const QFontMetrics metrics(font);
        const QString shown = metrics.elidedText(m_author, Qt::ElideRight, available / 2);
        // Measured after cutting, so a long author takes at most half the row and the title gets
        // the rest.
        authorWidth = metrics.horizontalAdvance(shown);
        painter.setFont(font);
        painter.setPen(muted);
        painter.drawText(QRect(width() - side - authorWidth, bottom - 5 - metrics.height(), authorWidth, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, shown);
    }
    // Keeps 10 pixels free beside the title. With 500 available and an author 80 wide, the title
    // gets 410, and without an author 490. The floor of 0 covers a widget narrower than its
    // insets.
    const int titleRoom = std::max(0, available - (authorWidth > 0 ? authorWidth + 10 : 10));

    QFont title(QStringLiteral("serif"));
    title.setStyleHint(QFont::Serif);
    // Shrinks to fit, down to 0.6 of its size, then is cut.
    int size = 35;
    // This comes to 21, so the loop tries 35, 34 and so on down to 21 and stops at the first size
    // that fits. A title still too wide at 21 is elided when drawn.
    const int smallest = int(35 * 0.6);
    while (size > smallest && QFontMetrics(fontWithSize(title, size)).horizontalAdvance(m_title) > titleRoom)
        --size;
    title = fontWithSize(title, size);
    const QFontMetrics titleMetrics(title);
    painter.setFont(title);
    painter.setPen(ink);
    const QRect titleBox(side, bottom - titleMetrics.height(), titleRoom, titleMetrics.height());
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignBottom,
                     titleMetrics.elidedText(m_title, Qt::ElideRight, titleRoom));

    QFont label = monospacedFont(9, QFont::DemiBold);
    label.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
    const QFontMetrics labelMetrics(label);
    painter.setFont(label);
    painter.setPen(muted);
    // Hangs 8 pixels above the title's box, so it moves down with a title that had to shrink.
    painter.drawText(QRect(side, titleBox.top() - 8 - labelMetrics.height(), available, labelMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, tr("SCREENPLAY"));

    QColor rule = muted;
    rule.setAlphaF(rule.alphaF() * 0.21);
    painter.fillRect(QRect(side, height() - 1, available, 1), rule);
}

// Takes the font by value, so the caller's copy is unchanged. Pixel sizes keep the title in
// proportion to the heading's fixed pixel height on screens of differing density.
QFont PaperHeading::fontWithSize(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

// ---------------------------------------------------------------------------------------------- //

WritingRoom::WritingRoom(StudioState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("writingRoom"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *column = new Column(this);
    outer->addWidget(column);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 18);
    layout->setSpacing(0);

    // The bar.
    m_bar = new QWidget(column);
    auto *bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(0, 16, 0, 13);
    bar->setSpacing(8);
    bar->addWidget(new Symbol(QStringLiteral("doc.text"), Palette::Color::muted, 11, m_bar));
    m_barTitle = new Label(QString(), Palette::Color::muted, m_bar);
    m_barTitle->setFont(systemFont(12, QFont::Medium));
    m_barTitle->setElided(true);
    bar->addWidget(m_barTitle, 1);
    m_tag = new QPushButton(m_bar);
    m_tag->setObjectName(QStringLiteral("tagSelection"));
    m_tag->setFont(systemFont(11));
    m_tag->setIcon(Symbols::themed(QStringLiteral("tag"), Palette::Color::muted, 12));
    m_tag->setToolTip(tr("Select script text to link it to a breakdown item"));
    // One handler serves both labels render() gives the button, Tag Selection and Link Selection.
    // The selection is read at the click.
    connect(m_tag, &QPushButton::clicked, this, [this] { m_state.beginTag(m_state.scriptSelection()); });
    bar->addWidget(m_tag);
    m_settings = new QToolButton(m_bar);
    m_settings->setObjectName(QStringLiteral("editorSettings"));
    m_settings->setText(tr("Editor Settings"));
    m_settings->setAccessibleName(tr("Editor Settings"));
    m_settings->setToolTip(tr("Editor Settings"));
    m_settings->setIcon(Symbols::themed(QStringLiteral("gearshape"), Palette::Color::muted, 12));
    m_settings->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_settings->setFont(systemFont(11, QFont::DemiBold));
    m_settings->setAutoRaise(true);
    m_settings->setPopupMode(QToolButton::InstantPopup);
    m_settings->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    // Given the button as parent because setMenu() doesn't take ownership.
    auto *menu = new QMenu(m_settings);
    buildSettingsMenu(menu);
    m_settings->setMenu(menu);
    bar->addWidget(m_settings);
    layout->addWidget(m_bar, 0, Qt::AlignHCenter);

    // The relinking banner.
    m_banner = new QWidget(column);
    m_banner->setObjectName(QStringLiteral("relinkBanner"));
    auto *banner = new QHBoxLayout(m_banner);
    banner->setContentsMargins(0, 0, 0, 8);
    m_bannerText = new Label(QString(), Palette::Color::amber, m_banner);
    m_bannerText->setFont(systemFont(11));
    m_bannerText->setElided(true);
    banner->addWidget(m_bannerText, 1);
    m_cancel = new QPushButton(tr("Cancel"), m_banner);
    m_cancel->setFont(systemFont(11));
    // Clears the request only; the banner disappears at the next render().
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_state.setRelinking(std::nullopt); });
    banner->addWidget(m_cancel);
    m_banner->hide();
    layout->addWidget(m_banner, 0, Qt::AlignHCenter);

    // The paper.
    m_paper = new Paper(column);
    m_paper->setObjectName(QStringLiteral("paper"));
    column->paper = m_paper;
    auto *paper = new QVBoxLayout(m_paper);
    paper->setContentsMargins(0, 0, 0, 0);
    paper->setSpacing(0);
    m_heading = new PaperHeading(m_paper);
    paper->addWidget(m_heading);
    layout->addWidget(m_paper, 1, Qt::AlignHCenter);
    // Owned by the paper but kept out of its layout, since it has to cover the heading and the
    // editor instead of taking a place beside them.
    new PaperEdge(m_paper);

    // Sets m_paperWidth and the three fixed widths before any resize event has arrived.
    layoutWidths();
}

// The check marks are not kept current while the menu is closed. Handlers only write to the state,
// and the aboutToShow connections read it back before each opening, so changes made elsewhere show
// too.
void WritingRoom::buildSettingsMenu(QMenu *menu)
{
    QMenu *sizes = menu->addMenu(tr("Editor Text Size"));
    auto *group = new QActionGroup(sizes);
    group->setExclusive(true);
    for (const TextSize &size : textSizes) {
        QAction *item = sizes->addAction(tr(size.title));
        item->setCheckable(true);
        item->setData(size.points);
        group->addAction(item);
        const double points = size.points;
        // triggered fires when the user picks an entry, not on setChecked(), so refreshing the
        // marks below never writes a size back.
        connect(item, &QAction::triggered, this, [this, points] { m_state.setFontSize(points); });
    }
    connect(sizes, &QMenu::aboutToShow, this, [this, group] {
        for (QAction *item : group->actions())
            item->setChecked(item->data().toDouble() == m_state.fontSize());
    });
    QAction *spelling = menu->addAction(tr("Check Spelling While Typing"));
    spelling->setCheckable(true);
    // It has to be triggered, not toggled: without a dictionary the entry is unchecked on opening
    // while the setting stays on, and toggled would then overwrite the setting with off.
    connect(spelling, &QAction::triggered, this, [this](bool on) { m_state.setSpellChecking(on); });
    QAction *markers = menu->addAction(tr("Hide Fountain Markers"));
    markers->setCheckable(true);
    connect(markers, &QAction::triggered, this, [this](bool on) { m_state.setHideMarkers(on); });
    // Without a dictionary the toggle cannot work: it says why, and the setting stays as chosen. A
    // personal word list left unread is said there too.
    menu->setToolTipsVisible(true);
    connect(menu, &QMenu::aboutToShow, this, [this, spelling, markers] {
        const std::optional<QString> problem = spellCheckingProblem();
        spelling->setEnabled(!problem);
        // The reason for a disabled toggle comes first; a word list problem appears only when
        // spell checking itself works, and otherwise the tooltip is cleared.
        spelling->setToolTip(problem ? *problem : wordListProblem().value_or(QString()));
        spelling->setChecked(m_state.spellChecking() && !problem);
        markers->setChecked(m_state.hideMarkers());
    });
}

// The widths come first: render() derives the editor's text column from m_paperWidth and would
// otherwise pass on the column of the old size.
void WritingRoom::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutWidths();
    render();
}

// Bar, banner and paper get one fixed width and are each centred in the column, so their edges
// line up. The widgets take whole pixels, while m_paperWidth keeps the value as computed for the
// text column.
void WritingRoom::layoutWidths()
{
    m_paperWidth = StudioFigures::paperWidth(width());
    const int paper = int(m_paperWidth);
    m_bar->setFixedWidth(paper);
    m_banner->setFixedWidth(paper);
    m_paper->setFixedWidth(paper);
}

// Deletes the editor along with its undo history. The pointer must be cleared, as render() takes
// null as the sign to build a new editor from the current draft.
void WritingRoom::dropEditor()
{
    delete m_editor;
    m_editor = nullptr;
}

// Reads everything afresh and may run at any time after construction, including on every step of a
// resize, so each part must cost little when nothing has changed.
void WritingRoom::render()
{
    // The bar's buttons are drawn in the muted colour of the appearance in force.
    const QColor muted = Palette::of(Palette::Color::muted, palette());
    // Setting a palette sends a change event and repaints the button, so it is done only when the
    // colour differs.
    if (m_settings->palette().color(QPalette::ButtonText) != muted) {
        QPalette tinted = m_settings->palette();
        tinted.setColor(QPalette::ButtonText, muted);
        m_settings->setPalette(tinted);
    }

    Library &library = m_state.library();
    // A copy, so the title, source and id used below belong together even if a callback changes
    // the library during this pass.
    const Draft draft = library.draft();
    m_barTitle->setText(draft.title);
    m_tag->setText(m_state.relinking() ? tr("Link Selection") : tr("Tag Selection"));
    // An empty selection has nothing to tag or link.
    m_tag->setEnabled(m_state.scriptSelection().length > 0);
    if (const auto &row = m_state.relinking()) {
        m_bannerText->setText(tr("Select replacement text for “") + row->item.name + tr("” and click Link Selection."));
        m_banner->show();
    } else {
        m_banner->hide();
    }
    m_heading->setProject(draft.title, draft.author);

    ScriptEditor::Description description;
    description.source = draft.source;
    description.initialSelection = m_state.scriptSelection();
    description.request = m_state.request();
    description.hideMarkers = m_state.hideMarkers();
    description.fontSize = m_state.fontSize();
    description.spellChecking = m_state.spellChecking();
    description.contentWidth = StudioFigures::textColumnWidth(m_paperWidth);
    description.tagRanges = m_state.tagRanges();
    // The callbacks capture the library and the state, not this widget or the local draft, so both
    // objects must outlive the editor.
    description.onEdit = [&library](const QString &source, const QList<ScriptLine> &lines,
                                    const ScriptAnalysis::KnownEdit &edit) { library.editScript(source, lines, edit); };
    description.onLoad = [&library](const QString &source, const QList<ScriptLine> &lines) {
        library.shareLines(source, lines);
    };
    StudioState *state = &m_state;
    description.onSelect = [state](TextRange range, std::optional<Element> element) {
        state->editorSelected(range, element);
    };

    // Another project gets an editor of its own, with its own history.
    if (m_editor && m_editorProject != draft.id) {
        // Deleted at once, not later, so the old editor has left the paper's layout before the new
        // one is added.
        delete m_editor;
        m_editor = nullptr;
    }
    if (!m_editor) {
        m_editorProject = draft.id;
        // The local description is moved from here, which is why the call below reads it back from
        // the editor.
        m_editor = new ScriptEditor(std::move(description), m_paper);
        m_editor->setObjectName(QStringLiteral("scriptEditor"));
        // The stretch of 1 gives the editor all the height under the fixed heading. The cast
        // relies on the constructor having given the paper a QVBoxLayout.
        static_cast<QVBoxLayout *>(m_paper->layout())->addWidget(m_editor, 1);
        // Carry out a request made before the editor existed.
        m_editor->setDescription(m_editor->description());
    } else {
        // The same project keeps its editor, and with it the undo history; only the description is
        // replaced.
        m_editor->setDescription(std::move(description));
    }
}

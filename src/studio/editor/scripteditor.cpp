#include "studio/editor/scripteditor.h"

#include "studio/editor/scriptdocumentlayout.h"
#include "studio/editor/scriptspelling.h"

#include "exchange/pdfdocument.h"
#include "library/palette.h"
#include "model/scripttext.h"
#include "planning/scenemarks.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace {

// The room around the page's text, the same for a document built here or on the worker thread.
void setPageInsets(QTextDocument *document)
{
    QTextFrameFormat frame = document->rootFrame()->frameFormat();
    frame.setLeftMargin(ScriptEditor::horizontalInset);
    frame.setRightMargin(ScriptEditor::horizontalInset);
    frame.setTopMargin(ScriptEditor::verticalInset);
    frame.setBottomMargin(ScriptEditor::verticalInset);
    document->rootFrame()->setFrameFormat(frame);
}

// Whether the line opens with markup the editor dims: its element's forcing marker, or the escape
// that keeps a line plain text.
bool opensWithMarker(const ScriptLine &line)
{
    if (!line.element)
        return false;
    const QString marker = prefix(*line.element);
    return (!marker.isEmpty() && line.raw.startsWith(marker)) || ScriptText::startsWithChars(line.raw, QLatin1StringView("\\"));
}

int kindKey(const std::optional<Element> &kind)
{
    return kind ? int(*kind) : -1;
}

// Events through which the user acts on the text: they wait for a script still being prepared.
bool isInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The find indicator stays this long on a found range.
constexpr int findIndicatorMilliseconds = 1000;
// Scripts of more lines than this (some 200 pages) are styled around the caret when they open,
// and the rest while idle; within this many lines either side of the caret's line at once.
constexpr qsizetype eagerlyStyledLines = 8000;
constexpr qsizetype visibleLinesAround = 300;
// A scene jumped to is shown with its heading this far down the page (a part of the page's height),
// a few lines of what goes before above it.
constexpr int headingPlace = 8;
// Spellings offered for a misspelled word.
constexpr int offeredSpellings = 5;

QColor findIndicator()
{
    return QColor::fromRgbF(1.0f, 0.92f, 0.23f);
}

// The format that names a selection of a script view dragged out of it.
QString selectionFormat()
{
    return QStringLiteral("application/x-inkwarden-script-selection");
}

// The plain text that pasting or dropping the data inserts; none when it holds no text (nothing
// at all, an image, files, or rich text without a plain form).
std::optional<QString> pastedText(const QMimeData *source)
{
    if (!source)
        return std::nullopt;
    // Asked of the formats themselves: hasText() also answers yes for files alone, whose text()
    // is their addresses.
    const QStringList formats = source->formats();
    const bool plain = std::any_of(formats.begin(), formats.end(), [](const QString &format) {
        return format == QLatin1StringView("text/plain") || format.startsWith(QLatin1StringView("text/plain;"));
    });
    if (!plain)
        return std::nullopt;
    const QString text = source->text();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

// What a worker thread builds for a long script, and what it was asked for. The editor reads the
// results only once the thread has finished.
struct ScriptEditor::Preparation {
    QString source;
    TextRange wanted;
    bool scroll = false;  // the selection was given, and is scrolled into view
    std::atomic<bool> cancelled = false;
    std::unique_ptr<QThread> thread;
    // Built by the worker; the document belongs to the editor's thread once handed over.
    std::unique_ptr<QTextDocument> document;
    QString text;
    QList<ScriptLine> parsed;
    QString spare;
    ScriptEditing::StandIns standIns;
    ScriptEditing::Pieces pieces;
};

// ---------------------------------------------------------------------------------------------
// The text view

ScriptTextView::ScriptTextView(ScriptEditor *editor)
    : QTextEdit(editor)
    , m_editor(editor)
{
    // The script's own layout, so that a key costs the lines it touched on a script of any length.
    document()->setDocumentLayout(new ScriptDocumentLayout(document()));
    setUpDocument(document());
    setAcceptRichText(false);
    // The editor keeps its own history of text changes; the document's would also record styling.
    setUndoRedoEnabled(false);
    setTabChangesFocus(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The page never scrolls sideways: the text wraps within it and only the edge of the right
    // margin lies under the vertical scroll bar. A caret shown at a line's end while the editor
    // was still narrow (a new editor, before its first layout) left the page shifted by that edge.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value != 0)
            horizontalScrollBar()->setValue(0);
    });
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setAutoFormatting(QTextEdit::AutoNone);
    setAccessibleName(QStringLiteral("Screenplay editor"));
}

void ScriptTextView::setUpDocument(QTextDocument *document)
{
    document->setUndoRedoEnabled(false);
    document->setDocumentMargin(0);
    // The page is laid out from the left. A fixed paragraph direction also spares the layout a scan
    // of every line for its direction on each keystroke. The wrapping is the view's own, set here
    // too so that a document built apart needs no new layout when the view takes it.
    QTextOption option = document->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
}

bool ScriptTextView::event(QEvent *event)
{
    if (m_editor->isPreparing() && isInput(event))
        m_editor->finishPreparing();
    return QTextEdit::event(event);
}

bool ScriptTextView::viewportEvent(QEvent *event)
{
    if (m_editor->isPreparing() && isInput(event))
        m_editor->finishPreparing();
    return QTextEdit::viewportEvent(event);
}

void ScriptTextView::undo()
{
    m_editor->undo();
}

void ScriptTextView::redo()
{
    m_editor->redo();
}

bool ScriptTextView::composing() const
{
    const QTextLayout *layout = textCursor().block().layout();
    return layout && !layout->preeditAreaText().isEmpty();
}

void ScriptTextView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo)) {
        m_editor->undo();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        m_editor->redo();
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool returnKey = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier;
    if (returnKey) {
        if (!composing() && onReturn && onReturn()) {
            event->accept();
            return;
        }
        // Always a paragraph break: Shift+Return would put a line separator inside the line, which
        // the script's "\n"-separated lines have no room for.
        if (isReadOnly()) {
            QTextEdit::keyPressEvent(event);
            return;
        }
        m_editor->typeText(QStringLiteral("\n"));
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Tab && modifiers == Qt::NoModifier && !composing() && onTab && onTab()) {
        event->accept();
        return;
    }
    // Plain typing is applied by the editor itself, so that the text and its styling change in one
    // edit and the text system lays the document out once per key.
    if (!composing() && !isReadOnly()) {
        const bool plain = (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier;
        if (plain && event->key() == Qt::Key_Backspace && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
            m_editor->erase(false);
            event->accept();
            return;
        }
        if (modifiers == Qt::NoModifier && event->key() == Qt::Key_Delete) {
            m_editor->erase(true);
            event->accept();
            return;
        }
        const QString text = event->text();
        const bool printable = !text.isEmpty()
            && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c.isSurrogate(); });
        if (printable && !(modifiers & (Qt::ControlModifier | Qt::MetaModifier))) {
            m_editor->typeText(text);
            event->accept();
            return;
        }
    }
    const int caret = textCursor().position();
    m_editor->m_typing = true;
    QTextEdit::keyPressEvent(event);
    m_editor->m_typing = false;
    // The text widget scrolls to the caret by the heights it knows; in a long script still laid out
    // while idle those below the page are estimates, so the caret's page is made exact and shown.
    if (textCursor().position() != caret || event->matches(QKeySequence::MoveToEndOfDocument)
        || event->matches(QKeySequence::MoveToStartOfDocument))
        m_editor->revealCaret();
}

bool ScriptTextView::canInsertFromMimeData(const QMimeData *source) const
{
    return pastedText(source).has_value();
}

void ScriptTextView::insertFromMimeData(const QMimeData *source)
{
    // Never the text widget's own insertion: it takes rich text and markup, bypasses the editor's
    // history, and crashed on clipboard data without any text.
    if (const std::optional<QString> text = pastedText(source))
        m_editor->pasteText(*text);
}

QMimeData *ScriptTextView::createMimeDataFromSelection() const
{
    // Plain text only: the page's styling would carry its paper colour and hidden markers along.
    auto *data = new QMimeData;
    const TextRange range = m_editor->selection();
    data->setText(m_editor->text().mid(range.location, range.length));
    data->setData(selectionFormat(),
                  QStringLiteral("%1 %2 %3").arg(m_dragToken).arg(range.location).arg(range.length).toLatin1());
    return data;
}

void ScriptTextView::dropEvent(QDropEvent *event)
{
    // A drag of this view's selection that moves it is carried out by the editor, as the text
    // leaving and coming back, so that whatever is marked in it goes along; a copy, a drop from
    // elsewhere or of a selection since changed is pasted where it lands.
    const QMimeData *data = event->mimeData();
    const QList<QByteArray> parts = data ? data->data(selectionFormat()).split(' ') : QList<QByteArray>();
    const TextRange selected = m_editor->selection();
    if (!isReadOnly() && event->dropAction() == Qt::MoveAction && parts.size() == 3
        && QString::fromLatin1(parts.at(0)) == m_dragToken && parts.at(1).toLongLong() == selected.location
        && parts.at(2).toLongLong() == selected.length && selected.length > 0
        && data->text() == m_editor->text().mid(selected.location, selected.length)) {
        const qsizetype to = m_editor->textPosition(cursorForPosition(event->position().toPoint()).position());
        if (to < selected.location || to > selected.end())
            m_editor->moveText(selected, to);
        // Told as a copy, so that the drag's source takes nothing out after it.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        setFocus();
        return;
    }
    QTextEdit::dropEvent(event);
}

QMenu *ScriptTextView::contextMenu(const QPoint &position)
{
    QMenu *menu = createStandardContextMenu(position);
    // The standard Undo and Redo act on the document's history, which the editor does not use.
    QPointer<ScriptEditor> editor(m_editor);
    if (QAction *undo = menu->findChild<QAction *>(QStringLiteral("edit-undo"))) {
        undo->disconnect();
        undo->setEnabled(m_editor->canUndo());
        connect(undo, &QAction::triggered, m_editor, [editor] { if (editor) editor->undo(); });
    }
    if (QAction *redo = menu->findChild<QAction *>(QStringLiteral("edit-redo"))) {
        redo->disconnect();
        redo->setEnabled(m_editor->canRedo());
        connect(redo, &QAction::triggered, m_editor, [editor] { if (editor) editor->redo(); });
    }
    if (const std::optional<TextRange> word =
            m_editor->misspellingAt(m_editor->m_pieces.toText(cursorForPosition(position).position())))
        addSpellingActions(menu, *word);
    return menu;
}

void ScriptTextView::addSpellingActions(QMenu *menu, TextRange range)
{
    QPointer<ScriptEditor> editor(m_editor);
    const QString word = m_editor->text().mid(range.location, range.length);
    QList<QAction *> actions;
    for (const QString &spelling : m_editor->spellingSuggestions(range)) {
        auto *offer = new QAction(spelling, menu);
        connect(offer, &QAction::triggered, m_editor, [editor, range, word, spelling] {
            if (editor)
                editor->replaceMisspelling(range, word, spelling);
        });
        actions.append(offer);
    }
    if (!actions.isEmpty()) {
        actions.append(new QAction(menu));
        actions.last()->setSeparator(true);
    }
    auto *learn = new QAction(tr("Learn Spelling"), menu);
    connect(learn, &QAction::triggered, m_editor, [editor, word] {
        if (!editor)
            return;
        // A word list that cannot keep it is said so, and the word stays flagged: at once when that
        // is known, else as soon as writing the word has failed.
        const auto tell = [editor](const QString &problem) {
            if (!editor)
                return;
            auto *alert = new QMessageBox(QMessageBox::Information, tr("Learn Spelling"), problem, QMessageBox::Ok,
                                          editor->window());
            alert->setObjectName(QStringLiteral("learnSpellingAlert"));
            alert->setWindowModality(Qt::WindowModal);
            alert->setAttribute(Qt::WA_DeleteOnClose);
            alert->open();
        };
        if (const std::optional<QString> problem = editor->learnSpelling(word, tell))
            tell(*problem);
    });
    auto *ignore = new QAction(tr("Ignore Spelling"), menu);
    connect(ignore, &QAction::triggered, m_editor, [editor, word] {
        if (editor)
            editor->ignoreSpelling(word);
    });
    auto *separator = new QAction(menu);
    separator->setSeparator(true);
    actions << learn << ignore << separator;
    menu->insertActions(menu->actions().value(0), actions);
}

void ScriptTextView::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    m_editor->viewportPainted();
}

void ScriptTextView::mouseMoveEvent(QMouseEvent *event)
{
    // With no button held the text widget only looks for links and list markers under the pointer,
    // which the script has none of, by walking every paragraph: on a long script each move of the
    // pointer over the page cost milliseconds.
    if (event->buttons() == Qt::NoButton) {
        event->accept();
        return;
    }
    QTextEdit::mouseMoveEvent(event);
}

void ScriptTextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTextEdit::mouseDoubleClickEvent(event);
    m_sinceDoubleClick.start();
}

void ScriptTextView::mousePressEvent(QMouseEvent *event)
{
    const bool triple = event->button() == Qt::LeftButton && m_sinceDoubleClick.isValid()
        && m_sinceDoubleClick.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval();
    m_sinceDoubleClick.invalidate();
    QTextEdit::mousePressEvent(event);
    if (!triple)
        return;
    // The text widget selects the line with its line end; typing over it would join the next line
    // to this one, and a heading retyped so would take the blank line after it.
    QTextCursor cursor = textCursor();
    const QTextBlock block = document()->findBlock(cursor.selectionStart());
    const int lineEnd = block.position() + block.length() - 1;
    if (cursor.hasSelection() && cursor.selectionStart() == block.position() && cursor.selectionEnd() > lineEnd) {
        cursor.setPosition(block.position());
        cursor.setPosition(lineEnd, QTextCursor::KeepAnchor);
        setTextCursor(cursor);
    }
}

void ScriptTextView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = contextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// ---------------------------------------------------------------------------------------------
// Building

ScriptEditor::ScriptEditor(Description description, QWidget *parent)
    : QWidget(parent)
    , m_parent(std::move(description))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new TextView(this);
    layout->addWidget(m_view);
    setFocusProxy(m_view);

    m_findTimer = new QTimer(this);
    m_findTimer->setSingleShot(true);
    m_findTimer->setInterval(findIndicatorMilliseconds);
    connect(m_findTimer, &QTimer::timeout, this, [this] {
        m_findSelections.clear();
        refreshExtraSelections();
    });
    m_spelling = std::make_unique<ScriptSpelling>(m_view, m_parsed, m_pieces);

    m_view->setLineWrapColumnOrWidth(int(std::lround(std::max(0.0, m_parent.contentWidth)) + 2 * horizontalInset));
    applyPalette();

    QPointer<ScriptEditor> self(this);
    m_view->onReturn = [self] { return self && self->newline(); };
    m_view->onTab = [self] { return self && self->cycle(); };

    connect(m_view->document(), &QTextDocument::contentsChange, this, &ScriptEditor::contentsChanged);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, &ScriptEditor::pageMoved);
    // A page scrolled to by the wheel or the scroll bar is styled before it is painted.
    connect(m_view->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] {
        if (m_plainFrom < m_parsed.size() && !m_loading && !isPreparing())
            styleShownPage(m_view->verticalScrollBar()->sliderPosition());
    });
    watchLayout();
    connect(m_view, &QTextEdit::textChanged, this, &ScriptEditor::textDidChange);
    connect(m_view, &QTextEdit::cursorPositionChanged, this, &ScriptEditor::selectionDidChange);
    connect(m_view, &QTextEdit::selectionChanged, this, &ScriptEditor::selectionDidChange);

    // A long script is built on a worker thread, so that the window shows at once; a short one goes
    // in here, where that costs less than the hand-over.
    if (m_parent.source.count(u'\n') >= eagerlyStyledLines)
        prepare(m_parent.source, m_parent.initialSelection, true);
    else
        load(m_parent.source, m_parent.initialSelection);
    m_spelling->setOn(m_parent.spellChecking);
}

ScriptEditor::~ScriptEditor()
{
    dropPreparation();
    if (auto *layout = qobject_cast<ScriptDocumentLayout *>(m_view->document()->documentLayout())) {
        layout->setViewer({}, {});
        layout->setStyleWork({});
    }
    // The text view goes before the fields its signals would touch.
    disconnect(m_view->document(), nullptr, this, nullptr);
    disconnect(m_view, nullptr, this, nullptr);
}

QSize ScriptEditor::sizeHint() const
{
    const int width = m_view->lineWrapColumnOrWidth() + m_view->verticalScrollBar()->sizeHint().width();
    return {width, QWidget::sizeHint().height()};
}

void ScriptEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        applyPalette();
    QWidget::changeEvent(event);
}

void ScriptEditor::applyPalette()
{
    // The selection colour follows the appearance the editor is drawn in.
    const bool dark = Palette::schemeOf(palette()) == ColorScheme::dark;
    QPalette p = m_view->palette();
    p.setColor(QPalette::Base, ScriptEditing::paper());
    p.setColor(QPalette::Window, ScriptEditing::paper());
    p.setColor(QPalette::Text, ScriptEditing::ink());
    p.setColor(QPalette::Highlight, ScriptEditing::selectionBackground(dark));
    p.setColor(QPalette::HighlightedText, ScriptEditing::ink());
    m_view->setPalette(p);
    if (m_spelling)
        m_spelling->setColor(Palette::of(Palette::Color::red, palette()));
}

QFont ScriptEditor::scriptFont(bool bold) const
{
    // The printed documents' faces: Courier Prime, else Courier, else the monospaced system font.
    QFont font = bold ? PdfFonts::scriptBold() : PdfFonts::script();
    font.setHintingPreference(QFont::PreferDefaultHinting);
    // Sizes are given in the same units as the layout (one unit a device-independent pixel).
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    const double size = std::isfinite(m_parent.fontSize) && m_parent.fontSize > 0 ? m_parent.fontSize : 13.0;
    font.setPointSizeF(size * 72.0 / dpi);
    return font;
}

// ---------------------------------------------------------------------------------------------
// Descriptions and loading

void ScriptEditor::setDescription(Description description)
{
    const Description &old = m_parent;
    const bool widthChanged = !(description.contentWidth == old.contentWidth);
    const bool restyleNeeded = description.hideMarkers != old.hideMarkers || widthChanged
        || !(description.fontSize == old.fontSize);
    const bool tagsUnchanged = description.tagRanges == old.tagRanges;
    const bool spellingChanged = description.spellChecking != old.spellChecking;

    // A script still being prepared stays so while the window only describes it again; anything
    // else waits for it.
    if (m_preparation && (restyleNeeded || description.source != m_preparation->source))
        finishPreparing();
    const bool preparing = m_preparation != nullptr;

    m_parent = std::move(description);
    if (widthChanged)
        m_view->setLineWrapColumnOrWidth(int(std::lround(std::max(0.0, m_parent.contentWidth))) + 2 * horizontalInset);
    if (spellingChanged)
        m_spelling->setOn(m_parent.spellChecking);

    const QString &source = m_parent.source;
    const bool shown = preparing || source == m_text
        || (source == m_loadedFrom && m_text == m_loadedAs.value_or(m_loadedFrom))
        || ScriptEditing::editorText(source) == m_text;
    if (!shown) {
        if (restyleNeeded)
            load(source, std::nullopt);
        else
            loadChanges(source);
    } else {
        if (restyleNeeded) {
            // A new size or width moves every line: what the writer was looking at stays in place.
            const std::optional<ShownPlace> place = shownPlace();
            restyleAround(place ? place->position : m_view->textCursor().selectionStart());
            if (place)
                keepPlace(*place);
        }
        // A script being prepared is highlighted as it is put in the view.
        if (!preparing && (!tagsUnchanged || m_tagsNeedRefresh))
            highlightTags();
    }

    if (!m_parent.request) {
        m_lastRequest.reset();
        return;
    }
    if (m_lastRequest == m_parent.request->id)
        return;
    m_lastRequest = m_parent.request->id;
    const EditorRequest request = *m_parent.request;
    QTimer::singleShot(0, this, [this, request] {
        if (m_lastRequest == request.id && m_view->isVisible())
            perform(request.command);
    });
}

QString ScriptEditor::documentText() const
{
    QString text = m_pieces.withoutBreaks(m_view->document()->toRawText());
    m_standIns.readBack(text);
    return text;
}

TextRange ScriptEditor::selection() const
{
    finishPreparing();
    const QTextCursor cursor = m_view->textCursor();
    const qsizetype start = m_pieces.toText(cursor.selectionStart());
    return {start, m_pieces.toText(cursor.selectionEnd()) - start};
}

std::optional<TextRange> ScriptEditor::foundRange() const
{
    finishPreparing();
    if (m_findSelections.isEmpty())
        return std::nullopt;
    const QTextCursor &found = m_findSelections.constFirst().cursor;
    const qsizetype start = m_pieces.toText(found.selectionStart());
    return TextRange{start, m_pieces.toText(found.selectionEnd()) - start};
}

void ScriptEditor::load(const QString &text, std::optional<TextRange> initialSelection)
{
    // A load replaces whatever was being prepared; the caret it asks for was never shown.
    std::optional<TextRange> prepared;
    if (m_preparation) {
        prepared = TextRange{m_preparation->wanted.location, 0};
        dropPreparation();
    }
    m_loading = true;
    if (!initialSelection && prepared)
        initialSelection = prepared;
    TextRange wanted = initialSelection.value_or(TextRange{m_pieces.toText(m_view->textCursor().selectionStart()), 0});

    updateAttributes();
    const QString shown = ScriptEditing::editorText(text);
    m_standIns = ScriptEditing::StandIns::forText(shown);
    m_parsed = Screenplay::lines(shown);
    m_pieces = ScriptEditing::Pieces::of(shown, m_parsed);
    const ScriptLine *caretLine = ScriptEditing::lineAt(m_parsed, wanted.location);
    fill(shown, caretLine ? caretLine - m_parsed.constData() : 0);
    m_history.clear();

    m_text = documentText();
    m_loadedFrom = text;
    // The text as loaded is kept apart only when it differs from the text loaded from, so that the
    // editor's own text is held by nothing else once it has been edited (see spliced()).
    m_loadedAs = m_text == text ? std::nullopt : std::optional<QString>(m_text);
    // The buffer the first edit is made in, filled now, while the script opens, so that its memory
    // is in use before the first key.
    m_spare = QString();
    m_spare.reserve(m_text.size() + m_text.size() / 16 + 64);
    m_spare.append(m_text);
    if (m_text != shown) {
        // The text system changed a character on the way in: style what it holds.
        m_parsed = Screenplay::lines(m_text);
        style(0, m_parsed.size());
        m_plainFrom = m_parsed.size();
    }
    finishLoad(wanted, initialSelection.has_value());
    shareParse();
}

void ScriptEditor::shareParse()
{
    if (m_parent.onLoad && !m_loadedAs)
        m_parent.onLoad(m_loadedFrom, m_parsed);
}

void ScriptEditor::finishLoad(TextRange wanted, bool scroll)
{
    highlightTags();

    const qsizetype n = m_text.size();
    const qsizetype location = std::clamp<qsizetype>(wanted.location, 0, n);
    const qsizetype length = std::clamp<qsizetype>(wanted.length, 0, n - location);
    QTextCursor cursor(m_view->document());
    cursor.setPosition(int(m_pieces.toDocument(location, length > 0)));
    cursor.setPosition(int(m_pieces.toDocument(location + length)), QTextCursor::KeepAnchor);
    if (scroll)
        preparePage(cursor.selectionStart());
    m_view->setTextCursor(cursor);
    if (scroll)
        showNearTop(cursor.selectionStart());
    m_lastSeenSelection = selection();
    m_hint.reset();
    m_multipleCharacterEdits = false;
    ++m_loadCount;
    m_spelling->reload();
    m_loading = false;
}

void ScriptEditor::prepare(const QString &text, TextRange wanted, bool scroll)
{
    updateAttributes();
    auto preparation = std::make_unique<Preparation>();
    preparation->source = text;
    preparation->wanted = wanted;
    preparation->scroll = scroll;
    Preparation *work = preparation.get();
    QTextDocument *shownDocument = m_view->document();
    const QFont font = shownDocument->defaultFont();
    const QSizeF pageSize = shownDocument->pageSize();
    QThread *home = thread();
    // Only values go to the worker: the text, the formats and the document's settings.
    work->thread.reset(QThread::create([work, home, font, pageSize, attributes = unknownIndices(m_attributes),
                                        marker = m_markerFormat] {
        auto document = std::make_unique<QTextDocument>();
        ScriptTextView::setUpDocument(document.get());
        document->setDefaultFont(font);
        document->setPageSize(pageSize);
        const QString shown = ScriptEditing::editorText(work->source);
        QList<ScriptLine> parsed = Screenplay::lines(shown);
        work->standIns = ScriptEditing::StandIns::forText(shown);
        work->pieces = ScriptEditing::Pieces::of(shown, parsed);
        // In pieces, so that an editor closed meanwhile waits for one piece at most.
        const QString form = work->pieces.withBreaks(work->standIns.documentForm(shown));
        QTextCursor cursor(document.get());
        constexpr qsizetype piece = 1 << 16;
        for (qsizetype from = 0; from < form.size();) {
            if (work->cancelled)
                return;
            const qsizetype lineEnd = form.indexOf(u'\n', std::min(form.size(), from + piece));
            const qsizetype to = lineEnd < 0 ? form.size() : lineEnd + 1;
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(QStringView(form).sliced(from, to - from).toString());
            from = to;
        }
        setPageInsets(document.get());
        QString text = work->pieces.withoutBreaks(document->toRawText());
        work->standIns.readBack(text);
        if (text != shown) {
            // The text system changed a character on the way in: style what it holds.
            parsed = Screenplay::lines(text);
            styleLines(document.get(), parsed, work->pieces, attributes, marker, 0, parsed.size());
        } else {
            const ScriptLine *caretLine = ScriptEditing::lineAt(parsed, work->wanted.location);
            const qsizetype visible = caretLine ? caretLine - parsed.constData() : 0;
            styleLines(document.get(), parsed, work->pieces, attributes, marker,
                       std::max<qsizetype>(0, visible - visibleLinesAround),
                       std::min(parsed.size(), visible + visibleLinesAround));
        }
        // Laid out from here on, in the view, as far as it is shown.
        document->setDocumentLayout(new ScriptDocumentLayout(document.get()));
        // The buffer the first edit is made in, filled here, so that its memory is in use before the
        // first key.
        work->spare.reserve(text.size() + text.size() / 16 + 64);
        work->spare.append(text);
        work->text = std::move(text);
        work->parsed = std::move(parsed);
        // A running timer cannot move to another thread: the layout's idle slices start again
        // once the view holds the document.
        for (QTimer *timer : document->findChildren<QTimer *>())
            timer->stop();
        document->moveToThread(home);
        work->document = std::move(document);
    }));
    connect(work->thread.get(), &QThread::finished, this, [this, work] {
        if (m_preparation.get() == work)
            adoptPrepared();
    });
    m_preparation = std::move(preparation);
    m_preparation->thread->start();
}

void ScriptEditor::finishPreparing() const
{
    if (m_preparation)
        const_cast<ScriptEditor *>(this)->adoptPrepared();
}

void ScriptEditor::adoptPrepared()
{
    const std::unique_ptr<Preparation> work = std::move(m_preparation);
    work->thread->wait();
    m_loading = true;
    QTextDocument *document = work->document.release();
    document->setParent(m_view);
    QPointer<QTextDocument> old = m_view->document();
    disconnect(old, nullptr, this, nullptr);
    m_spelling->leaveDocument();
    m_view->setDocument(document);
    delete old;
    watchLayout();
    // The worker's copy learnt the new document's indices; this one holds the old document's.
    m_attributes = unknownIndices(m_attributes);
    connect(document, &QTextDocument::contentsChange, this, &ScriptEditor::contentsChanged);
    m_spelling->enterDocument();
    if (auto *layout = qobject_cast<ScriptDocumentLayout *>(document->documentLayout()))
        layout->scheduleIdleWork();

    m_parsed = std::move(work->parsed);
    m_standIns = work->standIns;
    m_pieces = work->pieces;
    m_history.clear();
    m_text = std::move(work->text);
    m_loadedFrom = work->source;
    m_loadedAs = m_text == work->source ? std::nullopt : std::optional<QString>(m_text);
    m_spare = std::move(work->spare);
    m_plainFrom = 0;
    scheduleStyling();
    finishLoad(work->wanted, work->scroll);
}

void ScriptEditor::dropPreparation()
{
    if (!m_preparation)
        return;
    m_preparation->cancelled = true;
    m_preparation->thread->wait();
    m_preparation.reset();
}

void ScriptEditor::loadChanges(const QString &text)
{
    finishPreparing();
    const QString shown = ScriptEditing::editorText(text);
    // A text holding one of the document's stand-ins is loaded, with stand-ins of its own; so is one
    // whose long lines are cut into pieces, before or after.
    if (!m_standIns.fit(shown) || !m_pieces.isEmpty() || ScriptEditing::Pieces::needed(shown)) {
        load(text, std::nullopt);
        return;
    }
    // The lines that differ, each run of them one change: a rename changes a few hundred lines
    // all over the script and leaves the rest as it was.
    const QList<Screenplay::TextSplice> changes = textChanges(m_text, shown);
    qsizetype removed = 0;
    qsizetype inserted = 0;
    for (const Screenplay::TextSplice &change : changes) {
        removed += change.removed;
        inserted += change.added;
    }
    // A change over most of the script, or of most of its lines, costs less as a load, which puts
    // a long text in plain and styles it while idle.
    // As numbers: the view's cursor itself moves with the edits below, and not as the writer's place.
    const qsizetype wasAnchor = m_view->textCursor().anchor();
    const qsizetype wasPosition = m_view->textCursor().position();
    // The first line shown, to be shown at the same height afterwards: a change made elsewhere
    // does not scroll the writer's page.
    std::optional<ShownPlace> firstShown;
    if (m_view->isVisible() && m_view->viewport()->height() > 0) {
        const QTextCursor first = m_view->cursorForPosition(QPoint(0, 0));
        firstShown = ShownPlace{first.position(), m_view->cursorRect(first).top()};
    }
    // The caret and the selection move with the text they stood in, and the page stays.
    const auto keepWritersPlace = [&] {
        QTextCursor placed(m_view->document());
        placed.setPosition(int(std::clamp<qsizetype>(carriedThrough(changes, wasAnchor), 0, m_text.size())));
        placed.setPosition(int(std::clamp<qsizetype>(carriedThrough(changes, wasPosition), 0, m_text.size())),
                           QTextCursor::KeepAnchor);
        m_view->setTextCursor(placed);
        if (firstShown)
            keepPlace({carriedThrough(changes, firstShown->position), firstShown->y});
        m_lastSeenSelection = selection();
    };
    if (m_text.isEmpty() || removed > m_text.size() / 2 || inserted > shown.size() / 2
        || changes.size() > m_parsed.size() / 4) {
        // A text mostly new keeps the caret's offset; one changed in many places keeps its place.
        const bool mostlyNew = m_text.isEmpty() || removed > m_text.size() / 2 || inserted > shown.size() / 2;
        load(text, std::nullopt);
        if (!mostlyNew) {
            const bool wasLoading = std::exchange(m_loading, true);
            keepWritersPlace();
            m_loading = wasLoading;
        }
        return;
    }

    m_loading = true;
    QTextDocument *document = m_view->document();
    // The highlights are drawn again below; meanwhile the edits have none of their cursors to move.
    m_tagSelections.clear();
    refreshExtraSelections();
    // The changes where they stand in the new text.
    QList<Screenplay::TextSplice> edits;
    edits.reserve(changes.size());
    qsizetype delta = 0;
    for (const Screenplay::TextSplice &change : changes) {
        edits.append({change.position + delta, change.removed, change.added});
        delta += change.added - change.removed;
    }
    // A change inside the text of one styled line (a rename of a cue) is given that line's format,
    // which spares looking it up in the document and, when the line reads as the same element,
    // styling the line again.
    std::vector<const LineFormat *> inside(size_t(changes.size()), nullptr);
    qsizetype holding = 0;
    for (qsizetype k = 0; k < changes.size(); ++k) {
        const Screenplay::TextSplice &change = changes.at(k);
        while (holding + 1 < m_parsed.size() && m_parsed.at(holding + 1).range.location <= change.position)
            ++holding;
        const ScriptLine &line = m_parsed.at(holding);
        const qsizetype start = line.range.location;
        const auto format = m_attributes.constFind(kindKey(line.element));
        if (holding < m_plainFrom && line.range.length > 0 && format != m_attributes.constEnd()
            && change.position + change.removed <= start + line.raw.size()
            && (change.position > start || !opensWithMarker(line))
            && !QStringView(shown).sliced(edits.at(k).position, change.added).contains(u'\n'))
            inside[size_t(k)] = &*format;
    }
    QTextCursor cursor(document);
    // The changes and the styling they call for are one edit of the document, laid out once.
    cursor.beginEditBlock();
    // The last change first, so that each is made where it stood in the text before.
    for (qsizetype k = changes.size() - 1; k >= 0; --k) {
        const Screenplay::TextSplice &change = changes.at(k);
        cursor.setPosition(int(change.position));
        cursor.setPosition(int(change.position + change.removed), QTextCursor::KeepAnchor);
        const QString added = m_standIns.documentForm(shown.sliced(edits.at(k).position, change.added));
        if (const LineFormat *format = inside[size_t(k)])
            cursor.insertText(added, format->chars);
        else
            cursor.insertText(added);
    }
    if (document->characterCount() - 1 != shown.size()) {
        // The document did not take the changes as given: the text is loaded instead.
        cursor.endEditBlock();
        m_loading = false;
        load(text, std::nullopt);
        return;
    }
    const qsizetype oldLines = m_parsed.size();
    const QList<Screenplay::LineSplice> splices = Screenplay::reparse(m_parsed, shown, edits);
    // The text before is kept only as the buffer for the next edit, as after an edit.
    m_spare = std::exchange(m_text, shown);
    const QString &before = m_spare;

    // Lines still waiting for their idle styling keep their place; the spliced ones are styled below.
    if (m_plainFrom < oldLines) {
        qsizetype shift = 0;
        qsizetype plainFrom = -1;
        for (const Screenplay::LineSplice &splice : splices) {
            const qsizetype oldFirst = splice.first - shift;
            if (m_plainFrom < oldFirst + splice.removed.size()) {
                plainFrom = m_plainFrom > oldFirst ? splice.first : m_plainFrom + shift;
                break;
            }
            shift += splice.added - splice.removed.size();
        }
        m_plainFrom = plainFrom >= 0 ? plainFrom : m_plainFrom + shift;
    } else {
        m_plainFrom = m_parsed.size();
    }

    // A line still waiting for its idle styling is left to it, but for those on and around the page
    // (else the caret's): a rename of a lead right after opening reaches thousands of lines.
    const qsizetype pageLine =
        lineIndexAt(firstShown ? carriedThrough(changes, firstShown->position) : carriedThrough(changes, wasPosition));
    const auto styledNow = [&](qsizetype line) {
        return line < m_plainFrom || std::abs(line - pageLine) <= visibleLinesAround;
    };

    std::vector<ScriptDocumentLayout::Replaced> runs;
    runs.reserve(size_t(splices.size()));
    // Styled again: the lines an edit reached, and those that read as another element than before.
    std::vector<qsizetype> restyled;
    qsizetype edit = 0;
    for (const Screenplay::LineSplice &splice : splices) {
        runs.push_back({size_t(splice.first), size_t(splice.removed.size()), size_t(splice.added)});
        const bool aligned = splice.removed.size() == splice.added;
        const qsizetype firstEdit = edit;
        for (qsizetype k = 0; k < splice.added; ++k) {
            const ScriptLine &line = m_parsed.at(splice.first + k);
            const qsizetype lineEnd = line.range.location + line.raw.size();
            qsizetype touching = edit;
            while (touching < edits.size() && edits.at(touching).position + edits.at(touching).added < line.range.location)
                ++touching;
            const bool touched = touching < edits.size() && edits.at(touching).position <= lineEnd;
            const ScriptLine &was = splice.removed.at(k);
            const bool sameKind = aligned && was.element == line.element;
            // Changed inside its text alone, in its own format, a line of the same element and
            // marker is as styled as it was.
            const bool keptStyled =
                sameKind && touched && inside[size_t(touching)] && opensWithMarker(was) == opensWithMarker(line);
            if ((!sameKind || (touched && !keptStyled)) && styledNow(splice.first + k))
                restyled.push_back(splice.first + k);
            edit = touching;
        }
        // The edits this run of lines holds, as one change for the spelling.
        const qsizetype end = splice.first + splice.added < m_parsed.size()
            ? m_parsed.at(splice.first + splice.added).range.location
            : m_text.size() + 1;
        edit = firstEdit;
        while (edit < edits.size() && edits.at(edit).position < end)
            ++edit;
        TextChange change;
        if (edit > firstEdit) {
            const Screenplay::TextSplice &head = edits.at(firstEdit);
            const Screenplay::TextSplice &tail = edits.at(edit - 1);
            const qsizetype oldHead = changes.at(firstEdit).position;
            const qsizetype oldTail = changes.at(edit - 1).position + tail.removed;
            change = {head.position, before.sliced(oldHead, oldTail - oldHead),
                      m_text.sliced(head.position, tail.position + tail.added - head.position)};
        }
        m_spelling->linesChanged(splice.first, splice.removed.size(), splice.added, change, std::nullopt);
    }
    style(restyled);
    if (!splices.isEmpty())
        m_lastStyled = {splices.first().first, splices.last().first + splices.last().added};
    plainLastLine();
    auto *layout = qobject_cast<ScriptDocumentLayout *>(document->documentLayout());
    if (layout)
        layout->expectReplaced(std::move(runs));
    cursor.endEditBlock();
    if (layout)
        layout->expectReplaced({});
    m_history.clear();

    m_loadedFrom = text;
    m_loadedAs = m_text == text ? std::nullopt : std::optional<QString>(m_text);
    highlightTags();

    keepWritersPlace();
    m_hint.reset();
    m_multipleCharacterEdits = false;
    ++m_loadCount;
    m_loading = false;
    shareParse();
}

void ScriptEditor::plainLastLine()
{
    // A load leaves an empty last line without formats; one that an edit emptied or added keeps the
    // formats the text system gave it, which the caret on it would show.
    if (m_parsed.isEmpty() || m_parsed.constLast().range.length != 0)
        return;
    const QTextBlock block = m_view->document()->lastBlock();
    if (block.blockFormat() == QTextBlockFormat() && block.charFormat() == QTextCharFormat())
        return;
    const bool wasStyling = m_styling;
    m_styling = true;
    QTextCursor cursor(block);
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(QTextCharFormat());
    m_styling = wasStyling;
}

// ---------------------------------------------------------------------------------------------
// Commands

void ScriptEditor::perform(const EditorCommand &command)
{
    // Focus needs no text: the window asks for it whenever a project opens.
    if (command.kind == EditorCommand::Kind::focus) {
        m_view->setFocus(Qt::OtherFocusReason);
        return;
    }
    finishPreparing();
    const qsizetype n = m_text.size();
    switch (command.kind) {
    case EditorCommand::Kind::jump: {
        m_view->setFocus(Qt::OtherFocusReason);
        const qsizetype location = std::clamp<qsizetype>(command.range.location, 0, n);
        QTextCursor cursor = m_view->textCursor();
        cursor.setPosition(int(m_pieces.toDocument(location)));
        m_lastSeenSelection = TextRange{location, 0};  // reported once, below
        preparePage(cursor.position());
        m_view->setTextCursor(cursor);
        showNearTop(cursor.position());
        reportSelection();
        break;
    }
    case EditorCommand::Kind::find:
        if (command.range.location >= 0 && command.range.length >= 0 && command.range.end() <= n)
            showFindIndicator(command.range);
        break;
    case EditorCommand::Kind::element:
        m_view->setFocus(Qt::OtherFocusReason);
        apply(command.element);
        break;
    case EditorCommand::Kind::focus:
        break;
    }
}

std::optional<ScriptEditor::ShownPlace> ScriptEditor::shownPlace() const
{
    const int height = m_view->viewport()->height();
    if (!m_view->isVisible() || height <= 0)
        return std::nullopt;
    const QTextCursor cursor = m_view->textCursor();
    for (const int position : {cursor.selectionStart(), cursor.selectionEnd()}) {
        QTextCursor at(m_view->document());
        at.setPosition(position);
        const QRect rect = m_view->cursorRect(at);
        if (rect.bottom() >= 0 && rect.top() < height)
            return ShownPlace{position, rect.top()};
    }
    // No part of the selection is shown: the first line shown is kept instead.
    const QTextCursor first = m_view->cursorForPosition(QPoint(0, 0));
    return ShownPlace{first.position(), m_view->cursorRect(first).top()};
}

void ScriptEditor::keepPlace(const ShownPlace &place)
{
    // Only laid out: the lines of the page are styled by whoever moved them.
    preparePage(place.position, false);
    QTextCursor at(m_view->document());
    at.setPosition(int(std::min<qsizetype>(place.position, m_view->document()->characterCount() - 1)));
    QScrollBar *bar = m_view->verticalScrollBar();
    bar->setValue(bar->value() + m_view->cursorRect(at).top() - place.y);
}

void ScriptEditor::preparePage(qsizetype documentPosition, bool styling)
{
    // Only the page is made exact: the lines above it that are styled or laid out later move the
    // page, and the layout makes the view follow (watchLayout), so the page stays where it is put.
    QTextDocument *document = m_view->document();
    auto *layout = qobject_cast<ScriptDocumentLayout *>(document->documentLayout());
    const qsizetype at = std::clamp<qsizetype>(documentPosition, 0, document->characterCount() - 1);
    const int index = document->findBlock(int(at)).blockNumber();
    if (!layout || index < 0)
        return;
    const int height = std::max(m_view->viewport()->height(), 600);
    if (styling && m_plainFrom < m_parsed.size()) {
        // A line is at least ten pixels high: the page's lines, and one more page below them.
        const qsizetype lines = height / 10 + 1;
        const qsizetype line = lineIndexAt(at);
        style(std::max<qsizetype>(0, line - lines), std::min(m_parsed.size(), line + 2 * lines));
    }
    layout->layOutAround(size_t(index), height, 2 * height);
}

qsizetype ScriptEditor::lineIndexAt(qsizetype documentPosition) const
{
    const ScriptLine *line = ScriptEditing::lineAt(m_parsed, m_pieces.toText(documentPosition));
    return line ? line - m_parsed.constData() : 0;
}

void ScriptEditor::showNearTop(qsizetype documentPosition)
{
    const int height = m_view->viewport()->height();
    if (!m_view->isVisible() || height <= 0) {
        m_view->ensureCursorVisible();
        return;
    }
    preparePage(documentPosition);
    QTextCursor at(m_view->document());
    at.setPosition(int(std::clamp<qsizetype>(documentPosition, 0, m_view->document()->characterCount() - 1)));
    QScrollBar *bar = m_view->verticalScrollBar();
    bar->setValue(bar->value() + m_view->cursorRect(at).top() - height / headingPlace);
}

void ScriptEditor::revealCaret()
{
    if (!m_view->isVisible() || m_view->viewport()->height() <= 0)
        return;
    const qsizetype position = m_view->textCursor().position();
    preparePage(position);
    QScrollBar *bar = m_view->verticalScrollBar();
    if (position == 0)
        bar->setValue(0);
    else if (position >= m_view->document()->characterCount() - 1)
        bar->setValue(bar->maximum());
    else
        m_view->ensureCursorVisible();
}

void ScriptEditor::styleShownPage(int top)
{
    auto *layout = qobject_cast<ScriptDocumentLayout *>(m_view->document()->documentLayout());
    const int height = m_view->viewport()->height();
    if (!layout || height <= 0)
        return;
    const auto [first, end] = layout->paragraphsBetween(top, top + height);
    // Paragraphs are the script's lines, but for a long line held in pieces.
    QTextDocument *document = m_view->document();
    const qsizetype line = lineIndexAt(document->findBlockByNumber(int(first)).position());
    const qsizetype lines = qsizetype(end - first);
    style(line, std::min(m_parsed.size(), line + 2 * lines));
}

void ScriptEditor::watchLayout()
{
    auto *layout = qobject_cast<ScriptDocumentLayout *>(m_view->document()->documentLayout());
    if (!layout)
        return;
    // The lines left plain are styled in the layout's idle slices, before it lays out: one slice of
    // a few milliseconds a turn for both, and the lines laid out once, in their style.
    layout->setStyleWork([this](const QElapsedTimer &clock, qint64 deadline) { return styleWhileIdle(clock, deadline); });
    layout->setViewer(
        [this]() -> std::optional<qreal> {
            if (!m_view->isVisible() || m_view->viewport()->height() <= 0)
                return std::nullopt;
            return qreal(m_view->verticalScrollBar()->value());
        },
        [this](int pixels) {
            // What is shown stays as it is on screen: only the offset it is drawn from moves.
            QScrollBar *bar = m_view->verticalScrollBar();
            const QSignalBlocker quiet(bar);
            bar->setValue(bar->value() + pixels);
        });
}

void ScriptEditor::restyleAround(qsizetype documentPosition)
{
    finishPreparing();
    if (m_parsed.size() <= eagerlyStyledLines) {
        restyle();
        return;
    }
    // Restyling every line of a long script took a second: the lines around the place shown are
    // restyled now, as when the script opens, and the others while idle.
    updateAttributes();
    const qsizetype at = lineIndexAt(documentPosition);
    style(std::max<qsizetype>(0, at - visibleLinesAround), std::min(m_parsed.size(), at + visibleLinesAround));
    m_plainFrom = 0;
    scheduleStyling();
}

void ScriptEditor::showFindIndicator(TextRange range)
{
    // Scroll the range into view without touching the selection.
    const int from = int(m_pieces.toDocument(range.location, range.length > 0));
    const int to = int(m_pieces.toDocument(range.end()));
    preparePage(from);
    QTextCursor start(m_view->document());
    start.setPosition(from);
    QTextCursor end(m_view->document());
    end.setPosition(to);
    const QRect first = m_view->cursorRect(start);
    const QRect last = m_view->cursorRect(end);
    const int viewport = m_view->viewport()->height();
    QScrollBar *bar = m_view->verticalScrollBar();
    if (first.top() < 0 || last.bottom() > viewport)
        bar->setValue(bar->value() + first.top() - viewport / 3);

    QTextEdit::ExtraSelection flash;
    flash.cursor = QTextCursor(m_view->document());
    flash.cursor.setPosition(from);
    flash.cursor.setPosition(to, QTextCursor::KeepAnchor);
    flash.format.setBackground(findIndicator());
    m_findSelections = {flash};
    refreshExtraSelections();
    // The indicator fades a while after it is first drawn, not after it was asked for: the first
    // frame after a workspace switch builds and lays out a new editor, which on a long script or a
    // busy machine took the whole while, so the match was never seen marked.
    m_findTimer->stop();
    m_findAwaitsPaint = true;
}

void ScriptEditor::viewportPainted()
{
    if (!m_findAwaitsPaint)
        return;
    m_findAwaitsPaint = false;
    m_findTimer->start();
}

// ---------------------------------------------------------------------------------------------
// Styling

void ScriptEditor::restyle()
{
    finishPreparing();
    updateAttributes();
    style(0, m_parsed.size());
    m_plainFrom = m_parsed.size();
}

void ScriptEditor::updateAttributes()
{
    const double s = m_parent.fontSize;
    const QFont regular = scriptFont(false);
    const QFont bold = scriptFont(true);

    QList<std::optional<Element>> kinds;
    for (Element element : allElements())
        kinds.append(element);
    kinds.append(std::nullopt);
    for (const std::optional<Element> &kind : kinds) {
        const ScriptEditing::LineStyle style = ScriptEditing::lineStyle(kind, s, m_parent.contentWidth);
        LineFormat format;
        format.block.setLineHeight(style.lineHeight, QTextBlockFormat::FixedHeight);
        if (style.indented) {
            format.block.setTextIndent(0);
            format.block.setLeftMargin(style.leftIndent);
            format.block.setRightMargin(style.rightIndent);
            format.block.setAlignment(style.alignRight ? Qt::AlignRight : Qt::AlignLeft);
        }
        format.chars.setFont(style.bold ? bold : regular, QTextCharFormat::FontPropertiesAll);
        format.chars.setForeground(ScriptEditing::ink());
        m_attributes.insert(kindKey(kind), format);
    }
    m_markerFormat = QTextCharFormat();
    m_markerFormat.setForeground(m_parent.hideMarkers ? ScriptEditing::paper() : ScriptEditing::shownMarker());
    for (LineFormat &format : m_attributes) {
        format.marker = format.chars;
        format.marker.merge(m_markerFormat);
    }

    QTextDocument *document = m_view->document();
    if (!(document->defaultFont() == regular)) {
        const bool wasStyling = m_styling;
        m_styling = true;
        document->setDefaultFont(regular);
        m_styling = wasStyling;
    }
}

void ScriptEditor::fill(const QString &shown, qsizetype visible)
{
    QTextDocument *document = m_view->document();
    document->clear();
    // A cleared document numbers its formats anew.
    m_attributes = unknownIndices(m_attributes);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    const bool plain = m_parsed.size() > eagerlyStyledLines;
    if (plain) {
        // Every line put in with its own formats costs three format look-ups and a block of its
        // own: for a 1,500-page script a third of a second before the window could show it. One
        // plain insertion makes the same blocks at a fraction of that; the lines in view are
        // styled now, the others while idle.
        cursor.insertText(m_pieces.withBreaks(m_standIns.documentForm(shown)));
    }
    const QList<qsizetype> &cuts = m_pieces.cuts();
    qsizetype nextCut = 0;
    for (qsizetype i = 0; !plain && i < m_parsed.size(); ++i) {
        const ScriptLine &line = m_parsed[i];
        const auto format = m_attributes.constFind(kindKey(line.element));
        const bool styled = line.range.length > 0 && format != m_attributes.constEnd();
        const QTextBlockFormat block = styled ? format->block : QTextBlockFormat();
        const QTextCharFormat chars = styled ? format->chars : QTextCharFormat();
        if (i == 0) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(chars);
        } else {
            cursor.insertBlock(block, chars);
        }
        const QString raw = m_standIns.documentForm(line.raw);
        if (raw.isEmpty())
            continue;
        // A long line goes in piece by piece, each a paragraph of the line's formats.
        const qsizetype start = line.range.location;
        qsizetype from = 0;
        while (from < raw.size()) {
            while (nextCut < cuts.size() && cuts[nextCut] <= start + from)
                ++nextCut;
            const qsizetype to = nextCut < cuts.size() && cuts[nextCut] < start + raw.size() ? cuts[nextCut] - start
                                                                                           : raw.size();
            if (from > 0)
                cursor.insertBlock(block, chars);
            const QStringView piece = QStringView(raw).sliced(from, to - from);
            if (from == 0 && styled && opensWithMarker(line)) {
                QTextCharFormat marker = chars;
                marker.merge(m_markerFormat);
                cursor.insertText(piece.first(1).toString(), marker);
                if (piece.size() > 1)
                    cursor.insertText(piece.sliced(1).toString(), chars);
            } else {
                cursor.insertText(piece.toString(), chars);
            }
            from = to;
        }
    }
    setPageInsets(document);
    cursor.endEditBlock();

    m_plainFrom = m_parsed.size();
    if (plain) {
        const qsizetype first = std::max<qsizetype>(0, visible - visibleLinesAround);
        style(first, std::min(m_parsed.size(), visible + visibleLinesAround));
        m_plainFrom = 0;
        scheduleStyling();
    }
}

QHash<int, ScriptEditor::LineFormat> ScriptEditor::unknownIndices(const QHash<int, LineFormat> &attributes)
{
    // A deep copy: the indices are written through const references, so a shared copy would pass
    // them between documents and threads.
    QHash<int, LineFormat> fresh;
    fresh.reserve(attributes.size());
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        LineFormat format{it->block, it->chars, it->marker};
        fresh.insert(it.key(), format);
    }
    return fresh;
}

bool ScriptEditor::styleWhileIdle(const QElapsedTimer &clock, qint64 deadline)
{
    while (m_plainFrom < m_parsed.size() && clock.nsecsElapsed() < deadline) {
        const qsizetype end = std::min(m_parsed.size(), m_plainFrom + 32);
        style(m_plainFrom, end);
        m_plainFrom = end;
    }
    return m_plainFrom < m_parsed.size();
}

void ScriptEditor::scheduleStyling()
{
    if (auto *layout = qobject_cast<ScriptDocumentLayout *>(m_view->document()->documentLayout()))
        layout->scheduleIdleWork();
}

void ScriptEditor::style(qsizetype first, qsizetype end)
{
    if (first >= end)
        return;
    const bool wasStyling = m_styling;
    m_styling = true;
    styleLines(m_view->document(), m_parsed, m_pieces, m_attributes, m_markerFormat, first, end);
    m_styling = wasStyling;
}

void ScriptEditor::styleLines(QTextDocument *document, const QList<ScriptLine> &lines, const ScriptEditing::Pieces &pieces,
                              const QHash<int, LineFormat> &attributes, const QTextCharFormat &markerFormat,
                              qsizetype first, qsizetype end)
{
    if (first >= end || first >= lines.size())
        return;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    QTextBlock block = pieces.isEmpty() ? document->findBlockByNumber(int(first))
                                        : document->findBlock(int(pieces.toDocument(lines[first].range.location)));
    for (qsizetype i = first; i < end && block.isValid(); ++i)
        block = styleLine(cursor, block, lines[i], attributes, markerFormat);
    cursor.endEditBlock();
}

QTextBlock ScriptEditor::firstBlockOf(qsizetype line) const
{
    QTextDocument *document = m_view->document();
    if (m_pieces.isEmpty() || line < 0 || line >= m_parsed.size())
        return document->findBlockByNumber(int(line));
    return document->findBlock(int(m_pieces.toDocument(m_parsed[line].range.location)));
}

bool ScriptEditor::pieceLines(qsizetype first, qsizetype end)
{
    using ScriptEditing::Pieces;
    std::vector<qsizetype> gone;  // cuts to take out: of lines no longer long, or at a line's edge
    std::vector<qsizetype> made;  // cuts to put in: in pieces grown past twice their length
    end = std::min(end, m_parsed.size());
    for (qsizetype k = std::max<qsizetype>(0, first); k < end; ++k) {
        const ScriptLine &line = m_parsed[k];
        const qsizetype start = line.range.location;
        const qsizetype stop = start + line.raw.size();
        const bool isLong = line.raw.size() > Pieces::longest;
        QList<qsizetype> kept;
        for (qsizetype i = m_pieces.before(start); i < m_pieces.upTo(stop); ++i) {
            const qsizetype cut = m_pieces.cuts()[i];
            if (isLong && cut > start && cut < stop)
                kept.append(cut);
            else
                gone.push_back(cut);
        }
        if (!isLong)
            continue;
        qsizetype from = start;
        for (qsizetype i = 0; i <= kept.size(); ++i) {
            const qsizetype to = i < kept.size() ? kept[i] : stop;
            if (to - from > 2 * Pieces::longest) {
                const QList<qsizetype> cuts = Pieces::cutsOf(m_text, from, to);
                made.insert(made.end(), cuts.cbegin(), cuts.cend());
            }
            from = to;
        }
    }
    if (gone.empty() && made.empty())
        return false;
    // Breaks of the document alone: neither the text, its history nor the store sees them.
    const bool wasStyling = m_styling;
    m_styling = true;
    QTextCursor cursor(m_view->document());
    cursor.beginEditBlock();
    for (const qsizetype cut : gone) {
        cursor.setPosition(int(m_pieces.toDocument(cut)));
        cursor.deleteChar();
        m_pieces.remove(cut);
    }
    for (const qsizetype cut : made) {
        cursor.setPosition(int(m_pieces.toDocument(cut)));
        cursor.insertBlock(cursor.blockFormat(), cursor.blockCharFormat());
        m_pieces.insert(cut);
        // The spelling of a line is kept with its first paragraph only.
        cursor.block().setUserData(nullptr);
    }
    cursor.endEditBlock();
    m_styling = wasStyling;
    return true;
}

void ScriptEditor::style(const std::vector<qsizetype> &lines)
{
    if (lines.empty())
        return;
    QTextDocument *document = m_view->document();
    const bool wasStyling = m_styling;
    m_styling = true;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    QTextBlock block;
    qsizetype at = -1;  // the line `block` begins
    for (const qsizetype i : lines) {
        // The next line is found from the one before when it is near, else looked up.
        if (at >= 0 && i > at && i - at <= 8 && m_pieces.isEmpty()) {
            for (; at < i && block.isValid(); ++at)
                block = block.next();
        } else {
            block = firstBlockOf(i);
            at = i;
        }
        if (!block.isValid())
            break;
        block = styleLine(cursor, block, m_parsed[i], m_attributes, m_markerFormat);
        at = i + 1;
    }
    cursor.endEditBlock();
    m_styling = wasStyling;
}

QTextBlock ScriptEditor::styleLine(QTextCursor &cursor, QTextBlock block, const ScriptLine &line,
                                   const QHash<int, LineFormat> &attributes, const QTextCharFormat &markerFormat)
{
    const auto format = attributes.constFind(kindKey(line.element));
    const bool styled = line.range.length != 0 && format != attributes.constEnd();
    const bool marked = styled && opensWithMarker(line);
    // A long line is held in several paragraphs: as many as its text fills.
    qsizetype left = line.raw.size();
    bool first = true;
    do {
        if (!block.isValid())
            return block;
        if (styled)
            styleBlock(cursor, block, *format, first && marked, markerFormat);
        left -= block.length() - 1;
        first = false;
        block = block.next();
    } while (left > 0);
    return block;
}

void ScriptEditor::styleBlock(QTextCursor &cursor, const QTextBlock &block, const LineFormat &format, bool marked,
                              const QTextCharFormat &markerFormat)
{
    // Every format change makes the text system lay the document out again: leave a paragraph that
    // already looks right alone.
    if (isStyled(block, format, marked))
        return;
    const int start = block.position();
    cursor.setPosition(start);
    cursor.setBlockFormat(format.block);
    cursor.setBlockCharFormat(format.chars);
    if (block.length() <= 1)
        return;
    cursor.setPosition(start + block.length() - 1, QTextCursor::KeepAnchor);
    cursor.setCharFormat(format.chars);
    if (marked) {
        cursor.setPosition(start);
        cursor.setPosition(start + 1, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(markerFormat);
    }
}

bool ScriptEditor::isStyled(const QTextBlock &block, const LineFormat &format, bool marked)
{
    // A format the document holds at a known index is that format; any other is compared.
    const auto holds = [](int index, int &known, const auto &read, const QTextFormat &wanted) {
        if (known >= 0 && index == known)
            return true;
        if (read() != wanted)
            return false;
        known = index;
        return true;
    };
    if (!holds(block.blockFormatIndex(), format.blockIndex, [&] { return block.blockFormat(); }, format.block)
        || !holds(block.charFormatIndex(), format.charsIndex, [&] { return block.charFormat(); }, format.chars))
        return false;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const auto read = [&fragment] { return fragment.charFormat(); };
        if (marked && fragment.position() == block.position()) {
            if (fragment.length() != 1 || !holds(fragment.charFormatIndex(), format.markerIndex, read, format.marker))
                return false;
        } else if (!holds(fragment.charFormatIndex(), format.charsIndex, read, format.chars)) {
            return false;
        }
    }
    return true;
}

void ScriptEditor::highlightTags()
{
    finishPreparing();
    m_tagsNeedRefresh = false;
    highlightTagsOnPage();
}

std::pair<qsizetype, qsizetype> ScriptEditor::pageSpan(int margin) const
{
    // A hidden view draws nothing: every tag is highlighted, ready for any page.
    const int height = m_view->viewport()->height();
    auto *layout = qobject_cast<ScriptDocumentLayout *>(m_view->document()->documentLayout());
    if (!m_view->isVisible() || height <= 0 || !layout)
        return {0, m_text.size()};
    // The paragraphs shown, from the heights the layout keeps: asking the view for the text at a
    // point would lay out every paragraph above it.
    const qreal top = m_view->verticalScrollBar()->value();
    auto [first, end] = layout->paragraphsBetween(top, top + height);
    const int count = m_view->document()->blockCount();
    first = size_t(std::max<qint64>(0, qint64(first) - margin));
    end = size_t(std::min<qint64>(count, qint64(end) + margin));
    if (end <= first)
        return {0, m_text.size()};
    const QTextBlock from = m_view->document()->findBlockByNumber(int(first));
    const QTextBlock to = m_view->document()->findBlockByNumber(int(end) - 1);
    return {m_pieces.toText(from.position()), m_pieces.toText(to.position() + to.length())};
}

void ScriptEditor::highlightTagsOnPage()
{
    // Only the tags on and around the page shown are drawn: each highlight is a cursor that the
    // document moves on every edit and the view walks through on every paint, and a long script's
    // thousands of tags made every key cost tens of milliseconds.
    const qsizetype n = m_text.size();
    m_tagSelections.clear();
    m_hasHighlights = false;
    m_tagSpan = pageSpan(tagMarginLines);
    for (const TextRange &range : m_parent.tagRanges) {
        if (range.location < 0 || range.location > n || range.length <= 0 || range.end() > n
            || range.end() < m_tagSpan.first || range.location > m_tagSpan.second)
            continue;
        QTextEdit::ExtraSelection highlight;
        highlight.cursor = QTextCursor(m_view->document());
        highlight.cursor.setPosition(int(m_pieces.toDocument(range.location, true)));
        highlight.cursor.setPosition(int(m_pieces.toDocument(range.end())), QTextCursor::KeepAnchor);
        highlight.format.setBackground(ScriptEditing::tagHighlight());
        m_tagSelections.append(highlight);
        m_hasHighlights = true;
    }
    refreshExtraSelections();
}

void ScriptEditor::pageMoved()
{
    if (m_parent.tagRanges.isEmpty() || m_loading || isPreparing())
        return;
    const auto [top, bottom] = pageSpan(0);
    if (top < m_tagSpan.first || bottom > m_tagSpan.second)
        highlightTagsOnPage();
}

void ScriptEditor::refreshExtraSelections()
{
    m_view->setExtraSelections(m_tagSelections + m_findSelections);
}

const ScriptLine *ScriptEditor::line(qsizetype position) const
{
    finishPreparing();
    return ScriptEditing::lineAt(m_parsed, position);
}

// ---------------------------------------------------------------------------------------------
// Edits and selection

void ScriptEditor::contentsChanged(int position, int removed, int added)
{
    if (m_loading || m_styling || m_editing)
        return;
    // A change the text widget made itself: the pieces' breaks it took go, the others move with the
    // text, and the hint is given in the text's positions.
    const auto [at, gone] = m_pieces.take(position, removed, added);
    if (m_hint)
        m_multipleCharacterEdits = true;
    m_hint = ChangeHint{int(at), int(gone), added};
}

void ScriptEditor::textDidChange()
{
    if (m_loading || m_styling || m_editing)
        return;
    const std::optional<ChangeHint> hint = m_hint;
    const bool multiple = m_multipleCharacterEdits;
    m_hint.reset();
    m_multipleCharacterEdits = false;
    if (takeChange(hint, multiple, m_typing))
        reportEdit();
}

std::optional<TextChange> ScriptEditor::reportedChange(const ChangeHint &hint, int insertedAt) const
{
    // The edit as the editor made it: the inserted units are read from the document, the rest of
    // the text is known. A report that does not fit the document's length is not trusted.
    const qsizetype length = m_text.size() - hint.removed + hint.added;
    if (hint.position < 0 || hint.removed < 0 || hint.added < 0 || hint.position + hint.removed > m_text.size()
        || insertedAt < 0 || m_view->document()->characterCount() - 1 != length + m_pieces.count())
        return std::nullopt;
    QTextCursor cursor(m_view->document());
    cursor.setPosition(insertedAt);
    cursor.setPosition(insertedAt + hint.added, QTextCursor::KeepAnchor);
    QString inserted = cursor.selectedText();
    if (inserted.size() != hint.added)
        return std::nullopt;
    m_standIns.readBack(inserted);
    return TextChange{hint.position, m_text.mid(hint.position, hint.removed), inserted};
}

bool ScriptEditor::takeChange(const std::optional<ChangeHint> &hint, bool multiple, bool typing, bool exact,
                              int insertedAt)
{
    // The editor's own edits know what they changed, so the text is not read back whole.
    std::optional<TextChange> known;
    if (exact && hint && !multiple)
        known = reportedChange(*hint, insertedAt);
    QString text;
    if (known) {
        if (known->removed == known->inserted)
            return false;
        text = spliced(*known);
    } else {
        text = documentText();
        if (text == m_text)
            return false;  // formats only: nothing was edited
    }

    const TextChange change = known ? *known
        : hint                      ? textChange(m_text, text, hint->position, hint->removed, hint->added)
                                    : textChange(m_text, text, -1, -1, -1);
    if (m_joining)
        m_history.recordWithPrevious(change);
    else if (!m_replaying)
        m_history.record(change, typing);

    // Only the lines around the change are read again; the styling run is narrowed within them.
    const Screenplay::LineSplice splice =
        Screenplay::reparse(m_parsed, text, change.position, change.removed.size(), change.inserted.size());
    m_lastEdit = {m_text,
                  {change.position, change.position + change.removed.size(), change.position + change.inserted.size()},
                  typing};
    m_text = std::move(text);
    // Lines still waiting for their idle styling move with the edit; the edited ones are styled below.
    if (m_plainFrom > splice.first) {
        const qsizetype removedEnd = splice.first + splice.removed.size();
        m_plainFrom = m_plainFrom >= removedEnd ? m_plainFrom + splice.added - splice.removed.size() : splice.first;
    }
    if (!hint || multiple) {
        m_lastStyled = {0, m_parsed.size()};
    } else {
        const ScriptEditing::CharacterEdit edit{{change.position, change.inserted.size()},
                                                change.inserted.size() - change.removed.size()};
        const auto run =
            ScriptEditing::restyleRun(splice.removed, m_parsed.mid(splice.first, splice.added), edit, false);
        m_lastStyled = {splice.first + run.first, splice.first + run.second};
    }
    // Long lines the edit reached are cut into pieces again where they need it; their paragraphs
    // are styled with them.
    if (pieceLines(splice.first, splice.first + splice.added)) {
        m_lastStyled.first = std::min(m_lastStyled.first, splice.first);
        m_lastStyled.second = std::max(m_lastStyled.second, splice.first + splice.added);
    }
    style(m_lastStyled.first, m_lastStyled.second);
    m_spelling->linesChanged(splice.first, splice.removed.size(), splice.added, change,
                             typing ? std::optional<qsizetype>(change.position + change.inserted.size()) : std::nullopt);

    if (m_hasHighlights || !m_parent.tagRanges.isEmpty())
        m_tagsNeedRefresh = true;
    return true;
}

QString ScriptEditor::spliced(const TextChange &change)
{
    // The store keeps the text before an edit, so the text after it is a copy. It is made in the
    // buffer of the text two edits back once nothing else holds that: a fresh buffer for a long
    // script is new memory, which the system maps and clears page by page, and that cost the
    // first keys after opening a 1,500-page script some 30 ms each.
    QString text = std::exchange(m_spare, QString());
    if (!text.isDetached())
        text = QString();
    const QStringView before(m_text);
    const qsizetype length = before.size() - change.removed.size() + change.inserted.size();
    text.resize(0);
    if (text.capacity() < length)
        text.reserve(length + length / 16 + 64);
    text.append(before.first(change.position));
    text.append(change.inserted);
    text.append(before.sliced(change.position + change.removed.size()));
    return text;
}

void ScriptEditor::reportEdit()
{
    if (m_parent.onEdit)
        m_parent.onEdit(m_text, m_parsed, m_lastEdit);
    // The text before the edit is kept only as a buffer for the next one.
    m_spare = std::move(m_lastEdit.before);
    m_lastEdit.before = QString();
    reportSelection();
}

void ScriptEditor::selectionDidChange()
{
    if (m_loading || m_styling || m_editing || m_hint)
        return;
    m_spelling->caretMoved(m_pieces.toText(m_view->textCursor().position()));
    // One move of the caret can arrive as a position change and a selection change.
    if (m_lastSeenSelection == selection())
        return;
    reportSelection();
}

void ScriptEditor::reportSelection()
{
    const TextRange current = selection();
    m_lastSeenSelection = current;
    if (!m_parent.onSelect)
        return;
    const ScriptLine *holder = line(current.location);
    m_parent.onSelect(current, holder ? holder->element : std::nullopt);
}

void ScriptEditor::edit(const std::function<std::optional<DocumentChange>(QTextCursor &)> &operation, bool typing,
                        std::optional<qsizetype> caret)
{
    if (!typing)
        m_history.close();
    QTextCursor cursor = m_view->textCursor();
    // The change and the styling it calls for are one edit of the document: it is laid out once,
    // and the reports follow once the layout is done.
    m_editing = true;
    cursor.beginEditBlock();
    const std::optional<DocumentChange> made = operation(cursor);
    bool changed = false;
    if (made) {
        // In the text's positions: the pieces' breaks the change took go with it.
        const auto [at, gone] = m_pieces.take(made->position, made->removed, made->added);
        changed = takeChange(ChangeHint{int(at), int(gone), made->added}, false, typing, true, made->position);
    }
    cursor.endEditBlock();
    if (caret)
        cursor.setPosition(int(m_pieces.toDocument(*caret)));
    m_view->setTextCursor(cursor);
    m_editing = false;
    if (!typing)
        m_history.close();
    m_view->ensureCursorVisible();
    if (changed)
        reportEdit();
    else
        selectionDidChange();
}

void ScriptEditor::replaceText(TextRange range, const QString &replacement, std::optional<qsizetype> caret,
                               bool typing)
{
    if (!m_standIns.fit(replacement))
        changeStandIns(replacement);
    // The writer's own selection is taken where the view shows it: a caret at the start of a piece
    // of a long line types there, not at the end of the piece before.
    const QTextCursor shown = m_view->textCursor();
    const bool selected = range == selection();
    const int start = selected ? shown.selectionStart() : int(m_pieces.toDocument(range.location, range.length > 0));
    const int end = selected ? shown.selectionEnd() : int(m_pieces.toDocument(range.end()));
    edit(
        [&](QTextCursor &cursor) {
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.insertText(m_standIns.documentForm(replacement));
            return DocumentChange{start, end - start, int(replacement.size())};
        },
        typing, caret);
}

void ScriptEditor::changeStandIns(const QString &incoming)
{
    // Rare: the writer brings in a unit the document stands in with. New stand-ins that neither
    // text holds replace the old ones in the document, where the text holds the units they stand
    // for; the text, the history and the styling stay as they are.
    const ScriptEditing::StandIns old = m_standIns;
    m_standIns = ScriptEditing::StandIns::forText(m_text + incoming);
    const bool wasStyling = m_styling;
    m_styling = true;
    QTextCursor cursor(m_view->document());
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        const char16_t unit = m_text.at(i).unicode();
        for (size_t k = 0; k < ScriptEditing::StandIns::held.size(); ++k) {
            if (unit != ScriptEditing::StandIns::held[k] || old.units()[k] == m_standIns.units()[k])
                continue;
            const int at = int(m_pieces.toDocument(i, true));
            cursor.setPosition(at);
            cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
            cursor.insertText(QString(QChar(m_standIns.units()[k])), cursor.charFormat());
        }
    }
    cursor.endEditBlock();
    m_styling = wasStyling;
}

void ScriptEditor::typeText(const QString &text)
{
    replaceText(selection(), text, std::nullopt, true);
}

void ScriptEditor::erase(bool forward)
{
    edit(
        [this, forward](QTextCursor &cursor) -> std::optional<DocumentChange> {
            const int start = cursor.selectionStart();
            const int end = cursor.selectionEnd();
            if (start != end) {
                cursor.removeSelectedText();
                return DocumentChange{start, end - start, 0};
            }
            // Beside a piece's break the character on its other side goes, never the break alone.
            if (!forward && start > 0 && m_pieces.isBreak(start - 1))
                cursor.setPosition(start - 1);
            else if (forward && m_pieces.isBreak(start))
                cursor.setPosition(start + 1);
            const int at = cursor.position();
            const int before = cursor.document()->characterCount();
            if (forward)
                cursor.deleteChar();
            else
                cursor.deletePreviousChar();
            const int removed = before - cursor.document()->characterCount();
            if (removed == 0)
                return std::nullopt;
            return DocumentChange{forward ? at : at - removed, removed, 0};
        },
        true, std::nullopt);
}

bool ScriptEditor::newline()
{
    finishPreparing();
    const std::optional<QString> insertion = ScriptEditing::returnInsertion(m_parsed, selection());
    if (!insertion)
        return false;
    replaceText(selection(), *insertion, std::nullopt);
    return true;
}

bool ScriptEditor::cycle()
{
    finishPreparing();
    const ScriptLine *current = line(selection().location);
    if (!current)
        return false;
    apply(ScriptEditing::tabTarget(current->element));
    return true;
}

void ScriptEditor::apply(Element element)
{
    finishPreparing();
    const std::optional<ScriptEditing::LineRewrite> rewrite =
        ScriptEditing::rewrite(m_parsed, selection().location, element);
    if (rewrite)
        replaceText(rewrite->range, rewrite->replacement, rewrite->caret);
}

void ScriptEditor::pasteText(const QString &text)
{
    replaceText(selection(), ScriptEditing::editorText(text), std::nullopt);
}

void ScriptEditor::undo()
{
    finishPreparing();
    // The halves of a move are undone together, each an edit of its own, so that what left with
    // the one comes back with the other.
    while (const std::optional<TextChange> step = m_history.undo()) {
        applyHistory(*step, true);
        if (!m_history.undoGoesOn())
            break;
    }
}

void ScriptEditor::redo()
{
    finishPreparing();
    while (const std::optional<TextChange> step = m_history.redo()) {
        applyHistory(*step, false);
        if (!m_history.redoGoesOn())
            break;
    }
}

void ScriptEditor::moveText(TextRange from, qsizetype to)
{
    finishPreparing();
    if (from.length <= 0 || from.location < 0 || from.end() > m_text.size() || to < 0 || to > m_text.size()
        || (to >= from.location && to <= from.end()))
        return;
    // Taken out, then put back where it lands: two edits, so that what is marked in the text goes
    // with it, and one step of the history.
    const QString moved = m_text.mid(from.location, from.length);
    const qsizetype landing = to > from.end() ? to - from.length : to;
    replaceText(from, QString(), std::nullopt);
    m_joining = true;
    replaceText({landing, 0}, moved, std::nullopt);
    m_joining = false;
    QTextCursor cursor = m_view->textCursor();
    cursor.setPosition(int(m_pieces.toDocument(landing, true)));
    cursor.setPosition(int(m_pieces.toDocument(landing + moved.size())), QTextCursor::KeepAnchor);
    m_view->setTextCursor(cursor);
}

void ScriptEditor::applyHistory(const TextChange &change, bool undoing)
{
    const QString &from = undoing ? change.inserted : change.removed;
    const QString &to = undoing ? change.removed : change.inserted;
    m_replaying = true;
    replaceText({change.position, from.size()}, to, std::nullopt);
    m_replaying = false;
}

// ---------------------------------------------------------------------------------------------
// Spelling

void ScriptEditor::setSpellChecker(std::shared_ptr<SpellChecker> checker)
{
    m_spelling->setChecker(std::move(checker));
}

bool ScriptEditor::spellCheckingActive() const
{
    return m_spelling->isChecking();
}

std::optional<TextRange> ScriptEditor::misspellingAt(qsizetype position) const
{
    finishPreparing();
    return m_spelling->misspellingAt(position);
}

QStringList ScriptEditor::spellingSuggestions(TextRange word) const
{
    finishPreparing();
    if (word.location < 0 || word.end() > m_text.size())
        return {};
    return m_spelling->suggestions(m_text.mid(word.location, word.length), offeredSpellings);
}

void ScriptEditor::replaceMisspelling(TextRange range, const QString &word, const QString &spelling)
{
    finishPreparing();
    if (range.location < 0 || range.end() > m_text.size() || QStringView(m_text).sliced(range.location, range.length) != word)
        return;
    replaceText(range, spelling, range.location + spelling.size());
}

std::optional<QString> ScriptEditor::learnSpelling(const QString &word, std::function<void(const QString &)> notKept)
{
    return m_spelling->learn(word, std::move(notKept));
}

void ScriptEditor::ignoreSpelling(const QString &word)
{
    m_spelling->ignore(word);
}

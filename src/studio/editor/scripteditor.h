#pragma once

#include "library/editorcommand.h"
#include "model/analysis.h"
#include "model/screenplay.h"
#include "studio/editor/scriptediting.h"
#include "library/spellchecker.h"
#include "studio/editor/texthistory.h"

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QTextCharFormat>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextEdit>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QTimer;
class ScriptSpelling;
class ScriptTextView;

// The screenplay text editor: classifies every line as it is typed, lays it out like a printed
// screenplay and turns Return and Tab into element changes. The window describes it anew on every
// render with setDescription(); the editor reloads only when the text differs from what it shows.
class ScriptEditor : public QWidget {
    Q_OBJECT

public:
    // What the window shows in the editor. Rebuilt on every render.
    struct Description {
        QString source;
        TextRange initialSelection;  // used when the editor is built, ignored afterwards
        std::optional<EditorRequest> request;
        bool hideMarkers = true;
        double fontSize = 13;
        bool spellChecking = false;
        double contentWidth = 432;  // the text column, without the side insets
        QList<TextRange> tagRanges;
        // Called once after every edit of the text, with the new text, its parse and the edit as the
        // editor made it.
        std::function<void(const QString &, const QList<ScriptLine> &, const ScriptAnalysis::KnownEdit &)> onEdit;
        // Called after a text from outside is shown as it was given, with that text and its parse.
        std::function<void(const QString &, const QList<ScriptLine> &)> onLoad;
        // Called with the selection and the element of the line holding its start.
        std::function<void(TextRange, std::optional<Element>)> onSelect;
    };

    // The text widget. Return and Tab are offered to the hooks first.
    using TextView = ScriptTextView;

    static constexpr int horizontalInset = 60;
    static constexpr int verticalInset = 15;

    explicit ScriptEditor(Description description, QWidget *parent = nullptr);
    ~ScriptEditor() override;

    // Applies a new description: reload, restyle, highlights, spell checking, request.
    void setDescription(Description description);
    const Description &description() const { return m_parent; }

    // Replaces the whole text; neither reported nor undoable.
    void load(const QString &text, std::optional<TextRange> initialSelection);
    // A long script given to a new editor goes into its view from a worker thread, while the window
    // shows. Whether that is still under way, and waiting for it: every call that reads or changes
    // the text or the view's document waits first, as does any input to the view.
    bool isPreparing() const { return m_preparation != nullptr; }
    void finishPreparing() const;
    // Shows a text from outside as load() does (caret offset kept within the text, nothing reported,
    // no undo), replacing only the span that differs and restyling only the lines it touches; a
    // change over most of the text is loaded.
    void loadChanges(const QString &text);
    // Carries out one command at once.
    void perform(const EditorCommand &command);

    // Rebuilds the line attributes from the settings and styles every line.
    void restyle();
    void highlightTags();
    // The parsed line holding a text position, or none.
    const ScriptLine *line(qsizetype position) const;

    bool newline();
    bool cycle();
    void apply(Element element);

    void undo();
    void redo();
    // Moves the text of a range to a place of the text outside it, as a drag does, in one undo step.
    void moveText(TextRange from, qsizetype to);
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    const TextHistory &history() const { return m_history; }

    // Spell checking runs only while the setting is on and a checker is present; the system's
    // checker is asked for when the setting is first on, unless one was given here.
    void setSpellChecker(std::shared_ptr<SpellChecker> checker);
    bool spellCheckingActive() const;
    const ScriptSpelling &spelling() const
    {
        finishPreparing();
        return *m_spelling;
    }
    ScriptSpelling &spelling()
    {
        finishPreparing();
        return *m_spelling;
    }
    // The misspelled word at a position of the text (its end included), or none.
    std::optional<TextRange> misspellingAt(qsizetype position) const;
    // Up to five spellings offered for a misspelled word of the text, best first.
    QStringList spellingSuggestions(TextRange word) const;
    // Replaces a misspelled word, found as `word`, with a spelling: one edit, undone in one step.
    // Nothing when the text there is no longer the word.
    void replaceMisspelling(TextRange range, const QString &word, const QString &spelling);
    // Adds the word to the personal word list / accepts it until the application quits. Learning
    // answers why the word cannot be kept, when that is known; when writing it then fails,
    // `notKept` hears why, moments later.
    std::optional<QString> learnSpelling(const QString &word,
                                         std::function<void(const QString &problem)> notKept = {});
    void ignoreSpelling(const QString &word);

    TextView *textView() const
    {
        finishPreparing();
        return m_view;
    }
    // The text as shown, line ends as "\n".
    const QString &text() const
    {
        finishPreparing();
        return m_text;
    }
    const QList<ScriptLine> &parsed() const
    {
        finishPreparing();
        return m_parsed;
    }
    TextRange selection() const;
    // Where a text position stands in the view's document, and the reverse: the two differ past the
    // first cut of a long line (see ScriptEditing::Pieces).
    qsizetype documentPosition(qsizetype position) const
    {
        finishPreparing();
        return m_pieces.toDocument(position);
    }
    qsizetype textPosition(qsizetype documentPosition) const
    {
        finishPreparing();
        return m_pieces.toText(documentPosition);
    }
    // The range the find indicator marks, while it shows.
    std::optional<TextRange> foundRange() const;
    // The lines [first, end) styled by the last change of the text.
    std::pair<qsizetype, qsizetype> lastStyledLines() const
    {
        finishPreparing();
        return m_lastStyled;
    }
    // Times the editor has loaded a text from a description.
    int loadCount() const
    {
        finishPreparing();
        return m_loadCount;
    }

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    friend class ScriptTextView;

    using Kind = std::optional<Element>;
    struct LineFormat {
        QTextBlockFormat block;
        QTextCharFormat chars;
        QTextCharFormat marker;  // the characters with the marker's colour
        // Where the document keeps each of these once a line was found to hold it: an equal index
        // is the same format, known without comparing the two (formats are kept until a load).
        mutable int blockIndex = -1;
        mutable int charsIndex = -1;
        mutable int markerIndex = -1;
    };

    void contentsChanged(int position, int removed, int added);
    void textDidChange();
    void selectionDidChange();
    void reportSelection();
    void updateAttributes();
    // Replaces the document's text with `shown`, whose lines are the parsed ones. A short script is
    // styled line by line as it goes in; a long one goes in as plain text, the lines around line
    // `visible` are styled at once and the rest in idle slices (styleWhileIdle).
    void fill(const QString &shown, qsizetype visible);
    void style(qsizetype first, qsizetype end);
    // Styles the lines [first, end) of a document holding the parsed lines in `pieces`, leaving alone
    // the lines that already look right.
    static void styleLines(QTextDocument *document, const QList<ScriptLine> &lines, const ScriptEditing::Pieces &pieces,
                           const QHash<int, LineFormat> &attributes, const QTextCharFormat &markerFormat,
                           qsizetype first, qsizetype end);
    // Styles the lines given, in ascending order.
    void style(const std::vector<qsizetype> &lines);
    // Styles every paragraph of the line that starts with `block`; answers the paragraph after them.
    static QTextBlock styleLine(QTextCursor &cursor, QTextBlock block, const ScriptLine &line,
                                const QHash<int, LineFormat> &attributes, const QTextCharFormat &markerFormat);
    static void styleBlock(QTextCursor &cursor, const QTextBlock &block, const LineFormat &format, bool marked,
                           const QTextCharFormat &markerFormat);
    // The first paragraph of a line in the document.
    QTextBlock firstBlockOf(qsizetype line) const;
    // Cuts the lines [first, end), just edited, into pieces where they are long, and mends pieces an
    // edit left empty or grew past twice their length; answers whether any changed.
    bool pieceLines(qsizetype first, qsizetype end);
    struct Preparation;
    // Starts building the document of a long script on a worker thread; the view shows it once built.
    void prepare(const QString &text, TextRange wanted, bool scroll);
    // Puts the built document into the view, as load() leaves it.
    void adoptPrepared();
    // A load's last steps: tag highlights, the caret or selection `wanted` (clamped; scrolled to when
    // asked), nothing remembered of earlier edits, spelling read again.
    void finishLoad(TextRange wanted, bool scroll);
    // Hands the lines of a text shown as it came from outside to the description's onLoad.
    void shareParse();
    // Stops a preparation whose text is no longer wanted.
    void dropPreparation();
    // Takes the formats off an empty last line, as a load leaves it.
    void plainLastLine();
    // Styles the next lines left plain by fill() until the deadline (on the clock) of the layout's
    // idle slice; whether any remain.
    bool styleWhileIdle(const QElapsedTimer &clock, qint64 deadline);
    // Asks for idle slices while lines wait for their styling.
    void scheduleStyling();
    static bool isStyled(const QTextBlock &block, const LineFormat &format, bool marked);
    // The formats with no document's indices known, sharing nothing with `attributes`.
    static QHash<int, LineFormat> unknownIndices(const QHash<int, LineFormat> &attributes);
    // An edit in the text's positions.
    struct ChangeHint {
        int position;
        int removed;
        int added;
    };
    // An edit in the document's positions, which count the pieces' breaks.
    struct DocumentChange {
        int position;
        int removed;
        int added;
    };
    // Takes the document's new text; `exact` when the hint is the editor's own account of its edit,
    // whose inserted units stand in the document at `insertedAt`.
    bool takeChange(const std::optional<ChangeHint> &hint, bool multiple, bool typing, bool exact = false,
                    int insertedAt = -1);
    std::optional<TextChange> reportedChange(const ChangeHint &hint, int insertedAt) const;
    // The text with the change made, built in a reused buffer where possible.
    QString spliced(const TextChange &change);
    void reportEdit();
    void edit(const std::function<std::optional<DocumentChange>(QTextCursor &)> &operation, bool typing,
              std::optional<qsizetype> caret);
    void replaceText(TextRange range, const QString &replacement, std::optional<qsizetype> caret,
                     bool typing = false);
    void typeText(const QString &text);
    // Chooses stand-ins that neither the text nor `incoming` holds, and puts them in the document.
    void changeStandIns(const QString &incoming);
    void erase(bool forward);
    void applyHistory(const TextChange &change, bool undoing);
    void pasteText(const QString &text);
    void showFindIndicator(TextRange range);
    // Starts the find indicator's fading once it has been drawn.
    void viewportPainted();
    // Styles and lays out the lines that a page showing the document position needs, so that the
    // view is scrolled to it exactly while the rest of a long script is still styled and laid out
    // while idle; without `styling`, only laid out.
    void preparePage(qsizetype documentPosition, bool styling = true);
    // Scrolls so that the document position's line stands near the top of the page: a chosen scene
    // is read from its heading down.
    void showNearTop(qsizetype documentPosition);
    // The index of the script's line that holds the document position.
    qsizetype lineIndexAt(qsizetype documentPosition) const;
    // After a key moved the caret: its page made exact and the caret shown, the script's ends reached.
    void revealCaret();
    // Styles the lines of the page about to be shown from `top` that still wait for their idle styling.
    void styleShownPage(int top);
    // Tells the view's layout which page it must keep in place.
    void watchLayout();
    // New settings: the lines around the document position are restyled now, the rest while idle.
    void restyleAround(qsizetype documentPosition);
    // A place in the document and the height in the view at which it is shown.
    struct ShownPlace {
        qsizetype position = 0;
        int y = 0;
    };
    // The selection's start (else its end) where it is shown, else the first line shown; nothing
    // while the editor is not shown.
    std::optional<ShownPlace> shownPlace() const;
    // Scrolls so that the place is shown at the same height again.
    void keepPlace(const ShownPlace &place);
    void refreshExtraSelections();
    // The tags highlighted: those within tagMarginLines lines of the page shown, or all while the
    // view is hidden; drawn again once the page leaves that stretch.
    static constexpr int tagMarginLines = 150;
    // The text of the paragraphs shown, with `margin` paragraphs more on either side.
    std::pair<qsizetype, qsizetype> pageSpan(int margin) const;
    void highlightTagsOnPage();
    void pageMoved();
    void applyPalette();
    QString documentText() const;
    QFont scriptFont(bool bold) const;

    Description m_parent;
    TextView *m_view = nullptr;
    std::optional<QUuid> m_lastRequest;
    QList<ScriptLine> m_parsed;
    QString m_text;
    // What the document holds in place of the units it cannot hold itself, and where its long lines
    // are cut into pieces.
    ScriptEditing::StandIns m_standIns;
    ScriptEditing::Pieces m_pieces;
    ScriptAnalysis::KnownEdit m_lastEdit;  // the edit being reported, and the text it was made to
    QString m_spare;  // the text before the last edit, whose buffer the next edit may reuse
    QString m_loadedFrom;  // the source of the last load, and the text it gave when that differs
    std::optional<QString> m_loadedAs;
    bool m_loading = false;
    bool m_styling = false;
    bool m_replaying = false;  // an undo or redo is being applied
    bool m_editing = false;    // the editor is changing the text itself
    bool m_typing = false;     // the change comes from a key typed in the text view
    bool m_joining = false;    // the change is one step with the one before it
    std::optional<ChangeHint> m_hint;  // the text system's report of the change under way
    bool m_multipleCharacterEdits = false;
    QHash<int, LineFormat> m_attributes;  // by element, -1 for lines without one
    QTextCharFormat m_markerFormat;
    bool m_hasHighlights = false;
    bool m_tagsNeedRefresh = false;
    std::optional<TextRange> m_lastSeenSelection;
    std::pair<qsizetype, qsizetype> m_lastStyled{0, 0};
    // The first line that fill() may have left plain; the script's line count once all are styled.
    qsizetype m_plainFrom = 0;
    int m_loadCount = 0;
    TextHistory m_history;
    std::unique_ptr<Preparation> m_preparation;  // a long script's document being built
    std::unique_ptr<ScriptSpelling> m_spelling;
    QList<QTextEdit::ExtraSelection> m_tagSelections;
    std::pair<qsizetype, qsizetype> m_tagSpan{0, 0};  // the stretch of text whose tags are highlighted
    QList<QTextEdit::ExtraSelection> m_findSelections;
    QTimer *m_findTimer = nullptr;
    bool m_findAwaitsPaint = false;  // the find indicator is set and not yet drawn
};

// The script editor's text widget (`ScriptEditor::TextView`).
class ScriptTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit ScriptTextView(ScriptEditor *editor);

    // Gives a document the editor's layout and settings; safe on a worker thread for a document
    // made there.
    static void setUpDocument(QTextDocument *document);

    std::function<bool()> onReturn;
    std::function<bool()> onTab;

    // The standard context menu, its Undo and Redo acting on the editor's history; over a
    // misspelled word, the spellings offered for it, "Learn Spelling" and "Ignore Spelling" first.
    QMenu *contextMenu(const QPoint &position);

public Q_SLOTS:
    // The editor's history, for menus that call these on the focused widget; the text widget's own
    // history is not used.
    void undo();
    void redo();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Pasting and dropping insert the data's plain text through the editor, line ends made "\n",
    // as one edit; data without text (none, an image, files, rich text alone) inserts nothing.
    void insertFromMimeData(const QMimeData *source) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    // Copying and dragging out carry the selected text as plain text only, with where it stood, so
    // that a drag within the script moves it through the editor.
    QMimeData *createMimeDataFromSelection() const override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Input waits for a script still being prepared, so that no key or click meets an empty page.
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    bool composing() const;
    QElapsedTimer m_sinceDoubleClick;  // a press soon after a double-click is a triple-click
    QString m_dragToken = QUuid::createUuid().toString(QUuid::WithoutBraces);  // names this view's drags
    void addSpellingActions(QMenu *menu, TextRange word);
    ScriptEditor *m_editor;
};

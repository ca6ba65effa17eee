// The script editor's spelling: which words are flagged, checked as the text changes and while idle.
#pragma once

#include "library/spellchecker.h"
#include "model/screenplay.h"
#include "studio/editor/scriptediting.h"
#include "studio/editor/texthistory.h"

#include <QColor>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <optional>

class QElapsedTimer;
class QTextEdit;
class ScriptDocumentLayout;
class SpellingMarks;

// Checks the spelling of the editor's lines and draws the misspelled words with the desktop's
// spelling underline. What it finds is kept with each paragraph of the document, beside the text:
// the text, its history and the store never see it. An edit checks the lines it changed at once;
// the rest of the script is checked in the layout's idle slices, the part on screen first. A very
// long line (a paragraph pasted without line ends) is checked a stretch at a time, an edit in it
// checks the words around the edit, and only the marks of the part drawn are drawn. The word being
// typed is flagged only once the caret leaves it.
class ScriptSpelling {
public:
    // `lines` are the editor's parsed lines, each a paragraph of the view's document or, when long,
    // the paragraphs that `pieces` cut it into; positions are the text's. A line's marks are kept
    // with its first paragraph.
    ScriptSpelling(QTextEdit *view, const QList<ScriptLine> &lines, const ScriptEditing::Pieces &pieces);
    ~ScriptSpelling();
    ScriptSpelling(const ScriptSpelling &) = delete;
    ScriptSpelling &operator=(const ScriptSpelling &) = delete;

    // Spelling is checked while it is on and there is a checker. Turning it on asks the system for
    // its checker unless one was given, and checks once it has opened; turning it off drops every
    // mark at once.
    void setOn(bool on);
    void setChecker(std::shared_ptr<SpellChecker> checker);
    const std::shared_ptr<SpellChecker> &checker() const { return m_checker; }
    bool isChecking() const { return m_on && m_checker; }
    // The underline's colour.
    void setColor(const QColor &color);

    // The document was filled anew: every line waits to be checked.
    void reload();
    // The view is about to take another document / has taken it: the marks and the idle checking
    // move to the new document's layout.
    void leaveDocument();
    void enterDocument();
    // Lines [first, first + removed) became [first, first + added) (in the lines before and after
    // the edit) by `change`; these are checked now, or in a long line the words around the change.
    // `caret` is where a typed key left the caret: the word it touches is not flagged until the
    // caret leaves it.
    void linesChanged(qsizetype first, qsizetype removed, qsizetype added, const TextChange &change,
                      std::optional<qsizetype> caret);
    // The caret moved to a position of the text.
    void caretMoved(qsizetype position);

    // The flagged word at a position of the text (its end included), or none.
    std::optional<TextRange> misspellingAt(qsizetype position) const;
    // Every word flagged now, in text positions.
    QList<TextRange> misspellings() const;
    // Up to `count` spellings offered for a word of the text, best first, written as the word was.
    QStringList suggestions(const QString &word, int count) const;
    // The word goes into the personal word list / is accepted for this run; every line is checked
    // again. Learning answers why the word cannot be kept, when that is known, and changes nothing
    // then; when writing it fails, the lines are checked again and `notKept` hears why, on this
    // thread, moments later.
    std::optional<QString> learn(const QString &word, std::function<void(const QString &problem)> notKept = {});
    void ignore(const QString &word);

    // Whether every line has been checked since the last change that called for it.
    bool isComplete() const;
    // Checks every line still waiting, now.
    void checkAll();

private:
    SpellingMarks *marksOf(const QTextBlock &block) const;
    SpellingMarks *marksFor(QTextBlock &block);
    // Whether a line's marks are of this round and start in `boneyard` / are also complete.
    bool isStarted(const SpellingMarks *marks, bool boneyard) const;
    bool isCurrent(const SpellingMarks *marks, bool boneyard) const;
    // Whether the boneyard is open where line `index` starts.
    bool boneyardBefore(size_t index) const;
    // Checks one line that starts in `boneyard`; answers where the next one starts. `changed` says
    // whether the flagged words differ from those drawn.
    bool check(QTextBlock &block, size_t index, bool boneyard, bool *changed = nullptr);
    // Checks the stretches of a long line that meet [from, to) until the clock reaches the deadline
    // (no clock: all of them); answers whether some of them wait still.
    bool checkStretches(QTextBlock &block, size_t index, qsizetype from, qsizetype to, const QElapsedTimer *clock,
                        qint64 deadline);
    // Takes an edit inside a long line already checked in stretches; false when the line must be
    // read again (it is not such a line, or the edit can move the boneyard or a note).
    bool editStretched(QTextBlock &block, size_t index, const TextChange &change);
    // The misspelled word the caret of the last typed key touches, taken out of the list.
    std::optional<TextRange> holdTyped(const QTextBlock &block, size_t index, QList<TextRange> &misspelled);
    // The first paragraph of a line, the line a paragraph is part of, and where in the line the
    // paragraph begins.
    QTextBlock blockOf(size_t index) const;
    // The first paragraph of the line after the one `block` begins.
    QTextBlock blockAfter(const QTextBlock &block, size_t index) const;
    size_t lineOf(const QTextBlock &block) const;
    qsizetype offsetInLine(const QTextBlock &block, size_t index) const;
    // Paints again the paragraphs of a line that hold [from, to) of it.
    void redraw(size_t index, qsizetype from, qsizetype to);
    // The part of a line on screen, in the line's positions.
    std::pair<qsizetype, qsizetype> shownPart(size_t index, const QTextBlock &block) const;
    // Checks the lines on screen that wait, then those from the first still unchecked on.
    bool checkShown(const QElapsedTimer &clock, qint64 deadline);
    bool checkRest(const QElapsedTimer &clock, qint64 deadline);
    std::pair<size_t, size_t> shownLines() const;
    void release();
    void restart();
    void clear();
    QList<QTextLayout::FormatRange> marks(const QTextBlock &block, int from, int to) const;

    QTextEdit *m_view;
    ScriptDocumentLayout *m_layout;
    const QList<ScriptLine> &m_lines;
    const ScriptEditing::Pieces &m_pieces;
    std::shared_ptr<SpellChecker> m_checker;
    bool m_checkerChosen = false;
    bool m_awaitingChecker = false;  // the system's checker was asked for and is opening
    bool m_on = false;
    int m_generation = 0;  // raised when every line must be checked again
    size_t m_checkedBefore = 0;  // every line before it is checked and current
    QTextCharFormat m_underline;
    std::optional<qsizetype> m_holdCaret;  // the caret of the last typed key, while a word is held
    QTextCursor m_held;                    // in the line holding that word
};

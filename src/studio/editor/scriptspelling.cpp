#include "studio/editor/scriptspelling.h"

#include "library/spelling.h"
#include "studio/editor/scriptdocumentlayout.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <limits>

// What was found in one line, kept with its paragraph; Qt drops it with the paragraph.
class SpellingMarks : public QTextBlockUserData {
public:
    int generation = -1;
    bool boneyardBefore = false;
    bool boneyardAfter = false;
    QList<TextRange> misspelled;  // in the line's positions, in order
    std::optional<TextRange> held;  // misspelled, but being typed
};

namespace {

// Lines read between two looks at the slice's clock.
constexpr size_t linesPerClockReading = 4;

} // namespace

ScriptSpelling::ScriptSpelling(QTextEdit *view, const QList<ScriptLine> &lines)
    : m_view(view)
    , m_layout(qobject_cast<ScriptDocumentLayout *>(view->document()->documentLayout()))
    , m_lines(lines)
{
    m_underline.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    m_underline.setUnderlineColor(Qt::red);
    if (m_layout) {
        m_layout->setMarks([this](const QTextBlock &block) { return marks(block); });
        m_layout->setIdleWork([this](const QElapsedTimer &clock, qint64 deadline) { return checkShown(clock, deadline); },
                              [this](const QElapsedTimer &clock, qint64 deadline) { return checkRest(clock, deadline); });
    }
}

ScriptSpelling::~ScriptSpelling()
{
    // The layout goes with the text view, after the editor's own members.
    if (m_layout) {
        m_layout->setMarks({});
        m_layout->setIdleWork({}, {});
    }
}

void ScriptSpelling::setColor(const QColor &color)
{
    if (m_underline.underlineColor() == color)
        return;
    m_underline.setUnderlineColor(color);
    if (isChecking())
        m_view->viewport()->update();
}

void ScriptSpelling::setOn(bool on)
{
    if (on && !m_checkerChosen && !m_awaitingChecker) {
        // The system's checker opens on a worker thread; checking starts once it is there.
        m_awaitingChecker = true;
        requestSystemSpellChecker(m_view, [this](std::shared_ptr<SpellChecker> checker) {
            m_awaitingChecker = false;
            if (!m_checkerChosen)
                setChecker(std::move(checker));
        });
    }
    if (on == m_on)
        return;
    m_on = on;
    clear();
    restart();
}

void ScriptSpelling::setChecker(std::shared_ptr<SpellChecker> checker)
{
    m_checker = std::move(checker);
    m_checkerChosen = true;
    clear();
    restart();
}

void ScriptSpelling::clear()
{
    // Marks found by another checker, or kept while checking was off, would be out of date.
    for (QTextBlock block = m_view->document()->begin(); block.isValid(); block = block.next()) {
        if (block.userData())
            block.setUserData(nullptr);
    }
    m_holdCaret.reset();
    m_held = QTextCursor();
    m_view->viewport()->update();
}

void ScriptSpelling::restart()
{
    ++m_generation;
    m_checkedBefore = 0;
    if (isChecking() && m_layout)
        m_layout->scheduleIdleWork();
}

void ScriptSpelling::reload()
{
    m_holdCaret.reset();
    m_held = QTextCursor();
    restart();
}

SpellingMarks *ScriptSpelling::marksOf(const QTextBlock &block) const
{
    return static_cast<SpellingMarks *>(block.userData());
}

bool ScriptSpelling::isCurrent(const SpellingMarks *marks, bool boneyard) const
{
    return marks && marks->generation == m_generation && marks->boneyardBefore == boneyard;
}

bool ScriptSpelling::boneyardBefore(size_t index) const
{
    if (index == 0 || index > size_t(m_lines.size()))
        return false;
    if (index <= m_checkedBefore) {
        if (const SpellingMarks *marks = marksOf(m_view->document()->findBlockByNumber(int(index - 1))))
            return marks->boneyardAfter;
    }
    // Only lines holding a "*" can open or close the boneyard: the state is followed through those,
    // from the last line known to be checked, or from the start.
    const size_t known = std::min(m_checkedBefore, index);
    bool boneyard = false;
    size_t from = 0;
    if (known > 0) {
        if (const SpellingMarks *marks = marksOf(m_view->document()->findBlockByNumber(int(known - 1)))) {
            boneyard = marks->boneyardAfter;
            from = known;
        }
    }
    for (size_t i = from; i < index; ++i) {
        const QString &raw = m_lines[qsizetype(i)].raw;
        if (Spelling::touchesBoneyard(raw))
            boneyard = Spelling::boneyardAfter(raw, boneyard);
    }
    return boneyard;
}

bool ScriptSpelling::check(QTextBlock &block, size_t index, bool boneyard, bool *changed)
{
    const QString &raw = m_lines[qsizetype(index)].raw;
    const bool before = boneyard;
    QList<TextRange> misspelled = Spelling::misspelledWords(raw, boneyard, *m_checker);

    std::optional<TextRange> held;
    if (m_holdCaret) {
        const qsizetype caret = *m_holdCaret - block.position();
        if (caret > 0 && caret <= raw.size()) {
            const auto touched = std::find_if(misspelled.begin(), misspelled.end(), [caret](const TextRange &word) {
                return word.location < caret && caret <= word.end();
            });
            if (touched != misspelled.end()) {
                held = *touched;
                misspelled.erase(touched);
                m_held = QTextCursor(block);
            }
        }
    }

    SpellingMarks *marks = marksOf(block);
    if (!marks) {
        marks = new SpellingMarks;
        block.setUserData(marks);
    }
    if (changed)
        *changed = marks->misspelled != misspelled;
    marks->generation = m_generation;
    marks->boneyardBefore = before;
    marks->boneyardAfter = boneyard;
    marks->misspelled = std::move(misspelled);
    marks->held = held;
    return boneyard;
}

void ScriptSpelling::linesChanged(qsizetype first, qsizetype removed, qsizetype added, std::optional<qsizetype> caret)
{
    if (!isChecking())
        return;
    // The checked lines keep their place in the new numbering; a changed one is checked below.
    const size_t changeStart = size_t(first);
    if (m_checkedBefore >= size_t(first + removed))
        m_checkedBefore = size_t(qsizetype(m_checkedBefore) + added - removed);
    else if (m_checkedBefore > changeStart)
        m_checkedBefore = changeStart;

    // A word held while typed elsewhere is flagged now.
    if (!m_held.isNull()) {
        const int heldLine = m_held.block().blockNumber();
        if (!caret || heldLine < first || heldLine >= first + added)
            release();
    }
    m_holdCaret = caret;

    QTextBlock block = m_view->document()->findBlockByNumber(int(first));
    bool boneyard = boneyardBefore(changeStart);
    for (qsizetype i = first; i < first + added && block.isValid(); ++i, block = block.next())
        boneyard = check(block, size_t(i), boneyard);
    if (!m_holdCaret || m_held.isNull() || !marksOf(m_held.block()) || !marksOf(m_held.block())->held) {
        m_holdCaret.reset();
        m_held = QTextCursor();
    }
    if (m_checkedBefore == changeStart)
        m_checkedBefore = size_t(first + added);
    // The lines after read on from where the changed ones leave the boneyard.
    if (block.isValid() && !isCurrent(marksOf(block), boneyard)) {
        m_checkedBefore = std::min(m_checkedBefore, size_t(first + added));
        if (m_layout)
            m_layout->scheduleIdleWork();
    }
}

void ScriptSpelling::release()
{
    if (!m_held.isNull()) {
        const QTextBlock block = m_held.block();
        if (SpellingMarks *marks = marksOf(block); marks && marks->held) {
            marks->misspelled.append(*marks->held);
            std::sort(marks->misspelled.begin(), marks->misspelled.end(),
                      [](const TextRange &a, const TextRange &b) { return a.location < b.location; });
            marks->held.reset();
            if (m_layout)
                m_layout->redraw(block);
        }
    }
    m_held = QTextCursor();
    m_holdCaret.reset();
}

void ScriptSpelling::caretMoved(qsizetype position)
{
    if (m_holdCaret && position != *m_holdCaret)
        release();
}

std::optional<TextRange> ScriptSpelling::misspellingAt(qsizetype position) const
{
    if (!isChecking())
        return std::nullopt;
    const QTextBlock block = m_view->document()->findBlock(int(position));
    const SpellingMarks *marks = marksOf(block);
    if (!marks)
        return std::nullopt;
    const qsizetype local = position - block.position();
    for (const TextRange &word : marks->misspelled) {
        if (word.location <= local && local <= word.end())
            return TextRange{block.position() + word.location, word.length};
    }
    return std::nullopt;
}

QList<TextRange> ScriptSpelling::misspellings() const
{
    QList<TextRange> found;
    if (!isChecking())
        return found;
    for (QTextBlock block = m_view->document()->begin(); block.isValid(); block = block.next()) {
        if (const SpellingMarks *marks = marksOf(block)) {
            for (const TextRange &word : marks->misspelled)
                found.append({block.position() + word.location, word.length});
        }
    }
    return found;
}

QStringList ScriptSpelling::suggestions(const QString &word, int count) const
{
    return m_checker ? Spelling::suggestions(*m_checker, word, count) : QStringList();
}

std::optional<QString> ScriptSpelling::learn(const QString &word)
{
    if (!m_checker)
        return std::nullopt;
    const QString form = Spelling::dictionaryForm(word);
    if (std::optional<QString> problem = m_checker->learningProblem(form))
        return problem;
    m_checker->learn(form);
    restart();
    return std::nullopt;
}

void ScriptSpelling::ignore(const QString &word)
{
    if (!m_checker)
        return;
    m_checker->ignore(Spelling::dictionaryForm(word));
    restart();
}

bool ScriptSpelling::isComplete() const
{
    return !isChecking() || m_checkedBefore >= size_t(m_lines.size());
}

void ScriptSpelling::checkAll()
{
    QElapsedTimer clock;
    clock.start();
    checkRest(clock, std::numeric_limits<qint64>::max());
}

std::pair<size_t, size_t> ScriptSpelling::shownLines() const
{
    if (!m_layout)
        return {0, 0};
    const qreal top = m_view->verticalScrollBar()->value();
    const auto [first, end] = m_layout->paragraphsBetween(top, top + m_view->viewport()->height());
    return {first, std::min(end, size_t(m_lines.size()))};
}

bool ScriptSpelling::checkShown(const QElapsedTimer &clock, qint64 deadline)
{
    if (!isChecking() || isComplete())
        return false;
    const auto [first, end] = shownLines();
    if (first >= end)
        return false;
    QTextBlock block = m_view->document()->findBlockByNumber(int(first));
    bool boneyard = boneyardBefore(first);
    for (size_t i = first; i < end && block.isValid(); ++i, block = block.next()) {
        const SpellingMarks *marks = marksOf(block);
        if (isCurrent(marks, boneyard)) {
            boneyard = marks->boneyardAfter;
            continue;
        }
        bool changed = false;
        boneyard = check(block, i, boneyard, &changed);
        if (changed && m_layout)
            m_layout->redraw(block);
        if (clock.nsecsElapsed() >= deadline)
            return true;
    }
    return false;
}

bool ScriptSpelling::checkRest(const QElapsedTimer &clock, qint64 deadline)
{
    if (!isChecking())
        return false;
    const size_t n = size_t(m_lines.size());
    if (m_checkedBefore >= n)
        return false;
    const auto [shownFirst, shownEnd] = shownLines();
    QTextBlock block = m_view->document()->findBlockByNumber(int(m_checkedBefore));
    bool boneyard = boneyardBefore(m_checkedBefore);
    size_t read = 0;
    while (m_checkedBefore < n && block.isValid()) {
        const SpellingMarks *marks = marksOf(block);
        if (isCurrent(marks, boneyard)) {
            boneyard = marks->boneyardAfter;
        } else {
            bool changed = false;
            boneyard = check(block, m_checkedBefore, boneyard, &changed);
            if (changed && m_layout && m_checkedBefore >= shownFirst && m_checkedBefore < shownEnd)
                m_layout->redraw(block);
        }
        ++m_checkedBefore;
        block = block.next();
        if (++read % linesPerClockReading == 0 && clock.nsecsElapsed() >= deadline)
            break;
    }
    return m_checkedBefore < n;
}

QList<QTextLayout::FormatRange> ScriptSpelling::marks(const QTextBlock &block) const
{
    QList<QTextLayout::FormatRange> ranges;
    if (!isChecking())
        return ranges;
    const SpellingMarks *marks = marksOf(block);
    // A line drawn before it is checked is checked in the next idle slice.
    if ((!marks || marks->generation != m_generation) && m_layout)
        m_layout->scheduleIdleWork();
    if (!marks)
        return ranges;
    for (const TextRange &word : marks->misspelled)
        ranges.append({int(word.location), int(word.length), m_underline});
    return ranges;
}

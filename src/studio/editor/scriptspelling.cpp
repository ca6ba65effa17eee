#include "studio/editor/scriptspelling.h"

#include "library/spelling.h"
#include "studio/editor/scriptdocumentlayout.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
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
    // A long line is checked a stretch at a time: the stretches still to be checked, in order and
    // apart. Empty once the whole line is checked.
    bool stretched = false;
    QList<TextRange> unchecked;
    QList<TextRange> skipped;  // its notes and boneyard (Spelling::skippedParts)
};

namespace {

// Lines read between two looks at the slice's clock.
constexpr size_t linesPerClockReading = 4;
// A line longer than this (a paragraph pasted or imported without line ends) is checked a stretch at
// a time, the part on screen first, and an edit in it checks the words around the edit alone: read
// whole, its words held up the window for a tenth of a second at every key.
constexpr qsizetype longLine = 4096;
// One stretch of such a line, read and checked in well under a millisecond.
constexpr qsizetype stretchLength = 1024;
// A stretch ends between two words; a "word" running longer than this is cut.
constexpr qsizetype longestWord = 256;

// The nearest place between words at or before `position`, no further back than `floor`, else the
// position itself.
qsizetype boundaryBefore(QStringView line, qsizetype position, qsizetype floor)
{
    const qsizetype limit = std::max(floor, position - longestWord);
    for (qsizetype at = position; at >= limit; --at) {
        if (Spelling::isWordBoundary(line, at))
            return at;
    }
    return position;
}

// The nearest place between words at or after `position`, else the position itself.
qsizetype boundaryAfter(QStringView line, qsizetype position)
{
    const qsizetype limit = std::min(line.size(), position + longestWord);
    for (qsizetype at = position; at <= limit; ++at) {
        if (Spelling::isWordBoundary(line, at))
            return at;
    }
    return position;
}

// Takes [from, to) out of a list of stretches in order.
void takeOut(QList<TextRange> &stretches, qsizetype from, qsizetype to)
{
    QList<TextRange> kept;
    for (const TextRange &stretch : std::as_const(stretches)) {
        if (stretch.end() <= from || stretch.location >= to) {
            kept.append(stretch);
            continue;
        }
        if (stretch.location < from)
            kept.append({stretch.location, from - stretch.location});
        if (stretch.end() > to)
            kept.append({to, stretch.end() - to});
    }
    stretches = std::move(kept);
}

// Adds [from, to) to a list of stretches in order, joining those it meets.
void putIn(QList<TextRange> &stretches, qsizetype from, qsizetype to)
{
    if (from >= to)
        return;
    QList<TextRange> merged;
    bool placed = false;
    for (const TextRange &stretch : std::as_const(stretches)) {
        if (stretch.end() < from) {
            merged.append(stretch);
        } else if (stretch.location > to) {
            if (!placed) {
                merged.append({from, to - from});
                placed = true;
            }
            merged.append(stretch);
        } else {
            from = std::min(from, stretch.location);
            to = std::max(to, stretch.end());
        }
    }
    if (!placed)
        merged.append({from, to - from});
    stretches = std::move(merged);
}

// Whether a text holds a mark that opens or closes the boneyard or a note.
bool holdsMarkup(QStringView text)
{
    return text.contains(u"/*") || text.contains(u"*/") || text.contains(u"[[") || text.contains(u"]]");
}

} // namespace

ScriptSpelling::ScriptSpelling(QTextEdit *view, const QList<ScriptLine> &lines, const ScriptEditing::Pieces &pieces)
    : m_view(view)
    , m_layout(nullptr)
    , m_lines(lines)
    , m_pieces(pieces)
{
    m_underline.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    m_underline.setUnderlineColor(Qt::red);
    enterDocument();
}

ScriptSpelling::~ScriptSpelling()
{
    // The layout goes with the text view, after the editor's own members.
    leaveDocument();
}

void ScriptSpelling::leaveDocument()
{
    if (m_layout) {
        m_layout->setMarks({});
        m_layout->setIdleWork({}, {});
    }
    m_layout = nullptr;
    m_holdCaret.reset();
    m_held = QTextCursor();
}

void ScriptSpelling::enterDocument()
{
    m_layout = qobject_cast<ScriptDocumentLayout *>(m_view->document()->documentLayout());
    if (m_layout) {
        m_layout->setMarks([this](const QTextBlock &block, int from, int to) { return marks(block, from, to); });
        m_layout->setIdleWork([this](const QElapsedTimer &clock, qint64 deadline) { return checkShown(clock, deadline); },
                              [this](const QElapsedTimer &clock, qint64 deadline) { return checkRest(clock, deadline); });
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

QTextBlock ScriptSpelling::blockOf(size_t index) const
{
    QTextDocument *document = m_view->document();
    if (m_pieces.isEmpty() || index >= size_t(m_lines.size()))
        return document->findBlockByNumber(int(index));
    return document->findBlock(int(m_pieces.toDocument(m_lines[qsizetype(index)].range.location)));
}

QTextBlock ScriptSpelling::blockAfter(const QTextBlock &block, size_t index) const
{
    return m_pieces.isEmpty() ? block.next() : blockOf(index + 1);
}

size_t ScriptSpelling::lineOf(const QTextBlock &block) const
{
    if (m_pieces.isEmpty())
        return size_t(block.blockNumber());
    const ScriptLine *line = ScriptEditing::lineAt(m_lines, m_pieces.toText(block.position()));
    return line ? size_t(line - m_lines.constData()) : 0;
}

qsizetype ScriptSpelling::offsetInLine(const QTextBlock &block, size_t index) const
{
    if (m_pieces.isEmpty() || index >= size_t(m_lines.size()))
        return 0;
    return m_pieces.toText(block.position()) - m_lines[qsizetype(index)].range.location;
}

void ScriptSpelling::redraw(size_t index, qsizetype from, qsizetype to)
{
    if (!m_layout)
        return;
    QTextBlock block = blockOf(index);
    if (m_pieces.isEmpty() || index >= size_t(m_lines.size())) {
        m_layout->redraw(block);
        return;
    }
    const qsizetype start = m_lines[qsizetype(index)].range.location;
    const QTextBlock last = m_view->document()->findBlock(int(m_pieces.toDocument(start + to)));
    block = m_view->document()->findBlock(int(m_pieces.toDocument(start + from, true)));
    for (; block.isValid(); block = block.next()) {
        m_layout->redraw(block);
        if (block == last)
            break;
    }
}

std::pair<qsizetype, qsizetype> ScriptSpelling::shownPart(size_t index, const QTextBlock &block) const
{
    const qreal top = m_view->verticalScrollBar()->value();
    const qreal bottom = top + m_view->viewport()->height();
    if (m_pieces.isEmpty())
        return m_layout->shownText(block, top, bottom);
    // Of a line held in pieces, the pieces on screen.
    const auto [first, end] = m_layout->paragraphsBetween(top, bottom);
    qsizetype from = -1;
    qsizetype to = -1;
    for (QTextBlock shown = m_view->document()->findBlockByNumber(int(first));
         shown.isValid() && size_t(shown.blockNumber()) < end; shown = shown.next()) {
        if (lineOf(shown) != index)
            continue;
        const qsizetype offset = offsetInLine(shown, index);
        const auto [start, stop] = m_layout->shownText(shown, top, bottom);
        from = from < 0 ? offset + start : std::min(from, offset + start);
        to = std::max(to, offset + stop);
    }
    if (from < 0)
        return {0, 0};
    return {from, to};
}

SpellingMarks *ScriptSpelling::marksOf(const QTextBlock &block) const
{
    return static_cast<SpellingMarks *>(block.userData());
}

bool ScriptSpelling::isStarted(const SpellingMarks *marks, bool boneyard) const
{
    return marks && marks->generation == m_generation && marks->boneyardBefore == boneyard;
}

bool ScriptSpelling::isCurrent(const SpellingMarks *marks, bool boneyard) const
{
    return isStarted(marks, boneyard) && marks->unchecked.isEmpty();
}

bool ScriptSpelling::boneyardBefore(size_t index) const
{
    if (index == 0 || index > size_t(m_lines.size()))
        return false;
    if (index <= m_checkedBefore) {
        if (const SpellingMarks *marks = marksOf(blockOf(index - 1)))
            return marks->boneyardAfter;
    }
    // Only lines holding a "*" can open or close the boneyard: the state is followed through those,
    // from the last line known to be checked, or from the start.
    const size_t known = std::min(m_checkedBefore, index);
    bool boneyard = false;
    size_t from = 0;
    if (known > 0) {
        if (const SpellingMarks *marks = marksOf(blockOf(known - 1))) {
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

std::optional<TextRange> ScriptSpelling::holdTyped(const QTextBlock &block, size_t index, QList<TextRange> &misspelled)
{
    if (!m_holdCaret || index >= size_t(m_lines.size()))
        return std::nullopt;
    const ScriptLine &line = m_lines[qsizetype(index)];
    const qsizetype caret = *m_holdCaret - line.range.location;
    if (caret <= 0 || caret > line.raw.size())
        return std::nullopt;
    const auto touched = std::find_if(misspelled.begin(), misspelled.end(), [caret](const TextRange &word) {
        return word.location < caret && caret <= word.end();
    });
    if (touched == misspelled.end())
        return std::nullopt;
    const TextRange held = *touched;
    misspelled.erase(touched);
    m_held = QTextCursor(block);
    return held;
}

SpellingMarks *ScriptSpelling::marksFor(QTextBlock &block)
{
    SpellingMarks *marks = marksOf(block);
    if (!marks) {
        marks = new SpellingMarks;
        block.setUserData(marks);
    }
    return marks;
}

bool ScriptSpelling::check(QTextBlock &block, size_t index, bool boneyard, bool *changed)
{
    const QString &raw = m_lines[qsizetype(index)].raw;
    const bool before = boneyard;
    if (raw.size() > longLine) {
        // Its words are read a stretch at a time from here on; now only where its notes and boneyard lie.
        SpellingMarks *marks = marksFor(block);
        if (changed)
            *changed = !marks->misspelled.isEmpty();
        marks->generation = m_generation;
        marks->boneyardBefore = before;
        marks->boneyardAfter = Spelling::touchesBoneyard(raw) ? Spelling::boneyardAfter(raw, before) : before;
        marks->misspelled.clear();
        marks->held.reset();
        marks->stretched = true;
        marks->unchecked = {{0, raw.size()}};
        marks->skipped = Spelling::skippedParts(raw, before);
        return marks->boneyardAfter;
    }
    QList<TextRange> misspelled = Spelling::misspelledWords(raw, boneyard, *m_checker);
    const std::optional<TextRange> held = holdTyped(block, index, misspelled);

    SpellingMarks *marks = marksFor(block);
    if (changed)
        *changed = marks->misspelled != misspelled;
    marks->generation = m_generation;
    marks->boneyardBefore = before;
    marks->boneyardAfter = boneyard;
    marks->misspelled = std::move(misspelled);
    marks->held = held;
    marks->stretched = false;
    marks->unchecked.clear();
    marks->skipped.clear();
    return boneyard;
}

bool ScriptSpelling::checkStretches(QTextBlock &block, size_t index, qsizetype from, qsizetype to,
                                    const QElapsedTimer *clock, qint64 deadline)
{
    SpellingMarks *marks = marksOf(block);
    if (!marks || !marks->stretched)
        return false;
    const QString &raw = m_lines[qsizetype(index)].raw;
    bool changed = false;
    for (;;) {
        const auto next = std::find_if(marks->unchecked.cbegin(), marks->unchecked.cend(),
                                       [from, to](const TextRange &stretch) {
                                           return stretch.end() > from && stretch.location < to;
                                       });
        if (next == marks->unchecked.cend())
            break;
        if (clock && clock->nsecsElapsed() >= deadline)
            break;
        const TextRange stretch = *next;
        // From where the part asked for begins, between words, to a stretch's length on.
        qsizetype start = std::max(stretch.location, from);
        if (start > stretch.location)
            start = boundaryBefore(raw, start, stretch.location);
        qsizetype end = std::min(stretch.end(), start + stretchLength);
        if (end < stretch.end())
            end = boundaryAfter(raw, end);
        end = std::min(end, stretch.end());
        QList<TextRange> found;
        for (const TextRange &word : Spelling::wordsBetween(raw, marks->skipped, start, end)) {
            if (word.length <= longestWord
                && !m_checker->isCorrect(Spelling::dictionaryForm(QStringView(raw).sliced(word.location, word.length))))
                found.append(word);
        }
        takeOut(marks->unchecked, start, end);
        if (const std::optional<TextRange> held = holdTyped(block, index, found))
            marks->held = held;
        if (!found.isEmpty()) {
            const qsizetype at = std::lower_bound(marks->misspelled.cbegin(), marks->misspelled.cend(), start,
                                                  [](const TextRange &word, qsizetype position) {
                                                      return word.location < position;
                                                  })
                - marks->misspelled.cbegin();
            marks->misspelled.insert(at, found.size(), TextRange{});
            std::copy(found.cbegin(), found.cend(), marks->misspelled.begin() + at);
            // A line held in pieces is painted again where the stretch lies.
            if (!m_pieces.isEmpty())
                redraw(index, start, end);
            changed = true;
        }
    }
    if (changed && m_layout && m_pieces.isEmpty())
        m_layout->redraw(block);
    return std::any_of(marks->unchecked.cbegin(), marks->unchecked.cend(),
                       [from, to](const TextRange &stretch) { return stretch.end() > from && stretch.location < to; });
}

bool ScriptSpelling::editStretched(QTextBlock &block, size_t index, const TextChange &change)
{
    SpellingMarks *marks = marksOf(block);
    const QString &raw = m_lines[qsizetype(index)].raw;
    if (!marks || !marks->stretched || marks->generation != m_generation || raw.size() <= longLine)
        return false;
    const qsizetype at = change.position - m_lines[qsizetype(index)].range.location;
    const qsizetype removedEnd = at + change.removed.size();
    const qsizetype insertedEnd = at + change.inserted.size();
    if (at < 0 || insertedEnd > raw.size())
        return false;
    // The boneyard or a note opened or closed, by the text or with a character beside it ("/" typed
    // before a "*"): the words after it read differently, and the line is read again.
    const QString before = at > 0 ? raw.sliced(at - 1, 1) : QString();
    const QString after = insertedEnd < raw.size() ? raw.sliced(insertedEnd, 1) : QString();
    if (holdsMarkup(before + change.inserted + after) || holdsMarkup(before + change.removed + after))
        return false;
    const qsizetype delta = change.inserted.size() - change.removed.size();
    // Words that touch the edit are read again; those after it move with the text.
    const auto moved = [&](const TextRange &word) -> std::optional<TextRange> {
        if (word.end() < at)
            return word;
        if (word.location > removedEnd)
            return TextRange{word.location + delta, word.length};
        return std::nullopt;
    };
    QList<TextRange> kept;
    for (const TextRange &word : std::as_const(marks->misspelled)) {
        if (const auto place = moved(word))
            kept.append(*place);
    }
    marks->misspelled = std::move(kept);
    if (marks->held)
        marks->held = moved(*marks->held);
    QList<TextRange> unchecked;
    for (const TextRange &stretch : std::as_const(marks->unchecked)) {
        if (stretch.end() <= at) {
            unchecked.append(stretch);
        } else if (stretch.location >= removedEnd) {
            unchecked.append({stretch.location + delta, stretch.length});
        } else {
            if (stretch.location < at)
                unchecked.append({stretch.location, at - stretch.location});
            if (stretch.end() > removedEnd)
                unchecked.append({insertedEnd, stretch.end() - removedEnd});
        }
    }
    marks->unchecked = std::move(unchecked);
    // The notes and the boneyard are found again, in one pass; the edit made none, so a line without
    // them still has none.
    if (!marks->skipped.isEmpty())
        marks->skipped = Spelling::skippedParts(raw, marks->boneyardBefore);
    const qsizetype from = boundaryBefore(raw, at, 0);
    const qsizetype to = boundaryAfter(raw, insertedEnd);
    putIn(marks->unchecked, from, to);
    checkStretches(block, index, from, to, nullptr, 0);
    return true;
}

void ScriptSpelling::linesChanged(qsizetype first, qsizetype removed, qsizetype added, const TextChange &change,
                                  std::optional<qsizetype> caret)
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
        const qsizetype heldLine = qsizetype(lineOf(m_held.block()));
        if (!caret || heldLine < first || heldLine >= first + added)
            release();
    }
    m_holdCaret = caret;

    QTextBlock block = blockOf(changeStart);
    bool boneyard = boneyardBefore(changeStart);
    // An edit inside one long line checks the words around it; the rest of the line keeps its marks.
    if (removed == 1 && added == 1 && block.isValid() && isStarted(marksOf(block), boneyard)
        && editStretched(block, changeStart, change)) {
        boneyard = marksOf(block)->boneyardAfter;
        block = blockAfter(block, changeStart);
    } else {
        for (qsizetype i = first; i < first + added && block.isValid(); ++i) {
            boneyard = check(block, size_t(i), boneyard);
            block = blockAfter(block, size_t(i));
        }
    }
    if (!m_holdCaret || m_held.isNull() || !marksOf(m_held.block()) || !marksOf(m_held.block())->held) {
        m_holdCaret.reset();
        m_held = QTextCursor();
    }
    if (m_checkedBefore == changeStart)
        m_checkedBefore = size_t(first + added);
    // A long line left partly unchecked is read on while idle.
    for (qsizetype i = first; i < first + added; ++i) {
        if (const SpellingMarks *marks = marksOf(blockOf(size_t(i))); marks && !marks->unchecked.isEmpty()) {
            m_checkedBefore = std::min(m_checkedBefore, size_t(i));
            if (m_layout)
                m_layout->scheduleIdleWork();
            break;
        }
    }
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
            const TextRange held = *marks->held;
            marks->misspelled.append(held);
            std::sort(marks->misspelled.begin(), marks->misspelled.end(),
                      [](const TextRange &a, const TextRange &b) { return a.location < b.location; });
            marks->held.reset();
            redraw(lineOf(block), held.location, held.end());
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
    const ScriptLine *line = ScriptEditing::lineAt(m_lines, position);
    if (!line)
        return std::nullopt;
    const SpellingMarks *marks = marksOf(blockOf(size_t(line - m_lines.constData())));
    if (!marks)
        return std::nullopt;
    const qsizetype local = position - line->range.location;
    for (const TextRange &word : marks->misspelled) {
        if (word.location <= local && local <= word.end())
            return TextRange{line->range.location + word.location, word.length};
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
            const size_t index = lineOf(block);
            // Marks a piece of a long line kept from before it was cut belong to no line.
            if (index >= size_t(m_lines.size()) || offsetInLine(block, index) != 0)
                continue;
            const qsizetype start = m_lines[qsizetype(index)].range.location;
            for (const TextRange &word : marks->misspelled)
                found.append({start + word.location, word.length});
        }
    }
    return found;
}

QStringList ScriptSpelling::suggestions(const QString &word, int count) const
{
    return m_checker ? Spelling::suggestions(*m_checker, word, count) : QStringList();
}

std::optional<QString> ScriptSpelling::learn(const QString &word, std::function<void(const QString &)> notKept)
{
    if (!m_checker)
        return std::nullopt;
    const QString form = Spelling::dictionaryForm(word);
    if (std::optional<QString> problem = m_checker->learningProblem(form))
        return problem;
    // Told from the thread that writes the list; heard here only while the view still exists, and
    // with it this spelling.
    const QPointer<QTextEdit> view(m_view);
    m_checker->learnThen(form, [this, view, notKept = std::move(notKept)](const std::optional<QString> &problem) {
        if (!problem)
            return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, view, notKept, problem] {
                if (!view)
                    return;
                restart();
                if (notKept)
                    notKept(*problem);
            },
            Qt::QueuedConnection);
    });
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
    if (m_pieces.isEmpty() || first >= end)
        return {first, std::min(end, size_t(m_lines.size()))};
    QTextDocument *document = m_view->document();
    return {lineOf(document->findBlockByNumber(int(first))),
            std::min(lineOf(document->findBlockByNumber(int(end - 1))) + 1, size_t(m_lines.size()))};
}

bool ScriptSpelling::checkShown(const QElapsedTimer &clock, qint64 deadline)
{
    if (!isChecking() || isComplete())
        return false;
    const auto [first, end] = shownLines();
    if (first >= end)
        return false;
    QTextBlock block = blockOf(first);
    bool boneyard = boneyardBefore(first);
    for (size_t i = first; i < end && block.isValid(); block = blockAfter(block, i), ++i) {
        const SpellingMarks *marks = marksOf(block);
        if (isCurrent(marks, boneyard)) {
            boneyard = marks->boneyardAfter;
            continue;
        }
        if (!isStarted(marks, boneyard)) {
            bool changed = false;
            boneyard = check(block, i, boneyard, &changed);
            if (changed)
                redraw(i, 0, m_lines[qsizetype(i)].raw.size());
        } else {
            boneyard = marks->boneyardAfter;
        }
        // Of a long line, the part on screen.
        if (marksOf(block)->stretched && m_layout) {
            const auto [from, to] = shownPart(i, block);
            if (checkStretches(block, i, from, to, &clock, deadline))
                return true;
        }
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
    QTextBlock block = blockOf(m_checkedBefore);
    bool boneyard = boneyardBefore(m_checkedBefore);
    size_t read = 0;
    while (m_checkedBefore < n && block.isValid()) {
        const SpellingMarks *marks = marksOf(block);
        if (isCurrent(marks, boneyard)) {
            boneyard = marks->boneyardAfter;
        } else {
            if (isStarted(marks, boneyard)) {
                boneyard = marks->boneyardAfter;
            } else {
                bool changed = false;
                boneyard = check(block, m_checkedBefore, boneyard, &changed);
                if (changed && m_checkedBefore >= shownFirst && m_checkedBefore < shownEnd)
                    redraw(m_checkedBefore, 0, m_lines[qsizetype(m_checkedBefore)].raw.size());
            }
            // A long line is read on in stretches; the lines after it wait until it is done.
            if (marksOf(block)->stretched
                && checkStretches(block, m_checkedBefore, 0, m_lines[qsizetype(m_checkedBefore)].raw.size() + 1,
                                  &clock, deadline))
                return true;
        }
        block = blockAfter(block, m_checkedBefore);
        ++m_checkedBefore;
        if (++read % linesPerClockReading == 0 && clock.nsecsElapsed() >= deadline)
            break;
    }
    return m_checkedBefore < n;
}

QList<QTextLayout::FormatRange> ScriptSpelling::marks(const QTextBlock &block, int from, int to) const
{
    QList<QTextLayout::FormatRange> ranges;
    if (!isChecking())
        return ranges;
    // A piece of a long line draws the marks its line keeps with its first paragraph.
    const SpellingMarks *marks = marksOf(block);
    qsizetype offset = 0;
    if (!m_pieces.isEmpty()) {
        const size_t index = lineOf(block);
        offset = offsetInLine(block, index);
        if (offset > 0)
            marks = marksOf(blockOf(index));
    }
    // A line drawn before it is checked is checked in the next idle slice.
    if ((!marks || marks->generation != m_generation || !marks->unchecked.isEmpty()) && m_layout)
        m_layout->scheduleIdleWork();
    if (!marks)
        return ranges;
    // Only the words in the part drawn: each mark costs the text engine a pass over the lines drawn.
    auto word = std::lower_bound(marks->misspelled.cbegin(), marks->misspelled.cend(), from + offset,
                                 [](const TextRange &range, qsizetype position) { return range.end() < position; });
    for (; word != marks->misspelled.cend() && word->location <= to + offset; ++word) {
        const qsizetype start = std::max<qsizetype>(word->location - offset, 0);
        const qsizetype end = std::min<qsizetype>(word->end() - offset, block.length() - 1);
        if (end > start)
            ranges.append({int(start), int(end - start), m_underline});
    }
    return ranges;
}

/*
 * Works out, without touching a widget, what the script editor needs to know about its text: the
 * form it takes inside the text document, where positions fall there, what keys and element
 * changes insert, and how lines are laid out. Text passes through editorText first, then has its
 * units swapped by StandIns and its long lines broken by Pieces; reading back undoes the breaks
 * first and the units second. Pieces keeps a sorted list of cuts, and each translation between
 * text and document positions is a count over that list. The remaining functions hold no state and
 * work on the parsed lines they are given, which must be in text order.
 */
#include "studio/editor/scriptediting.h"

#include "library/palette.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ScriptEditing {

QString editorText(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    return Screenplay::normalize(text);
}

StandIns StandIns::forText(QStringView text)
{
    StandIns standIns;
    if (standIns.fit(text))
        return standIns;
    // Every unit the text holds, once.
    std::vector<bool> present(0x10000, false);
    for (const QChar c : text)
        present[c.unicode()] = true;
    // The noncharacters, then the private use area: a text holding all of them is not a script.
    std::vector<char16_t> candidates;
    for (char16_t c = 0xFDD2; c <= 0xFDEF; ++c)
        candidates.push_back(c);
    candidates.push_back(0xFFFE);
    candidates.push_back(0xFFFF);
    for (char16_t c = 0xE000; c <= 0xF8FF; ++c)
        candidates.push_back(c);
    // Counts the slots filled so far. The candidates are all different, so the chosen units are
    // too, and readBack can tell which held unit each one stands for.
    size_t chosen = 0;
    for (const char16_t c : candidates) {
        if (chosen == standIns.m_units.size())
            break;
        if (!present[c])
            standIns.m_units[chosen++] = c;
    }
    return standIns;
}

bool StandIns::fit(QStringView text) const
{
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    for (; p != end; ++p) {
        if (*p == m_units[0] || *p == m_units[1] || *p == m_units[2])
            return false;
    }
    return true;
}

QString StandIns::documentForm(const QString &text) const
{
    const auto isHeld = [](QChar c) { return c.unicode() == held[0] || c.unicode() == held[1] || c.unicode() == held[2]; };
    if (std::none_of(text.begin(), text.end(), isHeld))
        return text;
    QString result = text;
    for (QChar &c : result) {
        for (size_t k = 0; k < held.size(); ++k) {
            if (c.unicode() == held[k])
                c = QChar(m_units[k]);
        }
    }
    return result;
}

void StandIns::readBack(QString &document) const
{
    for (QChar &c : document) {
        const char16_t u = c.unicode();
        if (u == QChar::ParagraphSeparator) {
            c = u'\n';
            continue;
        }
        for (size_t k = 0; k < m_units.size(); ++k) {
            if (u == m_units[k])
                c = QChar(held[k]);
        }
    }
}

// Each pass places one cut and goes on from it until the rest fits. A part of 4500 units without
// spaces, starting at 0, is cut at 2000 and 4000, leaving a last piece of 500.
QList<qsizetype> Pieces::cutsOf(QStringView text, qsizetype from, qsizetype to)
{
    QList<qsizetype> cuts;
    const auto holdsOn = [&](qsizetype at) {
        // A cut here would part a character from what belongs to it.
        const QChar c = text[at];
        return c.isLowSurrogate() || c.isMark() || c.unicode() == 0x200D || c.unicode() == 0xFE0F;
    };
    for (qsizetype start = from; to - start > longest;) {
        qsizetype cut = start + longest;
        qsizetype spaced = -1;
        // With a start of 0 this looks from 2000 down to 1501 for a position just after a space or
        // tab, so the blank stays at the end of the earlier piece.
        for (qsizetype at = cut; at > start + longest * 3 / 4; --at) {
            if (text[at - 1] == u' ' || text[at - 1] == u'\t') {
                spaced = at;
                break;
            }
        }
        if (spaced > 0) {
            cut = spaced;
        } else {
            qsizetype back = cut;
            // Backs up no further than half the room. If every position down to there belongs to
            // the character before it, the cut stays at the full room, so the loop still moves
            // forward.
            while (back > start + longest / 2 && holdsOn(back))
                --back;
            if (!holdsOn(back))
                cut = back;
        }
        cuts.append(cut);
        start = cut;
    }
    return cuts;
}

// Lines come in text order and cutsOf gives rising positions, so appending keeps the cuts sorted,
// as the binary searches below require.
Pieces Pieces::of(QStringView text, const QList<ScriptLine> &lines)
{
    Pieces pieces;
    for (const ScriptLine &line : lines) {
        if (line.raw.size() > longest)
            pieces.m_cuts.append(cutsOf(text, line.range.location, line.range.location + line.raw.size()));
    }
    return pieces;
}

bool Pieces::needed(QStringView text)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(u'\n', start);
        if ((end < 0 ? text.size() : end) - start > longest)
            return true;
        if (end < 0)
            return false;
        start = end + 1;
    }
}

qsizetype Pieces::before(qsizetype position) const
{
    return std::lower_bound(m_cuts.cbegin(), m_cuts.cend(), position) - m_cuts.cbegin();
}

qsizetype Pieces::upTo(qsizetype position) const
{
    return std::upper_bound(m_cuts.cbegin(), m_cuts.cend(), position) - m_cuts.cbegin();
}

namespace {

// How many of the cuts have their paragraph break before the document position: the break of cut i
// stands at cut + i, which grows with i.
qsizetype breaksBefore(const QList<qsizetype> &cuts, qsizetype documentPosition)
{
    qsizetype low = 0;
    qsizetype high = cuts.size();
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        if (cuts[mid] + mid < documentPosition)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

} // namespace

// With cuts at 2000 and 4000 the breaks stand at document positions 2000 and 4001. Document
// positions 4001 and 4002 both give 4000, since one and two breaks lie before them.
qsizetype Pieces::toText(qsizetype position) const
{
    return position - breaksBefore(m_cuts, position);
}

bool Pieces::isBreak(qsizetype documentPosition) const
{
    const qsizetype k = breaksBefore(m_cuts, documentPosition);
    return k < m_cuts.size() && m_cuts[k] + k == documentPosition;
}

// With cuts at 2000 and 4000, replacing document positions 1999 to 2002 by one unit takes out the
// first break. Of the three removed units two were text, so the later cut moves by -1 to 3999 and
// the result is {1999, 2}.
std::pair<qsizetype, qsizetype> Pieces::take(qsizetype position, qsizetype removed, qsizetype added)
{
    const qsizetype first = breaksBefore(m_cuts, position);
    const qsizetype end = breaksBefore(m_cuts, position + removed);
    const qsizetype textPosition = position - first;
    const qsizetype textRemoved = removed - (end - first);
    const qsizetype delta = added - textRemoved;
    // Shifted before the removal below, because `end` is an index into the list as it still
    // stands.
    for (qsizetype i = end; i < m_cuts.size(); ++i)
        m_cuts[i] += delta;
    m_cuts.remove(first, end - first);
    return {textPosition, textRemoved};
}

// A cut already present is left as it is: two equal cuts would count as two breaks and shift each
// later position.
void Pieces::insert(qsizetype cut)
{
    const auto at = std::lower_bound(m_cuts.begin(), m_cuts.end(), cut);
    if (at == m_cuts.end() || *at != cut)
        m_cuts.insert(at, cut);
}

void Pieces::remove(qsizetype cut)
{
    const auto at = std::lower_bound(m_cuts.begin(), m_cuts.end(), cut);
    if (at != m_cuts.end() && *at == cut)
        m_cuts.erase(at);
}

QString Pieces::withoutBreaks(const QString &document) const
{
    if (m_cuts.isEmpty())
        return document;
    QString text;
    text.reserve(document.size() - m_cuts.size());
    qsizetype from = 0;
    for (qsizetype i = 0; i < m_cuts.size(); ++i) {
        // The breaks of the i cuts before this one have each moved it one place along in the
        // document.
        const qsizetype at = m_cuts[i] + i;
        text.append(QStringView(document).sliced(from, at - from));
        from = at + 1;
    }
    text.append(QStringView(document).sliced(std::min(from, document.size())));
    return text;
}

QString Pieces::withBreaks(const QString &text) const
{
    if (m_cuts.isEmpty())
        return text;
    QString document;
    document.reserve(text.size() + m_cuts.size());
    qsizetype from = 0;
    for (const qsizetype cut : m_cuts) {
        document.append(QStringView(text).sliced(from, cut - from));
        document.append(QChar::ParagraphSeparator);
        from = cut;
    }
    document.append(QStringView(text).sliced(from));
    return document;
}

// The search ends with `lo` as the number of lines starting at or before the position, so the
// holder is one less. A line's own "\n" still belongs to that line.
const ScriptLine *lineAt(const QList<ScriptLine> &parsed, qsizetype position)
{
    qsizetype lo = 0, hi = parsed.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi) / 2;
        if (position < parsed[mid].range.location)
            hi = mid;
        else
            lo = mid + 1;
    }
    return at_safe(parsed, lo - 1);
}

std::optional<QString> returnInsertion(const QList<ScriptLine> &parsed, TextRange selection)
{
    if (selection.length != 0)
        return std::nullopt;
    const ScriptLine *line = lineAt(parsed, selection.location);
    if (!line || selection.location != lineEnd(*line))
        return std::nullopt;
    if (!line->element || line->text.isEmpty())
        return std::nullopt;
    // Dialogue goes directly under the line above, so it gets a single line end. Other elements
    // are set off by an empty line, and a scene also gets its leading "." ready for the heading to
    // be typed after it.
    switch (next(*line->element)) {
    case Element::dialogue:
        return QStringLiteral("\n");
    case Element::scene:
        return QStringLiteral("\n\n.");
    default:
        return QStringLiteral("\n\n");
    }
}

const QList<Element> &tabCycle()
{
    static const QList<Element> cycle{Element::action,   Element::scene,         Element::character,
                                      Element::dialogue, Element::parenthetical, Element::transition};
    return cycle;
}

Element tabTarget(const std::optional<Element> &current)
{
    const QList<Element> &cycle = tabCycle();
    const qsizetype i = cycle.indexOf(current.value_or(Element::action));
    // Transition, at index 5, wraps to action at 0. An element outside the cycle has index -1 and
    // also becomes action.
    return cycle[(i + 1) % cycle.size()];
}

static bool opensOrContinuesDialogue(const ScriptLine *line)
{
    if (!line || !line->element)
        return false;
    const Element e = *line->element;
    return e == Element::character || e == Element::dialogue || e == Element::parenthetical;
}

std::optional<LineRewrite> rewrite(const QList<ScriptLine> &parsed, qsizetype location, Element element)
{
    const ScriptLine *line = lineAt(parsed, location);
    if (!line)
        return std::nullopt;
    const qsizetype start = line->range.location;
    const QString marked = Screenplay::marked(line->text, element);
    // The position before the line's start is the "\n" of the line above, so this lookup finds
    // that line. The first line has none and counts as outside a block.
    const bool inBlock = start > 0 && opensOrContinuesDialogue(lineAt(parsed, start - 1));

    LineRewrite result{{start, line->raw.size()}, marked, std::nullopt};
    if ((element == Element::dialogue || element == Element::parenthetical) && !inBlock)
        result.replacement = cuePlaceholder + marked;
    else if (element == Element::character && inBlock && line->element != Element::character)
        result.replacement = u'\n' + marked;
    // Puts the caret between the parentheses. For a line at 40 that becomes "()" it is 41; with
    // the 11 units of the cue placed above, it is 52.
    if (element == Element::parenthetical && result.replacement.endsWith(QStringLiteral("()")))
        result.caret = start + result.replacement.size() - 1;
    return result;
}

// Unchanged lines are skipped from the top, then from the bottom, and what remains between is the
// run. Both lists must cover the same stretch of the script, with `before` holding positions from
// before the edit.
std::pair<qsizetype, qsizetype> restyleRun(const QList<ScriptLine> &before, const QList<ScriptLine> &after,
                                           const std::optional<CharacterEdit> &edit, bool multipleEdits)
{
    if (!edit || multipleEdits)
        return {0, after.size()};
    const qsizetype start = edit->range.location;
    const qsizetype end = edit->range.end();

    qsizetype c = 0;
    const qsizetype common = std::min(after.size(), before.size());
    while (c < common) {
        const ScriptLine &now = after[c];
        const ScriptLine &was = before[c];
        // A line whose range ends just where the edit starts counts as reached by it.
        if (now.range.end() >= start || now.raw != was.raw || now.element != was.element)
            break;
        ++c;
    }

    qsizetype e = after.size();
    qsizetype j = before.size() - 1;
    // Stops where the lines skipped from the top begin, so that no line is matched twice when
    // neighbouring lines are alike.
    while (c < e && c <= j) {
        const ScriptLine &a = after[e - 1];
        const ScriptLine &b = before[j];
        // Below the edit a line must stand exactly `delta` away from its old place: after five
        // units are inserted, a line now at 105 is compared with one that was at 100.
        if (end >= a.range.location || a.range.location - edit->delta != b.range.location || a.raw != b.raw
            || a.element != b.element)
            break;
        --e;
        --j;
    }
    return {c, e};
}

double indentScale(double fontSize, double contentWidth)
{
    // A column without a usable width must not turn the indents into nonsense: it counts as zero wide.
    const double width = std::isnan(contentWidth) ? 0.0 : std::max(0.0, contentWidth);
    // The smaller ratio wins. 13-point text in a 216-wide column gives 0.5, while 26-point text in
    // a 432-wide column stays at 1, so larger type does not widen the indents.
    return std::min(width / 432.0, fontSize / 13.0);
}

// Rounded up to a whole unit: 13 points give 20, and 12 points give 18.46, so 19.
double lineHeight(double fontSize)
{
    return std::ceil(fontSize * 20.0 / 13.0);
}

LineStyle lineStyle(const std::optional<Element> &kind, double fontSize, double contentWidth)
{
    LineStyle style;
    style.lineHeight = lineHeight(fontSize);
    // A line without an element gets only the line height; `indented` stays false, so the caller
    // sets no margins or alignment.
    if (!kind)
        return style;
    const double k = indentScale(fontSize, contentWidth);
    const Indents in = indents(*kind);
    style.indented = true;
    style.bold = *kind == Element::scene || *kind == Element::character;
    style.leftIndent = in.left * k;
    style.rightIndent = in.right * k;
    style.alignRight = *kind == Element::transition;
    return style;
}

QColor paper()
{
    return Palette::color(Palette::Color::paper, std::nullopt);
}

QColor ink()
{
    return Palette::color(Palette::Color::ink, std::nullopt);
}

QColor selectionBackground(bool dark)
{
    // Light in both appearances, because the editor draws selected text in the same ink as the
    // rest.
    return dark ? QColor::fromRgbF(0.90f, 0.77f, 0.55f) : QColor::fromRgbF(0.74f, 0.85f, 0.97f);
}

QColor tagHighlight()
{
    return QColor::fromRgbF(0.98f, 0.89f, 0.70f);
}

QColor shownMarker()
{
    // The platform's dark grey: one third white.
    return QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3);
}

} // namespace ScriptEditing

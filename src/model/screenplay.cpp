#include "model/screenplay.h"

#include "model/screenplay_p.h"
#include "model/scripttext.h"
#include "model/strings.h"

#include <QRegularExpression>

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The six setting prefixes, in the order the heading pattern tries them.
constexpr std::array<QLatin1StringView, 6> settingPrefixes{
    QLatin1StringView("INT./EXT."), QLatin1StringView("EXT./INT."), QLatin1StringView("I/E."),
    QLatin1StringView("INT."),      QLatin1StringView("EXT."),      QLatin1StringView("EST.")};

// Length of the first setting prefix the text starts with, whatever follows it; 0 for none.
qsizetype leadingSettingPrefix(QStringView text)
{
    for (QLatin1StringView prefix : settingPrefixes) {
        if (text.startsWith(prefix))
            return prefix.size();
    }
    return 0;
}

bool isDash(QChar c)
{
    return c == u'-' || c == u'\u2013' || c == u'\u2014';
}

// The heading with every white-space-wrapped dash written as " - ", split at " - ".
QStringList headingParts(const QString &heading)
{
    QString joined;
    joined.reserve(heading.size());
    const qsizetype n = heading.size();
    qsizetype i = 0;
    while (i < n) {
        if (!ScriptText::isWhiteSpace(heading[i].unicode())) {
            joined.append(heading[i]);
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && ScriptText::isWhiteSpace(heading[j].unicode()))
            ++j;
        if (j + 1 < n && isDash(heading[j]) && ScriptText::isWhiteSpace(heading[j + 1].unicode())) {
            qsizetype k = j + 1;
            while (k < n && ScriptText::isWhiteSpace(heading[k].unicode()))
                ++k;
            joined.append(" - "_L1);
            i = k;
        } else {
            joined.append(QStringView(heading).sliced(i, j - i));
            i = j;
        }
    }
    return joined.split(" - "_L1);
}

// The printed rows of a line of the element with the given number of characters: its characters
// over the element's width, rounded up, and at least one. Each width is a constant, so that no
// division is left in the reading of a long script.
qsizetype printedRows(Element element, qsizetype characters)
{
    const auto over = [characters](qsizetype width) {
        return std::max<qsizetype>(1, (characters + width - 1) / width);
    };
    switch (element) {
    case Element::scene: return over(58);
    case Element::action: return over(60);
    case Element::character: return over(28);
    case Element::dialogue: return over(35);
    case Element::parenthetical: return over(25);
    case Element::transition: return over(20);
    }
    return over(60);
}

} // namespace

// MARK: - Strip band

QString rawValue(StripBand band)
{
    switch (band) {
    case StripBand::intDay: return u"INT / DAY"_s;
    case StripBand::intNight: return u"INT / NIGHT"_s;
    case StripBand::extDay: return u"EXT / DAY"_s;
    case StripBand::extNight: return u"EXT / NIGHT"_s;
    case StripBand::intExt: return u"I/E"_s;
    case StripBand::other: return u"OTHER"_s;
    }
    return {};
}

std::optional<StripBand> parseStripBand(const QString &raw)
{
    return parseAmong(allStripBands(), raw);
}

const QList<StripBand> &allStripBands()
{
    static const QList<StripBand> all{StripBand::intDay,   StripBand::intNight, StripBand::extDay,
                                      StripBand::extNight, StripBand::intExt,   StripBand::other};
    return all;
}

QString shortLabel(StripBand band)
{
    switch (band) {
    case StripBand::intDay: return u"ID"_s;
    case StripBand::intNight: return u"IN"_s;
    case StripBand::extDay: return u"ED"_s;
    case StripBand::extNight: return u"EN"_s;
    case StripBand::intExt: return u"IE"_s;
    case StripBand::other: return u"\u2014"_s;
    }
    return {};
}

// MARK: - Scene

QString ScriptScene::heading() const
{
    const qsizetype prefix = leadingSettingPrefix(title);
    if (prefix == 0)
        return title;
    qsizetype end = prefix;
    while (end < title.size() && ScriptText::isWhiteSpace(title[end].unicode()))
        ++end;
    return title.sliced(end);
}

QString ScriptScene::location() const
{
    const QString whole = heading();
    QStringList parts = headingParts(whole);
    if (parts.size() < 2)
        return whole;
    parts.removeLast();
    return parts.join(" - "_L1);
}

QString ScriptScene::time() const
{
    const QStringList parts = headingParts(heading());
    if (parts.size() < 2)
        return QString();
    return parts.last();
}

QString ScriptScene::setting() const
{
    const qsizetype prefix = ScriptText::headingPrefix(title);
    if (prefix == 0)
        return QString();
    const qsizetype matched = prefix < title.size() ? prefix + 1 : prefix;
    return ScriptText::trimmedSpacesTabs(QStringView(title).first(matched)).toString();
}

StripBand ScriptScene::stripBand() const
{
    const QString s = Strings::upper(setting());
    const QString t = Strings::upper(time());
    const bool night = t.contains("NIGHT"_L1) || t.contains("EVENING"_L1) || t.contains("DUSK"_L1)
        || t.contains("LATE"_L1);
    if ((s.contains("INT"_L1) && s.contains("EXT"_L1)) || s.contains("I/E"_L1))
        return StripBand::intExt;
    if (s.startsWith("INT"_L1) || s.contains("INT."_L1))
        return night ? StripBand::intNight : StripBand::intDay;
    if (s.startsWith("EXT"_L1) || s.startsWith("EST"_L1) || s.contains("EXT."_L1))
        return night ? StripBand::extNight : StripBand::extDay;
    return StripBand::other;
}

QString ScriptScene::eighthsLabel() const
{
    if (eighths == 0)
        return u"\u2014"_s;
    return QString::number(eighths) + "/8"_L1;
}

namespace Screenplay {

QString headings()
{
    return uR"(^(INT\./EXT\.|EXT\./INT\.|I/E\.|INT\.|EXT\.|EST\.)(\s|$))"_s;
}

const QRegularExpression &headingPattern()
{
    // \s spelled out as the Unicode White_Space set: PCRE's own \s still counts U+180E, which the
    // rest of the model (and ICU) no longer treat as white space.
    static const QRegularExpression pattern = [] {
        QString text = headings();
        text.replace(uR"(\s)"_s, uR"([\t\n\x{0B}\f\r \x{85}\x{A0}\x{1680}\x{2000}-\x{200A}\x{2028}\x{2029}\x{202F}\x{205F}\x{3000}])"_s);
        QRegularExpression re(text);
        if (!re.isValid())
            qFatal("The scene-heading pattern does not compile");
        return re;
    }();
    return pattern;
}

namespace {

// The ends of a text's lines in order, each at its "\n" or, for the last line, at the text's end,
// found eight units at a time: a long script's lines are short, and a search of its own for each
// costs more than reading the line.
class LineEnds {
public:
    // From `from`, a line start.
    LineEnds(const QString &text, qsizetype from)
        : m_units(reinterpret_cast<const char16_t *>(text.constData())), m_size(text.size()), m_block(from)
    {
        load();
    }

    // The end of the next line; the text's end once every "\n" was found.
    qsizetype next()
    {
        while (m_bits == 0) {
            m_block += 8;
            if (m_block >= m_size)
                return m_size;
            load();
        }
        const qsizetype end = m_block + std::countr_zero(m_bits);
        m_bits &= m_bits - 1;
        return end;
    }

private:
    // A bit for each "\n" among the eight units from m_block.
    void load()
    {
        m_bits = 0;
        const qsizetype left = m_size - m_block;
#if defined(__SSE2__)
        if (left >= 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m_units + m_block));
            const __m128i found = _mm_cmpeq_epi16(units, _mm_set1_epi16(u'\n'));
            m_bits = unsigned(_mm_movemask_epi8(_mm_packs_epi16(found, _mm_setzero_si128())));
            return;
        }
#endif
        for (qsizetype k = 0; k < std::min<qsizetype>(left, 8); ++k) {
            if (m_units[m_block + k] == u'\n')
                m_bits |= 1u << k;
        }
    }

    const char16_t *m_units;
    qsizetype m_size;
    qsizetype m_block;  // the first of the eight units m_bits covers
    unsigned m_bits = 0;
};

// Where each line of the text ends, found first, so that the list is sized once.
std::vector<qsizetype> lineEnds(const QString &text)
{
    std::vector<qsizetype> ends;
    LineEnds scan(text, 0);
    for (qsizetype at = scan.next(); at < text.size(); at = scan.next())
        ends.push_back(at);
    ends.push_back(text.size());
    return ends;
}

// Where the line starting at `start` ends.
qsizetype lineEndFrom(const QString &text, qsizetype start)
{
    // Every other line of a script is blank: its end is found without a search.
    if (start < text.size() && text.at(start) == u'\n')
        return start;
    const qsizetype end = text.indexOf(u'\n', start);
    return end < 0 ? text.size() : end;
}

// Whether a line leaves the classifier inside a dialogue block: cues, dialogue and parentheticals do.
bool opensDialogue(const std::optional<Element> &element)
{
    return element == Element::character || element == Element::dialogue || element == Element::parenthetical;
}

// Whether a trimmed line is a scene heading with a title. The classifier tests headings before
// anything that depends on the lines around, so this holds wherever the line stands.
bool startsScene(QStringView t)
{
    if (t.isEmpty() || (ScriptText::startsWithChars(t, "[["_L1) && ScriptText::endsWithChars(t, "]]"_L1)))
        return false;
    if (ScriptText::startsWithChars(t, "."_L1) && !ScriptText::startsWithChars(t, ".."_L1))
        return !ScriptText::upper(t.sliced(1)).isEmpty();
    return ScriptText::headingMatchesUpper(t, nullptr);
}

// Which rule reads a trimmed line; each names how the line's display text is made.
enum class Rule { blank, escaped, note, forcedScene, heading, forcedAction, forcedCue, forcedTransition,
                  transition, dialogue, cueOrAction };

// The rule that reads the trimmed line `t`, its element, and the dialogue state it leaves, without
// building any text: `last` says whether it is the text's last line, `nextHasText` is asked only
// when a cue depends on it. A heading's upper-cased text goes to `upper` when one was built.
template <typename NextHasText>
Rule readLine(QStringView t, bool last, NextHasText nextHasText, bool &dialogue, std::optional<Element> &element,
              QString *upper)
{
    if (t.isEmpty()) {
        dialogue = false;
        return Rule::blank;
    }
    if (ScriptText::startsWithChars(t, "\\"_L1)) {
        // An escaped line is plain text whatever it starts with: dialogue inside a dialogue block,
        // action outside one. It lets dialogue begin with a marker, a heading prefix or "(".
        element = dialogue ? Element::dialogue : Element::action;
        return Rule::escaped;
    }
    if (ScriptText::startsWithChars(t, "[["_L1) && ScriptText::endsWithChars(t, "]]"_L1)) {
        dialogue = false;
        return Rule::note;
    }
    if (ScriptText::startsWithChars(t, "."_L1) && !ScriptText::startsWithChars(t, ".."_L1)) {
        element = Element::scene;
        dialogue = false;
        return Rule::forcedScene;
    }
    if (ScriptText::headingMatchesUpper(t, upper)) {
        element = Element::scene;
        dialogue = false;
        return Rule::heading;
    }
    if (ScriptText::startsWithChars(t, "!"_L1)) {
        element = Element::action;
        dialogue = false;
        return Rule::forcedAction;
    }
    if (ScriptText::startsWithChars(t, "@"_L1)) {
        element = Element::character;
        dialogue = true;
        return Rule::forcedCue;
    }
    if (ScriptText::startsWithChars(t, ">"_L1) && !ScriptText::endsWithChars(t, "<"_L1)) {
        element = Element::transition;
        dialogue = false;
        return Rule::forcedTransition;
    }
    if (ScriptText::endsWithChars(t, " TO:"_L1) && ScriptText::isUpperInvariant(t)) {
        element = Element::transition;
        dialogue = false;
        return Rule::transition;
    }
    if (dialogue) {
        element = ScriptText::startsWithChars(t, "("_L1) ? Element::parenthetical : Element::dialogue;
        return Rule::dialogue;
    }
    const bool cue = !ScriptText::endsWithChars(t, "."_L1) && !ScriptText::endsWithChars(t, "!"_L1)
        && !ScriptText::endsWithChars(t, "?"_L1)
        && !last && nextHasText()
        && (t.size() <= 44 || ScriptText::characterCount(t) <= 44)
        && ScriptText::isUpperInvariant(t)
        && ScriptText::hasLetter(t);
    element = cue ? Element::character : Element::action;
    dialogue = cue;
    return Rule::cueOrAction;
}

// Whether upper-casing leaves the text as it is, found without building it: plain ASCII without
// small letters.
bool upperAlready(QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || (u >= u'a' && u <= u'z'))
            return false;
    }
    return true;
}

// A line read where it stands, without copying it: its rule, element and trimmed text, and its
// display text as a view into the script, or as the text built when reading changed its case.
struct Reading {
    Rule rule = Rule::blank;
    std::optional<Element> element;
    QStringView trimmed;
    QStringView view;  // the display text when nothing was built
    QString built;
    bool isBuilt = false;

    QStringView shown() const { return isBuilt ? QStringView(built) : view; }
    // The display text upper-cased: a view when that changes nothing.
    void setUpper(QStringView text)
    {
        if (upperAlready(text)) {
            view = text;
        } else {
            built = ScriptText::upper(text);
            isBuilt = true;
        }
    }
};

// Reads the line [start, end) of the text; the next line, if any, ends at `nextEnd`. `dialogue`
// says whether the line before left a dialogue block open, and is updated for the next line; a
// cue needs a next line with text.
Reading read(const QString &text, qsizetype start, qsizetype end, qsizetype nextEnd, bool &dialogue)
{
    const bool last = end == text.size();
    Reading reading;
    const QStringView t = QStringView(text).sliced(start, end - start).trimmed();
    reading.trimmed = t;
    const auto nextLineHasText = [&] {
        return !QStringView(text).sliced(end + 1, nextEnd - end - 1).trimmed().isEmpty();
    };

    QString upper;
    reading.rule = readLine(t, last, nextLineHasText, dialogue, reading.element, &upper);
    switch (reading.rule) {
    case Rule::blank:
    case Rule::note: break;
    case Rule::escaped:
    case Rule::forcedAction: reading.view = t.sliced(1); break;
    case Rule::forcedScene:
    case Rule::forcedCue: reading.setUpper(t.sliced(1)); break;
    case Rule::heading:
        if (upper.isNull()) {
            reading.setUpper(t);
        } else {
            reading.built = std::move(upper);
            reading.isBuilt = true;
        }
        break;
    case Rule::forcedTransition: reading.setUpper(ScriptText::trimmedSpacesTabs(t.sliced(1))); break;
    case Rule::transition:
    case Rule::dialogue:
    case Rule::cueOrAction: reading.view = t; break;
    }
    return reading;
}

// The display text of a line read, as classify() gives it.
QString shownText(Reading &reading)
{
    if (reading.isBuilt)
        return std::move(reading.built);
    if (reading.rule == Rule::blank || reading.rule == Rule::note)
        return QString();
    return reading.view.toString();
}

// Classifies the line [start, end) of the text as read() reads it, its texts copied out.
ScriptLine classify(const QString &text, qsizetype start, qsizetype end, qsizetype nextEnd, bool &dialogue)
{
    Reading reading = read(text, start, end, nextEnd, dialogue);
    const QString raw = text.sliced(start, end - start);
    // The display text as a string, sharing the line's storage when nothing was cut.
    QString shown;
    if (reading.isBuilt)
        shown = std::move(reading.built);
    else if (reading.rule != Rule::blank && reading.rule != Rule::note)
        shown = reading.view.size() == raw.size() ? raw : reading.view.toString();

    const qsizetype length = end - start + (end == text.size() ? 0 : 1);
    return ScriptLine{{start, length}, raw, std::move(shown), reading.element};
}

// How a line reads alone, the line after it having text or not.
ScriptLine classifyAlone(const QString &line, bool &dialogue, bool nextHasText)
{
    if (!nextHasText)
        return classify(line, 0, line.size(), line.size(), dialogue);
    const QString text = line + u"\nx"_s;
    return classify(text, 0, line.size(), text.size(), dialogue);
}

// The index of the last line starting at or before the position (lines in text order, never empty).
qsizetype lineIndexAt(const QList<ScriptLine> &lines, qsizetype position)
{
    const auto after = std::upper_bound(lines.cbegin(), lines.cend(), position,
                                        [](qsizetype at, const ScriptLine &line) { return at < line.range.location; });
    return std::max<qsizetype>(0, (after - lines.cbegin()) - 1);
}

} // namespace

QList<ScriptLine> cueLines(const QString &text)
{
    QList<ScriptLine> cues;
    const QStringView all(text);
    bool dialogue = false;
    qsizetype start = 0;
    qsizetype end = lineEndFrom(text, 0);
    for (;;) {
        const bool last = end == text.size();
        // Found only when a cue candidate asks for it, then kept for the next turn.
        qsizetype nextEnd = -1;
        const auto nextHasText = [&] {
            nextEnd = lineEndFrom(text, end + 1);
            return !all.sliced(end + 1, nextEnd - end - 1).trimmed().isEmpty();
        };
        bool before = dialogue;
        std::optional<Element> element;
        readLine(all.sliced(start, end - start).trimmed(), last, nextHasText, dialogue, element, nullptr);
        if (element == Element::character) {
            if (nextEnd < 0)
                nextEnd = last ? end : lineEndFrom(text, end + 1);
            cues.append(classify(text, start, end, nextEnd, before));
        }
        if (last)
            break;
        start = end + 1;
        end = nextEnd < 0 ? lineEndFrom(text, start) : nextEnd;
    }
    return cues;
}

QList<ScriptLine> lines(const QString &text)
{
    const std::vector<qsizetype> ends = lineEnds(text);
    QList<ScriptLine> result;
    result.reserve(qsizetype(ends.size()));
    bool dialogue = false;
    qsizetype start = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
        const qsizetype end = ends[i];
        result.append(classify(text, start, end, i + 1 < ends.size() ? ends[i + 1] : end, dialogue));
        start = end + 1;
    }
    return result;
}

QList<ScriptLine> linesBetween(const QString &text, qsizetype from, qsizetype to)
{
    QList<ScriptLine> result;
    bool dialogue = false;
    for (qsizetype start = from; start < to && start <= text.size();) {
        const qsizetype end = lineEndFrom(text, start);
        const qsizetype nextEnd = end == text.size() ? end : lineEndFrom(text, end + 1);
        result.append(classify(text, start, end, nextEnd, dialogue));
        start = end + 1;
    }
    return result;
}

namespace {

// Past an edit, a line that reads as before leaves the next one where it was: whether the line
// [start, end) of the new text, read with the dialogue state given, is the old line that stood
// `delta` earlier. `old` moves on to the first old line not before that place.
bool readsAsBefore(const QList<ScriptLine> &lines, qsizetype &old, const QString &text, qsizetype start,
                   qsizetype end, qsizetype nextEnd, bool dialogue, qsizetype delta)
{
    while (old < lines.size() && lines.at(old).range.location < start - delta)
        ++old;
    if (old >= lines.size() || lines.at(old).range.location != start - delta)
        return false;
    const ScriptLine line = classify(text, start, end, nextEnd, dialogue);
    return line.element == lines.at(old).element && line.text == lines.at(old).text;
}

} // namespace

LineSplice reparse(QList<ScriptLine> &lines, const QString &text, qsizetype position, qsizetype removed,
                   qsizetype added)
{
    const qsizetype delta = added - removed;
    const qsizetype oldLength = text.size() - delta;
    LineSplice splice;
    const bool fits = !lines.isEmpty() && position >= 0 && removed >= 0 && added >= 0
        && position + added <= text.size() && position + removed <= oldLength
        && lines.last().range.end() == oldLength && lines.first().range.location == 0;
    if (!fits) {
        splice.removed = std::exchange(lines, Screenplay::lines(text));
        splice.added = lines.size();
        return splice;
    }

    // A line's element depends on its own text, on whether the line before left a dialogue block
    // open and on whether the line after has text: the line before the edited one is read again too.
    const qsizetype edited = lineIndexAt(lines, position);
    const qsizetype first = std::max<qsizetype>(0, edited - 1);
    // The last old line the edit reached; every later line keeps its text and moves by delta.
    const qsizetype lastTouched = lineIndexAt(lines, position + removed);
    bool dialogue = first > 0 && opensDialogue(lines.at(first - 1).element);

    QList<ScriptLine> fresh;
    qsizetype start = lines.at(first).range.location;
    qsizetype old = lastTouched + 1;  // the first old line that may resume unchanged
    qsizetype resume = lines.size();  // where the old lines take over again
    while (true) {
        const qsizetype end = lineEndFrom(text, start);
        const qsizetype nextEnd = end == text.size() ? end : lineEndFrom(text, end + 1);
        // Past the edit, a line that reads as before leaves the next one where it was: from there
        // on the old lines hold, moved by delta.
        if (start > position + added && readsAsBefore(lines, old, text, start, end, nextEnd, dialogue, delta)) {
            resume = old;
            break;
        }
        fresh.append(classify(text, start, end, nextEnd, dialogue));
        if (end == text.size())
            break;
        start = end + 1;
    }

    splice.first = first;
    splice.removed = lines.mid(first, resume - first);
    splice.added = fresh.size();
    for (qsizetype k = resume; k < lines.size(); ++k)
        lines[k].range.location += delta;
    const qsizetype common = std::min(fresh.size(), splice.removed.size());
    for (qsizetype k = 0; k < common; ++k)
        lines[first + k] = std::move(fresh[k]);
    if (fresh.size() > common)
        lines.insert(first + common, fresh.size() - common, ScriptLine());
    else if (splice.removed.size() > common)
        lines.remove(first + common, splice.removed.size() - common);
    for (qsizetype k = common; k < fresh.size(); ++k)
        lines[first + k] = std::move(fresh[k]);
    return splice;
}

QList<LineSplice> reparse(QList<ScriptLine> &lines, const QString &text, const QList<TextSplice> &edits)
{
    qsizetype delta = 0;
    qsizetype previousEnd = 0;  // in the new text
    bool fits = !lines.isEmpty() && lines.first().range.location == 0;
    for (const TextSplice &edit : edits) {
        fits = fits && edit.position >= previousEnd && edit.removed >= 0 && edit.added >= 0
            && edit.position + edit.added <= text.size();
        previousEnd = edit.position + edit.added;
        delta += edit.added - edit.removed;
    }
    const qsizetype oldLength = text.size() - delta;
    fits = fits && lines.last().range.end() == oldLength;
    // Old positions of the edits: the deltas of those before are taken off.
    delta = 0;
    for (const TextSplice &edit : edits) {
        fits = fits && edit.position - delta + edit.removed <= oldLength;
        delta += edit.added - edit.removed;
    }
    if (!fits) {
        LineSplice whole;
        whole.removed = std::exchange(lines, Screenplay::lines(text));
        whole.added = lines.size();
        return {whole};
    }

    // Each run of lines read again: the old lines [first, resume) and the moves of the lines after.
    struct Run {
        qsizetype first;
        qsizetype resume;
        qsizetype delta;  // of every edit up to and including the run's
    };
    QList<Run> runs;
    QList<ScriptLine> fresh;  // the lines read again, run after run
    QList<qsizetype> freshStarts;
    qsizetype next = 0;  // the first old line after the last run
    delta = 0;           // of the edits read so far
    qsizetype k = 0;
    while (k < edits.size()) {
        const TextSplice &edit = edits.at(k);
        // As for one edit: the line before the edited one is read again too.
        const qsizetype edited = lineIndexAt(lines, edit.position - delta);
        const qsizetype first = std::max(next, edited - 1);
        bool dialogue = first > 0
            && opensDialogue(first == next && !fresh.isEmpty() ? fresh.last().element : lines.at(first - 1).element);
        freshStarts.append(fresh.size());
        qsizetype start = lines.at(first).range.location + delta;
        qsizetype old = lineIndexAt(lines, edit.position - delta + edit.removed) + 1;
        qsizetype reach = edit.position + edit.added;  // the end of the last edit taken in
        delta += edit.added - edit.removed;
        ++k;
        qsizetype resume = lines.size();
        while (true) {
            const qsizetype end = lineEndFrom(text, start);
            // An edit reaching this line is read in the same run, so old lines are only ever
            // compared past every edit read.
            while (k < edits.size() && edits.at(k).position <= end) {
                const TextSplice &more = edits.at(k);
                old = std::max(old, lineIndexAt(lines, more.position - delta + more.removed) + 1);
                reach = more.position + more.added;
                delta += more.added - more.removed;
                ++k;
            }
            const qsizetype nextEnd = end == text.size() ? end : lineEndFrom(text, end + 1);
            if (start > reach && readsAsBefore(lines, old, text, start, end, nextEnd, dialogue, delta)) {
                resume = old;
                break;
            }
            fresh.append(classify(text, start, end, nextEnd, dialogue));
            if (end == text.size())
                break;
            start = end + 1;
        }
        runs.append({first, resume, delta});
        next = resume;
    }
    freshStarts.append(fresh.size());

    QList<LineSplice> splices;
    splices.reserve(runs.size());
    const bool sameCount = std::all_of(runs.cbegin(), runs.cend(), [&](const Run &run) {
        const qsizetype index = &run - runs.constData();
        return run.resume - run.first == freshStarts.at(index + 1) - freshStarts.at(index);
    });
    if (sameCount) {
        // Every run kept its number of lines: the lines change in place, the others only move.
        qsizetype moved = 0;
        qsizetype from = 0;
        for (qsizetype r = 0; r < runs.size(); ++r) {
            const Run &run = runs.at(r);
            for (qsizetype j = from; j < run.first; ++j)
                lines[j].range.location += moved;
            LineSplice splice;
            splice.first = run.first;
            splice.removed = lines.mid(run.first, run.resume - run.first);
            splice.added = splice.removed.size();
            for (qsizetype j = 0; j < splice.added; ++j)
                lines[run.first + j] = std::move(fresh[freshStarts.at(r) + j]);
            splices.append(std::move(splice));
            moved = run.delta;
            from = run.resume;
        }
        for (qsizetype j = from; j < lines.size(); ++j)
            lines[j].range.location += moved;
        return splices;
    }

    // Otherwise the list is made anew: the lines that only move are moved out of a list held by
    // nothing else, else copied.
    const bool own = lines.isDetached();
    QList<ScriptLine> made;
    made.reserve(lines.size() + fresh.size());
    qsizetype moved = 0;
    qsizetype from = 0;
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const Run &run = runs.at(r);
        for (qsizetype j = from; j < run.first; ++j) {
            made.append(own ? std::move(lines[j]) : lines.at(j));
            made.last().range.location += moved;
        }
        LineSplice splice;
        splice.first = made.size();
        splice.removed = lines.mid(run.first, run.resume - run.first);
        for (qsizetype j = freshStarts.at(r); j < freshStarts.at(r + 1); ++j)
            made.append(std::move(fresh[j]));
        splice.added = made.size() - splice.first;
        splices.append(std::move(splice));
        moved = run.delta;
        from = run.resume;
    }
    for (qsizetype j = from; j < lines.size(); ++j) {
        made.append(own ? std::move(lines[j]) : lines.at(j));
        made.last().range.location += moved;
    }
    lines = std::move(made);
    return splices;
}

ScriptLine classifyLine(const QString &line, bool &dialogue, bool nextHasText)
{
    return classifyAlone(line, dialogue, nextHasText);
}

QString characterName(const QString &cueText)
{
    const QStringView trimmed = ScreenplayDetail::cueNameOf(cueText);
    return trimmed.size() == cueText.size() ? cueText : trimmed.toString();
}

namespace {

// The scenes of the text as scenes(lines(text), length) gives them, each line read in place and
// let go at once: no line is copied, so the reading stays within a few cache lines of the text
// however long the script.
QList<ScriptScene> readScenes(const QString &text, qsizetype length)
{
    ScreenplayDetail::SceneBuilder builder;
    bool dialogue = false;
    LineEnds ends(text, 0);
    qsizetype start = 0;
    qsizetype end = ends.next();
    for (;;) {
        const bool last = end == text.size();
        const qsizetype nextEnd = last ? end : ends.next();
        const Reading reading = read(text, start, end, nextEnd, dialogue);
        const QStringView shown = reading.shown();
        const ScriptText::Measure measure = ScriptText::measure(shown);
        builder.add(start, reading.element, shown, reading.isBuilt ? &reading.built : nullptr, measure.words,
                    ScreenplayDetail::pageUnits(reading.element, reading.rule == Rule::blank, shown.isEmpty(),
                                                measure.characters));
        if (last)
            break;
        start = end + 1;
        end = nextEnd;
    }
    return builder.finish(length);
}

} // namespace

QList<ScriptScene> scenes(const QString &text)
{
    return readScenes(text, text.size());
}

QList<ScriptScene> scenes(const QList<ScriptLine> &lines, qsizetype length)
{
    ScreenplayDetail::SceneBuilder builder;
    for (const ScriptLine &line : lines) {
        const ScriptText::Measure measure = ScriptText::measure(line.text);
        builder.add(line, measure.words, ScreenplayDetail::pageUnits(line, measure.characters));
    }
    return builder.finish(length);
}

namespace {

// Finds the scene starts among the lines from `from` (a line start) up to before `to`, and hands
// each to `found` in text order.
template <typename Found>
void scanSceneStarts(const QString &text, qsizetype from, qsizetype to, Found found)
{
    const QChar *units = text.constData();
    const qsizetype size = text.size();
    to = std::min(to, size + 1);
    const auto read = [&](qsizetype start) {
        const qsizetype end = lineEndFrom(text, start);
        qsizetype first = start;
        while (first < end && units[first].isSpace())
            ++first;
        // A heading opens with a full stop, an I or an E, or a letter beyond ASCII that upper-cases
        // to one: any other line is passed over without trimming or matching it.
        const char16_t c = first < end ? units[first].unicode() : u' ';
        const bool candidate = c >= 0x80 || c == u'.' || c == u'I' || c == u'E' || c == u'i' || c == u'e';
        if (candidate && startsScene(QStringView(text).sliced(start, end - start).trimmed()))
            found(start);
    };
    // Whether a line whose first unit is this could open a scene: it could begin a heading, or it
    // is white space (not a line end) that one could follow.
    const auto mayOpen = [](char16_t c) {
        return c >= 0x80 || c == u'.' || (c | 0x20) == u'i' || (c | 0x20) == u'e' || c == u' '
            || (c >= 0x09 && c <= 0x0D && c != u'\n');
    };
    if (from >= to)
        return;
    read(from);
    // Every other line starts after a "\n" at i, and is read only when the unit at i + 1 may open
    // a scene: most lines are let go eight at a time without finding where they end.
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi16(u'\n');
    const __m128i highest = _mm_set1_epi16(0x7F);
    const __m128i caseBit = _mm_set1_epi16(0x20);
    for (; i + 9 <= size && i + 1 < to; i += 8) {
        const char16_t *at = reinterpret_cast<const char16_t *>(units) + i;
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at + 1));
        const __m128i ends = _mm_cmpeq_epi16(here, lineFeed);
        if (_mm_movemask_epi8(ends) == 0)
            continue;
        const __m128i beyond = _mm_xor_si128(_mm_cmpeq_epi16(_mm_subs_epu16(next, highest), _mm_setzero_si128()),
                                             _mm_set1_epi16(-1));
        const __m128i folded = _mm_or_si128(next, caseBit);
        const __m128i letter = _mm_or_si128(_mm_cmpeq_epi16(folded, _mm_set1_epi16(u'i')),
                                            _mm_cmpeq_epi16(folded, _mm_set1_epi16(u'e')));
        const __m128i stop = _mm_cmpeq_epi16(next, _mm_set1_epi16(u'.'));
        // Signed comparisons: units from 0x8000 up read as negative, and are beyond ASCII anyway.
        const __m128i control = _mm_andnot_si128(_mm_cmpeq_epi16(next, lineFeed),
                                                 _mm_and_si128(_mm_cmpgt_epi16(next, _mm_set1_epi16(0x08)),
                                                               _mm_cmplt_epi16(next, _mm_set1_epi16(0x0E))));
        const __m128i space = _mm_or_si128(_mm_cmpeq_epi16(next, _mm_set1_epi16(u' ')), control);
        const __m128i open = _mm_or_si128(_mm_or_si128(beyond, letter), _mm_or_si128(stop, space));
        unsigned hits = unsigned(_mm_movemask_epi8(_mm_packs_epi16(_mm_and_si128(ends, open), _mm_setzero_si128())));
        while (hits != 0) {
            const qsizetype start = i + std::countr_zero(hits) + 1;
            hits &= hits - 1;
            if (start >= to)
                return;
            read(start);
        }
    }
#endif
    for (; i < size && i + 1 < to; ++i) {
        if (units[i] == u'\n' && (i + 1 == size || mayOpen(units[i + 1].unicode())))
            read(i + 1);
    }
}

// The outline of the scene [start, sceneEnd), numbered `number`: its heading and first line of
// action, each line read where it stands, so that the line after the scene still decides its last.
ScriptScene outline(const QString &text, qsizetype sceneStart, qsizetype sceneEnd, int number)
{
    ScriptScene scene;
    scene.number = number;
    scene.range = {sceneStart, sceneEnd - sceneStart};
    bool dialogue = false;
    qsizetype start = sceneStart;
    do {
        const qsizetype end = lineEndFrom(text, start);
        const qsizetype nextEnd = end == text.size() ? end : lineEndFrom(text, end + 1);
        // Read in place: only the heading's and the first action line's texts are copied out.
        Reading reading = read(text, start, end, nextEnd, dialogue);
        if (start == sceneStart) {
            scene.title = shownText(reading);
        } else if (reading.element == Element::action) {
            scene.summary = shownText(reading);
            break;
        }
        start = end + 1;
    } while (start < sceneEnd);
    return scene;
}

} // namespace

void appendSceneStarts(QList<qsizetype> &starts, const QString &text, qsizetype from, qsizetype to)
{
    scanSceneStarts(text, from, to, [&starts](qsizetype start) { starts.append(start); });
}

QList<qsizetype> sceneStarts(const QString &text)
{
    QList<qsizetype> starts;
    appendSceneStarts(starts, text, 0, text.size() + 1);
    return starts;
}

ScriptScene sceneAt(const QString &text, qsizetype start, qsizetype end, int number)
{
    // Whether the scene's last line is a cue depends on whether the line after it has text.
    const qsizetype through = end < text.size() ? lineEndFrom(text, end) : end;
    const QString piece = text.sliced(start, through - start);
    const QList<ScriptScene> found = readScenes(piece, end - start);
    ScriptScene scene = found.isEmpty() ? ScriptScene() : found.first();
    scene.number = number;
    scene.range = {start, end - start};
    return scene;
}

QList<ScriptScene> sceneOutlines(const QString &text)
{
    // Each scene is outlined as soon as the next one is found, while its first lines are still at
    // hand: read after the whole scan, a long script's scenes would each be fetched again.
    QList<ScriptScene> outlines;
    qsizetype previous = -1;
    scanSceneStarts(text, 0, text.size() + 1, [&](qsizetype start) {
        if (previous >= 0)
            outlines.append(outline(text, previous, start, int(outlines.size() + 1)));
        previous = start;
    });
    if (previous >= 0)
        outlines.append(outline(text, previous, text.size(), int(outlines.size() + 1)));
    return outlines;
}

QList<ScriptScene> sceneOutlines(const QString &text, const QList<qsizetype> &starts)
{
    QList<ScriptScene> outlines;
    outlines.reserve(starts.size());
    for (qsizetype k = 0; k < starts.size(); ++k) {
        const qsizetype sceneEnd = k + 1 < starts.size() ? starts.at(k + 1) : text.size();
        outlines.append(outline(text, starts.at(k), sceneEnd, int(k + 1)));
    }
    return outlines;
}

double pageUnits(const ScriptLine &line)
{
    return ScreenplayDetail::pageUnits(line, ScriptText::characterCount(line.text));
}

qint64 wordCount(const QString &text)
{
    return ScriptText::wordCount(text);
}

namespace {

// A marker and the text it marks. A text that starts with a combining mark (or anything else that
// joins the character before it) would fuse with the marker into one character, which marks
// nothing: a space between them keeps the marker a character of its own.
QString withMarker(QChar marker, const QString &rest)
{
    QString line = marker + rest;
    if (!rest.isEmpty() && !ScriptText::isCharacterBoundary(line, 1))
        line.insert(1, u' ');
    return line;
}

} // namespace

QString marked(const QString &text, Element element)
{
    switch (element) {
    case Element::scene: {
        const QString upper = ScriptText::upper(text);
        if (ScriptText::headingPrefix(upper) > 0)
            return upper;
        // A text that already starts with full stops would read as "..", which forces nothing:
        // drop them so that the one marker forces the heading. (A full stop carrying an accent
        // is another character and stays.)
        QStringView rest(upper);
        while (ScriptText::startsWithChars(rest, "."_L1))
            rest = rest.sliced(1);
        return withMarker(u'.', rest.toString());
    }
    case Element::action:
        return withMarker(u'!', text);
    case Element::character:
        return withMarker(u'@', ScriptText::upper(text));
    case Element::dialogue: {
        // Dialogue carries no marker; a text that would read as something else under a cue (a
        // marker, a heading, a transition, a note, a parenthetical) gets the escape before it.
        const QStringView t = QStringView(text).trimmed();
        if (t.isEmpty())
            return text;
        bool dialogue = true;
        if (classifyAlone(text, dialogue, true).element == Element::dialogue && !ScriptText::startsWithChars(t, "\\"_L1))
            return text;
        const qsizetype lead = t.data() - text.data();
        return text.first(lead) + withMarker(u'\\', text.sliced(lead));
    }
    case Element::parenthetical: {
        qsizetype begin = 0;
        qsizetype end = text.size();
        auto paren = [](QChar c) { return c == u'(' || c == u')'; };
        while (begin < end && paren(text[begin]))
            ++begin;
        while (end > begin && paren(text[end - 1]))
            --end;
        return withMarker(u'(', text.sliced(begin, end - begin)) + u')';
    }
    case Element::transition: {
        QString upper = ScriptText::upper(text);
        // A line ending in "<" is not a transition: drop the closing marks (and the white space
        // around them, which the classifier would trim anyway).
        if (ScriptText::endsWithChars(QStringView(upper).trimmed(), "<"_L1)) {
            qsizetype end = upper.size();
            while (end > 0 && (upper[end - 1].isSpace() || upper[end - 1] == u'<'))
                --end;
            upper.truncate(end);
        }
        return withMarker(u'>', upper);
    }
    }
    return text;
}

std::optional<std::pair<QString, int>> moveScene(const ScriptScene &scene, int step, const QString &text,
                                                 const QList<ScriptScene> &scenes)
{
    if (step != -1 && step != 1)
        return std::nullopt;
    const qsizetype neighbourIndex = qsizetype(scene.number) - 1 + step;
    const ScriptScene *neighbour = at_safe(scenes, neighbourIndex);
    if (!neighbour)
        return std::nullopt;
    const ScriptScene &earlier = step < 0 ? *neighbour : scene;
    const ScriptScene &later = step < 0 ? scene : *neighbour;

    const qsizetype size = text.size();
    auto inside = [size](const TextRange &r) {
        return r.location >= 0 && r.length >= 0 && r.location <= size && r.end() <= size;
    };
    // Scenes from another text cannot be moved in this one; leave the text untouched.
    if (!inside(earlier.range) || !inside(later.range) || earlier.range.location > later.range.end())
        return std::nullopt;

    const QStringView whole(text);
    const QStringView earlierText = ScriptText::trimmedLineEnds(whole.sliced(earlier.range.location, earlier.range.length));
    const QStringView laterText = ScriptText::trimmedLineEnds(whole.sliced(later.range.location, later.range.length));
    const qsizetype spanStart = earlier.range.location;
    const qsizetype spanEnd = later.range.end();

    QString result;
    result.reserve(size + 4);
    result.append(whole.first(spanStart));
    result.append(laterText);
    result.append("\n\n"_L1);
    result.append(earlierText);
    if (spanEnd < size)
        result.append("\n\n"_L1);
    result.append(whole.sliced(spanEnd));
    return std::make_pair(result, scene.number + step);
}

QString normalize(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    QString result = text;
    result.replace("\r\n"_L1, "\n"_L1);
    result.replace(u'\r', u'\n');
    return result;
}

} // namespace Screenplay

namespace ScreenplayDetail {

QStringView cueNameOf(QStringView cueText)
{
    // The name ends at the first " (", looked for in place: a cue is a few characters long.
    qsizetype cut = 0;
    while (cut + 1 < cueText.size() && !(cueText[cut] == u' ' && cueText[cut + 1] == u'('))
        ++cut;
    return ScriptText::trimmedSpacesTabs(cut + 1 < cueText.size() ? cueText.first(cut) : cueText);
}

QString nameKey(const QString &name)
{
    for (QChar c : name) {
        if (c.unicode() >= 0x300)
            return name.normalized(QString::NormalizationForm_C);
    }
    return name;
}

double pageUnits(const ScriptLine &line, qsizetype characters)
{
    return pageUnits(line.element, !line.element && QStringView(line.raw).trimmed().isEmpty(), line.text.isEmpty(),
                     characters);
}

double pageUnits(const std::optional<Element> &element, bool blank, bool emptyText, qsizetype characters)
{
    if (!element)
        return blank ? 0.35 : 0.0;
    if (emptyText)
        return 0.35;
    return double(printedRows(*element, characters));
}

void SceneBuilder::add(qsizetype location, const std::optional<Element> &element, QStringView text,
                       const QString *string, qint64 words, double units, const QString *cueName)
{
    const auto asString = [&] { return string ? *string : text.toString(); };
    if (element == Element::scene && !text.isEmpty()) {
        if (m_open)
            close(location);
        ScriptScene scene;
        scene.number = int(m_scenes.size() + 1);
        // Headings repeat through a script: one read from the text is made once for the reading.
        scene.title = string ? *string : made(m_madeTitles, text);
        scene.range.location = location;
        m_scenes.append(std::move(scene));
        m_open = true;
        m_haveSummary = false;
        m_bodyUnits = 0;
        m_headingUnits = units;
        m_names.clear();
        return;
    }
    if (!m_open)
        return;  // text before the first heading belongs to no scene
    ScriptScene &scene = m_scenes.last();
    if (!m_haveSummary && element == Element::action) {
        scene.summary = asString();
        m_haveSummary = true;
    }
    if (element == Element::character && !text.isEmpty()) {
        if (cueName)
            m_names.append(*cueName);
        else if (string)
            m_names.append(Screenplay::characterName(*string));
        else
            addMadeName(made(m_madeNames, cueNameOf(text)));
    }
    scene.words += words;
    m_bodyUnits += units;
}

void SceneBuilder::close(qsizetype end)
{
    ScriptScene &scene = m_scenes.last();
    scene.range.length = end - scene.range.location;
    // Sorted in plain order; of names equal in that order (the same name, or the same name in
    // another Unicode normalisation) the first written stays, as the sort is stable.
    if (m_names.size() <= 16) {
        // A scene's few cues: a stable insertion sort without the merge buffer.
        for (qsizetype i = 1; i < m_names.size(); ++i) {
            for (qsizetype j = i; j > 0 && Strings::plainLess(m_names[j], m_names[j - 1]); --j)
                m_names.swapItemsAt(j, j - 1);
        }
    } else {
        std::stable_sort(m_names.begin(), m_names.end(), Strings::plainLess);
    }
    // The first of each run of equal names stays; the cast is made at its size.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (kept > 0 && Strings::plainCompare(m_names.at(kept - 1), m_names.at(i)) == 0)
            continue;
        if (kept != i)
            m_names[kept] = std::move(m_names[i]);
        ++kept;
    }
    // Scenes often have the cast of one before them: each cast is made once for the reading.
    const size_t hash = qHashRange(m_names.cbegin(), m_names.cbegin() + kept);
    const auto [first, last] = m_madeCasts.equal_range(hash);
    const auto known = std::find_if(first, last, [&](const auto &entry) {
        return std::equal(entry.second.cbegin(), entry.second.cend(), m_names.cbegin(), m_names.cbegin() + kept);
    });
    if (known != last) {
        scene.cast = known->second;
    } else {
        scene.cast = QStringList(m_names.cbegin(), m_names.cbegin() + kept);
        m_madeCasts.emplace(hash, scene.cast);
    }
    scene.lineUnits = m_bodyUnits + m_headingUnits;
    scene.eighths = scene.lineUnits <= 0
        ? 0
        : std::max<qint64>(1, qint64(std::ceil(scene.lineUnits / (Screenplay::linesPerPage / 8))));
    m_open = false;
}

void SceneBuilder::addMadeName(const QString &name)
{
    // A made name met again in the scene is the very same string: only its first cue counts for
    // the cast, so the later ones need not be sorted.
    const bool again = std::any_of(m_names.cbegin(), m_names.cend(), [&name](const QString &known) {
        return known.constData() == name.constData() && known.size() == name.size();
    });
    if (!again)
        m_names.append(name);
}

const QString &SceneBuilder::made(MadeTexts &texts, QStringView text)
{
    const auto found = texts.find(text);
    if (found != texts.end())
        return found->second;
    QString made = text.toString();
    const QStringView key(made);
    return texts.emplace(key, std::move(made)).first->second;
}

QList<ScriptScene> SceneBuilder::finish(qsizetype length)
{
    if (m_open)
        close(length);
    return std::move(m_scenes);
}

} // namespace ScreenplayDetail

/*
 * Text is read line by line with one flag, whether the boneyard is open, carried from each line to
 * the next, so lines must be taken in order. Within a line, words() cuts away the boneyard, then
 * the notes, then picks out runs of letters and drops those a dictionary should not see. What
 * remains is put to the checker in its dictionary form but reported at its place in the line. For
 * long lines, wordsBetween() takes the skipped ranges ready-made and reads only the stretch asked
 * for.
 */
#include "library/spelling.h"

#include "library/spellchecker.h"

#include <algorithm>

namespace {

constexpr char16_t typographicApostrophe = u'\u2019';

struct CodePoint {
    char32_t value;
    qsizetype size;  // in UTF-16 units
};

// Needs i inside the text. A surrogate without its partner is returned as it stands with size 1,
// so a walk that adds the size keeps moving forward.
CodePoint codePointAt(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text[i + 1]), 2};
    return {c.unicode(), 1};
}

bool isWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

bool isJoiner(char32_t c)
{
    return c == u'\'' || c == typographicApostrophe || c == u'-';
}

// Whether the word is to be asked about: no digit, and not in capitals only.
bool isChecked(QStringView word)
{
    // "NASA" and "O'BRIEN" are skipped, since an apostrophe sets neither flag, while "McKay" is
    // checked. Letters of a script without case also set neither flag, and such words are checked.
    bool upper = false;
    bool lower = false;
    for (qsizetype i = 0; i < word.size();) {
        const CodePoint point = codePointAt(word, i);
        i += point.size;
        if (QChar::isNumber(point.value))
            return false;
        if (QChar::isLower(point.value) || QChar::isTitleCase(point.value))
            lower = true;
        else if (QChar::isUpper(point.value))
            upper = true;
    }
    return lower || !upper;
}

// The words in [from, to) of a line with neither notes nor boneyard.
void appendWords(QList<TextRange> &found, QStringView line, qsizetype from, qsizetype to)
{
    qsizetype i = from;
    while (i < to) {
        CodePoint point = codePointAt(line, i);
        // A combining mark can continue a word but not begin one, so a stray mark is stepped over.
        if (!isWordCharacter(point.value) || QChar::isMark(point.value)) {
            i += point.size;
            continue;
        }
        const qsizetype start = i;
        // In "don't--stop" the apostrophe has a letter after it and joins, giving {0, 5}. The
        // first hyphen is followed by another hyphen, which ends the word; the outer loop steps
        // over both and finds "stop" at {7, 4}.
        qsizetype end = i;
        while (i < to) {
            point = codePointAt(line, i);
            if (isWordCharacter(point.value)) {
                i += point.size;
                end = i;
                continue;
            }
            // An apostrophe or a hyphen joins only what stands on both sides of it.
            if (isJoiner(point.value) && i + point.size < to
                && isWordCharacter(codePointAt(line, i + point.size).value)
                && !QChar::isMark(codePointAt(line, i + point.size).value)) {
                i += point.size;
                continue;
            }
            break;
        }
        const QStringView word = line.sliced(start, end - start);
        if (isChecked(word))
            found.append({start, end - start});
    }
}

// The words of a stretch of a line outside the boneyard, leaving out its notes.
void appendOutsideNotes(QList<TextRange> &found, QStringView line, qsizetype from, qsizetype to)
{
    while (from < to) {
        const QStringView part = line.sliced(from, to - from);
        const qsizetype open = part.indexOf(u"[[");
        // A note that is not closed within this stretch counts as plain text and its words are
        // checked. In "a [[b]] c" the marks are at 2 and 5, so reading resumes at 7.
        const qsizetype close = open < 0 ? -1 : part.indexOf(u"]]", open + 2);
        if (close < 0) {
            appendWords(found, line, from, to);
            return;
        }
        appendWords(found, line, from, from + open);
        from += close + 2;
    }
}

} // namespace

namespace Spelling {

QList<TextRange> words(QStringView line, bool &inBoneyard)
{
    QList<TextRange> found;
    qsizetype at = 0;
    while (at <= line.size()) {
        if (inBoneyard) {
            const qsizetype close = line.indexOf(u"*/", at);
            if (close < 0)
                return found;
            at = close + 2;
            inBoneyard = false;
            continue;
        }
        const qsizetype open = line.indexOf(u"/*", at);
        appendOutsideNotes(found, line, at, open < 0 ? line.size() : open);
        if (open < 0)
            return found;
        at = open + 2;
        inBoneyard = true;
    }
    return found;
}

QList<TextRange> skippedParts(QStringView line, bool inBoneyard)
{
    // The walk of words(), keeping what it steps over.
    QList<TextRange> parts;
    qsizetype at = 0;
    while (at <= line.size()) {
        if (inBoneyard) {
            const qsizetype close = line.indexOf(u"*/", at + 2);
            const qsizetype end = close < 0 ? line.size() : close + 2;
            parts.append({at, end - at});
            if (close < 0)
                return parts;
            at = end;
            inBoneyard = false;
            continue;
        }
        const qsizetype open = line.indexOf(u"/*", at);
        const qsizetype stop = open < 0 ? line.size() : open;
        for (qsizetype from = at; from < stop;) {
            const QStringView part = line.sliced(from, stop - from);
            const qsizetype note = part.indexOf(u"[[");
            const qsizetype close = note < 0 ? -1 : part.indexOf(u"]]", note + 2);
            if (close < 0)
                break;
            // Both marks were found relative to `from`, which is added back to get a place in the
            // line: in "a [[b]] c" the note is {2, 5}.
            parts.append({from + note, close + 2 - note});
            from += close + 2;
        }
        if (open < 0)
            return parts;
        at = open;
        inBoneyard = true;
    }
    return parts;
}

QList<TextRange> wordsBetween(QStringView line, const QList<TextRange> &skipped, qsizetype from, qsizetype to)
{
    QList<TextRange> found;
    from = std::max<qsizetype>(from, 0);
    to = std::min(to, line.size());
    // Finds the first skipped range that ends after `from`. The binary search needs the ranges in
    // order and without overlap.
    auto part = std::lower_bound(skipped.cbegin(), skipped.cend(), from,
                                 [](const TextRange &range, qsizetype position) { return range.end() <= position; });
    qsizetype at = from;
    for (; at < to && part != skipped.cend() && part->location < to; ++part) {
        if (part->location > at)
            appendWords(found, line, at, part->location);
        // With {2, 5} skipped in [0, 9), words are read in [0, 2), then `at` moves to 7 and the
        // rest is read in [7, 9). A range that begins before `from` has nothing read ahead of it.
        at = std::max(at, part->end());
    }
    if (at < to)
        appendWords(found, line, at, to);
    return found;
}

bool isWordBoundary(QStringView line, qsizetype position)
{
    if (position <= 0 || position >= line.size())
        return true;
    // Half of a surrogate pair cannot be classified alone, so any surrogate counts as joining.
    // This also keeps a cut from falling inside a pair.
    const auto joins = [](QChar c) {
        return c.isLetterOrNumber() || c.isMark() || c.isSurrogate() || isJoiner(c.unicode());
    };
    return !joins(line[position - 1]) || !joins(line[position]);
}

bool touchesBoneyard(QStringView line)
{
    // Both boneyard marks contain an asterisk, so its absence rules them out at once. Other
    // asterisks answer true as well, which costs a closer look but misses nothing.
    return line.contains(u'*');
}

bool boneyardAfter(QStringView line, bool inBoneyard)
{
    qsizetype at = 0;
    for (;;) {
        const qsizetype mark = line.indexOf(inBoneyard ? u"*/" : u"/*", at);
        if (mark < 0)
            return inBoneyard;
        at = mark + 2;
        inBoneyard = !inBoneyard;
    }
}

QString dictionaryForm(QStringView word)
{
    QString form = word.toString();
    bool plain = true;
    for (QChar &c : form) {
        // The typographic apostrophe itself lies above U+0300, so it is tested first; otherwise a
        // word such as "don’t" would be normalized for nothing.
        if (c == typographicApostrophe)
            c = u'\'';
        else if (c.unicode() >= 0x300)
            plain = false;
    }
    // Nothing below U+0300 composes with what comes before it.
    return plain ? form : form.normalized(QString::NormalizationForm_C);
}

QString asTyped(const QString &suggestion, QStringView word)
{
    if (!word.contains(typographicApostrophe))
        return suggestion;
    QString typed = suggestion;
    typed.replace(u'\'', typographicApostrophe);
    return typed;
}

QStringList suggestions(SpellChecker &checker, QStringView word, int count)
{
    const QString form = dictionaryForm(word);
    QStringList offered;
    // Spellings are compared after their apostrophes are converted, so one that would read the
    // same as the word or as an earlier offer is dropped.
    const auto offer = [&](const QString &spelling) {
        const QString typed = asTyped(spelling, word);
        if (offered.size() < count && !spelling.isEmpty() && typed != word && !offered.contains(typed))
            offered.append(typed);
    };
    const QString rest = form.mid(1);
    // For "Teh" the spellings of "teh" are offered first. A capital further in, as in "McKay",
    // rules this out because lowering it would lose the name's form.
    if (form.size() > 1 && form.front().isUpper() && rest == rest.toLower()) {
        for (const QString &spelling : checker.suggestions(form.toLower()))
            offer(spelling.front().toUpper() + spelling.mid(1));
    }
    for (const QString &spelling : checker.suggestions(form))
        offer(spelling);
    return offered;
}

QList<TextRange> misspelledWords(QStringView line, bool &inBoneyard, SpellChecker &checker)
{
    QList<TextRange> misspelled;
    for (const TextRange &word : words(line, inBoneyard)) {
        // The checker gets the converted word while the range stays that of the line, since
        // composing can change the length.
        if (!checker.isCorrect(dictionaryForm(line.sliced(word.location, word.length))))
            misspelled.append(word);
    }
    return misspelled;
}

QList<TextRange> misspellings(const QString &text, SpellChecker &checker)
{
    QList<TextRange> found;
    bool inBoneyard = false;
    qsizetype start = 0;
    const QStringView all(text);
    // A text ending in a line break has one last empty line at start == size. Stepping past it
    // makes start exceed the size, which ends the loop.
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        for (TextRange word : misspelledWords(all.sliced(start, end - start), inBoneyard, checker)) {
            // Ranges come back relative to their line and are shifted to the whole text.
            word.location += start;
            found.append(word);
        }
        start = end + 1;
    }
    return found;
}

} // namespace Spelling

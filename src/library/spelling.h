// Which words of the script the spelling checker reads, and the words it flags.
#pragma once

#include "model/common.h"

#include <QList>
#include <QString>
#include <QStringView>

class SpellChecker;

namespace Spelling {

// The words of one line (without its "\n") that a dictionary is asked about, in the line's UTF-16
// positions: runs of letters with their marks, joined by an apostrophe or a hyphen standing
// between two of them (don't, O'Brien, well-known). Markup is never part of a word. Left out:
// words holding a digit, words in capitals only (headings, cues, transitions), notes ("[[" to
// "]]" on the line) and the boneyard ("/*" to "*/", which can run over many lines). `inBoneyard`
// says whether the line starts inside the boneyard and is left saying whether the next line does.
QList<TextRange> words(QStringView line, bool &inBoneyard);

// The parts of a line that starts in `inBoneyard` that hold no words to check: its notes and the
// boneyard, in order, as words() steps over them.
QList<TextRange> skippedParts(QStringView line, bool inBoneyard);

// The words of a line that lie in [from, to), as words() finds them in the whole line, given the
// line's skippedParts(); `from` and `to` stand between words (isWordBoundary). Reads the stretch
// alone, so a long line is checked a stretch at a time at the cost of each stretch.
QList<TextRange> wordsBetween(QStringView line, const QList<TextRange> &skipped, qsizetype from, qsizetype to);

// Whether a position of a line stands between words: at an end, or beside a character that is
// neither part of a word nor an apostrophe or hyphen that could join one.
bool isWordBoundary(QStringView line, qsizetype position);

// Whether the line can open or close the boneyard; a line that cannot leaves it as it found it.
bool touchesBoneyard(QStringView line);

// The boneyard state after the line, for a line that starts in `inBoneyard`.
bool boneyardAfter(QStringView line, bool inBoneyard);

// The word as the dictionary is asked about it: composed, with typographic apostrophes plain.
QString dictionaryForm(QStringView word);

// A suggestion written the way the word was: plain apostrophes typographic where the word's were.
QString asTyped(const QString &suggestion, QStringView word);

// Up to `count` spellings offered for a word, best first, written as the word was. A capitalised
// word (a sentence's first) also gets its lower-case form's spellings, capitalised, ahead of its
// own, which the dictionary may answer with capitalised names only.
QStringList suggestions(SpellChecker &checker, QStringView word, int count);

// The misspelled words of one line, in its positions; `inBoneyard` as for words().
QList<TextRange> misspelledWords(QStringView line, bool &inBoneyard, SpellChecker &checker);

// The misspelled words of a whole text, in its positions, line by line.
QList<TextRange> misspellings(const QString &text, SpellChecker &checker);

} // namespace Spelling

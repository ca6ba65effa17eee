#pragma once

#include "model/common.h"
#include "model/element.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QRegularExpression>

#include <optional>
#include <utility>

// One classified line of the script; recomputed on demand, never stored.
struct ScriptLine {
    TextRange range;                 // UTF-16; includes the "\n" except on the last line
    QString raw;                     // the line as typed, without its "\n"
    QString text;                    // display text: marker removed, case normalised
    std::optional<Element> element;  // none for blank lines and notes
    friend bool operator==(const ScriptLine &, const ScriptLine &) = default;
};

// The stripboard band of a scene. Declaration order is the order of every band list.
enum class StripBand { intDay, intNight, extDay, extNight, intExt, other };
QString rawValue(StripBand band);
std::optional<StripBand> parseStripBand(const QString &raw);
const QList<StripBand> &allStripBands();
QString shortLabel(StripBand band);
inline size_t qHash(StripBand band, size_t seed = 0) { return ::qHash(int(band), seed); }

// One parsed scene; its number is its position (from 1) and its identity.
struct ScriptScene {
    int number = 0;
    QString title;
    TextRange range;
    QString summary;
    QStringList cast;
    qint64 words = 0;  // 64 bits, as every sum built on them
    double lineUnits = 0;
    qint64 eighths = 0;

    int id() const { return number; }
    QString heading() const;
    QString location() const;
    QString time() const;
    QString setting() const;
    StripBand stripBand() const;
    QString eighthsLabel() const;
    friend bool operator==(const ScriptScene &, const ScriptScene &) = default;
};

namespace Screenplay {

inline constexpr double linesPerPage = 54.0;

// The scene-heading pattern: a setting prefix, then white space or the end.
QString headings();
// That pattern compiled once, with Unicode white space for \s. The classifier matches headings
// without it; it is here for callers that need the pattern itself.
const QRegularExpression &headingPattern();

QList<ScriptLine> lines(const QString &text);
// The lines of the text starting from `from` up to before `to`, each as lines(text) reads it, given
// that no dialogue block is open at `from`: the text's start or a scene heading's line.
QList<ScriptLine> linesBetween(const QString &text, qsizetype from, qsizetype to);
// The character cue lines of the text alone, each as lines(text) reads it, in text order: the
// other lines are read for the dialogue blocks they open or close but never copied.
QList<ScriptLine> cueLines(const QString &text);

// What one edit changed in a list of lines: from index `first`, the lines `removed` were replaced
// by `added` new ones; every line after them kept its text and element and moved with the edit.
struct LineSplice {
    qsizetype first = 0;
    QList<ScriptLine> removed;
    qsizetype added = 0;
};
// Brings `lines`, the lines of the text before an edit, up to date with `text`, in which `added`
// units now stand at `position` in place of `removed` old ones. Only the lines around the edit are
// read again, up to the first line after it that reads as before; an edit that does not fit the
// lines reads the whole text.
LineSplice reparse(QList<ScriptLine> &lines, const QString &text, qsizetype position, qsizetype removed,
                   qsizetype added);
// One of several edits made at once: `added` units now stand at `position` of the new text in
// place of `removed` old ones.
struct TextSplice {
    qsizetype position = 0;
    qsizetype removed = 0;
    qsizetype added = 0;
};
// Brings `lines` up to date with `text` after several edits, given in text order and apart, in one
// pass over the lines: each edit reads the lines around it again as reparse() does, edits whose
// readings meet are read as one, and the lines between only move. The splices come in text order,
// `first` counted in the new lines. Edits that do not fit the lines read the whole text.
QList<LineSplice> reparse(QList<ScriptLine> &lines, const QString &text, const QList<TextSplice> &edits);
// How one line (without "\n") reads when the line before leaves the dialogue block as `dialogue`
// says and the line after has text or not; `dialogue` becomes what the line leaves for the next.
ScriptLine classifyLine(const QString &line, bool &dialogue, bool nextHasText);
QString characterName(const QString &cueText);

QList<ScriptScene> scenes(const QList<ScriptLine> &lines, qsizetype length);
// The scenes of a text, as scenes(lines(text), text.size()) gives them, read line by line without
// keeping the lines: for callers that need the scenes alone.
QList<ScriptScene> scenes(const QString &text);
// Where the scenes of a text start, found from the heading lines alone without classifying the
// others: the locations of scenes(lines(text), text.size()), much sooner.
QList<qsizetype> sceneStarts(const QString &text);
// Appends the scene starts among the lines starting from `from` (a line start) up to before `to`.
void appendSceneStarts(QList<qsizetype> &starts, const QString &text, qsizetype from, qsizetype to);
// The scene of the text that starts at `start` (one of sceneStarts) and ends at `end` (the next
// start or the text's end), numbered `number`, as scenes(lines(text), text.size()) gives it, from
// its own lines and the one after it.
ScriptScene sceneAt(const QString &text, qsizetype start, qsizetype end, int number);
// The scenes of a text with only what pairs them with their stable ids: number, title, range and
// summary as scenes(lines(text), text.size()) gives them, read up to each scene's first line of
// action; cast, words and lengths stay empty.
QList<ScriptScene> sceneOutlines(const QString &text);
// The same from the text's scene starts, found already.
QList<ScriptScene> sceneOutlines(const QString &text, const QList<qsizetype> &starts);
double pageUnits(const ScriptLine &line);
qint64 wordCount(const QString &text);

// The line's markup so that it reads as the chosen element.
QString marked(const QString &text, Element element);
// Swaps a scene with its neighbour; the new text and the moved scene's new number, or nothing.
std::optional<std::pair<QString, int>> moveScene(const ScriptScene &scene, int step, const QString &text,
                                                 const QList<ScriptScene> &scenes);
// Every "\r\n", then every remaining "\r", becomes "\n".
QString normalize(const QString &text);

} // namespace Screenplay

#pragma once

#include "model/common.h"
#include "model/element.h"
#include "model/screenplay.h"

#include <QColor>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <utility>

// The editor's rules that need no widget: line lookup, what Return and Tab do, how a line is
// rewritten as an element, which lines an edit touched and how each line kind is laid out.
namespace ScriptEditing {

// The text as the editor holds it: only "\r\n" and a lone "\r" become "\n"; every other character
// stays as it is (U+2028 and U+2029 included), so the text read back equals the script and no
// update reloads the editor.
QString editorText(const QString &text);

// The text document cannot hold three units as themselves: U+2029 is its paragraph break, and it
// takes U+FDD0 and U+FDD1 for the marks of its frames (made paragraph breaks on the way in), while
// a script's lines end at "\n" alone. In the document each is held as a stand-in, one unit for one
// unit, so that positions in the document and in the text stay the same: three units the text
// does not hold, chosen for it, noncharacters first. U+2028 needs none: the document keeps it
// inside its paragraph.
class StandIns {
public:
    // Stand-ins that the text holds none of.
    static StandIns forText(QStringView text);
    // Whether the text holds none of these stand-ins.
    bool fit(QStringView text) const;
    // The text as the document holds it.
    QString documentForm(const QString &text) const;
    // Turns text read from the document (its paragraph breaks as U+2029) back into the editor's
    // text, in place.
    void readBack(QString &document) const;
    // The units the document cannot hold, and the stand-in of each, in the same order.
    static constexpr std::array<char16_t, 3> held{0x2029, 0xFDD0, 0xFDD1};
    const std::array<char16_t, 3> &units() const { return m_units; }

private:
    std::array<char16_t, 3> m_units{0xFDD2, 0xFDD3, 0xFDD4};
};

// A line of the text longer than `longest` is held in the document as several paragraphs, so that
// the text system never lays out, shapes or measures more than one piece of it at a time: a key in a
// paragraph of megabytes costs what a key in a short one does. A cut is a text position strictly
// inside a line before which the document holds a paragraph break of its own; the text itself never
// holds anything of it. Positions in the document are those of the text moved by the cuts before.
class Pieces {
public:
    // A piece is made at most this long; one that typing grew past twice this is cut again.
    static constexpr qsizetype longest = 2000;

    // The cuts that make pieces of the part [from, to) of a line: after the last space within the
    // last quarter of each piece's room, else at the room's end, moved back off a surrogate's second
    // half or a combining mark. None when the part is within `longest`.
    static QList<qsizetype> cutsOf(QStringView text, qsizetype from, qsizetype to);
    // The cuts of every line of a text longer than `longest`.
    static Pieces of(QStringView text, const QList<ScriptLine> &lines);
    // Whether a line of the text is longer than `longest`.
    static bool needed(QStringView text);

    bool isEmpty() const { return m_cuts.isEmpty(); }
    qsizetype count() const { return m_cuts.size(); }
    const QList<qsizetype> &cuts() const { return m_cuts; }

    // How many cuts lie before the text position (strictly), and at or before it.
    qsizetype before(qsizetype position) const;
    qsizetype upTo(qsizetype position) const;
    // The text position in the document: before a paragraph break of a cut there, at the end of the
    // piece before; `after` puts it after that break, at the start of the next piece.
    qsizetype toDocument(qsizetype position, bool after = false) const
    {
        return position + (after ? upTo(position) : before(position));
    }
    // The document position in the text; a cut's paragraph break and the start of the piece after it
    // are the cut's position.
    qsizetype toText(qsizetype position) const;
    // Whether the document position holds the paragraph break of a cut.
    bool isBreak(qsizetype documentPosition) const;

    // A change of the document, [position, position + removed) become [position, position + added),
    // taken into the cuts: the breaks it removed go, those after it move with the text. The same change
    // of the text: its position and how many units of the text it removed.
    std::pair<qsizetype, qsizetype> take(qsizetype position, qsizetype removed, qsizetype added);
    // Puts a cut in / takes one out, keeping them in order.
    void insert(qsizetype cut);
    void remove(qsizetype cut);

    // The document's text with the cuts' breaks taken out.
    QString withoutBreaks(const QString &document) const;
    // The text with a paragraph break before each cut.
    QString withBreaks(const QString &text) const;

private:
    QList<qsizetype> m_cuts;
};

// The parsed line holding a position: the last line starting at or before it. A position past the
// end finds the last line; a negative position or an empty parse finds none.
const ScriptLine *lineAt(const QList<ScriptLine> &parsed, qsizetype position);

// The position just before the line's "\n" (or the end of the text on the last line).
inline qsizetype lineEnd(const ScriptLine &line) { return line.range.location + line.raw.size(); }

// What Return inserts at the caret, or nothing when the key takes its standard meaning (a single
// line end): the caret must stand, with no selection, at the end of a line that has an element and
// display text.
std::optional<QString> returnInsertion(const QList<ScriptLine> &parsed, TextRange selection);

// The Tab cycle, wrapping from the last to the first.
const QList<Element> &tabCycle();
// The element Tab turns a line into; a line without an element counts as action.
Element tabTarget(const std::optional<Element> &current);

// A rewrite of one line: replace `range` with `replacement`; when `caret` is set, put the caret there
// afterwards (otherwise it ends after the replacement).
struct LineRewrite {
    TextRange range;
    QString replacement;
    std::optional<qsizetype> caret;
    friend bool operator==(const LineRewrite &, const LineRewrite &) = default;
};

// The rewrite that makes the line at `location` read as `element`, adding the "@CHARACTER" cue above
// a dialogue or parenthetical line outside a dialogue block and an empty line above a new cue inside
// one. Nothing when no line holds the location.
std::optional<LineRewrite> rewrite(const QList<ScriptLine> &parsed, qsizetype location, Element element);

inline const QString cuePlaceholder = QStringLiteral("@CHARACTER\n");

// One edit of the text: the edited range in the text after the edit, and the change in length.
struct CharacterEdit {
    TextRange range;
    qsizetype delta = 0;
};

// The run [first, end) of `after` lines whose styling an edit can have changed: lines before the
// edit and lines after it whose text and element are unchanged keep their styling. Every line when
// no single edit is known.
std::pair<qsizetype, qsizetype> restyleRun(const QList<ScriptLine> &before, const QList<ScriptLine> &after,
                                           const std::optional<CharacterEdit> &edit, bool multipleEdits);

// How a line kind is laid out at a text size and column width.
struct LineStyle {
    bool bold = false;
    bool indented = false;    // false: indents and alignment are left to the defaults
    double leftIndent = 0;    // first-line and head indent
    double rightIndent = 0;   // inset from the trailing edge of the column
    bool alignRight = false;
    double lineHeight = 0;    // minimum and maximum line height
};

// The indent scale: indents are set for 13-point text in a 432-point column and shrink with a
// narrower column or a smaller font.
double indentScale(double fontSize, double contentWidth);
double lineHeight(double fontSize);
LineStyle lineStyle(const std::optional<Element> &kind, double fontSize, double contentWidth);

// Colours of the paper; the page and the text are the palette's `paper` and `ink`.
QColor paper();
QColor ink();
QColor selectionBackground(bool dark);
QColor tagHighlight();
QColor shownMarker();

} // namespace ScriptEditing

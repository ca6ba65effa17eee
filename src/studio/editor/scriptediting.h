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

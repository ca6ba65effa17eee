// Scene ids and tags carried by the text itself: every scene id is a mark on its heading's first
// character and every tag range a mark on its words, moved through each edit whose place is known.
#pragma once

#include "model/planning.h"
#include "model/screenplay.h"

#include <QList>
#include <QSet>
#include <QUuid>
#include <QStringView>

// How the script changed, as the one who changed it knows: the runs that turn the text before into
// the text after, each at a position of the text before where `removed` units gave way to `added`
// ones, in text order and apart; and whether a key typed it.
struct ScriptRuns {
    QList<Screenplay::TextSplice> runs;
    bool keystroke = false;
    // Each run rewrites its text where it stands (find and replace): a mark in a changed stretch of
    // lines stays on the line of the same rank in what replaced it, rather than leaving with the text.
    bool inPlace = false;
};

// The most texts taken out that a plan remembers, newest first.
inline constexpr qsizetype rememberedTakenTexts = 32;
// The most scene ids a plan keeps waiting for their heading line.
inline constexpr qsizetype rememberedWaitingScenes = 4096;

// The set of a list of scene ids, made again only when the list is another: typing keeps the ids,
// and a long script's set cost more to build on every key than the work it serves.
const QSet<QUuid> &sceneIDSet(const QList<QUuid> &ids);

// Whether the runs turn a text of length `before` into one of length `after`: in text order, apart,
// inside the text, each changing something.
bool runsFit(const QList<Screenplay::TextSplice> &runs, qsizetype before, qsizetype after);

// Where a position of the text before the runs stands after them: moved by the runs before it, and
// inside one at the same offset of what replaced it, at most its end. Text put in right at the
// position comes after it, as a caret stays before what is typed.
qsizetype carriedThrough(const QList<Screenplay::TextSplice> &runs, qsizetype position);

// Whether the plan's ids can be carried by the text: one distinct id per scene of the text before.
bool marksFollow(const Planning &planning, const QList<ScriptScene> &oldScenes);

// Carries the plan's scene ids and tag ranges through the edit; `oldScenes` are the scenes of
// `before` (paired with the plan's ids by position, see marksFollow), `newScenes` those of `after`
// (titles, summaries and ranges read). The marks move with the text: text put in at a mark goes
// before it, text replaced within a line hands its marks to the text that replaces it, and text
// taken out over a line end, or all of a line's text, takes its marks along, to give them back when
// the same text comes back (a keystroke only where it left). A heading line owns the id whose mark stands at its start, else
// its first; the other ids wait for a line of their own. A heading without a mark gets a new id,
// or, when no key typed it, the id of a scene that left the script with that heading and first
// action line, when there is exactly one. Tags stay on their words while those are untouched and
// belong to the scene that holds them; a tag whose words the edit changed needs review and is
// found again where they stood once they stand there again. With `trackTags` false the tags are
// left alone. Anchors and the headings noted on shoot days follow the ids.
void followEdit(Planning &planning, QStringView before, const QList<ScriptScene> &oldScenes, QStringView after,
                const QList<ScriptScene> &newScenes, const ScriptRuns &edit, bool trackTags = true);

// After a change that gave the scenes their ids by other means (a restore, a move): marks of ids
// that now have a scene are dropped, waiting marks are carried through the runs (dropped where a
// run took their text) and taken-out texts keep their place; tags outside every scene need review.
void carryWaitingMarks(Planning &planning, const QList<Screenplay::TextSplice> &runs, QStringView before);

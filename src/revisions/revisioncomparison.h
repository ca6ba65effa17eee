// Comparing two versions of a project's script scene by scene, and the rules of the sheet that shows it.
#pragma once

#include "model/draft.h"
#include "model/screenplay.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// One side of a compared scene.
struct RevisionPart {
    std::optional<ScriptScene> scene;  // none for the text before the first scene
    QString text;                      // trimmed of line ends at both ends only
    friend bool operator==(const RevisionPart &, const RevisionPart &) = default;
};

// Which scene of a version a change is about: its stable id (none for the text before the first
// scene) and, for an id that a version lists more than once, which appearance it is (from 0).
struct RevisionKey {
    std::optional<QUuid> id;
    int occurrence = 0;
    friend bool operator==(const RevisionKey &, const RevisionKey &) = default;
};
size_t qHash(const RevisionKey &key, size_t seed = 0);

// One scene that was added, removed, edited or moved, with what it touches in production today.
struct RevisionChange {
    std::optional<QUuid> id;
    int occurrence = 0;                 // 0 but for a repeated id's later appearances
    std::optional<RevisionPart> before;  // none: added
    std::optional<RevisionPart> after;   // none: removed
    bool reordered = false;             // changed its place among the scenes both versions share
    int tagCount = 0;
    int shotCount = 0;
    QStringList shootDays;              // names, by date
    std::optional<ScriptScene> currentScene;

    RevisionKey key() const { return {id, occurrence}; }
    // The To title, else the From title, else "Before the First Scene".
    QString heading() const;
    // "Added", "Removed", "Edited", "Moved" or "Edited and Moved".
    QString summary() const;
    // Tags, shots and shoot days joined by "  ·  "; empty when the change touches none.
    QString impact() const;
    friend bool operator==(const RevisionChange &, const RevisionChange &) = default;
};

// The changed scenes between two versions, nothing standing for the current script: the text
// before the first scene, then the To version's scenes in order, then the removed ones in From
// order. Scenes are paired by stable id, so a rewritten or moved scene is still the same scene;
// as few scenes as possible count as moved. An id listed more than once in a version is paired
// once per appearance (the first with the first); an appearance without a partner is added or
// removed, and production figures go with the first appearance only. Reads the project only.
QList<RevisionChange> revisionChanges(const Draft &draft, const std::optional<Snapshot> &from,
                                      const std::optional<Snapshot> &to);

// The rules of the Compare Revisions sheet.
namespace RevisionComparison {

// The version a picker value names: the first snapshot with that id, else none (the current script).
std::optional<Snapshot> version(const Draft &draft, const std::optional<QUuid> &snapshotID);
// The From version when the sheet opens: the requested snapshot, else the newest, else the current
// script. A requested id that names no snapshot gives the current script.
std::optional<QUuid> initialFrom(const Draft &draft, const std::optional<QUuid> &requested);

// The changes listed: all of them, or only those that touch a tag, shot or shoot day.
QList<RevisionChange> shown(const QList<RevisionChange> &changes, bool productionOnly);
// "1 change", else the count and "changes".
QString countLabel(qsizetype count);
// The title shown in place of an empty list.
QString emptyTitle(bool productionOnly);

// The card's second line: the summary and the impact, whichever are not empty, joined by "  ·  ".
QString detailLine(const RevisionChange &change);
// "Before → After" when both sides have a scene whose headings differ beyond letter case.
std::optional<QString> headingChange(const RevisionChange &change);
// "Scene 3 → 5" for a moved scene with a scene on both sides.
std::optional<QString> sceneMove(const RevisionChange &change);

// One line of a Before or After column.
struct MarkedLine {
    QString text;
    bool marked = false;  // removed (Before) or inserted (After)
    friend bool operator==(const MarkedLine &, const MarkedLine &) = default;
};

// The two columns of an unfolded card: both texts split on "\n" (an empty text has no lines) and
// marked by a shortest line difference, by position.
struct SideBySide {
    QList<MarkedLine> before;
    QList<MarkedLine> after;
};
SideBySide sideBySide(const QString &before, const QString &after);

// A line as its row shows it: "− " or "+ " before a marked line, a single space for an empty one.
QString rowText(const MarkedLine &line, bool before);

} // namespace RevisionComparison

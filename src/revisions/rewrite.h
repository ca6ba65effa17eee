// What the rewrite sheet shows and does: its replacement list, labels, enable rules and the two rewrites.
#pragma once

#include "model/draft.h"
#include "model/scriptreplacement.h"
#include "revisions/characterrename.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace Rewrite {

// The snapshots the two rewrites take first.
inline constexpr char16_t beforeReplaceName[] = u"Before Find & Replace";
inline constexpr char16_t beforeRenameName[] = u"Before Renaming Character";

// One replacement per occurrence of the query (matched literally; case and accents ignored unless
// `matchCase`), in text order, leaving out the occurrences that already read exactly as the
// replacement text. An empty query lists nothing.
QList<ScriptReplacement> replacements(const QString &source, const QString &query, const QString &replacement,
                                      bool matchCase);
// The list without the unticked occurrences (by id), in list order.
QList<ScriptReplacement> selected(const QList<ScriptReplacement> &listed, const QSet<qsizetype> &omitted);

// "3 of 12 replacements selected": the same words for every count.
QString countText(qsizetype selected, qsizetype listed);
// The empty list's title: "Enter text to find" for an empty query, else "No replacements to preview".
QString emptyListTitle(const QString &query);

// Scene starts for labelling many rows: each label is a binary search, not a walk of the scenes.
class SceneLabels {
public:
    explicit SceneLabels(const QList<ScriptScene> &scenes) : m_scenes(scenes) {}
    // "Scene 3 · INT. BARN - DAWN" for the last scene starting at or before the location, or
    // "Before the first scene".
    QString at(qsizetype location) const;

private:
    QList<ScriptScene> m_scenes;
};

// The rename plan's counts: "2 dialogue cues  ·  1 cast breakdowns  ·  0 shoot days".
QString planSummary(const CharacterRenamePlan &plan);
// The merge note of a plan onto an existing name, empty otherwise; it names the conflicting days.
QString mergeNote(const CharacterRenamePlan &plan);

// Why the selected replacements cannot be made now, or nothing when they can: `listedFrom` is the
// script text the list was built from.
std::optional<QString> replaceProblem(const Draft &draft, const QString &listedFrom,
                                      const QList<ScriptReplacement> &selected);
// Keeps the script as the snapshot "Before Find & Replace", then makes the replacements; neither
// happens when the set would not change the text or does not fit it. True when it changed.
bool replaceSelected(Draft &draft, const QList<ScriptReplacement> &selected);

// Why the plan cannot be applied now (the script changed since it was made), or nothing.
std::optional<QString> renameProblem(const Draft &draft, const CharacterRenamePlan &plan, const QString &from);
// Keeps the script as the snapshot "Before Renaming Character" when the plan changes cues, then
// applies the plan; nothing at all when the plan no longer fits. True when it was applied.
bool renameCharacter(Draft &draft, const CharacterRenamePlan &plan, const QString &from, const QString &to);

} // namespace Rewrite

// What the rewrite sheet shows and does: its replacement list, labels, enable rules and the two rewrites.
#pragma once

#include "model/draft.h"
#include "model/scriptreplacement.h"
#include "revisions/characterrename.h"
#include "revisions/search.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace Rewrite {

// The snapshots the two rewrites take first.
inline constexpr char16_t beforeReplaceName[] = u"Before Find & Replace";
inline constexpr char16_t beforeRenameName[] = u"Before Renaming Character";

// One replacement per occurrence of the query (matched literally; case and accents ignored unless
// `matchCase`), in text order, leaving out the occurrences that already read exactly as the
// replacement text. An empty query lists nothing.
QList<ScriptReplacement> replacements(const QString &source, const QString &query, const QString &replacement,
                                      bool matchCase);
// The same over a script folded for searching already.
QList<ScriptReplacement> replacements(const Screenplay::FoldedText &script, const QString &query,
                                      const QString &replacement, bool matchCase);
// The list without the unticked occurrences (by id), in list order.
QList<ScriptReplacement> selected(const QList<ScriptReplacement> &listed, const QSet<qsizetype> &omitted);

// Replacements kept as their ranges and texts rather than one record each: a one-letter query lists
// a few hundred thousand occurrences, and a record each costs more than finding them. Row i
// replaces `ranges[i]` with `texts[i]`, or with `text` when `texts` is empty.
struct Listing {
    QList<TextRange> ranges; // in text order
    QString text;
    QStringList texts;

    Listing() = default;
    Listing(QList<TextRange> ranges, QString text) : ranges(std::move(ranges)), text(std::move(text)) {}
    explicit Listing(const QList<ScriptReplacement> &replacements);

    qsizetype size() const { return ranges.size(); }
    bool isEmpty() const { return ranges.isEmpty(); }
    ScriptReplacement at(qsizetype row) const { return {ranges.at(row), texts.isEmpty() ? text : texts.at(row)}; }
    // Whether a row has this id (the location where its range starts).
    bool contains(qsizetype id) const;
    QList<ScriptReplacement> replacements() const;

    friend bool operator==(const Listing &, const Listing &) = default;
};
// Which listed replacements are ticked, by id: every one but the exceptions, or after Clear
// Selection none but the exceptions. Kept as the exceptions alone, as a list can hold a few hundred
// thousand rows and clearing them one id at a time would take longer than a frame.
struct Ticks {
    bool noneByDefault = false;
    QSet<qsizetype> exceptions;

    bool includes(qsizetype id) const { return exceptions.contains(id) == noneByDefault; }
    void set(qsizetype id, bool included)
    {
        if (included == noneByDefault)
            exceptions.insert(id);
        else
            exceptions.remove(id);
    }

    friend bool operator==(const Ticks &, const Ticks &) = default;
};
// The listing's ticked replacements, in list order, and their count.
QList<ScriptReplacement> selected(const Listing &listed, const Ticks &ticks);
qsizetype selectedCount(const Listing &listed, const Ticks &ticks);

// "3 of 12 replacements selected": the same words for every count.
QString countText(qsizetype selected, qsizetype listed);
// The empty list's title: "Enter text to find" for an empty query, else "No replacements to preview".
QString emptyListTitle(const QString &query);

// What the sheet shows, each part worked out again only when its own inputs change: a key in the
// replacement field filters the occurrences found before, a key in the new-name field plans the
// rename over the cues read before, and a render with nothing changed does nothing.
class Derived {
public:
    // The replacement list of the query over the folded script; it shares the found ranges while
    // none of them already reads as the replacement.
    const Listing &replacements(const Screenplay::FoldedText &script, const QString &query,
                                                 const QString &replacement, bool matchCase);
    // The project's renameable characters.
    const QStringList &characters(const Draft &draft);
    // The plan to rename `from` to the typed name, or nothing (see characterRename).
    const std::optional<CharacterRenamePlan> &plan(const Draft &draft, const QString &from, const QString &to);

private:
    // What the rename reads of the project; the lists share their data with the project's own
    // while it does not change them, so comparing them costs next to nothing.
    struct RenameInputs {
        QString source;
        QMap<QUuid, Breakdown> breakdowns;
        std::optional<QList<ShootDay>> shootDays;
        friend bool operator==(const RenameInputs &, const RenameInputs &) = default;
    };
    static RenameInputs renameInputs(const Draft &draft);
    // The script's lines and cues, read once per version of the text.
    void readScript(const QString &source);

    struct Found {
        QString source;
        QString query;
        bool matchCase = false;
        QList<TextRange> ranges;
    };
    std::optional<Found> m_found;
    std::optional<QString> m_listedReplacement;
    Listing m_listed;

    std::optional<QString> m_readSource;
    QList<ScriptLine> m_lines;
    CueIndex m_cues;
    std::optional<RenameInputs> m_charactersFrom;
    QStringList m_characters;
    struct PlanKey {
        RenameInputs inputs;
        QString from;
        QString to;
        friend bool operator==(const PlanKey &, const PlanKey &) = default;
    };
    std::optional<PlanKey> m_plannedFrom;
    std::optional<CharacterRenamePlan> m_plan;
};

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
// happens when the set would not change the text or does not fit it. True when it changed. `read`
// as for applyReplacements.
bool replaceSelected(Draft &draft, const QList<ScriptReplacement> &selected, const ScriptAnalysis *read = nullptr);

// Why the plan cannot be applied now (the script changed since it was made), or nothing.
std::optional<QString> renameProblem(const Draft &draft, const CharacterRenamePlan &plan, const QString &from);
// Keeps the script as the snapshot "Before Renaming Character" when the plan changes cues, then
// applies the plan; nothing at all when the plan no longer fits. True when it was applied.
bool renameCharacter(Draft &draft, const CharacterRenamePlan &plan, const QString &from, const QString &to,
                     const ScriptAnalysis *read = nullptr);

} // namespace Rewrite

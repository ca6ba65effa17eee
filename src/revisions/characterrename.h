// Renaming a character through the cues, the breakdown cast, the shoot-day calls and the character bible.
#pragma once

#include "model/analysis.h"
#include "model/draft.h"
#include "model/screenplay.h"
#include "model/scriptreplacement.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// What renaming one character will change, planned without touching the project. Its cue ranges
// belong to the script it was planned on.
struct CharacterRenamePlan {
    QList<ScriptReplacement> cues;                 // one per cue of the old name, in script order
    QMap<QUuid, QString> cast;                     // scene id: the breakdown's whole new cast text
    QMap<QUuid, QMap<QString, QString>> callTimes; // shoot-day id: the day's whole new cast calls
    bool existingName = false;                     // the new name is a character already: a merge
    int callTimeConflicts = 0;                     // days where both names had differing call times

    int changeCount() const { return int(cues.size() + cast.size() + callTimes.size()); }
    friend bool operator==(const CharacterRenamePlan &, const CharacterRenamePlan &) = default;
};

// The typed name as the rename writes it: white space runs (line ends too) become one space, the
// ends are trimmed, and the whole is upper-cased.
QString renamedCharacterName(const QString &typed);

// The names the user can rename, distinct and in plain order: cue names upper-cased, the names of
// every stored breakdown's cast upper-cased, and the shoot days' call-time keys as typed.
QStringList renameableCharacters(const Draft &draft);

// The plan to rename `from` (one of the renameable names) to the typed name, or nothing when the
// new name is blank, the same as `from`, has no letter, or holds "(", ")", ",", a control character
// or a mark that changes the direction of text (U+202E and the like).
std::optional<CharacterRenamePlan> characterRename(const Draft &draft, const QString &from, const QString &to);

// The cue lines of a script by character name (as Screenplay::characterName gives it), read once
// per version of the script so that planning a rename visits only the old name's cues.
class CueIndex {
public:
    CueIndex() = default;
    // The lines must be Screenplay::lines of the text, or its Screenplay::cueLines.
    explicit CueIndex(const QList<ScriptLine> &lines);
    // The positions in the lines of the cues of exactly that name, in script order.
    QList<qsizetype> cuesOf(const QString &name) const { return m_cues.value(name); }
    // Every cue name, upper-cased, without repeats.
    const QSet<QString> &upperNames() const { return m_upperNames; }

private:
    QHash<QString, QList<qsizetype>> m_cues;
    QSet<QString> m_upperNames;
};

// The renameable characters from the script's cues already indexed.
QStringList renameableCharacters(const Draft &draft, const CueIndex &cues);

// The plan from the script already read: `lines` are Screenplay::lines (or cueLines) of the
// project's script, `cues` their index and `renameable` the project's renameableCharacters.
std::optional<CharacterRenamePlan> characterRename(const Draft &draft, const QList<ScriptLine> &lines,
                                                   const CueIndex &cues, const QStringList &renameable,
                                                   const QString &from, const QString &to);

// Whether the plan's cues still stand where it found them: they fit the script and, when the old
// name is given, each still reads as it (letter case aside).
bool renameFits(const Draft &draft, const CharacterRenamePlan &plan, const std::optional<QString> &from);

// Applies the plan whole, or nothing of it: when its cues no longer fit the script (it changed
// since the plan was made) neither the script nor the breakdowns, calls or bible change. The bible
// entry is renamed when both names are given. True when the plan was applied.
// `read` as for applyReplacements.
bool applyCharacterRename(Draft &draft, const CharacterRenamePlan &plan, const std::optional<QString> &from,
                          const std::optional<QString> &to, const ScriptAnalysis *read = nullptr);

// Moves the bible entry of `from` to `to` (both upper-cased). When `to` has an entry already, the
// old entry's details fill that entry's empty fields and the old entry goes; nothing without an
// entry for `from`.
void renameCharacterBible(Draft &draft, const QString &from, const QString &to);

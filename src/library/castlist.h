// The rules of the cast panel and the character bible sheet: which characters, and their texts.
#pragma once

#include "model/analysis.h"
#include "model/draft.h"

#include <QList>
#include <QString>

#include <optional>

namespace CastList {

// The script's statistics rows whose name contains the query, case ignored; order kept.
QList<CharacterStat> stats(const QList<CharacterStat> &all, const QString &query);
// "12 cues · 340 dialogue words · 5 scenes" on a card; the sheet spaces its dots wider.
QString countsLine(const CharacterStat &stat, bool wide = false);
// Role, age and traits, trimmed, the empty ones left out, joined by "  ·  ".
QString summary(const CharacterBibleEntry &entry);
// The sheet's row: exactly the upper-cased name, else the name with case ignored.
std::optional<CharacterStat> stat(const QList<CharacterStat> &all, const QString &name);
// The parsed scenes the character speaks in, in script order; numbers without a scene are skipped.
QList<ScriptScene> scenes(const CharacterStat &stat, const QList<ScriptScene> &scenes);

// One cast card: the name, its counts line and bible summary (empty for an entry without
// details). A character who speaks in a scene offers Sides and shows the chips of the scenes found.
struct Card {
    QString name;
    QString counts;
    QString summary;
    bool offersSides = false;
    QList<ScriptScene> scenes;
    friend bool operator==(const Card &, const Card &) = default;
};
// The cards of the characters the query keeps, in statistics order.
QList<Card> cards(const Draft &draft, const ScriptAnalysis &analysis, const QString &query);

// The character bible sheet of one name, as asked for.
struct Sheet {
    CharacterBibleEntry entry;
    std::optional<CharacterStat> stat;
    QList<ScriptScene> scenes;  // the parsed scenes the character speaks in
    // The entry's name as stored, else the name asked for in capitals.
    QString title;
    // "Export Cast Sides" is enabled with a scene to export, and exports under the entry's name as
    // stored, else the name asked for.
    bool canExportSides = false;
    QString sidesName;
};
Sheet sheet(const Draft &draft, const ScriptAnalysis &analysis, const QString &name);

struct EmptyState {
    QString title;
    QString description;
};
EmptyState emptyState(const QString &query);

} // namespace CastList

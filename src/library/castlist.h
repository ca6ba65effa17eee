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

struct EmptyState {
    QString title;
    QString description;
};
EmptyState emptyState(const QString &query);

} // namespace CastList

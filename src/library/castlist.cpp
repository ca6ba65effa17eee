// The cast panel's filter, texts and the bible sheet's statistics lookup.
#include "library/castlist.h"

#include "model/common.h"
#include "model/strings.h"

#include <QSet>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace CastList {

QList<CharacterStat> stats(const QList<CharacterStat> &all, const QString &query)
{
    if (query.isEmpty())
        return all;
    QList<CharacterStat> kept;
    for (const CharacterStat &stat : all) {
        if (Strings::containsIgnoringCase(stat.name, query))
            kept.append(stat);
    }
    return kept;
}

QString countsLine(const CharacterStat &stat, bool wide)
{
    const QString dot = wide ? u"  \u00B7  "_s : u" \u00B7 "_s;
    return u"%1 cues%4%2 dialogue words%4%3 scenes"_s.arg(QString::number(stat.cues), QString::number(stat.dialogueWords),
                                                          QString::number(stat.sceneCount()), dot);
}

QString summary(const CharacterBibleEntry &entry)
{
    QStringList parts;
    for (const QString *field : {&entry.role, &entry.age, &entry.traits}) {
        if (const std::optional<QString> text = Strings::nilIfEmpty(*field))
            parts << *text;
    }
    return parts.join(u"  \u00B7  "_s);
}

std::optional<CharacterStat> stat(const QList<CharacterStat> &all, const QString &name)
{
    const QString upper = Strings::upper(name);
    for (const CharacterStat &row : all) {
        if (row.name == upper)
            return row;
    }
    for (const CharacterStat &row : all) {
        if (Strings::caseInsensitiveEquals(row.name, name))
            return row;
    }
    return std::nullopt;
}

QList<ScriptScene> scenes(const CharacterStat &stat, const QList<ScriptScene> &scenes)
{
    const QSet<int> numbers(stat.sceneNumbers.cbegin(), stat.sceneNumbers.cend());
    QList<ScriptScene> result;
    for (const ScriptScene &scene : scenes) {
        if (numbers.contains(scene.number))
            result.append(scene);
    }
    return result;
}

EmptyState emptyState(const QString &query)
{
    if (query.isEmpty())
        return {u"No cast cues yet"_s, u"Character cues in the script appear here with dialogue stats."_s};
    return {u"No matching cast"_s, u"Try another search."_s};
}

} // namespace CastList

// The cast panel's filter, texts and the bible sheet's statistics lookup.
#include "library/castlist.h"

#include "model/bibles.h"
#include "model/common.h"
#include "model/strings.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace CastList {

// Turns the script's statistics and the draft's bible entries into what the cast panel and the
// character sheet show. cards() filters the rows with stats() and adds texts and scenes to each;
// sheet() finds one row with stat() and passes it to scenes(). Nothing is kept between calls, and
// results are returned by value. An empty query keeps every row.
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
    // %4 is the separator and stands twice in the pattern; arg() with several strings fills all
    // the places in one pass.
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
    // The exact name is tried over the whole list first, so a row that differs only in case cannot
    // win by standing earlier.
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
    // The loop follows the scene list, so the order of sceneNumbers does not matter and a number
    // listed twice gives its scene once.
    const QSet<int> numbers(stat.sceneNumbers.cbegin(), stat.sceneNumbers.cend());
    QList<ScriptScene> result;
    for (const ScriptScene &scene : scenes) {
        if (numbers.contains(scene.number))
            result.append(scene);
    }
    return result;
}

QList<Card> cards(const Draft &draft, const ScriptAnalysis &analysis, const QString &query)
{
    // Where each scene number stands, found once for the whole cast rather than once a character:
    // each card then costs its own scenes, not the script's.
    QHash<int, QList<qsizetype>> places;
    for (qsizetype k = 0; k < analysis.scenes.size(); ++k)
        places[analysis.scenes.at(k).number].append(k);
    QList<Card> cards;
    for (const CharacterStat &stat : stats(analysis.characterStats, query)) {
        const CharacterBibleEntry entry = characterBibleEntry(draft, stat.name);
        QList<qsizetype> spoken;
        // Scenes numbered 1, 2, 3 stand at 0, 1, 2, so sceneNumbers 3, 1 give 2, 0, sorted below
        // to 0, 2: script order. A number without a scene adds an empty list.
        for (int number : stat.sceneNumbers)
            spoken.append(places.value(number));
        std::sort(spoken.begin(), spoken.end());
        QList<ScriptScene> scenes;
        scenes.reserve(spoken.size());
        for (qsizetype k : std::as_const(spoken))
            scenes.append(analysis.scenes.at(k));
        // Sides depend on the listed numbers, not on the scenes found, so a card can offer them
        // and show no chips.
        cards.append({stat.name, countsLine(stat), entry.hasDetails() ? summary(entry) : QString(),
                      !stat.sceneNumbers.isEmpty(), scenes});
    }
    return cards;
}

Sheet sheet(const Draft &draft, const ScriptAnalysis &analysis, const QString &name)
{
    Sheet sheet;
    sheet.entry = characterBibleEntry(draft, name);
    sheet.stat = stat(analysis.characterStats, name);
    // Without a row the scenes stay empty, which also turns off canExportSides below.
    if (sheet.stat)
        sheet.scenes = scenes(*sheet.stat, analysis.scenes);
    sheet.title = sheet.entry.name.isEmpty() ? Strings::upper(name) : sheet.entry.name;
    sheet.canExportSides = !sheet.scenes.isEmpty();
    sheet.sidesName = sheet.entry.name.isEmpty() ? name : sheet.entry.name;
    return sheet;
}

EmptyState emptyState(const QString &query)
{
    if (query.isEmpty())
        return {u"No cast cues yet"_s, u"Character cues in the script appear here with dialogue stats."_s};
    return {u"No matching cast"_s, u"Try another search."_s};
}

} // namespace CastList

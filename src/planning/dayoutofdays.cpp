// The day-out-of-days grid's rows and marks.
#include "planning/dayoutofdays.h"

#include "model/strings.h"
#include "planning/breakdowntagrows.h"
#include "planning/shootscene.h"
#include "planning/planning.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

QString rawValue(DOODMark mark)
{
    switch (mark) {
    case DOODMark::empty: return u"\u00B7"_s;
    case DOODMark::work: return u"W"_s;
    case DOODMark::start: return u"SW"_s;
    case DOODMark::finish: return u"WF"_s;
    case DOODMark::only: return u"SWF"_s;
    }
    return {};
}

std::optional<DOODMark> parseDOODMark(const QString &raw)
{
    return parseAmong(allDOODMarks(), raw);
}

const QList<DOODMark> &allDOODMarks()
{
    static const QList<DOODMark> marks{DOODMark::empty, DOODMark::work, DOODMark::start, DOODMark::finish,
                                       DOODMark::only};
    return marks;
}

namespace DayOutOfDays {

int Row::count() const
{
    return int(std::count_if(marks.cbegin(), marks.cend(), [](DOODMark mark) { return mark != DOODMark::empty; }));
}

namespace {

QString canonical(const QString &name)
{
    return name.normalized(QString::NormalizationForm_C);
}

} // namespace

QList<Row> matrix(const Draft &draft, const QList<ScriptScene> &scenes, const QList<CharacterStat> &characters)
{
    // The days each person works, in date order: the cast of every scheduled scene, that is its
    // breakdown's cast merged with its cues (only the names matter here, not their order).
    QHash<QString, QList<qsizetype>> workDays;
    qsizetype dayCount = 0;
    if (draft.planning) {
        const Planning &planning = *draft.planning;
        const QHash<QUuid, qsizetype> positions = scenePositions(planning, scenes);
        const QList<ShootDay> days = sortedShootDays(planning);
        dayCount = days.size();
        for (qsizetype d = 0; d < days.size(); ++d) {
            for (const QUuid &id : days.at(d).sceneIDs) {
                const auto found = positions.constFind(id);
                const QStringList cues = found != positions.constEnd() ? scenes.at(*found).cast : QStringList();
                const auto breakdown = planning.breakdowns.constFind(id);
                const QStringList cast
                    = breakdown != planning.breakdowns.constEnd() ? breakdown->castIncluding(cues) : cues;
                for (const QString &name : cast) {
                    QList<qsizetype> &worked = workDays[canonical(name)];
                    if (worked.isEmpty() || worked.last() != d)
                        worked.append(d);
                }
            }
        }
    }

    QSet<QString> people;
    for (const CharacterStat &character : characters)
        people.insert(canonical(character.name));
    for (auto it = workDays.cbegin(); it != workDays.cend(); ++it)
        people.insert(it.key());
    people.remove(QString());
    QStringList ordered(people.cbegin(), people.cend());
    std::sort(ordered.begin(), ordered.end(), Strings::plainLess);

    QList<Row> rows;
    rows.reserve(ordered.size());
    for (const QString &person : std::as_const(ordered)) {
        Row row{person, QList<DOODMark>(dayCount, DOODMark::empty)};
        const QList<qsizetype> worked = workDays.value(person);
        for (qsizetype d : worked)
            row.marks[d] = DOODMark::work;
        if (worked.size() == 1) {
            row.marks[worked.first()] = DOODMark::only;
        } else if (!worked.isEmpty()) {
            row.marks[worked.first()] = DOODMark::start;
            row.marks[worked.last()] = DOODMark::finish;
        }
        rows.append(row);
    }
    return rows;
}

QString subtitle(int people, int days)
{
    if (days == 0)
        return u"Create shoot days to build a cast work grid."_s;
    return u"%1 cast  \u00B7  %2 shoot days  \u00B7  W work \u00B7 SW start \u00B7 WF finish \u00B7 SWF only day"_s.arg(people)
        .arg(days);
}

} // namespace DayOutOfDays

// The day-out-of-days grid's rows and marks.
#include "planning/dayoutofdays.h"

#include "model/planning.h"
#include "model/strings.h"
#include "planning/breakdowntagrows.h"
#include "planning/shootscene.h"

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
    // cues and its breakdown's cast (as ShootScene::cast merges them; only the names matter here).
    QHash<QString, QList<qsizetype>> workDays;
    qsizetype dayCount = 0;
    if (draft.planning) {
        const Planning &planning = *draft.planning;
        const QHash<QUuid, qsizetype> positions = scenePositions(planning, scenes);
        // The breakdowns' cast fields by scene id, read once: a hash rather than the ordered map.
        QHash<QUuid, QStringList> typedCast;
        for (auto it = planning.breakdowns.cbegin(); it != planning.breakdowns.cend(); ++it) {
            if (!it->cast.isEmpty())
                typedCast.insert(it.key(), it->castNames());
        }
        // Names repeat through the schedule: each is brought to its canonical form once.
        QHash<QString, QString> canonicalNames;
        const auto canonicalName = [&](const QString &name) {
            auto found = canonicalNames.constFind(name);
            if (found == canonicalNames.constEnd())
                found = canonicalNames.insert(name, canonical(name));
            return *found;
        };
        const QList<ShootDay> days = sortedShootDays(planning);
        dayCount = days.size();
        for (qsizetype d = 0; d < days.size(); ++d) {
            const auto work = [&](const QString &name) {
                QList<qsizetype> &worked = workDays[canonicalName(name)];
                if (worked.isEmpty() || worked.last() != d)
                    worked.append(d);
            };
            for (const QUuid &id : days.at(d).sceneIDs) {
                if (const auto found = positions.constFind(id); found != positions.constEnd()) {
                    for (const QString &name : scenes.at(*found).cast)
                        work(name);
                }
                for (const QString &name : typedCast.value(id))
                    work(name);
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

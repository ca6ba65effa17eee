// The day-out-of-days grid's rows and marks.
#include "planning/dayoutofdays.h"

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
    // Who works on each day, in date order: the cast of every scheduled scene.
    QList<QSet<QString>> working;
    if (draft.planning) {
        const Planning &planning = *draft.planning;
        const QHash<QUuid, qsizetype> positions = scenePositions(planning, scenes);
        for (const ShootDay &day : sortedShootDays(planning)) {
            QSet<QString> names;
            for (const QUuid &id : day.sceneIDs) {
                const auto found = positions.constFind(id);
                ShootScene scheduled;
                scheduled.id = id;
                if (found != positions.constEnd())
                    scheduled.scene = scenes.at(*found);
                scheduled.breakdown = planning.breakdowns.value(id);
                for (const QString &name : scheduled.cast())
                    names.insert(canonical(name));
            }
            working.append(names);
        }
    }

    QSet<QString> people;
    for (const CharacterStat &character : characters)
        people.insert(canonical(character.name));
    for (const QSet<QString> &names : std::as_const(working))
        people.unite(names);
    people.remove(QString());
    QStringList ordered(people.cbegin(), people.cend());
    std::sort(ordered.begin(), ordered.end(), Strings::plainLess);

    QList<Row> rows;
    rows.reserve(ordered.size());
    for (const QString &person : std::as_const(ordered)) {
        Row row{person, QList<DOODMark>(working.size(), DOODMark::empty)};
        qsizetype first = -1;
        qsizetype last = -1;
        for (qsizetype d = 0; d < working.size(); ++d) {
            if (working.at(d).contains(person)) {
                row.marks[d] = DOODMark::work;
                if (first < 0)
                    first = d;
                last = d;
            }
        }
        if (first >= 0 && first == last) {
            row.marks[first] = DOODMark::only;
        } else if (first >= 0) {
            row.marks[first] = DOODMark::start;
            row.marks[last] = DOODMark::finish;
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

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
    // Each person is a place in `worked`, found by their canonical name; names repeat through the
    // schedule, so each name as written is brought to its canonical form and place once.
    QHash<QString, qsizetype> placeOfCanonical;
    QList<QList<qsizetype>> worked;
    qsizetype dayCount = 0;
    if (draft.planning) {
        const Planning &planning = *draft.planning;
        const QHash<QUuid, qsizetype> positions = scenePositions(planning, scenes);
        // The breakdowns' cast fields of the scheduled scenes only, each distinct text read once:
        // breakdowns repeat their cast ("Extra, Driver"), and reading one upper-cases every name.
        // Found by hash: a search of the breakdowns' ordered map compares ids field by field down
        // the tree, for every scheduled scene.
        QHash<QUuid, const Breakdown *> withCast;
        for (auto it = planning.breakdowns.cbegin(); it != planning.breakdowns.cend(); ++it) {
            if (!it->cast.isEmpty())
                withCast.insert(it.key(), &*it);
        }
        QHash<QString, QStringList> castOfText;
        const auto typedCast = [&](const QUuid &id) {
            const Breakdown *breakdown = withCast.value(id);
            if (!breakdown)
                return QStringList();
            auto found = castOfText.constFind(breakdown->cast);
            if (found == castOfText.constEnd())
                found = castOfText.insert(breakdown->cast, breakdown->castNames());
            return *found;
        };
        QHash<QString, qsizetype> placeOfName;
        const auto placeOf = [&](const QString &name) {
            auto found = placeOfName.constFind(name);
            if (found == placeOfName.constEnd()) {
                const QString person = canonical(name);
                auto place = placeOfCanonical.constFind(person);
                if (place == placeOfCanonical.constEnd()) {
                    place = placeOfCanonical.insert(person, worked.size());
                    worked.append(QList<qsizetype>());
                }
                found = placeOfName.insert(name, *place);
            }
            return *found;
        };
        const QList<ShootDay> days = sortedShootDays(planning);
        dayCount = days.size();
        for (qsizetype d = 0; d < days.size(); ++d) {
            const auto work = [&](const QString &name) {
                const qsizetype place = placeOf(name);
                QList<qsizetype> &workDays = worked[place];
                if (workDays.isEmpty() || workDays.last() != d)
                    workDays.append(d);
            };
            for (const QUuid &id : days.at(d).sceneIDs) {
                if (const auto found = positions.constFind(id); found != positions.constEnd()) {
                    for (const QString &name : scenes.at(*found).cast)
                        work(name);
                }
                for (const QString &name : typedCast(id))
                    work(name);
            }
        }
    }

    QSet<QString> people;
    for (const CharacterStat &character : characters)
        people.insert(canonical(character.name));
    for (auto it = placeOfCanonical.cbegin(); it != placeOfCanonical.cend(); ++it)
        people.insert(it.key());
    people.remove(QString());
    QStringList ordered(people.cbegin(), people.cend());
    std::sort(ordered.begin(), ordered.end(), Strings::plainLess);

    QList<Row> rows;
    rows.reserve(ordered.size());
    for (const QString &person : std::as_const(ordered)) {
        Row row{person, QList<DOODMark>(dayCount, DOODMark::empty)};
        const auto place = placeOfCanonical.constFind(person);
        const QList<qsizetype> workDays = place == placeOfCanonical.constEnd() ? QList<qsizetype>() : worked.at(*place);
        for (qsizetype d : workDays)
            row.marks[d] = DOODMark::work;
        if (workDays.size() == 1) {
            row.marks[workDays.first()] = DOODMark::only;
        } else if (!workDays.isEmpty()) {
            row.marks[workDays.first()] = DOODMark::start;
            row.marks[workDays.last()] = DOODMark::finish;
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

// The stripboard's and the schedule dock's rules.
#include "planning/stripboard.h"

#include "model/strings.h"
#include "planning/breakdowntagrows.h"
#include "planning/projectplanning.h"
#include "planning/shootscene.h"
#include "planning/shootschedule.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Stripboard {

namespace {

// Scene headings repeat through a script ("INT. KITCHEN - DAY"): what a heading says is read once
// for each distinct one.
class Headings {
public:
    // The heading is the whole key, so this holds only while stripBand gives the same answer for
    // every scene with the same title. Each caller makes its own Headings, so no entry outlives
    // one call.
    StripBand band(const ScriptScene &scene)
    {
        auto found = m_bands.constFind(scene.title);
        if (found == m_bands.constEnd())
            found = m_bands.insert(scene.title, scene.stripBand());
        return *found;
    }

    QString location(const ScriptScene &scene)
    {
        auto found = m_locations.constFind(scene.title);
        if (found == m_locations.constEnd())
            found = m_locations.insert(scene.title, scene.location());
        return *found;
    }

private:
    QHash<QString, StripBand> m_bands;
    QHash<QString, QString> m_locations;
};

} // namespace

QString rawValue(Sort sort)
{
    switch (sort) {
    case Sort::script: return u"Script Order"_s;
    case Sort::eighths: return u"Longest First"_s;
    case Sort::location: return u"By Location"_s;
    }
    return {};
}

std::optional<Sort> parseSort(const QString &raw)
{
    return parseAmong(allSorts(), raw);
}

const QList<Sort> &allSorts()
{
    static const QList<Sort> sorts{Sort::script, Sort::eighths, Sort::location};
    return sorts;
}

// --- header and strips ----------------------------------------------------------------------------

QString pagesText(double pages)
{
    // Zero has its own text because the one-decimal branch below would otherwise format it.
    if (pages == 0)
        return u"0 pages"_s;
    // The test uses the unrounded number: 9.96 is still formatted with one decimal, 12.4 with
    // none.
    return Strings::fixed(pages, pages >= 10 ? 0 : 1) + u" pages"_s;
}

QString summaryLine(const ScriptAnalysis &analysis)
{
    return u"%1 eighths  \u00B7  %2  \u00B7  ~%3 min"_s.arg(analysis.eighths)
        .arg(pagesText(analysis.pages))
        .arg(analysis.runtimeMinutes());
}

// Filters first, then orders what is left; no band means every scene stays. Script order keeps the
// order of the incoming list and does not sort by number.
QList<ScriptScene> visible(const QList<ScriptScene> &scenes, const std::optional<StripBand> &band, Sort sort)
{
    Headings headings;
    QList<ScriptScene> shown;
    shown.reserve(scenes.size());
    for (const ScriptScene &scene : scenes) {
        if (!band || headings.band(scene) == *band)
            shown.append(scene);
    }
    switch (sort) {
    case Sort::script: break;
    case Sort::eighths:
        // Equal lengths fall back to the lower scene number, and the stable sort keeps the
        // incoming order if the numbers are equal too.
        std::stable_sort(shown.begin(), shown.end(), [](const ScriptScene &a, const ScriptScene &b) {
            return a.eighths != b.eighths ? a.eighths > b.eighths : a.number < b.number;
        });
        break;
    case Sort::location: {
        // Scenes share a handful of locations: each one is upper-cased, normalised and ranked once,
        // and the scenes are then ordered by rank and number, with no text compared per pair.
        QStringList sceneLocations;
        sceneLocations.reserve(shown.size());
        QHash<QString, int> rankOf;
        // Collects the distinct spellings as keys, with 0 as a placeholder rank. sceneLocations
        // runs parallel to shown, so shown must not be reordered before placed has been built from
        // both.
        for (const ScriptScene &scene : std::as_const(shown)) {
            sceneLocations.append(headings.location(scene));
            rankOf.insert(sceneLocations.last(), 0);
        }
        struct Keyed {
            QString key;
            QString location;
        };
        QList<Keyed> locations;
        locations.reserve(rankOf.size());
        for (auto it = rankOf.cbegin(); it != rankOf.cend(); ++it)
            locations.append(Keyed{Strings::upper(it.key()).normalized(QString::NormalizationForm_C), it.key()});
        // The rows come out of a hash in no fixed order, and equal keys may land either way round.
        // That does not show in the result, since equal keys get one rank.
        std::sort(locations.begin(), locations.end(),
                  [](const Keyed &a, const Keyed &b) { return Strings::plainCompare(a.key, b.key) < 0; });
        // Locations that differ only in case share a key, and so a rank.
        for (qsizetype i = 0, rank = 0; i < locations.size(); ++i) {
            // The rank grows only where the key changes: "Bar", "BAR" and "Kitchen" get 0, 0 and
            // 1. The insert then overwrites the placeholder.
            if (i > 0 && Strings::plainCompare(locations.at(i - 1).key, locations.at(i).key) != 0)
                ++rank;
            rankOf.insert(locations.at(i).location, int(rank));
        }
        struct Placed {
            int rank;
            int number;
            qsizetype index;
        };
        QList<Placed> placed;
        placed.reserve(shown.size());
        for (qsizetype i = 0; i < shown.size(); ++i)
            placed.append(Placed{rankOf.value(sceneLocations.at(i)), shown.at(i).number, i});
        // Rank decides first, then number: scenes 3 (rank 1), 7 (rank 0) and 2 (rank 0) end up as
        // 2, 7, 3.
        std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
            return a.rank != b.rank ? a.rank < b.rank : a.number < b.number;
        });
        QList<ScriptScene> ordered;
        ordered.reserve(shown.size());
        for (const Placed &each : std::as_const(placed))
            ordered.append(shown.at(each.index));
        shown = ordered;
        break;
    }
    }
    return shown;
}

QString Strip::number() const
{
    // Pads to at least two digits: 7 gives "07", while 112 stays "112".
    return QString::asprintf("%02d", scene.number);
}

QString Strip::secondaryLine() const
{
    // Empty parts are left out before joining, so the separator appears only between two real
    // parts.
    QStringList parts;
    if (!cast.isEmpty())
        parts.append(cast.join(u", "_s));
    if (!scene.summary.isEmpty())
        parts.append(scene.summary);
    return parts.join(u"  \u00B7  "_s);
}

QString Strip::dayLabel() const
{
    // The day's id decides, not its name: a scheduled scene whose day has an empty name shows an
    // empty label.
    return dayID ? dayName : u"Unscheduled"_s;
}

QString Strip::toolTip() const
{
    QString tip = u"Scene %1: %2 \u00B7 %3"_s.arg(scene.number).arg(scene.eighthsLabel(), rawValue(scene.stripBand()));
    // Uses the strip's own cast, which may include names from the breakdown, not just the cast of
    // the script scene.
    if (!cast.isEmpty())
        tip += u'\n' + cast.join(u", "_s);
    return tip;
}

QString Strip::payload() const
{
    // A strip without a scene id has nothing to carry and gives a null string.
    return sceneID ? ShootSchedule::payload(*sceneID) : QString();
}

// Gives one strip per scene, in the order received. Day and breakdown are both found through the
// scene's id, so a scene without one stays unscheduled and shows only its script cast.
QList<Strip> strips(const Planning &planning, const QList<ScriptScene> &scenes)
{
    // The first day in date order that holds each scene, found in one pass over the schedule.
    QHash<QUuid, qsizetype> firstDay;
    const QList<ShootDay> days = sortedShootDays(planning);
    for (qsizetype d = 0; d < days.size(); ++d) {
        // For an unseen scene the lookup defaults to d itself; for a seen one the smaller index
        // wins. A scene held by days 1 and 3 keeps 1.
        for (const QUuid &id : days.at(d).sceneIDs)
            firstDay.insert(id, std::min(firstDay.value(id, d), d));
    }
    // The breakdowns by id in a hash: one lookup per strip, not a walk down the ordered map.
    QHash<QUuid, const Breakdown *> breakdowns;
    breakdowns.reserve(planning.breakdowns.size());
    // The hash holds pointers into planning.breakdowns, which stay valid because planning is not
    // modified during this call and the hash ends with it.
    for (auto it = planning.breakdowns.cbegin(); it != planning.breakdowns.cend(); ++it)
        breakdowns.insert(it.key(), &it.value());
    // Breakdowns repeat their cast text ("Extra, Driver"): each distinct one is read once, as
    // Breakdown::castIncluding would read it for every strip.
    QHash<QString, QStringList> typedCast;
    const auto castIncluding = [&](const Breakdown &breakdown, const QStringList &cues) {
        auto found = typedCast.constFind(breakdown.cast);
        if (found == typedCast.constEnd())
            found = typedCast.insert(breakdown.cast, breakdown.castNames());
        // Works on a copy, so the cues of one scene never get into the cached list that other
        // strips with the same cast text will use.
        QStringList merged = *found;
        merged.append(cues);
        // Compares exactly, so names that differ in case both stay. Sorting comes after the merge,
        // which puts typed names and cues in one common order.
        merged.removeDuplicates();
        std::sort(merged.begin(), merged.end(), Strings::plainLess);
        return merged;
    };
    QList<Strip> result;
    result.reserve(scenes.size());
    for (const ScriptScene &scene : scenes) {
        Strip strip{scene, std::nullopt, std::nullopt, QString(), scene.cast};
        // Scene numbers start at 1 and the id list at 0, so scene 1 takes index 0. The range test
        // protects the at() below when the plan has fewer ids than the script has scenes.
        if (scene.number >= 1 && scene.number <= planning.sceneIDs.size()) {
            const QUuid &id = planning.sceneIDs.at(scene.number - 1);
            strip.sceneID = id;
            if (const auto found = firstDay.constFind(id); found != firstDay.constEnd()) {
                strip.dayID = days.at(*found).id;
                strip.dayName = days.at(*found).name;
            }
            // The lookup gives a null pointer when there is no breakdown; the strip then keeps the
            // script cast it was built with, in its original order.
            if (const Breakdown *breakdown = breakdowns.value(id))
                strip.cast = castIncluding(*breakdown, scene.cast);
        }
        result.append(strip);
    }
    return result;
}

// --- the target day ------------------------------------------------------------------------------

QList<QUuid> dayIDs(const QList<ShootDay> &sortedDays)
{
    QList<QUuid> ids;
    ids.reserve(sortedDays.size());
    for (const ShootDay &day : sortedDays)
        ids.append(day.id);
    return ids;
}

// Decides which day stays selected when the day list may have changed. With no target, or with a
// target that has gone from a changed list, the first day is taken, or nothing if there are no
// days.
std::optional<QUuid> keptTarget(const std::optional<QUuid> &target, const std::optional<QList<QUuid>> &shownIDs,
                                const QList<QUuid> &ids)
{
    const std::optional<QUuid> first = ids.isEmpty() ? std::nullopt : std::optional<QUuid>(ids.first());
    if (!target)
        return first;
    // With shown days A, B and new days B, C, target A gives way to B, while target B stays. When
    // no earlier list is known or the list is unchanged, even a target missing from ids is kept;
    // assignTarget copes with that.
    if (shownIDs && *shownIDs != ids && !ids.contains(*target))
        return first;
    return target;
}

std::optional<ShootDay> assignTarget(const QList<ShootDay> &sortedDays, const std::optional<QUuid> &target)
{
    // A target that matches no day is not an error: the search falls through to the first day.
    if (target) {
        for (const ShootDay &day : sortedDays) {
            if (day.id == *target)
                return day;
        }
    }
    if (sortedDays.isEmpty())
        return std::nullopt;
    return sortedDays.first();
}

QString plusToolTip(const std::optional<ShootDay> &assignTarget)
{
    return assignTarget ? u"Assign to "_s + assignTarget->name : u"Create a shoot day first"_s;
}

// --- edits -----------------------------------------------------------------------------------------

bool assign(Draft &draft, const QUuid &sceneID, const QUuid &dayID)
{
    if (!draft.planning)
        return false;
    // The copy must be taken before the edit, as the result tells whether the days really differ,
    // not whether the call was made.
    const auto before = draft.planning->shootDays;
    assignScene(*draft.planning, sceneID, dayID);
    return draft.planning->shootDays != before;
}

bool unassign(Draft &draft, const QUuid &sceneID)
{
    if (!draft.planning)
        return false;
    const auto before = draft.planning->shootDays;
    unassignScene(*draft.planning, sceneID);
    return draft.planning->shootDays != before;
}

QUuid createDay(Draft &draft)
{
    // Must come first: the next line dereferences draft.planning.
    preparePlanning(draft);
    QList<ShootDay> days = draft.planning->shootDays.value_or(QList<ShootDay>());
    // The new day is derived from the existing ones, so it is made before it joins the list.
    ShootDay day = ShootDay::next(days);
    day.eighthsBudget = newDayBudget;
    days.append(day);
    draft.planning->shootDays = days;
    return day.id;
}

// The cycle closes through the default case: 48 goes back to no budget, and so does a value
// outside the steps, such as 30.
std::optional<qint64> nextBudget(const std::optional<qint64> &budget)
{
    if (!budget)
        return 24;
    switch (*budget) {
    case 24: return 32;
    case 32: return 40;
    case 40: return 48;
    default: return std::nullopt;
    }
}

QString budgetHelp()
{
    return u"Cycle page budget: none \u2192 24 \u2192 32 \u2192 40 \u2192 48 eighths"_s;
}

bool cycleBudget(Draft &draft, const QUuid &dayID, const std::optional<qint64> &shown)
{
    // Steps on from the budget the caller says is shown, not from the one stored in the day, so
    // the result is fixed before the update runs.
    const std::optional<qint64> next = nextBudget(shown);
    return ShootSchedule::update(draft, dayID, [&](ShootDay &day) { day.eighthsBudget = next; });
}

std::optional<QUuid> droppedScene(const Draft &draft, const QStringList &texts)
{
    return ShootSchedule::droppedScene(draft, texts, std::nullopt);
}

bool drop(Draft &draft, const QStringList &texts, const QUuid &dayID)
{
    const std::optional<QUuid> scene = droppedScene(draft, texts);
    // False covers both cases: no scene found in the texts, or an assignment that left the days as
    // they were.
    return scene && assign(draft, *scene, dayID);
}

// --- the dock ----------------------------------------------------------------------------------------

QString DayCard::pickerLabel() const
{
    // Without a budget the eighths are written over 8, as in "Day 1 · 20/8"; with one they are
    // written over the budget, as in "Day 1 · OVER 30/24". Only presence counts here, so a budget
    // of 0 takes the second form although showsBudget is false for it.
    if (!budget)
        return u"%1 \u00B7 %2/8"_s.arg(name).arg(eighths);
    return u"%1 \u00B7 %2%3/%4"_s.arg(name, over ? u"OVER "_s : QString()).arg(eighths).arg(*budget);
}

QString DayCard::eighthsText() const
{
    return u"%1/8"_s.arg(eighths);
}

bool DayCard::showsBudget() const
{
    // Requiring at least 1 also keeps filled from dividing by zero.
    return budget && *budget >= 1;
}

double DayCard::filled() const
{
    if (!showsBudget())
        return 0;
    // The division is done in double, as 12 of 24 would be 0 in whole numbers instead of 0.5. A
    // day with 30 of 24 gives 1.25 and is held at 1.
    return std::clamp(double(eighths) / double(*budget), 0.0, 1.0);
}

QString DayCard::budgetText() const
{
    if (!showsBudget())
        return {};
    // Each branch subtracts the other way round to keep its number positive: 30 against 24 is over
    // by 6, 20 against 24 leaves 4 free.
    if (over)
        return u"Over budget by %1 eighths"_s.arg(eighths - *budget);
    return u"Budget %1 eighths \u00B7 %2 free"_s.arg(*budget).arg(*budget - eighths);
}

// Makes one card per day, in the order of sortedShootDays. Scene ids are resolved through a map
// from id to index in scenes, so both arguments must belong to the same state of the script.
QList<DayCard> dayCards(const Planning &planning, const QList<ScriptScene> &scenes)
{
    const QHash<QUuid, qsizetype> positions = scenePositions(planning, scenes);
    QList<DayCard> cards;
    for (const ShootDay &day : sortedShootDays(planning)) {
        // The eighths of the day's scenes still in the script, as the Shoot Days tab counts them.
        qint64 eighths = 0;
        // Each day is summed on its own, so a scene listed on two days counts towards both.
        for (const QUuid &id : day.sceneIDs) {
            if (const auto found = positions.constFind(id); found != positions.constEnd())
                eighths += scenes.at(*found).eighths;
        }
        const DayBudgetStatus status = dayBudgetStatus(day, eighths);
        cards.append(DayCard{day.id, day.name, status.eighths, status.budget, status.over});
    }
    return cards;
}

QList<LegendRow> legend(const QList<ScriptScene> &scenes)
{
    Headings headings;
    QHash<StripBand, int> counts;
    for (const ScriptScene &scene : scenes)
        ++counts[headings.band(scene)];
    QList<LegendRow> rows;
    // Walks the fixed band list, not the hash, whose order is unspecified, so the rows keep a
    // steady order. Bands without a scene get no row.
    for (StripBand band : allStripBands()) {
        if (const int count = counts.value(band); count > 0)
            rows.append(LegendRow{band, count});
    }
    return rows;
}

} // namespace Stripboard

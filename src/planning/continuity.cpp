/*
 * Checks a draft's plan against its script and lists what may need attention, without changing the
 * draft. The rules run in a fixed order, which is also the order of the result: tags to review,
 * unassigned shots, page budgets, company moves, night-to-day turnarounds and missing story beats.
 * The three rules about shoot days share one table of each day's scenes, holding pointers into the
 * local scene list. The severity helpers convert between severities and their display text, and
 * newWarningID makes random ids.
 */
#include "planning/continuity.h"

#include "planning/shootscene.h"
#include "model/screenplay.h"
#include "model/strings.h"
#include "planning/breakdowntagrows.h"
#include "planning/projectplanning.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <array>

QString rawValue(ContinuityWarning::Severity severity)
{
    // There is no default case, so a compiler can point out a severity that was added but not
    // handled. The empty string covers values outside the enumeration.
    switch (severity) {
    case ContinuityWarning::Severity::info: return QStringLiteral("Info");
    case ContinuityWarning::Severity::warning: return QStringLiteral("Warning");
    case ContinuityWarning::Severity::critical: return QStringLiteral("Critical");
    }
    return QString();
}

const QList<ContinuityWarning::Severity> &allContinuityWarningSeverities()
{
    // Parsing takes its candidates from this list, so a new severity must be added here as well as
    // to rawValue.
    static const QList<ContinuityWarning::Severity> all{
        ContinuityWarning::Severity::info, ContinuityWarning::Severity::warning, ContinuityWarning::Severity::critical};
    return all;
}

std::optional<ContinuityWarning::Severity> parseContinuityWarningSeverity(const QString &raw)
{
    return parseAmong(allContinuityWarningSeverities(), raw);
}

namespace Continuity {

namespace {

using Severity = ContinuityWarning::Severity;

bool isNight(StripBand band) { return band == StripBand::intNight || band == StripBand::extNight; }
bool isDay(StripBand band) { return band == StripBand::intDay || band == StripBand::extDay; }

// Whole calendar days from one local day to another.
std::optional<qint64> calendarDaysBetween(const QDate &first, const QDate &second)
{
    // An invalid date gives no distance, which callers must tell apart from 0, the same day. The
    // result is negative when the second day is earlier.
    if (!first.isValid() || !second.isValid())
        return std::nullopt;
    return first.daysTo(second);
}

} // namespace

QUuid newWarningID()
{
    // Four 32-bit words supply the 128 bits of the id; six of those bits are then overwritten by
    // the version and variant marks.
    std::array<quint32, 4> bits;
    QRandomGenerator::global()->fillRange(bits.data(), qsizetype(bits.size()));
    QUuid id;
    id.data1 = bits[0];
    id.data2 = ushort(bits[1]);
    // The shift binds tighter than the mask, so this takes the upper half of the word, whose lower
    // half went into data2. An upper half of 0xABCD becomes 0x4BCD.
    id.data3 = ushort((bits[1] >> 16 & 0x0FFF) | 0x4000);  // version 4: random
    for (int k = 0; k < 4; ++k) {
        id.data4[k] = uchar(bits[2] >> (8 * k));
        id.data4[4 + k] = uchar(bits[3] >> (8 * k));
    }
    // Must follow the loop, which would overwrite the mark. A byte of 0xFF becomes 0xBF.
    id.data4[0] = uchar((id.data4[0] & 0x3F) | 0x80);  // the variant of RFC 4122
    return id;
}

QList<ContinuityWarning> warnings(const Draft &draft, const std::optional<QList<ScriptScene>> &givenScenes)
{
    QList<ContinuityWarning> result;
    if (!draft.planning)
        return result;
    const Planning &planning = *draft.planning;
    // One parse serves every rule; only the scenes are needed, not the script's lines.
    const QList<ScriptScene> scenes = givenScenes ? *givenScenes : Screenplay::scenes(draft.source);

    for (const BreakdownTagRow &row : breakdownTagRowsNeedingReview(draft, scenes)) {
        // A tag whose scene has left the script carries no scene number; one that only lost its
        // range still points to its scene.
        result.append(ContinuityWarning(Severity::warning, QStringLiteral("Tag needs review"),
                                        u"\u201C"_qs + row.item.name + u"\u201D in "_qs + row.sceneLabel()
                                            + u" no longer matches the linked script text."_qs,
                                        row.scene ? std::optional<int>(row.scene->number) : std::nullopt));
    }

    // A shot is unassigned when no current scene has its id (as Planning::isUnassigned decides),
    // looked up in a set rather than the id list.
    const QSet<QUuid> current(planning.sceneIDs.cbegin(), planning.sceneIDs.cend());
    for (const Shot &shot : planning.shots) {
        if (shot.sceneID && current.contains(*shot.sceneID))
            continue;
        result.append(ContinuityWarning(Severity::warning, QStringLiteral("Unassigned shot"),
                                        u"\u201C"_qs + shot.name() + u"\u201D is not linked to a current scene."_qs,
                                        std::nullopt));
    }

    // Each day's scenes that are still in the script, in shooting order.
    const QHash<QUuid, qsizetype> positions = scenePositions(planning, scenes);
    // The turnaround rule compares neighbours in this list, so it relies on the days coming in
    // schedule order.
    const QList<ShootDay> days = sortedShootDays(planning);
    // Runs parallel to days: entry d holds the scenes of day d, and a day with none still gets an
    // empty entry to keep the indexes aligned. The pointers hold only while the scene list stays
    // unmodified.
    QList<QList<const ScriptScene *>> linked;
    linked.reserve(days.size());
    for (const ShootDay &day : days) {
        QList<const ScriptScene *> dayScenes;
        for (const QUuid &sceneID : day.sceneIDs) {
            const auto position = positions.constFind(sceneID);
            if (position != positions.constEnd())
                dayScenes.append(&scenes.at(*position));
        }
        linked.append(dayScenes);
    }

    for (qsizetype d = 0; d < days.size(); ++d) {
        const ShootDay &day = days.at(d);
        qint64 eighths = 0;
        for (const ScriptScene *scene : linked.at(d))
            eighths += scene->eighths;
        // A missing, zero or negative budget means no limit, and a day that exactly meets its
        // budget passes. A budget of 40 with 45 eighths scheduled is reported as "~5.6" pages,
        // since 45 / 8.0 is 5.625.
        if (!day.eighthsBudget || *day.eighthsBudget <= 0 || *day.eighthsBudget >= eighths)
            continue;
        const qint64 budget = *day.eighthsBudget;
        result.append(ContinuityWarning(Severity::critical, day.name + u" over page budget"_qs,
                                        QString::number(eighths) + u" eighths scheduled vs budget of "_qs
                                            + QString::number(budget) + u" (~"_qs + Strings::fixed(eighths / 8.0, 1)
                                            + u" pages)."_qs,
                                        std::nullopt, day.id));
    }

    // A location is read from each distinct heading once: headings repeat through a script, and a
    // scene may stand on several days.
    QHash<QString, QString> locations;
    // Returns the text by value: the comparison below makes two lookups, and the second may insert
    // and move the entries a reference would point to.
    const auto locationOf = [&](const ScriptScene *scene) -> QString {
        auto found = locations.constFind(scene->title);
        if (found == locations.constEnd())
            found = locations.insert(scene->title, scene->location());
        return *found;
    };
    for (qsizetype d = 0; d < days.size(); ++d) {
        const QList<const ScriptScene *> &dayScenes = linked.at(d);
        // Counts changes between neighbouring scenes, not distinct locations. The order A, B, A, B
        // makes three moves and is reported, while A, B, C makes two and is not.
        int moves = 0;
        for (qsizetype i = 1; i < dayScenes.size(); ++i) {
            if (locationOf(dayScenes.at(i - 1)) != locationOf(dayScenes.at(i)))
                ++moves;
        }
        if (moves > 2) {
            result.append(ContinuityWarning(
                Severity::info, days.at(d).name + u" has "_qs + QString::number(moves) + u" company moves"_qs,
                u"Many location changes in one day slow production. Consider regrouping by location."_qs,
                std::nullopt, days.at(d).id));
        }
    }

    // Local calendar days, each worked out at most once: a date's conversion consults the time zone.
    QList<std::optional<QDate>> localDays(days.size());
    const auto localDay = [&](qsizetype d) {
        if (!localDays.at(d))
            localDays[d] = days.at(d).date.toDateTime().date();
        return *localDays.at(d);
    };
    // Starts at the second day because each day is compared with the one before it.
    for (qsizetype d = 1; d < days.size(); ++d) {
        const QList<const ScriptScene *> &previous = linked.at(d - 1);
        const QList<const ScriptScene *> &next = linked.at(d);
        // The empty checks come first because last() and first() need at least one scene. A day
        // without linked scenes is not skipped over: neither pair it belongs to is compared.
        if (previous.isEmpty() || next.isEmpty() || !isNight(previous.last()->stripBand())
            || !isDay(next.first()->stripBand()))
            continue;
        const std::optional<qint64> gap = calendarDaysBetween(localDay(d - 1), localDay(d));
        // Same-day and next-day starts are reported. From the 12th to the 13th the gap is 1 and
        // warns; from the 12th to the 14th it is 2 and does not. A pair with an invalid date is
        // passed over.
        if (!gap || *gap >= 2)
            continue;
        result.append(ContinuityWarning(
            Severity::warning, u"Tight turnaround into "_qs + days.at(d).name,
            u"Previous day ends on night work and the next day starts day exterior/interior within one calendar day."_qs,
            std::nullopt, days.at(d).id));
    }

    for (const ScriptScene &scene : scenes) {
        // Scene numbers start at 1 and list indexes at 0. A scene without a stable id cannot have
        // a breakdown looked up, so it gets no warning.
        const QUuid *sceneID = at_safe(planning.sceneIDs, scene.number - 1);
        if (!sceneID)
            continue;
        // A scene of exactly 120 words still counts as short, and any summary exempts a longer
        // one.
        if (scene.words <= 120 || !scene.summary.isEmpty())
            continue;
        // Only a long scene without a summary needs its breakdown looked up.
        const auto breakdown = planning.breakdowns.constFind(*sceneID);
        // A story beat of white space alone counts as missing, as does having no breakdown at all.
        const bool hasBeat = breakdown != planning.breakdowns.constEnd() && !breakdown->storyBeat.trimmed().isEmpty();
        if (!hasBeat) {
            result.append(ContinuityWarning(Severity::info,
                                            u"Scene "_qs + QString::number(scene.number) + u" needs a story beat"_qs,
                                            scene.title, scene.number));
        }
    }
    return result;
}

} // namespace Continuity

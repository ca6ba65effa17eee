/*
 * Plans shooting days: it proposes the next day from those that exist, orders the scenes within a
 * day, resolves a cast member's call time and turns rewrite statuses into text and back. A new
 * day's name comes from the numbers read out of the existing names, its date from the latest
 * existing date. The scene methods all edit sceneIDs, where position is the order and placing a
 * scene again moves it.
 */
#include "model/shootday.h"

#include <QSet>

#include <unicode/uchar.h>

#include <limits>
#include <utility>

QString rawValue(RewriteStatus status)
{
    switch (status) {
    case RewriteStatus::toRewrite: return QStringLiteral("To Rewrite");
    case RewriteStatus::inProgress: return QStringLiteral("In Progress");
    case RewriteStatus::revised: return QStringLiteral("Revised");
    }
    return QString();
}

const QList<RewriteStatus> &allRewriteStatuses()
{
    static const QList<RewriteStatus> all{RewriteStatus::toRewrite, RewriteStatus::inProgress, RewriteStatus::revised};
    return all;
}

std::optional<RewriteStatus> parseRewriteStatus(const QString &raw)
{
    return parseAmong(allRewriteStatuses(), raw);
}

// The day number a name like "Day 3" or "day 12b pickups" uses, if any.
static std::optional<int> dayNumber(const QString &name)
{
    QStringList words;
    QString word;
    for (QChar c : name) {
        if (c.isSpace()) {
            if (!word.isEmpty())
                words.append(std::exchange(word, QString()));
            // Two words decide the result, so "day 12b pickups" is read no further than "12b".
            if (words.size() == 2)
                break;
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        words.append(word);
    if (words.size() < 2 || words.at(0).toLower() != QLatin1String("day"))
        return std::nullopt;
    // The longest prefix of numeric characters (any script), which then has to be ASCII decimal.
    const auto ucs4 = words.at(1).toUcs4();
    QString prefix;
    for (char32_t c : ucs4) {
        if (u_getIntPropertyValue(UChar32(c), UCHAR_NUMERIC_TYPE) == U_NT_NONE)
            break;
        prefix += QString::fromUcs4(&c, 1);
    }
    if (prefix.isEmpty())
        return std::nullopt;
    // One numeric character outside 0-9 rejects the whole name: "12b" gives 12, but "3½" gives
    // nothing rather than 3.
    for (QChar c : prefix) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int number = prefix.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return number;
}

ShootDay ShootDay::next(const QList<ShootDay> &after)
{
    QSet<int> used;
    std::optional<Date> latest;
    for (const ShootDay &day : after) {
        if (const auto number = dayNumber(day.name))
            used.insert(*number);
        if (!latest || day.date > *latest)
            latest = day.date;
    }
    // Counting starts after the number of days, not after the highest number: "Day 1" and "Day 5"
    // give "Day 3", while "Day 1" and "Day 3" give "Day 4".
    qint64 n = after.size() + 1;
    while (n <= std::numeric_limits<int>::max() && used.contains(int(n)))
        ++n;

    ShootDay day;
    day.name = QStringLiteral("Day ") + QString::number(n);
    std::optional<Date> date;
    if (latest)
        date = latest->addingDays(1);
    day.date = date ? *date : Date::startOfToday();
    return day;
}

QString ShootDay::castCall(const QString &castName) const
{
    const auto entry = castCalls.constFind(castName);
    // The member's own time wins; a blank one counts as absent and falls through to the crew call.
    if (entry != castCalls.cend()) {
        const QString time = entry.value().trimmed();
        if (!time.isEmpty())
            return time;
    }
    if (castUsesCrewCall.value_or(false))
        return crewCall.trimmed();
    return QString();
}

QString ShootDay::dateLabel() const
{
    return DateFormat::abbreviatedDate(date);
}

void ShootDay::place(const QUuid &sceneID, const std::optional<QUuid> &before)
{
    // Without this, the removal below would take the anchor away too and send the scene to the
    // end.
    if (before && *before == sceneID)
        return;
    // Removal comes before the lookup because it shifts positions: placing A before C in A, B, C
    // finds C at 1 and gives B, A, C. An anchor not in the list means the end.
    sceneIDs.removeAll(sceneID);
    const qsizetype index = before ? sceneIDs.indexOf(*before) : -1;
    if (index < 0)
        sceneIDs.append(sceneID);
    else
        sceneIDs.insert(index, sceneID);
}

void ShootDay::move(const QUuid &sceneID, int offset)
{
    const qsizetype i = sceneIDs.indexOf(sceneID);
    if (i < 0)
        return;
    const qint64 j = qint64(i) + offset;
    if (j < 0 || j >= sceneIDs.size())
        return;
    // The two scenes trade places and those between stay put: moving A by 2 in A, B, C gives C, B,
    // A.
    sceneIDs.swapItemsAt(i, qsizetype(j));
}

void ShootDay::unassign(const QUuid &sceneID)
{
    sceneIDs.removeAll(sceneID);
    if (scheduledHeadings)
        scheduledHeadings->remove(sceneID);
}

// The rules of the shoot day sheet.
#include "planning/shootdayform.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace ShootDayForm {

std::optional<qint64> parseBudget(const QString &typed)
{
    QString numbers;
    for (const char32_t c : typed.toUcs4()) {
        // Number characters of other scripts and fractions are kept here, so that "1½" is refused
        // by the next loop instead of being read as 1. Signs, spaces and separators drop out:
        // "-1,200" gives 1200.
        if (QChar::isNumber(c))
            numbers.append(QString::fromUcs4(&c, 1));
    }
    for (const QChar c : std::as_const(numbers)) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = numbers.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString budgetText(const std::optional<qint64> &budget)
{
    return budget ? QString::number(*budget) : QString();
}

QString castCallPlaceholder(const ShootDay &day)
{
    // A day that never set the choice counts as one whose cast do not follow the crew call.
    if (day.castUsesCrewCall.value_or(false) && !day.crewCall.isEmpty())
        return u"Crew call · %1"_s.arg(day.crewCall);
    return u"Time TBD"_s;
}

bool canSave(const ShootDay &day)
{
    return !day.name.trimmed().isEmpty();
}

ShootDay finished(ShootDay day)
{
    day.name = day.name.trimmed();
    day.date = startOfDay(day.date);
    return day;
}

Date startOfDay(const Date &date)
{
    // The instant is turned to local time before its date is taken, since near midnight the UTC
    // date can be a day off.
    return startOfDay(date.toDateTime().toLocalTime().date());
}

Date startOfDay(const QDate &day)
{
    return Date::fromDateTime(day.startOfDay(Qt::LocalTime));
}

} // namespace ShootDayForm

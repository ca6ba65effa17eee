// The rules of the shoot day sheet.
#include "planning/shootdayform.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace ShootDayForm {

BudgetEntry parseBudget(const QString &typed)
{
    QString numbers;
    for (const char32_t c : typed.toUcs4()) {
        if (QChar::isNumber(c))
            numbers.append(QString::fromUcs4(&c, 1));
    }
    if (numbers.isEmpty())
        return BudgetEntry{std::nullopt, true, QString()};
    bool ascii = true;
    for (const QChar c : numbers)
        ascii = ascii && c >= u'0' && c <= u'9';
    bool ok = false;
    const int value = ascii ? numbers.toInt(&ok, 10) : 0;
    if (!ok)
        return BudgetEntry{std::nullopt, false, typed};
    return BudgetEntry{value, true, budgetText(value)};
}

QString budgetText(const std::optional<int> &budget)
{
    return budget ? QString::number(*budget) : QString();
}

QString invalidBudgetMessage()
{
    return u"Not a whole number: type the eighths with the digits 0 to 9, or leave it blank."_s;
}

QString castCallPlaceholder(const ShootDay &day)
{
    if (day.castUsesCrewCall.value_or(false) && !day.crewCall.isEmpty())
        return u"Crew call · %1"_s.arg(day.crewCall);
    return u"Time TBD"_s;
}

bool canSave(const ShootDay &day, bool budgetValid)
{
    return budgetValid && !day.name.trimmed().isEmpty();
}

ShootDay finished(ShootDay day)
{
    day.name = day.name.trimmed();
    day.date = startOfDay(day.date);
    return day;
}

Date startOfDay(const Date &date)
{
    return startOfDay(date.toDateTime().toLocalTime().date());
}

Date startOfDay(const QDate &day)
{
    return Date::fromDateTime(day.startOfDay(Qt::LocalTime));
}

} // namespace ShootDayForm

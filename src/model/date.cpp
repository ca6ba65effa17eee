#include "model/date.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

// 2001-01-01 00:00:00 UTC in milliseconds since the Unix epoch.
static constexpr qint64 referenceEpochMSecs = 978307200000LL;

bool Date::representable(double seconds)
{
    // 0001-01-01 and 10000-01-01, 00:00:00 UTC, in seconds since 2001-01-01.
    constexpr double earliest = -63113904000.0;
    constexpr double pastLatest = 252423993600.0;
    return seconds >= earliest && seconds < pastLatest; // false for NaN as well
}

Date Date::now()
{
    return fromDateTime(QDateTime::currentDateTimeUtc());
}

Date Date::fromDateTime(const QDateTime &dateTime)
{
    return Date{double(dateTime.toMSecsSinceEpoch() - referenceEpochMSecs) / 1000.0};
}

Date Date::startOfToday()
{
    return fromDateTime(QDate::currentDate().startOfDay());
}

QDateTime Date::toDateTime() const
{
    if (!representable(secondsSinceReferenceDate))
        return QDateTime();
    const double msecs = std::floor(secondsSinceReferenceDate * 1000.0);
    return QDateTime::fromMSecsSinceEpoch(qint64(msecs) + referenceEpochMSecs);
}

std::optional<Date> Date::addingDays(int days) const
{
    const QDateTime start = toDateTime();
    const QDateTime moved = start.addDays(days);
    if (!moved.isValid())
        return std::nullopt;
    // Move by the whole-millisecond difference so the fraction of the stored seconds survives.
    const qint64 delta = moved.toMSecsSinceEpoch() - start.toMSecsSinceEpoch();
    return Date{secondsSinceReferenceDate + double(delta) / 1000.0};
}

namespace DateFormat {

// The locale's long date without the weekday and with the month abbreviated: "MMM d, yyyy" in US English.
static QString abbreviatedDatePattern(const QLocale &locale)
{
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    pattern.remove(QRegularExpression(QStringLiteral("d{4}[,.]?\\s*")));
    pattern.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return pattern.trimmed();
}

static QString timePattern(const QLocale &locale, bool seconds)
{
    QString pattern = locale.timeFormat(QLocale::ShortFormat);
    if (seconds && !pattern.contains(QLatin1String("ss")))
        pattern.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
    // Some locales (the C locale among them) write seconds in their short style too.
    if (!seconds)
        pattern.remove(QRegularExpression(QStringLiteral("[:.]s{1,2}(\\.z+)?")));
    return pattern;
}

QString shortTime(const Date &date)
{
    const QLocale locale;
    return locale.toString(date.toDateTime().time(), timePattern(locale, false));
}

QString abbreviatedDate(const Date &date)
{
    const QLocale locale;
    return locale.toString(date.toDateTime().date(), abbreviatedDatePattern(locale));
}

QString abbreviatedDateStandardTime(const Date &date)
{
    const QLocale locale;
    const QDateTime dateTime = date.toDateTime();
    return locale.toString(dateTime.date(), abbreviatedDatePattern(locale)) + QStringLiteral(", ")
           + locale.toString(dateTime.time(), timePattern(locale, true));
}

QString abbreviatedDateShortTime(const Date &date)
{
    const QLocale locale;
    const QDateTime dateTime = date.toDateTime();
    return locale.toString(dateTime.date(), abbreviatedDatePattern(locale)) + QStringLiteral(", ")
           + locale.toString(dateTime.time(), timePattern(locale, false));
}

} // namespace DateFormat

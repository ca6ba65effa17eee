#pragma once

#include <QDateTime>
#include <QString>

#include <compare>
#include <optional>

// An instant, kept as the seconds since 2001-01-01 00:00:00 UTC that the project files store.
// Holding the double itself (not a millisecond QDateTime) lets a file round-trip unchanged.
struct Date {
    double secondsSinceReferenceDate = 0;

    // The seconds a date may hold: the years 1 to 9999 of the calendar. Outside them, neither
    // the calendar nor a 64-bit count of milliseconds can hold the instant.
    static bool representable(double secondsSinceReferenceDate);

    static Date now();
    static Date fromDateTime(const QDateTime &dateTime);
    // The start of the current day in the local time zone.
    static Date startOfToday();

    // The instant in local time (to the millisecond); invalid when it is not representable.
    QDateTime toDateTime() const;
    // The same wall-clock time on the next calendar day in the local time zone, sub-millisecond
    // fraction kept; nothing when the calendar cannot add the day.
    std::optional<Date> addingDays(int days) const;

    friend bool operator==(const Date &, const Date &) = default;
    friend auto operator<=>(const Date &, const Date &) = default;
};

// Locale-aware date texts shared by every label.
namespace DateFormat {

// Abbreviated month, day and year ("Dec 16, 2026" in US English), no time.
QString abbreviatedDate(const Date &date);
// Abbreviated date and the time with seconds.
QString abbreviatedDateStandardTime(const Date &date);
// Abbreviated date and the time to the minute.
QString abbreviatedDateShortTime(const Date &date);
// The time alone, to the minute, in the locale's short style.
QString shortTime(const Date &date);

} // namespace DateFormat

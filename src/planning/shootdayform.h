// The rules of the shoot day sheet: the budget field, the cast call placeholder, when a day may be
// saved and the day it hands back.
#pragma once

#include "model/date.h"
#include "model/shootday.h"

#include <QDate>
#include <QString>

#include <optional>

namespace ShootDayForm {

// What the eighths budget field holds. Characters that are not numbers are dropped as they are
// typed; number characters that do not spell a whole number in the digits 0 to 9 (a fraction,
// digits of another script, a value too large) make the entry invalid rather than vanish.
struct BudgetEntry {
    std::optional<int> budget;
    bool valid = true;
    // The text the field shows: the stored budget's digits, or the text as typed while invalid.
    QString text;
    friend bool operator==(const BudgetEntry &, const BudgetEntry &) = default;
};
BudgetEntry parseBudget(const QString &typed);
// The field's text for a stored budget: its digits, or "" for none.
QString budgetText(const std::optional<int> &budget);
// Shown beside the field while the entry is invalid.
QString invalidBudgetMessage();

// "Crew call · 07:00" while cast follow a crew call that is not empty (any character counts),
// else "Time TBD".
QString castCallPlaceholder(const ShootDay &day);

// A name that is not blank and a budget that is a number or empty.
bool canSave(const ShootDay &day, bool budgetValid);
// The day as saved: the name trimmed and the date moved to the start of its local day.
ShootDay finished(ShootDay day);

// The start of the local day holding the instant, and of a calendar day. A day whose midnight a
// daylight-saving change skips starts at its first existing moment.
Date startOfDay(const Date &date);
Date startOfDay(const QDate &day);

} // namespace ShootDayForm

// The rules of the shoot day sheet: the budget field, the cast call placeholder, when a day may be
// saved and the day it hands back.
#pragma once

#include "model/date.h"
#include "model/shootday.h"

#include <QDate>
#include <QString>

#include <optional>

namespace ShootDayForm {

// The budget typed into the eighths field. Characters that are not numbers are dropped; the
// number characters left spell the budget in the digits 0 to 9, and anything they do not spell as
// an integer (a fraction, digits of another script, a value too large) is no budget. Nothing left
// is no budget too.
std::optional<qint64> parseBudget(const QString &typed);
// The field's text for a stored budget: its digits, or "" for none.
QString budgetText(const std::optional<qint64> &budget);

// "Crew call · 07:00" while cast follow a crew call that is not empty (any character counts),
// else "Time TBD".
QString castCallPlaceholder(const ShootDay &day);

// A name that is not blank: the only thing that keeps a day from being saved.
bool canSave(const ShootDay &day);
// The day as saved: the name trimmed and the date moved to the start of its local day.
ShootDay finished(ShootDay day);

// The start of the local day holding the instant, and of a calendar day. A day whose midnight a
// daylight-saving change skips starts at its first existing moment.
Date startOfDay(const Date &date);
Date startOfDay(const QDate &day);

} // namespace ShootDayForm

// The coverage tracker's rules: the shots of a shoot day (or of the whole plan) grouped by scene,
// the filmed summary, the status filter and search, and the changes a row and its notes make.
#pragma once

#include "model/draft.h"
#include "planning/shootscene.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// The status filter of the tracker; the raw value is the picker's text.
enum class CoverageFilter { outstanding, all, filmed, anotherTake, pickup };
QString rawValue(CoverageFilter filter);
// Exactly the five picker texts.
std::optional<CoverageFilter> parseCoverageFilter(const QString &raw);
const QList<CoverageFilter> &allCoverageFilters();

namespace Coverage {

// One scene's card: its planning id (none for "Unassigned"), heading and shots in display order.
struct Group {
    std::optional<QUuid> id;
    QString heading;
    QList<PlannedShot> shots;
    bool opensBoard = false;  // the id is a scene of the current script
};

// The counts over every shot of the groups, before filtering.
struct Summary {
    int total = 0;
    int filmed = 0;
    int anotherTake = 0;
    int pickups = 0;
    // "3 of 12 filmed  ·  1 need another take  ·  0 pickups".
    QString text() const;
    friend bool operator==(const Summary &, const Summary &) = default;
};

// The chosen day: the stored day with that id, else none (no id, or the day was removed).
std::optional<ShootDay> chosenDay(const Draft &draft, const std::optional<QUuid> &dayID);

// The groups: with a day, its scenes in shooting order; without one, every scene in script order
// and then the shots that belong to no current scene under "Unassigned". A scene id listed more
// than once gets one group, at its first place, so no shot is counted twice. Groups may be empty.
QList<Group> groups(const Draft &draft, const std::optional<QUuid> &dayID);
Summary summary(const QList<Group> &groups);

// Whether the filter keeps a shot of that status.
bool keeps(CoverageFilter filter, ShotStatus status);
// The groups with only the shots that pass the filter and the search (the query as typed, found in
// the heading, the label or the name ignoring case and accents); groups left empty are dropped.
QList<Group> visible(const QList<Group> &groups, CoverageFilter filter, const QString &query);

// The empty state's title and description: nothing to track at all, or nothing matching.
std::pair<QString, QString> emptyState(const Summary &summary);

// "Preferred take: " and the take, when one is stored and not empty.
std::optional<QString> takeLine(const Shot &shot);
// The notes, when stored and not empty.
std::optional<QString> notesLine(const Shot &shot);
// The status picker's accessible label: "Status for " and the shot's name.
QString statusLabel(const Shot &shot);
// The notes sheet's title: the label, " · " and the shot's name.
QString noteTitle(const PlannedShot &row);

// Whether the project's plan still holds the shot.
bool hasShot(const Draft &draft, const QUuid &shotID);
// Applies the change to the first stored shot with the id; false (nothing changed) when the
// project has no plan or no such shot.
bool updateShot(Draft &draft, const QUuid &shotID, const std::function<void(Shot &)> &change);
// Stores the take and notes trimmed of white space and line ends (an empty text as ""); false when
// the shot no longer exists.
bool saveNotes(Draft &draft, const QUuid &shotID, const QString &take, const QString &notes);

} // namespace Coverage

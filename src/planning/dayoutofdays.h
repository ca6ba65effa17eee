// The day-out-of-days grid's rules: one row per cast member, one mark per shoot day in date order.
#pragma once

#include "model/analysis.h"
#include "model/draft.h"
#include "model/screenplay.h"

#include <QList>
#include <QString>

#include <optional>

// A person's mark on one day; the raw value is the text shown in the grid.
enum class DOODMark { empty, work, start, finish, only };
// "·", "W", "SW", "WF", "SWF".
QString rawValue(DOODMark mark);
// Exactly the five texts.
std::optional<DOODMark> parseDOODMark(const QString &raw);
const QList<DOODMark> &allDOODMarks();

namespace DayOutOfDays {

struct Row {
    QString person;
    QList<DOODMark> marks;  // one per sorted shoot day

    // The days marked other than empty.
    int count() const;
    friend bool operator==(const Row &, const Row &) = default;
};

// Everyone with a cue in the script and everyone in the cast of a scheduled scene (its breakdown's
// cast merged with the scene's cues; a scene that left the script brings its breakdown's cast), in
// plain order. Names are one person when their canonical forms are equal, and differ in case.
// The first and the last working day take the start and finish marks (one day alone: "SWF"); the
// days between keep work or nothing, as there are no holds. Nothing without shoot days' scenes
// still gives every cue's row, all empty.
QList<Row> matrix(const Draft &draft, const QList<ScriptScene> &scenes, const QList<CharacterStat> &characters);

// "7 cast  ·  4 shoot days  ·  W work · SW start · WF finish · SWF only day", or the hint to
// create days when there are none.
QString subtitle(int people, int days);

} // namespace DayOutOfDays

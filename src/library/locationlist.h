// The rules of the location panel: the locations of the script, their filter, order and texts.
#pragma once

#include "model/draft.h"
#include "model/screenplay.h"

#include <QList>
#include <QString>

namespace LocationList {

struct Location {
    QString name;  // as the headings write it; KITCHEN and Kitchen are two locations
    QList<ScriptScene> scenes;  // script order
};

// One location per distinct heading location, kept when the query (as typed; empty keeps all) is
// in its name or its bible entry's address, case and accents ignored; in plain name order.
QList<Location> locations(const Draft &draft, const QList<ScriptScene> &scenes, const QString &query);
// "3 scenes · 16 eighths".
QString countsLine(const Location &location);
// Address, parking and power, trimmed, the empty ones left out, joined by "  ·  ".
QString summary(const LocationBibleEntry &entry);

// One location card: the name as the headings write it, its title (each word capitalised), counts
// line and bible summary (empty for an entry without details), and its scenes.
struct Card {
    QString name;
    QString title;
    QString counts;
    QString summary;
    QList<ScriptScene> scenes;
    friend bool operator==(const Card &, const Card &) = default;
};
// The cards of the locations the query keeps, in `locations` order.
QList<Card> cards(const Draft &draft, const QList<ScriptScene> &scenes, const QString &query);

} // namespace LocationList

// Coverage templates and pasted shot lists: two sources of rows that become new shots.
#pragma once

#include "model/planning.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// A fixed list of typical shots for one kind of scene.
enum class ShotTemplate { scene, dialogue, details };
QString rawValue(ShotTemplate shotTemplate);
// Exactly the three titles; anything else is nothing.
std::optional<ShotTemplate> parseShotTemplate(const QString &raw);
const QList<ShotTemplate> &allShotTemplates();

// One shot to add: its title, framing and action notes.
struct ShotListEntry {
    QString title;
    Framing framing = Framing::wide;
    QString action;

    ShotListEntry() = default;
    ShotListEntry(QString title, Framing framing, QString action = QString())
        : title(std::move(title)), framing(framing), action(std::move(action))
    {
    }

    // The rows of a pasted list, one per line that has a title: a tab splits the title from the
    // action notes, one leading bullet or number is dropped, every row gets the given framing.
    static QList<ShotListEntry> parse(const QString &text, Framing framing);

    // A new shot of the scene (none: unassigned) with this title, framing and action; a fresh id
    // on every call, everything else at a new shot's defaults.
    Shot shot(const std::optional<QUuid> &sceneID) const;

    friend bool operator==(const ShotListEntry &, const ShotListEntry &) = default;
};

// The template's rows, in shooting order.
QList<ShotListEntry> entries(ShotTemplate shotTemplate);

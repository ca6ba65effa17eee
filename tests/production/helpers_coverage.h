#pragma once

#include "model/draft.h"
#include "planning/projectplanning.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace CoverageFixtures {

// Scenes 1 KITCHEN, 2 GARDEN, 3 ROOF; shots: "Wide master" (garden, filmed), "Sunset plate" (no
// scene, pickup), an untitled roof shot (needs another take), "Close on roses" (garden, planned).
// Day 1 shoots the roof, then the garden.
struct Plan {
    Draft draft;
    QUuid day;
    QList<QUuid> shots;

    Plan()
    {
        draft.title = QStringLiteral("Coverage");
        draft.source = QStringLiteral(
            "INT. KITCHEN - DAY\n\nToast.\n\nEXT. GARDEN - DAY\n\nRoses.\n\nEXT. ROOF - NIGHT\n\nStars.");
        preparePlanning(draft);
        Planning &planning = *draft.planning;
        const auto shot = [&](std::optional<QUuid> scene, const QString &title, ShotStatus status) {
            Shot made;
            made.sceneID = scene;
            made.title = title;
            made.status = status;
            planning.shots.append(made);
            shots.append(made.id);
        };
        shot(planning.sceneIDs.at(1), QStringLiteral("Wide master"), ShotStatus::filmed);
        shot(std::nullopt, QStringLiteral("Sunset plate"), ShotStatus::pickup);
        shot(planning.sceneIDs.at(2), QString(), ShotStatus::anotherTake);
        shot(planning.sceneIDs.at(1), QStringLiteral("Close on roses"), ShotStatus::planned);
        ShootDay first;
        first.name = QStringLiteral("Day 1");
        first.date = Date{1000};
        first.sceneIDs = {planning.sceneIDs.at(2), planning.sceneIDs.at(1)};
        day = first.id;
        planning.shootDays = QList<ShootDay>{first};
    }
};

} // namespace CoverageFixtures

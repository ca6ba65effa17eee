#pragma once

#include "model/draft.h"
#include "model/shootday.h"

#include <QUuid>

class Library;

// A small project with a production plan: three scenes, a breakdown, shots and tags, and one
// shoot day that schedules the road, a scene that has left the script, and the kitchen.
struct ProductionFixture {
    Draft draft;
    QUuid kitchen;
    QUuid road;
    QUuid attic;
    QUuid gone;
    ShootDay day;
};

ProductionFixture productionFixture();

// Waits until the store's export (written on its worker thread) has come back; false when it
// has not within a minute.
bool exportFinished(Library &library);

// Giving every record of a project's lists an id of its own again, when a file repeats one.
#pragma once

#include "model/draft.h"

#include <QList>

// Records are found by id: two that share one are edited and deleted together, and the second
// cannot be opened at all. A file that repeats an id (edited by hand, or written by a faulty
// version) is mended as it is read: the first record keeps the id, each repeat gets a fresh one.
// A reference to the repeated id stays where it is, so it still leads to the record every lookup
// found before, the first; nothing else can tell which record it meant.
namespace RecordIDs {

// Mends every list kept by id in the project: snapshots, the plan's scene ids, shots, breakdown
// items and tags, shoot days, bible entries and voice memos. True when an id changed.
bool makeUnique(Draft &draft);

// Mends each project, then the projects' own ids across the list. True when an id changed.
bool makeUnique(QList<Draft> &drafts);

} // namespace RecordIDs

// Keeping breakdown tag ranges on their text while the script changes around them.
#pragma once

#include "model/breakdowncatalog.h"
#include "model/common.h"
#include "model/scriptreplacement.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QUuid>

// Keeps tag ranges on their text across a change of the script, given every scene's text
// before and after it by scene id: a range moves when text before it grew or shrank, stays when
// only text after it changed, and is dropped when the edit touched it, cannot be placed or its
// scene left the script. A dropped range is remembered (`lostRange`): the tag takes it again when
// its excerpt stands there once more, or, as its scene comes back, at the one place in the scene
// where the excerpt stands.
void updateLinks(BreakdownCatalog &catalog, const QHash<QUuid, QString> &before, const QHash<QUuid, QString> &after);
// The same over views into the two scripts (which must outlive the call), so that the edit
// path cuts no scene text out. With the script's `current` scene ids, the two maps need hold
// only the scenes whose text may have changed: the tags of other current scenes stay as they are.
void updateLinksFromViews(BreakdownCatalog &catalog, const QHash<QUuid, QStringView> &before,
                          const QHash<QUuid, QStringView> &after, const QSet<QUuid> *current = nullptr);

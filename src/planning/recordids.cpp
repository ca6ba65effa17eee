// Giving every record of a project's lists an id of its own again, when a file repeats one.
#include "planning/recordids.h"

#include <QSet>

namespace RecordIDs {

namespace {

// Gives each id after its first occurrence a fresh one; `idOf` reaches the id of one element.
template <typename T, typename IDOf>
bool freshenRepeats(QList<T> &records, IDOf idOf)
{
    QSet<QUuid> seen;
    seen.reserve(records.size());
    bool changed = false;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (!seen.contains(idOf(std::as_const(records).at(i)))) {
            seen.insert(idOf(std::as_const(records).at(i)));
            continue;
        }
        // Only a repeat detaches the list: a mended file is rare, reading a sound one is not.
        QUuid &id = idOf(records[i]);
        do
            id = QUuid::createUuid();
        while (seen.contains(id));
        seen.insert(id);
        changed = true;
    }
    return changed;
}

template <typename T>
bool freshenRepeats(QList<T> &records)
{
    return freshenRepeats(records, [](auto &record) -> auto & { return record.id; });
}

template <typename T>
bool freshenRepeats(std::optional<QList<T>> &records)
{
    return records && freshenRepeats(*records);
}

} // namespace

bool makeUnique(Draft &draft)
{
    bool changed = freshenRepeats(draft.snapshots);
    changed |= freshenRepeats(draft.characterBible);
    changed |= freshenRepeats(draft.locationBible);
    changed |= freshenRepeats(draft.voiceMemos);
    if (draft.planning) {
        Planning &planning = *draft.planning;
        // A repeated scene id gives the later scene an id of its own, without breakdown or anchor:
        // those were one record, and it stays with the first scene.
        changed |= freshenRepeats(planning.sceneIDs, [](auto &id) -> auto & { return id; });
        changed |= freshenRepeats(planning.shots);
        changed |= freshenRepeats(planning.shootDays);
        if (planning.tagCatalog) {
            changed |= freshenRepeats(planning.tagCatalog->items);
            changed |= freshenRepeats(planning.tagCatalog->tags);
        }
    }
    return changed;
}

bool makeUnique(QList<Draft> &drafts)
{
    bool changed = false;
    for (Draft &draft : drafts)
        changed |= makeUnique(draft);
    return freshenRepeats(drafts) || changed;
}

} // namespace RecordIDs

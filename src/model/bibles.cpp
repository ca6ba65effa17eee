/*
 * Keeps the character and location bibles and the voice memos, each an optional list inside the
 * Draft. Lookups return a copy, so an edited entry reaches the project only through the matching
 * upsert. An upsert works on a copy of the list and assigns it back once it is sorted, while the
 * memo functions change the stored list in place. Callers see an absent list as an empty one.
 */
#include "model/bibles.h"

#include "model/strings.h"

#include <algorithm>

// Names are compared as Unicode text: canonically equivalent spellings are the same name.
static bool sameText(const QString &a, const QString &b)
{
    // Identical strings settle the match at once; only differing ones need the Unicode comparison.
    return a == b || Strings::plainCompare(a, b) == 0;
}

CharacterBibleEntry characterBibleEntry(const Draft &draft, const QString &name)
{
    const QString key = Strings::upper(name);
    if (draft.characterBible) {
        for (const CharacterBibleEntry &entry : *draft.characterBible) {
            if (sameText(entry.name, key))
                return entry;
        }
    }
    CharacterBibleEntry entry;
    entry.name = key;
    return entry;
}

void upsertCharacterBible(Draft &draft, const CharacterBibleEntry &entry)
{
    QList<CharacterBibleEntry> list = draft.characterBible.value_or(QList<CharacterBibleEntry>());
    CharacterBibleEntry e = entry;
    e.name = Strings::upper(entry.name);
    const bool details = e.hasDetails();

    auto found = std::find_if(list.begin(), list.end(),
                              [&](const CharacterBibleEntry &stored) { return sameText(stored.name, e.name); });
    if (found != list.end()) {
        // The stored id replaces the incoming one, because an entry built by hand or by a lookup
        // that missed carries a freshly generated id.
        e.id = found->id;
        *found = e;
    } else if (details) {
        list.append(e);
    }

    // This also completes a removal: a blank entry for "Wren" first overwrites the stored "WREN"
    // above, then is dropped here because details is false. Entries under other names are judged
    // by their own fields.
    list.removeIf([&](const CharacterBibleEntry &stored) {
        const bool isKey = sameText(stored.name, e.name);
        return isKey ? !details : !stored.hasDetails();
    });

    if (list.isEmpty()) {
        draft.characterBible.reset();
        return;
    }
    std::stable_sort(list.begin(), list.end(), [](const CharacterBibleEntry &a, const CharacterBibleEntry &b) {
        return Strings::plainLess(a.name, b.name);
    });
    draft.characterBible = list;
}

LocationBibleEntry locationBibleEntry(const Draft &draft, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (draft.locationBible) {
        for (const LocationBibleEntry &entry : *draft.locationBible) {
            if (Strings::caseInsensitiveEquals(entry.name, trimmed))
                return entry;
        }
    }
    LocationBibleEntry entry;
    entry.name = trimmed;
    return entry;
}

void upsertLocationBible(Draft &draft, const LocationBibleEntry &entry)
{
    QList<LocationBibleEntry> list = draft.locationBible.value_or(QList<LocationBibleEntry>());
    LocationBibleEntry e = entry;
    e.name = entry.name.trimmed();

    auto found = std::find_if(list.begin(), list.end(), [&](const LocationBibleEntry &stored) {
        return Strings::caseInsensitiveEquals(stored.name, e.name);
    });
    if (found != list.end()) {
        e.id = found->id;
        // Unlike the character bible, only the first match is replaced or erased, and other
        // entries without details stay. The iterator is not used again after the erase.
        if (e.hasDetails())
            *found = e;
        else
            list.erase(found);
    } else if (e.hasDetails()) {
        list.append(e);
    }

    if (list.isEmpty()) {
        draft.locationBible.reset();
        return;
    }
    std::stable_sort(list.begin(), list.end(), [](const LocationBibleEntry &a, const LocationBibleEntry &b) {
        return Strings::localizedStandardLess(a.name, b.name);
    });
    draft.locationBible = list;
}

void addVoiceMemo(Draft &draft, const VoiceMemo &memo)
{
    if (!draft.voiceMemos)
        draft.voiceMemos = QList<VoiceMemo>();
    VoiceMemo stored = memo;
    // A length out of bounds is stored as 0, so 90000 seconds, above the limit of 86400, becomes
    // 0.
    stored.duration = VoiceMemo::boundedDuration(memo.duration);
    draft.voiceMemos->prepend(stored);
}

void removeVoiceMemo(Draft &draft, const QUuid &memoID)
{
    if (!draft.voiceMemos)
        return;
    draft.voiceMemos->removeIf([&](const VoiceMemo &memo) { return memo.id == memoID; });
    if (draft.voiceMemos->isEmpty())
        draft.voiceMemos.reset();
}

QList<VoiceMemo> voiceMemos(const Draft &draft, const std::optional<QUuid> &sceneID,
                            const std::optional<QUuid> &dayID)
{
    QList<VoiceMemo> result;
    if (!draft.voiceMemos)
        return result;
    for (const VoiceMemo &memo : *draft.voiceMemos) {
        // When both ids are given the day is ignored. A memo without a scene never equals a given
        // scene id.
        if (sceneID ? memo.sceneID == sceneID : dayID ? memo.shootDayID == dayID : true)
            result.append(memo);
    }
    return result;
}

#pragma once

#include "model/draft.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The project's character and location bibles and its voice memos. None of these touches the
// script or the plan. Lists they leave empty are stored as absent.

// The entry to edit for a cue name: the stored one under its upper-cased form, or a new unsaved one.
CharacterBibleEntry characterBibleEntry(const Draft &draft, const QString &name);
// Stores the entry under its upper-cased name, or removes that name's entry when it has no details.
// Other entries without details are dropped; the bible is kept in plain name order.
void upsertCharacterBible(Draft &draft, const CharacterBibleEntry &entry);

// The entry to edit for a location: the stored one matched case-insensitively after trimming, or
// a new unsaved one.
LocationBibleEntry locationBibleEntry(const Draft &draft, const QString &name);
// Stores the entry under its trimmed name (keeping the stored id), or removes that name's entry
// when it has no details. The bible is kept in the localized order of names.
void upsertLocationBible(Draft &draft, const LocationBibleEntry &entry);

// Puts the memo first (memos are kept newest first).
void addVoiceMemo(Draft &draft, const VoiceMemo &memo);
// Removes every memo with the id.
void removeVoiceMemo(Draft &draft, const QUuid &memoID);
// The memos of a scene when a scene id is given, else of a shoot day when a day id is given,
// else all of them; in stored order.
QList<VoiceMemo> voiceMemos(const Draft &draft, const std::optional<QUuid> &sceneID,
                            const std::optional<QUuid> &dayID);

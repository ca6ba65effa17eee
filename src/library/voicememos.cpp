// What the voice memos panel shows and files.
#include "library/voicememos.h"

#include "model/bibles.h"
#include "model/date.h"
#include "planning/shootscene.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace VoiceMemos {

namespace {

QString pairTitle(const ScenePair &pair)
{
    // The number goes in first and the title last, so a percent sign followed by a digit in a
    // heading is left as it is and not taken for a placeholder.
    return u"Scene %1 · %2"_s.arg(pair.scene.number).arg(pair.scene.title);
}

} // namespace

QList<ScenePair> scenePairs(const Draft &draft, const QList<ScriptScene> &scenes)
{
    QList<ScenePair> pairs;
    if (!draft.planning)
        return pairs;
    const QList<QUuid> &ids = draft.planning->sceneIDs;
    // The lists are matched by position alone, and their lengths can differ. With 5 ids and 3
    // parsed scenes, 3 pairs result and the last 2 ids have none.
    const qsizetype count = std::min(ids.size(), scenes.size());
    pairs.reserve(count);
    for (qsizetype k = 0; k < count; ++k)
        pairs.append({ids[k], scenes[k]});
    return pairs;
}

QList<VoiceMemo> memos(const Draft &draft, const Attachment &attachment)
{
    // A scene or a day passes its id as the one filter; the project leaves the switch and passes
    // neither, which lists all memos.
    switch (attachment.kind) {
    case Attachment::Kind::scene:
        return voiceMemos(draft, attachment.id, std::nullopt);
    case Attachment::Kind::shootDay:
        return voiceMemos(draft, std::nullopt, attachment.id);
    case Attachment::Kind::project:
        break;
    }
    return voiceMemos(draft, std::nullopt, std::nullopt);
}

QString countText(qsizetype count)
{
    return count == 1 ? u"1 memo"_s : u"%1 memos"_s.arg(count);
}

QList<MenuItem> sceneItems(const QList<ScenePair> &pairs)
{
    QList<MenuItem> items;
    for (const ScenePair &pair : pairs)
        items.append({pair.id, pairTitle(pair)});
    return items;
}

QList<MenuItem> dayItems(const Draft &draft)
{
    QList<MenuItem> items;
    if (draft.planning) {
        // Both texts are filled in by one call, so a day name containing "%2" is shown literally.
        for (const ShootDay &day : sortedShootDays(*draft.planning))
            items.append({day.id, u"%1 · %2"_s.arg(day.name, day.dateLabel())});
    }
    return items;
}

QString sceneTitle(const Draft &draft, const QList<ScenePair> &pairs, const QUuid &id)
{
    for (const ScenePair &pair : pairs) {
        if (pair.id == id)
            return pairTitle(pair);
    }
    // Reached when the id has no pair, for instance because the plan has more ids than the script
    // has scenes. Pairs are tried first so that the current heading wins over the anchor's stored
    // title.
    if (draft.planning) {
        const auto anchor = draft.planning->anchors.constFind(id);
        if (anchor != draft.planning->anchors.cend())
            return anchor->title;
    }
    return u"Scene"_s;
}

QString dayTitle(const Draft &draft, const QUuid &id)
{
    if (draft.planning) {
        for (const ShootDay &day : sortedShootDays(*draft.planning)) {
            if (day.id == id)
                return day.name;
        }
    }
    return u"Shoot day"_s;
}

QString targetTitle(const Draft &draft, const QList<ScenePair> &pairs, const Attachment &attachment)
{
    switch (attachment.kind) {
    case Attachment::Kind::scene:
        return sceneTitle(draft, pairs, attachment.id);
    case Attachment::Kind::shootDay:
        return dayTitle(draft, attachment.id);
    case Attachment::Kind::project:
        break;
    }
    return u"Project · All Memos"_s;
}

QString meta(const Draft &draft, const QList<ScenePair> &pairs, const VoiceMemo &memo)
{
    // The date is there for every memo, so the joined line never starts with a separator. Scene
    // and day are added independently, and a memo with both shows both.
    QStringList parts{DateFormat::abbreviatedDateShortTime(memo.created)};
    if (memo.sceneID)
        parts.append(sceneTitle(draft, pairs, *memo.sceneID));
    if (memo.shootDayID)
        parts.append(dayTitle(draft, *memo.shootDayID));
    return parts.join(u"  ·  "_s);
}

QString timerText(double elapsed)
{
    // The checks and the cap come before the conversion, because converting NaN, infinity or a
    // number too large for qint64 is undefined. NaN and infinity read as 0, and the conversion
    // cuts the fraction: 65.9 becomes 65, shown as "1:05".
    const qint64 seconds = std::isfinite(elapsed) && elapsed > 0 ? qint64(std::min(elapsed, 9.0e15)) : 0;
    // Minutes don't roll over into hours: 3725 seconds read "62:05".
    return u"%1:%2"_s.arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

VoiceMemo makeMemo(const QByteArray &audio, double duration, const QString &title, const QString &note,
                   const Attachment &attachment)
{
    VoiceMemo memo;
    memo.title = title;
    memo.note = note;
    memo.audio = audio;
    memo.duration = VoiceMemo::boundedDuration(duration);
    memo.created = Date::now();
    // At most one of the two ids is set. A memo filed under the project gets neither, so it is
    // listed for the project but under no scene or day.
    if (attachment.kind == Attachment::Kind::scene)
        memo.sceneID = attachment.id;
    else if (attachment.kind == Attachment::Kind::shootDay)
        memo.shootDayID = attachment.id;
    return memo;
}

Attachment followed(const Attachment &current, const Attachment &previousRequest, const Attachment &newRequest,
                    bool busy)
{
    // A current target that differs from the previous request was chosen in the panel, so it is
    // kept. If the host moves from scene A to scene B while the panel shows day D, D stays; if it
    // still shows A and is idle, it moves to B.
    if (busy || current != previousRequest)
        return current;
    return newRequest;
}

Attachment forSelectedScene(const Draft &draft, int selectedScene)
{
    // Scene numbers start at 1 and list positions at 0. With 3 ids, scene 3 reads position 2,
    // while 0 and 4 fall back to the project. The planning test must come first, since the size is
    // read through it.
    if (!draft.planning || selectedScene < 1 || selectedScene > draft.planning->sceneIDs.size())
        return Attachment::project();
    return Attachment::scene(draft.planning->sceneIDs[selectedScene - 1]);
}

} // namespace VoiceMemos

/*
 * Turns the planning enumerations into text and back, and answers questions about a plan's shots,
 * cast and bookmarks. Each enumeration has three parts that must change together: rawValue() gives
 * the text, a list holds the values, and the parser hands that list to parseAmong(). The plan
 * queries work from shots and sceneIDs on each call and cache nothing, so a scene's number is its
 * place in sceneIDs and changes when that list is reordered. Of the Planning methods here,
 * toggleBookmark() alone changes the plan; the others are const.
 */
#include "model/planning.h"

#include "model/strings.h"

#include <QHash>
#include <QSet>

#include <algorithm>

// Where the enumeration is coded through INKWARDEN_JSON_ENUM, this text is also what a document
// stores, so rewording a case makes documents with the old wording fail to decode.
QString rawValue(Framing framing)
{
    switch (framing) {
    case Framing::establishing: return QStringLiteral("Establishing");
    case Framing::wide: return QStringLiteral("Wide");
    case Framing::medium: return QStringLiteral("Medium");
    case Framing::close: return QStringLiteral("Close-up");
    case Framing::extremeClose: return QStringLiteral("Extreme close-up");
    case Framing::overShoulder: return QStringLiteral("Over the shoulder");
    case Framing::pov: return QStringLiteral("POV");
    case Framing::insert: return QStringLiteral("Insert");
    }
    // Reached only by a value outside the enumerators. With no default case above, a compiler can
    // warn when a new enumerator has no text.
    return QString();
}

const QList<Framing> &allFramings()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A new enumerator must be added by hand, or parseFraming() never has it to choose
    // from.
    static const QList<Framing> all{Framing::establishing, Framing::wide,         Framing::medium,
                                    Framing::close,        Framing::extremeClose, Framing::overShoulder,
                                    Framing::pov,          Framing::insert};
    return all;
}

std::optional<Framing> parseFraming(const QString &raw) { return parseAmong(allFramings(), raw); }

QString rawValue(CameraMove move)
{
    switch (move) {
    case CameraMove::locked: return QStringLiteral("Locked");
    case CameraMove::handheld: return QStringLiteral("Handheld");
    case CameraMove::pan: return QStringLiteral("Pan");
    case CameraMove::tilt: return QStringLiteral("Tilt");
    case CameraMove::track: return QStringLiteral("Tracking");
    case CameraMove::push: return QStringLiteral("Push in");
    case CameraMove::pull: return QStringLiteral("Pull out");
    case CameraMove::crane: return QStringLiteral("Crane");
    }
    return QString();
}

const QList<CameraMove> &allCameraMoves()
{
    static const QList<CameraMove> all{CameraMove::locked, CameraMove::handheld, CameraMove::pan,
                                       CameraMove::tilt,   CameraMove::track,    CameraMove::push,
                                       CameraMove::pull,   CameraMove::crane};
    return all;
}

std::optional<CameraMove> parseCameraMove(const QString &raw) { return parseAmong(allCameraMoves(), raw); }

QString rawValue(ShotStatus status)
{
    switch (status) {
    case ShotStatus::planned: return QStringLiteral("Planned");
    case ShotStatus::ready: return QStringLiteral("Ready");
    case ShotStatus::filmed: return QStringLiteral("Filmed");
    case ShotStatus::anotherTake: return QStringLiteral("Needs Another Take");
    case ShotStatus::pickup: return QStringLiteral("Pickup");
    }
    return QString();
}

const QList<ShotStatus> &allShotStatuses()
{
    static const QList<ShotStatus> all{ShotStatus::planned, ShotStatus::ready, ShotStatus::filmed,
                                       ShotStatus::anotherTake, ShotStatus::pickup};
    return all;
}

std::optional<ShotStatus> parseShotStatus(const QString &raw) { return parseAmong(allShotStatuses(), raw); }

QString Shot::name() const
{
    return title.isEmpty() ? QStringLiteral("Untitled Shot") : title;
}

QString Shot::cameraDetails() const
{
    QStringList parts{rawValue(framing), rawValue(movement)};
    if (!lens.isEmpty())
        parts.append(lens);
    // A length below 1 counts as not set and is left out: a wide pan with no lens and 0 seconds
    // gives just "Wide  ·  Pan", and with 4 seconds it ends in "4s".
    if (seconds >= 1)
        parts.append(QString::number(seconds) + QLatin1Char('s'));
    return parts.join(QStringLiteral("  \u00B7  "));
}

// Text of nothing but whitespace counts as empty.
bool Breakdown::hasDetails() const
{
    for (const QString *field : {&storyBeat, &cast, &props, &wardrobe, &sound, &notes}) {
        if (!field->trimmed().isEmpty())
            return true;
    }
    return false;
}

QStringList Breakdown::castIncluding(const QStringList &names) const
{
    QStringList merged = castNames();
    merged.append(names);
    // Duplicates are compared exactly. castNames() yields upper case while `names` is taken as
    // given, so "Ann" in `names` stays beside "ANN" from the cast text.
    merged.removeDuplicates();
    std::sort(merged.begin(), merged.end(), Strings::plainLess);
    return merged;
}

// Splits the cast text at commas and line breaks, in text order and with repeats kept: "Ann,
// bob\n,Ann" gives ANN, BOB, ANN, the empty piece before the last comma being dropped.
QStringList Breakdown::castNames() const
{
    QStringList merged;
    QString piece;
    const auto flush = [&] {
        const QString name = Strings::upper(piece.trimmed());
        if (!name.isEmpty())
            merged.append(name);
        piece.clear();
    };
    for (QChar c : cast) {
        if (c == QLatin1Char(',') || c == QLatin1Char('\n'))
            flush();
        else
            piece += c;
    }
    // The last name has no separator after it, so it is still waiting in `piece`.
    flush();
    return merged;
}

SceneAnchor::SceneAnchor(const ScriptScene &scene) : title(scene.title), summary(scene.summary) {}

// ---- Shot and bookmark queries of the plan ----------------------------------------------------

QList<Shot> Planning::shotsFor(const QUuid &sceneID) const
{
    QList<Shot> found;
    for (const Shot &shot : shots) {
        // A shot with no scene id equals no id, not even a null UUID.
        if (shot.sceneID == sceneID)
            found.append(shot);
    }
    return found;
}

int Planning::shotCountFor(const QUuid &sceneID) const
{
    return int(std::count_if(shots.cbegin(), shots.cend(), [&](const Shot &shot) { return shot.sceneID == sceneID; }));
}

namespace {

// The labelled shots, only those with a scene id in `wanted` when it is given. Every shot is still
// counted, so labels are those of the whole list.
QList<LabelledShot> labelledShots(const QList<Shot> &shots, const QList<QUuid> &sceneIDs, const QSet<QUuid> *wanted)
{
    const auto kept = [&](const Shot &shot) { return !wanted || (shot.sceneID && wanted->contains(*shot.sceneID)); };
    // The pointers lead into `shots`, which must stay unchanged while they are in use. Within a
    // scene they keep the order of that list.
    QHash<QUuid, QList<const Shot *>> byScene;
    for (const Shot &shot : shots) {
        if (shot.sceneID && kept(shot))
            byScene[*shot.sceneID].append(&shot);
    }
    QList<LabelledShot> labelled;
    labelled.reserve(wanted ? 0 : shots.size());
    for (qsizetype i = 0; i < sceneIDs.size(); ++i) {
        if (wanted && !wanted->contains(sceneIDs.at(i)))
            continue;
        const QList<const Shot *> group = byScene.value(sceneIDs.at(i));
        // With scenes A, B and shots B, A, B, the labels come out as 01.01 for A's shot, then
        // 02.01 and 02.02. Asking for B alone still gives 02.01 and 02.02, because i counts the
        // skipped scenes too.
        for (qsizetype j = 0; j < group.size(); ++j)
            labelled.append({QString::asprintf("%02d.%02d", int(i + 1), int(j + 1)), *group.at(j)});
    }
    const QSet<QUuid> current(sceneIDs.cbegin(), sceneIDs.cend());
    int unassigned = 0;
    for (const Shot &shot : shots) {
        // A shot is unassigned when it has no scene id or its scene has left the plan, the same
        // test as isUnassigned().
        if (!shot.sceneID || !current.contains(*shot.sceneID)) {
            // Counted before the filter, so that labels don't shift: if the first unassigned shot
            // has no scene id and the second names a removed scene in `wanted`, only the second is
            // listed, still as U.02.
            ++unassigned;
            if (kept(shot))
                labelled.append({QString::asprintf("U.%02d", unassigned), shot});
        }
    }
    return labelled;
}

} // namespace

QList<LabelledShot> Planning::shotsWithLabels() const
{
    return labelledShots(shots, sceneIDs, nullptr);
}

QList<LabelledShot> Planning::shotsWithLabels(const QSet<QUuid> &wanted) const
{
    return labelledShots(shots, sceneIDs, &wanted);
}

bool Planning::isUnassigned(const Shot &shot) const
{
    return !shot.sceneID || !sceneIDs.contains(*shot.sceneID);
}

int Planning::readyCount() const
{
    return int(std::count_if(shots.cbegin(), shots.cend(),
                             [](const Shot &shot) { return shot.status == ShotStatus::ready; }));
}

int Planning::filmedCount() const
{
    return int(std::count_if(shots.cbegin(), shots.cend(),
                             [](const Shot &shot) { return shot.status == ShotStatus::filmed; }));
}

QSet<int> Planning::bookmarkedSceneNumbers() const
{
    QSet<int> numbers;
    if (!bookmarkedSceneIDs)
        return numbers;
    // Walks the scenes rather than the bookmarks, so a bookmark whose scene is no longer in the
    // plan gives no number. Numbers start at 1, like those in shot labels.
    for (qsizetype k = 0; k < sceneIDs.size(); ++k) {
        if (bookmarkedSceneIDs->contains(sceneIDs.at(k)))
            numbers.insert(int(k + 1));
    }
    return numbers;
}

void Planning::toggleBookmark(const QUuid &sceneID)
{
    if (!sceneIDs.contains(sceneID))
        return;
    QSet<QUuid> bookmarks = bookmarkedSceneIDs.value_or(QSet<QUuid>());
    // remove() returns false when the id was not in the set, which is the case where the toggle
    // has to add it.
    if (!bookmarks.remove(sceneID))
        bookmarks.insert(sceneID);
    // An empty set is stored as no set at all, so removing the last bookmark leaves the same state
    // as never having had one.
    if (bookmarks.isEmpty())
        bookmarkedSceneIDs.reset();
    else
        bookmarkedSceneIDs = bookmarks;
}

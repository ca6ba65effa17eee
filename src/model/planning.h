#pragma once

#include "model/breakdowncatalog.h"
#include "model/json.h"
#include "model/screenplay.h"
#include "model/shootday.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// How a shot is framed. Declaration order is the order of every menu.
enum class Framing { establishing, wide, medium, close, extremeClose, overShoulder, pov, insert };
QString rawValue(Framing framing);
std::optional<Framing> parseFraming(const QString &raw);
const QList<Framing> &allFramings();
inline size_t qHash(Framing framing, size_t seed = 0) { return ::qHash(int(framing), seed); }
INKWARDEN_JSON_ENUM(Framing, parseFraming)

// How the camera moves.
enum class CameraMove { locked, handheld, pan, tilt, track, push, pull, crane };
QString rawValue(CameraMove move);
std::optional<CameraMove> parseCameraMove(const QString &raw);
const QList<CameraMove> &allCameraMoves();
inline size_t qHash(CameraMove move, size_t seed = 0) { return ::qHash(int(move), seed); }
INKWARDEN_JSON_ENUM(CameraMove, parseCameraMove)

// Where a shot stands in production.
enum class ShotStatus { planned, ready, filmed, anotherTake, pickup };
QString rawValue(ShotStatus status);
std::optional<ShotStatus> parseShotStatus(const QString &raw);
const QList<ShotStatus> &allShotStatuses();
inline size_t qHash(ShotStatus status, size_t seed = 0) { return ::qHash(int(status), seed); }
INKWARDEN_JSON_ENUM(ShotStatus, parseShotStatus)

// One planned shot of the storyboard.
struct Shot {
    QUuid id = QUuid::createUuid();
    std::optional<QUuid> sceneID;
    QString title;
    QString action;
    Framing framing = Framing::wide;
    CameraMove movement = CameraMove::locked;
    QString lens;
    int seconds = 0;  // 0: not given
    ShotStatus status = ShotStatus::planned;
    std::optional<QByteArray> image;  // JPEG reference frame
    std::optional<QString> sampleImage;
    std::optional<QString> preferredTake;
    std::optional<QString> coverageNotes;

    // The title, or "Untitled Shot" when it is empty (not trimmed).
    QString name() const;
    // Framing, movement, lens and duration joined by "  ·  ".
    QString cameraDetails() const;
    // The picture to show: the stored frame, else the shipped sample picture it names, else nothing.
    std::optional<QByteArray> imageData() const;

    friend bool operator==(const Shot &, const Shot &) = default;

    static auto jsonFields()
    {
        return std::make_tuple(Json::field("id", &Shot::id), Json::field("sceneID", &Shot::sceneID),
                               Json::field("title", &Shot::title), Json::field("action", &Shot::action),
                               Json::field("framing", &Shot::framing), Json::field("movement", &Shot::movement),
                               Json::field("lens", &Shot::lens), Json::field("seconds", &Shot::seconds),
                               Json::field("status", &Shot::status), Json::field("image", &Shot::image),
                               Json::field("sampleImage", &Shot::sampleImage),
                               Json::field("preferredTake", &Shot::preferredTake),
                               Json::field("coverageNotes", &Shot::coverageNotes));
    }
};

// A shot with its display label: "03.12" for the 12th shot of scene 3, "U.01" for the first unassigned.
struct LabelledShot {
    QString label;
    Shot shot;
};

// The manual breakdown of one scene.
struct Breakdown {
    QString storyBeat;
    QString cast;  // names separated by commas or line ends
    QString props;
    QString wardrobe;
    QString sound;
    QString notes;

    // Whether any field holds more than white space.
    bool hasDetails() const;
    // The cast named here (upper-cased) merged with the given cue names: distinct, in plain order.
    QStringList castIncluding(const QStringList &names) const;
    // The names typed into the cast field, trimmed and upper-cased, in typed order; blanks left out.
    QStringList castNames() const;

    friend bool operator==(const Breakdown &, const Breakdown &) = default;

    static auto jsonFields()
    {
        return std::make_tuple(Json::field("storyBeat", &Breakdown::storyBeat), Json::field("cast", &Breakdown::cast),
                               Json::field("props", &Breakdown::props), Json::field("wardrobe", &Breakdown::wardrobe),
                               Json::field("sound", &Breakdown::sound), Json::field("notes", &Breakdown::notes));
    }
};

// The title and summary a scene id was last linked to.
struct SceneAnchor {
    QString title;
    QString summary;

    SceneAnchor() = default;  // for decoding
    explicit SceneAnchor(const ScriptScene &scene);

    friend bool operator==(const SceneAnchor &, const SceneAnchor &) = default;

    static auto jsonFields()
    {
        return std::make_tuple(Json::field("title", &SceneAnchor::title),
                               Json::field("summary", &SceneAnchor::summary));
    }
};

// Where a scene id's mark stands in the script when that is not the start of its scene's heading:
// further along the heading line, or on a line that is no heading for the moment, the id waiting
// for that line to be one again. Marks move with the text through every edit.
struct SceneMark {
    QUuid id;
    qint64 location = 0;  // UTF-16, in the script; within a taken-out text, from its start

    friend bool operator==(const SceneMark &, const SceneMark &) = default;

    static auto jsonFields()
    {
        return std::make_tuple(Json::field("id", &SceneMark::id), Json::field("location", &SceneMark::location));
    }
};

// A tag's words by where they stand in the script (or in a taken-out text), not in a scene.
struct TagMark {
    QUuid id;
    TextRange range;

    friend bool operator==(const TagMark &, const TagMark &) = default;

    static auto jsonFields()
    {
        return std::make_tuple(Json::field("id", &TagMark::id), Json::field("range", &TagMark::range));
    }
};

// Text an edit took out of the script while scene ids or tags were marked in it, known by its
// length and digest, so that they come back with it: through Undo, a paste or a drop.
struct TakenText {
    qint64 location = 0;  // where it was taken out, moved with the edits since
    qint64 length = 0;
    QString digest;       // SHA-1 of its UTF-16 units, hexadecimal
    QList<SceneMark> scenes;
    QList<TagMark> tags;

    friend bool operator==(const TakenText &, const TakenText &) = default;

    static auto jsonFields()
    {
        return std::make_tuple(Json::field("location", &TakenText::location), Json::field("length", &TakenText::length),
                               Json::field("digest", &TakenText::digest), Json::field("scenes", &TakenText::scenes),
                               Json::field("tags", &TakenText::tags));
    }
};

// The production plan of one project. Everything per scene is keyed by the scene's stable id.
struct Planning {
    QList<QUuid> sceneIDs;  // k-th id belongs to scene number k
    QMap<QUuid, SceneAnchor> anchors;
    QList<Shot> shots;      // storyboard order
    QMap<QUuid, Breakdown> breakdowns;
    std::optional<BreakdownCatalog> tagCatalog;
    std::optional<QList<ShootDay>> shootDays;
    std::optional<QMap<QUuid, RewriteStatus>> rewriteStatuses;
    std::optional<QSet<QUuid>> bookmarkedSceneIDs;  // never stored empty by the bookmark operation
    // Scene ids whose mark is not at the start of their heading, in text order; never stored empty.
    std::optional<QList<SceneMark>> sceneMarks;
    // Tags whose words stand before the first heading, in no scene; never stored empty.
    std::optional<QList<TagMark>> tagMarks;
    // What edits took out with marks in it, newest first and a bounded few; never stored empty.
    std::optional<QList<TakenText>> takenTexts;

    // The shots of a scene, in stored order.
    QList<Shot> shotsFor(const QUuid &sceneID) const;
    // How many shots the scene has, copying none.
    int shotCountFor(const QUuid &sceneID) const;
    // Shots scene by scene in script order, then the unassigned ones, each with its label.
    QList<LabelledShot> shotsWithLabels() const;
    // The same list, keeping only the shots whose scene id is one of these; labels as in the whole list.
    QList<LabelledShot> shotsWithLabels(const QSet<QUuid> &sceneIDs) const;
    // Whether the shot belongs to no scene of the current script.
    bool isUnassigned(const Shot &shot) const;
    int readyCount() const;
    int filmedCount() const;
    // 1-based positions of the bookmarked scenes of the current script.
    QSet<int> bookmarkedSceneNumbers() const;
    // Bookmarks a current scene, or removes its bookmark; other ids change nothing.
    void toggleBookmark(const QUuid &sceneID);

    friend bool operator==(const Planning &, const Planning &) = default;

    static auto jsonFields()
    {
        return std::make_tuple(Json::field("sceneIDs", &Planning::sceneIDs), Json::field("anchors", &Planning::anchors),
                               Json::field("shots", &Planning::shots),
                               Json::field("breakdowns", &Planning::breakdowns),
                               Json::field("tagCatalog", &Planning::tagCatalog),
                               Json::field("shootDays", &Planning::shootDays),
                               Json::field("rewriteStatuses", &Planning::rewriteStatuses),
                               Json::field("bookmarkedSceneIDs", &Planning::bookmarkedSceneIDs),
                               Json::field("sceneMarks", &Planning::sceneMarks),
                               Json::field("tagMarks", &Planning::tagMarks),
                               Json::field("takenTexts", &Planning::takenTexts));
    }
};

#include "model/planning.h"

#include "model/strings.h"

#include <algorithm>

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
    return QString();
}

const QList<Framing> &allFramings()
{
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
    if (seconds >= 1)
        parts.append(QString::number(seconds) + QLatin1Char('s'));
    return parts.join(QStringLiteral("  \u00B7  "));
}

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
    merged.removeDuplicates();
    std::sort(merged.begin(), merged.end(), Strings::plainLess);
    return merged;
}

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
    flush();
    return merged;
}

SceneAnchor::SceneAnchor(const ScriptScene &scene) : title(scene.title), summary(scene.summary) {}

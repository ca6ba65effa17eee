#pragma once

#include "model/date.h"
#include "model/json.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <optional>

// A scene's rewrite state. Declaration order is the order of every menu.
enum class RewriteStatus { toRewrite, inProgress, revised };

QString rawValue(RewriteStatus status);
// Exactly the three display names, case-sensitive.
std::optional<RewriteStatus> parseRewriteStatus(const QString &raw);
const QList<RewriteStatus> &allRewriteStatuses();
inline size_t qHash(RewriteStatus status, size_t seed = 0) { return ::qHash(int(status), seed); }

INKWARDEN_JSON_ENUM(RewriteStatus, parseRewriteStatus)

// One day of the shooting schedule. Scenes are referred to by their stable planning ids.
struct ShootDay {
    QUuid id = QUuid::createUuid();
    QString name;
    Date date;
    QList<QUuid> sceneIDs;                 // shooting order
    QString crewCall;
    QString address;
    QString parking;
    QString notes;
    QMap<QString, QString> castCalls;      // by upper-case cast name
    std::optional<qint64> eighthsBudget;
    std::optional<bool> castUsesCrewCall;
    std::optional<QMap<QUuid, QString>> scheduledHeadings;  // heading a scheduled scene had before an edit

    // A new, unstored day named "Day N" and dated the calendar day after the latest of the given days.
    static ShootDay next(const QList<ShootDay> &after);

    // The call time to print for a cast member, possibly "".
    QString castCall(const QString &castName) const;
    // The date part in the user's locale.
    QString dateLabel() const;

    // Puts the scene just before `before` (at the end when that is absent or not on the day).
    void place(const QUuid &sceneID, const std::optional<QUuid> &before);
    // Exchanges the scene with the one `offset` places away, when there is one.
    void move(const QUuid &sceneID, int offset);
    // Removes the scene and its recorded heading.
    void unassign(const QUuid &sceneID);

    friend bool operator==(const ShootDay &, const ShootDay &) = default;

    static auto jsonFields()
    {
        return std::make_tuple(Json::field("id", &ShootDay::id), Json::field("name", &ShootDay::name),
                               Json::field("date", &ShootDay::date), Json::field("sceneIDs", &ShootDay::sceneIDs),
                               Json::field("crewCall", &ShootDay::crewCall),
                               Json::field("address", &ShootDay::address),
                               Json::field("parking", &ShootDay::parking), Json::field("notes", &ShootDay::notes),
                               Json::field("castCalls", &ShootDay::castCalls),
                               Json::field("eighthsBudget", &ShootDay::eighthsBudget),
                               Json::field("castUsesCrewCall", &ShootDay::castUsesCrewCall),
                               Json::field("scheduledHeadings", &ShootDay::scheduledHeadings));
    }
};

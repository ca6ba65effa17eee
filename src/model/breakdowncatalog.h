#pragma once

#include "model/common.h"
#include "model/json.h"
#include "model/scriptreplacement.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <optional>

// The departments of the breakdown. Declaration order is the order of every list.
enum class BreakdownDepartment { props, wardrobe, extras, sound, effects };

QString rawValue(BreakdownDepartment department);
// Exactly the five display names, case-sensitive.
std::optional<BreakdownDepartment> parseBreakdownDepartment(const QString &raw);
const QList<BreakdownDepartment> &allBreakdownDepartments();
inline size_t qHash(BreakdownDepartment department, size_t seed = 0) { return ::qHash(int(department), seed); }

INKWARDEN_JSON_ENUM(BreakdownDepartment, parseBreakdownDepartment)

// One breakdown item: a name within a department.
struct BreakdownItem {
    QUuid id = QUuid::createUuid();
    QString name;  // trimmed, inner white space collapsed
    BreakdownDepartment department = BreakdownDepartment::props;

    friend bool operator==(const BreakdownItem &, const BreakdownItem &) = default;

    static auto jsonFields()
    {
        return std::make_tuple(Json::field("id", &BreakdownItem::id), Json::field("name", &BreakdownItem::name),
                               Json::field("department", &BreakdownItem::department));
    }
};

// One place in the script where an item appears, anchored to a scene and a scene-relative range.
struct BreakdownTag {
    QUuid id = QUuid::createUuid();
    QUuid itemID;
    QUuid sceneID;
    QString excerpt;
    std::optional<TextRange> range;  // UTF-16, from the scene's start; absent: needs review
    // Where the range stood when an edit took it away without changing the tagged words there (its
    // scene left the script), or by touching them: the tag takes it again when its excerpt stands there.
    std::optional<TextRange> lostRange = std::nullopt;

    friend bool operator==(const BreakdownTag &, const BreakdownTag &) = default;

    static auto jsonFields()
    {
        return std::make_tuple(Json::field("id", &BreakdownTag::id), Json::field("itemID", &BreakdownTag::itemID),
                               Json::field("sceneID", &BreakdownTag::sceneID),
                               Json::field("excerpt", &BreakdownTag::excerpt),
                               Json::field("range", &BreakdownTag::range),
                               Json::field("lostRange", &BreakdownTag::lostRange));
    }
};

// The breakdown items of a project and their tags, both in creation order.
struct BreakdownCatalog {
    QList<BreakdownItem> items;
    QList<BreakdownTag> tags;

    // Removes the tag, and its item when no other tag marks it. An unknown id changes nothing.
    void remove(const QUuid &tagID);

    friend bool operator==(const BreakdownCatalog &, const BreakdownCatalog &) = default;

    static auto jsonFields()
    {
        return std::make_tuple(Json::field("items", &BreakdownCatalog::items),
                               Json::field("tags", &BreakdownCatalog::tags));
    }
};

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

    friend bool operator==(const BreakdownTag &, const BreakdownTag &) = default;

    static auto jsonFields()
    {
        return std::make_tuple(Json::field("id", &BreakdownTag::id), Json::field("itemID", &BreakdownTag::itemID),
                               Json::field("sceneID", &BreakdownTag::sceneID),
                               Json::field("excerpt", &BreakdownTag::excerpt),
                               Json::field("range", &BreakdownTag::range));
    }
};

// The breakdown items of a project and their tags, both in creation order.
struct BreakdownCatalog {
    QList<BreakdownItem> items;
    QList<BreakdownTag> tags;

    // Removes the tag, and its item when no other tag marks it. An unknown id changes nothing.
    void remove(const QUuid &tagID);

    // Keeps tag ranges on their text across a change of the script, given every scene's text
    // before and after it by scene id: a range moves when text before it grew or shrank, stays when
    // only text after it changed, and is dropped when the edit touched it or cannot be placed.
    void updateLinks(const QHash<QUuid, QString> &before, const QHash<QUuid, QString> &after);
    // The same over views into the two scripts (which must outlive the call), so that the edit
    // path cuts no scene text out. With the script's `current` scene ids, the two maps need hold
    // only the scenes whose text may have changed: the tags of other current scenes stay as they are.
    void updateLinksFromViews(const QHash<QUuid, QStringView> &before, const QHash<QUuid, QStringView> &after,
                              const QSet<QUuid> *current = nullptr);

    // Carries every tag range through a set of replacements of the script (sorted by location,
    // none overlapping), given each scene's absolute range before and after by scene id: a range
    // moves by the growth of the replacements before it and keeps its place when it still reads as
    // its excerpt; one that a replacement touched, whose scene is gone or whose text differs now
    // loses its range and so needs review. `source` is the text after the replacements.
    void applyReplacements(const QList<ScriptReplacement> &sorted, const QHash<QUuid, TextRange> &oldScenes,
                           const QHash<QUuid, TextRange> &newScenes, const QString &source);

    friend bool operator==(const BreakdownCatalog &, const BreakdownCatalog &) = default;

    static auto jsonFields()
    {
        return std::make_tuple(Json::field("items", &BreakdownCatalog::items),
                               Json::field("tags", &BreakdownCatalog::tags));
    }
};

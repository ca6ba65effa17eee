#pragma once

#include <QUuid>

#include <optional>

// Which shots the storyboard shows: every shot, the shots of one planning scene, or the shots that
// belong to no scene of the current plan.
struct StoryboardScope {
    enum class Kind { all, scene, unassigned };

    Kind kind = Kind::all;
    // The planning scene's id; used by `scene` alone.
    QUuid sceneID;

    static StoryboardScope all() { return {}; }
    static StoryboardScope scene(const QUuid &id) { return {Kind::scene, id}; }
    static StoryboardScope unassigned() { return {Kind::unassigned, QUuid()}; }

    // The scene's id when the scope is one scene.
    std::optional<QUuid> scopedScene() const
    {
        return kind == Kind::scene ? std::optional<QUuid>(sceneID) : std::nullopt;
    }

    // Equal cases, and for one scene the same id.
    friend bool operator==(const StoryboardScope &a, const StoryboardScope &b)
    {
        return a.kind == b.kind && (a.kind != Kind::scene || a.sceneID == b.sceneID);
    }
};

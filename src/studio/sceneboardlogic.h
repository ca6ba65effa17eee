#pragma once

#include "model/draft.h"
#include "model/screenplay.h"
#include "model/shootday.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The scene board's rules, kept apart from its widgets: what a card shows, which cards the
// filters keep, and the two changes a card makes to the project.
namespace SceneBoard {

// What a card shows of one scene beyond the parsed scene itself.
struct CardFacts {
    std::optional<QUuid> sceneID;
    std::optional<RewriteStatus> status;
    QString storyBeat;
    int shotCount = 0;

    friend bool operator==(const CardFacts &, const CardFacts &) = default;
};

// The id of the scene at its position in the plan, and what the plan holds for that id. A scene
// beyond the plan's ids (or a project without a plan) has none of it.
CardFacts facts(const Draft &draft, const ScriptScene &scene);
// The facts of every scene, in the scenes' order, reading the plan's shots once rather than once a scene.
QList<CardFacts> allFacts(const Draft &draft, const QList<ScriptScene> &scenes);

struct Filter {
    QString query; // used as typed: not trimmed
    std::optional<RewriteStatus> status;
    bool unmarkedOnly = false;

    friend bool operator==(const Filter &, const Filter &) = default;
};

bool passes(const ScriptScene &scene, const CardFacts &facts, const Filter &filter);
// The scenes the filter keeps, in script order.
QList<ScriptScene> shownScenes(const Draft &draft, const QList<ScriptScene> &scenes, const Filter &filter);

// "All Statuses", "Unmarked" or the chosen status.
QString filterTitle(const Filter &filter);
// "3 scenes in Title".
QString headerLine(qsizetype sceneCount, const QString &title);
// The line shown when no card is: it depends on whether the script has scenes at all.
QString emptyText(qsizetype sceneCount);
// The story beat, else the summary, else "No action yet".
QString cardText(const ScriptScene &scene, const CardFacts &facts);
// "SCENE 07".
QString cardBadge(int number);
// "0 shots", "1 shot".
QString shotLabel(int count);

inline bool canMoveEarlier(int number) { return number > 1; }
inline bool canMoveLater(int number, qsizetype sceneCount) { return number < sceneCount; }

// The script text after swapping the scene with its neighbour, and the scene's new number.
struct Move {
    QString text;
    int from = 0;
    int to = 0;
};
// Nothing when the neighbour does not exist or the step is not one place.
std::optional<Move> plannedMove(const Draft &draft, const ScriptScene &scene, int step,
                                const QList<ScriptScene> &scenes);
// Writes a planned move: the scene ids swap with their scenes, so each keeps its breakdown, shots,
// bookmark and status. A plan whose id list does not reach both places is handed over unswapped.
void applyMove(Draft &draft, const Move &move);

// Sets or clears the scene's rewrite status; a project without a plan is left alone. The map is
// stored even when it ends up empty.
void markRewrite(Draft &draft, const QUuid &sceneID, const std::optional<RewriteStatus> &status);

} // namespace SceneBoard

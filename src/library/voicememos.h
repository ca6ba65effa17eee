// What the voice memos panel shows and files: its targets, titles, counts and the memo it stores.
#pragma once

#include "model/analysis.h"
#include "model/draft.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace VoiceMemos {

// Where the next memo is filed and which memos are listed.
struct Attachment {
    enum class Kind { project, scene, shootDay };
    Kind kind = Kind::project;
    QUuid id;  // the planning scene id or the shoot day id; null for the project

    static Attachment project() { return {}; }
    static Attachment scene(const QUuid &id) { return {Kind::scene, id}; }
    static Attachment shootDay(const QUuid &id) { return {Kind::shootDay, id}; }

    friend bool operator==(const Attachment &, const Attachment &) = default;
};

// A planning scene id with the parsed scene at its position.
struct ScenePair {
    QUuid id;
    ScriptScene scene;
};

// The k-th planning id with the k-th parsed scene, up to the shorter list; none without planning.
QList<ScenePair> scenePairs(const Draft &draft, const QList<ScriptScene> &scenes);
// The project's memos filed under the target (all of them for the project), newest first.
QList<VoiceMemo> memos(const Draft &draft, const Attachment &attachment);
// "1 memo", else the number and " memos".
QString countText(qsizetype count);
// "Scene 3 · INT. KITCHEN - DAY" for a listed scene; else the heading it was last seen with; else "Scene".
QString sceneTitle(const Draft &draft, const QList<ScenePair> &pairs, const QUuid &id);
// The day's name; "Shoot day" when no stored day has that id.
QString dayTitle(const Draft &draft, const QUuid &id);
// An entry of the target menu's "Scene" or "Shoot Day" submenu: what it files under, and its text.
struct MenuItem {
    QUuid id;
    QString text;
    friend bool operator==(const MenuItem &, const MenuItem &) = default;
};
// "Scene 3 · INT. KITCHEN - DAY" for each listed scene, in their order.
QList<MenuItem> sceneItems(const QList<ScenePair> &pairs);
// "Day 2 · Dec 16, 2026" for each shoot day in date order; none without planning.
QList<MenuItem> dayItems(const Draft &draft);
// The target menu's label: "Project · All Memos", or the scene's or day's title.
QString targetTitle(const Draft &draft, const QList<ScenePair> &pairs, const Attachment &attachment);
// The memo card's second line: its date and time, then the scene and the day it is filed under.
QString meta(const Draft &draft, const QList<ScenePair> &pairs, const VoiceMemo &memo);
// The running recording's "m:ss", fractions of a second dropped, negative read as 0.
QString timerText(double elapsed);
// The memo "Stop & Save" stores: title and note exactly as typed, filed under the target.
VoiceMemo makeMemo(const QByteArray &audio, double duration, const QString &title, const QString &note,
                   const Attachment &attachment);
// The target after the host asked for another one: the new one when the panel still shows the old
// one and is idle; otherwise the panel's own choice stands.
Attachment followed(const Attachment &current, const Attachment &previousRequest, const Attachment &newRequest,
                    bool busy);
// The production workspace's target: the planning id at the selected scene's position, else the project.
Attachment forSelectedScene(const Draft &draft, int selectedScene);

} // namespace VoiceMemos

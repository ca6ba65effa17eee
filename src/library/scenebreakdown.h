// The rules of the scene breakdown form: which scene it shows, its texts, and the edits it makes.
#pragma once

#include "model/draft.h"
#include "model/planning.h"
#include "model/screenplay.h"
#include "planning/breakdowntagrows.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace SceneBreakdown {

// The five text fields and the notes of a scene's breakdown, in form order.
enum class Field { storyBeat, cast, props, wardrobe, sound, notes };
inline size_t qHash(Field field, size_t seed = 0) { return ::qHash(int(field), seed); }
const QList<Field> &allFields();
// "Story Beat", "Additional Cast", ..., "Production Notes".
QString label(Field field);
// The field's placeholder; the story beat offers the scene's summary when it has one.
QString placeholder(Field field, const ScriptScene &scene);

// The scene at the selected number (1-based), else the first scene; nothing without scenes.
std::optional<ScriptScene> chosenScene(const QList<ScriptScene> &scenes, int selectedScene);
// The scene's stable id: the plan's id at its position; nothing without a plan or an id there.
std::optional<QUuid> sceneID(const Draft &draft, const ScriptScene &scene);

// "SCENE 07".
QString sceneLabel(const ScriptScene &scene);
// "INT.  ·  DAY  ·  3/8  ·  42 words  ·  1 shot": setting and time drop out when empty.
QString partsLine(const ScriptScene &scene, int shots);
// The cast shown above Additional Cast: the typed names merged with the speaking characters
// when the scene has a breakdown, else the speaking characters as parsed.
QStringList people(const Draft &draft, const ScriptScene &scene);

// The field's text in the scene's breakdown; empty without a plan or an entry.
QString text(const Draft &draft, const QUuid &sceneID, Field field);
// Stores the text exactly as given, creating the scene's entry when needed; nothing without a plan.
void setText(Draft &draft, const QUuid &sceneID, Field field, const QString &text);

} // namespace SceneBreakdown

// The scene breakdown form's rules over the project's plan.
#include "library/scenebreakdown.h"

#include "model/common.h"

using namespace Qt::StringLiterals;

namespace SceneBreakdown {

namespace {

// Maps a field to a pointer to member, so that text() and setText() read and write through the
// same table. The return after the switch covers a value outside the enum.
QString Breakdown::*member(Field field)
{
    switch (field) {
    case Field::storyBeat: return &Breakdown::storyBeat;
    case Field::cast: return &Breakdown::cast;
    case Field::props: return &Breakdown::props;
    case Field::wardrobe: return &Breakdown::wardrobe;
    case Field::sound: return &Breakdown::sound;
    case Field::notes: return &Breakdown::notes;
    }
    return &Breakdown::notes;
}

} // namespace

const QList<Field> &allFields()
{
    static const QList<Field> all{Field::storyBeat, Field::cast,  Field::props,
                                  Field::wardrobe,  Field::sound, Field::notes};
    return all;
}

QString label(Field field)
{
    switch (field) {
    case Field::storyBeat: return u"Story Beat"_s;
    case Field::cast: return u"Additional Cast"_s;
    case Field::props: return u"Additional Props"_s;
    case Field::wardrobe: return u"Additional Wardrobe & Makeup"_s;
    case Field::sound: return u"Additional Sound"_s;
    case Field::notes: return u"Production Notes"_s;
    }
    return {};
}

QString placeholder(Field field, const ScriptScene &scene)
{
    switch (field) {
    case Field::storyBeat: return scene.summary.isEmpty() ? u"What changes in this scene?"_s : scene.summary;
    case Field::cast: return u"Non-speaking roles, extras (comma separated)"_s;
    case Field::props: return u"Props, vehicles, set dressing"_s;
    case Field::wardrobe: return u"Costume and continuity details"_s;
    case Field::sound: return u"Playback, dialogue, ambience, sound effects"_s;
    case Field::notes: return QString();
    }
    return {};
}

std::optional<ScriptScene> chosenScene(const QList<ScriptScene> &scenes, int selectedScene)
{
    // Selection 3 asks for index 2. The widening comes before the subtraction, so even the
    // smallest int cannot overflow. A null result falls through to the first scene.
    if (const ScriptScene *scene = at_safe(scenes, qsizetype(selectedScene) - 1))
        return *scene;
    if (scenes.isEmpty())
        return std::nullopt;
    return scenes.constFirst();
}

std::optional<QUuid> sceneID(const Draft &draft, const ScriptScene &scene)
{
    if (!draft.planning)
        return std::nullopt;
    // Ids are matched by position: scene number 4 reads sceneIDs[3], so the plan's list has to
    // stay in script order. The id is copied out, which leaves the caller no pointer into the
    // plan.
    const QUuid *id = at_safe(draft.planning->sceneIDs, qsizetype(scene.number) - 1);
    return id ? std::optional<QUuid>(*id) : std::nullopt;
}

QString sceneLabel(const ScriptScene &scene)
{
    // Pads to at least two digits: 7 gives "SCENE 07" and 112 gives "SCENE 112".
    return u"SCENE "_s + QString::asprintf("%02d", scene.number);
}

QString partsLine(const ScriptScene &scene, int shots)
{
    // Collecting the parts before joining them puts separators only between parts that are
    // present. A count of 0 takes the plural, as in "0 shots".
    QStringList parts;
    if (const QString setting = scene.setting(); !setting.isEmpty())
        parts << setting;
    if (const QString time = scene.time(); !time.isEmpty())
        parts << time;
    parts << scene.eighthsLabel();
    parts << (scene.words == 1 ? u"1 word"_s : u"%1 words"_s.arg(scene.words));
    parts << (shots == 1 ? u"1 shot"_s : u"%1 shots"_s.arg(shots));
    return parts.join(u"  \u00B7  "_s);
}

QStringList people(const Draft &draft, const ScriptScene &scene)
{
    // A missing plan, id or breakdown all fall through to the parsed cast at the end.
    if (const std::optional<QUuid> id = sceneID(draft, scene)) {
        const auto found = draft.planning->breakdowns.constFind(*id);
        if (found != draft.planning->breakdowns.constEnd())
            return found->castIncluding(scene.cast);
    }
    return scene.cast;
}

QString text(const Draft &draft, const QUuid &sceneID, Field field)
{
    if (!draft.planning)
        return QString();
    const auto found = draft.planning->breakdowns.constFind(sceneID);
    if (found == draft.planning->breakdowns.constEnd())
        return QString();
    // The call binds tighter than the member access, so member(field) picks the text first and it
    // is then read from the entry found.
    return (*found).*member(field);
}

void setText(Draft &draft, const QUuid &sceneID, Field field, const QString &text)
{
    if (!draft.planning)
        return;
    Breakdown &breakdown = draft.planning->breakdowns[sceneID];  // a new entry starts with six empty texts
    // An empty text is stored too and the entry stays, so people() goes on merging through it.
    breakdown.*member(field) = text;
}

} // namespace SceneBreakdown

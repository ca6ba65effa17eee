#include "model/analysis.h"

#include "model/screenplay_p.h"
#include "model/scripttext.h"
#include "model/strings.h"


#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

// FNV-1a over the UTF-16 units: names are short, and this is cheaper than the general hash.
struct NameHash {
    size_t operator()(const QString &name) const noexcept
    {
        uint64_t hash = 14695981039346656037ULL;
        for (QChar c : name) {
            hash ^= c.unicode();
            hash *= 1099511628211ULL;
        }
        return size_t(hash);
    }
};

struct Tally {
    QString name;  // as first seen
    int cues = 0;
    int dialogueWords = 0;
    QList<int> scenes;  // ascending, as scenes are met in order
};

} // namespace

ScriptAnalysis::ScriptAnalysis(const QString &source) : ScriptAnalysis(source, Screenplay::lines(source)) {}

ScriptAnalysis::ScriptAnalysis(const QString &source, const QList<ScriptLine> &lines) : source(source)
{
    // One reading of each line serves the scenes, the word total and the speakers.
    ScreenplayDetail::SceneBuilder sceneBuilder;
    std::unordered_map<QString, qsizetype, NameHash> index;  // name key -> position in tallies
    QList<Tally> tallies;
    int total = 0;
    int sceneCounter = 0;
    int currentScene = 0;
    qsizetype speaker = -1;
    for (const ScriptLine &line : lines) {
        const ScriptText::Measure measure = ScriptText::measure(line.text);
        const bool cue = line.element == Element::character && !line.text.isEmpty();
        const QString name = cue ? Screenplay::characterName(line.text) : QString();
        sceneBuilder.add(line, measure.words, ScreenplayDetail::pageUnits(line, measure.characters),
                         cue ? &name : nullptr);
        total += measure.words;
        if (!line.element) {
            speaker = -1;
            continue;
        }
        switch (*line.element) {
        case Element::scene:
            if (!line.text.isEmpty())
                currentScene = ++sceneCounter;
            speaker = -1;
            break;
        case Element::character: {
            if (!cue)
                break;
            const QString key = ScreenplayDetail::nameKey(name);
            const auto [found, added] = index.try_emplace(key, tallies.size());
            const qsizetype position = found->second;
            if (added)
                tallies.append(Tally{name, 0, 0, {}});
            Tally &tally = tallies[position];
            ++tally.cues;
            if (currentScene >= 1 && (tally.scenes.isEmpty() || tally.scenes.last() != currentScene))
                tally.scenes.append(currentScene);
            speaker = position;
            break;
        }
        case Element::dialogue:
        case Element::parenthetical:
            if (speaker >= 0)
                tallies[speaker].dialogueWords += measure.words;
            break;
        case Element::action:
        case Element::transition:
            speaker = -1;
            break;
        }
    }
    words = total;
    scenes = sceneBuilder.finish(source.size());

    characters.reserve(tallies.size());
    for (const Tally &tally : tallies)
        characters.append({tally.name, tally.cues});
    std::sort(characters.begin(), characters.end(), [](const auto &a, const auto &b) {
        if (a.second != b.second)
            return a.second > b.second;
        return Strings::plainLess(a.first, b.first);
    });

    characterStats.reserve(tallies.size());
    for (Tally &tally : tallies)
        characterStats.append(CharacterStat{tally.name, tally.cues, tally.dialogueWords, std::move(tally.scenes)});
    std::sort(characterStats.begin(), characterStats.end(), [](const CharacterStat &a, const CharacterStat &b) {
        if (a.dialogueWords != b.dialogueWords)
            return a.dialogueWords > b.dialogueWords;
        if (a.cues != b.cues)
            return a.cues > b.cues;
        return Strings::plainLess(a.name, b.name);
    });

    double units = 0;
    int totalEighths = 0;
    for (const ScriptScene &scene : scenes) {
        units += scene.lineUnits;
        totalEighths += scene.eighths;
    }
    pages = units / Screenplay::linesPerPage;
    eighths = totalEighths;
}

int ScriptAnalysis::runtimeMinutes() const
{
    if (pages <= 0)
        return 0;
    // std::round takes halves away from zero, as the estimate wants (2.5 pages read 3 minutes).
    return std::max(1, int(std::round(pages)));
}

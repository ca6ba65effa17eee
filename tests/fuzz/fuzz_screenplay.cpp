// Script text is whatever the user types, pastes or imports: every text must classify into lines
// that tile it exactly, scenes that lie inside it, and an analysis that agrees with both; and a
// line marked as an element must read back as that element; the scenes found from the headings
// alone, each read from its own lines, and all read without keeping the lines must be the scenes of
// the whole reading.
#include "model/analysis.h"
#include "model/screenplay.h"
#include "model/scripttext.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Raw UTF-16 units, so that lone surrogates and every code point are reachable.
    const QString text(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));

    const QList<ScriptLine> lines = Screenplay::lines(text);
    check(!lines.isEmpty());
    qsizetype offset = 0;
    for (const ScriptLine &line : lines) {
        check(line.range.location == offset);
        check(line.raw == text.mid(line.range.location, line.raw.size()));
        offset = line.range.end();
    }
    check(offset == text.size());

    const ScriptAnalysis analysis(text, lines);
    qsizetype sceneStart = -1;
    int eighths = 0;
    for (const ScriptScene &scene : analysis.scenes) {
        check(scene.range.location > sceneStart && scene.range.end() <= text.size());
        check(scene.eighths >= 1);
        sceneStart = scene.range.location;
        eighths += scene.eighths;
        scene.stripBand();
        scene.location();
    }
    check(analysis.eighths == eighths);

    // The heading scan finds the same scenes, and each scene read alone is the same scene.
    const QList<ScriptScene> whole = Screenplay::scenes(lines, text.size());
    check(Screenplay::scenes(text) == whole);
    const QList<qsizetype> starts = Screenplay::sceneStarts(text);
    check(starts.size() == whole.size());
    const QList<ScriptScene> outlines = Screenplay::sceneOutlines(text);
    check(outlines.size() == whole.size());
    for (qsizetype k = 0; k < starts.size(); ++k) {
        check(starts.at(k) == whole.at(k).range.location);
        const qsizetype end = k + 1 < starts.size() ? starts.at(k + 1) : text.size();
        check(Screenplay::sceneAt(text, starts.at(k), end, int(k + 1)) == whole.at(k));
        check(outlines.at(k).title == whole.at(k).title && outlines.at(k).summary == whole.at(k).summary
              && outlines.at(k).range == whole.at(k).range && outlines.at(k).number == whole.at(k).number);
    }
    check(analysis.runtimeMinutes() >= 0);
    int cues = 0;
    for (const auto &entry : analysis.characters)
        cues += entry.second;
    for (const CharacterStat &stat : analysis.characterStats)
        cues -= stat.cues;
    check(cues == 0);

    // Each line's display text, marked again, reads as the element chosen.
    for (const ScriptLine &line : lines) {
        if (line.text.contains(u'\n'))
            continue;
        for (Element element : {Element::scene, Element::action, Element::character, Element::transition}) {
            const QString marked = Screenplay::marked(line.text, element);
            // A text starting with a mark that joins onto the marker cannot be forced by it.
            if (!ScriptText::isCharacterBoundary(marked, 1))
                continue;
            const QList<ScriptLine> again = Screenplay::lines(marked);
            check(again.first().element == element);
        }
    }

    if (lines.size() >= 2 && analysis.scenes.size() >= 2) {
        const auto moved = Screenplay::moveScene(analysis.scenes[1], -1, text, analysis.scenes);
        check(moved.has_value());
        check(Screenplay::scenes(Screenplay::lines(moved->first), moved->first.size()).size() >= 1);
    }
    check(!Screenplay::normalize(text).contains(u'\r'));
    return 0;
}

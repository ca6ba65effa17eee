#include "model/analysis.h"

#include "model/screenplay_p.h"
#include "model/scripttext.h"
#include "model/strings.h"


#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>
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
    qint64 dialogueWords = 0;
    QList<int> scenes;  // ascending, as scenes are met in order
};

// Reads a run of lines into parts and scenes. A run starts at the top of the text (where the part
// before the first heading opens) or at a scene heading.
class PartReader {
public:
    explicit PartReader(bool atTop)
    {
        if (atTop)
            m_parts.append(ScriptAnalysis::Part());
    }

    void add(const ScriptLine &line)
    {
        const ScriptText::Measure measure = ScriptText::measure(line.text);
        const bool cue = line.element == Element::character && !line.text.isEmpty();
        const QString name = cue ? Screenplay::characterName(line.text) : QString();
        m_scenes.add(line, measure.words, ScreenplayDetail::pageUnits(line, measure.characters), cue ? &name : nullptr);
        if (line.element == Element::scene && !line.text.isEmpty()) {
            m_parts.append(ScriptAnalysis::Part());
            m_index.clear();
        }
        if (m_parts.isEmpty())
            return;  // a run must start at a heading; the caller checked
        ScriptAnalysis::Part &part = m_parts.last();
        part.words += measure.words;
        if (!line.element) {
            m_speaker = -1;
            return;
        }
        switch (*line.element) {
        case Element::scene:
            m_speaker = -1;
            break;
        case Element::character: {
            if (!cue)
                break;
            QString key = ScreenplayDetail::nameKey(name);
            const auto [found, added] = m_index.try_emplace(key, part.speakers.size());
            if (added) {
                const size_t hash = NameHash()(key);
                part.speakers.append(ScriptAnalysis::Speaker{std::move(key), name, 0, 0, hash});
            }
            m_speaker = found->second;
            ++part.speakers[m_speaker].cues;
            break;
        }
        case Element::dialogue:
        case Element::parenthetical:
            if (m_speaker >= 0)
                part.speakers[m_speaker].dialogueWords += measure.words;
            break;
        case Element::action:
        case Element::transition:
            m_speaker = -1;
            break;
        }
    }

    // The parts and the scenes, the last one ending at `end`.
    std::pair<QList<ScriptAnalysis::Part>, QList<ScriptScene>> finish(qsizetype end)
    {
        return {std::move(m_parts), m_scenes.finish(end)};
    }

private:
    ScreenplayDetail::SceneBuilder m_scenes;
    QList<ScriptAnalysis::Part> m_parts;
    std::unordered_map<QString, qsizetype, NameHash> m_index;  // name key -> position in the part
    qsizetype m_speaker = -1;
};

// How many trailing units two texts share, at most `limit`.
qsizetype commonSuffix(QStringView a, QStringView b, qsizetype limit)
{
    constexpr qsizetype block = 2048;
    qsizetype count = 0;
    while (count + block <= limit
           && std::memcmp(a.data() + a.size() - count - block, b.data() + b.size() - count - block,
                          block * sizeof(QChar)) == 0)
        count += block;
    while (count < limit && a[a.size() - 1 - count] == b[b.size() - 1 - count])
        ++count;
    return count;
}

// The index of the line starting exactly at the position, or -1.
qsizetype lineStartingAt(const QList<ScriptLine> &lines, qsizetype position)
{
    const auto found = std::lower_bound(lines.cbegin(), lines.cend(), position,
                                        [](const ScriptLine &line, qsizetype at) { return line.range.location < at; });
    if (found == lines.cend() || found->range.location != position)
        return -1;
    return found - lines.cbegin();
}

// How many scenes start at or before the position: the part holding it.
qsizetype partAt(const QList<ScriptScene> &scenes, qsizetype position)
{
    return std::upper_bound(scenes.cbegin(), scenes.cend(), position,
                            [](qsizetype at, const ScriptScene &scene) { return at < scene.range.location; })
        - scenes.cbegin();
}

} // namespace

ScriptAnalysis::ScriptAnalysis(const QString &source) : ScriptAnalysis(source, Screenplay::lines(source)) {}

ScriptAnalysis::ScriptAnalysis(const QString &source, const QList<ScriptLine> &lines) : source(source)
{
    // One reading of each line serves the scenes, the word total and the speakers.
    PartReader reader(true);
    for (const ScriptLine &line : lines)
        reader.add(line);
    std::tie(parts, scenes) = reader.finish(source.size());
    total();
}

ScriptAnalysis::ScriptAnalysis(const QString &source, const QList<ScriptLine> &lines, const ScriptAnalysis &previous)
{
    const QString &before = previous.source;
    const bool usable = previous.parts.size() == previous.scenes.size() + 1 && !lines.isEmpty()
        && lines.first().range.location == 0 && lines.last().range.end() == source.size();
    if (!usable) {
        *this = ScriptAnalysis(source, lines);
        return;
    }
    // The edit: an unchanged head, then old units [head, oldEnd) replaced, then an unchanged tail.
    const qsizetype head = Strings::commonPrefix(before, source);
    if (head == before.size() && head == source.size()) {
        *this = previous;
        this->source = source;
        edit = Edit{head, head, head};
        return;
    }
    const qsizetype tail = commonSuffix(before, source, std::min(before.size(), source.size()) - head);
    readAgain(source, &lines, previous, head, before.size() - tail);
}

ScriptAnalysis::ScriptAnalysis(const QString &source, const QList<ScriptLine> &lines, const ScriptAnalysis &previous,
                               const KnownEdit &known)
{
    const QString &before = previous.source;
    const Edit &span = known.span;
    const bool trusted = known.before.size() == before.size() && known.before.constData() == before.constData()
        && 0 <= span.head && span.head <= span.oldEnd && span.oldEnd <= before.size() && span.head <= span.newEnd
        && before.size() - span.oldEnd == source.size() - span.newEnd;
    const bool usable = previous.parts.size() == previous.scenes.size() + 1 && !lines.isEmpty()
        && lines.first().range.location == 0 && lines.last().range.end() == source.size();
    if (!trusted || !usable) {
        *this = ScriptAnalysis(source, lines, previous);
        return;
    }
    readAgain(source, &lines, previous, span.head, span.oldEnd);
}

ScriptAnalysis::ScriptAnalysis(const QString &source, const ScriptAnalysis &previous, const KnownEdit &known)
{
    const QString &before = previous.source;
    const Edit &span = known.span;
    const bool trusted = known.before.size() == before.size() && known.before.constData() == before.constData()
        && 0 <= span.head && span.head <= span.oldEnd && span.oldEnd <= before.size() && span.head <= span.newEnd
        && before.size() - span.oldEnd == source.size() - span.newEnd;
    if (previous.parts.size() != previous.scenes.size() + 1) {
        *this = ScriptAnalysis(source);
        return;
    }
    const Edit found = trusted ? span : difference(before, source);
    if (!trusted && found.head == before.size() && found.head == source.size()) {
        *this = previous;
        this->source = source;
        edit = found;
        return;
    }
    readAgain(source, nullptr, previous, found.head, found.oldEnd);
}

void ScriptAnalysis::readAgain(const QString &source, const QList<ScriptLine> *lines, const ScriptAnalysis &previous,
                               qsizetype head, qsizetype oldEnd)
{
    const QString &before = previous.source;
    const qsizetype tail = before.size() - oldEnd;
    const qsizetype delta = source.size() - before.size();

    // The parts to read again: from the one holding the line before the edited line (whose element
    // the edit can change) to the one holding the end of the edit; the next heading stays a
    // heading, and everything from it on only moves.
    qsizetype from = 0;
    if (lines) {
        const auto edited = std::upper_bound(lines->cbegin(), lines->cend(), head, [](qsizetype at, const ScriptLine &line) {
            return at < line.range.location;
        });
        const qsizetype editedLine = std::max<qsizetype>(0, (edited - lines->cbegin()) - 1);
        from = editedLine > 0 ? lines->at(editedLine - 1).range.location : 0;
    } else {
        // The text before the edit is the same in both: the lines before it are found in it.
        const qsizetype editedStart = head > 0 ? source.lastIndexOf(u'\n', head - 1) + 1 : 0;
        from = editedStart > 1 ? source.lastIndexOf(u'\n', editedStart - 2) + 1 : 0;
    }
    const QList<ScriptScene> &oldScenes = previous.scenes;
    // From the top, the part before the first heading is read too, also when that heading stood
    // at the very start (an empty part) and the edit reached it.
    const qsizetype firstPart = from == 0 ? 0 : partAt(oldScenes, from);
    const qsizetype lastPart = partAt(oldScenes, oldEnd);
    const qsizetype regionStart = firstPart == 0 ? 0 : oldScenes.at(firstPart - 1).range.location;
    const bool toTheEnd = lastPart == oldScenes.size();
    const qsizetype regionEnd = toTheEnd ? source.size() : oldScenes.at(lastPart).range.location + delta;

    PartReader reader(firstPart == 0);
    if (lines) {
        const qsizetype firstLine = lineStartingAt(*lines, regionStart);
        const qsizetype endLine = toTheEnd ? lines->size() : lineStartingAt(*lines, regionEnd);
        if (firstLine < 0 || endLine < 0) {
            *this = ScriptAnalysis(source, *lines);
            return;
        }
        for (qsizetype k = firstLine; k < endLine; ++k)
            reader.add(lines->at(k));
    } else {
        // The region starts at the text's start or at a heading the edit did not reach, where no
        // dialogue block is open, and ends at one: its lines read alone as they do in the whole.
        for (const ScriptLine &line : Screenplay::linesBetween(source, regionStart, toTheEnd ? source.size() + 1 : regionEnd))
            reader.add(line);
    }
    auto [newParts, newScenes] = reader.finish(regionEnd);

    this->source = source;
    edit = Edit{head, oldEnd, source.size() - tail};
    // Parts [0, firstPart) and the scenes of parts 1 to firstPart - 1 stand as they were.
    parts = previous.parts.first(firstPart);
    parts.append(newParts);
    parts.append(previous.parts.sliced(lastPart + 1));
    const qsizetype keptScenes = std::max<qsizetype>(0, firstPart - 1);
    scenes = oldScenes.first(keptScenes);
    scenes.reserve(keptScenes + newScenes.size() + oldScenes.size() - lastPart);
    for (ScriptScene &scene : newScenes) {
        scene.number = int(scenes.size() + 1);
        scenes.append(std::move(scene));
    }
    for (qsizetype k = lastPart; k < oldScenes.size(); ++k) {
        ScriptScene scene = oldScenes.at(k);
        scene.number = int(scenes.size() + 1);
        scene.range.location += delta;
        scenes.append(std::move(scene));
    }
    total();
}

void ScriptAnalysis::total()
{
    // Speakers stand for their keys here; each part's speakers outlive the index.
    struct KeyHash {
        size_t operator()(const Speaker *speaker) const noexcept { return speaker->keyHash; }
    };
    struct SameKey {
        bool operator()(const Speaker *a, const Speaker *b) const noexcept { return a->key == b->key; }
    };
    std::unordered_map<const Speaker *, qsizetype, KeyHash, SameKey> index;  // name key -> position in tallies
    QList<Tally> tallies;
    qint64 wordTotal = 0;
    for (qsizetype p = 0; p < parts.size(); ++p) {
        const Part &part = parts.at(p);
        wordTotal += part.words;
        for (const Speaker &speaker : part.speakers) {
            const auto [found, added] = index.try_emplace(&speaker, tallies.size());
            if (added)
                tallies.append(Tally{speaker.name, 0, 0, {}});
            Tally &tally = tallies[found->second];
            tally.cues += speaker.cues;
            tally.dialogueWords += speaker.dialogueWords;
            // Part p is scene number p; the part before the first heading is no scene.
            if (p >= 1)
                tally.scenes.append(int(p));
        }
    }
    words = wordTotal;

    characters.clear();
    characters.reserve(tallies.size());
    for (const Tally &tally : tallies)
        characters.append({tally.name, tally.cues});
    std::sort(characters.begin(), characters.end(), [](const auto &a, const auto &b) {
        if (a.second != b.second)
            return a.second > b.second;
        return Strings::plainLess(a.first, b.first);
    });

    characterStats.clear();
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
    qint64 totalEighths = 0;
    for (const ScriptScene &scene : scenes) {
        units += scene.lineUnits;
        totalEighths += scene.eighths;
    }
    pages = units / Screenplay::linesPerPage;
    eighths = totalEighths;
}

ScriptAnalysis::Edit ScriptAnalysis::difference(QStringView before, QStringView after)
{
    const qsizetype head = Strings::commonPrefix(before, after);
    const qsizetype tail = commonSuffix(before, after, std::min(before.size(), after.size()) - head);
    return {head, before.size() - tail, after.size() - tail};
}

int ScriptAnalysis::runtimeMinutes() const
{
    if (pages <= 0)
        return 0;
    // std::round takes halves away from zero, as the estimate wants (2.5 pages read 3 minutes).
    return std::max(1, int(std::round(pages)));
}

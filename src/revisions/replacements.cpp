// Applying a set of replacements to a project's script, keeping scene ids and breakdown tags on their text.
#include "revisions/replacements.h"

#include "model/scripttext.h"
#include "planning/projectplanning.h"

#include <QStringView>

#include <algorithm>

namespace {

// Where the line holding `index` starts: just after the line end before it.
qsizetype lineStart(const QString &text, qsizetype index)
{
    while (index > 0 && !ScriptText::isLineEnd(text.at(index - 1)))
        --index;
    return index;
}

// Just after the line end of the line holding `index` (a CR LF pair counts as one end), or the
// text's end on the last line.
qsizetype lineEnd(const QString &text, qsizetype index)
{
    const qsizetype size = text.size();
    while (index < size && !ScriptText::isLineEnd(text.at(index)))
        ++index;
    if (index < size) {
        if (text.at(index) == u'\r' && index + 1 < size && text.at(index + 1) == u'\n')
            ++index;
        ++index;
    }
    return index;
}

bool fits(const QList<ScriptReplacement> &sorted, qsizetype size)
{
    qsizetype end = 0;
    for (const ScriptReplacement &replacement : sorted) {
        const TextRange &range = replacement.range;
        if (range.location < end || range.length < 1 || range.location > size || range.length > size - range.location)
            return false;
        end = range.end();
    }
    return true;
}

// The ranges of the text's scenes, from its heading lines alone: the old text's scenes are needed
// for where they stand, not for what they hold.
QList<TextRange> sceneRanges(const QList<qsizetype> &starts, qsizetype size)
{
    QList<TextRange> ranges;
    ranges.reserve(starts.size());
    for (qsizetype k = 0; k < starts.size(); ++k)
        ranges.append({starts.at(k), (k + 1 < starts.size() ? starts.at(k + 1) : size) - starts.at(k)});
    return ranges;
}

// The scene starts of the text, from the analysis when it read this very text.
QList<qsizetype> knownSceneStarts(const QString &text, const ScriptAnalysis *read)
{
    if (!read || read->source.size() != text.size() || read->source.constData() != text.constData())
        return Screenplay::sceneStarts(text);
    QList<qsizetype> starts;
    starts.reserve(read->scenes.size());
    for (const ScriptScene &scene : read->scenes)
        starts.append(scene.range.location);
    return starts;
}

// Whether the replacements made a text other than the source: when none changes its length, only
// their own places can differ, and the two long texts need not be compared.
bool changesText(const QString &source, const QList<ScriptReplacement> &sorted, const QString &text)
{
    if (text.size() != source.size())
        return true;
    const QStringView old(source);
    bool sameLengths = true;
    for (const ScriptReplacement &replacement : sorted) {
        if (replacement.delta() != 0) {
            sameLengths = false;
            break;
        }
    }
    if (!sameLengths)
        return text != source;
    return std::any_of(sorted.cbegin(), sorted.cend(), [&](const ScriptReplacement &replacement) {
        return old.sliced(replacement.range.location, replacement.range.length) != replacement.text;
    });
}

} // namespace

namespace Screenplay {

std::pair<QString, QString> replacementPreview(const ScriptReplacement &replacement, const QString &text)
{
    const TextRange &range = replacement.range;
    const qsizetype start = lineStart(text, range.location);
    const qsizetype end = lineEnd(text, range.length > 0 ? range.end() - 1 : range.location);
    const QStringView lines = QStringView(text).sliced(start, end - start);
    const qsizetype at = range.location - start;
    QString after;
    after.reserve(lines.size() + replacement.delta());
    after.append(lines.first(at)).append(replacement.text).append(lines.sliced(at + range.length));
    return {ScriptText::trimmedLineEnds(lines).toString(), ScriptText::trimmedLineEnds(after).toString()};
}

} // namespace Screenplay

QList<ScriptReplacement> sortedReplacements(QList<ScriptReplacement> replacements)
{
    const auto before = [](const ScriptReplacement &a, const ScriptReplacement &b) {
        return a.range.location < b.range.location;
    };
    // Lists come in text order from a search: checking spares the sort and its copy.
    if (!std::is_sorted(replacements.cbegin(), replacements.cend(), before))
        std::stable_sort(replacements.begin(), replacements.end(), before);
    return replacements;
}

bool replacementsFit(const QString &source, const QList<ScriptReplacement> &replacements)
{
    return fits(sortedReplacements(replacements), source.size());
}

std::optional<QString> replacedText(const QString &source, const QList<ScriptReplacement> &replacements)
{
    const QList<ScriptReplacement> sorted = sortedReplacements(replacements);
    if (!fits(sorted, source.size()))
        return std::nullopt;
    // Built front to back in one pass: replacing in place from the back would move the tail of a
    // long script once per replacement.
    qsizetype growth = 0;
    for (const ScriptReplacement &replacement : sorted)
        growth += replacement.delta();
    QString text;
    text.reserve(source.size() + std::max<qsizetype>(growth, 0));
    qsizetype copied = 0;
    const QStringView old(source);
    for (const ScriptReplacement &replacement : sorted) {
        text.append(old.sliced(copied, replacement.range.location - copied)).append(replacement.text);
        copied = replacement.range.end();
    }
    text.append(old.sliced(copied));
    return text;
}

QList<qsizetype> replacedSceneStarts(const QString &source, const QString &replaced,
                                     const QList<ScriptReplacement> &sorted, const QList<qsizetype> &sourceStarts)
{
    // The headings among the whole lines of the new text that hold replaced text, the lines of
    // neighbouring replacements read once.
    QList<qsizetype> written;
    qsizetype regionStart = 0;
    qsizetype regionEnd = -1;  // the line start after the region; none yet
    qsizetype shift = 0;
    for (const ScriptReplacement &replacement : sorted) {
        const qsizetype from = replacement.range.location + shift;
        const qsizetype to = from + replacement.text.size();
        shift += replacement.delta();
        // A replacement starting past the region's last line begins a region of its own, from the
        // start of its line (never before the last region's end, which is a line start).
        if (from >= regionEnd) {
            if (regionEnd >= 0)
                Screenplay::appendSceneStarts(written, replaced, regionStart, regionEnd);
            regionStart = from;
            while (regionStart > 0 && replaced.at(regionStart - 1) != u'\n')
                --regionStart;
        }
        const qsizetype lineEnd = replaced.indexOf(u'\n', to);
        regionEnd = std::max(regionEnd, lineEnd < 0 ? replaced.size() + 1 : lineEnd + 1);
    }
    if (regionEnd >= 0)
        Screenplay::appendSceneStarts(written, replaced, regionStart, regionEnd);

    // The source's headings on lines no replacement reached, or the line end before them, moved by
    // the replacements before them.
    QList<qsizetype> kept;
    kept.reserve(sourceStarts.size());
    qsizetype next = 0;
    shift = 0;
    for (const qsizetype start : sourceStarts) {
        while (next < sorted.size() && sorted.at(next).range.end() < start)
            shift += sorted.at(next++).delta();
        if (next < sorted.size()) {
            const qsizetype lineEnd = source.indexOf(u'\n', start);
            if (sorted.at(next).range.location <= (lineEnd < 0 ? source.size() : lineEnd))
                continue;
        }
        kept.append(start + shift);
    }

    QList<qsizetype> starts(kept.size() + written.size());
    std::merge(kept.cbegin(), kept.cend(), written.cbegin(), written.cend(), starts.begin());
    return starts;
}

bool applyReplacements(Draft &draft, const QList<ScriptReplacement> &replacements, const ScriptAnalysis *read)
{
    const QList<ScriptReplacement> sorted = sortedReplacements(replacements);
    const std::optional<QString> text = replacedText(draft.source, sorted);
    if (!text || !changesText(draft.source, sorted, *text))
        return false;

    preparePlanning(draft);
    const QList<qsizetype> oldStarts = knownSceneStarts(draft.source, read);
    // The scenes before are needed only for where they stood.
    QList<ScriptScene> oldScenes;
    oldScenes.reserve(oldStarts.size());
    for (const TextRange &range : sceneRanges(oldStarts, draft.source.size())) {
        ScriptScene scene;
        scene.number = int(oldScenes.size()) + 1;
        scene.range = range;
        oldScenes.append(scene);
    }
    // Ids are paired by heading and first line of action, all that is read of the new scenes here;
    // the store reads the whole script again for everything else.
    // Reading only the lines the replacements wrote pays while they are few; with replacements on
    // most lines the new text is read whole, which costs less than reading it line by line.
    const bool sparse = sorted.size() * 128 < text->size();
    const QList<ScriptScene> newScenes = Screenplay::sceneOutlines(
        *text, sparse ? replacedSceneStarts(draft.source, *text, sorted, oldStarts) : Screenplay::sceneStarts(*text));
    // The replacements are the edit's runs: scene ids and tags move with their text through them.
    ScriptRuns runs;
    runs.inPlace = true;
    runs.runs.reserve(sorted.size());
    for (const ScriptReplacement &replacement : sorted)
        runs.runs.append({replacement.range.location, replacement.range.length, replacement.text.size()});
    replaceScript(draft, *text, std::nullopt, true, oldScenes, newScenes, runs);
    return true;
}

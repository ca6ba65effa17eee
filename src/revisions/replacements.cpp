// Applying a set of replacements to a project's script, keeping scene ids and breakdown tags on their text.
#include "revisions/replacements.h"

#include "model/scripttext.h"
#include "planning/projectplanning.h"
#include "planning/relink.h"
#include "planning/taglinks.h"

#include <QHash>
#include <QSet>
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

QList<TextRange> sceneRanges(const QList<ScriptScene> &scenes)
{
    QList<TextRange> ranges;
    ranges.reserve(scenes.size());
    for (const ScriptScene &scene : scenes)
        ranges.append(scene.range);
    return ranges;
}

// Each old scene's id at the place its heading starts after the replacements. A heading that a
// replacement begins before and reaches into is not placed; a replacement that begins exactly at a
// heading is the next scene's business and does not move it.
QHash<qsizetype, QUuid> shiftedStarts(const QList<TextRange> &scenes, const QList<QUuid> &ids,
                                      const QList<ScriptReplacement> &sorted)
{
    const qsizetype count = std::min(scenes.size(), ids.size());
    // Sized once: rehashing as they grow cost more on a long script than filling them.
    QHash<qsizetype, QUuid> placed;
    placed.reserve(count);
    QSet<QUuid> seen;
    seen.reserve(count);
    qsizetype shift = 0;
    qsizetype next = 0;
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype start = scenes.at(k).location;
        while (next < sorted.size() && sorted.at(next).range.end() <= start)
            shift += sorted.at(next++).delta();
        if (next < sorted.size() && sorted.at(next).range.location < start)
            continue;
        // A repeated id stays with its first scene, so no two new scenes share one.
        if (!seen.contains(ids.at(k))) {
            seen.insert(ids.at(k));
            placed.insert(start + shift, ids.at(k));
        }
    }
    return placed;
}

// The ids of the new scenes: the one recorded at each start, and for the scenes whose heading the
// replacements moved or wrote, the planning's own pairing among the ids nobody took.
QList<QUuid> newSceneIDs(const Planning &planning, const QList<ScriptScene> &scenes,
                         const QHash<qsizetype, QUuid> &placed)
{
    QList<QUuid> ids(scenes.size());
    QList<qsizetype> unplaced;
    QSet<QUuid> taken;
    taken.reserve(scenes.size());
    for (qsizetype k = 0; k < scenes.size(); ++k) {
        const auto found = placed.constFind(scenes.at(k).range.location);
        if (found == placed.cend()) {
            unplaced.append(k);
        } else {
            ids[k] = *found;
            taken.insert(*found);
        }
    }
    if (unplaced.isEmpty())
        return ids;

    // The anchors nobody took, walked in key order and appended at the end: copying the whole map to
    // remove the taken ones would copy every scene's anchor.
    Planning rest;
    for (auto it = planning.anchors.cbegin(); it != planning.anchors.cend(); ++it) {
        if (!taken.contains(it.key()))
            rest.anchors.insert(rest.anchors.cend(), it.key(), it.value());
    }
    for (const QUuid &id : planning.sceneIDs) {
        if (!taken.contains(id)) {
            taken.insert(id);
            rest.sceneIDs.append(id);
        }
    }
    QList<ScriptScene> unplacedScenes;
    unplacedScenes.reserve(unplaced.size());
    for (qsizetype k : std::as_const(unplaced))
        unplacedScenes.append(scenes.at(k));
    relink(rest, unplacedScenes, std::nullopt);
    for (qsizetype j = 0; j < unplaced.size(); ++j)
        ids[unplaced.at(j)] = rest.sceneIDs.at(j);
    return ids;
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

// Scene ranges by id; on a repeated id the first range wins.
QHash<QUuid, TextRange> rangesByID(const QList<TextRange> &scenes, const QList<QUuid> &ids)
{
    QHash<QUuid, TextRange> ranges;
    const qsizetype count = std::min(scenes.size(), ids.size());
    ranges.reserve(count);
    for (qsizetype k = 0; k < count; ++k) {
        if (!ranges.contains(ids.at(k)))
            ranges.insert(ids.at(k), scenes.at(k));
    }
    return ranges;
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
    const QList<TextRange> oldScenes = sceneRanges(oldStarts, draft.source.size());
    const QList<QUuid> oldIDs = draft.planning->sceneIDs;
    // Ids are paired by heading and first line of action, all that is read of the new scenes here;
    // the store reads the whole script again for everything else.
    // Reading only the lines the replacements wrote pays while they are few; with replacements on
    // most lines the new text is read whole, which costs less than reading it line by line.
    const bool sparse = sorted.size() * 128 < text->size();
    const QList<ScriptScene> newScenes = Screenplay::sceneOutlines(
        *text, sparse ? replacedSceneStarts(draft.source, *text, sorted, oldStarts) : Screenplay::sceneStarts(*text));
    const QList<QUuid> newIDs = newSceneIDs(*draft.planning, newScenes, shiftedStarts(oldScenes, oldIDs, sorted));

    const std::optional<BreakdownCatalog> catalog = draft.planning->tagCatalog;
    // Tags are carried below, through the replacements themselves rather than a comparison of texts.
    // The scenes before are needed only for where they stood: the known starts spare reading the
    // old text through again.
    replaceScript(draft, *text, newIDs, false, Screenplay::sceneOutlines(draft.source, oldStarts), newScenes);
    if (catalog) {
        BreakdownCatalog carried = *catalog;
        applyReplacements(carried, sorted, rangesByID(oldScenes, oldIDs), rangesByID(sceneRanges(newScenes), newIDs),
                                  *text);
        draft.planning->tagCatalog = std::move(carried);
    }
    return true;
}

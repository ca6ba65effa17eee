/*
 * Turns a selection of script text into a scene-relative excerpt and records it as a tag in the
 * draft's catalog. tagSelection validates the selection for both other functions:
 * matchingTagRanges widens it to the whole-word occurrences in its scene, and tag links it to an
 * item. Scenes are tied to stable ids by position, scene number 1 pairing with the first id in the
 * plan. tag works on a copy of the catalog and stores it as its last step, so a refused call
 * leaves the draft unchanged.
 */
#include "planning/breakdowntagging.h"

#include "model/strings.h"
#include "planning/projectplanning.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

bool isLineEnd(QChar c)
{
    switch (c.unicode()) {
    case 0x000A: case 0x000B: case 0x000C: case 0x000D: case 0x0085: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

// The scene holding a position: the last one that starts at or before it.
const ScriptScene *sceneAt(const QList<ScriptScene> &scenes, qsizetype position)
{
    // The scenes must be sorted by start. With starts 0, 100 and 250, position 100 makes
    // upper_bound stop at 250, and the scene before it, starting at 100, is the answer. The
    // returned pointer is into the caller's list and lives only as long as that list's data.
    const auto after = std::upper_bound(scenes.cbegin(), scenes.cend(), position,
                                        [](qsizetype p, const ScriptScene &s) { return p < s.range.location; });
    if (after == scenes.cbegin())
        return nullptr;
    return &*(after - 1);
}

} // namespace

std::optional<TagSelection> tagSelection(const Draft &draft, const TextRange &selection,
                                         const std::optional<QList<ScriptScene>> &scenes)
{
    const QString &source = draft.source;
    // The bound is written as a subtraction because location plus length could overflow for a huge
    // range.
    if (selection.location < 0 || selection.length <= 0 || selection.location > source.size() - selection.length)
        return std::nullopt;

    const QStringView selected = QStringView(source).mid(selection.location, selection.length);
    const QString excerpt = selected.trimmed().toString();
    // Trimming has already dropped line ends at the edges, so selecting a line together with its
    // final break still works; only a break inside the excerpt refuses it.
    if (excerpt.isEmpty() || std::any_of(excerpt.cbegin(), excerpt.cend(), isLineEnd))
        return std::nullopt;
    // Everything before the excerpt is white space, so its first occurrence is the right one. A
    // selection at 40 of "  lamp " finds it at 2 and gives start 42, length 4.
    const qsizetype start = selection.location + selected.indexOf(excerpt);

    // The list is kept in a local because the scene pointer below points into it.
    const QList<ScriptScene> parsed = scenes ? *scenes : scriptScenes(draft);
    const ScriptScene *scene = sceneAt(parsed, start);
    // An excerpt may end exactly where its scene ends.
    if (!scene || start + excerpt.size() > scene->range.end())
        return std::nullopt;  // before the first heading, or across two scenes
    if (!draft.planning)
        return std::nullopt;
    const QUuid *sceneID = at_safe(draft.planning->sceneIDs, scene->number - 1);
    if (!sceneID)
        return std::nullopt;
    return TagSelection{*sceneID, excerpt, TextRange{start - scene->range.location, excerpt.size()}};
}

QList<TextRange> matchingTagRanges(const Draft &draft, const TextRange &selection)
{
    // Parsed once here and handed on, so tagSelection does not parse the script again.
    const QList<ScriptScene> scenes = scriptScenes(draft);
    const std::optional<TagSelection> tagged = tagSelection(draft, selection, scenes);
    if (!tagged || !draft.planning)
        return {};
    const ScriptScene *scene = at_safe(scenes, draft.planning->sceneIDs.indexOf(tagged->sceneID));
    if (!scene)
        return {};
    // Back to script positions, so it can be compared with the matches below.
    const TextRange selected{scene->range.location + tagged->relativeRange.location, tagged->relativeRange.length};

    // The excerpt is user text: it is escaped so that it only ever matches itself. Around it, no
    // letter, mark, digit or underscore, so only whole words match.
    const QRegularExpression pattern(QStringLiteral("(?<![\\p{L}\\p{M}\\p{N}_])")
                                         + QRegularExpression::escape(tagged->excerpt)
                                         + QStringLiteral("(?![\\p{L}\\p{M}\\p{N}_])"),
                                     QRegularExpression::CaseInsensitiveOption);
    if (!pattern.isValid())
        return {selected};

    // Searching the scene's own text keeps the look-around inside the scene.
    const QStringView sceneText = QStringView(draft.source).mid(scene->range.location, scene->range.length);
    QList<TextRange> ranges;
    for (auto it = pattern.globalMatch(sceneText); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Match positions count from the scene's start: a match at 15 in a scene starting at 200
        // becomes 215.
        ranges.append(TextRange{scene->range.location + match.capturedStart(), match.capturedLength()});
    }
    // Selecting "lamp" inside "lamps" is not a whole word, so it is missing from the matches even
    // if "lamp" stands elsewhere in the scene; only the selection is returned then.
    if (!ranges.contains(selected))
        return {selected};
    return ranges;
}

bool tag(Draft &draft, const TextRange &selection, const QString &name, BreakdownDepartment department,
         const std::optional<QUuid> &replacing, const std::optional<QList<ScriptScene>> &scenes)
{
    // Inner runs of white space collapse too, so "desk   lamp" and "desk lamp" name one item. A
    // blank name is refused even when relinking, though the name is not used there.
    const QString cleaned = name.simplified();
    const std::optional<TagSelection> tagged = tagSelection(draft, selection, scenes);
    if (!tagged || cleaned.isEmpty())
        return false;

    // The plan can be dereferenced because tagSelection gives nothing without one.
    BreakdownCatalog catalog = draft.planning->tagCatalog.value_or(BreakdownCatalog());

    QUuid itemID;
    if (replacing) {
        // A relinked tag keeps its item, so name and department play no part; an unknown tag id is
        // refused.
        const auto relinked = std::find_if(catalog.tags.cbegin(), catalog.tags.cend(),
                                           [&](const BreakdownTag &t) { return t.id == *replacing; });
        if (relinked == catalog.tags.cend())
            return false;
        itemID = relinked->itemID;
    } else {
        // The department is part of the match: the same name in another department is a separate
        // item.
        const auto item = std::find_if(catalog.items.cbegin(), catalog.items.cend(), [&](const BreakdownItem &i) {
            return i.department == department && Strings::caseInsensitiveEquals(i.name, cleaned);
        });
        if (item != catalog.items.cend()) {
            itemID = item->id;
        } else {
            BreakdownItem made;
            made.name = cleaned;
            made.department = department;
            itemID = made.id;
            catalog.items.append(made);
        }
    }

    // A duplicate is the same item on the same range of the same scene. The excerpt is not
    // compared.
    const auto existing = std::find_if(catalog.tags.cbegin(), catalog.tags.cend(), [&](const BreakdownTag &t) {
        return t.itemID == itemID && t.sceneID == tagged->sceneID && t.range == tagged->relativeRange;
    });
    const bool hasExisting = existing != catalog.tags.cend();

    if (replacing) {
        // An index is used because writing to the list may detach it and leave the const iterators
        // pointing at the old data. The search cannot fail, since the tag was found above.
        const qsizetype index = std::find_if(catalog.tags.cbegin(), catalog.tags.cend(),
                                             [&](const BreakdownTag &t) { return t.id == *replacing; })
            - catalog.tags.cbegin();
        // The tag is updated in place when its new position is free or is the one it already
        // holds. Otherwise another tag covers that text, and moving this one there would leave two
        // alike.
        if (!hasExisting || existing->id == *replacing) {
            BreakdownTag &relinked = catalog.tags[index];
            relinked.sceneID = tagged->sceneID;
            relinked.excerpt = tagged->excerpt;
            relinked.range = tagged->relativeRange;
            // The tag has a current range again, so the lost one no longer applies.
            relinked.lostRange.reset();
        } else {
            catalog.tags.removeAt(index);  // the same text is already tagged for this item
        }
    } else if (!hasExisting) {
        BreakdownTag made;
        made.itemID = itemID;
        made.sceneID = tagged->sceneID;
        made.excerpt = tagged->excerpt;
        made.range = tagged->relativeRange;
        catalog.tags.append(made);
    }

    draft.planning->tagCatalog = catalog;
    return true;
}

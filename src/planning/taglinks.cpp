// Keeping breakdown tag ranges on their text while the script changes around them.
#include "planning/taglinks.h"

#include <QStringView>

#include <algorithm>
#include <cstring>

namespace {

// Replacements sorted by location and not overlapping, with the growth of the text before each:
// `growth[k]` is the sum of the deltas of the first k replacements.
struct Edits {
    const QList<ScriptReplacement> &sorted;
    QList<qsizetype> growth;

    explicit Edits(const QList<ScriptReplacement> &replacements) : sorted(replacements)
    {
        growth.reserve(sorted.size() + 1);
        qsizetype sum = 0;
        growth.append(sum);
        for (const ScriptReplacement &replacement : sorted)
            growth.append(sum += replacement.delta());
    }

    // Where a range starts once the replacements are made: moved by those ending at or before its
    // start, untouched by those starting at or after its end, nothing when one shares a code unit
    // with it. A range is never empty here.
    std::optional<qsizetype> carried(const TextRange &range) const
    {
        const auto first = std::partition_point(sorted.cbegin(), sorted.cend(), [&](const ScriptReplacement &r) {
            return r.range.end() <= range.location;
        });
        if (first != sorted.cend() && first->range.location < range.end())
            return std::nullopt;
        return range.location + growth.at(first - sorted.cbegin());
    }
};

// How one scene's text changed, as one replacement between an unchanged head and an unchanged tail.
struct SceneEdit {
    bool missing = false;    // no text on one side: every range of the scene is lost
    bool unchanged = false;
    qsizetype oldLength = 0;
    QList<ScriptReplacement> replacement;
};

SceneEdit compare(const QStringView *before, const QStringView *after)
{
    SceneEdit edit;
    if (!before || !after) {
        edit.missing = true;
        return edit;
    }
    // Equal texts are the common case; a plain byte comparison finds them fastest.
    if (before->size() == after->size()
        && std::memcmp(before->data(), after->data(), size_t(before->size()) * sizeof(QChar)) == 0) {
        edit.unchanged = true;
        return edit;
    }
    const QChar *old = before->data();
    const QChar *now = after->data();
    const qsizetype l0 = before->size();
    const qsizetype l1 = after->size();
    const qsizetype shorter = std::min(l0, l1);
    qsizetype prefix = 0;
    while (prefix < shorter && old[prefix] == now[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter && old[l0 - 1 - suffix] == now[l1 - 1 - suffix])
        ++suffix;
    // Head and tail were counted independently and may overlap; neither may claim the other's part.
    const qsizetype head = std::min(prefix, shorter - suffix);
    const qsizetype tail = std::min(suffix, shorter - prefix);
    edit.oldLength = l0;
    edit.replacement.append({{head, l0 - tail - head}, after->mid(head, l1 - tail - head).toString()});
    return edit;
}

bool liesWithin(const TextRange &range, qsizetype length)
{
    return range.location >= 0 && range.length > 0 && range.end() <= length;
}

} // namespace

void updateLinks(BreakdownCatalog &catalog, const QHash<QUuid, QString> &before, const QHash<QUuid, QString> &after)
{
    const auto views = [](const QHash<QUuid, QString> &texts) {
        QHash<QUuid, QStringView> viewed;
        viewed.reserve(texts.size());
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            viewed.insert(it.key(), it.value());
        return viewed;
    };
    updateLinksFromViews(catalog, views(before), views(after));
}

void updateLinksFromViews(BreakdownCatalog &catalog, const QHash<QUuid, QStringView> &before,
                          const QHash<QUuid, QStringView> &after, const QSet<QUuid> *current)
{
    QHash<QUuid, SceneEdit> edits;
    for (BreakdownTag &tag : catalog.tags) {
        if (!tag.range)
            continue;
        auto edit = edits.constFind(tag.sceneID);
        if (edit == edits.cend()) {
            const auto old = before.constFind(tag.sceneID);
            const auto now = after.constFind(tag.sceneID);
            if (current && old == before.cend() && now == after.cend() && current->contains(tag.sceneID))
                continue;
            edit = edits.insert(tag.sceneID, compare(old == before.cend() ? nullptr : &*old,
                                                     now == after.cend() ? nullptr : &*now));
        }
        if (edit->unchanged)
            continue;
        const TextRange range = *tag.range;
        const std::optional<qsizetype> start =
            edit->missing || !liesWithin(range, edit->oldLength) ? std::nullopt : Edits(edit->replacement).carried(range);
        if (start)
            tag.range = TextRange{*start, range.length};
        else
            tag.range.reset();
    }
}

void applyReplacements(BreakdownCatalog &catalog, const QList<ScriptReplacement> &sorted,
                       const QHash<QUuid, TextRange> &oldScenes, const QHash<QUuid, TextRange> &newScenes,
                       const QString &source)
{
    const Edits edits(sorted);
    for (BreakdownTag &tag : catalog.tags) {
        if (!tag.range)
            continue;
        const auto old = oldScenes.constFind(tag.sceneID);
        const auto now = newScenes.constFind(tag.sceneID);
        const TextRange relative = *tag.range;
        tag.range.reset();
        if (old == oldScenes.cend() || now == newScenes.cend() || !liesWithin(relative, old->length))
            continue;
        const std::optional<qsizetype> start = edits.carried({old->location + relative.location, relative.length});
        if (!start || *start < now->location || *start + relative.length > now->end())
            continue;
        if (QStringView(source).sliced(*start, relative.length) == tag.excerpt)
            tag.range = TextRange{*start - now->location, relative.length};
    }
}

// Keeping breakdown tag ranges on their text while the script changes around them.
#include "planning/taglinks.h"

#include <QStringView>
#include <QVarLengthArray>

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
    bool gone = false;       // no text after: the scene left the script
    bool returned = false;   // no text before: the scene came back, or its id did
    bool unchanged = false;
    qsizetype oldLength = 0;
    QList<ScriptReplacement> replacement;
};

SceneEdit compare(const QStringView *before, const QStringView *after)
{
    SceneEdit edit;
    if (!after) {
        edit.gone = true;
        return edit;
    }
    if (!before) {
        edit.returned = true;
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

// Where a tag that lost its range finds its excerpt in its scene's text: at the place it lost it,
// or, when `anywhere`, at the one place in the scene where the excerpt stands.
std::optional<TextRange> refound(const BreakdownTag &tag, QStringView scene, bool anywhere)
{
    const QStringView excerpt(tag.excerpt);
    if (!tag.lostRange || excerpt.isEmpty())
        return std::nullopt;
    const qsizetype place = tag.lostRange->location;
    if (place >= 0 && place + excerpt.size() <= scene.size() && scene.sliced(place, excerpt.size()) == excerpt)
        return TextRange{place, excerpt.size()};
    if (!anywhere)
        return std::nullopt;
    const qsizetype first = scene.indexOf(excerpt);
    if (first < 0 || scene.indexOf(excerpt, first + 1) >= 0)
        return std::nullopt;
    return TextRange{first, excerpt.size()};
}

// The tag takes its range from where it was lost, or keeps waiting for its excerpt.
void takeRefound(BreakdownTag &tag, QStringView scene, bool anywhere)
{
    if (const std::optional<TextRange> range = refound(tag, scene, anywhere)) {
        tag.range = range;
        tag.lostRange.reset();
    }
}

// The tag loses its range, remembering where it stood.
void lose(BreakdownTag &tag)
{
    tag.lostRange = tag.range;
    tag.range.reset();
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
    // Tags of one scene mostly stand together: each run looks its scene up once. The tags are read
    // through a constant list, so that a catalog shared with another copy is copied only when a
    // tag changes.
    const QList<BreakdownTag> &tags = catalog.tags;
    std::optional<QUuid> runScene;
    const SceneEdit *edit = nullptr;
    // The few scenes a typed edit reached, told apart by comparing ids: the tags of every other
    // scene then cost one look into the current ids rather than one into each map as well.
    QVarLengthArray<QUuid, 8> reached;
    const bool fewReached = current && before.size() + after.size() <= 8;
    if (fewReached) {
        for (auto it = before.keyBegin(); it != before.keyEnd(); ++it)
            reached.append(*it);
        for (auto it = after.keyBegin(); it != after.keyEnd(); ++it)
            reached.append(*it);
    }
    for (qsizetype i = 0; i < tags.size(); ++i) {
        const BreakdownTag &read = tags.at(i);
        if (!read.range && !read.lostRange)
            continue;
        if (runScene != read.sceneID) {
            runScene = read.sceneID;
            if (fewReached && std::find(reached.cbegin(), reached.cend(), read.sceneID) == reached.cend()
                && current->contains(read.sceneID)) {
                edit = nullptr;
                continue;
            }
            auto found = edits.constFind(read.sceneID);
            if (found == edits.cend()) {
                const auto old = before.constFind(read.sceneID);
                const auto now = after.constFind(read.sceneID);
                if (current && old == before.cend() && now == after.cend() && current->contains(read.sceneID)) {
                    edit = nullptr;
                    continue;
                }
                found = edits.insert(read.sceneID, compare(old == before.cend() ? nullptr : &*old,
                                                           now == after.cend() ? nullptr : &*now));
            }
            edit = &*found;
        }
        if (!edit || edit->unchanged || (edit->gone && !read.range))
            continue;
        BreakdownTag &tag = catalog.tags[i];
        if (!tag.range) {
            // Lost earlier: found again where it was once its scene's text changes there, and
            // anywhere in its scene when the scene has just come back.
            takeRefound(tag, after.value(tag.sceneID), edit->returned);
            continue;
        }
        const TextRange range = *tag.range;
        if (edit->gone) {
            lose(tag);
            continue;
        }
        if (edit->returned) {
            const QStringView scene = after.value(tag.sceneID);
            if (liesWithin(range, scene.size()) && scene.sliced(range.location, range.length) == tag.excerpt)
                continue;
            lose(tag);
            takeRefound(tag, scene, true);
            continue;
        }
        const std::optional<qsizetype> start =
            liesWithin(range, edit->oldLength) ? Edits(edit->replacement).carried(range) : std::nullopt;
        if (start)
            tag.range = TextRange{*start, range.length};
        else
            lose(tag);
    }
}

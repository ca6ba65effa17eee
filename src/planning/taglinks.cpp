#include "planning/breakdowncatalog.h"

#include <algorithm>

namespace {

// How one scene's text changed: an unchanged head, an unchanged tail and the growth between them.
struct SceneEdit {
    bool missing = false;    // no text on one side: every range of the scene is lost
    bool unchanged = false;
    qsizetype oldLength = 0;
    qsizetype head = 0;      // tags ending within it stay
    qsizetype tailStart = 0; // tags starting at or after it move by delta
    qsizetype delta = 0;
};

SceneEdit compare(const QStringView *before, const QStringView *after)
{
    SceneEdit edit;
    if (!before || !after) {
        edit.missing = true;
        return edit;
    }
    if (*before == *after) {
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
    edit.head = head;
    edit.tailStart = l0 - tail;
    edit.delta = l1 - l0;
    return edit;
}

} // namespace

void BreakdownCatalog::updateLinks(const QHash<QUuid, QString> &before, const QHash<QUuid, QString> &after)
{
    const auto views = [](const QHash<QUuid, QString> &texts) {
        QHash<QUuid, QStringView> viewed;
        viewed.reserve(texts.size());
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            viewed.insert(it.key(), it.value());
        return viewed;
    };
    updateLinksFromViews(views(before), views(after));
}

void BreakdownCatalog::updateLinksFromViews(const QHash<QUuid, QStringView> &before, const QHash<QUuid, QStringView> &after)
{
    QHash<QUuid, SceneEdit> edits;
    for (BreakdownTag &tag : tags) {
        auto edit = edits.constFind(tag.sceneID);
        if (edit == edits.cend()) {
            const auto old = before.constFind(tag.sceneID);
            const auto now = after.constFind(tag.sceneID);
            edit = edits.insert(tag.sceneID, compare(old == before.cend() ? nullptr : &*old,
                                                     now == after.cend() ? nullptr : &*now));
        }
        if (!tag.range || edit->unchanged)
            continue;
        const TextRange range = *tag.range;
        if (edit->missing || range.location < 0 || range.length <= 0 || range.end() > edit->oldLength)
            tag.range.reset();
        else if (range.end() <= edit->head)
            continue;
        else if (range.location >= edit->tailStart)
            tag.range = TextRange{range.location + edit->delta, range.length};
        else
            tag.range.reset();
    }
}

// The breakdown tag sheet's choices.
#include "library/tagsheet.h"

#include "model/strings.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace TagSheet {

QList<BreakdownItem> existingItems(const QList<BreakdownItem> &items, BreakdownDepartment department)
{
    QList<BreakdownItem> kept;
    for (const BreakdownItem &item : items) {
        if (item.department == department)
            kept.append(item);
    }
    // Items whose names compare equal keep the order they have in the list passed in.
    std::stable_sort(kept.begin(), kept.end(), [](const BreakdownItem &a, const BreakdownItem &b) {
        return Strings::localizedStandardLess(a.name, b.name);
    });
    return kept;
}

Prefill prefill(const QString &excerpt, const QList<BreakdownItem> &items, BreakdownDepartment department)
{
    // Points into the caller's list, so no item is copied while searching; it is read only when
    // exactly one item matched.
    const BreakdownItem *only = nullptr;
    int found = 0;
    for (const BreakdownItem &item : items) {
        if (Strings::caseInsensitiveEquals(item.name, excerpt)) {
            only = &item;
            ++found;
        }
    }
    // Two items called "Lamp" in different departments give a count of 2. Neither can be
    // preferred, so the excerpt and the given department are used, just as with no match.
    if (found == 1)
        return {only->name, only->department};
    return {excerpt, department};
}

bool canSave(const QString &name)
{
    return Strings::nilIfEmpty(name).has_value();
}

bool offersLinkAll(qsizetype matchCount)
{
    return matchCount >= 2;
}

QString linkAllLabel(qsizetype matchCount)
{
    return u"Link all %1 matches in this scene"_s.arg(matchCount);
}

} // namespace TagSheet

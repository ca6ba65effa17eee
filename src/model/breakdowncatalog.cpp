/*
 * Converts departments to and from their stored names and removes tags from the catalog. Parsing
 * runs each listed department through rawValue, so a new department must be added to both the
 * switch and the list.
 */
#include "model/breakdowncatalog.h"

QString rawValue(BreakdownDepartment department)
{
    switch (department) {
    case BreakdownDepartment::props: return QStringLiteral("Props");
    case BreakdownDepartment::wardrobe: return QStringLiteral("Wardrobe & Makeup");
    case BreakdownDepartment::extras: return QStringLiteral("Extras");
    case BreakdownDepartment::sound: return QStringLiteral("Sound");
    case BreakdownDepartment::effects: return QStringLiteral("Effects");
    }
    return QString();
}

const QList<BreakdownDepartment> &allBreakdownDepartments()
{
    static const QList<BreakdownDepartment> all{BreakdownDepartment::props, BreakdownDepartment::wardrobe,
                                                BreakdownDepartment::extras, BreakdownDepartment::sound,
                                                BreakdownDepartment::effects};
    return all;
}

std::optional<BreakdownDepartment> parseBreakdownDepartment(const QString &raw)
{
    return parseAmong(allBreakdownDepartments(), raw);
}

void BreakdownCatalog::remove(const QUuid &tagID)
{
    const auto tag = std::find_if(tags.begin(), tags.end(), [&](const BreakdownTag &t) { return t.id == tagID; });
    if (tag == tags.end())
        return;
    // Copied first, since erasing the tag invalidates the iterator.
    const QUuid itemID = tag->itemID;
    tags.erase(tag);
    // Counted after the erase, so the removed tag cannot keep its own item: with two tags on an
    // item the first removal leaves it, the second deletes it.
    const bool stillTagged =
        std::any_of(tags.cbegin(), tags.cend(), [&](const BreakdownTag &t) { return t.itemID == itemID; });
    if (!stillTagged)
        items.removeIf([&](const BreakdownItem &item) { return item.id == itemID; });
}

/*
 * Gives each Production tab its label, lists the tabs in order, and turns a label back into a tab.
 * Parsing takes its candidates from that same list, so a new tab needs both a case in the switch
 * and an entry in the list.
 */
#include "library/productionreport.h"

#include "model/common.h"

QString rawValue(ProductionReport report)
{
    // Without a default case, compilers can warn when an enumerator has no label.
    switch (report) {
    case ProductionReport::scenes: return QStringLiteral("Breakdown");
    case ProductionReport::cast: return QStringLiteral("Cast");
    case ProductionReport::locations: return QStringLiteral("Locations");
    case ProductionReport::items: return QStringLiteral("Tagged Items");
    case ProductionReport::stripboard: return QStringLiteral("Stripboard");
    case ProductionReport::dood: return QStringLiteral("DOOD");
    case ProductionReport::schedule: return QStringLiteral("Shoot Days");
    case ProductionReport::coverage: return QStringLiteral("Coverage");
    case ProductionReport::continuity: return QStringLiteral("Continuity");
    case ProductionReport::memos: return QStringLiteral("Memos");
    }
    // Reached only by a value outside the enumerators, such as a cast integer, which gets a null
    // string.
    return {};
}

std::optional<ProductionReport> parseProductionReport(const QString &raw)
{
    return parseAmong(allProductionReports(), raw);
}

const QList<ProductionReport> &allProductionReports()
{
    // Built once, on the first call, so the returned reference stays valid between calls.
    static const QList<ProductionReport> all{
        ProductionReport::scenes,     ProductionReport::cast,     ProductionReport::locations,
        ProductionReport::items,      ProductionReport::stripboard, ProductionReport::dood,
        ProductionReport::schedule,   ProductionReport::coverage, ProductionReport::continuity,
        ProductionReport::memos};
    return all;
}

#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// The tabs of the Production workspace, in picker order; the raw value is the tab's label.
enum class ProductionReport { scenes, cast, locations, items, stripboard, dood, schedule, coverage, continuity, memos };

QString rawValue(ProductionReport report);
// Exactly the ten labels, case and spaces included.
std::optional<ProductionReport> parseProductionReport(const QString &raw);
const QList<ProductionReport> &allProductionReports();

inline size_t qHash(ProductionReport report, size_t seed = 0) { return ::qHash(int(report), seed); }

// What the Production workspace's frame shows and decides: the statistics line and the filter field.
#pragma once

#include "library/productionreport.h"
#include "model/analysis.h"
#include "model/draft.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace Production {

// "Title  ·  12 scenes  ·  90 eighths  ·  11 pages  ·  8 cast": the project's title as stored and the
// parsed script's figures. Counts stay plural and ungrouped.
QString statisticsLine(const Draft &draft, const ScriptAnalysis &analysis);

// "0 pages" for exactly zero, whole pages from 10 up, one decimal below (and for a value that is
// not a number); always with a full stop, whatever the locale.
QString pagesLabel(double pages);

// Only Cast, Locations and Tagged Items are narrowed by the filter field.
bool hasFilter(ProductionReport tab);

// "Filter " and the tab's label in lower case ("Filter tagged items").
QString filterPlaceholder(ProductionReport tab);

} // namespace Production

// A project file from anywhere, decoded and then put through what a user's clicks run on it: the
// planning preparation on opening, the tag rows, each shoot day's scenes, the continuity check,
// and each day's prep sheets and summary. None of it may crash or read out of bounds, whatever
// ids, ranges, dates and numbers the file holds.
#include "exchange/dayprep.h"
#include "model/draft.h"
#include "model/json.h"
#include "planning/breakdowntagrows.h"
#include "planning/continuity.h"
#include "planning/projectplanning.h"
#include "planning/shootscene.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    std::optional<Draft> decoded = Json::tryDecode<Draft>(input, &error);
    if (!decoded)
        return 0;
    Draft draft = std::move(*decoded);
    preparePlanning(draft);
    const QList<ScriptScene> scenes = scriptScenes(draft);
    (void)breakdownTagRows(draft, scenes);
    (void)Continuity::warnings(draft, scenes);
    if (!draft.planning)
        return 0;
    for (const ShootDay &day : sortedShootDays(*draft.planning)) {
        const QList<ShootScene> present = shootScenes(draft, day);
        (void)dayCast(present);
        (void)dayEighths(draft, day);
        (void)dayBudgetStatus(draft, day);
        (void)DayPrep::summary(draft, day);
        (void)DayPrep::dayBreakdownCSV(draft, day);
        (void)DayPrep::dayShotListCSV(draft, day);
        (void)DayPrep::dayPullSheetCSV(draft, day);
    }
    return 0;
}

// The Production workspace's frame rules: statistics line and filter field.
#include "library/production.h"

#include "model/strings.h"

#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Production {

QString pagesLabel(double pages)
{
    // Only an exact zero lands here; the tests look at the unrounded value, so 9.96 still takes
    // the one-decimal branch below.
    if (pages == 0)
        return u"0 pages"_s;
    if (pages >= 10)
        return Strings::fixed(pages, 0) + u" pages"_s;
    return Strings::fixed(pages, 1) + u" pages"_s;
}

QString statisticsLine(const Draft &draft, const ScriptAnalysis &analysis)
{
    // The title goes in as its own part rather than through arg(), so a "%1" typed in a title
    // stays as it is.
    const QStringList parts{
        draft.title,
        u"%1 scenes"_s.arg(analysis.scenes.size()),
        u"%1 eighths"_s.arg(analysis.eighths),
        pagesLabel(analysis.pages),
        u"%1 cast"_s.arg(analysis.characterStats.size()),
    };
    return parts.join(u"  \u00B7  "_s);
}

bool hasFilter(ProductionReport tab)
{
    // A tab added to the enum has no filter field until it is named here.
    return tab == ProductionReport::cast || tab == ProductionReport::locations || tab == ProductionReport::items;
}

QString filterPlaceholder(ProductionReport tab)
{
    return u"Filter "_s + Strings::lower(rawValue(tab));
}

} // namespace Production

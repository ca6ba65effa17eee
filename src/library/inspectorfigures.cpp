// The Draft and History inspectors' texts and figures.
#include "library/inspectorfigures.h"

#include "planning/projectplanning.h"

#include <QTextBoundaryFinder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace InspectorFigures {

const QList<int> &goalPresets()
{
    static const QList<int> presets{250, 500, 1000, 2000, 5000, 10000, 20000};
    return presets;
}

double goalFraction(qint64 words, int goal)
{
    // A goal of 0 or less would otherwise divide by zero or turn the fraction negative. The clamp
    // holds the bar at full past the goal: 1500 words of 1000 give 1.5, shown as 1.0.
    const double divisor = goal >= 2 ? double(goal) : 1.0;
    return std::clamp(double(words) / divisor, 0.0, 1.0);
}

QString groupedCount(qint64 count, const QLocale &locale)
{
    return locale.toString(count);
}

QString goalWords(int goal, const QLocale &locale)
{
    return groupedCount(goal, locale) + u" words"_s;
}

QString goalAccessibilityValue(qint64 words, int goal)
{
    return QString::number(words) + u" of "_s + QString::number(goal) + u" words"_s;
}

QString castFigures(qint64 dialogueWords, int sceneCount)
{
    return QString::number(dialogueWords) + u" w \u00b7 "_s + QString::number(sceneCount) + u" sc"_s;
}

QString badgeLetter(const QString &name)
{
    if (name.isEmpty())
        return QString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = finder.toNextBoundary();
    // The boundary counts UTF-16 units, so an "e" followed by a combining accent gives 2 and both
    // are kept. If no boundary is found, one unit is taken.
    return name.left(end > 0 ? end : 1);
}

QString snapshotTitle(const Snapshot &snapshot)
{
    if (snapshot.name)
        return *snapshot.name;
    return DateFormat::abbreviatedDate(snapshot.date);
}

// Tests the name just as snapshotTitle() does, so an unnamed snapshot has its date in the title
// and only the time here.
QString snapshotSubtitle(const Snapshot &snapshot)
{
    if (snapshot.name)
        return DateFormat::abbreviatedDateShortTime(snapshot.date);
    return DateFormat::shortTime(snapshot.date);
}

void restoreSnapshot(Draft &draft, const Snapshot &snapshot)
{
    // Must come before the script is replaced, or the saved copy would hold the restored text.
    takeSnapshot(draft, u"Before Restore"_s);
    replaceScript(draft, snapshot.source.toString(), snapshot.sceneIDs, true);
    // Ranges are positions in the snapshot's text, so they go back only once that text is in
    // place.
    if (snapshot.tagRanges)
        restoreTagRanges(draft, *snapshot.tagRanges);
    if (snapshot.sceneMarks)
        restoreSceneMarks(draft, *snapshot.sceneMarks);
}

} // namespace InspectorFigures

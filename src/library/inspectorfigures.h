// The texts, figures and snapshot restore of the Draft and History inspectors.
#pragma once

#include "model/draft.h"

#include <QList>
#include <QLocale>
#include <QString>

// The texts and figures of the Draft and History inspectors, apart from their widgets.
namespace InspectorFigures {

// The word goals offered in the goal menu, in menu order.
const QList<int> &goalPresets();
// How much of the progress bar is filled, from 0 to 1; a goal below 2 counts as 1.
double goalFraction(qint64 words, int goal);
// "1,000 words" in the locale's grouping: the goal menu's items and the count row's goal.
QString goalWords(int goal, const QLocale &locale = QLocale());
// The bar's accessibility value, plain integers: "120 of 1000 words".
QString goalAccessibilityValue(qint64 words, int goal);
// "1,234" in the locale's grouping.
QString groupedCount(qint64 count, const QLocale &locale = QLocale());
// The cast row's figures: "120 w · 3 sc".
QString castFigures(qint64 dialogueWords, int sceneCount);
// The first user-perceived character of the name, combining marks kept with it.
QString badgeLetter(const QString &name);

// A snapshot row's two lines: a named one shows its name over date and time; an unnamed one its
// date over its time.
QString snapshotTitle(const Snapshot &snapshot);
QString snapshotSubtitle(const Snapshot &snapshot);

// Restores a snapshot: the current script is saved first as "Before Restore", then the snapshot's
// text comes back with its scene ids and the ranges its tags had.
void restoreSnapshot(Draft &draft, const Snapshot &snapshot);

} // namespace InspectorFigures

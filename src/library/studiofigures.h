// The project window's texts and sizes from the script: counts, badges, the find bar, paper width.
#pragma once

#include "model/analysis.h"

#include <QLocale>
#include <QString>

#include <optional>

// The texts and sizes the project window derives from the script, kept apart from the widgets so
// they can be checked without drawing anything.
namespace StudioFigures {

// "12.5 pages · 93 eighths · ~13 min": pages with one decimal below 10, none from 10 on, "0 pages"
// for an empty script.
QString pageSummary(const ScriptAnalysis &analysis);

// The word count with the locale's digit grouping, always followed by " words".
QString wordCount(qint64 words, const QLocale &locale = QLocale());
// "1 shot", "0 shots", "2 shots".
QString shotCount(qsizetype shots);
// "1 scene", "0 scenes", "2 scenes".
QString sceneCount(qsizetype scenes);

// The find bar's count: empty for an empty find text, "3 found" without a current match,
// "1 of 3" with one.
QString matchCount(const QString &query, qsizetype matches, std::optional<int> current);

// Where a step from the current match lands among `count` matches, wrapping at both ends. Without
// a current match a forward step lands on the first and a backward step on the last.
int steppedMatch(std::optional<int> current, int step, int count);

// The scene number as its badge shows it: "07", "123".
QString sceneBadge(int number);
// Every word's first letter in capitals and the rest in small letters; words are separated by
// spaces, tabs and line ends.
QString capitalizedWords(const QString &text);

// The width of the paper in a column this wide, and the editor's text column on it.
double paperWidth(double columnWidth);
inline double textColumnWidth(double paperWidth) { return paperWidth - 120; }

} // namespace StudioFigures

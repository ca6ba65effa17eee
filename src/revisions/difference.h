// Shortest edit scripts between two sequences (Myers' algorithm in linear space).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace Difference {

// A shortest edit script turning one sequence into another: the positions removed from the first
// and the positions inserted from the second, both ascending. What it keeps of either sequence is
// a longest common subsequence of the two.
struct Script {
    QList<qsizetype> removals;
    QList<qsizetype> insertions;
    friend bool operator==(const Script &, const Script &) = default;
};

// The script between two sequences of tokens (equal tokens are equal elements). Memory grows with
// the lengths of the sequences, never with their product, and time with the lengths times the
// number of edits.
Script between(const std::vector<int> &before, const std::vector<int> &after);

// The script between two lists of lines: lines are equal when they are the same text up to
// canonical equivalence (exact case, white space and carriage returns included).
Script lines(const QStringList &before, const QStringList &after);

// The lines of a text split on "\n"; an empty text has none.
QStringList splitLines(const QString &text);

} // namespace Difference

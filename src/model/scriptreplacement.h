// One planned replacement of a stretch of the script text, as find and replace and the rename build it.
#pragma once

#include "model/common.h"

#include <QString>

// Replaces `range` (UTF-16, in the text before any replacement of its set) with `text`. Lives only
// while a list or a plan shows it: after any edit of the script its range means nothing.
struct ScriptReplacement {
    TextRange range;
    QString text;

    // The location names the replacement in lists; within a valid set no two share one.
    qsizetype id() const { return range.location; }
    // How much longer the script gets through this replacement (negative when shorter).
    qsizetype delta() const { return text.size() - range.length; }

    friend bool operator==(const ScriptReplacement &, const ScriptReplacement &) = default;
};

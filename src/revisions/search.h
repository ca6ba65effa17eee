#pragma once

#include "model/common.h"

#include <QList>
#include <QString>

namespace Screenplay {

// Every non-overlapping occurrence of the query in the text, leftmost first, as UTF-16 ranges of
// the text. With matchCase the code units must be equal; without it case and diacritics are
// ignored. An empty query finds nothing.
QList<TextRange> search(const QString &query, const QString &text, bool matchCase = false);

} // namespace Screenplay

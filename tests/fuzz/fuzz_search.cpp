// The caseless search over a script folded once: whatever the text and the query, the ranges lie
// inside the text in order without overlapping, each covers text that the query finds whole, and
// searching the same folded text again finds the same.
#include "revisions/search.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Raw UTF-16 units, so that lone surrogates and every code point are reachable; the first
    // unit says how many of the rest make the query.
    if (size < 2)
        return 0;
    const auto *units = reinterpret_cast<const QChar *>(data);
    const qsizetype count = qsizetype(size / 2) - 1;
    const qsizetype queryLength = std::min<qsizetype>(units[0].unicode() % 8, count);
    const QString query(units + 1, queryLength);
    const QString text(units + 1 + queryLength, count - queryLength);

    const Screenplay::FoldedText folded(text);
    for (bool matchCase : {false, true}) {
        const QList<TextRange> found = folded.find(query, matchCase);
        check(found == folded.find(query, matchCase));
        check(found == Screenplay::search(query, text, matchCase));
        qsizetype end = 0;
        for (const TextRange &range : found) {
            check(range.location >= end && range.length > 0 && range.end() <= text.size());
            end = range.end();
            const QList<TextRange> whole = Screenplay::search(query, text.mid(range.location, range.length), matchCase);
            check(!whole.isEmpty() && whole.first().location == 0 && whole.first().length == range.length);
        }
    }
    return 0;
}

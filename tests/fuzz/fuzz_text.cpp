// Feeds arbitrary text to the plain-text reader: it never fails, and what it reads comes back
// unchanged through the writer.
#include "exchange/exchange.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const Draft draft = Exchange::readText(text, QStringLiteral("fuzz"));
    const Draft again = Exchange::readText(Exchange::writeText(draft), QStringLiteral("fuzz"));
    if (again.title != draft.title || again.author != draft.author || again.source != draft.source)
        std::abort();
    return 0;
}

// Project files come from anywhere: the reader must reject or accept any bytes without crashing,
// and whatever it accepts must write back to text that reads as the same project.
#include "model/draft.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const std::optional<Draft> draft = Json::tryDecode<Draft>(input, &error);
    if (!draft)
        return 0;
    const QByteArray written = Json::encode(*draft);
    const std::optional<Draft> again = Json::tryDecode<Draft>(written, &error);
    if (!again || Json::encode(*again) != written)
        std::abort();
    return 0;
}

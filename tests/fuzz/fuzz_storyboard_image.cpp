// Decoding a stored frame from an imported project must fail cleanly on any bytes.
#include "model/fileerror.h"
#include "planning/storyboardimage.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Image format plugins are found through the application object.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        StoryboardImage::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const CorruptFileError &) {
    }
    return 0;
}

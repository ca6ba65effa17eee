// Reading a memo's audio container from an imported project must stay within its bytes on any input.
#include "library/audiofile.h"
#include "library/voicememosession.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const AudioFile::Inspection inspection = AudioFile::inspect(bytes);
    if (inspection.duration && (!std::isfinite(*inspection.duration) || *inspection.duration < 0))
        __builtin_trap();
    VoiceMemoSession::playbackProblem(bytes);
    VoiceMemoSession::recordingProblem(bytes, 3.0, 4.0, false);
    return 0;
}

// What a memo's audio file holds, read from its container alone: MPEG-4 audio, Ogg or WAV, whether
// the file is whole and how long it plays.
#pragma once

#include <QByteArray>

#include <optional>

namespace AudioFile {

enum class Container { unknown, mpeg4, ogg, wave };

struct Inspection {
    // Unknown as well for a fragmented MPEG-4 file, whose length this reader does not add up.
    Container container = Container::unknown;
    // Every part the container declares is present and the writer finished it (an MPEG-4 file
    // with its index, an Ogg stream with its last page, a WAV file with all of its samples).
    bool complete = false;
    // Seconds a player can reach, from the container's own index; none when it cannot tell (an
    // MPEG-4 file without its index, an unknown container).
    std::optional<double> duration;
};

// Reads only the container's structure and never decodes audio; linear in the size of the bytes.
Inspection inspect(const QByteArray &bytes);

} // namespace AudioFile

#pragma once

#include "model/fileerror.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// Reference frames of shots. A chosen picture is reduced once, when it is chosen, to a small
// upright JPEG; only those bytes are kept in the shot, never the file.
namespace StoryboardImage {

// Neither side of a stored frame exceeds this many pixels.
inline constexpr int maxPixelSize = 1440;
// JPEG quality of a stored frame, on Qt's 0-100 scale.
inline constexpr int jpegQuality = 86;

// A chosen picture refused for a reason the user can act on (too large to open, not a file at all);
// its message is the whole sentence to show.
class Refused : public CorruptFileError {
public:
    explicit Refused(const QString &message)
        : CorruptFileError(message)
    {
    }
};

// Asks the user for one picture file. The application's chooser is a file dialog; tests use fakes.
class Chooser {
public:
    virtual ~Chooser() = default;
    // The chosen file's path; nothing (or an empty path) when the user cancelled.
    virtual std::optional<QString> choosePicture(const QString &title, const QStringList &nameFilters) = 0;
};

// "Choose Storyboard Image".
QString chooserTitle();
// One filter naming every picture format the image readers know.
QStringList pictureNameFilters();

// Asks the chooser for a picture and reduces it; nothing when the user cancelled.
// Throws Refused or CorruptFileError when the chosen file cannot be read as a picture.
std::optional<QByteArray> choose(Chooser &chooser);

// The stored frame made from a picture file: JPEG, upright, neither side above maxPixelSize.
// Throws Refused at once when the file cannot be opened (missing, a link to a missing file, not
// readable) or is not a regular file (a pipe, a device, a folder), with the reason, and when the
// picture is too large to decode (the message gives its size); CorruptFileError when it is not a
// picture or cannot be converted.
QByteArray read(const QString &path);

// Decodes picture bytes (a stored frame, which may come from an imported project) for display,
// upright and within `maxSide` (at most maxPixelSize) on both sides; the allocation limit of the
// image readers is kept, and a picture that declares more pixels than a frame four times
// maxPixelSize a side is not decoded, so a crafted or corrupt picture fails instead of exhausting
// memory or time.
// Throws CorruptFileError when the bytes cannot be decoded.
QImage decode(const QByteArray &data, int maxSide = maxPixelSize);

// The names of the sample pictures shipped with the application.
const QStringList &sampleNames();
// The bytes of a shipped sample picture; nothing for any other name. Names are never paths:
// only the shipped names are looked up, and only among the application's resources.
std::optional<QByteArray> sample(const QString &name);

} // namespace StoryboardImage

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The one way this application writes a file: the bytes go to a temporary file beside the target,
// every write and the flush to the disk are checked, and only then is it renamed into place. A
// failure leaves the earlier file exactly as it was.
namespace AtomicFile {

// Writes the bytes as the whole new content of the file (its folder must exist). A link at the
// file's name is followed: the file it leads to gets the bytes, as the library's own file does when
// the user keeps it elsewhere. Returns the system's reason for a failure ("No space left on
// device"), or nothing on success.
std::optional<QString> write(const QString &path, const QByteArray &bytes);

// Writes like write(), except that a link at the file's name is never followed: the new file
// takes the link's place, and whatever the link led to stays as it was. For exports, whose folders
// others may have put links in.
std::optional<QString> replace(const QString &path, const QByteArray &bytes);

} // namespace AtomicFile

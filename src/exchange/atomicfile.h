#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The one way this application writes a file: the bytes go to a temporary file beside the target,
// every write and the flush to the disk are checked, and only then is it renamed into place. A
// failure leaves the earlier file exactly as it was.
namespace AtomicFile {

// Writes the bytes as the whole new content of the file (its folder must exist). Returns the
// system's reason for a failure ("No space left on device"), or nothing on success.
std::optional<QString> write(const QString &path, const QByteArray &bytes);

} // namespace AtomicFile

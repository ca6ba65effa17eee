#pragma once

#include <QByteArray>
#include <QString>

#include <QList>

#include <functional>
#include <optional>

// File operations of the library archive: every write replaces the file whole or not at all, and
// an archive that cannot be read is kept, never overwritten.
namespace ArchiveFile {

// Creates the folder (with missing parents), writes the bytes to a temporary file beside the
// target and renames it into place. Returns the reason for a failure, or nothing on success.
std::optional<QString> writeAtomically(const QString &path, const QByteArray &bytes);
// The same for the bytes of all the parts one after another, without joining them in memory first.
// `stop` is asked between pieces; when it says so, the write ends with `stopped()` as its reason
// and the file stays as it was.
std::optional<QString> writeAtomically(const QString &path, const QList<QByteArray> &parts,
                                       const std::function<bool()> &stop);
// The reason a write gives when it was stopped.
const QString &stopped();

// Removes what writes of the file that never finished left beside it (a kill or a crash between
// writing and renaming): the temporary files of its own name pattern ("Library.json.XXXXXX"), in
// its folder only, that no write is still busy with (untouched for a minute). Returns how many.
int removeStaleTemporaries(const QString &path);

// Copies the file byte for byte to a name beside it that is not taken yet (the extension kept).
// Returns the new path, or nothing when no copy could be made.
std::optional<QString> preserveCopy(const QString &path);

} // namespace ArchiveFile

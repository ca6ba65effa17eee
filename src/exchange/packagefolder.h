#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Writing a folder of files as one step: the folder is built in a temporary sibling and moved
// into place only when complete (every file written through writeFile() found whole on the disk). An earlier folder of the same name goes to the trash, never
// deleted outright; when anything fails, the earlier folder stays as it was.
namespace PackageFolder {

// Builds the folder `name` inside `parent`: `build` fills the folder it is given and returns the
// failure's message, or nothing when it succeeded. Returns the package's path, or the message.
struct Result {
    std::optional<QString> path;
    std::optional<QString> error;
};
Result replace(const QString &parent, const QString &name,
               const std::function<std::optional<QString>(const QString &folder)> &build);

// Writes a file atomically, in place of any link at its name (never through it); the failure's
// message, or nothing.
std::optional<QString> writeFile(const QString &path, const QByteArray &bytes);
// Creates a folder with its parents; the failure's message, or nothing.
std::optional<QString> makeFolder(const QString &path);

} // namespace PackageFolder

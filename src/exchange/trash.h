// Moving files and folders to the user's trash (the freedesktop trash: the home trash in the data
// folder, or a trash at the top of another disk), and back.
#pragma once

#include <QString>

#include <optional>

namespace Trash {

// Moves the file or folder to the trash and returns where it now is; nothing when it could not be
// moved, and then it is where it was. It never ends up anywhere but a trash.
std::optional<QString> move(const QString &path);

// Puts an item move() put in the trash back at `original`, and drops the trash's record of it.
// False when it cannot go back.
bool restore(const QString &inTrash, const QString &original);

} // namespace Trash

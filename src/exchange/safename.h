#pragma once

#include <QSet>
#include <QString>

#include <optional>

// File and folder names built from titles, day names and cast names, which come from imported
// files: each is reduced to one harmless path component that stays inside the chosen folder.
namespace SafeName {

// "/" and "\" become "-", control characters (NUL included) become blanks, leading dots and
// surrounding blanks go, and the name is cut to a length every file system takes. An empty
// result becomes the fallback.
QString component(const QString &name, const QString &fallback);

// The component with the extension (without dot; may be empty), made unique among the names
// already used in one folder (compared ignoring case) by a " 2", " 3", ... before the extension;
// the chosen name is added to the used names.
QString unique(const QString &name, const QString &extension, const QString &fallback, QSet<QString> &used);

// The path of the name inside the folder, or nothing when it would resolve outside it.
std::optional<QString> inside(const QString &folder, const QString &name);

} // namespace SafeName

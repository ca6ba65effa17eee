// ChooserFolder: the folder every open and save chooser starts in, kept across runs.
#pragma once

#include <QString>

class QSettings;

namespace ChooserFolder {

// Stored under "chooser.folder" as an absolute path.
inline constexpr const char *key = "chooser.folder";

// The folder the user last chose when it still exists, else the user's Documents folder when it
// exists, else the home folder; never the folder the application was started from.
QString start(const QSettings &settings);

// Remembers where the user chose: the folder of a chosen file, or a chosen folder itself. An
// empty path (a cancelled chooser) changes nothing.
void rememberFile(QSettings &settings, const QString &file);
void rememberFolder(QSettings &settings, const QString &folder);

} // namespace ChooserFolder

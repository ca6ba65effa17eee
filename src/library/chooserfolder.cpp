// Where the file choosers start, and how the last chosen folder is kept.
#include "library/chooserfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace ChooserFolder {

namespace {

// Keeps one folder in the settings: the remember functions write it, rememberFile() through
// rememberFolder(), and start() reads it back, checking it against the disk each time.
bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString start(const QSettings &settings)
{
    const QString last = settings.value(QLatin1StringView(key)).toString();
    // A relative path would be resolved against the working directory, so it is passed over like a
    // folder that is gone.
    if (QDir::isAbsolutePath(last) && isFolder(last))
        return QDir::cleanPath(last);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (isFolder(documents))
        return QDir::cleanPath(documents);
    return QDir::homePath();
}

void rememberFile(QSettings &settings, const QString &file)
{
    if (file.isEmpty())
        return;
    rememberFolder(settings, QFileInfo(file).absolutePath());
}

void rememberFolder(QSettings &settings, const QString &folder)
{
    if (folder.isEmpty())
        return;
    // Made absolute before storing, as start() skips relative paths.
    settings.setValue(QLatin1StringView(key), QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

} // namespace ChooserFolder

// Moving to the trash through Qt, made sure of: the trash folder exists before anything moves, and
// a move that landed anywhere else is undone.
#include "exchange/trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace Trash {

namespace {

// Whether the path is an item in a freedesktop trash: ".../Trash/files/name" (the home trash),
// ".../.Trash-UID/files/name" or ".../.Trash/UID/files/name" (the trash at the top of a disk).
bool isInTrash(const QString &path)
{
    if (!QDir::isAbsolutePath(path))
        return false;
    const QDir files = QFileInfo(path).absoluteDir();
    if (files.dirName() != QLatin1String("files"))
        return false;
    QDir trash = files;
    if (!trash.cdUp())
        return false;
    const QString name = trash.dirName();
    const QString user = QString::number(::getuid());
    if (name == QLatin1String("Trash") || name == QLatin1String(".Trash-") + user)
        return true;
    return name == user && trash.cdUp() && trash.dirName() == QLatin1String(".Trash");
}

// The record the trash keeps of an item: "info/<name>.trashinfo" beside its "files" folder.
QString infoOf(const QString &inTrash)
{
    const QFileInfo item(inTrash);
    return item.absoluteDir().absoluteFilePath(QLatin1String("../info/") + item.fileName()
                                               + QLatin1String(".trashinfo"));
}

} // namespace

std::optional<QString> move(const QString &path)
{
    // The home trash lives in the data folder, which Qt does not create: without it Qt finds no
    // trash and puts "files" and "info" into the working folder instead.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        return std::nullopt;
    if (!QFileInfo(data).isDir()) {
        if (!QDir().mkpath(data))
            return std::nullopt;
        QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash))
        return std::nullopt;
    if (isInTrash(inTrash))
        return inTrash;
    restore(inTrash, path);
    return std::nullopt;
}

bool restore(const QString &inTrash, const QString &original)
{
    if (QFileInfo::exists(original) || QFileInfo(original).isSymLink())
        return false;
    if (!QDir().rename(inTrash, original))
        return false;
    QFile::remove(infoOf(inTrash));
    return true;
}

} // namespace Trash

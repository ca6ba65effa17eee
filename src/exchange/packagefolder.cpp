#include "exchange/packagefolder.h"

#include "exchange/safename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace PackageFolder {

std::optional<QString> writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("The file \u201c%1\u201d couldn\u2019t be saved.").arg(QFileInfo(path).fileName());
    return std::nullopt;
}

std::optional<QString> makeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        return QStringLiteral("The folder \u201c%1\u201d couldn\u2019t be created.").arg(QFileInfo(path).fileName());
    return std::nullopt;
}

Result replace(const QString &parent, const QString &name,
               const std::function<std::optional<QString>(const QString &folder)> &build)
{
    const auto target = SafeName::inside(parent, name);
    if (!target)
        return {std::nullopt, QStringLiteral("The folder \u201c%1\u201d couldn\u2019t be created.").arg(name)};
    QTemporaryDir staging(QDir(parent).filePath(QStringLiteral(".inkwarden-package-XXXXXX")));
    if (!staging.isValid())
        return {std::nullopt, QStringLiteral("The folder \u201c%1\u201d couldn\u2019t be created.").arg(name)};
    if (const auto failure = build(staging.path()))
        return {std::nullopt, failure};

    QString trashed;
    const QFileInfo existing(*target);
    if (existing.exists() || existing.isSymLink()) {
        if (!QFile::moveToTrash(*target, &trashed))
            return {std::nullopt,
                    QStringLiteral("The earlier \u201c%1\u201d couldn\u2019t be moved to the Trash.").arg(name)};
    }
    if (!QDir().rename(staging.path(), *target)) {
        if (!trashed.isEmpty())
            QDir().rename(trashed, *target);
        return {std::nullopt, QStringLiteral("The folder \u201c%1\u201d couldn\u2019t be created.").arg(name)};
    }
    staging.setAutoRemove(false);
    return {*target, std::nullopt};
}

} // namespace PackageFolder

#include "exchange/packagefolder.h"

#include "exchange/atomicfile.h"
#include "exchange/exportprogress.h"
#include "exchange/safename.h"
#include "exchange/trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

namespace PackageFolder {

namespace {

// What the package being built has written, file by file with its size, so that the package is
// checked against it before it replaces an earlier one. Set only while replace() builds.
thread_local QHash<QString, qint64> *writtenFiles = nullptr;

// True when every file written for the package is on the disk at its full size.
bool complete(const QHash<QString, qint64> &written)
{
    for (auto file = written.cbegin(); file != written.cend(); ++file) {
        const QFileInfo info(file.key());
        if (!info.isFile() || info.size() != file.value())
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> writeFile(const QString &path, const QByteArray &bytes)
{
    // A cancelled export writes nothing more; its caller removes what it had begun.
    if (ExportProgress::currentCancelled())
        return QStringLiteral("The file \u201c%1\u201d wasn\u2019t saved: the export was cancelled.").arg(QFileInfo(path).fileName());
    // An export folder may hold links that others put there: the file takes a link's place.
    if (const auto reason = AtomicFile::replace(path, bytes))
        return QStringLiteral("The file \u201c%1\u201d couldn\u2019t be saved: %2.").arg(QFileInfo(path).fileName(), *reason);
    if (writtenFiles)
        writtenFiles->insert(QFileInfo(path).absoluteFilePath(), bytes.size());
    return std::nullopt;
}

std::optional<QString> makeFolder(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // A link of that name, planted or left over, would lead the files somewhere else: it is
    // never followed, and neither is anything that is not a folder.
    const auto inTheWay = [&] {
        const QFileInfo info(path);
        return info.isSymLink() || (info.exists() && !info.isDir());
    };
    if (inTheWay())
        return QStringLiteral("The folder \u201c%1\u201d couldn\u2019t be created: something else of that name is in "
                              "the way.")
            .arg(name);
    if (!QDir().mkpath(path) || inTheWay())
        return QStringLiteral("The folder \u201c%1\u201d couldn\u2019t be created.").arg(name);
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
    QHash<QString, qint64> written;
    writtenFiles = &written;
    const std::optional<QString> failure = build(staging.path());
    writtenFiles = nullptr;
    if (failure)
        return {std::nullopt, failure};
    // The earlier package goes only once the new one is known to be whole.
    if (!complete(written))
        return {std::nullopt,
                QStringLiteral("The new \u201c%1\u201d couldn\u2019t be written in full; the earlier one was kept.").arg(name)};

    QString trashed;
    QString linkedTo;
    const QFileInfo existing(*target);
    if (existing.isSymLink()) {
        // A link in the package's place goes itself (where it leads is never touched), and comes
        // back should the package not take its place.
        linkedTo = existing.symLinkTarget();
        if (!QFile::remove(*target))
            return {std::nullopt, QStringLiteral("The folder \u201c%1\u201d couldn\u2019t be created: something else of "
                                                 "that name is in the way.")
                                      .arg(name)};
    } else if (existing.exists()) {
        const std::optional<QString> inTrash = Trash::move(*target);
        if (!inTrash)
            return {std::nullopt,
                    QStringLiteral("The earlier \u201c%1\u201d couldn\u2019t be moved to the Trash.").arg(name)};
        trashed = *inTrash;
    }
    if (!QDir().rename(staging.path(), *target)) {
        if (!trashed.isEmpty())
            Trash::restore(trashed, *target);
        else if (!linkedTo.isEmpty())
            QFile::link(linkedTo, *target);
        return {std::nullopt, QStringLiteral("The folder \u201c%1\u201d couldn\u2019t be created.").arg(name)};
    }
    staging.setAutoRemove(false);
    return {*target, std::nullopt};
}

} // namespace PackageFolder

// Feeds arbitrary bytes to the library's archive reader as the store reads "Library.json" at start:
// from a file, a project at a time. Whatever it hands on must be what a read of the whole document
// gives: it reads exactly when the whole document decodes as an archive, with the same projects in
// the same order and the same open project.
#include "library/archivereader.h"
#include "library/library.h"
#include "model/json.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

const QString &archivePath()
{
    static const QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("Library.json"));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(archivePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }
    QList<QByteArray> delivered;
    QUuid selected;
    const ArchiveReader::Outcome outcome = ArchiveReader::read(
        archivePath(), [&](Draft &&draft) { delivered.append(Json::encode(draft)); }, selected);
    if (outcome == ArchiveReader::Outcome::stopped)
        std::abort();

    const std::optional<Library::Archive> whole = Json::tryDecode<Library::Archive>(bytes);
    if ((outcome == ArchiveReader::Outcome::read) != whole.has_value())
        std::abort();
    if (!whole)
        return 0;
    if (delivered.size() != whole->drafts.size() || selected != whole->selected)
        std::abort();
    for (qsizetype i = 0; i < delivered.size(); ++i) {
        if (delivered.at(i) != Json::encode(whole->drafts.at(i)))
            std::abort();
    }
    return 0;
}

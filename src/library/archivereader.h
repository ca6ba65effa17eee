// Reading the archive file one project at a time, each built and handed on before the next is read.
#pragma once

#include "model/draft.h"

#include <QString>
#include <QUuid>

#include <functional>

namespace ArchiveReader {

// How a reading ended.
enum class Outcome {
    read,        // the whole file is a valid archive and every project was handed on
    unreadable,  // the file is not a readable archive; whatever was handed on must be dropped
    stopped,     // `stop` asked to end before the last project
};

// Reads the archive at the path and hands each project to `deliver` as soon as it is built, in the
// file's order, holding no more of the file than one project's bytes at a time. Each part of the
// file is validated as a read of the whole document would be (JSON, UTF-8, required keys), the
// liberties of earlier files included; a file in another arrangement than the store writes is
// read whole. `selected` receives the archive's open project. `stop` is asked between projects.
Outcome read(const QString &path, const std::function<void(Draft &&)> &deliver, QUuid &selected,
             const std::function<bool()> &stop = {});

} // namespace ArchiveReader

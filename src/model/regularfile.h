// Opening a file the user chose, only when it is a regular file.
#pragma once

#include <QFile>
#include <QString>

#include <optional>

namespace RegularFile {

// Why a file was not opened, in words for the user: "it is a pipe, not a file", "it is missing",
// or the system's reason ("Permission denied").
struct Failure {
    QString reason;
    bool notAFile = false;  // a pipe, a device, a folder: there is no document to read
};

// Opens the file for reading when it is a regular file (a link to one counts). A pipe would
// block the opening until something writes to it, and a device or a folder is no document: they
// are refused at once, without waiting. Nothing when the file is open.
std::optional<Failure> open(QFile &file);

} // namespace RegularFile

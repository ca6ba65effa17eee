#pragma once

#include "model/draft.h"
#include "model/fdxoriginal.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The FDX exchange format: an XML screenplay document whose root element is "FinalDraft".
namespace FDX {

// The text shown when a well-formed document is not a screenplay.
QString corruptFileMessage();

struct ReadResult {
    std::optional<Draft> draft; // absent when the file could not be read
    QString error;              // why not, in words for the user; empty on success
};

// A new project from the bytes of a file, keeping the bytes for unchanged re-export.
// `title` is used when the title page names none. Nothing is returned for a file that is not
// well-formed XML or not a screenplay document.
ReadResult read(const QByteArray &data, const QString &title);

// The kept imported bytes while the project still matches them, else a new document.
QByteArray write(const Draft &draft);

} // namespace FDX

#pragma once

#include "model/draft.h"

#include <QString>

// Plain text and Fountain files: the script markup as it is, with a short title and author header.
namespace Exchange {

// A new project from the whole text of a file; `title` is used when the header names none.
Draft readText(const QString &text, const QString &title);

// The text of a file: the title and author header, a blank line, then the script.
QString writeText(const Draft &draft);

} // namespace Exchange

#pragma once

#include <QString>

#include <stdexcept>

// A file, or bytes standing for one, could not be read as what it claims to be: missing,
// unreadable, or not in a format that could be understood. Its text is what the user is shown.
class CorruptFileError : public std::runtime_error {
public:
    CorruptFileError();
    // With a message of its own, for a reason the user can act on.
    explicit CorruptFileError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

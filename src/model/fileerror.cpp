/*
 * Stores a default text or the caller's as UTF-8, which message() decodes.
 */
#include "model/fileerror.h"

CorruptFileError::CorruptFileError()
    : std::runtime_error("The file couldn\u2019t be opened because it isn\u2019t in the correct format.")
{
}

CorruptFileError::CorruptFileError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

// The bible sheets' check of the project they were opened for.
#pragma once

#include "library/library.h"

#include <QString>
#include <QUuid>

namespace BibleSheetParts {

// Whether the project a sheet was opened for is still the open project of the store: a save into
// any other project would put the typed entry where the user never meant it.
bool isStillOpen(const Library &library, const QUuid &project);

// Said in the sheet, which stays open, when its project is no longer open.
QString notOpenMessage();

} // namespace BibleSheetParts

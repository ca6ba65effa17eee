// Pieces the two bible sheets share: a labelled form field and the "cannot save" notice.
#pragma once

#include "library/library.h"

#include <QString>
#include <QUuid>

class GrowingTextEdit;
class QFormLayout;
class QWidget;

namespace BibleSheetParts {

// A field growing from `minimumLines` to `maximumLines` lines, added to the form under its title.
GrowingTextEdit *addField(QFormLayout *form, const QString &title, int minimumLines, int maximumLines,
                          QWidget *parent);

// Whether the project a sheet was opened for is still the open project of the store: a save into
// any other project would put the typed entry where the user never meant it.
bool isStillOpen(const Library &library, const QUuid &project);

// Said in the sheet, which stays open, when its project is no longer open.
QString notOpenMessage();

} // namespace BibleSheetParts

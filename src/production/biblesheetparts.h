// Pieces the two bible sheets share: a labelled form field, the "cannot save" notice and the foot
// with its buttons.
#pragma once

#include "library/library.h"

#include <QString>
#include <QUuid>

class GrowingTextEdit;
class QDialog;
class QFormLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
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

// The foot of a sheet, added to its column: a notice, hidden until there is something to say, then
// Cancel (which rejects the sheet) and the default save button.
struct Foot {
    QLabel *notice;
    QPushButton *cancel;
    QPushButton *save;
};
Foot addFoot(QVBoxLayout *column, const QString &saveTitle, QDialog *sheet);

} // namespace BibleSheetParts

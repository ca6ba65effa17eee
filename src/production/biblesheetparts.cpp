// The bible sheets' check of the open project.
#include "production/biblesheetparts.h"

using namespace Qt::StringLiterals;

namespace BibleSheetParts {

bool isStillOpen(const Library &library, const QUuid &project)
{
    if (library.selected() != project)
        return false;
    // The selected id alone is not enough: a draft with that id must also be in the library, so an
    // id whose draft is gone, or an empty list, gives false.
    for (const Draft &draft : library.drafts()) {
        if (draft.id == project)
            return true;
    }
    return false;
}

QString notOpenMessage()
{
    return u"This project is no longer open, so the entry cannot be saved. Copy what you typed, then Cancel."_s;
}

} // namespace BibleSheetParts

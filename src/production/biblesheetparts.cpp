// The bible sheets' shared form field and their check of the open project.
#include "production/biblesheetparts.h"

#include "production/growingtextedit.h"

#include <QFormLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace BibleSheetParts {

GrowingTextEdit *addField(QFormLayout *form, const QString &title, int minimumLines, int maximumLines,
                          QWidget *parent)
{
    auto *field = new GrowingTextEdit(minimumLines, maximumLines, parent);
    field->setAccessibleName(title);
    field->setFrameShape(QFrame::StyledPanel);
    auto *label = new QLabel(title, parent);
    label->setBuddy(field);
    form->addRow(label, field);
    return field;
}

bool isStillOpen(const Library &library, const QUuid &project)
{
    if (library.selected() != project)
        return false;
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

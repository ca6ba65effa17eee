// The bible sheets' shared form field and their check of the open project.
#include "production/biblesheetparts.h"

#include "widgets/cardframe.h"
#include "widgets/growingtextedit.h"
#include "widgets/studiowidgets.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace BibleSheetParts {

GrowingTextEdit *addField(QFormLayout *form, const QString &title, int minimumLines, int maximumLines,
                          QWidget *parent)
{
    // The field is transparent, so it sits on a filled, outlined box like the production forms'
    // fields: a bare frame all but vanishes on the dark sheet.
    auto *box = new CardFrame(Palette::Color::card, 4, Palette::Color::line, parent);
    auto *inside = new QVBoxLayout(box);
    inside->setContentsMargins(6, 4, 6, 4);
    auto *field = new GrowingTextEdit(minimumLines, maximumLines, box);
    field->setAccessibleName(title);
    inside->addWidget(field);
    auto *label = new QLabel(title, parent);
    label->setBuddy(field);
    form->addRow(label, box);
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

Foot addFoot(QVBoxLayout *column, const QString &saveTitle, QDialog *sheet)
{
    auto *notice = new StudioWidgets::Label(QString(), Palette::Color::amber, sheet);
    notice->setFont(StudioWidgets::systemFont(11));
    notice->setWordWrap(true);
    notice->hide();
    column->addWidget(notice);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(u"Cancel"_s, sheet);
    cancel->setAutoDefault(false);
    auto *save = new QPushButton(saveTitle, sheet);
    save->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, sheet, &QDialog::reject);
    return {notice, cancel, save};
}

} // namespace BibleSheetParts

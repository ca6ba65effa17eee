#pragma once

#include "library/filechooser.h"
#include "library/library.h"

#include <QByteArray>
#include <QString>

// Answers the store's open panel in place of the user.
class FakeChooser : public FileChooser {
public:
    std::optional<QString> answer;
    QString lastTitle;
    QStringList lastExtensions;
    int asked = 0;

    std::optional<QString> chooseFileToOpen(const QString &title, const QStringList &extensions) override
    {
        ++asked;
        lastTitle = title;
        lastExtensions = extensions;
        return answer;
    }
};

namespace LibraryTest {

QByteArray readFile(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);
// The archive as it was written to disk, decoded; throws Json::Error when it cannot be.
Library::Archive readArchive(const QString &path);
// The JSON of the projects, to compare two lists of records that have no equality of their own.
QByteArray encoded(const QList<Draft> &drafts);
// A project with a script of about the given number of pages.
Draft bigDraft(const QString &title, int pages);

} // namespace LibraryTest

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The open panel behind the store's import, injected so that the store needs no widgets and tests
// can answer in place of the user.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // Lets the user pick one existing file with one of the extensions (without dots). Nothing when
    // the user cancels.
    virtual std::optional<QString> chooseFileToOpen(const QString &title, const QStringList &extensions) = 0;
};

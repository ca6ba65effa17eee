#pragma once

#include <QString>

#include <optional>

// The save and folder panels behind the store's exports, injected so that the store needs no
// widgets and tests can answer in place of the user.
class SaveChooser {
public:
    virtual ~SaveChooser() = default;

    struct SavePanel {
        QString title;
        QString defaultName;  // the name field's text
        QString message;      // shown above the file list when not empty
        QString extension;    // the one allowed extension, without dot
    };
    // The file to write; nothing when the user cancels.
    virtual std::optional<QString> chooseSaveFile(const SavePanel &panel) = 0;

    struct FolderPanel {
        QString title;
        QString prompt;  // the confirming button
    };
    // An existing folder (new folders may be created in the panel); nothing when the user cancels.
    virtual std::optional<QString> chooseFolder(const FolderPanel &panel) = 0;

    // Shows a folder in the desktop's file browser.
    virtual void reveal(const QString &folder) = 0;
};

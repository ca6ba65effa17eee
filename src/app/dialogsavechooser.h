// DialogSaveChooser: the store's save and folder panels on the desktop.
#pragma once

#include "library/savechooser.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QSettings;

// The store's save and folder panels on the desktop: file dialogs over the window, starting in the
// folder the user last chose (see ChooserFolder).
class DialogSaveChooser : public SaveChooser {
public:
    // Settings: where the last chosen folder is kept; none means the application's own.
    explicit DialogSaveChooser(QWidget *parent = nullptr, QSettings *settings = nullptr);
    ~DialogSaveChooser() override;
    std::optional<QString> chooseSaveFile(const SavePanel &panel) override;
    std::optional<QString> chooseFolder(const FolderPanel &panel) override;
    void reveal(const QString &folder) override;

private:
    QPointer<QWidget> m_parent;
    std::unique_ptr<QSettings> m_ownedSettings;
    QSettings *m_settings = nullptr;
};

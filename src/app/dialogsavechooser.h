#pragma once

#include "library/savechooser.h"

#include <QPointer>
#include <QWidget>

// The store's save and folder panels on the desktop: file dialogs over the window.
class DialogSaveChooser : public SaveChooser {
public:
    explicit DialogSaveChooser(QWidget *parent = nullptr);
    std::optional<QString> chooseSaveFile(const SavePanel &panel) override;
    std::optional<QString> chooseFolder(const FolderPanel &panel) override;
    void reveal(const QString &folder) override;

private:
    QPointer<QWidget> m_parent;
};

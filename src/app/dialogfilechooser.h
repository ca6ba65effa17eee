#pragma once

#include "library/filechooser.h"

#include <QPointer>
#include <QWidget>

// The store's open panel on the desktop: a file dialog over the window.
class DialogFileChooser : public FileChooser {
public:
    explicit DialogFileChooser(QWidget *parent = nullptr);
    std::optional<QString> chooseFileToOpen(const QString &title, const QStringList &extensions) override;

private:
    QPointer<QWidget> m_parent;
};

// DialogFileChooser: the store's open panel on the desktop.
#pragma once

#include "library/filechooser.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QSettings;

// The store's open panel on the desktop: a file dialog over the window, starting in the folder the
// user last chose (see ChooserFolder).
class DialogFileChooser : public FileChooser {
public:
    // Settings: where the last chosen folder is kept; none means the application's own.
    explicit DialogFileChooser(QWidget *parent = nullptr, QSettings *settings = nullptr);
    ~DialogFileChooser() override;
    std::optional<QString> chooseFileToOpen(const QString &title, const QStringList &extensions) override;

private:
    QPointer<QWidget> m_parent;
    std::unique_ptr<QSettings> m_ownedSettings;
    QSettings *m_settings = nullptr;
};

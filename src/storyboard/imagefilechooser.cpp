#include "storyboard/imagefilechooser.h"

#include <QFileDialog>

std::optional<QString> ImageFileChooser::choosePicture(const QString &title, const QStringList &nameFilters)
{
    const QString path = QFileDialog::getOpenFileName(parent, title, QString(), nameFilters.join(QStringLiteral(";;")));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

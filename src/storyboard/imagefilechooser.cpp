// The picture chooser: an open dialog that starts where the user last chose.
#include "storyboard/imagefilechooser.h"

#include "library/chooserfolder.h"

#include <QFileDialog>

std::optional<QString> ImageFileChooser::choosePicture(const QString &title, const QStringList &nameFilters)
{
    const QString path = QFileDialog::getOpenFileName(m_parent, title, ChooserFolder::start(m_settings),
                                                      nameFilters.join(QStringLiteral(";;")));
    if (path.isEmpty())
        return std::nullopt;
    ChooserFolder::rememberFile(m_settings, path);
    return path;
}

// The picture chooser: an open dialog that starts where the user last chose.
#include "storyboard/imagefilechooser.h"

#include "library/chooserfolder.h"
#include "widgets/studiowidgets.h"

#include <QFileDialog>

// Blocks until the dialog closes. Cancelling returns nothing and leaves the remembered folder as
// it was; only an accepted file updates it.
std::optional<QString> ImageFileChooser::choosePicture(const QString &title, const QStringList &nameFilters)
{
    QFileDialog dialog(m_parent, title, ChooserFolder::start(m_settings));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(nameFilters);
    StudioWidgets::roomyFileDialog(dialog);
    // The check for an empty selection also guards the first() below, which needs at least one
    // entry.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().first();
    ChooserFolder::rememberFile(m_settings, path);
    return path;
}

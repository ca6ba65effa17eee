// The save and folder panels of exports: file dialogs that start where the user last chose.
#include "app/dialogsavechooser.h"

#include "library/chooserfolder.h"
#include "widgets/studiowidgets.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QSettings>
#include <QUrl>

DialogSaveChooser::DialogSaveChooser(QWidget *parent, QSettings *settings)
    : m_parent(parent)
    , m_settings(settings)
{
    // Settings passed in are borrowed and have to outlive the chooser; otherwise it owns the store
    // made here.
    if (!m_settings) {
        m_ownedSettings = std::make_unique<QSettings>(QStringLiteral("Inkwarden"), QStringLiteral("Inkwarden"));
        m_settings = m_ownedSettings.get();
    }
}

// Defined here, where QSettings is a complete type: the header only forward-declares it, and the
// unique_ptr needs the full type to delete it.
DialogSaveChooser::~DialogSaveChooser() = default;

std::optional<QString> DialogSaveChooser::chooseSaveFile(const SavePanel &panel)
{
    QFileDialog dialog(m_parent, panel.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(ChooserFolder::start(*m_settings));
    dialog.selectFile(panel.defaultName);
    // With the extension "pdf", a typed "draft" comes back as "draft.pdf". Without one there is no
    // filter and the name stays as typed.
    if (!panel.extension.isEmpty()) {
        dialog.setNameFilter(QStringLiteral("*.") + panel.extension);
        dialog.setDefaultSuffix(panel.extension);
    }
    if (!panel.message.isEmpty()) {
        // The platform dialog has no message line; the widget-based one gets one above its buttons.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // Looked up after native dialogs are ruled out, since a native one offers no widget layout
        // to add to. rowCount() is one past the last row, so the label gets a new row across all
        // columns. If the layout is not a grid, the dialog opens without the message.
        if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
            auto *label = new QLabel(panel.message, &dialog);
            label->setWordWrap(true);
            grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    StudioWidgets::roomyFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString file = dialog.selectedFiles().first();
    ChooserFolder::rememberFile(*m_settings, file);
    return file;
}

std::optional<QString> DialogSaveChooser::chooseFolder(const FolderPanel &panel)
{
    QFileDialog dialog(m_parent, panel.title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setDirectory(ChooserFolder::start(*m_settings));
    dialog.setLabelText(QFileDialog::Accept, panel.prompt);
    StudioWidgets::roomyFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString folder = dialog.selectedFiles().first();
    // The selection is itself the folder to start in next time, unlike the file path that
    // chooseSaveFile remembers.
    ChooserFolder::rememberFolder(*m_settings, folder);
    return folder;
}

void DialogSaveChooser::reveal(const QString &folder)
{
    // A relative folder is resolved against the working directory first, because a file URL needs
    // a full path.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(folder).absolutePath()));
}

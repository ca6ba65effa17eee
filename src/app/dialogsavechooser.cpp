#include "app/dialogsavechooser.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QUrl>

DialogSaveChooser::DialogSaveChooser(QWidget *parent)
    : m_parent(parent)
{
}

std::optional<QString> DialogSaveChooser::chooseSaveFile(const SavePanel &panel)
{
    QFileDialog dialog(m_parent, panel.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(panel.defaultName);
    if (!panel.extension.isEmpty()) {
        dialog.setNameFilter(QStringLiteral("*.") + panel.extension);
        dialog.setDefaultSuffix(panel.extension);
    }
    if (!panel.message.isEmpty()) {
        // The platform dialog has no message line; the widget-based one gets one above its buttons.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
            auto *label = new QLabel(panel.message, &dialog);
            label->setWordWrap(true);
            grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> DialogSaveChooser::chooseFolder(const FolderPanel &panel)
{
    QFileDialog dialog(m_parent, panel.title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, panel.prompt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

void DialogSaveChooser::reveal(const QString &folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(folder).absolutePath()));
}

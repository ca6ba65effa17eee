// The open panel of imports: a file dialog that starts where the user last chose.
#include "app/dialogfilechooser.h"

#include "library/chooserfolder.h"
#include "widgets/studiowidgets.h"

#include <QFileDialog>
#include <QSettings>

DialogFileChooser::DialogFileChooser(QWidget *parent, QSettings *settings)
    : m_parent(parent)
    , m_settings(settings)
{
    // A caller's settings stay the caller's and have to outlive the chooser; otherwise a store is
    // made here and owned. Either way m_settings ends up non-null, so chooseFileToOpen
    // dereferences it without a check.
    if (!m_settings) {
        m_ownedSettings = std::make_unique<QSettings>(QStringLiteral("Inkwarden"), QStringLiteral("Inkwarden"));
        m_settings = m_ownedSettings.get();
    }
}

DialogFileChooser::~DialogFileChooser() = default;

std::optional<QString> DialogFileChooser::chooseFileToOpen(const QString &title, const QStringList &extensions)
{
    QStringList patterns;
    // Extensions come without their dot: "fdx" and "txt" become "*.fdx *.txt", the space-separated
    // list Qt reads between a filter's parentheses.
    for (const QString &extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    const QString filter = QStringLiteral("Screenplays (%1)").arg(patterns.join(QLatin1Char(' ')));
    QFileDialog dialog(m_parent, title, ChooserFolder::start(*m_settings), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    StudioWidgets::roomyFileDialog(dialog);
    // Cancelling leaves here, before rememberFile, so it doesn't move the remembered folder.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().first();
    ChooserFolder::rememberFile(*m_settings, path);
    return path;
}

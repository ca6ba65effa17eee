#include "app/dialogfilechooser.h"

#include <QFileDialog>

DialogFileChooser::DialogFileChooser(QWidget *parent)
    : m_parent(parent)
{
}

std::optional<QString> DialogFileChooser::chooseFileToOpen(const QString &title, const QStringList &extensions)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    const QString filter = QStringLiteral("Screenplays (%1)").arg(patterns.join(QLatin1Char(' ')));
    const QString path = QFileDialog::getOpenFileName(m_parent, title, QString(), filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

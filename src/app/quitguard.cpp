#include "app/quitguard.h"

#include "widgets/studiowidgets.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace {

enum Choice { tryAgain, quitAnyway, keepWorking };

} // namespace

QuitGuard::QuitGuard(Hooks hooks, QWidget *window)
    : QObject(window)
    , m_hooks(std::move(hooks))
    , m_window(window)
{
    window->installEventFilter(this);
}

void QuitGuard::requestQuit()
{
    if (m_quitAnyway || saveOrAsk()) {
        if (m_hooks.quit)
            m_hooks.quit();
    }
}

bool QuitGuard::saveOrAsk()
{
    const std::optional<QString> failure = m_hooks.finalSave ? m_hooks.finalSave() : std::nullopt;
    if (!failure)
        return true;
    if (m_alert) {
        m_alert->setInformativeText(*failure);
        StudioWidgets::widenAlert(m_alert);
        return false;
    }
    auto *alert = new QMessageBox(m_window);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setObjectName(QStringLiteral("finalSaveAlert"));
    alert->setIcon(QMessageBox::Warning);
    alert->setWindowModality(Qt::WindowModal);
    alert->setText(tr("Your latest changes couldn’t be saved."));
    alert->setInformativeText(*failure + QStringLiteral("\n\n")
                              + tr("If you quit now, the changes since the last save are lost."));
    QPushButton *retry = alert->addButton(tr("Try Again"), QMessageBox::AcceptRole);
    QPushButton *quit = alert->addButton(tr("Quit Anyway"), QMessageBox::DestructiveRole);
    QPushButton *stay = alert->addButton(tr("Cancel"), QMessageBox::RejectRole);
    alert->setDefaultButton(retry);
    alert->setEscapeButton(stay);
    StudioWidgets::widenAlert(alert);
    connect(alert, &QMessageBox::buttonClicked, this, [this, retry, quit](QAbstractButton *button) {
        answer(button == retry ? tryAgain : button == quit ? quitAnyway : keepWorking);
    });
    m_alert = alert;
    alert->open();
    return false;
}

void QuitGuard::answer(int choice)
{
    // The alert is closing; whatever comes next opens a new one.
    m_alert.clear();
    switch (choice) {
    case tryAgain:
        QMetaObject::invokeMethod(this, &QuitGuard::requestQuit, Qt::QueuedConnection);
        break;
    case quitAnyway:
        m_quitAnyway = true;
        if (m_hooks.quit)
            m_hooks.quit();
        break;
    default:
        break;
    }
}

bool QuitGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close && !m_quitAnyway && !saveOrAsk()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

#include "app/quitguard.h"

#include "widgets/studiowidgets.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <memory>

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
    if (m_saving)
        return false;  // a quit already waits for its save
    if (!m_hooks.finalSave)
        return true;
    // The save may answer before it returns; only an answer after that one is waited for.
    struct Answer {
        bool waited = false;
        std::optional<std::optional<QString>> atOnce;
    };
    auto answer = std::make_shared<Answer>();
    m_saving = true;
    m_hooks.finalSave([guard = QPointer<QuitGuard>(this), answer](const std::optional<QString> &failure) {
        if (!answer->waited)
            answer->atOnce = failure;
        else if (guard)
            guard->finishSaving(failure);
    });
    if (answer->atOnce) {
        m_saving = false;
        if (!*answer->atOnce)
            return true;
        ask(**answer->atOnce);
        return false;
    }
    answer->waited = true;
    showSaving(true);
    return false;
}

void QuitGuard::finishSaving(const std::optional<QString> &failure)
{
    m_saving = false;
    showSaving(false);
    if (!failure) {
        if (m_hooks.quit)
            m_hooks.quit();
        return;
    }
    ask(*failure);
}

void QuitGuard::showSaving(bool saving)
{
    if (!saving) {
        delete m_savingCover;
        m_window->setEnabled(true);
        return;
    }
    // Nothing may change the work while its last state is written: the window takes no input, and
    // says why over everything it shows, as the window that reads the library does at start.
    m_window->setEnabled(false);
    auto *cover = new QLabel(tr("Saving the library…"), m_window);
    cover->setObjectName(QStringLiteral("savingCover"));
    cover->setAlignment(Qt::AlignCenter);
    cover->setAutoFillBackground(true);
    QPalette palette = m_window->palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    cover->setPalette(palette);
    cover->setGeometry(m_window->rect());
    cover->show();
    cover->raise();
    m_savingCover = cover;
}

void QuitGuard::ask(const QString &failure)
{
    if (m_alert) {
        m_alert->setInformativeText(failure);
        StudioWidgets::widenAlert(m_alert);
        return;
    }
    auto *alert = new QMessageBox(m_window);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setObjectName(QStringLiteral("finalSaveAlert"));
    alert->setIcon(QMessageBox::Warning);
    alert->setWindowModality(Qt::WindowModal);
    alert->setText(tr("Your latest changes couldn’t be saved."));
    alert->setInformativeText(failure + QStringLiteral("\n\n")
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
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Resize && m_savingCover)
        m_savingCover->setGeometry(m_window->rect());
    // A close that must wait for the save is refused; the guard quits itself once the save is done.
    if (event->type() == QEvent::Close && !m_quitAnyway && !saveOrAsk()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

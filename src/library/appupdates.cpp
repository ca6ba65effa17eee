/*
 * Condenses the backend's signal and delegate calls into two cached values, whether a check may
 * start and which update to announce, and signals only real changes. The constructor connects both
 * channels before starting the backend, and the destructor cuts them before the backend is freed.
 * Without a backend, checking stays disabled.
 */
#include "library/appupdates.h"

AppUpdates::AppUpdates(std::unique_ptr<UpdateBackend> backend, QObject *parent)
    : QObject(parent)
    , m_controller(std::move(backend))
{
    if (!m_controller)
        return;
    m_controller->setDelegate(this);
    // Take the current value at once, then every change.
    setCanCheck(m_controller->canCheckForUpdates());
    connect(m_controller.get(), &UpdateBackend::canCheckForUpdatesChanged, this, &AppUpdates::setCanCheck);
    // Signals emitted from here reach no outside listener yet, so a new owner has to read
    // canCheck() and available() once itself.
    m_controller->startUpdater();
    if (m_controller->automaticallyChecksForUpdates())
        m_controller->checkForUpdatesInBackground();
}

AppUpdates::~AppUpdates()
{
    if (m_controller) {
        // The backend is a member and dies after this body, when a late call would reach a partly
        // destroyed object.
        disconnect(m_controller.get(), nullptr, this, nullptr);
        m_controller->setDelegate(nullptr);
    }
}

void AppUpdates::check()
{
    if (m_controller)
        m_controller->checkForUpdates();
}

bool AppUpdates::supportsGentleScheduledUpdateReminders() const
{
    return true;
}

bool AppUpdates::shouldHandleShowingScheduledUpdate(const UpdateItem &, bool) const
{
    return false;
}

void AppUpdates::willHandleShowingUpdate(bool handleShowingUpdate, const UpdateItem &update)
{
    if (handleShowingUpdate)
        setAvailable(std::nullopt);
    else
        setAvailable(Available{update.version});
}

void AppUpdates::didReceiveUserAttention(const UpdateItem &)
{
    setAvailable(std::nullopt);
}

void AppUpdates::willFinishUpdateSession()
{
    setAvailable(std::nullopt);
}

void AppUpdates::setCanCheck(bool canCheck)
{
    if (m_canCheck == canCheck)
        return;
    m_canCheck = canCheck;
    Q_EMIT canCheckChanged(canCheck);
}

void AppUpdates::setAvailable(std::optional<Available> available)
{
    // Equality is by version, so announcing the same one twice emits once unless it was cleared in
    // between.
    if (m_available == available)
        return;
    m_available = std::move(available);
    Q_EMIT availableChanged();
}

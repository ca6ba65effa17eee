/*
 * Works out whether the desktop prefers light or dark from two sources: a value read over the
 * session bus, and the palette captured when the first instance was built. The constructor asks
 * once and then subscribes, and the slot replaces the stored value and signals the change. The
 * scheme is computed afresh from both on request, so callers should ask again after the signal.
 */
#include "app/systemappearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString group = QStringLiteral("org.freedesktop.appearance");
const QString key = QStringLiteral("color-scheme");

// The portal wraps the value in one or two variants depending on its version.
std::optional<uint> unwrap(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    if (value.metaType() == QMetaType::fromType<uint>())
        return value.toUInt();
    return std::nullopt;
}

// The platform's palette as it was before the application first replaced it.
QPalette platformPalette()
{
    static const QPalette palette = QGuiApplication::palette();
    return palette;
}

} // namespace

SystemAppearance::SystemAppearance(QObject *parent)
    : QObject(parent)
    , m_platformPalette(platformPalette())
{
    // Without a session bus the value stays empty, nothing is subscribed, and the palette alone
    // decides.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Read"));
    call << group << key;
    // A desktop without the portal must not hold up the start.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 500);
    // An error or a timeout after 500 ms leaves the value empty; the subscription below is still
    // made, so a later signal can fill it.
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        m_portalValue = unwrap(reply.arguments().constFirst());
    bus.connect(service, path, interface, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
}

ColorScheme SystemAppearance::scheme() const
{
    return systemColorScheme(m_portalValue, m_platformPalette);
}

void SystemAppearance::settingChanged(const QString &changedGroup, const QString &changedKey,
                                      const QDBusVariant &value)
{
    if (changedGroup != group || changedKey != key)
        return;
    // A value that is not an unsigned integer clears the stored one, which brings the palette back
    // into play.
    m_portalValue = unwrap(value.variant());
    Q_EMIT changed();
}

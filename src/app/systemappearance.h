#pragma once

#include "library/appearance.h"

#include <QDBusVariant>
#include <QObject>
#include <QPalette>

#include <optional>

// The desktop's light or dark preference, for the "System" appearance: the freedesktop appearance
// portal where it answers on the session bus, else the lightness of the platform palette.
// Build the first one before the application palette is replaced: the platform's own palette is
// taken then.
class SystemAppearance : public QObject {
    Q_OBJECT
public:
    explicit SystemAppearance(QObject *parent = nullptr);

    ColorScheme scheme() const;

Q_SIGNALS:
    // The desktop changed its preference.
    void changed();

private Q_SLOTS:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    std::optional<uint> m_portalValue;
    QPalette m_platformPalette;
};

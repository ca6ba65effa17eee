#pragma once

#include <QAbstractButton>
#include <QEasingCurve>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppUpdates;
class QLabel;
class QPropertyAnimation;

// A capsule-shaped text button: filled with amber, or outlined with the line colour.
class CapsuleButton : public QAbstractButton {
    Q_OBJECT
public:
    CapsuleButton(const QString &text, bool filled, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_filled;
};

// The small card laid over the bottom-trailing corner of the window that says an update is ready
// and offers "Update Now" and "Later". It places itself inside its host widget's corner.
class UpdateCard : public QWidget {
    Q_OBJECT
public:
    UpdateCard(AppUpdates *updates, QWidget *host);

    // The card shows while an update is available that was not set aside with "Later".
    bool shows() const;
    // The version set aside with "Later"; held only while the card exists.
    const std::optional<QString> &dismissed() const { return m_dismissed; }

    CapsuleButton *updateNowButton() const { return m_updateNow; }
    CapsuleButton *laterButton() const { return m_later; }
    QLabel *messageLabel() const { return m_message; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyColours();
    void refresh();
    void place();
    void slide(const QPoint &from, const QPoint &to, int milliseconds, QEasingCurve::Type curve);

    QPointer<AppUpdates> m_updates;
    std::optional<QString> m_dismissed;
    QLabel *m_title = nullptr;
    QLabel *m_message = nullptr;
    CapsuleButton *m_updateNow = nullptr;
    CapsuleButton *m_later = nullptr;
    QPropertyAnimation *m_slide = nullptr;
    bool m_leaving = false; // sliding out; hidden when the slide ends
};

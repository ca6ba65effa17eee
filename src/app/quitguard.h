#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QMessageBox;
class QWidget;

// Quitting over unsaved work: the final save runs before the application ends, and when it fails
// the user is told why and chooses to try again, to quit anyway or to keep working. Nothing quits
// silently over work that is not on the disk.
class QuitGuard : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Writes whatever is unsaved; the failure's message, or nothing when all is on the disk.
        std::function<std::optional<QString>()> finalSave;
        // Ends the application.
        std::function<void()> quit;
    };

    // Watches the window's close as well as the quit command.
    QuitGuard(Hooks hooks, QWidget *window);

    // The quit command: saves, then quits, or asks when the save failed.
    void requestQuit();
    // The alert after a failed final save, while it is open.
    QMessageBox *alert() const { return m_alert; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when everything is saved; otherwise the alert is opened.
    bool saveOrAsk();
    void answer(int choice);

    Hooks m_hooks;
    QWidget *m_window;
    QPointer<QMessageBox> m_alert;
    bool m_quitAnyway = false;
};

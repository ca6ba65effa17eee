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
// silently over work that is not on the disk. While the save is written the window says so, takes
// no input and still paints.
class QuitGuard : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const std::optional<QString> &failure)>;
    struct Hooks {
        // Writes whatever is unsaved, then tells `done` the failure's message, or nothing when all
        // is on the disk: at once, or later on this thread.
        std::function<void(Done done)> finalSave;
        // Ends the application.
        std::function<void()> quit;
    };

    // Watches the window's close as well as the quit command.
    QuitGuard(Hooks hooks, QWidget *window);

    // The quit command: saves, then quits, or asks when the save failed.
    void requestQuit();
    // The alert after a failed final save, while it is open.
    QMessageBox *alert() const { return m_alert; }
    // True while the final save is being written.
    bool isSaving() const { return m_saving; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when everything was saved at once. Otherwise false: while the save is written (the
    // guard quits or asks once it is done), or after it failed (the alert is open).
    bool saveOrAsk();
    void finishSaving(const std::optional<QString> &failure);
    void ask(const QString &failure);
    void answer(int choice);
    // Shows or takes away the state of the window while the final save is written.
    void showSaving(bool saving);

    Hooks m_hooks;
    QWidget *m_window;
    QPointer<QMessageBox> m_alert;
    QPointer<QWidget> m_savingCover;
    bool m_quitAnyway = false;
    bool m_saving = false;
};

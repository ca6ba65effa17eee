// The signals that ask a program to end (SIGTERM at logout or from a service manager, SIGINT from
// a terminal, SIGHUP when that terminal is closed), turned into a call on the main thread so that
// the application can quit as it does from its menu: saved, its recorder ended, its temporary
// files gone.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

class QuitSignals : public QObject {
    Q_OBJECT
public:
    // Catches SIGTERM, SIGINT and SIGHUP while it lives; `quit` runs in this thread's event loop
    // with the signal's number, once for each signal that arrives. One at a time.
    explicit QuitSignals(std::function<void(int signal)> quit, QObject *parent = nullptr);
    // Puts back the handlers that were there before.
    ~QuitSignals() override;

    // Whether the handlers are in place (false when the socket could not be made).
    bool isActive() const { return m_notifier != nullptr; }

private:
    void readSignals();

    std::function<void(int)> m_quit;
    int m_sockets[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// Ends a test that hangs with a failure, instead of leaving it to wait for good.
#pragma once

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

// Armed while it lives: when the code under test has not come back within the time given (a read
// that never ends, an open that waits on a pipe), the test executable ends as failed, saying what
// hung. Disarmed by going out of scope.
class Watchdog {
public:
    Watchdog(QByteArray what, std::chrono::seconds limit)
        : m_what(std::move(what))
    {
        m_thread = std::thread([this, limit] {
            std::unique_lock lock(m_mutex);
            if (m_wake.wait_for(lock, limit, [this] { return m_done; }))
                return;
            std::fprintf(stderr, "FAIL!  : %s did not come back within %lld s\n", m_what.constData(),
                         static_cast<long long>(limit.count()));
            std::fflush(stderr);
            std::_Exit(1);
        });
    }
    ~Watchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    QByteArray m_what;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

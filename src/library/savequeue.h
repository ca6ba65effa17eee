#pragma once

#include <QThread>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// One serial worker thread: jobs run one after another, in the order they were posted, so that
// encoding and writing the archive never hold up the main thread. It needs no event loop, so it
// also shuts down cleanly once the application object is gone.
class SaveQueue {
public:
    explicit SaveQueue(const QString &name);
    // Runs every job already posted, then stops the thread.
    ~SaveQueue();

    SaveQueue(const SaveQueue &) = delete;
    SaveQueue &operator=(const SaveQueue &) = delete;

    void post(std::function<void()> job);
    // Runs the job after every job posted before it and waits for it. Never call from the queue itself.
    void runAndWait(const std::function<void()> &job);

    const QThread &thread() const { return *m_thread; }

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::unique_ptr<QThread> m_thread;
};

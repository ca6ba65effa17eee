#pragma once

#include <QObject>
#include <QThread>

#include <functional>

// One serial worker thread: jobs run one after another, in the order they were posted, so that
// encoding and writing the archive never hold up the main thread.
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

    const QThread &thread() const { return m_thread; }

private:
    QThread m_thread;
    QObject *m_worker;
};

/*
 * Callers append jobs to a deque and one thread takes them from the front, running each with the
 * mutex released so that posting never waits for a running job. The destructor sets the stop flag
 * under that mutex, wakes the thread and joins it.
 */
#include "library/savequeue.h"

SaveQueue::SaveQueue(const QString &name)
    : m_thread(QThread::create([this] { run(); }))
{
    m_thread->setObjectName(name);
    m_thread->start(QThread::LowPriority);
}

SaveQueue::~SaveQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread->wait();
}

void SaveQueue::post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void SaveQueue::runAndWait(const std::function<void()> &job)
{
    Q_ASSERT(QThread::currentThread() != m_thread.get());
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    post([&] {
        job();
        // The lock is held through the notify because the mutex and signal live on the waiting
        // caller's stack: it cannot wake, return and destroy them until this lock is released.
        std::lock_guard lock(doneMutex);
        done = true;
        doneSignal.notify_one();
    });
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return done; });
}

void SaveQueue::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // Jobs posted before the stop still run.
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
}

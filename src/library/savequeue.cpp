#include "library/savequeue.h"

SaveQueue::SaveQueue(const QString &name)
    : m_worker(new QObject)
{
    m_thread.setObjectName(name);
    m_worker->moveToThread(&m_thread);
    m_thread.start(QThread::LowPriority);
}

SaveQueue::~SaveQueue()
{
    // Quitting from inside the queue lets every job posted before it run first.
    QThread *thread = &m_thread;
    QMetaObject::invokeMethod(m_worker, [thread] { thread->quit(); }, Qt::QueuedConnection);
    m_thread.wait();
    // The thread has ended, so its object may go from here.
    delete m_worker;
}

void SaveQueue::post(std::function<void()> job)
{
    QMetaObject::invokeMethod(m_worker, std::move(job), Qt::QueuedConnection);
}

void SaveQueue::runAndWait(const std::function<void()> &job)
{
    Q_ASSERT(QThread::currentThread() != &m_thread);
    QMetaObject::invokeMethod(m_worker, [&job] { job(); }, Qt::BlockingQueuedConnection);
}

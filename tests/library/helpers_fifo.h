// A named pipe nothing writes to, for tests of code that must never open one.
#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Opening the pipe for reading waits until something opens it for writing. So that a test fails
// instead of hanging when the code under test does open it, a writer comes by after a grace
// period, and the test can ask whether it let a reader go.
class PlantedFifo {
public:
    explicit PlantedFifo(const QString &path, std::chrono::milliseconds grace = std::chrono::seconds(3))
        : m_path(QFile::encodeName(path))
    {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        if (m_made)
            m_writer = std::thread([this, grace] { freeReaders(grace); });
    }
    ~PlantedFifo()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_writer.joinable())
            m_writer.join();
    }
    PlantedFifo(const PlantedFifo &) = delete;
    PlantedFifo &operator=(const PlantedFifo &) = delete;

    bool made() const { return m_made; }
    // Whether something had opened the pipe for reading and waited for the writer.
    bool heldAReader() const { return m_heldAReader; }

private:
    void freeReaders(std::chrono::milliseconds grace)
    {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, grace, [this] { return m_stop; }))
            return;
        while (!m_stop) {
            // Without a reader this fails at once (ENXIO); with one, both ends open and the
            // reader sees the end of the file when this closes.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_heldAReader = true;
                ::close(fd);
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stop; });
        }
    }

    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_heldAReader = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_writer;
};

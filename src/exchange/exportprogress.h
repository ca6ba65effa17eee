// ExportProgress: how far an export running on a worker thread has come, and its cancellation.
#pragma once

#include <atomic>
#include <functional>

// Shared by the thread that asked for an export and the worker that writes it. The worker makes
// one current while it works, so that every PDF writer counts its pages and every package file
// write checks for a cancel without each writer taking it as an argument.
class ExportProgress {
public:
    // `painted` is called on the worker thread with the number of pages painted so far.
    explicit ExportProgress(std::function<void(int pages)> painted = {});
    ExportProgress(const ExportProgress &) = delete;
    ExportProgress &operator=(const ExportProgress &) = delete;

    // Asks the export to stop at its next page or file; safe from any thread.
    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }
    int pages() const { return m_pages.load(std::memory_order_relaxed); }

    // One more page painted; false when the export was cancelled and must stop.
    bool addPage();

    // The progress current on the calling thread, or null.
    static ExportProgress *current();
    // True when an export is current on this thread and was cancelled.
    static bool currentCancelled();

    // Makes a progress current on this thread for the scope's lifetime.
    class Scope {
    public:
        explicit Scope(ExportProgress &progress);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        ExportProgress *m_previous;
    };

private:
    std::function<void(int)> m_painted;
    std::atomic<bool> m_cancelled = false;
    std::atomic<int> m_pages = 0;
};

// The progress and cancel flag of an export on a worker thread.
#include "exchange/exportprogress.h"

namespace {
// Null on a thread until a Scope sets it; each thread has its own.
thread_local ExportProgress *currentProgress = nullptr;
} // namespace

ExportProgress::ExportProgress(std::function<void(int pages)> painted)
    : m_painted(std::move(painted))
{
}

bool ExportProgress::addPage()
{
    // fetch_add() returns the count before adding, hence the + 1: the first page reports 1.
    const int pages = m_pages.fetch_add(1, std::memory_order_relaxed) + 1;
    if (m_painted)
        m_painted(pages);
    return !cancelled();
}

ExportProgress *ExportProgress::current()
{
    return currentProgress;
}

bool ExportProgress::currentCancelled()
{
    return currentProgress && currentProgress->cancelled();
}

ExportProgress::Scope::Scope(ExportProgress &progress)
    : m_previous(currentProgress)
{
    currentProgress = &progress;
}

ExportProgress::Scope::~Scope()
{
    // Restoring the outer progress lets scopes nest, provided they end innermost first.
    currentProgress = m_previous;
}

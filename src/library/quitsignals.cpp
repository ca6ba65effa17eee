// A signal handler may do almost nothing safely: it writes the signal's number to a socket, and a
// notifier reads it in the event loop, where quitting is safe.
#include "library/quitsignals.h"

#include <cerrno>
#include <csignal>
#include <iterator>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// SIGHUP comes when the terminal the application was started from is closed.
constexpr int caught[] = {SIGTERM, SIGINT, SIGHUP};

// The write end, read by the handler: a plain integer, set before the handlers go in.
volatile sig_atomic_t writeEnd = -1;
struct sigaction previous[std::size(caught)];

void handle(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // Nothing else here: write() is async-signal-safe, and a full socket only drops a repeat.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(std::function<void(int signal)> quit, QObject *parent)
    : QObject(parent)
    , m_quit(std::move(quit))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_sockets) != 0) {
        m_sockets[0] = m_sockets[1] = -1;
        return;
    }
    writeEnd = m_sockets[0];
    m_notifier = std::make_unique<QSocketNotifier>(m_sockets[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &QuitSignals::readSignals);
    struct sigaction action {};
    action.sa_handler = handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t k = 0; k < std::size(caught); ++k)
        ::sigaction(caught[k], &action, &previous[k]);
}

QuitSignals::~QuitSignals()
{
    if (!m_notifier)
        return;
    for (size_t k = 0; k < std::size(caught); ++k)
        ::sigaction(caught[k], &previous[k], nullptr);
    writeEnd = -1;
    m_notifier.reset();
    ::close(m_sockets[0]);
    ::close(m_sockets[1]);
}

void QuitSignals::readSignals()
{
    unsigned char numbers[16];
    for (;;) {
        const ssize_t read = ::read(m_sockets[1], numbers, sizeof numbers);
        if (read <= 0)
            break;
        for (ssize_t k = 0; k < read; ++k) {
            if (m_quit)
                m_quit(numbers[k]);
        }
    }
}

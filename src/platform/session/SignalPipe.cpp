/*
 * Carries signals to the event loop through one socket pair shared by the whole process: onSignal
 * writes the number as a byte to g_fds[1], the notifier watches g_fds[0], and readPending emits
 * signalReceived for each byte. The pair must exist before a handler is installed, since the
 * handler writes without checking.
 */
#include "platform/session/SignalPipe.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace quillmere {

#ifdef Q_OS_UNIX
namespace {
int g_fds[2] = {-1, -1};

extern "C" void onSignal(int signalNumber)
{
    // write may change errno under the code that was interrupted, so the old value is put back.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // Only async-signal-safe work here; a full pipe drops the byte, which
    // is harmless: one pending byte already wakes the event loop.
    [[maybe_unused]] const auto n = ::write(g_fds[1], &byte, 1);
    errno = saved;
}
} // namespace
#endif

SignalPipe::SignalPipe(std::initializer_list<int> signalNumbers, QObject *parent)
    : QObject(parent)
{
#ifdef Q_OS_UNIX
    if (g_fds[0] < 0) {
        // Non-blocking at both ends: the handler cannot stall on a full buffer, and readPending's
        // loop ends once the buffer is empty.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_fds) != 0)
            return;
    }
    m_notifier = new QSocketNotifier(g_fds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalPipe::readPending);
    for (const int signalNumber : signalNumbers) {
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signalNumber, &action, nullptr);
    }
#else
    Q_UNUSED(signalNumbers);
#endif
}

SignalPipe::~SignalPipe() = default;

void SignalPipe::readPending()
{
#ifdef Q_OS_UNIX
    unsigned char buffer[64];
    ssize_t n;
    while ((n = ::read(g_fds[0], buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < n; ++i)
            Q_EMIT signalReceived(buffer[i]);
    }
#endif
}

} // namespace quillmere

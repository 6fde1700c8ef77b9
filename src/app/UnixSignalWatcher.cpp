/*
 * Uses a self-pipe. The handler writes one byte to a non-blocking pipe, the socket notifier wakes
 * the event loop on the read end, and OnReadable drains the pipe and emits terminationRequested.
 * The pipe is made once per process and shared by every watcher.
 */
#include "UnixSignalWatcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace {

// The write end of the self-pipe; a signal handler can reach nothing else.
volatile sig_atomic_t g_writeFd = -1;
int g_pipe[2] = {-1, -1};

void OnSignal(int) {
    // write may change errno under the interrupted code, so it is restored.
    const int saved = errno;
    if (g_writeFd >= 0) {
        const char byte = 1;
        // When the pipe is full the non-blocking write drops the byte, but a byte is already
        // waiting, so the wakeup still happens.
        [[maybe_unused]] const ssize_t n = ::write(g_writeFd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

UnixSignalWatcher::UnixSignalWatcher(QObject* parent) : QObject(parent) {
    // If pipe2 fails, neither the notifier nor the handlers are installed, and the signals keep
    // their default action.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_writeFd = g_pipe[1];
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UnixSignalWatcher::OnReadable);

    struct sigaction action{};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

UnixSignalWatcher::~UnixSignalWatcher() {
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
}

void UnixSignalWatcher::OnReadable() {
    char buffer[64];
    // Reads until the non-blocking pipe is empty, so several signals in a row yield one emission.
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    emit terminationRequested();
}
